/*
 * Runs the preset name dialog on top of a preset list without waiting for it. ShowOver records the
 * list that opened it and shows the window. showEvent then fills in the language texts and sets up
 * the edit box. OK or Cancel closes the dialog and, on OK, the list as well. On OK the name is cut
 * to the unit's byte form and handed with the preset index to the store or recall callback. A
 * store that ends with the unit still linked also renames the matching rows in both lists.
 */
#include "dialogs/FStoreName.h"

#include "dialogs/FRecallPreset.h"
#include "dialogs/FStorePreset.h"
#include "link/Conversions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

// Null until assigned; ShowPresetName and the list fallbacks below read such globals.
TfmStoreName* fmStoreName = nullptr;

TfmStoreName::TfmStoreName(QWidget* owner) : ShellWindow(QStringLiteral("fmStoreName"), owner)
{
    setFixedSize(270, 132);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lblPresetName = new QLabel(this);
    lblPresetName->setObjectName(QStringLiteral("lblPresetName"));
    lblPresetName->setGeometry(14, 10, 240, 20);
    lTitle = new QLabel(QStringLiteral("F00 : "), this);
    lTitle->setObjectName(QStringLiteral("lTitle"));
    lTitle->setGeometry(14, 44, 60, 24);
    edName = new QLineEdit(QStringLiteral("Default"), this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setGeometry(76, 42, 178, 26);
    // This limits characters only; the byte cut happens in btnOKClick.
    edName->setMaxLength(kNameLength);
    // The name goes to the unit as 8-bit text: no input method composition.
    edName->setAttribute(Qt::WA_InputMethodEnabled, false);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(52, 88, 88, 30);
    bnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    bnCancel->setGeometry(150, 88, 88, 30);
    // Enter in the edit box is the one way Enter clicks OK.
    btnOK->setAutoDefault(false);
    bnCancel->setAutoDefault(false);
    // Enter goes through click(), so it takes exactly the same path as a mouse click on OK.
    connect(edName, &QLineEdit::returnPressed, this, [this] { btnOK->click(); });
    connect(btnOK, &QPushButton::clicked, this, &TfmStoreName::btnOKClick);
    connect(bnCancel, &QPushButton::clicked, this, &TfmStoreName::bnCancelClick);
}

QString TfmStoreName::Text(const QString& key) const
{
    // Without a language callback the key itself is shown, so the caption would read SID_PST_NAME.
    return languageText ? languageText(key) : key;
}

void TfmStoreName::SetTitle(const QString& title) { lTitle->setText(title); }

void ShowPresetName(TfmStoreName* dialog, const QString& name)
{
    if (!dialog)
        return;
    QString shown = name;
    // Names from the unit arrive padded. For example, "Vocal  \r\n" shows as "Vocal", and a name
    // of only blanks leaves the box empty.
    while (!shown.isEmpty() && (shown.back() == QLatin1Char(' ') || shown.back() == QLatin1Char('\r')
                                || shown.back() == QLatin1Char('\n')))
        shown.chop(1);
    dialog->edName->setText(shown);
}

void TfmStoreName::ShowOver(PresetListWindow* list)
{
    openedBy = list;
    // When the dialog is already open it is only refocused, so FormShow does not run again.
    if (isVisible()) {
        FormActivate();
        raise();
        return;
    }
    // Not a nested loop, but it must take input while its list runs modally.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void TfmStoreName::showEvent(QShowEvent* event)
{
    ShellWindow::showEvent(event);
    // Shows from the window system, such as a restore after minimizing, keep the current texts and
    // selection.
    if (!event->spontaneous()) {
        FormShow();
        FormActivate();
    }
}

void TfmStoreName::FormShow()
{
    setWindowTitle(Text(QStringLiteral("SID_PST_NAME")));
    lblPresetName->setText(Text(QStringLiteral("SID_PST_NAME")));
    btnOK->setText(Text(QStringLiteral("SID_EXIT_OK")));
    bnCancel->setText(Text(QStringLiteral("SID_EXIT_CANCEL")));
}

void TfmStoreName::FormActivate()
{
    // In recall mode the name is shown but cannot be edited.
    edName->setEnabled(storeMode);
    if (storeMode) {
        edName->setFocus();
        edName->selectAll();
    }
}

void TfmStoreName::btnOKClick()
{
    // 8-bit form, cut after byte 7 on a character boundary, blank padded.
    const std::array<std::uint8_t, PresetNameLength> bytes = PresetNameBytes(edName->text());
    NameBytes name{};
    std::copy(bytes.begin(), bytes.end(), name.begin());
    // listed is the text the rows will show; putting it back in the box shows the user the cut
    // result.
    const QString listed = AnsiToUnicode(name.data(), name.size());
    edName->setText(listed);
    if (setLinkWatchdogLimit)
        setLinkWatchdogLimit(15);

    // The link state is taken before the windows close and is checked again after the store.
    const bool linked = isLinked && isLinked();
    PresetListWindow* list = openedBy;
    // Without an opener, the explicit list for the current mode is used, otherwise its global.
    if (!list)
        list = storeMode ? static_cast<PresetListWindow*>(storeList ? storeList : fmStorePreset)
                         : static_cast<PresetListWindow*>(recallList ? recallList : fmRecallPreset);
    // The list stays off the screen while the transfer's progress shows.
    if (list && linked)
        list->hide();
    done(QDialog::Accepted);
    hide();
    if (list) {
        list->done(QDialog::Accepted);
        list->hide();
    }
    // Cleared before the callbacks run, so no later showing reuses a closed list.
    openedBy = nullptr;
    const int index = presetIndex;
    if (storeMode) {
        if (storePreset)
            storePreset(index, name);
        // The rows follow the unit: renamed only when the store reached a
        // unit that is still linked when it ends.
        if (linked && isLinked && isLinked()) {
            // The recall list shows this preset one row lower than the store list, hence index + 1
            // here and index below.
            if (auto* recall = recallList ? recallList : fmRecallPreset)
                recall->SetPresetName(index + 1, listed);
            if (auto* store = storeList ? storeList : fmStorePreset)
                store->SetPresetName(index, listed);
        }
    } else if (recallPreset) {
        recallPreset(index);
    }
}

void TfmStoreName::bnCancelClick()
{
    // Cancel sends nothing and leaves the opening list open.
    done(QDialog::Rejected);
    hide();
    openedBy = nullptr;
}
