// A short message to the user with one OK button.
#pragma once

#include "dialogs/ShellWindow.h"

class QLabel;
class QPushButton;

class TfmInformation : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmInformation(QWidget* owner = nullptr);

    void SetMessage(const QString& text);
    QString Message() const;

private:
    QLabel* lbMessage = nullptr;
    QPushButton* btnOK = nullptr;
};

extern TfmInformation* fmInformation;
