// The link traffic window: one line per report written to or read from the
// unit, newest selected, until Clear.
#pragma once

#include "dialogs/ShellWindow.h"

#include <functional>

class LinkQtSink;
class QListWidget;

class TfmHidData : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmHidData(QWidget* owner = nullptr);

    // Appends a line while the window is visible; any other time the line is
    // dropped. Safe from any thread: a line from another thread is handed to
    // the GUI thread first.
    void AddLine(const QString& line);
    QStringList Lines() const;

    // Takes the traffic lines of a link sink; the sink formats them only
    // while this window is visible. The sink serves every link: only lines
    // of a link that fromUsb names (by its generation) are listed, all of
    // them when it is unset.
    void Attach(LinkQtSink* sink, std::function<bool(quint64 generation)> fromUsb = {});

    void bnClearClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void appendVisible(const QString& line);

    QListWidget* hbHidData = nullptr;
    LinkQtSink* sink_ = nullptr;
};

extern TfmHidData* fmHidData;
