// A short message to the user with one OK button; the caller sets the message.
#pragma once

#include "dialogs/ShellWindow.h"

class TfmInformation : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmInformation(QWidget* owner = nullptr);

    // Sets the label lbMessage.
    void SetMessage(const QString& text);
    QString Message() const;

    void btnOKClick();
};

extern TfmInformation* fmInformation;

// The face that the information window and the enhancer's note share.
std::vector<DialogRow> InformationRows(const char* message);
