// The store list: rows U01..U16; row r stores into preset number r + 1.
#pragma once

#include "dialogs/FRecallPreset.h"

class TfmStorePreset : public PresetListWindow {
    Q_OBJECT
public:
    explicit TfmStorePreset(QWidget* owner = nullptr);

protected:
    QString RowTitle(int row) const override;
    bool StoresPreset() const override { return true; }
};

extern TfmStorePreset* fmStorePreset;
