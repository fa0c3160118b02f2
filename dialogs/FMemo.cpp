/*
 * Builds the message list window from a row table holding a plain text editor and a Clear button,
 * and wires the button to empty the editor; MemoText reads the text back.
 */
#include "dialogs/FMemo.h"

#include <QPlainTextEdit>
#include <QPushButton>

TfmMemo* fmMemo = nullptr;

namespace {
const std::vector<DialogRow> kRows = {
    {"Memo", DialogControl::Memo, 8, 8, 233, 406, nullptr, "Memo"},
    {"bnClearMemo", DialogControl::Button, 80, 422, 75, 25, nullptr, "Clear"},
};
}  // namespace

TfmMemo::TfmMemo(QWidget* owner) : ShellWindow(QStringLiteral("fmMemo"), owner)
{
    setWindowTitle(QStringLiteral("Message List"));
    BuildControls(kRows);
    SetClientSize(250, 453);
    // Found by its row name, so this string must match the table entry.
    Memo = ControlAs<QPlainTextEdit>(QStringLiteral("Memo"));
    connect(ControlAs<QPushButton>(QStringLiteral("bnClearMemo")), &QPushButton::clicked, this,
            &TfmMemo::bnClearMemoClick);
}

QString TfmMemo::MemoText() const
{
    return Memo->toPlainText();
}

void TfmMemo::bnClearMemoClick()
{
    Memo->clear();
}
