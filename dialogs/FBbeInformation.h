#pragma once

#include "dialogs/ShellWindow.h"

// The enhancer's note; the caller sets the message.
class TfmBbeInformation : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmBbeInformation(QWidget* owner = nullptr);

    void SetMessage(const QString& text);
    QString Message() const;

    void btnOKClick();
};

extern TfmBbeInformation* fmBbeInformation;
