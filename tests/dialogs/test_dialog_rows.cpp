// The parameter controls of the windows' control tables: what each row
// builds, how handlers bind to families of them, and the two send paths.
#include "DialogFixture.h"

#include "link/LcmdClasses.h"
#include "platform/Controls.h"
#include "platform/XYPlot.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// A window built from one table holding a row of each kind, with Record bound to four name
// families, so the tests can read back what each row builds and which events reach a handler.
class RowWindow : public ShellWindow {
public:
    RowWindow() : ShellWindow(QStringLiteral("fmRows"), nullptr)
    {
        // Brace rows give name, kind, position, size, caption key and caption; the named rows add
        // parent, range, position, page, tag, group, flags and list items. Items split at '|', so
        // rzcBandType gets three entries and position 1 selects ALLPASS 1.
        BuildControls({
            {"imBase", DialogControl::Background, 0, 0, 300, 200, nullptr, nullptr},
            {"rzgBand", DialogControl::Cluster, 4, 4, 200, 190, nullptr, nullptr},
            {"lbBand", DialogControl::Caption, 2, 3, 196, 16, "SID_COMP_RATIO", "Band", "rzgBand"},
            {.name = "isBandFreq", .kind = DialogControl::TrackBar, .x = 10, .y = 20, .w = 22, .h = 120,
             .key = nullptr, .caption = nullptr, .parent = "rzgBand", .min = 55, .max = 96, .position = 88,
             .page = 5, .tag = 3},
            {.name = "isBandGain", .kind = DialogControl::TrackBar, .x = 40, .y = 20, .w = 22, .h = 120,
             .key = nullptr, .caption = nullptr, .parent = "rzgBand", .min = 0, .max = 20, .position = 3,
             .tag = 4, .flags = kRowDisabled},
            {.name = "cvdBandFreq", .kind = DialogControl::ValueBox, .x = 4, .y = 150, .w = 58, .h = 24,
             .key = nullptr, .caption = " 150.4Hz", .parent = "rzgBand", .tag = 3},
            {.name = "rzcBandType", .kind = DialogControl::DropList, .x = 70, .y = 20, .w = 100, .h = 22,
             .key = nullptr, .caption = nullptr, .parent = "rzgBand", .position = 1, .tag = 2,
             .items = "BYPASS|ALLPASS 1|ALLPASS 2"},
            {.name = "bnToggle", .kind = DialogControl::BitmapButton, .x = 70, .y = 50, .w = 80, .h = 26,
             .key = nullptr, .caption = "Off", .parent = "rzgBand", .group = 13, .flags = kRowAllowAllUp},
            {.name = "rzbMode0", .kind = DialogControl::BitmapButton, .x = 70, .y = 80, .w = 40, .h = 26,
             .key = nullptr, .caption = "0", .parent = "rzgBand", .tag = 0, .group = 2, .flags = kRowDown},
            {.name = "rzbMode1", .kind = DialogControl::BitmapButton, .x = 110, .y = 80, .w = 40, .h = 26,
             .key = nullptr, .caption = "1", .parent = "rzgBand", .tag = 1, .group = 2},
            {"ilrLight", DialogControl::Light, 210, 10, 30, 12, nullptr, nullptr},
            {"ipPlot", DialogControl::XYPlot, 210, 30, 80, 80, nullptr, nullptr},
            {"sbInfo", DialogControl::InfoButton, 210, 120, 24, 24, nullptr, nullptr},
        });
        // Each key is a name prefix: isBand reaches both bars, rzbMode both mode buttons, and
        // rzcBand and bnToggle one control each. Each kind binds to its own signal: a bar to its
        // position change, a list to activated, a button to its click.
        BindHandlers<RowWindow>({{"isBand", &RowWindow::Record}, {"rzcBand", &RowWindow::Record},
                                 {"rzbMode", &RowWindow::Record}, {"bnToggle", &RowWindow::Record}});
    }
    // Logs the sender's object name, so a test sees which controls raised a call and in what
    // order.
    void Record(QObject* sender) { calls.push_back(sender->objectName()); }
    using ShellWindow::Send;

    QStringList calls;
};

}  // namespace

using DialogRowTest = DialogTest;

TEST_F(DialogRowTest, RowsBuildTheirKindsWithRangeTagAndState)
{
    RowWindow w;
    auto* freq = w.ControlAs<TrackBar>("isBandFreq");
    ASSERT_NE(freq, nullptr);
    EXPECT_EQ(freq->minimum(), 55);
    EXPECT_EQ(freq->maximum(), 96);
    EXPECT_EQ(freq->Position(), 88);
    EXPECT_EQ(freq->pageStep(), 5);
    EXPECT_EQ(freq->Tag(), 3);
    // Naming a parent in the row makes the control a child widget of that cluster.
    EXPECT_EQ(freq->parentWidget(), w.Control("rzgBand"));
    // A row without a page has a page step of one, not Qt's ten.
    EXPECT_EQ(w.ControlAs<TrackBar>("isBandGain")->pageStep(), 1);
    // kRowDisabled in the row's flags builds the control disabled.
    EXPECT_FALSE(w.ControlAs<TrackBar>("isBandGain")->isEnabled());

    auto* box = w.ControlAs<ValueBox>("cvdBandFreq");
    ASSERT_NE(box, nullptr);
    // The value box's caption becomes its starting text, leading space kept, and the row builds it
    // read-only.
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->text(), " 150.4Hz");

    auto* list = w.ControlAs<ComboBox>("rzcBandType");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentText(), "ALLPASS 1");
    EXPECT_EQ(list->Tag(), 2);

    // kRowDown builds this grouped button already down.
    EXPECT_TRUE(w.ControlAs<BitmapButton>("rzbMode0")->IsDown());
    EXPECT_NE(w.ControlAs<RectLight>("ilrLight"), nullptr);
    EXPECT_FALSE(w.ControlAs<RectLight>("ilrLight")->IsOn());
    EXPECT_NE(w.ControlAs<XYPlot>("ipPlot"), nullptr);
    EXPECT_NE(w.ControlAs<QToolButton>("sbInfo"), nullptr);
    EXPECT_NE(w.ControlAs<ImageBox>("imBase"), nullptr);
    EXPECT_NE(w.ControlAs<GroupBox>("rzgBand"), nullptr);

    // Keyed captions take the language at show time.
    w.show();
    // The row carries both the key SID_COMP_RATIO and the caption Band; shown in English, the
    // label reads Ratio, so the key's text replaces the row's caption.
    EXPECT_EQ(w.ControlAs<QLabel>("lbBand")->text(), "Ratio");
    w.hide();
}

TEST_F(DialogRowTest, HandlersBindToFamiliesByTheirOwnEvent)
{
    RowWindow w;
    // A disabled bar, as isBandGain is, still runs its handler, so both moves are recorded.
    w.ControlAs<TrackBar>("isBandFreq")->SetPosition(60);  // from code too
    w.ControlAs<TrackBar>("isBandGain")->SetPosition(7);
    // Setting a list or a button from code raises nothing.
    w.ControlAs<ComboBox>("rzcBandType")->setCurrentIndex(2);
    w.ControlAs<BitmapButton>("rzbMode1")->SetDown(true);
    EXPECT_EQ(w.calls, QStringList({"isBandFreq", "isBandGain"}));

    w.calls.clear();
    auto* list = w.ControlAs<ComboBox>("rzcBandType");
    // The list's handler hangs on activated, which only a user choice raises, so the test emits it
    // itself.
    emit list->activated(0);
    w.ControlAs<BitmapButton>("rzbMode0")->click();
    w.ControlAs<BitmapButton>("bnToggle")->click();
    EXPECT_EQ(w.calls, QStringList({"rzcBandType", "rzbMode0", "bnToggle"}));
    // The grouped and toggle rules have run before the handler.
    EXPECT_TRUE(w.ControlAs<BitmapButton>("rzbMode0")->IsDown());
    // Clicking rzbMode0 lifted rzbMode1, which code had put down, leaving one button of group 2
    // down.
    EXPECT_FALSE(w.ControlAs<BitmapButton>("rzbMode1")->IsDown());
    // bnToggle has kRowAllowAllUp: one click puts it down and the next lifts it.
    EXPECT_TRUE(w.ControlAs<BitmapButton>("bnToggle")->IsDown());
    w.ControlAs<BitmapButton>("bnToggle")->click();
    EXPECT_FALSE(w.ControlAs<BitmapButton>("bnToggle")->IsDown());
}

TEST_F(DialogRowTest, SendGoesThroughThePendingSlotOrAtOnce)
{
    // The second argument is the append flag, and the path defaults to the pending slot;
    // CM_MCS_CMD's second argument becomes the code and any further ones the payload.
    RowWindow::Send(CM_MCS_CMD(1, 0x12), 1);
    RowWindow::Send(CM_MCS_CMD(1, 0x0F, 7), 0, SendPath::Now);
    ASSERT_EQ(services.sent.size(), 2u);
    EXPECT_FALSE(services.sent[0].now);
    EXPECT_EQ(services.sent[0].append, 1);
    EXPECT_EQ(services.sent[0].code, 0x12);
    EXPECT_TRUE(services.sent[1].now);
    EXPECT_EQ(services.sent[1].append, 0);
    EXPECT_EQ(services.sent[1].payload, BSTM({7}));
    // Without a main window nothing goes anywhere.
    SetMainServices(nullptr);
    RowWindow::Send(CM_MCS_CMD(1, 0x12), 1, SendPath::Now);
    EXPECT_EQ(services.sent.size(), 2u);
}

TEST(XYPlotTest, ChannelsHoldTheirPointsAndMapThemIntoTheDataArea)
{
    XYPlot plot;
    plot.resize(300, 200);
    // An axis's second argument acts as its span: from -40 it reaches 20, so (20, 20) maps to the
    // data area's top right and (-40, -40) to its bottom left.
    plot.SetXAxis(-40, 60);
    plot.SetYAxis(-40, 60);
    // Channels are numbered from 0 in the order they are added.
    const int curve = plot.AddChannel({});
    const int marker = plot.AddChannel({.color = Qt::red, .lineWidth = 5, .markers = true});
    EXPECT_EQ(curve, 0);
    EXPECT_EQ(marker, 1);
    plot.AddXY(curve, 20, 20);
    plot.AddXY(curve, -40, -40);
    plot.AddXY(7, 1, 1);  // no such channel: ignored
    EXPECT_EQ(plot.Points(curve).size(), 2u);
    EXPECT_TRUE(plot.Points(7).empty());
    const QRectF r = plot.DataRect();
    EXPECT_EQ(plot.ToPixel({-40, -40}), r.bottomLeft());
    EXPECT_EQ(plot.ToPixel({20, 20}), r.topRight());
    plot.ClearPoints(curve);
    EXPECT_TRUE(plot.Points(curve).empty());
    EXPECT_TRUE(plot.Style(marker).markers);
    // It shows values only.
    EXPECT_TRUE(plot.testAttribute(Qt::WA_TransparentForMouseEvents));
}
