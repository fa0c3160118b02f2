// Progress window of the longer link operations (preset transfers, reading
// the unit). Only the program closes it: the close box and Esc do nothing.
#pragma once

#include "dialogs/ShellWindow.h"

#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

class TfmProcess : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmProcess(QWidget* owner = nullptr);

    void SetStatusText(const QString& text);
    QString StatusText() const;
    void SetMax(int max);
    void SetPosition(int position);
    int Position() const;
    int Max() const;

    void ShowNonModal();
    void HideWindow();
    // Hides the window, ends a modal show and disarms the time-out.
    void Close();
    bool IsShowing() const;

    // Closes the window after ms without a Close(), calls onTimeout, then
    // tells the user that the unit did not answer (message, or the language
    // text of "SID_PROCESS_NO_ANSWER" when it is empty). Re-arming replaces
    // the previous time-out.
    void ArmTimeout(int ms, std::function<void()> onTimeout, const QString& message = {});
    void Disarm();
    bool IsArmed() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void timedOut();

    QLabel* StatusBar = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QTimer* timeout_ = nullptr;
    std::function<void()> onTimeout_;
    QString timeoutMessage_;
    bool closing_ = false;
};

extern TfmProcess* fmProcess;
