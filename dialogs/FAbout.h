#pragma once

#include "dialogs/ShellWindow.h"

// The about box; its texts are fixed English.
class TfmAbout : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmAbout(QWidget* owner = nullptr);

    void btnOKClick();

protected:
    void FormShow() override;
};

extern TfmAbout* fmAbout;
