/*
 * Builds the store list: sixteen rows U01 to U16, each first named Default, under the
 * SID_SAVE_PRESET caption key.
 */
#include "dialogs/FStorePreset.h"

TfmStorePreset* fmStorePreset = nullptr;

namespace {
QStringList StoreNumbers()
{
    QStringList numbers;
    for (int n = 1; n <= 16; ++n)
        numbers << QString::asprintf("U%02d", n);
    return numbers;
}
}  // namespace

TfmStorePreset::TfmStorePreset(QWidget* owner)
    : PresetListWindow(QStringLiteral("fmStorePreset"), StoreNumbers(), QStringList(16, QStringLiteral("Default")),
                       QStringLiteral("SID_SAVE_PRESET"), owner)
{
}

QString TfmStorePreset::RowTitle(int row) const
{
    // For example, row 0 gives "U01 : ".
    return QString::asprintf("U%02d : ", row + 1);
}
