#include "dialogs/FInformation.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmInformation* fmInformation = nullptr;

TfmInformation::TfmInformation(QWidget* owner) : ShellWindow(QStringLiteral("fmInformation"), owner)
{
    lbMessage = new QLabel(this);
    lbMessage->setObjectName(QStringLiteral("lbMessage"));
    lbMessage->setWordWrap(true);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto* col = new QVBoxLayout(this);
    col->addWidget(lbMessage);
    col->addWidget(btnOK);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmInformation::SetMessage(const QString& text) { lbMessage->setText(text); }
QString TfmInformation::Message() const { return lbMessage->text(); }
