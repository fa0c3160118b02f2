/*
 * A display that keeps a level-label factor and unit text, reports them through the base's hooks,
 * copies them with the other properties, and lays out band read-out lines by band type and gain
 * sign.
 */
#include "graphs/LMyFFTDrawPhase.h"

LMyFFTDrawPhase::LMyFFTDrawPhase(QWidget* parent) : FFTDrawBase(parent) {
  FYLabelScale = 1.0;
  SetProperties();
  // The unit text is set after SetProperties.
  FYLabel = QStringLiteral("dB");
}

LMyFFTDrawPhase::LMyFFTDrawPhase(const LMyFFTDrawPhase* other)
    : FFTDrawBase(other ? other->parentWidget() : nullptr) {
  if (other) AssignPlot(other);
}

void LMyFFTDrawPhase::SetYLabelScale(double v) {
  FYLabelScale = v;
  // Redrawn only when AutoRedraw allows; the page is resized at 595 only for a label change.
  if (AutoRedraw()) DrawPlotsAndLabels();
}

void LMyFFTDrawPhase::SetYLabel(const QString& v) {
  FYLabel = v;
  ResizePaintPage();
  if (AutoRedraw()) DrawPlotsAndLabels();
}

void LMyFFTDrawPhase::CopyOwnProperties(const FFTDrawBase& other) {
  // Only ever called with a display of this class (the public operations
  // take nothing else).
  const auto& o = static_cast<const LMyFFTDrawPhase&>(other);
  FYLabelScale = o.FYLabelScale;
  FYLabel = o.FYLabel;
}

std::vector<FFTDrawBase::ParamRow> LMyFFTDrawPhase::ParamRows(int type, double gain, bool) const {
  using L = ParamLine;
  // A gain above zero gives positive offsets, otherwise negative ones, 13 apart. Types up to 2 get
  // Q, frequency and gain lines, type 5 only frequency, and the rest Q and frequency.
  const bool below = gain > 0;
  if (type <= 2) {
    if (below) return {{L::Q, 20}, {L::Frequency, 33}, {L::Gain, 46}};
    return {{L::Q, -69}, {L::Frequency, -56}, {L::Gain, -43}};
  }
  if (type == 5) {
    if (below) return {{L::Frequency, 20}};
    return {{L::Frequency, -43}};
  }
  if (below) return {{L::Q, 20}, {L::Frequency, 33}};
  return {{L::Q, -69}, {L::Frequency, -56}};
}

void LMyFFTDrawPhase::AssignPlot(const LMyFFTDrawPhase* other) {
  if (other && other != this) AssignPlotFrom(*other);
}

void LMyFFTDrawPhase::AssignPlotProperties(const LMyFFTDrawPhase* other) {
  if (other && other != this) AssignPlotPropertiesFrom(*other);
}

void LMyFFTDrawPhase::AssignPlotData(const LMyFFTDrawPhase* other) {
  if (other && other != this) AssignPlotDataFrom(*other);
}

// Unlike the assign calls, appending accepts the display itself.
void LMyFFTDrawPhase::AppendPlotData(const LMyFFTDrawPhase* other) {
  if (other) AppendPlotDataFrom(*other);
}
