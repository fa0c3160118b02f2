// The preset name dialog, shown on top of a preset list: in store mode it
// asks for the 7-character name to store under, in recall mode it shows the
// chosen preset's name for confirmation.
#pragma once

#include "dialogs/ShellWindow.h"

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class PresetListWindow;
class TfmRecallPreset;
class TfmStorePreset;

class TfmStoreName : public ShellWindow {
    Q_OBJECT
public:
    static constexpr int kNameLength = 7;
    using NameBytes = std::array<std::uint8_t, kNameLength>;

    explicit TfmStoreName(QWidget* owner = nullptr);

    void SetPresetIndex(int index) { presetIndex = index; }
    void SetStoreMode(bool store) { storeMode = store; }
    int PresetIndex() const { return presetIndex; }
    bool StoreMode() const { return storeMode; }
    void SetTitle(const QString& title);
    // Shows the dialog on top of the list that opened it, without waiting.
    void ShowOver(PresetListWindow* list);

    void btnOKClick();
    void bnCancelClick();

    // What the dialog needs of the main window; each does nothing while unset.
    std::function<QString(const QString&)> languageText;
    std::function<bool()> isLinked;
    std::function<void(int ticks)> setLinkWatchdogLimit;
    std::function<void(int presetIndex, const NameBytes& name)> storePreset;
    std::function<void(int presetNumber)> recallPreset;
    // The lists whose rows a store renames; the globals while unset.
    TfmRecallPreset* recallList = nullptr;
    TfmStorePreset* storeList = nullptr;

    QLineEdit* edName = nullptr;
    QLabel* lblPresetName = nullptr;
    QLabel* lTitle = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* bnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString Text(const QString& key) const;
    void FormShow();
    void FormActivate();

    int presetIndex = 0;
    bool storeMode = false;
    PresetListWindow* openedBy = nullptr;
};

// Puts a name from a list into the dialog's edit box without its trailing
// blanks and line ends.
void ShowPresetName(TfmStoreName* dialog, const QString& name);

extern TfmStoreName* fmStoreName;
