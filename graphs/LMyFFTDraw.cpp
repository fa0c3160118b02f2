/*
 * Thin wrappers over the base display: each public copy operation takes a pointer and does nothing
 * for null.
 */
#include "graphs/LMyFFTDraw.h"

LMyFFTDraw::LMyFFTDraw(QWidget* parent) : FFTDrawBase(parent) { SetProperties(); }

LMyFFTDraw::LMyFFTDraw(const LMyFFTDraw* other)
    : FFTDrawBase(other ? other->parentWidget() : nullptr) {
  if (other) AssignPlot(other);
}

void LMyFFTDraw::AssignPlot(const LMyFFTDraw* other) {
  // Assigning from itself is skipped, but appending at 552 accepts the display itself.
  if (other && other != this) AssignPlotFrom(*other);
}

void LMyFFTDraw::AssignPlotProperties(const LMyFFTDraw* other) {
  if (other && other != this) AssignPlotPropertiesFrom(*other);
}

void LMyFFTDraw::AssignPlotData(const LMyFFTDraw* other) {
  if (other && other != this) AssignPlotDataFrom(*other);
}

void LMyFFTDraw::AppendPlotData(const LMyFFTDraw* other) {
  if (other) AppendPlotDataFrom(*other);
}
