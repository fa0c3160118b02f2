#include "dialogs/FExit.h"

#include <QHBoxLayout>
#include <QPushButton>

TfmExit* fmExit = nullptr;

TfmExit::TfmExit(QWidget* owner) : ShellWindow(QStringLiteral("fmExit"), owner)
{
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* row = new QHBoxLayout(this);
    row->addStretch();
    row->addWidget(btnOK);
    row->addWidget(btnCancel);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfmExit::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmExit::btnCancelClick);
}

void TfmExit::btnOKClick()
{
    if (setExitConfirmed)
        setExitConfirmed(true);
    // A modal show (File/Exit) ends its loop first.
    done(QDialog::Accepted);
    hide();
    if (closeMain)
        closeMain();
}

void TfmExit::btnCancelClick()
{
    if (setExitConfirmed)
        setExitConfirmed(false);
    done(QDialog::Rejected);
    hide();
}
