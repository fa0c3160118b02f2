// The main window's side of the link: the send path with its one pending
// command, the reply dispatch and its acknowledge state, finding and
// identifying the unit, supervising the link, the parameter read and the
// level meters.
#include "mainwindow/FMain.h"

#include "dialogs/FComp.h"
#include "dialogs/FHidData.h"
#include "dialogs/FInformation.h"
#include "dialogs/FLockSetup.h"
#include "dialogs/FLockPassWord.h"
#include "dialogs/FNetwork.h"
#include "dialogs/FProcess.h"
#include "graphs/LProgressBar.h"
#include "link/HidApiBackend.h"
#include "link/HidController.h"
#include "link/LComm.h"
#include "link/LCommLink.h"
#include "link/LcmdClasses.h"
#include "link/Lunitcontrol.h"
#include "link/Lusb.h"
#include "link/UdevMonitor.h"
#include "platform/Controls.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>

#include <cmath>
#include <cstring>

namespace {
constexpr std::uint8_t kLinkAddress = 1;
constexpr int kChunkCount = 32;
// As often as the link resends an unanswered frame.
constexpr int kChunkRetries = 2;
constexpr int kChunkData = 50;
constexpr std::size_t kBlockSize = 1566;
const QString kIdentityUnit = QStringLiteral("QUAVERTONE");
const QString kIdentityVersion = QStringLiteral("QUAVERTONE V010");
const QColor kIndicatorOff(0, 0, 0);
const QColor kIndicatorOn(255, 255, 0);

// The scan window reaches the main window through this.
class MainNetworkHost : public NetworkHost {
public:
    explicit MainNetworkHost(TfmMain* m) : main(m) {}
    bool HasHidDevice() const override { return main->HasHidDevice(); }
    void SetPortName(const QString& name) override { main->SetPortName(name); }
    void ConnectCom() override { main->ConnectCom(); }
    void ConnectUsb() override { main->ConnectUsb(); }
    bool AbandonProbe() override
    {
        return main->AbandonProbe();
    }
    void EnableLinkControls() override
    {
        if (auto* b = main->Find<BitmapButton>(QStringLiteral("rzbMenuLink")))
            b->setEnabled(true);
        if (auto* a = main->Find<QAction>(QStringLiteral("Connect")))
            a->setEnabled(true);
    }
    QString GetLanguageText(const QString& key) const override { return main->GetLanguageText(key); }
    std::vector<std::pair<QString, int>> RefusedUsbUnits() const override
    {
        std::vector<std::pair<QString, int>> out;
        if (const HidController* hid = main->HidCtl())
            for (const HidRefusal& r : hid->Refused())
                out.emplace_back(QString::fromStdString(r.path), r.error);
        return out;
    }

private:
    TfmMain* main;
};

// The scan window, told who its host is.
TfmNetwork* ScanWindow(NetworkHost* host)
{
    if (fmNetwork && fmNetwork->Host() != host)
        fmNetwork->SetHost(host);
    return fmNetwork;
}

// Progress window.
void ProcessStatus(const QString& text)
{
    if (fmProcess)
        fmProcess->SetStatusText(text);
}
void ProcessMax(int max)
{
    if (fmProcess)
        fmProcess->SetMax(max);
}
void ProcessPosition(int position)
{
    if (fmProcess)
        fmProcess->SetPosition(position);
}
// The same once the reply at hand is handled: the progress bar repaints at
// once when its value changes, and the link sends the next request only
// after the reply's handling, so the repaint would hold up every step.
void ProcessPositionAfterReply(int position)
{
    if (fmProcess)
        QTimer::singleShot(0, fmProcess, [position] { ProcessPosition(position); });
}
void ProcessClose()
{
    if (fmProcess && fmProcess->IsShowing())
        fmProcess->Close();
}
} // namespace

void TfmMain::buildLink()
{
    linkSink = new LinkQtSink(this);
    connect(linkSink, &LinkQtSink::linkFrame, this,
            [this](BSTM frame, quint32, quint64 generation) { WMLinkFrame(frame, generation); });
    connect(linkSink, &LinkQtSink::linkFrameOther, this, [this](BSTM, quint32, quint64 generation) {
        if (commLink && commLink->Generation() == generation)
            commLink->FrameHandled();
        else if (usbLink && usbLink->Generation() == generation)
            usbLink->FrameHandled();
    });
    connect(linkSink, &LinkQtSink::linkEvent, this,
            [this](int code, int value, quint64 generation) { WMLinkEvent(code, value, generation); });
    networkHost = std::make_unique<MainNetworkHost>(this);

    const struct {
        const char* name;
        void (TfmMain::*handler)();
    } timers[] = {
        {"tmLinkOutData", &TfmMain::tmLinkOutDataTimer}, {"tmComScan", &TfmMain::tmComScanTimer},
        {"tmDisconnect", &TfmMain::tmDisconnectTimer},   {"tmLockPrompt", &TfmMain::tmLockPromptTimer},
        {"tmCheckLink", &TfmMain::tmCheckLinkTimer},     {"tmPolling", &TfmMain::tmPollingTimer},
        {"tmInLevelDet", &TfmMain::tmInLevelDetTimer},   {"tmProcessShow", &TfmMain::tmProcessShowTimer},
    };
    for (const auto& t : timers)
        if (QTimer* timer = Timer(QString::fromLatin1(t.name)))
            connect(timer, &QTimer::timeout, this, t.handler);
    if (auto* b = Find<BitmapButton>(QStringLiteral("rzbMenuLink")))
        connect(b, &QAbstractButton::clicked, this, [this] { rzbMenuLinkClick(); });
    if (auto* a = Find<QAction>(QStringLiteral("Connect")))
        connect(a, &QAction::triggered, this, [this] { ConnectClick(); });
    if (auto* a = Find<QAction>(QStringLiteral("LockSetup")))
        connect(a, &QAction::triggered, this, [] {
            if (fmLockSetup)
                fmLockSetup->ShowModal();
        });
    if (auto* a = Find<QAction>(QStringLiteral("HidData")))
        connect(a, &QAction::triggered, this, [this] {
            // The traffic window formats lines only while it is shown, and
            // lists the reports of the USB link only.
            if (fmHidData) {
                fmHidData->Attach(linkSink, [this](quint64 generation) {
                    return usbLink && usbLink->Generation() == generation;
                });
                fmHidData->show();
            }
        });

    hidEvents = new HidQtEvents(this);
    connect(hidEvents, &HidQtEvents::hidArrival, this, [this](const QString&) { hidArrival(); });
    connect(hidEvents, &HidQtEvents::hidData, this, [this](const BSTM& report) { hidData(report); });
    connect(hidEvents, &HidQtEvents::hidDataError, this, [this](int error) { hidDataError(error); });
    connect(hidEvents, &HidQtEvents::hidUnplug, this, [this] { hidUnplug(); });
    udev = new UdevMonitor(this);
    connect(udev, &UdevMonitor::hidAdded, this, [this](const QString&) {
        if (hidCtl)
            hidCtl->Enumerate();
    });
    connect(udev, &UdevMonitor::hidRemoved, this, [this](const QString& node) {
        if (hidCtl)
            hidCtl->DeviceRemoved(node.toStdString());
    });
    UseHidBackend(std::make_unique<HidApiBackend>());
}

void TfmMain::UseHidBackend(std::unique_ptr<HidBackend> backend)
{
    if (usbLink) {
        usbLink->Close();
        usbLink.reset();
    }
    hidCtl.reset();
    hidBackend = std::move(backend);
    if (!hidBackend)
        return;
    hidBackend->Init();
    hidCtl = std::make_unique<HidController>(*hidBackend, hidEvents);
    hidCtl->Enumerate();
}

bool TfmMain::HasHidDevice() const { return hidCtl && hidCtl->HasDevice(); }

// --- Send path ---------------------------------------------------------------

void TfmMain::writeToLink(const LCmd& cmd, std::uint8_t append, std::uint8_t frameMode)
{
    BSTM bytes = cmd.GetBytes(frameMode);
    if (bytes.empty())
        return;
    if (commLink)
        commLink->WriteFrame(bytes, append);
    else if (usbLink)
        usbLink->WriteFrame(bytes, append);
    // The link keeps its own copy; a password leaves no other behind.
    WipeBytes(bytes);
}

void TfmMain::writePending()
{
    writeToLink(pendingCmd, pendingAppend, pendingMode);
    // Written once, the command is not kept: it may carry a password.
    pendingCmd = LCmd();
}

void TfmMain::noteRequest(const LCmd& cmd)
{
    // The parameter read begins with 0x22 whoever sends it (the lock-state
    // reply, the unlock dialog, the factory default).
    if (cmd.GetCode() == CmdCode::PARAM_READ && cmd.GetPayload().empty()) {
        readStep = ReadStep::PresetFlags;
        readIndex = 0;
    }
}

void TfmMain::SendCommand(const LCmd& cmd, std::uint8_t append, std::uint8_t frameMode)
{
    if (sendTap)
        sendTap(cmd, append, false);
    QTimer* t = Timer(QStringLiteral("tmLinkOutData"));
    if (!t)
        return;
    if (t->isActive()) {
        if (!HasLink())
            return;
        writePending();
    }
    noteRequest(cmd);
    pendingCmd = cmd;
    pendingAppend = append;
    pendingMode = frameMode;
    if (!t->isActive())
        t->start();
}

void TfmMain::SendNow(const LCmd& cmd, std::uint8_t append, std::uint8_t frameMode)
{
    if (sendTap)
        sendTap(cmd, append, true);
    // A command still waiting in the slot is older: it goes first.
    QTimer* t = Timer(QStringLiteral("tmLinkOutData"));
    if (t && t->isActive()) {
        t->stop();
        writePending();
    }
    noteRequest(cmd);
    writeToLink(cmd, append, frameMode);
}

void TfmMain::tmLinkOutDataTimer()
{
    if (QTimer* t = Timer(QStringLiteral("tmLinkOutData")))
        t->stop();
    writePending();
}

void TfmMain::sendCmd(std::uint8_t code, std::uint8_t append)
{
    SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(unitAddress), code), append, 1);
}

void TfmMain::sendCmd(std::uint8_t code, std::uint8_t value, std::uint8_t append)
{
    SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(unitAddress), code, value), append, 1);
}

void TfmMain::sendStep(std::uint8_t code, int value)
{
    // The next request of a reply-driven chain: nothing would gather in the
    // pending slot meanwhile, so it goes out at once (after anything still
    // waiting there) instead of a timer tick later.
    const auto address = static_cast<std::uint8_t>(unitAddress);
    if (value < 0)
        SendNow(CM_MCS_CMD(address, code), 1, 1);
    else
        SendNow(CM_MCS_CMD(address, code, static_cast<std::uint8_t>(value)), 1, 1);
}

void TfmMain::SetLinkTimeout(int ms)
{
    if (commLink)
        commLink->SetTimeout(ms);
    else if (usbLink)
        usbLink->SetTimeout(ms);
}

void TfmMain::SetLinkRetryCount(int count)
{
    if (commLink)
        commLink->SetRetryCount(count);
    else if (usbLink)
        usbLink->SetRetryCount(count);
}

void TfmMain::SetKeepAliveSuppressed(bool suppressed)
{
    if (commLink)
        commLink->SetKeepAliveSuppressed(suppressed);
    else if (usbLink)
        usbLink->SetKeepAliveSuppressed(suppressed);
}

std::uint64_t TfmMain::currentGeneration() const
{
    if (commLink)
        return commLink->Generation();
    if (usbLink)
        return usbLink->Generation();
    return 0;
}

bool TfmMain::isCurrentLink(std::uint64_t generation) const
{
    return (commLink && commLink->Generation() == generation) || (usbLink && usbLink->Generation() == generation);
}

void TfmMain::BeginPendingOperation(int op)
{
    if (!HasLink())
        return;
    pendingOp = op;
    pendingOpLink = currentGeneration();
}

// --- Reply dispatch ----------------------------------------------------------

void TfmMain::WMLinkFrame(const BSTM& frame, std::uint64_t generation)
{
    // A frame of a link already closed: nobody waits for it any more.
    if (!isCurrentLink(generation))
        return;
    DispatchReply(frame, generation);
    // The handlers never close a link, but a link may have gone meanwhile.
    if (commLink && commLink->Generation() == generation)
        commLink->FrameHandled();
    else if (usbLink && usbLink->Generation() == generation)
        usbLink->FrameHandled();
}

void TfmMain::DispatchReply(const BSTM& frame, std::uint64_t generation)
{
    const LCmd reply(frame, 1);
    if (!reply.IsValid())
        return;
    const BSTM payload = reply.GetPayload();
    const std::uint8_t address = reply.GetAddress();
    if (address != kLinkAddress) {
        if (QTimer* t = Timer(QStringLiteral("tmComScan")); t && !t->isActive())
            t->start();
        return;
    }
    watchdogCount = 0;
    switch (reply.GetCode()) {
    case 0x01:
        onAcknowledge(generation);
        break;
    case 0x10:
        OnScanReply(address, payload);
        break;
    case 0x13:
        // Only the identity request of a completed probe waits for this.
        if (!linked || identified)
            break;
        if (TfmNetwork* w = ScanWindow(networkHost.get()))
            w->SetLinkResult(1);
        OnIdentityReply(address, payload);
        break;
    case 0x14:
        if (!payload.empty())
            OnCurrentPresetReply(address, payload[0]);
        break;
    case 0x19:
        unitControl->SetUnitInfo(payload);
        OnEepromReadReply(uploadSlot);
        break;
    case 0x22:
        OnParamReadStart(address, payload);
        break;
    case 0x24:
        OnParamChunkReply(address, payload);
        break;
    case 0x25:
        OnDownloadChunkAck(address, payload);
        break;
    case 0x28:
        OnUnitChunkReply(address, payload);
        break;
    case 0x29:
        OnPresetInfoReply(address, payload);
        break;
    case 0x2C:
        OnLockStateReply(address, payload);
        break;
    case 0x2D:
        if (payload.size() >= 2 && payload[0] == 0 && fmLockPassWord)
            fmLockPassWord->SetResult(payload[1]);
        break;
    case 0x40:
        OnLevelReply(address, payload);
        if (levelReplyOp == 12) {
            if (QTimer* t = Timer(QStringLiteral("tmPolling")); t && !t->isActive())
                t->start();
            levelReplyOp = 0;
            ProcessClose();
        }
        break;
    case 0x41:
        if (!payload.empty())
            OnCompLedReply(address, payload[0]);
        break;
    case 0x42:
        if (!payload.empty())
            OnInputIndicatorReply(address, payload[0]);
        break;
    default:
        break;
    }
}

void TfmMain::onAcknowledge(std::uint64_t generation)
{
    SetLinkWatchdogLimit(5);
    // Only the operation started on this very link waits for this acknowledge.
    const int op = generation == pendingOpLink ? pendingOp : OP_NONE;
    pendingOp = OP_NONE;
    auto startTimer = [this](const char* name) {
        if (QTimer* t = Timer(QString::fromLatin1(name)); t && !t->isActive())
            t->start();
    };
    switch (op) {
    case OP_RECALL_PRESET:
        SetLinkTimeout(5000);
        readStep = ReadStep::Chunk;
        readIndex = 0;
        sendCmd(CmdCode::PARAM_CHUNK, 0, 1);
        break;
    case OP_STORE_PRESET:
        SetLinkTimeout(10000);
        SetLinkWatchdogLimit(15);
        sendCmd(CmdCode::STORE, static_cast<std::uint8_t>(currentPreset), 1);
        ProcessPosition(1);
        pendingOp = OP_STORE_DONE;
        break;
    case OP_STORE_DONE:
        // The unit has the preset: a link lost from now on cuts no store.
        storingPreset = 0;
        startTimer("tmPolling");
        if (fmProcess)
            fmProcess->SetPosition(fmProcess->Max());
        ProcessClose();
        startTimer("tmInLevelDet");
        break;
    case OP_FACTORY_DEFAULT:
        SetLinkTimeout(5000);
        SetLinkWatchdogLimit(15);
        sendCmd(CmdCode::PARAM_READ, 1);
        break;
    case OP_UPLOAD_UNIT:
        SetLinkTimeout(5000);
        sendCmd(CmdCode::SLOT_CHUNK, 0, 1);
        break;
    case OP_DOWNLOAD_HEADER: {
        // The unit confirmed its factory default: its presets are gone.
        downloadWiped = downloading;
        pendingOp = OP_DOWNLOAD_RECORDS;
        BSTM header = unitFileHeader;
        header.resize(19, 0);
        SendCommand(CM_MCS_WRITE_EEPROM(static_cast<std::uint8_t>(unitAddress), 0, header), 1, 1);
        break;
    }
    case OP_DOWNLOAD_RECORDS:
        DownloadNextSlot(unitFileRecord);
        break;
    default:
        // The lock set-up drops the link only once the unit has taken the
        // new password; this acknowledge is that confirmation.
        if (fmLockSetup && fmLockSetup->AwaitingAcknowledge())
            fmLockSetup->OnAcknowledge();
        break;
    }
    if (pendingOp != OP_NONE)
        pendingOpLink = generation;
}

// --- Connection --------------------------------------------------------------

void TfmMain::ConnectClick() { rzbMenuLinkClick(); }

void TfmMain::tmStartConnectTimer()
{
    if (QTimer* t = Timer(QStringLiteral("tmStartConnect")))
        t->stop();
    rzbMenuLinkClick();
}

void TfmMain::rzbMenuLinkClick()
{
    auto* button = Find<BitmapButton>(QStringLiteral("rzbMenuLink"));
    auto* entry = Find<QAction>(QStringLiteral("Connect"));
    if (button) {
        button->setEnabled(false);
        button->SetDown(false);
    }
    if (entry)
        entry->setEnabled(false);
    if (!identified) {
        unitAddress = 1;
        scanLimit = 1;
        TfmNetwork* w = ScanWindow(networkHost.get());
        if (w)
            w->RestartScan();
        if (entry)
            entry->setText(GetLanguageText(QStringLiteral("SID_DISCONNECT")));
        if (w)
            w->ShowModal();
    } else {
        if (entry)
            entry->setText(GetLanguageText(QStringLiteral("SID_CONNECT")));
        if (QTimer* t = Timer(QStringLiteral("tmDisconnect")); t && !t->isActive())
            t->start();
    }
}

void TfmMain::clearOperations()
{
    pendingOp = OP_NONE;
    pendingOpLink = 0;
    levelReplyOp = 0;
    readStep = ReadStep::Idle;
    readIndex = 0;
    chunkRefusals = 0;
    endTransfers();
    for (const char* name : {"tmProcessShow", "tmLockPrompt", "tmPolling", "tmLinkOutData"})
        if (QTimer* t = Timer(QString::fromLatin1(name)))
            t->stop();
    // The command left waiting will never go; it may carry a password.
    pendingCmd = LCmd();
    ProcessClose();
}

void TfmMain::closeLinks(const BSTM& last)
{
    scanning = false;
    if (commLink) {
        commLink->CloseWithLastFrame(last);
        commLink.reset();
    }
    if (usbLink) {
        usbLink->CloseWithLastFrame(last);
        usbLink.reset();
    }
}

void TfmMain::ConnectCom()
{
    watchdogCount = 0;
    linked = false;
    clearOperations();
    if (commLink) {
        commLink->Close();
        commLink.reset();
    }
    commLink = std::make_unique<LCommProc>(linkSink);
    if (!commLink->Open(portName.toStdString(), LINK_BAUD_STANDARD, 8, 0, 0)) {
        const PortOpenError error = commLink->OpenError();
        commLink.reset();
        // The user learns why (no access, in use, ...); the scan goes on to its next step.
        if (TfmNetwork* w = ScanWindow(networkHost.get())) {
            w->PortOpenFailed(portName, error);
            w->SetLinkResult(0);
        }
        return;
    }
    scanCount = 0;
    SetLinkTimeout(probeTimeout);
    SetLinkRetryCount(0);
    scanning = true;
    sendCmd(CmdCode::PROBE, 1);
}

void TfmMain::ConnectUsb()
{
    watchdogCount = 0;
    linked = false;
    clearOperations();
    if (usbLink) {
        usbLink->Close();
        usbLink.reset();
    }
    if (hidCtl)
        usbLink = std::make_unique<LUsbProc>(linkSink, hidCtl.get());
    if (!usbLink || !usbLink->Open()) {
        usbLink.reset();
        if (TfmNetwork* w = ScanWindow(networkHost.get()))
            w->SetLinkResult(0);
        return;
    }
    scanCount = 0;
    SetLinkTimeout(probeTimeout);
    SetLinkRetryCount(0);
    scanning = true;
    sendCmd(CmdCode::PROBE, 1);
}

void TfmMain::OnScanReply(std::uint8_t address, const BSTM&)
{
    // Only the probe waits for this answer, and it asks 254 addresses at most.
    if (!scanning || scanCount >= 254)
        return;
    if (scanCount > 0)
        unitControl = std::make_unique<LUnitControl>();
    SetLinkTimeout(probeTimeout);
    unitAddress = address;
    unitControl->ScannedAddresses()[std::size_t(scanCount)] = address;
    ++scanCount;
    if (address < scanLimit) {
        SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(address + 1), CmdCode::PROBE), 1, 1);
        return;
    }
    scanning = false;
    linked = true;
    sendCmd(CmdCode::IDENTITY, 1);
    SetKeepAliveSuppressed(false);
    SetLinkRetryCount(2);
    SetLinkTimeout(5000);
}

void TfmMain::OnIdentityReply(std::uint8_t, const BSTM& payload)
{
    if (!linked || identified)
        return;
    QString text;
    for (std::uint8_t b : payload)
        text += QChar(b);
    QString failure;
    if (!text.startsWith(kIdentityUnit))
        failure = QStringLiteral("SID_INFO_ERROR_UNIT");
    else if (!text.startsWith(kIdentityVersion))
        failure = QStringLiteral("SID_INFO_ERROR_VERSION");
    if (!failure.isEmpty()) {
        SendCommand(CM_MCS_CMD(0xFF, CmdCode::RELEASE), 1, 1);
        SetKeepAliveSuppressed(true);
        if (fmNetwork)
            fmNetwork->hide();
        linked = false;
        // The message is shown from the message loop, not from inside the
        // handling of the frame.
        const std::uint64_t generation = currentGeneration();
        QTimer::singleShot(0, this, [this, failure, generation] {
            if (fmInformation && isCurrentLink(generation)) {
                fmInformation->SetMessage(GetLanguageText(failure));
                fmInformation->ShowModal();
            }
            if (QTimer* t = Timer(QStringLiteral("tmDisconnect")); t && !t->isActive())
                t->start();
        });
        return;
    }
    if (auto* b = Find<BitmapButton>(QStringLiteral("rzbMenuLink"))) {
        b->setText(GetLanguageText(QStringLiteral("SID_LINK")));
        b->SetDown(true);
    }
    if (auto* a = Find<QAction>(QStringLiteral("Connect")))
        a->setText(GetLanguageText(QStringLiteral("SID_DISCONNECT")));
    identified = true;
    sendCmd(CmdCode::LOCK_STATE, 1);
}

void TfmMain::OnLockStateReply(std::uint8_t, const BSTM& payload)
{
    if (!identified || payload.size() < 6)
        return;
    if (payload[5] != 0) {
        BeginPendingOperation(OP_UNLOCK);
        if (QTimer* t = Timer(QStringLiteral("tmLockPrompt")); t && !t->isActive())
            t->start();
        return;
    }
    sendCmd(CmdCode::PARAM_READ, 0);
}

void TfmMain::tmLockPromptTimer()
{
    if (QTimer* t = Timer(QStringLiteral("tmLockPrompt")))
        t->stop();
    if (pendingOp != OP_UNLOCK || !fmLockPassWord)
        return;
    fmLockPassWord->onDisconnect = [this] { Disconnect(); };
    fmLockPassWord->ShowModal();
    // The unlock is over either way; nothing waits for it any more.
    if (pendingOp == OP_UNLOCK)
        pendingOp = OP_NONE;
}

void TfmMain::tmPollingTimer()
{
    if (QTimer* t = Timer(QStringLiteral("tmPolling")))
        t->stop();
    sendCmd(CmdCode::END_OF_TRANSFER, 1);
    sendCmd(CmdCode::PING, 0);
}

void TfmMain::WMLinkEvent(int, int, std::uint64_t generation)
{
    // Reports of a link already closed change nothing.
    if (!isCurrentLink(generation))
        return;
    if (scanning) {
        // Whatever went wrong while probing: no unit here.
        closeLinks();
        if (TfmNetwork* w = ScanWindow(networkHost.get()))
            w->SetLinkResult(0);
        return;
    }
    if (linked)
        showScanWindowBroken();
}

void TfmMain::showScanWindowBroken()
{
    Disconnect();
    reportTransferEnd();
    TfmNetwork* w = ScanWindow(networkHost.get());
    if (!w)
        return;
    w->ScanBar()->setValue(0);
    w->LinkBroken();
    w->ShowModal();
}

void TfmMain::tmComScanTimer()
{
    if (QTimer* t = Timer(QStringLiteral("tmComScan")))
        t->stop();
    TfmNetwork* w = ScanWindow(networkHost.get());
    // Another address answered: no unit of ours while the scan looks.
    if (!scanning && !(w && w->isVisible()))
        return;
    if (!HasLink())
        return;
    if (linked || identified) {
        Disconnect();
        return;
    }
    closeLinks();
    if (w)
        w->SetLinkResult(0);
}

bool TfmMain::AbandonProbe()
{
    if (!scanning)
        return false;
    closeLinks();
    return true;
}

void TfmMain::tmDisconnectTimer()
{
    if (QTimer* t = Timer(QStringLiteral("tmDisconnect")))
        t->stop();
    if (!HasLink())
        return;
    Disconnect();
    if (TfmNetwork* w = ScanWindow(networkHost.get()))
        w->LinkBroken();
}

void TfmMain::tmCheckLinkTimer()
{
    if (!HasLink())
        return;
    ++watchdogCount;
    if (watchdogCount > watchdogLimit && linked)
        showScanWindowBroken();
}

void TfmMain::Disconnect()
{
    // A transfer the link goes down in is over, and cut short. How a
    // transfer ended is told once the link is down, whichever way it went
    // down: the paths that show the scan window tell it first, the others
    // from the message loop.
    noteCutTransfer();
    // A note left by a link that went another way (replaced by a connect
    // before its own drop came) is no news of this one.
    if (transferEnd && transferEnd->link != currentGeneration())
        transferEnd.reset();
    endTransfers();
    if (transferEnd)
        QTimer::singleShot(0, this, [this] { reportTransferEnd(); });
    if (!HasLink()) {
        scanning = false;
        return;
    }
    linked = false;
    clearOperations();
    // The unit is told it is free again: the last frame before the line
    // closes, written whatever was queued or awaited, and not waited for.
    closeLinks(CM_MCS_CMD(kLinkAddress, CmdCode::RELEASE).GetBytes(1));
    // A password asked for a unit that is gone can no longer be checked.
    if (fmLockPassWord && fmLockPassWord->isVisible())
        fmLockPassWord->hide();
    if (auto* a = Find<QAction>(QStringLiteral("Connect"))) {
        a->setText(GetLanguageText(QStringLiteral("SID_CONNECT")));
        a->setEnabled(true);
    }
    if (auto* b = Find<BitmapButton>(QStringLiteral("rzbMenuLink"))) {
        b->setText(GetLanguageText(QStringLiteral("SID_UNLINK")));
        b->setEnabled(true);
        b->SetDown(false);
    }
    identified = false;
    setEnabled(true);
    stopLevelPolling();
    for (int n = 1; n <= 4; ++n)
        if (auto* led = Find<RectLight>(QStringLiteral("ilrCompLedOut%1").arg(n)))
            led->SetOn(false);
    for (int n = 1; n <= 4; ++n)
        if (auto* b = Find<BitmapButton>(QStringLiteral("rzbIn%1").arg(n)))
            b->SetCaptionColor(kIndicatorOff);
}

bool TfmMain::operationRunning() const
{
    return pendingOp != OP_NONE || static_cast<bool>(idleStart) || readStep != ReadStep::Idle || IsUploading()
           || IsDownloading() || IsSendingPresetFile();
}

void TfmMain::FactoryReset()
{
    // Looked at again when the confirmation is accepted: a link lost
    // meanwhile gets nothing, and no operation is left waiting.
    if (!linked || !HasLink())
        return;
    // An acknowledge names no request: another operation still waiting for
    // its own would have it taken away.
    if (operationRunning())
        return;
    stopLevelPolling();
    // Only once every earlier request has had its answer, so that the next
    // acknowledge is the factory default's own.
    startWhenLinkIdle([this] {
        SetLinkWatchdogLimit(15);
        SetLinkTimeout(10000);
        sendCmd(CmdCode::FACTORY_DEFAULT, 1);
        BeginPendingOperation(OP_FACTORY_DEFAULT);
    });
}

// --- USB plugging ------------------------------------------------------------

void TfmMain::hidArrival()
{
    if (auto* status = Find<QLabel>(QStringLiteral("lbStatus")))
        status->setText(QStringLiteral("Detect HID"));
    // A serial unit being probed or in use keeps its connection.
    if (commLink || identified)
        return;
    if (fmNetwork && fmNetwork->isVisible())
        fmNetwork->close();
    if (QTimer* t = Timer(QStringLiteral("tmStartConnect")); t && !t->isActive())
        t->start();
}

void TfmMain::hidUnplug()
{
    if (auto* status = Find<QLabel>(QStringLiteral("lbStatus")); status && isVisible() &&
                                                                  status->text() == QStringLiteral("Detect HID"))
        status->setText(QStringLiteral("OffLine"));
    if (!usbLink)
        return;
    Disconnect();
    if (TfmNetwork* w = ScanWindow(networkHost.get()))
        w->LinkBroken();
    reportTransferEnd();
}

void TfmMain::hidData(const BSTM& report)
{
    if (usbLink)
        usbLink->PutReport(report.data(), static_cast<int>(report.size()));
}

void TfmMain::hidDataError(int error)
{
    if (!readErrorBox) {
        readErrorBox = new QMessageBox(QMessageBox::Information, windowTitle(), QString(), QMessageBox::Ok, this);
        readErrorBox->setObjectName(QStringLiteral("hidReadError"));
    }
    // Our HID layer reports a failed read as -1 without a system error code.
    const QString reason = error > 0 ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("the device could not be read");
    readErrorBox->setText(QStringLiteral("READ ERROR: ") + reason);
    if (!readErrorBox->isVisible())
        readErrorBox->open();
}

// --- Parameter read ------------------------------------------------------------

void TfmMain::OnParamReadStart(std::uint8_t, const BSTM& payload)
{
    if (readStep != ReadStep::PresetFlags || payload.size() < 16)
        return;
    readStep = ReadStep::CurrentPreset;
    sendStep(CmdCode::READ_START);
    unitControl->SetPresetFlags(payload);
    unitControl->SetDefaultPresetNames();
    ProcessStatus(GetLanguageText(QStringLiteral("SID_UPLOAD_PARAMETER")));
    ProcessPosition(0);
    ProcessMax(kChunkCount);
    if (QTimer* t = Timer(QStringLiteral("tmProcessShow")); t && !t->isActive())
        t->start();
}

void TfmMain::tmProcessShowTimer()
{
    if (QTimer* t = Timer(QStringLiteral("tmProcessShow")))
        t->stop();
    // The read may have ended (or the link gone) in the meantime.
    if (readStep == ReadStep::Idle || !fmProcess)
        return;
    fmProcess->ShowModal();
}

void TfmMain::OnCurrentPresetReply(std::uint8_t, std::uint8_t slot)
{
    if (readStep != ReadStep::CurrentPreset)
        return;
    currentPreset = slot;
    readStep = ReadStep::PresetName;
    readIndex = 0;
    sendStep(CmdCode::SLOT_INFO, 0);
}

void TfmMain::OnPresetInfoReply(std::uint8_t, const BSTM& payload)
{
    if (readStep != ReadStep::PresetName || payload.size() < 8 || payload[0] != readIndex)
        return;
    const int s = payload[0];
    unitControl->SetPresetNameFromVector(s + 1, payload);
    // The unit reports its current preset by number (0 for F01, 1..16 for
    // U01..U16); the slot index of U01 is 0.
    if (s + 1 == currentPreset)
        unitControl->SetNameFromVector(BSTM(payload.begin() + 1, payload.begin() + 8));
    if (s + 1 < 16) {
        readIndex = s + 1;
        sendStep(CmdCode::SLOT_INFO, s + 1);
    } else {
        readStep = ReadStep::Chunk;
        readIndex = 0;
        sendStep(CmdCode::PARAM_CHUNK, 0);
    }
}

void TfmMain::OnParamChunkReply(std::uint8_t address, const BSTM& payload)
{
    if (readStep != ReadStep::Chunk || payload.empty() || payload[0] != readIndex)
        return;
    const int k = payload[0];
    const std::size_t want = k < kChunkCount - 1 ? kChunkData : kBlockSize - std::size_t(kChunkData) * (kChunkCount - 1);
    // A chunk too short for its place, one the model refuses, or a last
    // chunk that leaves the block incomplete is asked for again: the read
    // is never done while the model is not.
    using Take = LUnitControl::ChunkTake;
    const Take take = payload.size() < want + 1 ? Take::Refused : unitControl->TakeReadBackChunk(payload);
    if (take == Take::Refused || (k == kChunkCount - 1 && take != Take::Complete)) {
        if (askChunkAgain())
            SendNow(CM_MCS_CMD(address, CmdCode::PARAM_CHUNK, static_cast<std::uint8_t>(k)), 1, 1);
        else
            readStep = ReadStep::Idle;
        return;
    }
    chunkRefusals = 0;
    if (k < kChunkCount - 1) {
        readIndex = k + 1;
        SendNow(CM_MCS_CMD(address, CmdCode::PARAM_CHUNK, static_cast<std::uint8_t>(k + 1)), 1, 1);
        ProcessPositionAfterReply(k);
        return;
    }
    readStep = ReadStep::Idle;
    if (QTimer* t = Timer(QStringLiteral("tmProcessShow")))
        t->stop();
    ProcessPosition(kChunkCount);
    unitControl->ClearBypassFlags();
    UpdateAllControls();
    if (QTimer* t = Timer(QStringLiteral("tmInLevelDet")); t && !t->isActive())
        t->start();
    if (auto* b = Find<BitmapButton>(QStringLiteral("rzbMenuLink"))) {
        b->setEnabled(true);
        b->SetDown(false);
        b->SetDown(true);
    }
    if (auto* a = Find<QAction>(QStringLiteral("Connect")))
        a->setEnabled(true);
    if (QTimer* t = Timer(QStringLiteral("tmPolling")); t && !t->isActive())
        t->start();
    ProcessClose();
}

bool TfmMain::askChunkAgain()
{
    if (++chunkRefusals <= kChunkRetries)
        return true;
    chunkRefusals = 0;
    // Dropped from the message loop, never inside the handling of a reply.
    const std::uint64_t generation = currentGeneration();
    QTimer::singleShot(0, this, [this, generation] {
        if (isCurrentLink(generation) && linked)
            showScanWindowBroken();
    });
    return false;
}

// --- Level meters ----------------------------------------------------------------

void TfmMain::tmInLevelDetTimer() { sendCmd(CmdCode::LEVEL, 0); }

float TfmMain::DecodeLevel(std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    if (a == 0xFF && b == 0xFF && c == 0xFF)
        return 0.0f;
    const std::uint32_t bits = (std::uint32_t(b) << 24) | (std::uint32_t(a) << 16) | (std::uint32_t(c) << 8);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

int TfmMain::LevelPosition(double dB)
{
    static const int scale[10] = {-60, -40, -25, -15, -10, -5, 0, 5, 9, 12};
    for (int i = 0; i < 10; ++i)
        if (scale[i] - 12 >= dB)
            return i;
    return 10;
}

QString TfmMain::LevelText(double dB)
{
    const double shown = std::trunc(dB * 100.0) * 0.01;
    return QString::number(shown, 'g', 15);
}

void TfmMain::OnLevelReply(std::uint8_t, const BSTM& p)
{
    // A reply too short for every value changes nothing.
    if (p.size() < 40)
        return;
    auto at = [&p](std::size_t k) { return double(DecodeLevel(p[k], p[k + 1], p[k + 2])); };
    const double values[7] = {at(9),
                              at(12),
                              (at(15) + at(18)) * 0.5,
                              (at(21) + at(24)) * 0.5,
                              at(27),
                              at(30),
                              (at(33) + at(36)) * 0.5};
    static const char* const inputs[3] = {"InA", "InB", "InC"};
    for (int ch = 0; ch < 7; ++ch) {
        double level = values[ch];
        // A value that is no level (not finite, not positive) is silence.
        if (!std::isfinite(level) || level <= 0.0)
            level = 1e-7;
        const double dB = 20.0 * std::log10(level);
        const int position = LevelPosition(dB);
        // Every control of the channel that exists shows the level; a
        // missing one ends the handler, compressor lights included.
        bool complete = true;
        auto show = [&complete, position](LProgressBar* meter) {
            if (meter)
                meter->SetPosition(position);
            complete = complete && meter;
        };
        QString labelName;
        if (ch < 3) {
            show(Find<LProgressBar>(QStringLiteral("pbLevelBackup") + inputs[ch]));
            labelName = QStringLiteral("Label") + QChar('A' + ch);
        } else {
            const int n = ch - 2;
            show(Find<LProgressBar>(QStringLiteral("pbLevelOut%1").arg(n)));
            show(Find<LProgressBar>(QStringLiteral("pbLevelBackupOut%1").arg(n)));
            labelName = QStringLiteral("Label%1").arg(n);
        }
        auto* label = Find<QLabel>(labelName);
        if (label)
            label->setText(LevelText(dB));
        if (!complete || !label)
            return;
    }
    OnCompLedReply(kLinkAddress, p[39]);
}

void TfmMain::OnCompLedReply(std::uint8_t, std::uint8_t bits)
{
    for (int k = 0; k < 4; ++k) {
        auto* led = Find<RectLight>(QStringLiteral("ilrCompLedOut%1").arg(k + 1));
        if (!led)
            break;
        const bool on = (bits & (1 << k)) != 0 && unitControl && unitControl->GetComp(k + 3)[0] != 0;
        led->SetOn(on);
        // The compressor window's light mirrors the output it edits.
        if (fmComp && fmComp->GetChannel() == k + 3)
            if (RectLight* dialogLed = fmComp->CompLed())
                dialogLed->SetOn(on);
    }
}

void TfmMain::OnInputIndicatorReply(std::uint8_t, std::uint8_t bits)
{
    if (auto* b = Find<BitmapButton>(QStringLiteral("rzbIn1")))
        b->SetCaptionColor((bits & 0x02) ? kIndicatorOff : kIndicatorOn);
    if (auto* b = Find<BitmapButton>(QStringLiteral("rzbIn2")))
        b->SetCaptionColor((bits & 0x04) ? kIndicatorOff : kIndicatorOn);
}

void TfmMain::ResetMeters()
{
    QStringList names = {QStringLiteral("pbLevelBackupInA"), QStringLiteral("pbLevelBackupInB"),
                         QStringLiteral("pbLevelBackupInC")};
    for (int n = 1; n <= 4; ++n)
        names << QStringLiteral("pbLevelOut%1").arg(n) << QStringLiteral("pbLevelBackupOut%1").arg(n);
    for (const QString& name : names) {
        auto* meter = Find<LProgressBar>(name);
        if (!meter)
            return;
        meter->SetPosition(0);
    }
}
