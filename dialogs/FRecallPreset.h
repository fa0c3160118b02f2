// The preset lists: the recall list (F01, U01..U16) and, through the same
// base, the store list (U01..U16). A row is chosen with a click; the name
// dialog then opens on top of the list for the name to store under, or to
// confirm the preset to recall.
#pragma once

#include "dialogs/ShellWindow.h"

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class TfmStoreName;

class PresetListWindow : public ShellWindow {
    Q_OBJECT
public:
    // numbers: the number column, one row each; names: the rows' names.
    PresetListWindow(const QString& name, const QStringList& numbers, const QStringList& names,
                     const QString& captionKey, QWidget* owner);

    // Replaces the name of a row (0-based, as listed); the number stays and
    // so do the other rows. Control characters show as blanks. A row outside
    // the list is ignored.
    void SetPresetName(int row, const QString& name);
    QString PresetName(int row) const;
    QString PresetNumber(int row) const;
    int RowCount() const;

    // Row chosen by the user (a click on it).
    void vledPresetNameSelectCell(int row);
    void bnCancelClick();

    // Text of a language key; the key itself while unset.
    std::function<QString(const QString&)> languageText;
    // The name dialog the rows open; fmStoreName while unset.
    TfmStoreName* nameDialog = nullptr;

    QTableWidget* vledPresetName = nullptr;
    QLabel* lPresetSelect = nullptr;
    QPushButton* bnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Title of the name dialog for a row, and whether it stores.
    virtual QString RowTitle(int row) const = 0;
    virtual bool StoresPreset() const = 0;
    QString Text(const QString& key) const;

private:
    void FormShow();
    QString captionKey_;
};

class TfmRecallPreset : public PresetListWindow {
    Q_OBJECT
public:
    explicit TfmRecallPreset(QWidget* owner = nullptr);

protected:
    QString RowTitle(int row) const override;
    bool StoresPreset() const override { return false; }
};

extern TfmRecallPreset* fmRecallPreset;
