// A free-text list with a Clear button.
#pragma once

#include "dialogs/ShellWindow.h"

class QPlainTextEdit;

class TfmMemo : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmMemo(QWidget* owner = nullptr);

    QString MemoText() const;
    void bnClearMemoClick();

private:
    QPlainTextEdit* Memo = nullptr;
};

extern TfmMemo* fmMemo;
