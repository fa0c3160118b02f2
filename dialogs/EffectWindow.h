// What the effect windows share: the flag that holds back storing and
// sending while the main window loads them from the model, their frame, and
// the frequency texts of their track bars.
#pragma once

#include "dialogs/ShellWindow.h"

#include <QString>

#include <string>

class EffectWindow : public ShellWindow {
    Q_OBJECT
public:
    // While set, the handlers only write their value texts (and redraw):
    // nothing is stored or sent.
    void SetUpdatingControls(bool updating) { updatingControls = updating; }
    bool UpdatingControls() const { return updatingControls; }

protected:
    // A fixed-size dialog with the system menu (and the minimise button).
    EffectWindow(const QString& name, QWidget* owner, bool minimiseButton = false);

    bool updatingControls = false;
};

// Raises a window's flag for a scope and puts back what it was, also when a
// handler stops early.
class UpdatingScope {
public:
    explicit UpdatingScope(EffectWindow* window) : window_(window), was_(window->UpdatingControls())
    {
        window_->SetUpdatingControls(true);
    }
    ~UpdatingScope() { window_->SetUpdatingControls(was_); }
    UpdatingScope(const UpdatingScope&) = delete;
    UpdatingScope& operator=(const UpdatingScope&) = delete;

private:
    EffectWindow* window_;
    bool was_;
};

// A fixed-size dialog's frame: the system menu (and the minimise button).
void SetEffectWindowFrame(QWidget* window, bool minimiseButton);

// A control name composed for a table row, kept for the life of the program
// (rows hold plain character pointers).
const char* RowName(const std::string& name);

// The text of a frequency index: from 1000 Hz up (1000 included) the
// kilohertz value printed with khzFormat and "KHz", below that the hertz
// value printed with hzFormat and "Hz".
QString FrequencyText(int index, const char* khzFormat, const char* hzFormat);
