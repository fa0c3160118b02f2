/*
 * A small modal note for the enhancer. It is built from InformationRows with a default message.
 * Callers replace the label text through SetMessage before ShowModal, and OK accepts and hides it.
 */
#include "dialogs/FBbeInformation.h"

#include "dialogs/FExit.h"
#include "dialogs/FInformation.h"

#include <QLabel>
#include <QPushButton>

TfmBbeInformation* fmBbeInformation = nullptr;

TfmBbeInformation::TfmBbeInformation(QWidget* owner) : ShellWindow(QStringLiteral("fmBbeInformation"), owner)
{
    SetFixedDialogFrame(this);
    setWindowTitle(QStringLiteral("Informaion"));
    SetCaptionKey("SID_INFO_TITLE");
    BuildControls(InformationRows("In Auto mode, BBE will trun off when MIC has signal."));
    SetClientSize(360, 150);
    auto* ok = ControlAs<QPushButton>(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfmBbeInformation::btnOKClick);
}

void TfmBbeInformation::SetMessage(const QString& text)
{
    // Does nothing if the lbMessage label is absent.
    if (auto* l = ControlAs<QLabel>(QStringLiteral("lbMessage")))
        l->setText(text);
}

QString TfmBbeInformation::Message() const
{
    auto* l = ControlAs<QLabel>(QStringLiteral("lbMessage"));
    // Returns an empty string when lbMessage is absent.
    return l ? l->text() : QString();
}

void TfmBbeInformation::btnOKClick()
{
    done(QDialog::Accepted);
    hide();
}
