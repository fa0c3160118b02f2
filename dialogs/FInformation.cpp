#include "dialogs/FInformation.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextLayout>

#include <algorithm>

TfmInformation* fmInformation = nullptr;

namespace {
// The form's own size of the window and its message label.
constexpr int kClientWidth = 360;
constexpr int kClientHeight = 150;
constexpr int kLabelLeft = 58;
constexpr int kLabelTop = 14;
constexpr int kLabelWidth = 276;
constexpr int kLabelHeight = 74;
// A message never makes the window wider than this label allows.
constexpr int kLabelMaxWidth = 560;

// Whether a line, wrapped where its text allows (between words, and
// between the characters of Chinese text), still has a piece wider than
// `width`: a long path without a place to break.
bool TooWideToWrap(const QString& line, const QFont& font, int width)
{
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    bool tooWide = false;
    layout.beginLayout();
    for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
        piece.setLineWidth(width);
        tooWide = tooWide || piece.naturalTextWidth() > width;
    }
    layout.endLayout();
    return tooWide;
}
}  // namespace

std::vector<DialogRow> InformationRows(const char* message)
{
    return {
        {"GroupBox1", DialogControl::Group, 8, 8, 344, 96, nullptr, nullptr},
        {"Image1", DialogControl::Icon, 14, 30, 36, 36, nullptr, nullptr, "GroupBox1"},
        {"lbMessage", DialogControl::Label, 58, 14, 276, 74, nullptr, message, "GroupBox1"},
        {"btnOK", DialogControl::Button, 142, 114, 75, 25, "SID_EXIT_OK", "OK"},
    };
}

TfmInformation::TfmInformation(QWidget* owner) : ShellWindow(QStringLiteral("fmInformation"), owner)
{
    setWindowTitle(QStringLiteral("Informaion"));
    SetCaptionKey("SID_INFO_TITLE");
    BuildControls(InformationRows("You Must Connect First !!"));
    SetClientSize(kClientWidth, kClientHeight);
    if (auto* ok = ControlAs<QPushButton>(QStringLiteral("btnOK"))) {
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &TfmInformation::btnOKClick);
    }
}

void TfmInformation::SetMessage(const QString& text)
{
    auto* l = ControlAs<QLabel>(QStringLiteral("lbMessage"));
    if (!l)
        return;
    // A message that names a file and a reason takes more room than the
    // form gives: a line too long for the label widens it up to a bound, a
    // path longer still that cannot wrap loses its middle, and the window
    // grows downwards to show every line. A short message keeps the form's
    // own size.
    const QFontMetrics metrics(l->font());
    int width = kLabelWidth;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (TooWideToWrap(line, l->font(), kLabelMaxWidth))
            line = metrics.elidedText(line, Qt::ElideMiddle, kLabelMaxWidth);
        width = std::max(width, std::min(metrics.horizontalAdvance(line) + 4, kLabelMaxWidth));
    }
    l->setText(lines.join(QLatin1Char('\n')));
    auto* group = ControlAs<QGroupBox>(QStringLiteral("GroupBox1"));
    auto* ok = ControlAs<QPushButton>(QStringLiteral("btnOK"));
    if (!group || !ok)
        return;
    const int height = std::max(kLabelHeight, l->heightForWidth(width));
    l->resize(width, height);
    const int grow = width - kLabelWidth;
    const int rise = height - kLabelHeight;
    group->resize(kLabelLeft + width + 10, kLabelTop + height + 8);
    SetClientSize(kClientWidth + grow, kClientHeight + rise);
    ok->move((kClientWidth + grow - ok->width()) / 2, kClientHeight + rise - 36);
}

QString TfmInformation::Message() const
{
    auto* l = ControlAs<QLabel>(QStringLiteral("lbMessage"));
    return l ? l->text() : QString();
}

void TfmInformation::btnOKClick()
{
    done(QDialog::Accepted);
    hide();
}
