#include "dialogs/FBlock.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

TfmBlock* fmBlock = nullptr;

namespace {

const QColor kMicArrow(0, 255, 0);   // the arrow lights' own lit colour
const QColor kMusicArrow(0, 0, 255);
const QColor kBoxFace(236, 236, 236);

struct PanelSpec {
    const char* name;
    int x, y, w, h;  // in pPanelBlock
    QColor colour;
};

const PanelSpec kPanels[] = {
    {"Panel1", 0, 0, 497, 108, QColor(161, 96, 176)},   // microphones and effects
    {"Panel2", 0, 105, 497, 104, QColor(0, 160, 96)},   // music
    {"Panel3", 552, 0, 441, 56, QColor(255, 255, 128)}, // main output
    {"Panel4", 552, 50, 441, 56, QColor(128, 128, 192)},// centre output
    {"Panel5", 552, 102, 441, 56, QColor(209, 0, 96)},  // auxiliary output
    {"Panel6", 552, 154, 441, 54, QColor(255, 0, 255)}, // woofer output
};

// Box sizes: chain names, processing blocks, music sources.
enum class Box { Chain, Block, Source };

struct BoxSpec {
    QString name;
    QString panel;
    int x, y;        // in its panel
    Box kind;
    QString key;     // language key of the caption; empty for a fixed caption
    QString caption; // caption until the first showing
    int h = 0;       // a taller box than its kind
};

// Output chains: balance, equaliser, level, delay (woofer: gain control),
// mute, compressor, then the output's name.
constexpr int kOutBoxTop = 14;
constexpr int kOutBoxLeft[6] = {20, 74, 128, 182, 236, 290};
constexpr int kOutNameLeft = 344;

const std::vector<BoxSpec>& Boxes()
{
    static const std::vector<BoxSpec> boxes = [] {
        auto L = [](const char* text) { return QString::fromLatin1(text); };
        std::vector<BoxSpec> b = {
            // Microphones.
            {L("ilbMic"), L("Panel1"), 4, 7, Box::Chain, L("SID_BD_MIC"), L("MIC")},
            {L("ilbMicMute"), L("Panel1"), 108, 8, Box::Block, L("SID_BD_MUTE"), L("MUTE")},
            {L("ilbMicFbt"), L("Panel1"), 166, 8, Box::Block, L("SID_BD_FBT"), L("FBT")},
            {L("ilbMicHpf"), L("Panel1"), 224, 8, Box::Block, L("SID_BD_HP"), L("HPF")},
            {L("ilbMicGain"), L("Panel1"), 282, 8, Box::Block, L("SID_BD_LEVEL"), L("GAIN")},
            {L("ilbMicLimit"), L("Panel1"), 340, 8, Box::Block, L("SID_BD_LIMIT"), L("LIMIT")},
            // Effects.
            {L("ilbEffect"), L("Panel1"), 4, 66, Box::Chain, L("SID_BD_EFFECT"), L("EFFECT")},
            {L("ilbMicPeq"), L("Panel1"), 116, 46, Box::Block, L("SID_BD_PEQ"), L("PEQ")},
            {L("ilbMicEcho"), L("Panel1"), 174, 46, Box::Block, L("SID_BD_ECHO"), L("ECHO")},
            {L("ilbMicRvb"), L("Panel1"), 116, 76, Box::Block, L("SID_BD_REVERB"), L("REVERB")},
            {L("ilbMicLevel"), L("Panel1"), 232, 46, Box::Block, L("SID_BD_MIC_LEVEL"), L("GAIN"), 58},
            {L("ilbEffLimit"), L("Panel1"), 290, 61, Box::Block, L("SID_BD_LIMIT"), L("LIMIT")},
            // Music.
            {L("ilbMusic"), L("Panel2"), 4, 2, Box::Chain, L("SID_BD_MUSIC"), L("MUSIC")},
            {L("ilbInBAvSel"), L("Panel2"), 4, 34, Box::Source, {}, L("DVD")},
            {L("iLabel7"), L("Panel2"), 4, 51, Box::Source, {}, L("TV")},
            {L("iLabel11"), L("Panel2"), 4, 68, Box::Source, {}, L("AUX")},
            {L("iLabel12"), L("Panel2"), 4, 85, Box::Source, {}, L("BGM")},
            {L("ilbMusicSel"), L("Panel2"), 58, 34, Box::Block, L("SID_BD_SEL"), L("SEL"), 68},
            {L("ilbMusicMute"), L("Panel2"), 116, 54, Box::Block, L("SID_BD_MUTE"), L("MUTE")},
            {L("ilbMusicBBE"), L("Panel2"), 174, 54, Box::Block, {}, L("BBE")},
            {L("ilbMusicLevel"), L("Panel2"), 232, 54, Box::Block, L("SID_BD_LEVEL"), L("GAIN")},
            {L("ilbMusicLimit"), L("Panel2"), 290, 54, Box::Block, L("SID_BD_LIMIT"), L("LIMIT")},
            {L("ilbMusicHpf"), L("Panel2"), 348, 54, Box::Block, L("SID_BD_HP"), L("HPF")},
            {L("ilbMusicPeq"), L("Panel2"), 406, 54, Box::Block, L("SID_BD_PEQ"), L("PEQ")},
        };
        // The four outputs: the same stages, the woofer with its gain
        // control in place of a delay.
        const struct {
            const char* panel;
            const char* prefix;
            const char* fourth;
            const char* fourthKey;
            const char* fourthCaption;
            const char* name;
            const char* nameKey;
            const char* nameCaption;
        } outputs[] = {
            {"Panel3", "ilbMain", "Delay", "SID_BD_DELAY", "DELAY", "ilbMain", "SID_BD_MAIN", "MAIN"},
            {"Panel4", "ilbCnt", "Delay", "SID_BD_DELAY", "DELAY", "ilbCenter", "SID_BD_CENTER", "CENTER"},
            {"Panel5", "ilbAux", "Delay", "SID_BD_DELAY", "DELAY", "ilbAux", "SID_BD_AUX", "AUX"},
            {"Panel6", "ilbSub", "Agc", "SID_BD_AGC", "AGC", "ilbSubwoof", "SID_BD_SUBWOOF", "WOOF"},
        };
        for (const auto& o : outputs) {
            const char* const stages[6][3] = {{"Bal", "SID_BD_BAL", "BAL"},     {"Peq", "SID_BD_PEQ", "PEQ"},
                                              {"Level", "SID_BD_LEVEL", "GAIN"}, {o.fourth, o.fourthKey, o.fourthCaption},
                                              {"Mute", "SID_BD_MUTE", "MUTE"},   {"Comp", "SID_BD_COMP", "COMP"}};
            for (int i = 0; i < 6; ++i)
                b.push_back({L(o.prefix) + L(stages[i][0]), L(o.panel), kOutBoxLeft[i], kOutBoxTop, Box::Block,
                             L(stages[i][1]), L(stages[i][2])});
            b.push_back({L(o.name), L(o.panel), kOutNameLeft, kOutBoxTop - 1, Box::Chain, L(o.nameKey), L(o.nameCaption)});
        }
        return b;
    }();
    return boxes;
}

// One straight, lit arrow (or a plain line where several meet) in
// pPanelBlock, from (x1, y1) to (x2, y2), horizontal or vertical.
struct ArrowSpec {
    int x1, y1, x2, y2;
    bool head;
    bool music;
};

// The lines of the microphone signal (lime) and the music (blue).
constexpr int kMicY = 22;        // the microphone line
constexpr int kMusicY = 105 + 68; // the music line, after the equaliser
constexpr int kMusicBus = 510;
constexpr int kMicBus = 530;
constexpr int kOutIn = 552 + 20; // left edge of every balance box
constexpr int kWooferY = 105 + 93;
constexpr int kWooferRiser = 520;
constexpr int kWooferIn = 154 + 36;

std::vector<ArrowSpec> Arrows()
{
    std::vector<ArrowSpec> a;
    auto chain = [&a](int y, std::initializer_list<int> lefts, int width, int xOff, bool music) {
        // From each box's right edge to the next box's left edge.
        int prev = -1;
        for (int left : lefts) {
            if (prev >= 0)
                a.push_back({xOff + prev + width, y, xOff + left, y, true, music});
            prev = left;
        }
    };
    // Microphones: name, mute, feedback, low cut, level, limiter.
    a.push_back({94, kMicY, 108, kMicY, true, false});
    chain(kMicY, {108, 166, 224, 282, 340}, 45, 0, false);
    // The effect branch leaves after the limiter, splits into equaliser and
    // echo, and reverb, and comes back after the effect limiter.
    a.push_back({395, kMicY, 395, 41, false, false});
    a.push_back({395, 41, 104, 41, false, false});
    a.push_back({104, 41, 104, 90, false, false});
    a.push_back({104, 60, 116, 60, true, false});
    a.push_back({104, 90, 116, 90, true, false});
    a.push_back({161, 60, 174, 60, true, false});
    a.push_back({219, 60, 232, 60, true, false});
    a.push_back({161, 90, 232, 90, true, false});
    a.push_back({277, 75, 290, 75, true, false});
    a.push_back({335, 75, 450, 75, false, false});
    a.push_back({450, 75, 450, kMicY + 2, true, false});
    // Music: the four sources into the selector, then the chain.
    for (int top : {34, 51, 68, 85})
        a.push_back({46, 105 + top + 8, 58, 105 + top + 8, true, true});
    a.push_back({103, kMusicY, 116, kMusicY, true, true});
    chain(kMusicY, {116, 174, 232, 290, 348, 406}, 45, 0, true);
    // The woofer's own line leaves between the music limiter and low cut.
    a.push_back({341, kMusicY, 341, kWooferY, false, true});
    a.push_back({341, kWooferY, kWooferRiser, kWooferY, false, true});
    a.push_back({kWooferRiser, kWooferY, kWooferRiser, kWooferIn, false, true});
    a.push_back({kWooferRiser, kWooferIn, kOutIn, kWooferIn, true, true});
    // The music line to the main, centre and auxiliary outputs.
    a.push_back({451, kMusicY, kMusicBus, kMusicY, false, true});
    a.push_back({kMusicBus, kMusicY, kMusicBus, 34, false, true});
    for (int top : {0, 50, 102})
        a.push_back({kMusicBus, top + 34, kOutIn, top + 34, true, true});
    // The microphone line to the same three.
    a.push_back({385, kMicY, kMicBus, kMicY, false, false});
    a.push_back({kMicBus, kMicY, kMicBus, 102 + 22, false, false});
    for (int top : {0, 50, 102})
        a.push_back({kMicBus, top + 22, kOutIn, top + 22, true, false});
    // Each output's chain; the woofer carries music alone.
    const int outLefts[] = {kOutBoxLeft[0], kOutBoxLeft[1], kOutBoxLeft[2], kOutBoxLeft[3],
                            kOutBoxLeft[4], kOutBoxLeft[5], kOutNameLeft};
    for (int top : {0, 50, 102, 154})
        for (int i = 0; i + 1 < 7; ++i)
            a.push_back({552 + outLefts[i] + 45, top + 28, 552 + outLefts[i + 1], top + 28, true, top == 154});
    return a;
}

// An arrow light, switched on: a shaft with a head at its end, outlined so
// it shows on every panel colour.
class ArrowLight : public QWidget {
public:
    static constexpr int kHalf = 5;

    ArrowLight(const ArrowSpec& s, QWidget* parent) : QWidget(parent), line(s)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const int x = std::min(s.x1, s.x2) - kHalf;
        const int y = std::min(s.y1, s.y2) - kHalf;
        setGeometry(x, y, std::abs(s.x2 - s.x1) + 2 * kHalf + 1, std::abs(s.y2 - s.y1) + 2 * kHalf + 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF origin(std::min(line.x1, line.x2) - kHalf, std::min(line.y1, line.y2) - kHalf);
        const QPointF from = QPointF(line.x1, line.y1) - origin + QPointF(0.5, 0.5);
        const QPointF to = QPointF(line.x2, line.y2) - origin + QPointF(0.5, 0.5);
        const QPointF d = to - from;
        const double length = std::max(std::abs(d.x()), std::abs(d.y()));
        if (length <= 0)
            return;
        const QPointF unit = d / length;
        const QPointF normal(-unit.y(), unit.x());
        const double head = line.head ? std::min(7.0, length) : 0.0;
        const double half = 1.5;
        QPainterPath path;
        const QPointF neck = to - unit * head;
        path.moveTo(from + normal * half);
        path.lineTo(neck + normal * half);
        if (line.head) {
            path.lineTo(neck + normal * kHalf);
            path.lineTo(to);
            path.lineTo(neck - normal * kHalf);
        }
        path.lineTo(neck - normal * half);
        path.lineTo(from - normal * half);
        path.closeSubpath();
        const QColor lit = line.music ? kMusicArrow : kMicArrow;
        p.setPen(QPen(lit.darker(250), 0.8));
        p.setBrush(lit);
        p.drawPath(path);
    }

private:
    ArrowSpec line;
};

QFont BoxFont(Box kind)
{
    QFont f;
    f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"),
                   QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    f.setBold(true);
    f.setPixelSize(kind == Box::Chain ? 19 : kind == Box::Block ? 11 : 9);
    return f;
}

// Sets a caption so that it shows whole: a tall box takes a long Chinese
// caption on two lines (Latin words are never split), and the font narrows
// until the widest line fits.
void SetCaption(QLabel* box, Box kind, const QString& text)
{
    QFont f = BoxFont(kind);
    const int room = box->contentsRect().width() - 2;
    QStringList lines{text};
    const bool tall = box->contentsRect().height() >= 2 * QFontMetrics(f).height();
    const bool ideographic =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Han; });
    if (tall && ideographic && text.size() > 1 && QFontMetrics(f).horizontalAdvance(text) > room) {
        const qsizetype half = (text.size() + 1) / 2;
        lines = QStringList{text.left(half), text.mid(half)};
    }
    for (int size = f.pixelSize(); size > 6; --size) {
        f.setPixelSize(size);
        const QFontMetrics m(f);
        bool fits = true;
        for (const QString& line : lines)
            fits = fits && m.horizontalAdvance(line) <= room;
        if (fits)
            break;
    }
    box->setFont(f);
    box->setText(lines.join(QLatin1Char('\n')));
}

}  // namespace

TfmBlock::TfmBlock(QWidget* owner) : ShellWindow(QStringLiteral("fmBlock"), owner)
{
    setWindowTitle(QStringLiteral("Block Diagram"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetClientSize(1042, 241);

    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("imBlock"));
    background->setGeometry(0, 0, 1042, 241);
    background->setAttribute(Qt::WA_StyledBackground);
    background->setStyleSheet(QStringLiteral("#imBlock { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                             "stop:0 #4a5a78, stop:1 #1e2636); }"));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("pPanelBlock"));
    frame->setGeometry(22, 14, 995, 210);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    frame->setAutoFillBackground(true);
    QPalette sky = frame->palette();
    sky.setColor(QPalette::Window, QColor(166, 202, 240));
    sky.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(sky);

    for (const PanelSpec& s : kPanels) {
        auto* panel = new QFrame(frame);
        panel->setObjectName(QString::fromLatin1(s.name));
        panel->setGeometry(s.x, s.y, s.w, s.h);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, s.colour);
        panel->setPalette(pal);
    }
    for (const BoxSpec& b : Boxes()) {
        auto* panel = frame->findChild<QFrame*>(b.panel, Qt::FindDirectChildrenOnly);
        auto* box = new QLabel(b.caption, panel);
        box->setObjectName(b.name);
        const int w = b.kind == Box::Chain ? 90 : b.kind == Box::Block ? 45 : 42;
        const int h = b.h ? b.h : b.kind == Box::Chain ? 30 : b.kind == Box::Block ? 28 : 17;
        box->setGeometry(b.x, b.y, w, h);
        box->setAlignment(Qt::AlignCenter);
        box->setFrameStyle(QFrame::Panel | QFrame::Raised);
        box->setLineWidth(b.kind == Box::Source ? 1 : 2);
        box->setAutoFillBackground(true);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, kBoxFace);
        pal.setColor(QPalette::WindowText, Qt::black);
        box->setPalette(pal);
    }
    int n = 0;
    for (const ArrowSpec& s : Arrows()) {
        auto* arrow = new ArrowLight(s, frame);
        arrow->setObjectName(QStringLiteral("iLedArrow%1").arg(++n));
    }
}

std::vector<std::pair<QString, QString>> TfmBlock::Captions()
{
    std::vector<std::pair<QString, QString>> captions;
    for (const BoxSpec& b : Boxes())
        if (!b.key.isEmpty())
            captions.emplace_back(b.name, b.key);
    return captions;
}

void TfmBlock::FormShow()
{
    // The fixed captions are fitted here too: the boxes' fonts are loaded
    // only once the diagram is first looked at.
    for (const BoxSpec& b : Boxes())
        if (auto* box = ControlAs<QLabel>(b.name))
            SetCaption(box, b.kind, b.key.isEmpty() ? b.caption : Text(b.key));
}
