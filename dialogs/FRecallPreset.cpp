/*
 * Builds the preset list windows. PresetListWindow lays out a fixed-size, two-column table of
 * numbers and names with a Cancel button, and a click or activation on a row opens the name dialog
 * over the list with that row's name, index, title and store mode. A subclass supplies the row
 * title and whether the dialog stores; TfmRecallPreset lists F01 and then U01 to U16. Language
 * texts come from languageText and are refilled on each show the program requests.
 */
#include "dialogs/FRecallPreset.h"

#include "dialogs/FStoreName.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

TfmRecallPreset* fmRecallPreset = nullptr;

namespace {
constexpr int kWidth = 250;
constexpr int kHeight = 440;

// Gives U01 to U16, numbers padded to two digits.
QStringList UserNumbers()
{
    QStringList numbers;
    for (int n = 1; n <= 16; ++n)
        numbers << QString::asprintf("U%02d", n);
    return numbers;
}

// Names from the unit may carry anything; the list shows no control codes.
QString Printable(const QString& name)
{
    QString out = name;
    // Code points below 0x20 and DEL become spaces; the length stays the same.
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return out;
}
}  // namespace

PresetListWindow::PresetListWindow(const QString& name, const QStringList& numbers, const QStringList& names,
                                   const QString& captionKey, QWidget* owner)
    : ShellWindow(name, owner), captionKey_(captionKey)
{
    setFixedSize(kWidth, kHeight);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lPresetSelect = new QLabel(this);
    lPresetSelect->setObjectName(QStringLiteral("lPresetSelect"));
    lPresetSelect->setGeometry(12, 8, kWidth - 24, 20);

    // One row per number; a name missing from names leaves an empty cell, and extra names are
    // ignored.
    vledPresetName = new QTableWidget(int(numbers.size()), 2, this);
    vledPresetName->setObjectName(QStringLiteral("vledPresetName"));
    vledPresetName->setGeometry(12, 32, kWidth - 24, 354);
    vledPresetName->verticalHeader()->setVisible(false);
    vledPresetName->verticalHeader()->setDefaultSectionSize(19);
    vledPresetName->horizontalHeader()->setStretchLastSection(true);
    vledPresetName->setColumnWidth(0, 80);
    // Cells cannot be edited in place; names change only through SetPresetName.
    vledPresetName->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vledPresetName->setSelectionBehavior(QAbstractItemView::SelectRows);
    vledPresetName->setSelectionMode(QAbstractItemView::SingleSelection);
    vledPresetName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int r = 0; r < numbers.size(); ++r) {
        vledPresetName->setItem(r, 0, new QTableWidgetItem(numbers[r]));
        vledPresetName->setItem(r, 1, new QTableWidgetItem(r < names.size() ? names[r] : QString()));
    }
    connect(vledPresetName, &QTableWidget::cellClicked, this, [this](int row, int) { vledPresetNameSelectCell(row); });
    connect(vledPresetName, &QTableWidget::cellActivated, this,
            [this](int row, int) { vledPresetNameSelectCell(row); });

    bnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    bnCancel->setGeometry(kWidth - 100, kHeight - 44, 88, 30);
    // Not auto-default, so it does not become the button Enter presses when it has focus.
    bnCancel->setAutoDefault(false);
    connect(bnCancel, &QPushButton::clicked, this, &PresetListWindow::bnCancelClick);
}

QString PresetListWindow::Text(const QString& key) const
{
    // Without languageText, the key itself is shown.
    return languageText ? languageText(key) : key;
}

int PresetListWindow::RowCount() const { return vledPresetName->rowCount(); }

void PresetListWindow::SetPresetName(int row, const QString& name)
{
    // Rows outside 0..RowCount()-1 are ignored, and the getters return empty strings for them.
    if (row < 0 || row >= RowCount())
        return;
    vledPresetName->item(row, 1)->setText(Printable(name));
}

QString PresetListWindow::PresetName(int row) const
{
    if (row < 0 || row >= RowCount())
        return {};
    return vledPresetName->item(row, 1)->text();
}

QString PresetListWindow::PresetNumber(int row) const
{
    if (row < 0 || row >= RowCount())
        return {};
    return vledPresetName->item(row, 0)->text();
}

void PresetListWindow::vledPresetNameSelectCell(int row)
{
    // An injected dialog is used before the global one; with neither, or with a row outside the
    // table, nothing opens.
    TfmStoreName* dialog = nameDialog ? nameDialog : fmStoreName;
    if (!dialog || row < 0 || row >= RowCount())
        return;
    // The dialog is filled before ShowOver so it opens with this row's name, index, title and
    // mode.
    ShowPresetName(dialog, PresetName(row));
    dialog->SetPresetIndex(row);
    dialog->SetTitle(RowTitle(row));
    dialog->SetStoreMode(StoresPreset());
    dialog->ShowOver(this);
}

void PresetListWindow::bnCancelClick()
{
    vledPresetName->setFocus();
    done(QDialog::Rejected);
    hide();
}

void PresetListWindow::showEvent(QShowEvent* event)
{
    ShellWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void PresetListWindow::FormShow()
{
    // The caption key serves as both the title and the heading.
    setWindowTitle(Text(captionKey_));
    lPresetSelect->setText(Text(captionKey_));
    bnCancel->setText(Text(QStringLiteral("SID_CANCEL")));
    vledPresetName->setHorizontalHeaderLabels({Text(QStringLiteral("SID_NUMBER")), Text(QStringLiteral("SID_NAME"))});
}

// --- Recall list -------------------------------------------------------------------

TfmRecallPreset::TfmRecallPreset(QWidget* owner)
    : PresetListWindow(QStringLiteral("fmRecallPreset"), QStringList{QStringLiteral("F01")} + UserNumbers(),
                       QStringList{QStringLiteral("KTV1")} + QStringList(16, QStringLiteral("Default")),
                       QStringLiteral("SID_RECALL_PRESET"), owner)
{
}

QString TfmRecallPreset::RowTitle(int row) const
{
    // Row 0 is F01 and row n is Un; for example, row 3 gives "U03 : ".
    return row == 0 ? QStringLiteral("F01 : ") : QString::asprintf("U%02d : ", row);
}
