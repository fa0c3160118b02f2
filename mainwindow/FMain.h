// The main editor window: every control of the unit's parameters, built from
// the catalogue tables, with its page switching and its layout on resize.
#pragma once

#include "dialogs/DialogHost.h"
#include "link/FileWrite.h"
#include "link/LBandParam.h"
#include "link/Lcmd.h"
#include "link/MainServices.h"
#include "link/UnitFiles.h"
#include "mainwindow/LanguageTexts.h"
#include "platform/Finder.h"

#include <QMainWindow>
#include <QMargins>
#include <QPoint>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QLineEdit;
class QScrollArea;
class QTimer;
class FileDialog;
class BitmapButton;
class GroupBox;
class LUnitControl;
class Plot;
class LinkQtSink;
class LCommProc;
class LUsbProc;
class HidBackend;
class HidController;
class HidQtEvents;
class UdevMonitor;
class QMessageBox;
class NetworkHost;
class TrackBar;
class TMyPEQGain;
class LMyFFTDraw;
class ComboBox;

// The multi-step operation that the next acknowledge (reply code 1) continues.
enum PendingOp : int {
    OP_NONE = 0,
    OP_RECALL_PRESET = 1,
    OP_STORE_PRESET = 2,
    OP_FACTORY_DEFAULT = 3,
    OP_UPLOAD_UNIT = 4,
    OP_DOWNLOAD_RECORDS = 5,
    OP_UNLOCK = 8,
    OP_STORE_DONE = 9,
    OP_DOWNLOAD_HEADER = 10,
};

class TfmMain : public QMainWindow, public MainServices, public DialogHost {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 1118;
    static constexpr int kDesignHeight = 700;
    static constexpr int kGainPage = 8;

    explicit TfmMain(QWidget* owner = nullptr);
    ~TfmMain() override;

    // What the parameter model and the dialogs call.
    bool IsSendSuppressed() const override { return updatingControls; }
    int GetUnitAddress() const override { return unitAddress; }
    void SendCommand(const LCmd& cmd, std::uint8_t append, std::uint8_t frameMode) override;
    void SendNow(const LCmd& cmd, std::uint8_t append, std::uint8_t frameMode) override;
    void SetRecallPresetName(int row, const QString& name) override;
    void SetStorePresetName(int row, const QString& name) override;
    LUnitControl* UnitControl() const { return unitControl.get(); }
    // Response-curve object of display i in the order of the plots table.
    Plot* PlotOf(int i) const { return i >= 0 && i < 12 ? plots[std::size_t(i)].get() : nullptr; }
    LanguageTexts& Texts() { return texts; }
    QString GetLanguageText(const QString& key) const override { return texts.GetLanguageText(key); }
    void SetLinkWatchdogLimit(int ticks) { watchdogLimit = ticks; }
    void SetExitConfirmed(bool confirmed) { exitConfirmed = confirmed; }

    // --- Link: connection, supervision and the send path (FMainLink.cpp) ---
    void ConnectCom();
    void ConnectUsb();
    // Leaves the connected state and closes every link object.
    void Disconnect() override;
    // A probe that took too long: its link is closed. False when no probe runs.
    bool AbandonProbe();
    void SetPortName(const QString& name) { portName = name; }
    QString PortName() const { return portName; }
    bool HasHidDevice() const;
    bool IsLinked() const override { return linked; }
    bool IsScanning() const { return scanning; }
    bool IsIdentified() const { return identified; }
    bool HasLink() const { return commLink || usbLink; }
    LCommProc* CommLink() const { return commLink.get(); }
    LUsbProc* UsbLink() const { return usbLink.get(); }
    // Settings forwarded to the serial link when one exists, else the USB link.
    void SetLinkTimeout(int ms);
    void SetLinkRetryCount(int count);
    void SetKeepAliveSuppressed(bool suppressed);
    void FactoryReset() override;
    void ResetMeters();
    int PendingOperation() const { return pendingOp; }
    // Starts a multi-step operation on the current link; its acknowledge
    // continues it. Ignored with no link object.
    void BeginPendingOperation(int op);
    int LevelReplyOperation() const { return levelReplyOp; }
    void SetLevelReplyOperation(int op) { levelReplyOp = op; }
    int CurrentPreset() const { return currentPreset; }
    // The HID layer under the USB link; the tests put a fake one in.
    void UseHidBackend(std::unique_ptr<HidBackend> backend);
    HidController* HidCtl() const { return hidCtl.get(); }
    // The reply dispatch, as the link's frames reach it.
    void WMLinkFrame(const BSTM& frame, std::uint64_t generation);
    // The dispatch alone, without reporting the frame handled to its link.
    void DispatchReply(const BSTM& frame, std::uint64_t generation);
    // Generation of the link in use (serial first), 0 with none.
    std::uint64_t CurrentLinkGeneration() const { return currentGeneration(); }
    void WMLinkEvent(int code, int value, std::uint64_t generation);
    void ConnectClick();
    void rzbMenuLinkClick();
    // The text a level reading shows beside its meter and the meter's
    // position for it.
    static float DecodeLevel(std::uint8_t a, std::uint8_t b, std::uint8_t c);
    static int LevelPosition(double dB);
    static QString LevelText(double dB);

    // --- Preset and unit-memory transfers (FMainTransfer.cpp) ---
    // Bodies are filled by the preset and unit-memory work; the acknowledge
    // and reply dispatch of the link calls them.
    void StorePreset(int slotIndex, const QString& name);
    void RecallPreset(int slotIndex);
    void OpenPresetFile();
    void SavePresetFile();
    void UploadUnit();
    void DownloadUnit();
    // Writes unit-file record `record` (acknowledge of OP_DOWNLOAD_RECORDS).
    void DownloadNextSlot(int record);
    // Reply 25 (0x19), after the unit information went into the model.
    void OnEepromReadReply(int slot);
    // Reply 37 (0x25): the unit took one chunk of a slot write.
    void OnDownloadChunkAck(std::uint8_t address, const BSTM& payload);
    // Reply 40 (0x28): one chunk of a slot read.
    void OnUnitChunkReply(std::uint8_t address, const BSTM& payload);
    // The preset buttons and the File menu's transfer entries.
    void bStoreClick();
    void bRecallClick();
    void OpenClick();
    void SaveClick();
    void UploadClick();
    void DownloadClick();
    // A transfer counts as running only on the link it started on.
    bool IsUploading() const { return uploadStep != UploadStep::Idle && transferOnCurrentLink(); }
    bool IsDownloading() const { return downloading && transferOnCurrentLink(); }
    bool IsSendingPresetFile() const { return fileSendActive && transferOnCurrentLink(); }

    // --- Main menu (FMainMenu.cpp) ---
    // Memorize, Forget and U01 (Tag 0, 1, 2): the tick moves to the sender,
    // then SetWorkStatus with its Tag.
    void MemorizeClick(QAction* sender);
    // Caption, model word, command 0x6A and the long time-outs of the unit's
    // power-on behaviour (0 memorize, 1 forget, 2 U01).
    void SetWorkStatus(int mode);
    void FactoryDefaultClick();
    // Effect1..Effect5 (Tag 0..4): loads the factory effect template, then
    // refills the effect page.
    void Effect1Click(QAction* sender);
    void WorkingStatusHelpClick();
    void Rs232CodeClick();
    void ConnectHelpClick();
    void InfraredCodeClick();
    void BlockClick();
    void RvbClick();
    void Allpass1Click();
    void ToneClick();
    void EchoEbEq1Click();
    void MemoShowClick();
    void AboutClick();

    // Control lookup by name, without case, checked for the expected class.
    QObject* FindComponent(const QString& name) const { return names_.Find(name); }
    template <class T>
    T* Find(const QString& name) const { return names_.Get<T>(name); }
    QTimer* Timer(const QString& name) const;
    FileDialog* Dialog(const QString& name) const;

    int CurrentPage() const { return currentPage; }
    int WatchdogLimit() const { return watchdogLimit; }
    bool ExitConfirmed() const { return exitConfirmed; }
    QString Language() const { return language; }
    QWidget* Canvas() const { return canvas_; }
    QScrollArea* ScrollArea() const { return scroll_; }

    // --- Effect page and the effect windows' bridge (FMainEffects.cpp) ---
    void SetExciterBand(std::int8_t channel, std::int8_t gain, std::uint16_t freq, std::uint8_t band) override;
    void SetMicExciter(std::int8_t channel, std::uint8_t value) override;
    void SetBbeBand(std::int8_t gain, std::uint16_t freq, std::uint8_t band) override;
    void SetBbe(int value) override;
    void SetAllpassParam(int channel, int band, LBandParam record, std::uint8_t bypassed) override;
    void SetCompParam(int channel, int selector, int value) override;
    // The exciter and enhancer set-up buttons.
    void rzsExciterSetupInAClick(QObject* sender);
    void rzsBBESetupClick(QObject* sender = nullptr);
    // Move an effect window's controls to the model with the window's own
    // flag raised, so that nothing is stored or sent: the exciter window for
    // microphone 0 or 1 (sets its channel too), the enhancer window, the
    // compressor window for output channel 3..6 (nothing for another
    // channel), and the all-pass window's six groups. Each does nothing
    // while its window does not exist.
    void LoadExciterDialog(int mic);
    void LoadBbeDialog();
    void LoadCompDialog(int channel);
    void LoadAllpassDialog();
    // Opens the compressor window for output channel 3..6 as its set-up
    // button does: loaded from the model, its light off, shown modally.
    void OpenCompDialog(int channel);
    // After the model changed as a whole: every effect window that follows
    // the model, and an open exciter window, shows it again.
    void RefillEffectDialogs();

    // --- Echo, reverb and key shift (FMainEcho.cpp) ---
    // Echo level, repeats and double; the echo delays and pre-delay, which
    // send on release. Each stores its word and sends the whole echo command
    // built from the model.
    void isEchoGainChange(QObject* sender);
    void isEchoDelayChange(QObject* sender);
    void isEchoPreDelayChange(QObject* sender);
    // Reverb pre-delay (sent on release), time and level; exciter,
    // reflection and stereo.
    void isRvbPreDelayChange(QObject* sender);
    void isRvbStereoChange(QObject* sender);
    void rzbEchoType1Click(QObject* sender);
    void rzbEchoStereoClick(QObject* sender);
    void rzbEqSelEchoClick(QObject* sender);
    void rzsKeyShiftSubInCClick(QObject* sender);
    // An echo control (0) or a reverb control (1) takes the focus: the
    // page shows that effect's equaliser.
    void ShowEffectEq(int which);
    // The echo row laid out for mono or stereo: where the first repeat and
    // delay stand, whether the second pair shows, and their captions.
    // False when a control of the row is missing.
    bool ArrangeEchoRow(bool stereo);

    // Handlers bound by name in the catalogue.
    void rzbMenuInAClick(QObject* sender);
    void FormResize();
    void ApplyLanguage();

    // --- Channel controls: inputs, limiters, outputs (FMainInputs.cpp,
    //     FMainOutputs.cpp) ---
    // Makes a track bar store and send only when the key or mouse button that
    // moves it is released: change runs on every move (for its texts) and
    // once more on each release, a lost release included; change sends only
    // while TrackBarHeld(bar) is false. A held bar holds back its own sends
    // only: another bar moved meanwhile (the wheel needs no focus) stores and
    // sends as ever.
    void BindReleaseSend(TrackBar* bar, void (TfmMain::*change)(QObject*));
    bool TrackBarHeld(const QObject* bar) const { return keyHeldBars.contains(bar) || mouseHeldBars.contains(bar); }
    // The effect level, from either of its two bars.
    void isGainBackupOut5Change(QObject* sender);

    // --- Filling the controls from the model (FMainFill.cpp) ---
    // Every control from the model with sending suppressed; the one command
    // is the keep-alive request 0x12. Start-up, an opened preset file and
    // the end of a parameter read call it.
    void UpdateAllControls();
    // The effect page alone, after an effect template; sends nothing.
    void UpdateEffectControls();

    // --- Work-mode layouts of the outputs (FMainModes.cpp) ---
    void vrbHiModeAutoClick(QObject* sender);
    void vrbHiModeManualClick();
    // Refills the layout-dependent output controls from the layout in force.
    void UpdateOutputsForMode(LUnitControl* model);
    void EnableControlsForMode(bool enabled);

    // --- Equaliser graphs (FMainCurves.cpp) ---
    // The controls of channel 0..8 (nullptr when missing).
    TMyPEQGain* EqEditor(int channel) const;
    LMyFFTDraw* EqDisplay(int channel) const;
    // Band selection of every channel: cleared (no band selected), and band 1.
    void RefreshEqPage();
    void RefreshAllEq();
    // The selected band of a channel's editor, -1 while none is selected.
    int SelectedBand(int channel) const;
    // Makes band `band` the selected band: highlight, button, selected-band
    // texts, handle and selected-band display.
    void SelectBand(int channel, int band);
    // One band's block from its values (bypassed: flat), its handle at the
    // gain, shown as the selected-band display with the total redrawn.
    void ShowBand(int channel, int band, double gainDb, double q, double hz, int type, bool bypass);
    // Curves of a display's channel: bands from the editor, cuts from the model.
    void DrawPeqCurve(QObject* display);
    void DrawLowCutCurve(QObject* display);
    void DrawHighCutCurve(QObject* display);
    // Designs one cut (slope code 0..10) into block 32 (low cut) or 33
    // (high cut) of the channel and draws its handle; the total is the
    // caller's.
    void DrawCutCurves(bool lowCut, int slope, double hz, int baseBlock, int channel);
    // The selected-band track bars and texts of a channel.
    void UpdateEqBandTexts(int channel, double q, double gainDb, double hz);
    void FocusEqFreqBox(int channel);
    // Deferred curve updates, applied by their 1 ms timer: a selected-band
    // bar (kind 0 frequency in Hz, 1 Q index, 2 gain in dB), a cut (its
    // frequency and slope code) and a band dragged on a display.
    void DeferEqChange(int channel, int kind, double value);
    void DeferCutChange(int channel, bool lowCut, double hz, int slope);
    void DeferMouseChange(int channel, int band, double gainDb, double q, double hz, bool bypass, int type);
    // Applies what is deferred at once / drops it.
    void FlushDeferredCurves();
    void DropDeferredCurves();
    void tmEqCurveTimer();
    void tmHpLpCurveTimer();
    void tmMouseEqCurveTimer();
    void vrbEqShowAllInAClick(QObject* sender);
    void vrbFftGainMicAClick(QObject* sender);
    void vrbFftGainEchoClick(QObject* sender);
    // Copies the channel totals into the three gain views and draws them;
    // the microphone or the effect view alone.
    void RefreshGainViews();
    void RefreshMicGainView();
    void RefreshEffectGainView();
    // The microphone view shows microphone 2 (micB) or 1, and the lit one
    // of its two lights names it; `redraw` copies the curve at once.
    void ChooseMicGainView(bool micB, bool redraw);
    bool GainViewMicB() const { return gainViewMicB; }
    bool GainViewReverb() const { return gainViewReverb; }

    // --- Band editing (FMainBands.cpp, FMainDrag.cpp, FMainCuts.cpp) ---
    // A band editor reports a user edit or a value written into it: the
    // selected band is stored, sent and redrawn.
    void peqPeqInAChange(QObject* sender);
    // Band selection by its button (channel from GroupIndex, band from Tag)
    // and by a press into a row's box.
    void rzbEq1InAClick(QObject* sender);
    void peqPeqInAEditMouseDown(QObject* sender);
    // The selected-band track bars (channel from Tag).
    void isEqFreqInAChange(QObject* sender);
    void isEqBwInAChange(QObject* sender);
    void isEqGainInAChange(QObject* sender);
    // Keys in a selected-band frequency box; true when the key was one of
    // the band keys.
    bool cvdEqFreqInAKeyDown(QObject* sender, int key);
    // The input editors' scroll boxes: one row per wheel notch.
    void scbPeqInAMouseWheelDown(QObject* sender, bool& handled);
    void scbPeqInAMouseWheelUp(QObject* sender, bool& handled);
    // The mouse on the twelve curve displays: a handle picked, dragged and
    // let go; hovering shows which handle a press would pick.
    void fftDrawInAMouseDown(QObject* sender, Qt::MouseButton button, int x, int y);
    void fftDrawInAMouseMove(QObject* sender, Qt::MouseButtons held, int x, int y);
    void fftDrawInAMouseUp(QObject* sender);
    // The handle being dragged (block number), -1 when none.
    int ActiveHandle() const { return activeHandle; }
    // The reset buttons, and the reset the confirmation window runs.
    void vrbEqResetInAClick(QObject* sender);
    void ResetEqBands(int channel);
    // Low-cut and high-cut controls (channel from Tag).
    void isLowCutFreqInAChange(QObject* sender);
    void isHighCutFreqOut3Change(QObject* sender);
    void rzcLowCutSlopInAChange(QObject* sender);
    void rzcHighCutSlopOut3Change(QObject* sender);
    void rzbLowCutBypassInAClick(QObject* sender);

    // Every command handed to the send path (SendCommand: atOnce false;
    // SendNow: true), for the tests.
    using SendTap = std::function<void(const LCmd& cmd, std::uint8_t append, bool atOnce)>;
    void SetSendTap(SendTap tap) { sendTap = std::move(tap); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    // The window no larger than the available area of its screen, frame and
    // all, in device pixels, and lying on it; the resize handler lays out
    // what it gets.
    void fitToScreen();
    // Fits again, once, when the frame round the window has changed since
    // the last fit.
    void refitOnNewFrame();
    QMargins frameMargins() const;
    void buildTimers();
    void buildDialogs();
    void bindHandlers();
    // Names of the page's button and groups (page 0 follows vrbMicB).
    QString pageSuffix(int page) const;
    QString pageButtonName(int page) const;
    // Extra resend for the serial link and a fresh watchdog count, done by
    // the page switch and the resize.
    void grantExtraResend();
    void tmStartConnectTimer();
    void ChineseSimplifiedClick(QAction* sender);

    // Effect page work (FMainEffects.cpp).
    void bindEffects();
    void bindEcho();
    // The echo command (or its second half) from the model's echo words.
    void sendEcho(bool second);
    // Shows the echo (0) or reverb (1) equaliser's group on the effect page.
    void showEffectEqGroup(int which);

    // Link work (FMainLink.cpp).
    void buildLink();
    void writeToLink(const LCmd& cmd, std::uint8_t append, std::uint8_t frameMode);
    // Writes the command waiting in the pending slot and forgets it.
    void writePending();
    void noteRequest(const LCmd& cmd);
    std::uint64_t currentGeneration() const;
    void onAcknowledge(std::uint64_t generation);
    void tmLinkOutDataTimer();
    void tmComScanTimer();
    void tmDisconnectTimer();
    void tmLockPromptTimer();
    void tmCheckLinkTimer();
    void tmPollingTimer();
    void tmInLevelDetTimer();
    void tmProcessShowTimer();
    // `last`, when not empty, is written as the link's last frame.
    void closeLinks(const BSTM& last = {});
    void clearOperations();
    void showScanWindowBroken();
    bool isCurrentLink(std::uint64_t generation) const;
    void sendCmd(std::uint8_t code, std::uint8_t append = 1);
    void sendCmd(std::uint8_t code, std::uint8_t value, std::uint8_t append);
    void sendStep(std::uint8_t code, int value = -1);
    void OnScanReply(std::uint8_t address, const BSTM& payload);
    void OnIdentityReply(std::uint8_t address, const BSTM& payload);
    void OnLockStateReply(std::uint8_t address, const BSTM& payload);
    void OnParamReadStart(std::uint8_t address, const BSTM& payload);
    void OnCurrentPresetReply(std::uint8_t address, std::uint8_t slot);
    void OnPresetInfoReply(std::uint8_t address, const BSTM& payload);
    void OnParamChunkReply(std::uint8_t address, const BSTM& payload);
    void OnLevelReply(std::uint8_t address, const BSTM& payload);
    void OnCompLedReply(std::uint8_t address, std::uint8_t bits);
    void OnInputIndicatorReply(std::uint8_t address, std::uint8_t bits);
    void hidArrival();
    void hidUnplug();
    void hidData(const BSTM& report);
    void hidDataError(int error);
    // Menu work (FMainMenu.cpp).
    void bindMenu();
    // A multi-step operation (read, store, recall, transfers, factory
    // default) is under way or waits for the link to go idle.
    bool operationRunning() const;

    // State shared by the window's handlers.
    std::unique_ptr<LUnitControl> unitControl;
    std::array<std::unique_ptr<Plot>, 12> plots;
    LanguageTexts texts;
    int activeHandle = -1;
    int currentPage = kGainPage;
    bool updatingControls = false;
    bool exitConfirmed = false;
    bool screenFollowed = false;  // the window's screen changes are followed
    QMargins fittedMargins;       // the frame the last fit counted
    bool refitQueued = false;
    QString language;
    bool gainViewReverb = false;
    bool gainViewMicB = false;
    int autoRepeatTag = 0;
    int unitAddress = 0;
    int watchdogLimit = 5;
    int watchdogCount = 0;

    // Link state.
    LinkQtSink* linkSink = nullptr;
    std::unique_ptr<HidBackend> hidBackend;
    HidQtEvents* hidEvents = nullptr;
    std::unique_ptr<HidController> hidCtl;
    UdevMonitor* udev = nullptr;
    std::unique_ptr<NetworkHost> networkHost;
    std::unique_ptr<LUsbProc> usbLink;
    std::unique_ptr<LCommProc> commLink;
    QString portName;
    // Reply time-out of the address probe.
    int probeTimeout = 100;
    int scanLimit = 1;
    int scanCount = 0;
    bool scanning = false;
    bool identified = false;
    bool linked = false;
    int pendingOp = OP_NONE;
    // The link the pending operation was started on: an acknowledge from any
    // other link never continues it.
    std::uint64_t pendingOpLink = 0;
    int levelReplyOp = 0;
    LCmd pendingCmd;
    std::uint8_t pendingAppend = 0;
    std::uint8_t pendingMode = 0;
    // The step of the parameter read whose reply is due next.
    enum class ReadStep { Idle, PresetFlags, CurrentPreset, PresetName, Chunk };
    ReadStep readStep = ReadStep::Idle;
    int readIndex = 0;
    QMessageBox* readErrorBox = nullptr;
    // Refusals of the chunk that a parameter read or a slot read waits for.
    // A refused chunk is asked for again, at most as often as the link
    // resends; refused once more, the transfer ends as a lost link does.
    int chunkRefusals = 0;
    bool askChunkAgain();

    // Transfer state (filled by the preset and unit-memory work).
    int currentPreset = 0;
    int uploadSlot = 0;
    BSTM unitFileHeader;
    int unitFileRecord = 0;
    // Transfer work (FMainTransfer.cpp).
    void bindTransfers();
    void wirePresetDialogs();
    // A text, or a language key's text, in the information window.
    void showMessage(const QString& text);
    void showInformation(const QString& key);
    // A file that could not be opened or saved: the heading of a language
    // key, the file and the reason, in the information window.
    void showFileFailure(const QString& headKey, const QString& path, const QString& reason);
    // The reason for a failed read or write, and for refused content, in
    // the current language: fileSize is the file's own length (the reader
    // may have seen only its head), unitFile tells a unit file from a
    // preset file.
    QString fileOutcomeText(const FileOutcome& outcome, bool writing) const;
    QString contentFaultText(const ContentFault& fault, qint64 fileSize, bool unitFile) const;
    // A field named in a refusal, and its value, in the current language.
    QString fieldText(const ImageFault& fault) const;
    // Nothing else goes out while a transfer runs: the level polling stops
    // and the meters clear.
    void stopLevelPolling();
    // Opens the progress window, when there is one, at 0 of max with the
    // text of a language key.
    void showProgressModal(const QString& textKey, int max);
    void tmUploadTimer();
    void checkPresetFileSent();
    void endPresetFileSend();
    void finishDownload();
    // The main window takes no input while disabled; the windows it owns
    // stay enabled.
    void setMainWindowEnabled(bool enabled);
    bool transferOnCurrentLink() const;
    bool linkIdle();
    void startWhenLinkIdle(std::function<void()> first);
    void runIdleStart();
    std::function<void()> idleStart;
    QTimer* idleStartWatch = nullptr;
    // The link a transfer runs on: replies of any other link are not its own.
    std::uint64_t transferLink = 0;
    enum class UploadStep { Idle, Info, Slots };
    UploadStep uploadStep = UploadStep::Idle;
    // The chunk whose reply a slot read or write waits for next.
    int uploadChunk = 0;
    int uploadPosition = 0;
    bool downloading = false;
    // The unit acknowledged the factory default of the download: its
    // presets are gone.
    bool downloadWiped = false;
    int downloadChunk = 0;
    UnitFileContent unitFile;
    // User presets of the file being written, and those the unit has taken
    // whole: records before the one being written.
    int downloadPresets() const;
    int downloadedPresets() const;
    // The preset number (1..16) a store writes until the unit confirms it;
    // 0 with no store running.
    int storingPreset = 0;
    // How a transfer ended that the user must hear of once the link is down:
    // a download written whole, or a download, upload or store the link was
    // lost in. Told only when the link it happened on goes down.
    struct TransferEnd {
        enum Kind { DownloadDone, DownloadCut, DownloadCutUnconfirmed, UploadCut, StoreCut };
        Kind kind = DownloadDone;
        int count = 0;  // presets written, presets the unit holds, or the stored preset's number
        int of = 0;     // the file's presets
        std::uint64_t link = 0;
    };
    std::optional<TransferEnd> transferEnd;
    // Notes a download, upload or store still running as cut short; called
    // as the link goes down, before the transfer's state is ended.
    void noteCutTransfer();
    // A transfer is over once its link is: nothing of it waits any more.
    void endTransfers();
    // Tells the user how the last transfer ended, once.
    void reportTransferEnd();
    // A preset file going to the unit: done when the link has sent it all.
    bool fileSendActive = false;
    QTimer* fileSendWatch = nullptr;

    // Channel controls (FMainInputs.cpp, FMainOutputs.cpp).
    using Handler = void (TfmMain::*)(QObject*);
    void bindChannelControls();
    void bindInputs();
    void bindOutputs();
    // Names of a family: the prefix followed by each suffix.
    static QStringList FamilyNames(const QString& prefix, const QStringList& suffixes);
    void bindClicks(const QStringList& names, Handler handler);
    void bindChanges(const QStringList& names, Handler handler);
    void isGainInAChange(QObject* sender);
    void isGainInCChange(QObject* sender);
    void isMicVolChange(QObject* sender);
    // Caption by the button's state, then the polarity of its channel.
    void polarityClick(QObject* sender, const QString& onKey, const QString& offKey);
    void rzbInvInAClick(QObject* sender);
    void rzbFbtLevel0InAClick(QObject* sender);
    void rzbGateInAClick(QObject* sender);
    void rzbIn0Click(QObject* sender);
    void vrbMicAClick(QObject* sender);
    void vrbMicEqBypassClick(QObject* sender);
    void rzbMicLimitAddClick(QObject* sender);
    void rzbMicLimitSubClick(QObject* sender);
    void rzsLimitAddInCClick(QObject* sender);
    void rzsLimitSubInCClick(QObject* sender);
    void cvdMicLimitExit(QObject* sender);
    void cvdLimitInCExit(QObject* sender);
    void rzbMicLimitAddMouseDown(QObject* sender);
    void rzbMicLimitSubMouseDown(QObject* sender);
    void rzbMicLimitAddMouseUp(QObject* sender);
    void rzbMicLimitSubMouseUp(QObject* sender);
    void tmLimitUpTimer();
    void tmLimitDownTimer();
    void startRepeat(QObject* sender, const QString& timer);
    void stopRepeat(const QString& timer);
    void repeatTick(bool add);
    void limiterStep(QObject* sender, bool micGroup, int direction);
    void limiterTyped(QObject* sender, bool micGroup);
    int limiterLowerBound(int channel) const;
    // The focus leaves for the link button before a step of `stepped`.
    void moveFocusToLinkButton(const BitmapButton* stepped);
    void rzbPhaseOut1Click(QObject* sender);
    void rzbGainMuteOut1Click(QObject* sender);
    void rzbAllMuteClick(QObject* sender);
    void isCompThresholdOut1Change(QObject* sender);
    void rzbCompOut1Click(QObject* sender);
    void isLDelayOut1Change(QObject* sender);
    void isDelayOut2Change(QObject* sender);
    void isMicBalOut1Change(QObject* sender);
    void isDvdGainChange(QObject* sender);
    void udOut3AgcChangingEx(QObject* sender, int newPosition);
    void edOut3AgcExit(QObject* sender);
    // The send-on-release track bars held by a key, and by the mouse.
    QSet<const QObject*> keyHeldBars;
    QSet<const QObject*> mouseHeldBars;

    // Fill, work modes and curves (FMainFill.cpp, FMainModes.cpp,
    // FMainCurves.cpp).
    void bindCurveHandlers();
    void bindModeHandlers();
    // The parts of the refreshes that a full fill runs once for all: the
    // selection cleared without drawing, a channel's band or cut blocks
    // without the total, the outputs refilled without their redraw.
    void clearBandSelection(bool redraw);
    void designBands(int channel);
    void designCut(int channel, bool lowCut);
    bool refillOutputs(LUnitControl& model);
    // The controls' part of the full fill; false when a control was missing.
    bool fillAllControls(LUnitControl& model);
    // A typed value or a deferred change still on its way goes to the
    // layout in force before the work mode changes.
    void settleOutputEdits();
    // Deferred curve updates, one record per timer; a record serves one
    // channel (and band or cut) at a time.
    struct DeferredEq {
        int channel = -1;
        bool hasFreq = false, hasQ = false, hasGain = false;
        float freq = 0;
        float q = 0;
        double gain = 0;
    };
    struct DeferredCut {
        int channel = -1;
        bool lowCut = true;
        float freq = 0;
        int slope = 0;
    };
    struct DeferredMouse {
        int channel = -1;
        int band = -1;
        double gain = 0;
        float q = 0;
        float freq = 0;
        bool bypass = false;
        int type = 0;
    };
    DeferredEq deferredEq;
    DeferredCut deferredCut;
    DeferredMouse deferredMouse;
    // Brings the echo (7) or reverb (8) editor forward on the effect page,
    // as pressing its button does; false when the button is missing.
    bool showEffectEditor(int channel);

    // Band editing (FMainBands.cpp, FMainDrag.cpp, FMainCuts.cpp).
    void bindBandHandlers();
    // The band editors call nothing of a window that is being torn down.
    void unbindBandHandlers();
    void bindDragHandlers();
    void bindCutHandlers();
    // A selected-band bar's text and deferred change; kind 0 frequency,
    // 1 Q, 2 gain.
    void selectedBandBarChange(QObject* sender, int kind);
    // What a mouse release does, also for a release that never came.
    void endDrag();
    void dragCut(int channel, bool lowCut, int freqIndex);
    void dragBand(int channel, int band, int freqIndex, int gainIndex);
    // The type a band row shows; a type its list cannot show is the model's.
    int editedBandType(int channel, int band) const;
    // The controls of a channel's low cut (with its bypass button) or high
    // cut; none when one of them is missing.
    struct CutControls {
        TrackBar* bar = nullptr;
        QLineEdit* box = nullptr;
        ComboBox* slope = nullptr;
        BitmapButton* bypass = nullptr;
    };
    std::optional<CutControls> cutControls(int channel, bool lowCut) const;
    // The slope code the controls say: 0 while the bypass button is down,
    // else the chosen item + 1 (0 when none is chosen).
    static int SlopeCode(const CutControls& cut);
    void cutFrequencyChange(QObject* sender, bool lowCut);
    // A slope or the bypass changed: the cut is drawn at once, then stored.
    void cutSlopeChange(int channel, bool lowCut, bool bypassClick);
    // The drag's own writes into an editor, which must not store and send
    // the band a second time.
    bool dragWritesEditor = false;
    // The last pointer position a display handled, for all displays.
    QPoint lastPointer{-1, -1};
    // The display whose press picked the active handle.
    const QObject* dragDisplay = nullptr;
    SendTap sendTap;

    QScrollArea* scroll_ = nullptr;
    QWidget* canvas_ = nullptr;
    NameIndex names_;
};

extern TfmMain* fmMain;
