/*
 * Lists link traffic in a monospace list. Attach routes a LinkQtSink's trafficLine signal,
 * filtered by link generation, into AddLine. AddLine moves to the GUI thread when needed and drops
 * lines while the window is hidden. The show and hide events switch the sink's traffic output on
 * and off, so lines are only produced while the window can display them.
 */
#include "dialogs/FHidData.h"

#include "link/LCommLink.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QThread>

TfmHidData* fmHidData = nullptr;

namespace {
const std::vector<DialogRow> kRows = {
    {"hbHidData", DialogControl::List, 0, 0, 1009, 505, nullptr, nullptr},
    {"bnClear", DialogControl::Button, 440, 511, 75, 25, nullptr, "Clear"},
};
}  // namespace

TfmHidData::TfmHidData(QWidget* owner) : ShellWindow(QStringLiteral("fmHidData"), owner)
{
    setWindowTitle(QStringLiteral("Hid Data"));
    BuildControls(kRows);
    SetClientSize(1012, 541);
    hbHidData = ControlAs<QListWidget>(QStringLiteral("hbHidData"));
    // Uniform sizes spare the list from measuring each row, which matters as the log grows long.
    hbHidData->setUniformItemSizes(true);
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setStyleHint(QFont::Monospace);
    hbHidData->setFont(fixed);
    connect(ControlAs<QPushButton>(QStringLiteral("bnClear")), &QPushButton::clicked, this,
            &TfmHidData::bnClearClick);
}

void TfmHidData::AddLine(const QString& line)
{
    if (QThread::currentThread() != thread()) {
        // The line is captured by value so the text outlives this call. Visibility is checked only
        // once the GUI thread runs the call.
        QMetaObject::invokeMethod(this, [this, line] { appendVisible(line); }, Qt::QueuedConnection);
        return;
    }
    appendVisible(line);
}

void TfmHidData::appendVisible(const QString& line)
{
    // Hidden means dropped: lines are not kept for later.
    if (!isVisible())
        return;
    hbHidData->addItem(line);
    // Selecting the last row keeps the newest line in view.
    hbHidData->setCurrentRow(hbHidData->count() - 1);
}

QStringList TfmHidData::Lines() const
{
    QStringList lines;
    for (int i = 0; i < hbHidData->count(); ++i)
        lines << hbHidData->item(i)->text();
    return lines;
}

void TfmHidData::Attach(LinkQtSink* sink, std::function<bool(quint64 generation)> fromUsb)
{
    // Removing every connection from the old sink stops a repeated Attach from listing each line
    // twice.
    if (sink_)
        disconnect(sink_, nullptr, this, nullptr);
    sink_ = sink;
    if (!sink_)
        return;
    connect(sink_, &LinkQtSink::trafficLine, this, [this, fromUsb](const QString& line, quint64 generation) {
        // An empty filter accepts every generation.
        if (!fromUsb || fromUsb(generation))
            AddLine(line);
    });
    // Forgetting a destroyed sink keeps showEvent and hideEvent from touching it.
    connect(sink_, &QObject::destroyed, this, [this] { sink_ = nullptr; });
    // The sink starts in step with the window's current visibility.
    sink_->SetTrafficWanted(isVisible());
}

void TfmHidData::bnClearClick()
{
    hbHidData->clear();
}

void TfmHidData::showEvent(QShowEvent* event)
{
    ShellWindow::showEvent(event);
    if (sink_)
        sink_->SetTrafficWanted(true);
}

void TfmHidData::hideEvent(QHideEvent* event)
{
    // Traffic is switched off before the base hide runs; showEvent switches it on only after the
    // base show.
    if (sink_)
        sink_->SetTrafficWanted(false);
    ShellWindow::hideEvent(event);
}
