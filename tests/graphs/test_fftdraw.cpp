// The curve display and the scaled-label display: properties, layout, pixel
// mapping, labels, curves, handles and read-outs, the fill and the gestures.
#include "graphs/LMyFFTDraw.h"
#include "graphs/LMyFFTDrawPhase.h"
#include "graphs/Plot.h"
#include "GraphsTestSupport.h"
#include "common/EqualiserDisplay.h"

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// Shows the display at a size and lets its first paint lay out the pages.
void ShowAt(FFTDrawBase& d, int w, int h) {
  d.resize(w, h);
  d.show();
  // grab() renders the widget at once, so the first paint has laid out the pages before the caller
  // reads sizes or pixels; without it GetPlotWidth would still be 0, as
  // NewDisplayHasTheConstructionValues shows for an unpainted display.
  d.grab();
}

// The main window's settings of its equaliser displays.
void AsEqualiserDisplay(FFTDrawBase& d, int width = 1030) {
  // The height is fixed at 231; the width defaults to 1030, and FrequencyLabelsDependOnTheWidth
  // also uses 799 to get the shorter set of frequency labels.
  SetUpAsEqualiserDisplay(d);
  ShowAt(d, width, 231);
}

// px and py count from the plot page's top-left, so ScreenX and ScreenY results can be passed as
// they are; the pixel comes from the composed screen image, so it shows whatever page was drawn on
// top.
QColor ScreenPixelOnPlot(const FFTDrawBase& d, int px, int py) {
  const QPoint origin = d.PlotPage().ScreenRect().topLeft();
  return QColor(d.ScreenImage().pixel(origin.x() + px, origin.y() + py));
}

// Keeps only the strings, in the order written, so a whole label list can be compared in one
// EXPECT_EQ.
std::vector<QString> Texts(const std::vector<FFTDrawBase::WrittenText>& written) {
  std::vector<QString> out;
  for (const auto& t : written) out.push_back(t.text);
  return out;
}

// Returns the first written text equal to text, or nullptr; callers assert on the result before
// they dereference it.
const FFTDrawBase::WrittenText* FindText(const std::vector<FFTDrawBase::WrittenText>& written,
                                         const QString& text) {
  for (const auto& t : written) {
    if (t.text == text) return &t;
  }
  return nullptr;
}

class Display : public ::testing::Test {
 protected:
  // Before any member of a derived fixture: displays need the application.
  Display() { EnsureApp(); }
};

// --- properties -------------------------------------------------------------

TEST_F(Display, NewDisplayHasTheConstructionValues) {
  // Not shown, so these are the stored construction values; a rescale with no curves would give Y
  // bounds of 1 and -1 instead (see AutoScaleTakesTheExactExtremes), so nothing here has rescaled
  // yet.
  LMyFFTDraw d;
  EXPECT_EQ(d.width(), 500);
  EXPECT_EQ(d.height(), 250);
  EXPECT_TRUE(d.AutoRedraw());
  EXPECT_EQ(d.AxisColor(), 0x008C00u);
  EXPECT_EQ(d.AxisStyle(), CenteredBox);
  EXPECT_EQ(d.XAxisFormat(), Linear);
  EXPECT_EQ(d.YAxisFormat(), Linear);
  EXPECT_TRUE(d.ShowXLabel() && d.ShowYLabel() && d.ShowCoordinates());
  EXPECT_TRUE(d.XAutoScale() && d.YAutoScale() && d.MouseControl());
  EXPECT_EQ(d.YMax(), 18.0);
  EXPECT_EQ(d.YMin(), -18.0);
  EXPECT_EQ(d.XMax(), 4130.0);
  EXPECT_EQ(d.XMin(), 1030.0);
  EXPECT_EQ(d.XLabelPrecision(), 4);
  EXPECT_EQ(d.YLabelPrecision(), 5);
  EXPECT_EQ(d.XLabelDigits(), 4);
  EXPECT_EQ(d.YLabelDigits(), 4);
  EXPECT_EQ(d.PointSize(), 2);
  EXPECT_EQ(d.NumVertGrid(), 10);
  EXPECT_EQ(d.NumHorzGrid(), 11);
  EXPECT_EQ(d.VertTickLength(), 0);
  EXPECT_EQ(d.HorzTickLength(), 0);
  EXPECT_EQ(d.GridColor(), 0x004800u);
  EXPECT_FALSE(d.ShowXTitle() || d.ShowYTitle() || d.ShowPlotTitle());
  EXPECT_EQ(d.XTitle(), QStringLiteral("Frequency "));
  EXPECT_EQ(d.YTitle(), QStringLiteral("dB"));
  EXPECT_EQ(d.PlotTitle(), QStringLiteral("Frequency Response"));
  EXPECT_EQ(d.PlotTitleFont().color, 0x00FF00u);
  EXPECT_EQ(d.AxisTitleFont().color, 0x00FF00u);
  EXPECT_EQ(d.AxisLabelFont().color, 0x00FFFFu);
  EXPECT_EQ(d.MouseCoordFont().color, 0x00FF00u);
  EXPECT_EQ(d.FFTNuimber(), n4096);
  EXPECT_EQ(d.SampleRate(), n48000);
  EXPECT_EQ(d.Color(), 0u);
  EXPECT_EQ(d.GetPlotWidth(), 0);  // no page has a size before the first paint
}

TEST_F(Display, OutOfRangeWritesAreClamped) {
  LMyFFTDraw d;
  // Each case writes one value through a setter and reads it back through the getter: point size
  // is kept in 1..10, the horizontal tick length at most 500, the vertical tick length in 0..250,
  // the horizontal grid count at least 0, and in-range values such as 7 and 4 pass unchanged.
  struct Case {
    void (FFTDrawBase::*set)(int);
    int (FFTDrawBase::*get)() const;
    int written, stored;
  } cases[] = {
      {&FFTDrawBase::SetPointSize, &FFTDrawBase::PointSize, 0, 1},
      {&FFTDrawBase::SetPointSize, &FFTDrawBase::PointSize, 11, 10},
      {&FFTDrawBase::SetPointSize, &FFTDrawBase::PointSize, 7, 7},
      {&FFTDrawBase::SetHorzTickLength, &FFTDrawBase::HorzTickLength, 900, 500},
      {&FFTDrawBase::SetVertTickLength, &FFTDrawBase::VertTickLength, -5, 0},
      {&FFTDrawBase::SetVertTickLength, &FFTDrawBase::VertTickLength, 400, 250},
      {&FFTDrawBase::SetNumHorzGrid, &FFTDrawBase::NumHorzGrid, -3, 0},
      {&FFTDrawBase::SetNumVertGrid, &FFTDrawBase::NumVertGrid, 4, 4},
  };
  // All cases share one display, so each getter is checked right after its own write, before the
  // next case changes anything.
  for (const Case& c : cases) {
    (d.*c.set)(c.written);
    EXPECT_EQ((d.*c.get)(), c.stored) << c.written;
  }
}

TEST_F(Display, LogFormatReplacesNonPositiveBounds) {
  {
    // A negative maximum can't be taken on a Log axis: the switch replaces the range with the
    // decade 1..10.
    LMyFFTDraw d;
    d.SetXAutoScale(false);
    d.SetXMax(-3);
    d.SetXAxisFormat(Log);
    EXPECT_EQ(d.XMax(), 10.0);
    EXPECT_EQ(d.XMin(), 1.0);
  }
  {
    // Only the minimum is non-positive: the maximum 4130 is kept and the minimum becomes a tenth
    // of it, 413.
    LMyFFTDraw d;
    d.SetXAutoScale(false);
    d.SetXMin(0);
    d.SetXAxisFormat(Log);
    EXPECT_EQ(d.XMax(), 4130.0);
    EXPECT_DOUBLE_EQ(d.XMin(), 413.0);
  }
  {
    LMyFFTDraw d;  // auto-scaled from no curves first
    d.SetXAxisFormat(Log);
    // With no curves the rescale gives a maximum of 1, and the non-positive minimum again becomes
    // a tenth of it, 0.1.
    EXPECT_EQ(d.XMax(), 1.0);
    EXPECT_DOUBLE_EQ(d.XMin(), 0.1);
  }
  {
    LMyFFTDraw d;
    d.SetYAutoScale(false);
    d.SetYAxisFormat(Log);
    d.SetYMin(-3);  // the range guard uses a hundredth here
    // The expectation is written against YMax(), so it holds whatever maximum the format switch
    // left.
    EXPECT_DOUBLE_EQ(d.YMin(), 0.01 * d.YMax());
  }
}

TEST_F(Display, EqualBoundsAreSeparatedAndTheirLogarithmsFollow) {
  LMyFFTDraw lin;
  lin.SetYAutoScale(false);
  lin.SetYMin(5);
  lin.SetYMax(5);
  // Linear: equal bounds of 5 are separated by raising the maximum by 1, to 6.
  EXPECT_EQ(lin.YMax(), 6.0);

  LMyFFTDraw log;
  log.SetYAutoScale(false);
  log.SetYAxisFormat(Log);
  log.SetYMin(5);
  log.SetYMax(5);
  // Log: equal bounds are separated by a decade instead, 5 × 10 = 50.
  EXPECT_EQ(log.YMax(), 50.0);

  // The range form: after separating, the top bound must map to the top edge.
  LMyFFTDraw d;
  d.SetXAutoScale(false);
  d.SetYAutoScale(false);
  ShowAt(d, 500, 250);
  d.SetXAxisFormat(Log);
  // Both X bounds 5 on a Log axis become 5..50; ScreenX must then give 0 at 5 and the full plot
  // width at 50, so the mapping uses the separated bounds and not the written ones.
  d.SetXYMinMax(5, 5, -1, 1);
  EXPECT_EQ(d.XMax(), 50.0);
  EXPECT_NEAR(d.ScreenX(50.0), d.GetPlotWidth(), 1e-9);
  EXPECT_NEAR(d.ScreenX(5.0), 0.0, 1e-9);
}

TEST_F(Display, WithoutAutoRedrawARangeWriteDrawsNothing) {
  LMyFFTDraw d;
  AsEqualiserDisplay(d);
  d.SetAutoRedraw(false);
  const QImage before = d.PlotPage().Bitmap().copy();
  d.SetXMin(1500);
  EXPECT_EQ(d.XMin(), 1500.0);
  EXPECT_EQ(d.PlotPage().Bitmap(), before);
  // The stored bound changed at once while the bitmap stayed as it was; switching auto-redraw back
  // on repaints the page, so the bitmap now differs.
  d.SetAutoRedraw(true);
  EXPECT_NE(d.PlotPage().Bitmap(), before);
}

TEST_F(Display, ChangeCallsTheHandlerOnlyWhenOneIsSet) {
  LMyFFTDraw d;
  d.Change();  // nothing assigned: nothing happens
  QObject* sender = nullptr;
  d.OnChange = [&](QObject* s) { sender = s; };
  d.Change();
  EXPECT_EQ(sender, &d);
}

TEST_F(Display, PropertyCopyLeavesTheSampleRate) {
  LMyFFTDraw source, target;
  source.SetSampleRate(n96000);
  source.SetYAutoScale(false);
  source.SetYMax(30);
  source.SetNumHorzGrid(5);
  // AssignPlotProperties copies the range and grid settings but, as asserted below, leaves the
  // target's sample rate at its n48000 default although the source has n96000.
  target.AssignPlotProperties(&source);
  EXPECT_EQ(target.SampleRate(), n48000);
  EXPECT_EQ(target.YMax(), 30.0);
  EXPECT_EQ(target.NumHorzGrid(), 5);
}

// --- layout and mapping -------------------------------------------------------

TEST_F(Display, LayoutOfAConstructedDisplay) {
  LMyFFTDraw d;
  ShowAt(d, 500, 250);
  const QFontMetrics fm(d.AxisLabelFont().font);
  // probe is the widest text the label font gives for pi times each power of ten from 1e-100 to
  // 1e100, formatted as general with precision 5 and 4 digits; the expected left band is rebuilt
  // from it.
  int probe = 0;
  for (int k = -100; k <= 100; ++k) {
    probe = std::max(probe, fm.horizontalAdvance(FormatFloat(std::numbers::pi * std::pow(10.0, k), sffGeneral, 5, 4)));
  }
  // The Y label band is probe + 4 wide, less 30; this is also the plot page's left edge in widget
  // x.
  const int left = probe + 4 - 30;
  // The X label band takes 1.2 font heights at the bottom; e.g. a 15-pixel font height gives 250 -
  // 18 = 232.
  const int bottom = static_cast<int>(250 - 1.2 * fm.height());
  // The plot page runs from y 10 to just above the X label band and from left to x 489; columns
  // 490..499 belong to the margin page.
  EXPECT_EQ(d.PlotPage().ScreenRect(), QRect(QPoint(left, 10), QPoint(489, bottom - 1)));
  EXPECT_EQ(d.XLabelPage().ScreenRect(), QRect(QPoint(left, bottom), QPoint(489, 249)));
  EXPECT_EQ(d.YLabelPage().ScreenRect(), QRect(QPoint(0, 10), QPoint(left - 1, 249)));
  EXPECT_EQ(d.MarginPage().ScreenRect(), QRect(490, 0, 10, 250));
  // These equal the plot page's QRect width and height: 489 - left + 1 and (bottom - 1) - 10 + 1.
  EXPECT_EQ(d.GetPlotWidth(), 490 - left);
  EXPECT_EQ(d.GetPlotHeight(), bottom - 10);
}

TEST_F(Display, TooSmallControlsLoseTheirBandsWithoutNegativePages) {
  struct Size {
    int w, h;
    bool xLabel, yLabel;
  } sizes[] = {{500, 20, false, true}, {500, 5, false, true}, {20, 250, true, false}, {1, 1, false, false}, {0, 0, false, false}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(QStringLiteral("%1x%2").arg(s.w).arg(s.h).toStdString());
    LMyFFTDraw d;
    d.SetShowPlotTitle(true);
    d.SetShowYTitle(true);
    ShowAt(d, s.w, s.h);
    d.ResizePaintPage();  // a control of no size never gets a paint of its own
    d.Redraw();
    EXPECT_EQ(d.ShowXLabel(), s.xLabel);
    EXPECT_EQ(d.ShowYLabel(), s.yLabel);
    for (const TPaintPage* p : {&d.PlotPage(), &d.XLabelPage(), &d.YLabelPage(), &d.XTitlePage(),
                                &d.YTitlePage(), &d.PlotTitlePage(), &d.MarginPage(), &d.MouseCoordPage()}) {
      EXPECT_GE(p->ScreenRect().width(), 0);
      EXPECT_GE(p->ScreenRect().height(), 0);
    }
    // Drawing on whatever pages there are must be harmless.
    double y[3] = {1, 2, 3};
    d.FFTDraw(y, 3, 1, 0xFF, 0);
    d.DrawBlock(0, 2000, 0xFF, 0, false, 1);
    d.UpdateCurvePage();
  }
}

TEST_F(Display, PixelMappingEndsAndInverse) {
  LMyFFTDraw d;
  AsEqualiserDisplay(d);
  const int PW = d.GetPlotWidth();
  const int PH = d.GetPlotHeight();
  // On the equaliser display X runs 966..3840 and Y -18..18, so 966 maps to column 0, 3840 to the
  // full plot width, +18 dB to row 0 and -18 dB to the full height, with 0 dB halfway down (y
  // grows downward).
  EXPECT_DOUBLE_EQ(d.ScreenX(966), 0.0);
  EXPECT_DOUBLE_EQ(d.ScreenX(3840), PW);
  EXPECT_DOUBLE_EQ(d.ScreenY(18), 0.0);
  EXPECT_DOUBLE_EQ(d.ScreenY(-18), PH);
  EXPECT_DOUBLE_EQ(d.ScreenY(0), PH / 2.0);
  const QRect r = d.PlotPage().ScreenRect();
  // PlotX and PlotY take widget coordinates, hence r.left() and r.top() are added before mapping
  // back; each round trip must agree to within 1e-9.
  EXPECT_DOUBLE_EQ(d.PlotX(r.left()), 966.0);
  EXPECT_DOUBLE_EQ(d.PlotY(r.top() + PH), -18.0);
  for (double x : {1000.0, 2624.94, 3000.5}) EXPECT_NEAR(d.PlotX(r.left() + d.ScreenX(x)), x, 1e-9);
  for (double y : {-7.5, 0.0, 12.25}) EXPECT_NEAR(d.PlotY(r.top() + d.ScreenY(y)), y, 1e-9);
}

TEST_F(Display, FrequencyGridFollowsSampleRateAndPointCount) {
  struct GridCase {
    TSampleRate rate;
    double kiloHertzIndex;
  } cases[] = {{n96000, 2624.94}, {n48000, 4096.0 * 3.0 / std::log10(24000.0)}};
  for (const GridCase& c : cases) {
    LMyFFTDraw d;
    AsEqualiserDisplay(d);
    d.SetSampleRate(c.rate);
    d.Redraw();
    const int x = static_cast<int>(d.ScreenX(c.kiloHertzIndex));
    // A decade line is in the axis colour from top to bottom.
    for (int y : {3, 50, d.GetPlotHeight() - 3}) {
      EXPECT_EQ(ScreenPixelOnPlot(d, x, y), QColor(0, 0x8C, 0)) << c.rate << " " << y;
    }
  }
}

// --- labels -------------------------------------------------------------------

TEST_F(Display, FrequencyLabelsDependOnTheWidth) {
  LMyFFTDraw wide;
  AsEqualiserDisplay(wide, 1030);
  // At width 1030 the decade labels come first, 20 Hz to 20 kHz, then those in between; at 799
  // only the first four remain.
  EXPECT_EQ(Texts(wide.XLabelTexts()),
            (std::vector<QString>{"20Hz", "100Hz", "1KHz", "10KHz", "20KHz", "50Hz", "200Hz", "500Hz", "2KHz", "5KHz"}));
  const auto* k1 = FindText(wide.XLabelTexts(), "1KHz");
  ASSERT_NE(k1, nullptr);
  const QFontMetrics fm(wide.AxisLabelFont().font);
  // The label is centred on its line, half its advance left of the column of index 4096 × 3 /
  // log10(48000) ≈ 2624.9, the n96000 index of the grid test, and at y 1 on the label page.
  EXPECT_EQ(k1->topLeft, QPoint(static_cast<int>(wide.ScreenX(4096.0 * 3 / std::log10(48000.0)) -
                                                  0.5 * fm.horizontalAdvance("1KHz")),
                                1));
  LMyFFTDraw narrow;
  AsEqualiserDisplay(narrow, 799);
  EXPECT_EQ(Texts(narrow.XLabelTexts()), (std::vector<QString>{"20Hz", "100Hz", "1KHz", "10KHz"}));
}

TEST_F(Display, LevelLabelsTextsAndPlaces) {
  LMyFFTDraw d;
  AsEqualiserDisplay(d);
  // The two bounds come first, then the labelled levels upward from -12 dB in 6 dB steps.
  EXPECT_EQ(Texts(d.YLabelTexts()),
            (std::vector<QString>{"+18dB", "-18dB", "-12dB", "-6dB", "0dB", "+6dB", "+12dB"}));
  const QFontMetrics fm(d.AxisLabelFont().font);
  const int th = fm.height();
  const int pageWidth = d.YLabelPage().Width();
  const auto* top = FindText(d.YLabelTexts(), "+18dB");
  const auto* bottom = FindText(d.YLabelTexts(), "-18dB");
  const auto* zero = FindText(d.YLabelTexts(), "0dB");
  ASSERT_TRUE(top && bottom && zero);
  // Labels are right-aligned 2 pixels in from the page's right edge; the top one sits at y 0, the
  // bottom one a text height above the plot's bottom, and the rest are centred on their level's
  // row.
  EXPECT_EQ(top->topLeft, QPoint(pageWidth - fm.horizontalAdvance("+18dB") - 2, 0));
  EXPECT_EQ(bottom->topLeft.y(), static_cast<int>(d.GetPlotHeight() - th));
  EXPECT_EQ(zero->topLeft, QPoint(pageWidth - fm.horizontalAdvance("0dB") - 2,
                                  static_cast<int>(d.ScreenY(0) - th / 2)));

  // After a range write the labels are rebuilt: the first text now shows the new top bound.
  d.SetYMax(-6);
  d.SetYMin(-30);
  EXPECT_EQ(d.YLabelTexts().front().text, QStringLiteral("-6dB"));
}

TEST_F(Display, ScaledLevelLabels) {
  // The scale multiplies the shown value, not its place: with 10 the +18 dB row reads +180dB; with
  // -1 the signs flip and the former bottom reads 18dB without a plus; with 0 every label reads
  // 0dB; an empty unit drops the suffix.
  struct ScaleCase {
    double scale;
    QString unit;
    std::vector<QString> texts;  // top, bottom, then grid labels upward
  } cases[] = {
      {1.0, "dB", {"+18dB", "-18dB", "-12dB", "-6dB", "0dB", "+6dB", "+12dB"}},
      {10.0, "dB", {"+180dB", "-180dB", "-120dB", "-60dB", "0dB", "+60dB", "+120dB"}},
      {-1.0, "dB", {"-18dB", "18dB", "+12dB", "+6dB", "0dB", "-6dB", "-12dB"}},
      {0.0, "dB", {"0dB", "0dB", "0dB", "0dB", "0dB", "0dB", "0dB"}},
      {1.0, "", {"+18", "-18", "-12", "-6", "0", "+6", "+12"}},
      {2.0, "deg", {"+36deg", "-36deg", "-24deg", "-12deg", "0deg", "+12deg", "+24deg"}},
  };
  // plain is the unscaled reference for every case: the scaled labels must sit at its rows and
  // keep its band width.
  LMyFFTDraw plain;
  AsEqualiserDisplay(plain);
  for (const ScaleCase& c : cases) {
    LMyFFTDrawPhase d;
    AsEqualiserDisplay(d);
    d.SetYLabelScale(c.scale);
    d.SetYLabel(c.unit);
    EXPECT_EQ(Texts(d.YLabelTexts()), c.texts) << c.scale;
    // Labels stay at the places of the unscaled values; the band keeps its width.
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      EXPECT_EQ(d.YLabelTexts()[i].topLeft.y(), plain.YLabelTexts()[i].topLeft.y());
    }
    EXPECT_EQ(d.YLabelPage().Width(), plain.YLabelPage().Width());
  }
  LMyFFTDrawPhase logScale;
  logScale.SetYAutoScale(false);
  logScale.SetYAxisFormat(Log);
  logScale.SetYMin(1);
  logScale.SetYMax(1000);
  ShowAt(logScale, 500, 250);
  logScale.SetYLabelScale(2);
  EXPECT_EQ(Texts(logScale.YLabelTexts()), (std::vector<QString>{"100dB", "10000dB"}));
}

// --- curves -------------------------------------------------------------------

TEST_F(Display, CurveListSemantics) {
  LMyFFTDraw d;
  const double a[3] = {1, 2, 3};
  const double b[3] = {4, 5, 6};
  // A new id returns false and a present id true; the second call for id 7 replaces the points
  // but, as read back below, keeps the first colour 0x0000FF and style 0.
  EXPECT_FALSE(d.FFTDraw(a, 3, 7, 0x0000FF, 0));
  EXPECT_TRUE(d.FFTDraw(b, 3, 7, 0x00FF00, 3));
  EXPECT_EQ(d.PlotList().Count(), 1);
  TColor c = 0;
  TMyPlotStyle s = -1;
  d.GetPlotColor(c, 7);
  d.GetPlotStyle(s, 7);
  EXPECT_EQ(c, 0x0000FFu);
  EXPECT_EQ(s, 0);
  double y[3] = {};
  d.GetPlotY(y, 7);
  EXPECT_EQ(y[2], 6.0);

  // New curves go to the front of the list, so the ids read 3, 2, 1; AssignPlotData leaves the
  // copy in the reverse order, 1, 2, 3.
  LMyFFTDraw order;
  for (int id : {1, 2, 3}) order.FFTDraw(a, 3, id, 0, 0);
  std::vector<int> ids;
  for (const auto& m : order.PlotList().Members()) ids.push_back(m->id);
  EXPECT_EQ(ids, (std::vector<int>{3, 2, 1}));
  LMyFFTDraw copy;
  copy.AssignPlotData(&order);
  ids.clear();
  for (const auto& m : copy.PlotList().Members()) ids.push_back(m->id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));

  const double five[5] = {0, 0, 0, 0, 0};
  // The range form spreads the 5 points evenly from 10 to 20, a step of (20 - 10) / (5 - 1) = 2.5.
  d.FFTDraw(five, 5, 10.0, 20.0, 9, 0, 0);
  double x[5] = {};
  d.GetPlotX(x, 9);
  EXPECT_EQ(std::vector<double>(x, x + 5), (std::vector<double>{10.0, 12.5, 15.0, 17.5, 20.0}));

  // Unknown ids are refused and leave the out-parameter as it was (n stays -1); after
  // RemovePlot(9), id 9 is unknown too.
  EXPECT_FALSE(d.RemovePlot(42));
  int n = -1;
  EXPECT_FALSE(d.GetPlotNumPoints(n, 42));
  EXPECT_EQ(n, -1);
  EXPECT_TRUE(d.RemovePlot(9));
  EXPECT_FALSE(d.GetPlotNumPoints(n, 9));
}

TEST_F(Display, CurvesWithoutEnoughPointsAreRefused) {
  LMyFFTDraw d;
  const double one[1] = {3};
  // Refused here: zero points, a negative count with explicit x values, the range form with one
  // point, and a null array; the list stays empty.
  EXPECT_FALSE(d.FFTDraw(one, 0, 1, 0, 0));
  EXPECT_FALSE(d.FFTDraw(one, one, -2, 2, 0, 0));
  EXPECT_FALSE(d.FFTDraw(one, 1, 0.0, 1.0, 3, 0, 0));
  EXPECT_FALSE(d.FFTDraw(static_cast<const double*>(nullptr), 5, 4, 0, 0));
  EXPECT_EQ(d.PlotList().Count(), 0);
  EXPECT_FALSE(d.FFTDraw(one, 1, 5, 0, 0));  // one point is a curve
  EXPECT_EQ(d.PlotList().Count(), 1);
}

TEST_F(Display, AutoScaleTakesTheExactExtremes) {
  // Cases: the exact maximum and minimum of the points; equal values are separated by raising the
  // maximum by 1 (5, 5, 5 gives 6 and 5); a NaN point is skipped; and with no curves the range is
  // 1 and -1.
  struct ScaleCase {
    std::vector<double> y;
    double max, min;
  } cases[] = {{{3, -4, 9}, 9, -4}, {{5, 5, 5}, 6, 5}, {{NAN, 2, -1}, 2, -1}, {{}, 1, -1}};
  for (const ScaleCase& c : cases) {
    LMyFFTDraw d;
    if (c.y.empty()) {
      // The curve is drawn only so its removal can leave the list empty; its value 40 must not
      // remain in the range.
      const double one = 40;
      d.FFTDraw(&one, 1, 1, 0, 0);
      d.RemovePlot(1);  // scales again, from no curves
    } else {
      d.FFTDraw(c.y.data(), static_cast<int>(c.y.size()), 1, 0, 0);
    }
    EXPECT_EQ(d.YMax(), c.max);
    EXPECT_EQ(d.YMin(), c.min);
  }
}

TEST_F(Display, PointsFarOffThePageBreakTheLine) {
  LMyFFTDraw d;
  AsEqualiserDisplay(d);
  // Grid and axes are off so that any red pixel in the tested columns can only come from the
  // curve.
  d.SetShowHorzGrid(false);
  d.SetShowVertGrid(false);
  d.SetAxisStyle(None);
  const int PH = d.GetPlotHeight();
  // From +18 down to -90 is 108 dB, three times the 36 dB the page covers, so this point lies
  // three page heights below the top.
  ASSERT_DOUBLE_EQ(d.ScreenY(-90.0), 3.0 * PH);
  // y = 12 dB across the page, with the middle point far below the page or undefined.
  for (double far : {-90.0 /* sy = 3 PH */, 1e300, std::nan("")}) {
    const double x[5] = {966, 1500, 2400, 3300, 3840};
    const double y[5] = {12, 12, far, 12, 12};
    d.FFTDraw(x, y, 5, 1, 0x0000FF, 0);
    d.UpdateCurvePage();
    const int row = static_cast<int>(d.ScreenY(12));
    // The curve colour 0x0000FF is expected to show as red on screen.
    const QColor red(255, 0, 0);
    EXPECT_EQ(ScreenPixelOnPlot(d, static_cast<int>(d.ScreenX(1200)), row), red);
    EXPECT_EQ(ScreenPixelOnPlot(d, static_cast<int>(d.ScreenX(3500)), row), red);
    // Nothing leads into or out of the missing point.
    for (double x2 : {1700.0, 2100.0, 2700.0, 3100.0}) {
      // Every row of four columns between the missing point's neighbours is scanned, so there may
      // be neither a segment toward that point nor one bridging over it.
      for (int yy = 0; yy < PH; ++yy) {
        ASSERT_NE(ScreenPixelOnPlot(d, static_cast<int>(d.ScreenX(x2)), yy), red) << far << " " << x2;
      }
    }
  }
}

// --- handles and read-outs ------------------------------------------------------

class Handles : public Display {
 protected:
  // Every Handles, Fill and Gestures test starts from a shown equaliser display, X 966..3840 and Y
  // -18..18.
  void SetUp() override { AsEqualiserDisplay(d); }
  LMyFFTDraw d;
};

TEST_F(Handles, NumbersAndCutTextsSitAboveTheHandle) {
  // Shapes 1 and 0 are labelled with the index plus one ("1", "10"), 3 px left of and 23 px above
  // the handle; shape 3 reads "HPF" and shape 2 "LPF", 8 px left and 20 px above.
  struct HandleCase {
    int index, shape;
    QString text;
    int dx, dy;
  } cases[] = {{0, 1, "1", -3, -23}, {9, 0, "10", -3, -23}, {32, 3, "HPF", -8, -20}, {33, 2, "LPF", -8, -20}};
  // Each handle sits at 3 dB and x 1500 + 50 × index, e.g. index 9 at 1950 and index 33 at 3150.
  for (const HandleCase& c : cases) d.DrawBlock(3.0, 1500 + 50 * c.index, 0xFF, c.index, false, c.shape);
  d.UpdateCurvePage();
  for (const HandleCase& c : cases) {
    // The position is the truncated ScreenX and ScreenY of the handle's place on the plot page.
    const QPoint at = d.GetBlockPos(c.index);
    EXPECT_EQ(at, QPoint(static_cast<int>(d.ScreenX(1500 + 50 * c.index)), static_cast<int>(d.ScreenY(3.0))));
    bool found = false;
    for (const auto& t : d.OverlayTexts()) found |= (t.text == c.text && t.topLeft == at + QPoint(c.dx, c.dy));
    EXPECT_TRUE(found) << c.text.toStdString();
  }
}

TEST_F(Handles, HiddenAndUnknownShapesDrawNothingButAreStored) {
  // Shape 4 and the hidden flag each draw no number, yet both positions are kept, as GetBlockPos
  // shows below.
  d.DrawBlock(0.0, 2000, 0x00FF00, 4, false, 4);
  d.DrawBlock(0.0, 2500, 0x00FF00, 5, true, 1);
  d.UpdateCurvePage();
  for (const auto& t : d.OverlayTexts()) {
    EXPECT_NE(t.text, QStringLiteral("5"));
    EXPECT_NE(t.text, QStringLiteral("6"));
  }
  EXPECT_EQ(d.GetBlockPos(4).x(), static_cast<int>(d.ScreenX(2000)));
  EXPECT_EQ(d.GetBlockPos(5).x(), static_cast<int>(d.ScreenX(2500)));
  // Indices outside the 50 handles are ignored.
  d.DrawBlock(0.0, 2000, 0x00FF00, 50, false, 1);
  d.DrawBlock(0.0, 2000, 0x00FF00, -1, false, 1);
  // Index 50 was never stored, so its position reads as the origin.
  EXPECT_EQ(d.GetBlockPos(50), QPoint(0, 0));
}

TEST_F(Handles, ReadoutTexts) {
  // Each read-out line starts 20 px left of the handle, at the given y offset from its row
  // (positive is below): type 0 at +3 dB goes below, at 0 dB above; under 1000 Hz the frequency
  // shows one decimal in Hz, from 1000 up two decimals in kHz; a non-negative gain gets a leading
  // space.
  struct ReadoutCase {
    int type;
    double gain;
    float frequency;
    std::vector<std::pair<QString, int>> lines;  // text and offset from the handle
  } cases[] = {
      {0, 3.0, 999.9f, {{"Q:1.50", 20}, {"999.9Hz", 33}, {" 3.0dB", 46}}},
      {0, 0.0, 1000.0f, {{"Q:1.50", -69}, {"1.00KHz", -56}, {" 0.0dB", -43}}},
      {1, -3.0, 20000.0f, {{"20.00KHz", -46}, {"-3.0dB", -33}}},
      {2, 4.5, 50.0f, {{"50.0Hz", 20}, {" 4.5dB", 33}}},
      {5, 0.0, 120.0f, {{"120.0Hz", -43}}},
      {6, 2.0, 12000.0f, {{"12.00KHz", 20}}},
  };
  for (const ReadoutCase& c : cases) {
    d.UpdateCurvePage();  // starts a fresh record of written texts
    const std::size_t before = d.OverlayTexts().size();
    const double x = 2400;
    d.DrawParam(c.type, c.gain, x, c.frequency, 1.5, 0x00FFFF);
    // Only the texts written by this DrawParam call are kept.
    std::vector<FFTDrawBase::WrittenText> written(d.OverlayTexts().begin() + before, d.OverlayTexts().end());
    ASSERT_EQ(written.size(), c.lines.size()) << c.type;
    const int sx = static_cast<int>(d.ScreenX(x));
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(written[i].text, c.lines[i].first);
      EXPECT_EQ(written[i].topLeft, QPoint(sx - 20, static_cast<int>(d.ScreenY(c.gain) + c.lines[i].second)));
    }
  }
}

TEST_F(Handles, RepaintedCuttingShelfSitsTenPixelsHigher) {
  d.DrawParam(1, -3.0, 2400, 500.0f, 0.7, 0x00FFFF);
  // ReadoutTexts has this cutting shelf at -46 and -33 when first drawn; the repaint is expected
  // at -56 and -43, 10 px higher.
  d.SetCurveDisplay(true);
  d.UpdateCurvePage();
  const auto* f = FindText(d.OverlayTexts(), "500.0Hz");
  const auto* g = FindText(d.OverlayTexts(), "-3.0dB");
  ASSERT_TRUE(f && g);
  EXPECT_EQ(f->topLeft.y(), static_cast<int>(d.ScreenY(-3.0) - 56));
  EXPECT_EQ(g->topLeft.y(), static_cast<int>(d.ScreenY(-3.0) - 43));
  // With the curve display off, the repaint no longer writes the read-out.
  d.SetCurveDisplay(false);
  d.UpdateCurvePage();
  EXPECT_EQ(FindText(d.OverlayTexts(), "500.0Hz"), nullptr);
}

TEST_F(Handles, AllBandTextsShowOnRoundHandlesExceptTheSelectedOne) {
  Plot plot(&d);
  plot.blocks[0]->Set(6.0, 100.0, 1.0, 1);
  plot.blocks[1]->Set(-4.0, 1000.0, 2.0, 1);
  plot.blocks[2]->Set(2.0, 8000.0, 3.0, 1);
  plot.blocks[32]->SetCut(0.0, 40.0, 0.05, 15, 1.4142f, 0);
  // Bands 0 and 1 get shape 1 and band 2 shape 0; band 32 gets a cut handle of shape 3, and band 0
  // is then selected through ShowBlock.
  for (int i = 0; i < 3; ++i) plot.DrawBlock(i, static_cast<float>(plot.blocks[i]->gain), i == 2 ? 0 : 1);
  plot.DrawBlock(32, 0.0f, 3);
  plot.ShowBlock(0, 0, 6.0f, 1.0f, true);
  d.SetParameterDisplay(true);
  d.UpdateCurvePage();
  auto count = [&](const QString& s) {
    int n = 0;
    for (const auto& t : d.OverlayTexts()) n += (t.text == s);
    return n;
  };
  EXPECT_EQ(count("100.0Hz"), 1);   // the selected band, once, in its own read-out
  EXPECT_EQ(count("1.00KHz"), 1);   // round handle: white texts
  EXPECT_EQ(count("8.00KHz"), 0);   // square handle: none
  EXPECT_EQ(count("40.0Hz"), 0);    // cut handle: none
  // With the parameter display off, the round handle's texts go.
  d.SetParameterDisplay(false);
  d.UpdateCurvePage();
  EXPECT_EQ(count("1.00KHz"), 0);
}

TEST_F(Handles, IndicatorLineAndText) {
  // The line is drawn at curve index 2000 in green; LineScreenX keeps its truncated screen column,
  // and the repaint is expected in red.
  d.DrawLine(2000, 0x00FF00, true);
  EXPECT_EQ(d.LineScreenX(), static_cast<int>(d.ScreenX(2000)));
  d.DrawTextA(40, 30, 9, 0xFFFFFF, "DejaVu Sans", "hello");
  d.UpdateCurvePage();
  // Repainted dotted: red pixels in the line's column, not every row.
  int red = 0;
  for (int y = 0; y < d.GetPlotHeight(); ++y) red += ScreenPixelOnPlot(d, d.LineScreenX(), y) == QColor(255, 0, 0);
  EXPECT_GT(red, d.GetPlotHeight() / 4);
  EXPECT_LT(red, d.GetPlotHeight());
  const auto* t = FindText(d.OverlayTexts(), "hello");
  ASSERT_NE(t, nullptr);
  // DrawTextA's first two numbers become the text's top-left on the overlay.
  EXPECT_EQ(t->topLeft, QPoint(40, 30));
}

// --- fill ---------------------------------------------------------------------

class Fill : public Handles {
 protected:
  // Clears grid and axes so the only non-black pixels are the fill and curves, then builds a new
  // Plot, sets band 0, draws its handle, selects it and draws the total curve; each call replaces
  // the previous Plot.
  void Select(int bandType, double gain, double frequency, double q, int type) {
    d.SetShowHorzGrid(false);
    d.SetShowVertGrid(false);
    d.SetAxisStyle(None);
    plot = std::make_unique<Plot>(&d);
    plot->blocks[0]->Set(gain, frequency, q, type);
    plot->DrawBlock(0, static_cast<float>(gain), 1);
    plot->ShowBlock(bandType, 0, static_cast<float>(gain), static_cast<float>(q), true);
    plot->DrawTotal(0);
  }
  // Samples the screen at a curve index and a level, both mapped and truncated as in the other
  // pixel tests.
  QColor At(double curveIndex, double db) {
    return ScreenPixelOnPlot(d, static_cast<int>(d.ScreenX(curveIndex)), static_cast<int>(d.ScreenY(db)));
  }
  std::unique_ptr<Plot> plot;
};

TEST_F(Fill, ShadeIsTheSameHoweverOftenTheScreenIsUpdated) {
  Select(0, 12.0, 1000.0, 1.0, 1);
  // 1150 Hz at 1.5 dB lies between 0 dB and the 12 dB peak's curve, where the shade is expected.
  const double x = FrequencyToCurveIndex(1150.0);
  d.UpdateCurvePage();
  const QColor once = At(x, 1.5);
  // Five more updates and a full screen redraw must not stack the translucent fill: the pixel must
  // stay exactly as first drawn.
  for (int i = 0; i < 5; ++i) d.UpdateCurvePage();
  d.RedrawScreen();
  EXPECT_EQ(At(x, 1.5), once);
  // Alpha 80 of grey 128 over black: the shade of three layers of alpha 30.
  EXPECT_NEAR(once.red(), 40, 2);
  // 128 × 80 / 255 ≈ 40.2, and three layers of alpha 30 give 128 × (1 - (225/255)^3) ≈ 40.1, hence
  // 40 within 2; equal channels mean a pure grey.
  EXPECT_EQ(once.red(), once.green());
  EXPECT_EQ(once.green(), once.blue());
  // Outside the band's area (below 0 dB) the page stays black.
  EXPECT_EQ(At(x, -6.0), QColor(0, 0, 0));
  d.SetCurveDisplay(false);
  d.UpdateCurvePage();
  EXPECT_EQ(At(x, 1.5), QColor(0, 0, 0));
}

TEST_F(Fill, AreaByBandType) {
  // A zero insideIndex skips the inside check, as the flat peak shades nothing; otherwise one
  // point inside the band's area must show the shade and one outside stay black, e.g. a 6 dB boost
  // at 200 Hz is shaded at 60 Hz and +3 dB but black at -3 dB, and the -6 dB cut the other way
  // round.
  struct AreaCase {
    int bandType;
    double gain, frequency;
    int type;
    double insideIndex, insideDb, outsideIndex, outsideDb;
  } cases[] = {
      {0, 0.0, 1000.0, 1, 0, 0, FrequencyToCurveIndex(1000.0), 1.0},  // flat peak: nothing shaded
      {1, 6.0, 200.0, 2, FrequencyToCurveIndex(60.0), 3.0, FrequencyToCurveIndex(60.0), -3.0},
      {1, -6.0, 200.0, 2, FrequencyToCurveIndex(60.0), -3.0, FrequencyToCurveIndex(60.0), 3.0},
      {2, 6.0, 5000.0, 3, FrequencyToCurveIndex(15000.0), 3.0, FrequencyToCurveIndex(15000.0), -3.0},
      {5, 0.0, 100.0, 4, FrequencyToCurveIndex(2000.0), -15.0, FrequencyToCurveIndex(2000.0), 3.0},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.bandType);
    Select(c.bandType, c.gain, c.frequency, 0.7, c.type);
    d.UpdateCurvePage();
    if (c.insideIndex > 0) {
      EXPECT_NEAR(At(c.insideIndex, c.insideDb).red(), 40, 2);
    }
    EXPECT_EQ(At(c.outsideIndex, c.outsideDb), QColor(0, 0, 0));
  }
}

TEST_F(Fill, LineSizeIsOnlyStored) {
  const QImage before = d.ScreenImage().copy();
  d.SetLineSize(3);
  EXPECT_EQ(d.LineSize(), 3);
  EXPECT_EQ(d.ScreenImage(), before);
}

// --- gestures -----------------------------------------------------------------

class Gestures : public Handles {
 protected:
  // Turns fractions of the plot page (0 left or top, 1 right or bottom) into widget coordinates,
  // which the mouse handlers take.
  QPoint Inside(double fx, double fy) const {
    const QRect r = d.PlotPage().ScreenRect();
    return QPoint(r.left() + static_cast<int>(fx * d.GetPlotWidth()), r.top() + static_cast<int>(fy * d.GetPlotHeight()));
  }
};

TEST_F(Gestures, PanByTheFullWidthMovesTheRangeByItsSpan) {
  const QPoint p = Inside(0.1, 0.5);
  d.MouseDown1(mbLeft, ssLeft, p.x(), p.y());
  EXPECT_TRUE(d.Panning());
  // Dragging right by one plot width moves X left by its whole span, 3840 - 966 = 2874, so
  // 966..3840 becomes -1908..966; Y stays because the pointer didn't move vertically.
  d.MouseMove1(ssLeft, p.x() + d.GetPlotWidth(), p.y());
  EXPECT_DOUBLE_EQ(d.XMin(), 966.0 - 2874.0);
  EXPECT_DOUBLE_EQ(d.XMax(), 3840.0 - 2874.0);
  EXPECT_EQ(d.YMax(), 18.0);
  d.MouseUp1(mbLeft, ssLeft, p.x(), p.y());
  EXPECT_FALSE(d.Panning());
}

TEST_F(Gestures, LogPanKeepsTheRatio) {
  d.SetXAxisFormat(Log);
  d.SetXMin(100);
  d.SetXMax(10000);
  const QPoint p = Inside(0.5, 0.5);
  d.MouseDown1(mbLeft, ssLeft, p.x(), p.y());
  // On a Log axis the pan moves both bounds by the same factor, so max / min stays 100; a drag to
  // the right lowers the minimum.
  d.MouseMove1(ssLeft, p.x() + 37, p.y() + 5);
  EXPECT_NEAR(d.XMax() / d.XMin(), 100.0, 1e-9);
  EXPECT_LT(d.XMin(), 100.0);
}

TEST_F(Gestures, WhichKeysStartWhichGesture) {
  // From the cases: a plain or Shift press pans, Alt zooms whether the shift state holds left or
  // right, Ctrl boxes, and Alt with Ctrl pans; the button argument is left in every case.
  struct KeyCase {
    TShiftState shift;
    bool pan, zoom, box;
  } cases[] = {{ssLeft, true, false, false},          {ssShift | ssLeft, true, false, false},
               {ssAlt | ssLeft, false, true, false},  {ssAlt | ssRight, false, true, false},
               {ssCtrl | ssLeft, false, false, true}, {ssAlt | ssCtrl | ssLeft, true, false, false}};
  for (const KeyCase& c : cases) {
    const QPoint p = Inside(0.5, 0.5);
    d.MouseDown1(mbLeft, c.shift, p.x(), p.y());
    EXPECT_EQ(d.Panning(), c.pan) << c.shift;
    EXPECT_EQ(d.Zooming(), c.zoom) << c.shift;
    EXPECT_EQ(d.Boxing(), c.box) << c.shift;
    // Every gesture ends on release, whichever it was.
    d.MouseUp1(mbLeft, c.shift, p.x(), p.y());
    EXPECT_FALSE(d.Panning() || d.Zooming() || d.Boxing());
  }
}

TEST_F(Gestures, BoxSetsTheRangeAndZeroSizedBoxesAreRefused) {
  // A click without moving takes the 2 x 2 box at the click.
  const QPoint p = Inside(0.4, 0.4);
  // y grows downward, so the row two below the click maps to the new minimum and the click row to
  // the maximum.
  const double x0 = d.PlotX(p.x()), x1 = d.PlotX(p.x() + 2), y0 = d.PlotY(p.y() + 2), y1 = d.PlotY(p.y());
  d.MouseDown1(mbLeft, ssCtrl | ssLeft, p.x(), p.y());
  d.MouseUp1(mbLeft, ssCtrl | ssLeft, p.x(), p.y());
  EXPECT_DOUBLE_EQ(d.XMin(), x0);
  EXPECT_DOUBLE_EQ(d.XMax(), x1);
  EXPECT_DOUBLE_EQ(d.YMin(), y0);
  EXPECT_DOUBLE_EQ(d.YMax(), y1);

  // Dragged up and to the left: still minimum below maximum.
  d.SetXYMinMax(966, 3840, -18, 18);
  const QPoint a = Inside(0.7, 0.7), b = Inside(0.2, 0.3);
  // From a at (0.7, 0.7) to b at (0.2, 0.3): b is left of and above a, so bx is the new minimum x
  // and ay, lower on screen, the minimum y.
  const double ax = d.PlotX(a.x()), bx = d.PlotX(b.x()), ay = d.PlotY(a.y()), by = d.PlotY(b.y());
  d.MouseDown1(mbLeft, ssCtrl | ssLeft, a.x(), a.y());
  d.MouseMove1(ssCtrl | ssLeft, b.x(), b.y());
  d.MouseUp1(mbLeft, ssCtrl | ssLeft, b.x(), b.y());
  EXPECT_DOUBLE_EQ(d.XMin(), bx);
  EXPECT_DOUBLE_EQ(d.XMax(), ax);
  EXPECT_DOUBLE_EQ(d.YMin(), ay);
  EXPECT_DOUBLE_EQ(d.YMax(), by);

  // A box of no width would leave a range under one pixel.
  d.SetXYMinMax(966, 3840, -18, 18);
  d.MouseDown1(mbLeft, ssCtrl | ssLeft, a.x(), a.y());
  // Start and end share a column, a box of no width: the range stays 966..3840 and no box
  // rectangle remains.
  d.MouseMove1(ssCtrl | ssLeft, a.x(), b.y());
  d.MouseUp1(mbLeft, ssCtrl | ssLeft, a.x(), b.y());
  EXPECT_EQ(d.XMin(), 966.0);
  EXPECT_EQ(d.XMax(), 3840.0);
  EXPECT_FALSE(d.BoxRect().has_value());
}

TEST_F(Gestures, ZoomNarrowsAndRefusesToCollapse) {
  const QPoint p = Inside(0.5, 0.5);
  const double span = 3840.0 - 966.0;
  d.MouseDown1(mbLeft, ssAlt | ssLeft, p.x(), p.y());
  const int half = (d.GetPlotWidth() + 1) / 2;
  d.MouseMove1(ssAlt | ssLeft, p.x() + half, p.y());  // would leave no range at all
  EXPECT_EQ(d.XMin(), 966.0);
  EXPECT_EQ(d.XMax(), 3840.0);
  d.MouseMove1(ssAlt | ssLeft, p.x() + half + d.GetPlotWidth() / 4, p.y());
  // The second move counts from the first, only PW / 4 further, so each bound moves inward by span
  // × (PW / 4) / PW, e.g. 2874 / 4 = 718.5 when PW is a multiple of 4.
  const double step = span * (d.GetPlotWidth() / 4) / d.GetPlotWidth();
  EXPECT_DOUBLE_EQ(d.XMin(), 966.0 + step);
  EXPECT_DOUBLE_EQ(d.XMax(), 3840.0 - step);
  d.MouseUp1(mbLeft, ssAlt | ssLeft, p.x(), p.y());
}

TEST_F(Gestures, WithoutMouseControlOnlyTheReadoutFollows) {
  d.SetMouseControl(false);
  const QPoint p = Inside(0.3, 0.6);
  d.MouseDown1(mbLeft, ssLeft, p.x(), p.y());
  // The press still starts the pan; only the range writes are withheld, while MouseX and MouseY
  // follow the pointer.
  EXPECT_TRUE(d.Panning());
  d.MouseMove1(ssLeft, p.x() + 50, p.y() + 20);
  EXPECT_EQ(d.XMin(), 966.0);
  EXPECT_DOUBLE_EQ(d.MouseX(), d.PlotX(p.x() + 50));
  EXPECT_DOUBLE_EQ(d.MouseY(), d.PlotY(p.y() + 20));
  d.MouseUp1(mbLeft, ssLeft, p.x(), p.y());
}

TEST_F(Gestures, IgnoredWhileThePlotPageHasNoSize) {
  LMyFFTDraw unshown;
  // Never shown, so the plot page has no size; auto-scale is off so the construction range
  // 1030..4130 could change only through the gestures, which must do nothing, double-click
  // included.
  unshown.SetXAutoScale(false);
  unshown.MouseDown1(mbLeft, ssAlt | ssLeft, 10, 10);
  unshown.MouseMove1(ssAlt | ssLeft, 60, 40);
  unshown.MouseUp1(mbLeft, ssAlt | ssLeft, 60, 40);
  unshown.DblClick1();
  EXPECT_EQ(unshown.XMin(), 1030.0);
  EXPECT_EQ(unshown.XMax(), 4130.0);
  EXPECT_FALSE(unshown.Zooming());
}

// --- the scaled-label display's own rules ------------------------------------------

TEST_F(Display, ScaledLabelDisplayReadoutLines) {
  LMyFFTDrawPhase d;
  AsEqualiserDisplay(d);
  // Type 3 at 0 dB shows Q and frequency above the handle, at +2 dB below it; type 1 at -3 dB
  // shows all three lines above; type 5 shows the frequency only; type -1 at +2 dB shows all three
  // below.
  struct RowCase {
    int type;
    double gain;
    std::vector<std::pair<QString, int>> lines;
  } cases[] = {
      {1, -3.0, {{"Q:0.70", -69}, {"500.0Hz", -56}, {"-3.0dB", -43}}},
      {3, 0.0, {{"Q:0.70", -69}, {"500.0Hz", -56}}},
      {3, 2.0, {{"Q:0.70", 20}, {"500.0Hz", 33}}},
      {5, 2.0, {{"500.0Hz", 20}}},
      {-1, 2.0, {{"Q:0.70", 20}, {"500.0Hz", 33}, {" 2.0dB", 46}}},
  };
  for (const RowCase& c : cases) {
    for (bool repaint : {false, true}) {
      // Each pass starts from a repaint with the curve display off, so no read-out from the
      // previous pass stays on the overlay.
      d.SetCurveDisplay(false);
      d.UpdateCurvePage();
      const std::size_t before = d.OverlayTexts().size();
      d.DrawParam(c.type, c.gain, 2400, 500.0f, 0.7, 0x00FFFF);
      if (repaint) {
        d.SetCurveDisplay(true);
        d.UpdateCurvePage();
      }
      // The repaint writes the handle numbers first and the read-out last.
      const std::size_t from = repaint ? d.OverlayTexts().size() - std::min(d.OverlayTexts().size(), c.lines.size()) : before;
      std::vector<FFTDrawBase::WrittenText> written(d.OverlayTexts().begin() + from, d.OverlayTexts().end());
      ASSERT_EQ(written.size(), c.lines.size()) << c.type << " " << repaint;
      for (std::size_t i = 0; i < c.lines.size(); ++i) {
        EXPECT_EQ(written[i].text, c.lines[i].first);
        EXPECT_EQ(written[i].topLeft.y(), static_cast<int>(d.ScreenY(c.gain) + c.lines[i].second));
      }
    }
  }
}

TEST_F(Display, ScaledLabelDisplayCopiesItsOwnSettings) {
  LMyFFTDrawPhase source, target;
  source.SetYLabelScale(-2.5);
  source.SetYLabel("deg");
  target.AssignPlotProperties(&source);
  EXPECT_EQ(target.YLabelScale(), -2.5);
  EXPECT_EQ(target.YLabel(), QStringLiteral("deg"));
  LMyFFTDrawPhase fresh;
  EXPECT_EQ(fresh.YLabelScale(), 1.0);
  EXPECT_EQ(fresh.YLabel(), QStringLiteral("dB"));
}

}  // namespace

namespace {

TEST_F(Display, CopyingConstructorTakesCurvesAndPropertiesButNotTheSampleRate) {
  LMyFFTDraw source;
  source.SetSampleRate(n96000);
  source.SetYAutoScale(false);
  source.SetYMax(24);
  const double y[4] = {1, 2, 3, 4};
  source.FFTDraw(y, 4, 5, 0x00FF00, 0);
  source.FFTDraw(y, 4, 6, 0x0000FF, 0);
  // The copying constructor takes properties and curves from source, yet its sample rate stays
  // n48000.
  LMyFFTDraw copy(&source);
  EXPECT_EQ(copy.SampleRate(), n48000);
  EXPECT_EQ(copy.YMax(), 24.0);
  std::vector<int> ids;
  for (const auto& m : copy.PlotList().Members()) ids.push_back(m->id);
  EXPECT_EQ(ids, (std::vector<int>{5, 6}));  // the copy holds the curves in the reverse order

  // Appending gives present ids the new points with their old colour.
  LMyFFTDraw target;
  const double z[4] = {9, 9, 9, 9};
  target.FFTDraw(z, 4, 5, 0xFFFFFF, 0);
  // Id 5 is present in target, so it takes source's points (the last is 4) but keeps its colour;
  // id 6 is new, so target ends with two curves.
  target.AppendPlotData(&source);
  TColor c = 0;
  target.GetPlotColor(c, 5);
  EXPECT_EQ(c, 0xFFFFFFu);
  double got[4] = {};
  target.GetPlotY(got, 5);
  EXPECT_EQ(got[3], 4.0);
  EXPECT_EQ(target.PlotList().Count(), 2);
}

TEST_F(Display, CoordinateReadoutOnlyWhenSwitchedOn) {
  for (bool on : {true, false}) {
    LMyFFTDraw d;
    AsEqualiserDisplay(d);
    d.SetShowCoordinates(on);
    const QImage before = d.MouseCoordPage().Bitmap().copy();
    const QRect r = d.PlotPage().ScreenRect();
    // 0 as the shift state starts no gesture; the move only updates the read-out position, and the
    // coordinate page changes only when the switch is on.
    d.MouseMove1(0, r.left() + 100, r.top() + 50);
    EXPECT_DOUBLE_EQ(d.MouseX(), d.PlotX(r.left() + 100));
    EXPECT_EQ(d.MouseCoordPage().Bitmap() != before, on);
  }
}

TEST_F(Display, TitlesTakeTheirBands) {
  LMyFFTDraw d;
  ShowAt(d, 600, 300);
  const QFontMetrics fm(d.PlotTitleFont().font);
  const int plainTop = d.PlotPage().ScreenRect().top();
  d.SetShowPlotTitle(true);
  d.SetShowXTitle(true);
  d.SetShowYTitle(true);
  // The switches take effect without another ShowAt: the plot started at y 10 before them; each
  // title band is two title-font heights, and the plot title spans the width less the 10-pixel
  // margin, 590.
  EXPECT_EQ(plainTop, 10);
  EXPECT_EQ(d.PlotPage().ScreenRect().top(), 2 * fm.height());
  EXPECT_EQ(d.XTitlePage().ScreenRect().height(), 2 * fm.height());
  EXPECT_EQ(d.YTitlePage().ScreenRect().width(), 2 * fm.height());
  EXPECT_EQ(d.PlotTitlePage().ScreenRect(), QRect(0, 0, 590, 2 * fm.height()));
}

}  // namespace

namespace {

TEST_F(Display, AxisStyles) {
  struct StyleCase {
    TMyAxisStyle style;
    bool left, right, top, bottom, zeroRow, zeroColumn;
  } cases[] = {
      {Box, true, true, true, true, false, false},     {Centered, false, false, false, false, true, true},
      {CenteredBox, true, true, true, true, true, true}, {LB, true, false, false, true, false, false},
      {None, false, false, false, false, false, false},
  };
  const QColor axis(0, 0x8C, 0);
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.style);
    LMyFFTDraw d;
    d.SetXAutoScale(false);
    d.SetYAutoScale(false);
    // X from -10 to 10 puts x 0 inside the plot, so a zero column can be drawn.
    d.SetXMin(-10);
    d.SetXMax(10);
    d.SetShowHorzGrid(false);
    d.SetShowVertGrid(false);
    d.SetShowVertTicks(false);
    d.SetAxisStyle(c.style);
    ShowAt(d, 500, 250);
    const int PW = d.GetPlotWidth(), PH = d.GetPlotHeight();
    const int x0 = static_cast<int>(d.ScreenX(0)), y0 = static_cast<int>(d.ScreenY(0));
    // Each sample is a quarter of the way along, away from the zero lines, so it sees only the one
    // edge or line checked.
    EXPECT_EQ(ScreenPixelOnPlot(d, 0, PH / 4) == axis, c.left);
    EXPECT_EQ(ScreenPixelOnPlot(d, PW - 1, PH / 4) == axis, c.right);
    EXPECT_EQ(ScreenPixelOnPlot(d, PW / 4, 0) == axis, c.top);
    EXPECT_EQ(ScreenPixelOnPlot(d, PW / 4, PH - 1) == axis, c.bottom);
    EXPECT_EQ(ScreenPixelOnPlot(d, PW / 4, y0) == axis, c.zeroRow);
    EXPECT_EQ(ScreenPixelOnPlot(d, x0, PH / 4) == axis, c.zeroColumn);
  }
}

TEST_F(Display, GridLinesOfBothFormats) {
  const QColor grid(0, 0x48, 0);
  LMyFFTDraw lin;
  AsEqualiserDisplay(lin);
  // Eleven lines, one every 3 dB; the bounds themselves get none.
  const int x = static_cast<int>(lin.ScreenX(FrequencyToCurveIndex(1500.0)));
  // 36 dB split by 11 lines into 12 parts gives 3 dB steps, so -15, -3, 3 and 15 are lines and 1.5
  // falls between two.
  for (double db : {-15.0, -3.0, 3.0, 15.0}) EXPECT_EQ(ScreenPixelOnPlot(lin, x, static_cast<int>(lin.ScreenY(db))), grid) << db;
  EXPECT_NE(ScreenPixelOnPlot(lin, x, static_cast<int>(lin.ScreenY(1.5))), grid);
  // 200 Hz is a grid line, 250 Hz is not.
  const int y = static_cast<int>(lin.ScreenY(1.5));
  EXPECT_EQ(ScreenPixelOnPlot(lin, static_cast<int>(lin.ScreenX(FrequencyToCurveIndex(200.0))), y), grid);
  EXPECT_NE(ScreenPixelOnPlot(lin, static_cast<int>(lin.ScreenX(FrequencyToCurveIndex(250.0))), y), grid);

  LMyFFTDraw log;
  log.SetXAutoScale(false);
  log.SetXAxisFormat(Log);
  log.SetXMin(10);
  log.SetXMax(10000);
  // With one vertical grid line the test expects, per decade, the decade line and one at 5.5 times
  // it (55, 550, 5500), and none at 300.
  log.SetNumVertGrid(1);
  log.SetShowHorzGrid(false);
  ShowAt(log, 500, 250);
  const int row = log.GetPlotHeight() / 3;
  for (double v : {100.0, 1000.0, 55.0, 550.0, 5500.0}) {
    EXPECT_EQ(ScreenPixelOnPlot(log, static_cast<int>(log.ScreenX(v)), row), grid) << v;
  }
  EXPECT_NE(ScreenPixelOnPlot(log, static_cast<int>(log.ScreenX(300.0)), row), grid);
}

}  // namespace

namespace {

TEST_F(Display, HugeGridCountsStayBounded) {
  LMyFFTDraw d;
  AsEqualiserDisplay(d);
  // Counts of INT_MAX on a Log axis must still let the redraw finish; the test allows at most
  // 10002 level labels.
  d.SetNumHorzGrid(std::numeric_limits<int>::max());
  d.SetNumVertGrid(std::numeric_limits<int>::max());
  d.SetXAxisFormat(Log);
  d.Redraw();
  EXPECT_LE(d.YLabelTexts().size(), 10002u);
}

}  // namespace

namespace {

TEST(LabelNumbers, FloatFormats) {
  // From the cases: General drops trailing zeros and turns to exponent form for 31415.9 at
  // precision 4 (exponent padded to 4 digits), for 1e-6 with 2 digits, and for 9999.6 at 0 digits
  // after rounding to 1E4; Fixed shows 2 decimals for 2 digits, Number adds thousands separators,
  // Exponent gives 2.50E+00, and NaN reads NAN.
  struct FormatCase {
    double v;
    TStringFloatFormat format;
    int precision, digits;
    const char* text;
  } cases[] = {
      {20, sffGeneral, 4, 4, "20"},          {1, sffGeneral, 4, 4, "1"},
      {-6, sffGeneral, 5, 4, "-6"},          {0, sffGeneral, 5, 4, "0"},
      {999.9, sffGeneral, 4, 4, "999.9"},    {0.001, sffGeneral, 4, 4, "0.001"},
      {12.25, sffGeneral, 5, 4, "12.25"},    {1.0 / 3.0, sffGeneral, 4, 4, "0.3333"},
      {31415.9, sffGeneral, 4, 4, "3.142E0004"}, {1e-6, sffGeneral, 4, 2, "1E-06"},
      {9999.6, sffGeneral, 4, 0, "1E4"},     {1.5, sffFixed, 4, 2, "1.50"},
      {1234.5, sffNumber, 6, 1, "1,234.5"},  {2.5, sffExponent, 3, 2, "2.50E+00"},
      {std::nan(""), sffGeneral, 4, 4, "NAN"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatFloat(c.v, c.format, c.precision, c.digits), QString::fromLatin1(c.text)) << c.v;
  }
}

}  // namespace
