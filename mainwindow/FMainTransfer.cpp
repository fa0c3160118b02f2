// Preset store and recall, preset files and unit-memory transfers of the
// main window. The link's acknowledge and reply dispatch (FMainLink.cpp)
// calls these; until the preset and unit-memory work fills them in, each
// one does nothing, so a reply that reaches one changes no state.
#include "mainwindow/FMain.h"

void TfmMain::StorePreset(int, const QString&)
{
    // Filled by the preset work: records the slot, sets OP_STORE_PRESET and
    // sends the name.
}

void TfmMain::RecallPreset(int)
{
    // Filled by the preset work: sets OP_RECALL_PRESET and sends the recall.
}

void TfmMain::OpenPresetFile()
{
    // Filled by the preset-file work.
}

void TfmMain::SavePresetFile()
{
    // Filled by the preset-file work.
}

void TfmMain::UploadUnit()
{
    // Filled by the unit-memory work.
}

void TfmMain::DownloadUnit()
{
    // Filled by the unit-memory work: loads a unit file and sets
    // OP_DOWNLOAD_HEADER.
}

void TfmMain::DownloadNextSlot(int)
{
    // Filled by the unit-memory work: writes the next stored record.
}

void TfmMain::OnEepromReadReply(int)
{
    // Filled by the unit-memory work.
}

void TfmMain::OnDownloadChunkAck(std::uint8_t, const BSTM&)
{
    // Filled by the unit-memory work.
}

void TfmMain::OnUnitChunkReply(std::uint8_t, const BSTM&)
{
    // Filled by the unit-memory work.
}
