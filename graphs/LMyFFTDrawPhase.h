// A curve display whose level labels are scaled by a factor and carry a unit
// text of their own, and whose band read-outs choose their lines by kind.
#pragma once

#include "graphs/FFTDrawBase.h"

class LMyFFTDrawPhase : public FFTDrawBase {
  Q_OBJECT

 public:
  explicit LMyFFTDrawPhase(QWidget* parent = nullptr);
  explicit LMyFFTDrawPhase(const LMyFFTDrawPhase* other);

  double YLabelScale() const { return FYLabelScale; }
  void SetYLabelScale(double v);
  QString YLabel() const { return FYLabel; }
  void SetYLabel(const QString& v);

  void AssignPlot(const LMyFFTDrawPhase* other);
  void AssignPlotProperties(const LMyFFTDrawPhase* other);
  void AssignPlotData(const LMyFFTDrawPhase* other);
  void AppendPlotData(const LMyFFTDrawPhase* other);

 protected:
  double LevelLabelScale() const override { return FYLabelScale; }
  QString LevelLabelUnit() const override { return FYLabel; }
  std::vector<ParamRow> ParamRows(int type, double gain, bool repaint) const override;
  void CopyOwnProperties(const FFTDrawBase& other) override;

 private:
  double FYLabelScale = 0.0;
  QString FYLabel;
};
