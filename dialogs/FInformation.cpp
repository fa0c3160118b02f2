#include "dialogs/FInformation.h"

#include <QLabel>
#include <QPushButton>

TfmInformation* fmInformation = nullptr;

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
    SetClientSize(360, 150);
    if (auto* ok = ControlAs<QPushButton>(QStringLiteral("btnOK"))) {
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &TfmInformation::btnOKClick);
    }
}

void TfmInformation::SetMessage(const QString& text)
{
    if (auto* l = ControlAs<QLabel>(QStringLiteral("lbMessage")))
        l->setText(text);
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
