/*
 * Builds the main window's control table once: one ControlSpec row per control, with its name,
 * kind, parent name, geometry, range, tag, group, flags and texts. It also holds fixed tables for
 * the menus, timers and dialogs. The Catalogue helpers add whole clusters at a time. Control names
 * follow a pattern: a prefix such as "rzg", "rzs", "lb", "is" or "cvd", a family name, and the
 * channel suffix from ChannelSuffix. Each page function lays out one channel's parameter page
 * inside "rzgMain" at the same place, hidden. Build runs them in order and then sets the track
 * bars' page steps.
 */
#include "mainwindow/MainCatalogue.h"

namespace {

using K = ControlKind;

// Bands per channel index 0..8. The inputs InA and InB have 20 bands, InC has 10, and the outputs
// have 9 down to 5.
constexpr int kBandCounts[9] = {20, 20, 10, 9, 6, 5, 6, 5, 5};
constexpr int kBandColumn = 40;    // width of one band column of an editor
constexpr int kBandLabelColumn = 50;
constexpr int kFull = 276;         // full-height cluster inside a parameter group
constexpr int kHalf = 136;         // half-height cluster; two stack in one column
constexpr int kTop = 3;            // first row inside a parameter group
// The lower half-height cluster starts 4 pixels below the upper one: 3 + 136 + 4 = 143.
constexpr int kLowTop = kTop + kHalf + 4;

// The ten slope choices. FillSteps::cut selects item slope - 1, so model slope 1 selects "BW -6".
const QStringList kSlopeItems = {"BW -6", "BL -6", "BW -12", "BL -12", "LK -12",
                                 "BW -18", "BL -18", "BW -24", "BL -24", "LK -24"};

// Collects the rows; each helper adds one family or cluster.
class Catalogue {
public:
    // Returns a reference into rows. A later add can reallocate rows, so callers set the row's
    // fields before adding again.
    ControlSpec& add(const QString& name, K kind, const QString& parent, int x, int y, int w, int h)
    {
        ControlSpec s;
        s.name = name;
        s.kind = kind;
        s.parent = parent;
        s.geometry = QRect(x, y, w, h);
        rows.push_back(s);
        return rows.back();
    }

    // Group box with its background shape and title label.
    // title: the title label's name ("lb" + x when empty; "-" for none, the
    // background shape then carries the caption).
    QString cluster(const QString& parent, const QString& x, int left, int top, int w, int h, unsigned flags = 0,
                    int titleWidth = 0, const QString& title = QString())
    {
        // With x = "GateInA" this gives the group "rzgGateInA", the shape "rzsGateInA" and the
        // title "lbGateInA".
        const QString group = "rzg" + x;
        add(group, K::GroupBox, parent, left, top, w, h).flags = flags;
        // The background shape covers the whole group from its corner. It is disabled, so it only
        // shows.
        add("rzs" + x, K::ShapeButton, group, 0, 0, w, h).flags = kDisabled;
        if (title != QLatin1String("-"))
            add(title.isEmpty() ? "lb" + x : title, K::Label, group, 2, 3, titleWidth ? titleWidth : w - 4, 16);
        return group;
    }

    // Plain group box holding other clusters.
    QString holder(const QString& parent, const QString& name, int left, int top, int w, int h, unsigned flags = 0)
    {
        add(name, K::GroupBox, parent, left, top, w, h).flags = flags;
        return name;
    }

    ControlSpec& bar(const QString& name, const QString& parent, int x, int y, int w, int h, int min, int max,
                     int pos, int tag)
    {
        ControlSpec& s = add(name, K::TrackBar, parent, x, y, w, h);
        s.min = min;
        s.max = max;
        s.position = pos;
        s.tag = tag;
        return s;
    }

    ControlSpec& box(const QString& name, const QString& parent, int x, int y, const QString& text, int tag = 0,
                     bool readOnly = true)
    {
        // Value boxes are always 58 by 24 pixels.
        ControlSpec& s = add(name, K::ValueBox, parent, x, y, 58, 24);
        s.text = text;
        s.tag = tag;
        // This replaces any flags the row already had rather than adding to them.
        s.flags = readOnly ? kReadOnly : 0;
        return s;
    }

    ControlSpec& button(const QString& name, K kind, const QString& parent, int x, int y, int w, int h, int tag,
                        int group, unsigned flags, const QString& text = QString())
    {
        ControlSpec& s = add(name, kind, parent, x, y, w, h);
        s.tag = tag;
        s.group = group;
        s.flags = flags;
        s.text = text;
        return s;
    }

    // Vertical track bar with its value box: full or half height.
    void sliderCluster(const QString& parent, const QString& x, int left, int top, bool half, int min, int max,
                       int pos, int tag, const QString& text, int w = 64)
    {
        // A half cluster is 136 pixels high and a full one is 276.
        tallCluster(parent, x, left, top, half ? kHalf : kFull, min, max, pos, tag, text, w);
    }

    // Vertical track bar with its value box in a cluster of any height.
    void tallCluster(const QString& parent, const QString& x, int left, int top, int h, int min, int max, int pos,
                     int tag, const QString& text, int w = 64, bool editable = false)
    {
        const QString g = cluster(parent, x, left, top, w, h);
        // The 22-pixel bar is centred and runs from y 20 to 32 pixels above the bottom. With w =
        // 64 and h = 276 the bar is at x 21 and 224 high, and the box is at (3, 248).
        bar("is" + x, g, w / 2 - 11, 20, 22, h - 52, min, max, pos, tag);
        // Only an editable box gets the cluster's tag and loses the read-only flag. Read-only
        // boxes get tag 0.
        box("cvd" + x, g, (w - 58) / 2, h - 28, text, editable ? tag : 0, !editable);
    }

    // Editable limiter box, its hidden holder and the +/- buttons (half height).
    void limiterCluster(const QString& parent, const QString& x, int left, int top, const QString& boxName,
                        int boxTag, const QString& udName, int udTag, const QString& addName, const QString& subName,
                        K buttonKind, int buttonTag)
    {
        const QString g = cluster(parent, x, left, top, 64, kHalf);
        box(boxName, g, 3, 22, "100", boxTag, false);
        // The hidden up-down holds the limiter value in the range 0..100, starting at 100.
        ControlSpec& ud = add(udName, K::UpDown, g, 40, 54, 18, 34);
        ud.min = 0;
        ud.max = 100;
        ud.position = 100;
        ud.tag = udTag;
        ud.flags = kHidden | kHorizontal;
        // Push buttons: a step never leaves its button down.
        button(addName, buttonKind, g, 6, 54, 52, 34, buttonTag, 0, 0, "+");
        // Both buttons share buttonTag. The + button sits 40 pixels above the - button.
        button(subName, buttonKind, g, 6, 94, 52, 34, buttonTag, 0, 0, "-");
    }

    // A fixed caption for a control already added; the language leaves it.
    void caption(const QString& name, const QString& text)
    {
        // Every row with that name gets the text. Called after the row exists, it overrides
        // whatever the cluster helper left.
        for (ControlSpec& s : rows)
            if (s.name == name)
                s.text = text;
    }

    std::vector<ControlSpec> rows;
};

// Shorthand for the channel suffix, for example S(0) = "InA" and S(3) = "Out1".
QString S(int c) { return ChannelSuffix(c); }

// Band editor: one row of 24 pixels per band under a 15-pixel top space,
// with the band's button lying on the row's number.
constexpr int kEditorWidth = 360;
constexpr int kRowHeight = 24;
// Channel 0 gives 31 + 20 * 24 = 511 pixels and channel 5 gives 31 + 6 * 24 = 175.
int EditorHeight(int c) { return 31 + kBandCounts[c] * kRowHeight; }

void BandEditor(Catalogue& cat, int c, const QString& holder)
{
    // The editor's position field carries the band count and its tag carries the channel.
    ControlSpec& e = cat.add("peqPeq" + S(c), K::BandEditor, holder, 0, 0, kEditorWidth, EditorHeight(c));
    e.tag = c;
    e.position = kBandCounts[c];
    // Band buttons are named "rzbEq" plus the band number and the suffix, such as "rzbEq3InA".
    // They are tagged n - 1 and use group c + 1, so each channel's buttons form their own group.
    // They sit at y = 22 + (n - 1) * 24.
    for (int n = 1; n <= kBandCounts[c]; ++n)
        cat.button(QString("rzbEq%1%2").arg(n).arg(S(c)), K::BitmapButton, holder, 8,
                   22 + (n - 1) * kRowHeight, 26, 21, n - 1, c + 1, 0, QString::number(n));
}

// Band editor cluster: a scroll box for the inputs (their rows outgrow the
// page), a panel for the others.
void EqCluster(Catalogue& cat, const QString& parent, int c, int left, int top)
{
    // Inputs 0..2 get a scroll box 16 pixels wider for its bar, making a 384-pixel cluster. The
    // other channels get a 368-pixel cluster.
    const bool scrolls = c < 3;
    const int innerW = kEditorWidth + (scrolls ? 16 : 0);
    const int w = innerW + 8;
    const QString g = cat.cluster(parent, "Eq" + S(c), left, top, w, kFull, 0, 0, "-");
    const QString holder = (scrolls ? "scbPeq" : "rzpPeq") + S(c);
    cat.add(holder, scrolls ? K::ScrollBox : K::Panel, g, 4, 20,
            innerW, scrolls ? kFull - 24 : EditorHeight(c));
    BandEditor(cat, c, holder);
}

// Vertical band-parameter clusters (frequency, bandwidth, gain).
void EqParams(Catalogue& cat, const QString& parent, int c, int left)
{
    // A 200-pixel group holds three 64-pixel clusters at x 2, 68 and 134.
    const QString g = cat.cluster(parent, "EqParam" + S(c), left, kTop, 200, kFull);
    const int h = kFull - 22;
    // Frequency runs 0..300, bandwidth 0..100 and gain 0..240 with a start of 120. Only the
    // frequency box is editable and tagged with the channel.
    cat.tallCluster(g, "EqFreq" + S(c), 2, 20, h, 0, 300, 0, c, "19.7Hz", 64, true);
    cat.tallCluster(g, "EqBw" + S(c), 68, 20, h, 0, 100, 0, c, "0.4");
    cat.tallCluster(g, "EqGain" + S(c), 134, 20, h, 0, 240, 120, c, "+0.0dB");
}

// Band editor with horizontal band-parameter bars under it (Out3, Out5, Out6).
void EqWithBars(Catalogue& cat, const QString& parent, int c, int left, int top, int h)
{
    const int w = kEditorWidth + 8;
    // Channel 8's cluster starts hidden. EffectPage places channels 7 and 8 at the same spot, so
    // the hidden one waits behind the other.
    const QString g = cat.cluster(parent, "Eq" + S(c), left, top, w, h, c == 8 ? kHidden : 0, 0, "-");
    const QString holder = "rzpPeq" + S(c);
    cat.add(holder, K::Panel, g, 4, 20, kEditorWidth, EditorHeight(c));
    BandEditor(cat, c, holder);
    // The three bar rows share the height left under the editor. For c = 5: first = 20 + 175 + 4 =
    // 199 and step = (276 - 199 - 2) / 3 = 25. For c = 7 in 246 pixels: first = 175 and step = 23.
    const int first = 20 + EditorHeight(c) + 4;
    const int step = (h - first - 2) / 3;
    // Out3 limits its frequency bar to 118. Channels 7 and 8 start their gain at 48 instead of
    // 120.
    const int freqMax = c == 5 ? 118 : 300;
    const int gainDefault = c >= 7 ? 48 : 120;
    const struct {
        const char* what;
        int max;
        int pos;
    } rows[3] = {{"EqFreq", freqMax, 0}, {"EqBw", 100, 0}, {"EqGain", 240, gainDefault}};
    const char* const texts[3] = {"19.7Hz", "0.4", "+0.0dB"};
    for (int r = 0; r < 3; ++r) {
        const int y = first + r * step;
        const QString what = rows[r].what;
        // The frequency box only takes the keyboard focus for the band keys:
        // it lies hidden under the caption plate; its text shows in a label.
        if (r == 0)
            cat.box("cvdEqFreq" + S(c), g, 8, y + 2, texts[0], c, false).geometry = QRect(8, y + 2, 54, 18);
        cat.button("rzs" + what + S(c), K::ShapeButton, g, 4, y, 62, 22, 0, 0, kDisabled);
        // The bar fills the width between the plate and the label: 368 - 132 = 236 pixels.
        cat.bar("is" + what + S(c), g, 68, y, w - 68 - 64, 22, 0, rows[r].max, rows[r].pos, c).flags = kHorizontal;
        cat.add("lb" + what + S(c), K::Label, g, w - 61, y + 3, 58, 16).text = texts[r];
    }
}

// Low cut: frequency cluster, slope list and bypass.
// Low cut: frequency cluster, slope list and bypass; the music and woofer
// low cuts (and the woofer's high cut) carry a title over both.
void CutClusters(Catalogue& cat, const QString& parent, int c, int left, bool high)
{
    const QString what = high ? "HighCut" : "LowCut";
    // Only the music input (2) and Out3 (5) get a titled 134-pixel cluster. The others get an
    // untitled 130-pixel holder whose clusters start at its corner.
    const bool titled = c == 2 || c == 5;
    const QString g = titled ? cat.cluster(parent, what + S(c), left, kTop, 134, kFull)
                             : cat.holder(parent, "rzg" + what + S(c), left, kTop, 130, kFull);
    const int x = titled ? 2 : 0;
    const int y = titled ? 20 : 0;
    const int h = titled ? kFull - 22 : kFull;
    // Out3's cut frequency bars stop at 140 instead of 300.
    cat.tallCluster(g, what + "Freq" + S(c), x, y, h, 0, c == 5 ? 140 : 300, 0, c, "19.7Hz");
    const QString s = cat.cluster(g, what + "Slop" + S(c), x + 66, y, 64, h);
    ControlSpec& combo = cat.add("rzc" + what + "Slop" + S(c), K::ComboBox, s, 1, 24, 62, 22);
    combo.tag = c;
    combo.items = kSlopeItems;
    // The music input's list starts on item 2 and the others start on item 9.
    combo.position = c == 2 ? 2 : 9;
    if (!high)
        cat.button("rzbLowCutBypass" + S(c), K::BitmapButton, s, 6, 52, 52, 30, c, 3, kAllowAllUp);
}

void LowCut(Catalogue& cat, const QString& parent, int c, int left) { CutClusters(cat, parent, c, left, false); }

void HighCutOut3(Catalogue& cat, const QString& parent, int left) { CutClusters(cat, parent, 5, left, true); }

// Input select: five buttons, the two digital ones under their own title.
void InputSelect(Catalogue& cat, const QString& parent, const QString& x, const QString& title, const QString& button,
                 int left)
{
    // The title label is named "lb" plus title rather than "lb" plus x, so the backup copy on the
    // gain page can have a name of its own.
    const QString g = cat.cluster(parent, x, left, kTop, 64, kFull, 0, 0, "lb" + title);
    const char* names[5] = {"Auto", "VOD", "BGM", "SPDIF", "COAX"};
    for (int k = 0; k < 5; ++k) {
        // The first three buttons are at y 22, 56 and 90. The two digital buttons are at 148 and
        // 182, below the "Digital" label at 128.
        const int y = k < 3 ? 22 + k * 34 : 148 + (k - 3) * 34;
        // All five buttons share group 1 with tags 0..4, and the first ("Auto") starts down.
        cat.button(button + QString::number(k), K::BitmapButton, g, 6, y, 52, 28, k, 1, k == 0 ? kDown : 0,
                   names[k]);
    }
    cat.add("lb" + title + "Digital", K::Label, g, 2, 128, 60, 16);
}

void MicPage(Catalogue& cat, int c)
{
    const QString p = "rzgParam" + S(c);
    // Every parameter page is a hidden 1070 by 282 group at (20, 268) in "rzgMain". Pages share
    // that place and one is shown at a time.
    cat.add(p, K::GroupBox, "rzgMain", 20, 268, 1070, 282).flags = kHidden;
    EqCluster(cat, p, c, 0, kTop);
    EqParams(cat, p, c, 388);
    LowCut(cat, p, c, 592);
    const QString fbt = cat.cluster(p, "Fbt" + S(c), 726, kTop, 64, kFull);
    // Seven level buttons, 0..6, 36 pixels apart, in group c + 1. Level 0 starts down.
    for (int k = 0; k <= 6; ++k)
        cat.button(QString("rzbFbtLevel%1%2").arg(k).arg(S(c)), K::BitmapButton, fbt, 6, 22 + k * 36, 52, 32, k,
                   c + 1, k == 0 ? kDown : 0, QString::number(k));
    const QString ex = cat.cluster(p, "Exciter" + S(c), 794, kTop, 64, kHalf);
    cat.button("rzsExciterSetup" + S(c), K::ShapeButton, ex, 6, 40, 52, 40, c, 0, 0);
    const QString gate = cat.cluster(p, "Gate" + S(c), 794, kLowTop, 64, kHalf);
    cat.button("rzbGate" + S(c), K::BitmapButton, gate, 6, 40, 52, 40, c, 3, kAllowAllUp);
    const QString gain = cat.cluster(p, "Gain" + S(c), 862, kTop, 64, kFull);
    cat.bar("isGain" + S(c), gain, 21, 22, 22, 180, 0, 100, 0, c);
    cat.button("rzbInv" + S(c), K::BitmapButton, gain, 6, 208, 52, 30, c, 3, kAllowAllUp);
    cat.box("cvdGain" + S(c), gain, 3, 244, "0");
    // The backup names count channels from 1 instead of using the suffix, so channel 0 has
    // "MicVolBackup1".
    const QString n = QString::number(c + 1);
    cat.sliderCluster(p, "MicVolBackup" + n, 930, kTop, true, 0, 100, 0, 0, "0");
    cat.limiterCluster(p, "MicLimitBackup" + n, 930, kLowTop, "cvdMicLimitBackup" + n, 0, "udMicLimitBackup" + n,
                       1, "rzbMicLimitAddBackup" + n, "rzbMicLimitSubBackup" + n, K::BitmapButton, 0);
}

void MusicPage(Catalogue& cat)
{
    const int c = 2;
    const QString p = "rzgParamInC";
    cat.add(p, K::GroupBox, "rzgMain", 20, 268, 1070, 282).flags = kHidden;
    EqCluster(cat, p, c, 0, kTop);
    EqParams(cat, p, c, 388);
    LowCut(cat, p, c, 592);
    const QString gate = cat.cluster(p, "GateInC", 730, kTop, 64, kHalf);
    cat.button("rzbGateInC", K::BitmapButton, gate, 6, 40, 52, 40, c, 3, kAllowAllUp);
    const QString bbe = cat.cluster(p, "BBE", 730, kLowTop, 64, kHalf);
    cat.button("rzsBBESetup", K::ShapeButton, bbe, 6, 40, 52, 40, 0, 0, 0);
    cat.sliderCluster(p, "GainInC", 798, kTop, false, 0, 100, 0, 2, "0");
    cat.limiterCluster(p, "LimitInC", 866, kTop, "cvdLimitInC", 2, "udLimitInC", 2, "rzsLimitAddInC",
                       "rzsLimitSubInC", K::ShapeButton, 2);
    const QString key = cat.cluster(p, "KeyShiftInC", 866, kLowTop, 64, kHalf);
    cat.box("cvdKeyShiftInC", key, 3, 22, "Normal");
    ControlSpec& ud = cat.add("udKeyShiftInC", K::UpDown, key, 40, 54, 18, 34);
    ud.min = 0;
    ud.max = 10;
    ud.position = 5;
    ud.tag = 1;
    ud.flags = kHidden;
    cat.button("rzsKeyShiftAddInC", K::ShapeButton, key, 6, 54, 52, 34, 1, 0, 0, "+");
    cat.button("rzsKeyShiftSubInC", K::ShapeButton, key, 6, 94, 52, 34, 0, 0, 0, "-");
    cat.sliderCluster(p, "DvdGain", 934, kTop, true, 0, 100, 100, 0, "100");
    cat.sliderCluster(p, "BgmGain", 934, kLowTop, true, 0, 100, 100, 1, "100");
    // The sources' own names, as on the input buttons, in every language.
    cat.caption("lbDvdGain", "VOD");
    cat.caption("lbBgmGain", "BGM");
    InputSelect(cat, p, "Input", "InSelect", "rzbIn", 1002);
}

// Mix levels of one output: four half-height clusters in a 2 x 2 block.
void MixLevels(Catalogue& cat, const QString& parent, const QString& backup, int c, int left, int top, int w)
{
    const struct {
        const char* what;
        int pos;
    } mix[4] = {{"MicBal", 100}, {"MusicBal", 100}, {"EchoBal", 50}, {"RvbBal", 50}};
    for (int k = 0; k < 4; ++k) {
        // Balances 0 and 1 fill the first column and balances 2 and 3 the second, with rows 140
        // pixels apart. Balance k = 2 lands at (left + w + 2, top).
        const int x = left + (k / 2) * (w + 2);
        const int y = top + (k % 2) * (kHalf + 4);
        cat.sliderCluster(parent, mix[k].what + backup + S(c), x, y, true, 0, 100, mix[k].pos, c,
                          QString::number(mix[k].pos), w);
    }
}

void OutputCommon(Catalogue& cat, const QString& p, int c, int left)
{
    const QString out = cat.cluster(p, "Gain" + S(c), left, kTop, 64, kFull);
    cat.button("rzbGainMute" + S(c), K::BitmapButton, out, 6, 40, 52, 36, c, 3, kAllowAllUp);
    cat.button("rzbPhase" + S(c), K::BitmapButton, out, 6, 90, 52, 36, c, 4, kAllowAllUp);
    const QString comp = cat.cluster(p, "Comp" + S(c), left + 68, kTop, 64, kFull);
    cat.button("rzbComp" + S(c), K::BitmapButton, comp, 6, 22, 52, 26, c, 0, kAllowAllUp);
    ControlSpec& led = cat.add("ilrCompLed" + S(c), K::RectLight, comp, 17, 54, 30, 12);
    led.tag = c;
    // The threshold bar runs -80..40 and starts at 0.
    cat.bar("isCompThreshold" + S(c), comp, 21, 72, 22, 166, -80, 40, 0, c);
    cat.box("cvdCompThreshold" + S(c), comp, 3, 244, "+0.0dB");
    MixLevels(cat, p, QString(), c, left + 136, kTop, 64);
}

void DelayCluster(Catalogue& cat, const QString& p, const QString& what, const QString& meter, int left, int tag)
{
    const QString g = cat.cluster(p, what, left, kTop, 64, kFull);
    // Delay bars run 0..4800. Their clusters hold two read-only boxes, one above the other.
    cat.bar("is" + what, g, 21, 22, 22, 186, 0, 4800, 0, tag);
    cat.box("cvd" + what, g, 3, 214, "0.00ms");
    cat.box("cvd" + meter, g, 3, 244, "0.00M");
}

void OutputPage(Catalogue& cat, int c)
{
    const QString p = "rzgParam" + S(c);
    cat.add(p, K::GroupBox, "rzgMain", 20, 268, 1070, 282).flags = kHidden;
    // Out3 (channel 5) uses its own layout: bars under the editor, both cuts, and an automatic
    // gain box with its up-down in -120..0.
    if (c == 5) {
        EqWithBars(cat, p, c, 0, kTop, kFull);
        OutputCommon(cat, p, c, 372);
        DelayCluster(cat, p, "DelayOut3", "MeterOut3", 644, 5);
        LowCut(cat, p, c, 712);
        HighCutOut3(cat, p, 850);
        const QString agc = cat.cluster(p, "AgcOut3", 988, kTop, 64, kHalf);
        ControlSpec& ed = cat.add("edOut3Agc", K::EditBox, agc, 3, 28, 58, 24);
        ed.tag = 5;
        ed.text = "  +0.0dB";
        ControlSpec& ud = cat.add("udOut3Agc", K::UpDown, agc, 16, 60, 32, 40);
        ud.min = -120;
        ud.max = 0;
        ud.tag = 5;
        return;
    }
    const int eqW = kEditorWidth + 8;
    EqCluster(cat, p, c, 0, kTop);
    EqParams(cat, p, c, eqW + 4);
    // The common controls start at 368 + 4 + 204 = 576, and the delays at d = 576 + 268 = 844.
    const int x = eqW + 4 + 204;
    OutputCommon(cat, p, c, x);
    const int d = x + 136 + 132;
    // Out2 has one delay. Out1 and Out4 have a left and a right delay, tagged 0 and 1 for Out1 and
    // 2 and 3 for Out4.
    if (c == 4) {
        DelayCluster(cat, p, "DelayOut2", "MeterOut2", d, 4);
    } else {
        DelayCluster(cat, p, "LDelay" + S(c), "LMeter" + S(c), d, c == 3 ? 0 : 2);
        DelayCluster(cat, p, "RDelay" + S(c), "RMeter" + S(c), d + 68, c == 3 ? 1 : 3);
    }
}

void EffectPage(Catalogue& cat)
{
    const QString p = "rzgParamOut5";
    cat.add(p, K::GroupBox, "rzgMain", 20, 268, 1070, 282).flags = kHidden;
    // The echo and reverb selectors share group 3, and echo starts down.
    cat.button("rzbEqSelEcho", K::BitmapButton, p, 4, 3, 80, 26, 0, 3, kAllowAllUp | kDown);
    cat.button("rzbEqSelRvb", K::BitmapButton, p, 88, 3, 80, 26, 1, 3, kAllowAllUp);
    EqWithBars(cat, p, 7, 0, 33, 246);
    EqWithBars(cat, p, 8, 0, 33, 246);
    cat.sliderCluster(p, "GainOut5", 404, kTop, false, 0, 100, 70, 2, "70");
    cat.limiterCluster(p, "LimitOut5", 472, kTop, "cvdLimitOut5", 7, "udLimitOut5", 1, "rzsLimitAddOut5",
                       "rzsLimitSubOut5", K::ShapeButton, 7);
    struct SliderRow {
        const char* what;
        int max;
        int pos;
        int tag;
        const char* text;
    };
    // The echo row as the stereo arrangement lays it out; the mono one moves
    // the first repeat and delay apart and hides the second pair.
    const SliderRow echo[6] = {{"EchoRepeat", 100, 0, 0, "48%"},   {"EchoDelay", 400, 0, 0, "250 ms"},
                               {"EchoRepeat2", 100, 0, 3, "48%"},  {"EchoDelay2", 400, 0, 1, "250 ms"},
                               {"EchoDouble", 100, 0, 1, "0%"},    {"EchoPreDelay", 250, 0, 1, "0 ms"}};
    // The six echo clusters run along the upper half from x 545, 75 pixels apart.
    for (int k = 0; k < 6; ++k)
        cat.sliderCluster(p, echo[k].what, 545 + k * 75, kTop, true, 0, echo[k].max, echo[k].pos, echo[k].tag,
                          echo[k].text);
    cat.sliderCluster(p, "EchoGain", 472, kLowTop, true, 0, 100, 0, 2, "20");
    // The style cluster follows the sixth echo cluster at 545 + 6 * 75 = 995. Its buttons form two
    // groups: type (3) and mono/stereo (4).
    const QString style = cat.cluster(p, "EchoStyle", 545 + 6 * 75, kTop, 64, kHalf);
    cat.button("rzbEchoType1", K::BitmapButton, style, 6, 20, 52, 26, 0, 3, kDown);
    cat.button("rzbEchoType2", K::BitmapButton, style, 6, 48, 52, 26, 1, 3, 0);
    cat.button("rzbEchoMono", K::BitmapButton, style, 6, 78, 52, 26, 0, 4, kDown);
    cat.button("rzbEchoStereo", K::BitmapButton, style, 6, 106, 52, 26, 1, 4, 0);
    const SliderRow rvb[6] = {{"RvbGain", 100, 0, 5, "60"},       {"RvbTime", 199, 0, 1, "883ms"},
                {"RvbPreDelay", 250, 0, 0, "65 ms"}, {"RvbExciter", 70, 32, 0, "32"},
                {"RvbStereo", 250, 200, 2, "40ms"},  {"RvbReflect", 100, 80, 1, "80"}};
    // The reverb clusters run along the lower half from x 540, 66 pixels apart.
    for (int k = 0; k < 6; ++k)
        cat.sliderCluster(p, rvb[k].what, 540 + k * 66, kLowTop, true, 0, rvb[k].max, rvb[k].pos, rvb[k].tag,
                          rvb[k].text);
}

void GainPage(Catalogue& cat)
{
    const QString p = "rzgParamGain";
    cat.add(p, K::GroupBox, "rzgMain", 20, 268, 1070, 282).flags = kHidden;
    for (int c = 3; c <= 6; ++c) {
        // The four outputs Out1..Out4 get 184-pixel clusters, 188 pixels apart.
        const int left = (c - 3) * 188;
        const QString g = cat.cluster(p, "GainBackup" + S(c), left, kTop, 184, kFull, 0, 52);
        ControlSpec& meter = cat.add("pbLevel" + S(c), K::LevelMeter, g, 6, 24, 14, 199);
        meter.max = 10;
        for (int k = 0; k < 9; ++k) {
            // Maps each scale label's top from the graph scale (33..222) onto the 199-pixel meter
            // starting at 24. Top 33 gives 24, and top 222 gives 24 + 189 * 199 / 210 = 203.
            const int top = 24 + (kScaleLabelTops[k] - 33) * 199 / 210;
            QString prefix = kScaleLabelPrefixes[k];
            cat.add(prefix + "Backup" + S(c), K::Label, g, 22, top, 30, 14).text = kScaleLabelCaptions[k];
        }
        cat.button("rzbGainMuteBackup" + S(c), K::BitmapButton, g, 4, 240, 48, 30, c, 3, kAllowAllUp);
        // The gain page's mix levels get a "Backup" infix and 62-pixel columns, which
        // FillSteps::mixLevels fills as twins.
        MixLevels(cat, g, "Backup", c, 56, 0, 62);
    }
    cat.sliderCluster(p, "MicVol", 752, kTop, true, 0, 100, 0, 0, "0");
    cat.limiterCluster(p, "MicLimit", 752, kLowTop, "cvdMicLimit", 0, "udMicLimit", 1, "rzbMicLimitAdd",
                       "rzbMicLimitSub", K::BitmapButton, 0);
    cat.sliderCluster(p, "GainBackupInC", 820, kTop, true, 0, 100, 0, 2, "0");
    cat.limiterCluster(p, "LimitBackupInC", 820, kLowTop, "cvdLimitBackupInC", 2, "udLimitBackupInC", 2,
                       "rzsLimitAddBackupInC", "rzsLimitSubBackupInC", K::ShapeButton, 2);
    cat.sliderCluster(p, "GainBackupOut5", 888, kTop, true, 0, 100, 70, 2, "70");
    cat.limiterCluster(p, "LimitBackupOut5", 888, kLowTop, "cvdLimitBackupOut5", 7, "udLimitBackupOut5", 1,
                       "rzsLimitAddBackupOut5", "rzsLimitSubBackupOut5", K::ShapeButton, 7);
    InputSelect(cat, p, "BackupInput", "BackupInSelect", "rzbBackupIn", 956);
}

// Graph group of a channel with one display and a meter.
void ChannelGraph(Catalogue& cat, int c)
{
    const QString g = "rzgFft" + S(c);
    // Graph groups all fill the top of "rzgMain" at (0, 0), hidden and opaque, so a shown one
    // covers the rest.
    cat.add(g, K::GroupBox, "rzgMain", 0, 0, 1112, 260).flags = kHidden | kOpaque;
    cat.add("lbFftChannel" + S(c), K::Label, g, 20, 4, 50, 16);
    cat.add("lbFftParam" + S(c), K::Label, g, 72, 4, 380, 16);
    cat.button("vrbEqReset" + S(c), K::LightButton, g, 817, 3, 100, 18, c, 0, 0);
    cat.button("vrbEqShowAll" + S(c), K::LightButton, g, 923, 3, 100, 18, c, 0, kAllowAllUp);
    ControlSpec& d = cat.add("fftDraw" + S(c), K::CurveDisplay, g, 18, 22, 1030, 231);
    d.tag = c;
    d.min = c == 5 ? 936 : 966;
    d.max = c == 5 ? 2658 : 3840;
    ControlSpec& m = cat.add("pbLevelBackup" + S(c), K::LevelMeter, g, 1070, 30, 14, 210);
    m.max = 10;
    for (int k = 0; k < 9; ++k)
        cat.add(kScaleLabelPrefixes[k] + S(c), K::Label, g, 1046, kScaleLabelTops[k], 24, 14).text =
            kScaleLabelCaptions[k];
    // The level handler writes each channel's level in dB here; the window
    // keeps it out of sight, the meter being what the user reads.
    if (c <= 6) {
        // Inputs 0..2 get "LabelA".."LabelC" and outputs 3..6 get "Label1".."Label4".
        const QString readOut = c < 3 ? QString(QChar('A' + c)) : QString::number(c - 2);
        cat.add("Label" + readOut, K::Label, g, 1040, 244, 60, 14).flags = kHidden;
    }
}

void EffectGraph(Catalogue& cat)
{
    const QString g = "rzgFftOut5";
    cat.add(g, K::GroupBox, "rzgMain", 0, 0, 1112, 260).flags = kHidden | kOpaque;
    cat.add("lbFftChannelOut5", K::Label, g, 62, 4, 50, 16);
    cat.add("lbFftParamOut5", K::Label, g, 112, 4, 250, 16);
    cat.button("vrbEqResetOut5", K::LightButton, g, 368, 3, 60, 18, 7, 0, 0);
    cat.button("vrbEqShowAllOut5", K::LightButton, g, 432, 3, 110, 18, 7, 0, kAllowAllUp);
    cat.add("lbFftChannelOut6", K::Label, g, 598, 4, 50, 16);
    cat.add("lbFftParamOut6", K::Label, g, 650, 4, 250, 16);
    cat.button("vrbEqResetOut6", K::LightButton, g, 906, 3, 60, 18, 8, 0, 0);
    cat.button("vrbEqShowAllOut6", K::LightButton, g, 970, 3, 110, 18, 8, 0, kAllowAllUp);
    for (int c = 7; c <= 8; ++c) {
        // Out5 and Out6 split the group into two 540-pixel displays, at x 12 and 556.
        ControlSpec& d = cat.add("fftDraw" + S(c), K::CurveDisplay, g, c == 7 ? 12 : 556, 22, 540, 231);
        d.tag = c;
        d.min = 966;
        d.max = 3840;
    }
}

void GainGraph(Catalogue& cat)
{
    const QString g = "rzgFftGain";
    cat.add(g, K::GroupBox, "rzgMain", 0, 0, 1112, 260).flags = kHidden | kOpaque;
    const struct {
        const char* name;
        int left;
    } views[3] = {{"fftGainInC", 24}, {"fftGainInA", 377}, {"fftGainOut5", 732}};
    for (const auto& v : views) {
        ControlSpec& d = cat.add(v.name, K::CurveDisplay, g, v.left, 22, 360, 231);
        d.min = 1020;
        d.max = 3840;
    }
    cat.add("lbFftGainInC", K::Label, g, 203, 4, 100, 16);
    cat.add("lbFftGainInA", K::Label, g, 557, 4, 42, 16);
    cat.add("lbFftGainOut5", K::Label, g, 912, 4, 36, 16).flags = kHidden;
    // The two pairs of light buttons start with the first of each pair down.
    cat.button("vrbFftGainMicA", K::LightButton, g, 500, 3, 50, 18, 0, 0, kAllowAllUp | kDown);
    cat.button("vrbFftGainMicB", K::LightButton, g, 600, 3, 50, 18, 1, 0, kAllowAllUp);
    cat.button("vrbFftGainEcho", K::LightButton, g, 850, 3, 60, 18, 0, 0, kAllowAllUp | kDown);
    cat.button("vrbFftGainReverb", K::LightButton, g, 950, 3, 60, 18, 1, 0, kAllowAllUp);
}

void PageBar(Catalogue& cat)
{
    cat.add("rzgFunction", K::GroupBox, QString(), -2, -2, 1112, 42);
    const struct {
        const char* name;
        int tag;
    } pages[8] = {{"rzbMenuInA", 0},  {"rzbMenuInC", 2},  {"rzbMenuOut1", 3}, {"rzbMenuOut2", 4},
                  {"rzbMenuOut3", 5}, {"rzbMenuOut4", 6}, {"rzbMenuOut5", 7}, {"rzbMenuGain", 8}};
    // Eight page buttons, 84 pixels apart, all in group 1 with bold captions. Only the gain page
    // (tag 8) starts down.
    for (int i = 0; i < 8; ++i)
        cat.button(pages[i].name, K::BitmapButton, "rzgFunction", 12 + i * 84, 8, 80, 30, pages[i].tag, 1,
                   kBoldCaption | (pages[i].tag == 8 ? kDown : 0));
    cat.button("rzsMenuEnd", K::ShapeButton, "rzgFunction", 686, 8, 16, 30, 0, 0, kDisabled);
    cat.add("lbWorkingStatus", K::Label, "rzgFunction", 710, 16, 312, 16);
    // The link button is alone in group 10 and may be put up.
    cat.button("rzbMenuLink", K::BitmapButton, "rzgFunction", 1042, 8, 64, 30, 0, 10, kAllowAllUp);
}

void TopRowLights(Catalogue& cat)
{
    const struct {
        const char* name;
        int left;
        int width;
        int tag;
        unsigned flags;
    } lights[8] = {{"vrbMicA", 462, 50, 0, kDown},      {"vrbMicB", 514, 50, 1, 0},
                   {"vrbMicAB", 567, 62, 2, 0},         {"vrbHiModeAuto", 412, 58, 0, 0},
                   {"vrbHiModeManual", 476, 58, 3, 0},  {"vrbHiModeVoice", 536, 58, 1, kDown},
                   {"vrbHiModeDance", 596, 58, 2, 0},   {"vrbMicEqBypass", 690, 90, 2, 0}};
    // All eight lights sit in one row at y 15 and may be put up. "vrbMicA" and "vrbHiModeVoice"
    // start down.
    for (const auto& l : lights)
        cat.button(l.name, K::LightButton, "rzgMain", l.left, 15, l.width, 18, l.tag, 0, l.flags | kAllowAllUp);
}

void PresetBar(Catalogue& cat)
{
    const QString g = "rzgPreset";
    cat.add(g, K::GroupBox, "rzgMain", 10, 560, 1100, 40);
    cat.button("bStore", K::BitmapButton, g, 10, 6, 80, 28, 0, 0, 0);
    cat.button("bRecall", K::BitmapButton, g, 96, 6, 80, 28, 0, 0, 0);
    cat.add("lPstNum", K::Label, g, 200, 12, 70, 16);
    cat.add("lbPstNum", K::Label, g, 272, 12, 40, 16).text = "F01";
    cat.add("lPstName", K::Label, g, 330, 12, 80, 16);
    cat.add("lbPstName", K::Label, g, 412, 12, 120, 16).text = "Default";
    cat.add("lbAllMute", K::Label, g, 900, 12, 90, 16);
    cat.button("rzbAllMute", K::BitmapButton, g, 992, 6, 90, 28, 0, 1, kAllowAllUp);
}

// Page steps of the track bars (Qt's default of 10 fits few of them):
// exact names first, then family prefixes.
int PageStep(const QString& name)
{
    static const struct {
        const char* name;
        int step;
    } exact[] = {{"isEqFreqOut3", 6},      {"isEqGainOut5", 2},       {"isEqGainOut6", 2},
                 {"isLowCutFreqOut3", 7},  {"isHighCutFreqOut3", 7},  {"isGainOut5", 5},
                 {"isGainBackupOut5", 5},  {"isDvdGain", 5},          {"isBgmGain", 5},
                 {"isEchoRepeat", 5},      {"isEchoRepeat2", 5},      {"isEchoDouble", 5},
                 {"isEchoGain", 5},        {"isEchoDelay", 20},       {"isEchoDelay2", 20},
                 {"isEchoPreDelay", 20},   {"isRvbGain", 5},          {"isRvbTime", 10},
                 {"isRvbPreDelay", 24},    {"isRvbExciter", 24},      {"isRvbReflect", 7},
                 {"isRvbStereo", 5}};
    static const struct {
        const char* prefix;
        int step;
    } families[] = {{"isEqFreq", 15},  {"isEqBw", 5},     {"isEqGain", 3},       {"isLowCutFreq", 15},
                    {"isGain", 6},     {"isMicVol", 6},   {"isMicBal", 10},      {"isMusicBal", 10},
                    {"isEchoBal", 10}, {"isRvbBal", 10},  {"isCompThreshold", 6}, {"isLDelay", 240},
                    {"isRDelay", 240}, {"isDelay", 240}};
    // Exact names are checked before prefixes because some of them share a family's prefix.
    // "isEqFreqOut3" gets 6, while "isEqFreqInA" falls through to the "isEqFreq" family for 15.
    for (const auto& e : exact)
        if (name == QLatin1String(e.name))
            return e.step;
    // Families are tried in order and the first match wins. For example, "isGainBackupInC" takes
    // the "isGain" step of 6.
    for (const auto& f : families)
        if (name.startsWith(QLatin1String(f.prefix)))
            return f.step;
    // A name in neither list gets 0.
    return 0;
}

std::vector<ControlSpec> Build()
{
    Catalogue cat;
    cat.add("sHeadBase", K::Shape, QString(), 0, 0, 1110, 40);
    cat.add("rzgMain", K::GroupBox, QString(), 0, 40, 1115, 629);
    cat.add("imLeftUpBase", K::Image, "rzgMain", 0, 0, 1082, 232);
    cat.add("imRightUpBase", K::Image, "rzgMain", 1077, 0, 35, 232);
    cat.add("imLeftDownBase", K::Image, "rzgMain", 0, 232, 1082, 397);
    cat.add("imRightDownBase", K::Image, "rzgMain", 1077, 232, 35, 397);
    for (int c = 0; c <= 6; ++c)
        ChannelGraph(cat, c);
    EffectGraph(cat);
    GainGraph(cat);
    MicPage(cat, 0);
    MicPage(cat, 1);
    MusicPage(cat);
    for (int c = 3; c <= 6; ++c)
        OutputPage(cat, c);
    EffectPage(cat);
    GainPage(cat);
    PresetBar(cat);
    TopRowLights(cat);
    PageBar(cat);
    // Page steps are set only after every row exists, so bars added by any helper get one.
    for (ControlSpec& row : cat.rows)
        if (row.kind == K::TrackBar)
            row.pageStep = PageStep(row.name);
    return std::move(cat.rows);
}

}  // namespace

// These three tables run in parallel: entry k is a label's name prefix, its top in a graph group,
// and its caption.
const char* const kScaleLabelPrefixes[9] = {"lbClip", "lb12", "lb5", "lb0", "lbN5", "lbN15", "lbN25", "lbN40", "lbN60"};
const int kScaleLabelTops[9] = {33, 56, 80, 103, 127, 151, 174, 198, 222};
const char* const kScaleLabelCaptions[9] = {"Clip", "+12", "+5", "+0", "-5", "-15", "-25", "-40", "-60"};

QString ChannelSuffix(int channel)
{
    if (channel < 3)
        return QStringLiteral("In") + QChar('A' + channel);
    // Outputs start at channel 3: '.' + 3 is '1', so 3 gives "Out1" and 8 gives "Out6".
    return QStringLiteral("Out") + QChar('.' + channel);
}

// A channel outside 0..8 has no bands.
int BandCount(int channel) { return channel >= 0 && channel < 9 ? kBandCounts[channel] : 0; }

const char* ControlKindName(ControlKind kind)
{
    switch (kind) {
    case K::TrackBar: return "TrackBar";
    case K::ValueBox: return "ValueBox";
    case K::EditBox: return "EditBox";
    case K::BitmapButton: return "BitmapButton";
    case K::ShapeButton: return "ShapeButton";
    case K::LightButton: return "LightButton";
    case K::RectLight: return "RectLight";
    case K::UpDown: return "UpDown";
    case K::ComboBox: return "ComboBox";
    case K::Label: return "Label";
    case K::GroupBox: return "GroupBox";
    case K::Panel: return "Panel";
    case K::ScrollBox: return "ScrollBox";
    case K::Shape: return "Shape";
    case K::Image: return "Image";
    case K::CurveDisplay: return "CurveDisplay";
    case K::LevelMeter: return "LevelMeter";
    case K::BandEditor: return "BandEditor";
    }
    // Reached only for a value outside the listed kinds.
    return "?";
}

const std::vector<ControlSpec>& MainControls()
{
    // The table is built on the first call and then lives for the rest of the program. Later calls
    // return the same rows.
    static const std::vector<ControlSpec> rows = Build();
    return rows;
}

const std::vector<MenuSpec>& MainMenuItems()
{
    // Each item follows the row of its parent, named in the second field. Top-level menus have an
    // empty parent. Rows whose last field is true have empty captions.
    static const std::vector<MenuSpec> rows = {
        {"File", "", 0, true, false, "File", false},
        {"Open", "File", 0, true, false, "Open", false},
        {"Save", "File", 0, true, false, "Save", false},
        {"N1", "File", 0, true, false, "", true},
        {"Upload", "File", 0, true, false, "Upload", false},
        {"Download", "File", 0, true, false, "Download", false},
        {"N2", "File", 0, false, false, "", true},
        {"FactoryDefault", "File", 0, false, false, "Factory Default", false},
        {"N3", "File", 0, true, false, "", true},
        {"Exit", "File", 0, true, false, "Exit", false},
        {"Link", "", 0, true, false, "Link", false},
        {"Connect", "Link", 0, true, false, "Connect", false},
        {"N6", "Link", 0, false, false, "", true},
        {"ConnectHelp", "Link", 0, false, false, "Connect Help", false},
        {"Action", "", 0, true, false, "Lock", false},
        {"LockSetup", "Action", 0, true, false, "Lock Setup", false},
        {"WorkingStatus", "", 0, true, false, "Working Status", false},
        {"Memorize", "WorkingStatus", 0, true, true, "Memorize", false},
        {"Forget", "WorkingStatus", 1, true, false, "Forget", false},
        {"U01", "WorkingStatus", 2, true, false, "U01", false},
        {"N5", "WorkingStatus", 0, true, false, "", true},
        {"WorkingStatusHelp", "WorkingStatus", 0, true, false, "Working Status Help", false},
        {"Template", "", 0, true, false, "Template", false},
        {"Effect1", "Template", 0, true, false, "Effect 1", false},
        {"Effect2", "Template", 1, true, false, "Effect 2", false},
        {"Effect3", "Template", 2, true, false, "Effect 3", false},
        {"Effect4", "Template", 3, true, false, "Effect 4", false},
        {"Effect5", "Template", 4, true, false, "Effect 5", false},
        {"LanguageSel", "", 0, true, false, "Language", false},
        {"ChineseSimplified", "LanguageSel", 0, true, true, "Chinese Simplified", false},
        {"ChineseTraditional", "LanguageSel", 1, false, false, "Chinese Traditional", false},
        {"English", "LanguageSel", 2, true, false, "English", false},
        {"Help", "", 0, true, false, "Help", false},
        {"InfraredCode", "Help", 0, false, false, "Infrared Code", false},
        {"N9", "Help", 0, false, false, "", true},
        {"Rs232Code", "Help", 0, true, false, "RS232 Code", false},
        {"N4", "Help", 0, false, false, "", true},
        {"Block", "Help", 0, false, false, "Block", false},
        {"MemoShow", "Help", 0, false, false, "Memo Show", false},
        {"HidData", "Help", 0, false, false, "HidData", false},
        {"Rvb", "Help", 0, false, false, "Rvb", false},
        {"Allpass1", "Help", 0, false, false, "Allpass", false},
        {"Tone", "Help", 0, false, false, "Tone", false},
        {"EchoEbEq1", "Help", 0, false, false, "Echo Fb Eq", false},
        {"About", "", 0, true, false, "About", false},
    };
    return rows;
}

const std::vector<TimerSpec>& MainTimers()
{
    static const std::vector<TimerSpec> rows = {
        {"tmStartConnect", 300, false, true},  {"tmCheckLink", 1000, true, false},
        {"tmLinkOutData", 1, false, true},     {"tmPolling", 1, false, true},
        {"tmInLevelDet", 300, false, false},   {"tmUpload", 300, false, true},
        {"tmDisconnect", 300, false, true},    {"tmComScan", 1, false, true},
        {"tmLockPrompt", 100, false, true},    {"tmProcessShow", 100, false, true},
        {"tmEqCurve", 1, false, true},         {"tmHpLpCurve", 1, false, true},
        {"tmMouseEqCurve", 1, false, true},    {"tmLimitUp", 200, false, false},
        {"tmLimitDown", 200, false, false},    {"tmLimitUpBackup", 200, false, false},
        {"tmLimitDownBackup", 200, false, false},
    };
    return rows;
}

const std::vector<DialogSpec>& MainDialogs()
{
    // The filter strings pair a description with a pattern, separated by '|'.
    static const std::vector<DialogSpec> rows = {
        {"odOpenPreset", false, "*.prs|*.prs", false},
        {"sdSavePreset", true, "*.prs|*.prs", true},
        {"odOpenUnit", false, "*.unt|*.unt", false},
        {"sdSaveUnit", true, "*.unt|*.unt", true},
    };
    return rows;
}
