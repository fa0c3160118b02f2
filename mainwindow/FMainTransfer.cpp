// Preset store and recall, preset files and unit-memory transfers of the
// main window. Each operation sends its first request here; the link's
// acknowledge and reply dispatch (FMainLink.cpp) calls back into the steps
// below, which send the next request from the reply being answered.
#include "mainwindow/FMain.h"

#include "dialogs/FInformation.h"
#include "dialogs/FProcess.h"
#include "dialogs/FRecallPreset.h"
#include "dialogs/FStoreName.h"
#include "dialogs/FStorePreset.h"
#include "graphs/LMyFFTDraw.h"
#include "link/Conversions.h"
#include "link/LComm.h"
#include "link/LcmdClasses.h"
#include "link/Lunitcontrol.h"
#include "link/Lusb.h"
#include "mainwindow/PresetFiles.h"
#include "platform/FileDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {
constexpr int kChunks = UNIT_FILE_CHUNKS;
constexpr int kRecords = static_cast<int>(UNIT_FILE_RECORDS);
constexpr int kUserPresets = PRESET_SLOTS;
// How often the link is looked at while a preset file goes out, and how long
// the user waits at most before the window gives up.
constexpr int kFileSendPollMs = 20;
constexpr int kFileSendTimeoutMs = 60000;

void StartTimer(QTimer* t)
{
    if (t && !t->isActive())
        t->start();
}
}  // namespace

void TfmMain::bindTransfers()
{
    if (auto* b = Find<QAbstractButton>(QStringLiteral("bStore")))
        connect(b, &QAbstractButton::clicked, this, &TfmMain::bStoreClick);
    if (auto* b = Find<QAbstractButton>(QStringLiteral("bRecall")))
        connect(b, &QAbstractButton::clicked, this, &TfmMain::bRecallClick);
    const struct {
        const char* name;
        void (TfmMain::*handler)();
    } entries[] = {{"Open", &TfmMain::OpenClick},
                   {"Save", &TfmMain::SaveClick},
                   {"Upload", &TfmMain::UploadClick},
                   {"Download", &TfmMain::DownloadClick}};
    for (const auto& e : entries)
        if (auto* a = Find<QAction>(QString::fromLatin1(e.name)))
            connect(a, &QAction::triggered, this, e.handler);
    if (QTimer* t = Timer(QStringLiteral("tmUpload")))
        connect(t, &QTimer::timeout, this, &TfmMain::tmUploadTimer);
    idleStartWatch = new QTimer(this);
    idleStartWatch->setObjectName(QStringLiteral("transferStartWatch"));
    idleStartWatch->setInterval(kFileSendPollMs);
    connect(idleStartWatch, &QTimer::timeout, this, &TfmMain::runIdleStart);
    fileSendWatch = new QTimer(this);
    fileSendWatch->setObjectName(QStringLiteral("presetFileSentWatch"));
    fileSendWatch->setInterval(kFileSendPollMs);
    connect(fileSendWatch, &QTimer::timeout, this, &TfmMain::checkPresetFileSent);
}

void TfmMain::showMessage(const QString& text)
{
    if (!fmInformation)
        return;
    fmInformation->SetMessage(text);
    fmInformation->ShowModal();
}

void TfmMain::showInformation(const QString& key) { showMessage(GetLanguageText(key)); }

void TfmMain::showFileFailure(const QString& headKey, const QString& path, const QString& reason)
{
    showMessage(GetLanguageText(headKey) + QLatin1Char('\n') + QDir::toNativeSeparators(path) + QLatin1Char('\n')
                + reason);
}

QString TfmMain::fileOutcomeText(const FileOutcome& outcome, bool writing) const
{
    auto text = [this](const char* key) { return GetLanguageText(QString::fromLatin1(key)); };
    switch (outcome.fault) {
    case FileOutcome::NONE:
        return {};
    case FileOutcome::NOT_FOUND:
        return text(writing ? "SID_FOLDER_NOT_FOUND" : "SID_FILE_NOT_FOUND");
    case FileOutcome::NO_PERMISSION:
        return text(writing ? "SID_FILE_NO_WRITE" : "SID_FILE_NO_READ");
    case FileOutcome::NO_FOLDER_PERMISSION:
        return text("SID_FOLDER_NO_WRITE");
    case FileOutcome::READ_ONLY_DISK:
        return text("SID_FILE_READ_ONLY_DISK");
    case FileOutcome::NOT_REGULAR:
        return text("SID_FILE_NOT_REGULAR");
    case FileOutcome::DISK_FULL:
        return text("SID_FILE_DISK_FULL");
    case FileOutcome::IO_ERROR:
        break;
    }
    QString reason = text(writing ? "SID_FILE_WRITE_ERROR" : "SID_FILE_READ_ERROR");
    // The system's own words, where it gave a reason.
    if (outcome.error != 0)
        reason += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(outcome.error)) + QLatin1Char(')');
    return reason;
}

QString TfmMain::fieldText(const ImageFault& fault) const
{
    QStringList words;
    for (const FieldTerm& t : fault.terms) {
        QString word = GetLanguageText(QStringLiteral("SID_FIELD_") + QString::fromStdString(t.key));
        if (!t.arg.empty())
            word = word.arg(QString::fromStdString(t.arg));
        words << word;
    }
    words << QString::number(fault.value);
    return words.join(QLatin1Char(' '));
}

QString TfmMain::contentFaultText(const ContentFault& fault, qint64 fileSize, bool unitFile) const
{
    auto text = [this](const char* key) { return GetLanguageText(QString::fromLatin1(key)); };
    switch (fault.kind) {
    case ContentFault::WRONG_SIZE:
        // A preset file has one length; the unit file reader takes every
        // file that holds the seventeenth record whole.
        if (unitFile)
            return text("SID_FILE_TOO_SHORT").arg(fileSize).arg(qulonglong(UNIT_FILE_MIN_SIZE));
        return text("SID_FILE_WRONG_SIZE").arg(fileSize).arg(qulonglong(PRESET_FILE_SIZE));
    case ContentFault::NOT_UNIT_FILE:
        return text("SID_FILE_NOT_UNIT");
    case ContentFault::DAMAGED:
        if (fault.record == 0)
            return text("SID_FILE_DAMAGED").arg(fieldText(fault.field));
        // Records 1..16 are the user presets U01..U16.
        return text("SID_FILE_DAMAGED_RECORD")
            .arg(fault.record <= kUserPresets ? QString::asprintf("%d (U%02d)", fault.record, fault.record)
                                              : QString::number(fault.record),
                 fieldText(fault.field));
    case ContentFault::NONE:
        break;
    }
    return {};
}

void TfmMain::stopLevelPolling()
{
    if (QTimer* t = Timer(QStringLiteral("tmInLevelDet")))
        t->stop();
    ResetMeters();
}

void TfmMain::showProgressModal(const QString& textKey, int max)
{
    if (!fmProcess)
        return;
    fmProcess->SetStatusText(GetLanguageText(textKey));
    fmProcess->SetPosition(0);
    fmProcess->SetMax(max);
    fmProcess->ShowModal();
}

bool TfmMain::transferOnCurrentLink() const
{
    return transferLink != 0 && isCurrentLink(transferLink);
}

bool TfmMain::linkIdle()
{
    QTimer* pending = Timer(QStringLiteral("tmLinkOutData"));
    if (pending && pending->isActive())
        return false;
    if (commLink)
        return commLink->QueuedFrames() == 0 && !commLink->AwaitingReply();
    if (usbLink)
        return usbLink->QueuedFrames() == 0 && !usbLink->AwaitingReply();
    return false;
}

void TfmMain::startWhenLinkIdle(std::function<void()> first)
{
    // An acknowledge names no request: the operation's first request goes
    // out only once every earlier request has had its answer, so that the
    // next acknowledge is its own.
    transferLink = currentGeneration();
    idleStart = std::move(first);
    idleStartWatch->start();
    runIdleStart();
}

void TfmMain::runIdleStart()
{
    if (!idleStart) {
        idleStartWatch->stop();
        return;
    }
    if (!linked || !transferOnCurrentLink()) {
        idleStartWatch->stop();
        idleStart = {};
        return;
    }
    if (!linkIdle())
        return;
    idleStartWatch->stop();
    const auto first = std::move(idleStart);
    idleStart = {};
    first();
}

// --- Preset buttons and the lists --------------------------------------------------

void TfmMain::wirePresetDialogs()
{
    auto text = [this](const QString& key) { return GetLanguageText(key); };
    if (fmRecallPreset) {
        fmRecallPreset->languageText = text;
        fmRecallPreset->nameDialog = fmStoreName;
    }
    if (fmStorePreset) {
        fmStorePreset->languageText = text;
        fmStorePreset->nameDialog = fmStoreName;
    }
    if (fmStoreName) {
        fmStoreName->languageText = text;
        fmStoreName->recallList = fmRecallPreset;
        fmStoreName->storeList = fmStorePreset;
        fmStoreName->isLinked = [this] { return IsLinked(); };
        fmStoreName->setLinkWatchdogLimit = [this](int ticks) { SetLinkWatchdogLimit(ticks); };
        fmStoreName->storePreset = [this](int index, const TfmStoreName::NameBytes& name) {
            StorePreset(index, AnsiToUnicode(name.data(), name.size()));
        };
        fmStoreName->recallPreset = [this](int number) { RecallPreset(number); };
    }
}

void TfmMain::bStoreClick()
{
    if (!fmStorePreset)
        return;
    wirePresetDialogs();
    fmStorePreset->lPresetSelect->setText(QStringLiteral("Store Preset"));
    fmStorePreset->ShowModal();
}

void TfmMain::bRecallClick()
{
    if (!fmRecallPreset)
        return;
    wirePresetDialogs();
    fmRecallPreset->lPresetSelect->setText(QStringLiteral("Recall Preset"));
    fmRecallPreset->ShowModal();
}

// --- Store and recall ----------------------------------------------------------------

void TfmMain::StorePreset(int slotIndex, const QString& name)
{
    if (slotIndex < 0 || slotIndex >= kUserPresets)
        return;
    if (!linked || !HasLink()) {
        showInformation(QStringLiteral("SID_INFO_CON_FIRST"));
        return;
    }
    stopLevelPolling();
    // Preset number on the wire: 1..16 for U01..U16.
    currentPreset = slotIndex + 1;
    unitControl->SetPresetUsed(slotIndex);
    const auto bytes = PresetNameBytes(name);
    unitControl->SetNameFromVector(BSTM(bytes.begin(), bytes.end()));
    if (auto* l = Find<QLabel>(QStringLiteral("lbPstNum")))
        l->setText(QString::asprintf("U%02d", slotIndex + 1));
    if (auto* l = Find<QLabel>(QStringLiteral("lbPstName")))
        l->setText(AnsiToUnicode(bytes.data(), bytes.size()));
    SetLinkTimeout(10000);
    storingPreset = currentPreset;
    startWhenLinkIdle([this] {
        SendCommand(CM_MCS_PRESETNAME(static_cast<std::uint8_t>(unitAddress), unitControl->GetPresetNameBlock()), 1, 1);
        BeginPendingOperation(OP_STORE_PRESET);
    });
    showProgressModal(QStringLiteral("SID_STORE_PRESET"), 2);
}

void TfmMain::RecallPreset(int slotIndex)
{
    // Preset number on the wire: 0 for F01, 1..16 for U01..U16.
    if (slotIndex < 0 || slotIndex > kUserPresets)
        return;
    if (!linked || !HasLink()) {
        showInformation(QStringLiteral("SID_INFO_CON_FIRST"));
        return;
    }
    stopLevelPolling();
    SetLinkTimeout(10000);
    currentPreset = slotIndex;
    startWhenLinkIdle([this, slotIndex] {
        sendCmd(CmdCode::RECALL, static_cast<std::uint8_t>(slotIndex), 1);
        BeginPendingOperation(OP_RECALL_PRESET);
    });
    showProgressModal(QStringLiteral("SID_LOAD_PRESET"), kChunks);
}

// --- Preset file -------------------------------------------------------------------------

void TfmMain::OpenClick()
{
    OpenPresetFile();
    for (const char* name : {"fftDrawInA", "fftDrawInB", "fftDrawInC", "fftDrawOut1", "fftDrawOut2", "fftDrawOut3",
                             "fftDrawOut4", "fftDrawOut5"})
        if (auto* d = Find<LMyFFTDraw>(QString::fromLatin1(name)))
            d->update();
}

void TfmMain::SaveClick() { SavePresetFile(); }

void TfmMain::OpenPresetFile()
{
    FileDialog* dialog = Dialog(QStringLiteral("odOpenPreset"));
    if (!dialog || !dialog->Execute(this))
        return;
    // The whole file is checked, its length and every value the editor
    // takes from it, before anything changes, the band selection included:
    // a refused file leaves every band as it was and sends nothing. One byte
    // more than a preset file tells a long file from an exact one.
    const QString path = dialog->FileName();
    const FileHead head = ReadFileHead(path, qint64(PRESET_FILE_SIZE) + 1);
    if (!head.outcome) {
        showFileFailure(QStringLiteral("SID_INFO_ERROR_FILE"), path, fileOutcomeText(head.outcome, false));
        return;
    }
    ContentFault fault;
    const std::optional<BSTM> image = ReadPresetFile(head.bytes, &fault);
    if (!image) {
        showFileFailure(QStringLiteral("SID_INFO_ERROR_FILE"), path, contentFaultText(fault, head.size, false));
        return;
    }
    RefreshEqPage();
    // Nothing else goes out while the set does: the level polling waits.
    QTimer* levels = Timer(QStringLiteral("tmInLevelDet"));
    const bool polling = levels && levels->isActive();
    if (levels)
        levels->stop();
    // The outputs go quiet first, then the set is loaded and every value
    // sent (the load mutes and unmutes around it as well).
    unitControl->SetMute(CH_ALL, 1);
    // A linked unit keeps what the set does not carry, and so does the model.
    unitControl->FromImage(*image, linked && HasLink() ? LUnitControl::ImageTo::Unit : LUnitControl::ImageTo::Model);
    UpdateAllControls();
    if (!linked || !HasLink()) {
        if (polling)
            levels->start();
        return;
    }
    fileSendActive = true;
    transferLink = currentGeneration();
    fileSendWatch->start();
    if (!fmProcess)
        return;
    // The window keeps the text of whatever it showed last, possibly in
    // another language: the load says what it is doing itself.
    fmProcess->SetStatusText(GetLanguageText(QStringLiteral("SID_LOAD_PRESET")));
    fmProcess->SetPosition(0);
    fmProcess->SetMax(1);
    fmProcess->ArmTimeout(kFileSendTimeoutMs, [this] {
        // The unit is slow, not necessarily gone: the link's own supervision
        // decides that; the meters come back meanwhile.
        endPresetFileSend();
        if (linked) {
            StartTimer(Timer(QStringLiteral("tmPolling")));
            StartTimer(Timer(QStringLiteral("tmInLevelDet")));
        }
    });
    // The window may already be gone: the link sent everything first.
    if (fileSendActive)
        fmProcess->ShowModal();
}

void TfmMain::checkPresetFileSent()
{
    if (!fileSendActive || !transferOnCurrentLink()) {
        endPresetFileSend();
        return;
    }
    if (!linkIdle())
        return;
    if (fmProcess) {
        fmProcess->SetPosition(fmProcess->Max());
        if (fmProcess->IsShowing() || fmProcess->IsArmed())
            fmProcess->Close();
    }
    endPresetFileSend();
    if (linked) {
        StartTimer(Timer(QStringLiteral("tmPolling")));
        StartTimer(Timer(QStringLiteral("tmInLevelDet")));
    }
}

void TfmMain::endPresetFileSend()
{
    fileSendActive = false;
    if (fileSendWatch)
        fileSendWatch->stop();
}

void TfmMain::SavePresetFile()
{
    const BSTM content = MakePresetFile(unitControl->ToImage());
    const std::optional<QString> path = ChooseSavePath(Dialog(QStringLiteral("sdSavePreset")), this, QStringLiteral(".prs"));
    if (!path)
        return;
    if (const FileOutcome outcome = WriteFileBytes(*path, content); !outcome) {
        showFileFailure(QStringLiteral("SID_INFO_ERROR_SAVE"), *path, fileOutcomeText(outcome, true));
        return;
    }
    // What the model holds is saved as it is, but a value that Open will
    // refuse (from a unit whose memory is damaged) is told now, by the
    // same reader, not only when the file is opened.
    ContentFault fault;
    if (!ReadPresetFile(content, &fault))
        showFileFailure(QStringLiteral("SID_SAVED_OPEN_REFUSES"), *path,
                        contentFaultText(fault, qint64(content.size()), false));
}

// --- Unit memory: upload (unit to file) -----------------------------------------------

void TfmMain::UploadClick() { UploadUnit(); }

void TfmMain::UploadUnit()
{
    if (!linked || !HasLink()) {
        showInformation(QStringLiteral("SID_INFO_CON_FIRST"));
        return;
    }
    uploadSlot = 255;
    int count = 0;
    for (int s = 0; s < kUserPresets; ++s) {
        if (unitControl->IsPresetFlagSet(s) == 0)
            continue;
        if (count == 0)
            uploadSlot = s + 1;
        ++count;
    }
    if (count == 0) {
        showInformation(QStringLiteral("SID_INFO_NO_SAVE_EXIST"));
        return;
    }
    stopLevelPolling();
    uploadStep = UploadStep::Info;
    uploadPosition = 0;
    transferLink = currentGeneration();
    SendCommand(CM_MCS_READ_EEPROM(static_cast<std::uint8_t>(unitAddress), 0, UNIT_INFO_SIZE), 1, 1);
    showProgressModal(QStringLiteral("SID_UPLOAD_PRESET"), count);
}

void TfmMain::OnEepromReadReply(int slot)
{
    // Only the unit information an upload asked for starts its slot reads.
    if (uploadStep != UploadStep::Info || !transferOnCurrentLink() || slot < 1 || slot > kRecords)
        return;
    uploadStep = UploadStep::Slots;
    uploadChunk = 0;
    BeginPendingOperation(OP_UPLOAD_UNIT);
    sendCmd(CmdCode::SELECT_SLOT, static_cast<std::uint8_t>(slot), 1);
}

void TfmMain::OnUnitChunkReply(std::uint8_t address, const BSTM& payload)
{
    // A chunk is taken only as the one awaited: a repeated or stray reply
    // cannot shift data within the slot or into the next one.
    if (uploadStep != UploadStep::Slots || !transferOnCurrentLink() || payload.empty() || payload[0] != uploadChunk)
        return;
    const int k = payload[0];
    // A refused chunk is asked for again; the file is never written from a
    // slot the model did not complete.
    using Take = LUnitControl::ChunkTake;
    const Take take = unitControl->TakeSlotChunk(uploadSlot, payload);
    if (take == Take::Refused || (k == kChunks - 1 && take != Take::Complete)) {
        if (askChunkAgain()) {
            SendCommand(CM_MCS_CMD(address, CmdCode::SLOT_CHUNK, static_cast<std::uint8_t>(k)), 1, 1);
            return;
        }
        // The link is dropped next, and the upload with it.
        noteCutTransfer();
        uploadStep = UploadStep::Idle;
        return;
    }
    chunkRefusals = 0;
    if (k < kChunks - 1) {
        uploadChunk = k + 1;
        SendCommand(CM_MCS_CMD(address, CmdCode::SLOT_CHUNK, static_cast<std::uint8_t>(k + 1)), 1, 1);
        return;
    }
    do
        ++uploadSlot;
    while (uploadSlot <= kRecords && !unitControl->IsSlotRecordInUse(uploadSlot - 1));
    if (uploadSlot > kRecords) {
        uploadStep = UploadStep::Idle;
        StartTimer(Timer(QStringLiteral("tmPolling")));
        if (fmProcess && fmProcess->IsShowing())
            fmProcess->Close();
        StartTimer(Timer(QStringLiteral("tmUpload")));
        return;
    }
    uploadChunk = 0;
    BeginPendingOperation(OP_UPLOAD_UNIT);
    if (fmProcess)
        fmProcess->SetPosition(++uploadPosition);
    sendCmd(CmdCode::SELECT_SLOT, static_cast<std::uint8_t>(uploadSlot), 1);
}

void TfmMain::tmUploadTimer()
{
    QTimer* t = Timer(QStringLiteral("tmUpload"));
    if (!t)
        return;
    t->stop();
    const std::optional<QString> path = ChooseSavePath(Dialog(QStringLiteral("sdSaveUnit")), this, QStringLiteral(".unt"));
    if (path) {
        if (const FileOutcome outcome = unitControl->SaveUnitFile(*path); !outcome) {
            showFileFailure(QStringLiteral("SID_INFO_ERROR_SAVE"), *path, fileOutcomeText(outcome, true));
        } else {
            // The unit's memory is saved as it is; what Download will refuse
            // of it is told now, by the same reader.
            const BSTM content = unitControl->BuildUnitFile();
            ContentFault fault;
            const std::optional<UnitFileContent> back = ReadUnitFile(content, &fault);
            const QString key = QStringLiteral("SID_SAVED_DOWNLOAD_REFUSES");
            if (!back)
                showFileFailure(key, *path, contentFaultText(fault, qint64(content.size()), true));
            else if (!HasUnitRecordToSend(*back))
                showFileFailure(key, *path, GetLanguageText(QStringLiteral("SID_FILE_NO_PRESET")));
        }
    }
    if (linked)
        StartTimer(Timer(QStringLiteral("tmInLevelDet")));
}

// --- Unit memory: download (file to unit) -----------------------------------------------

void TfmMain::DownloadClick() { DownloadUnit(); }

void TfmMain::DownloadUnit()
{
    if (!linked || !HasLink()) {
        showInformation(QStringLiteral("SID_INFO_CON_FIRST"));
        return;
    }
    FileDialog* dialog = Dialog(QStringLiteral("odOpenUnit"));
    if (!dialog || !dialog->Execute(this))
        return;
    // The whole file is checked (magic, every record complete, every value
    // of each record to write, at least one record to write) before the
    // unit is wiped by the factory default.
    const QString path = dialog->FileName();
    const QString error = QStringLiteral("SID_INFO_ERROR_DOWNLAOD");
    const FileHead head = ReadFileHead(path, qint64(UNIT_FILE_SIZE));
    if (!head.outcome) {
        showFileFailure(error, path, fileOutcomeText(head.outcome, false));
        return;
    }
    ContentFault fault;
    const std::optional<UnitFileContent> file = ReadUnitFile(head.bytes, &fault);
    if (!file) {
        showFileFailure(error, path, contentFaultText(fault, head.size, true));
        return;
    }
    if (!HasUnitRecordToSend(*file)) {
        showFileFailure(error, path, GetLanguageText(QStringLiteral("SID_FILE_NO_PRESET")));
        return;
    }
    // The dialog ran a loop of its own: the link may have gone meanwhile.
    if (!linked || !HasLink())
        return;
    unitFile = *file;
    unitFileHeader.assign(unitFile.info.begin(), unitFile.info.end());
    unitFileRecord = 1;
    downloading = true;
    downloadWiped = false;
    downloadChunk = 0;
    transferLink = currentGeneration();
    stopLevelPolling();
    SetLinkTimeout(10000);
    SetLinkWatchdogLimit(15);
    startWhenLinkIdle([this] {
        sendCmd(CmdCode::FACTORY_DEFAULT, 1);
        BeginPendingOperation(OP_DOWNLOAD_HEADER);
    });
    transferLink = currentGeneration();
    setMainWindowEnabled(false);
    if (!fmProcess)
        return;
    fmProcess->SetStatusText(GetLanguageText(QStringLiteral("SID_DOWNLOAD_PRESET")));
    fmProcess->SetPosition(0);
    fmProcess->SetMax(kRecords);
    fmProcess->ShowNonModal();
}

void TfmMain::DownloadNextSlot(int record)
{
    if (!downloading || !transferOnCurrentLink())
        return;
    int r = std::max(record, 1);
    // A record goes only to its own slot; empty and foreign records are
    // skipped.
    while (r <= kRecords && !IsUnitRecordToSend(unitFile, std::size_t(r - 1))) {
        ++r;
        if (fmProcess)
            fmProcess->SetPosition(r - 1);
    }
    unitFileRecord = r;
    if (r > kRecords) {
        finishDownload();
        return;
    }
    downloadChunk = 0;
    SetLinkWatchdogLimit(15);
    const UnitFileRecord& rec = unitFile.records[std::size_t(r - 1)];
    SendCommand(CM_MCS_DOWNLOAD(static_cast<std::uint8_t>(unitAddress), static_cast<std::uint8_t>(r - 1), 0,
                                UnitRecordChunk(rec, 0)),
                1, 1);
}

void TfmMain::OnDownloadChunkAck(std::uint8_t, const BSTM& payload)
{
    // Only the acknowledge of the chunk just sent moves the write on.
    if (!downloading || !transferOnCurrentLink() || unitFileRecord < 1 || unitFileRecord > kRecords
        || payload.empty() || payload[0] != downloadChunk)
        return;
    const int c = payload[0];
    const int r = unitFileRecord;
    if (c < kChunks - 1) {
        downloadChunk = c + 1;
        const UnitFileRecord& rec = unitFile.records[std::size_t(r - 1)];
        SendCommand(CM_MCS_DOWNLOAD(static_cast<std::uint8_t>(unitAddress), static_cast<std::uint8_t>(r - 1),
                                    static_cast<std::uint8_t>(downloadChunk), UnitRecordChunk(rec, downloadChunk)),
                    1, 1);
        return;
    }
    if (fmProcess)
        fmProcess->SetPosition(r);
    DownloadNextSlot(r + 1);
}

int TfmMain::downloadPresets() const
{
    int n = 0;
    for (int r = 1; r <= kUserPresets; ++r)
        n += IsUnitRecordToSend(unitFile, std::size_t(r - 1)) ? 1 : 0;
    return n;
}

int TfmMain::downloadedPresets() const
{
    // Records go in order, each only once its last chunk was acknowledged;
    // the 17th memory slot is no user preset.
    int n = 0;
    for (int r = 1; r < std::min(unitFileRecord, kUserPresets + 1); ++r)
        n += IsUnitRecordToSend(unitFile, std::size_t(r - 1)) ? 1 : 0;
    return n;
}

void TfmMain::noteCutTransfer()
{
    using End = TransferEnd;
    const std::uint64_t link = currentGeneration();
    if (IsDownloading()) {
        // Only a reset the unit confirmed is told as one.
        if (downloadWiped)
            transferEnd = End{End::DownloadCut, downloadedPresets(), downloadPresets(), link};
        else
            transferEnd = End{End::DownloadCutUnconfirmed, 0, downloadPresets(), link};
    } else if (IsUploading()) {
        transferEnd = End{End::UploadCut, 0, 0, link};
    } else if (storingPreset != 0 && transferOnCurrentLink()) {
        transferEnd = End{End::StoreCut, storingPreset, 0, link};
    }
}

void TfmMain::endTransfers()
{
    downloading = false;
    downloadWiped = false;
    uploadStep = UploadStep::Idle;
    storingPreset = 0;
    transferLink = 0;
}

void TfmMain::reportTransferEnd()
{
    if (!transferEnd)
        return;
    const TransferEnd end = *transferEnd;
    transferEnd.reset();
    auto text = [this](const char* key) { return GetLanguageText(QString::fromLatin1(key)); };
    switch (end.kind) {
    case TransferEnd::DownloadDone: {
        // The way back to the unit, named as the menu shows it now.
        auto caption = [this](const char* name) {
            const QAction* a = Find<QAction>(QString::fromLatin1(name));
            return a ? a->text() : QString();
        };
        showMessage(text("SID_DOWNLOAD_DONE").arg(end.count).arg(caption("Link"), caption("Connect")));
        break;
    }
    case TransferEnd::DownloadCut:
        showMessage(text("SID_DOWNLOAD_CUT").arg(end.count).arg(end.of));
        break;
    case TransferEnd::DownloadCutUnconfirmed:
        showMessage(text("SID_DOWNLOAD_CUT_UNCONFIRMED"));
        break;
    case TransferEnd::UploadCut:
        showMessage(text("SID_UPLOAD_CUT"));
        break;
    case TransferEnd::StoreCut:
        showMessage(text("SID_STORE_CUT").arg(QString::asprintf("U%02d", end.count)));
        break;
    }
}

void TfmMain::setMainWindowEnabled(bool enabled)
{
    setEnabled(enabled);
    if (enabled)
        return;
    // Qt disables the windows a window owns along with it, and they would
    // draw greyed: the progress window of a download above all. Only the
    // main window itself is locked; a window disabled on its own stays so.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow() && !w->testAttribute(Qt::WA_ForceDisabled))
            w->setEnabled(true);
}

void TfmMain::finishDownload()
{
    downloading = false;
    // Told once the link is down, with the way back to the restarted unit.
    transferEnd = TransferEnd{TransferEnd::DownloadDone, downloadPresets(), downloadPresets(), currentGeneration()};
    if (fmProcess) {
        fmProcess->Close();
        fmProcess->SetStatusText(QString());
    }
    setEnabled(true);
    activateWindow();
    // The unit restarts with its new memory; the link is dropped shortly after.
    SendCommand(CM_MCS_MCU_RESET(static_cast<std::uint8_t>(unitAddress)), 1, 1);
    StartTimer(Timer(QStringLiteral("tmDisconnect")));
}
