// The curve display: equaliser responses on a logarithmic frequency axis
// with band handles, read-outs and the selected band's fill.
#pragma once

#include "graphs/FFTDrawBase.h"

class LMyFFTDraw : public FFTDrawBase {
  Q_OBJECT

 public:
  explicit LMyFFTDraw(QWidget* parent = nullptr);
  // Copy of another display's curves and properties, under the same parent.
  explicit LMyFFTDraw(const LMyFFTDraw* other);

  void AssignPlot(const LMyFFTDraw* other);
  void AssignPlotProperties(const LMyFFTDraw* other);
  void AssignPlotData(const LMyFFTDraw* other);
  void AppendPlotData(const LMyFFTDraw* other);
};
