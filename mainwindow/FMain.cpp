#include "mainwindow/FMain.h"

#include "dialogs/FExit.h"
#include "dialogs/FRecallPreset.h"
#include "dialogs/FStorePreset.h"
#include "graphs/LMyFFTDraw.h"
#include "graphs/MyPEQGain.h"
#include "graphs/Plot.h"
#include "link/HidBackend.h"
#include "link/HidController.h"
#include "link/LComm.h"
#include "link/Lusb.h"
#include "dialogs/FLockPassWord.h"
#include "dialogs/FNetwork.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/ApplyLanguage.h"
#include "mainwindow/CatalogueBuilder.h"
#include "mainwindow/MainCatalogue.h"
#include "platform/ControlHooks.h"
#include "platform/Controls.h"
#include "platform/FileDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

TfmMain* fmMain = nullptr;

namespace {
const QString kTitle = QStringLiteral("DSP Quavertone Editor");
const QColor kCaptionWhite(0xFF, 0xFF, 0xFF);
const QColor kCaptionLime(0x00, 0xFF, 0x00);
// Curve displays in the order of the response-curve objects.
const char* const kPlotDisplays[12] = {"fftDrawInA",  "fftDrawInB",  "fftDrawInC", "fftDrawOut1",
                                       "fftDrawOut2", "fftDrawOut3", "fftDrawOut4", "fftDrawOut5",
                                       "fftDrawOut6", "fftGainInA",  "fftGainInC",  "fftGainOut5"};
// Canvas size at the design size: rzgMain's bottom and right edges.
constexpr int kCanvasWidth = 1115;
constexpr int kCanvasHeight = 40 + 629;
}

TfmMain::TfmMain(QWidget* owner) : QMainWindow(owner)
{
    setObjectName(QStringLiteral("fmMain"));
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("fmMainScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("fmMainCanvas"));
    canvas_->setAutoFillBackground(true);
    QPalette pal = canvas_->palette();
    pal.setColor(QPalette::Window, QColor(30, 34, 42));
    canvas_->setPalette(pal);
    canvas_->resize(kCanvasWidth, kCanvasHeight);
    scroll_->setWidget(canvas_);
    // The canvas holds what the layout places, a few pixels short of the
    // window's bottom and right edges (the design counts the outer size):
    // the area round it has the canvas's own colour, so the canvas meets
    // the window's edges.
    QWidget* viewport = scroll_->viewport();
    viewport->setBackgroundRole(QPalette::Window);
    viewport->setAutoFillBackground(true);
    viewport->setPalette(pal);
    setCentralWidget(scroll_);

    BuildControls(canvas_, MainControls(), names_);
    BuildMenu(menuBar(), MainMenuItems(), names_);
    buildTimers();
    buildDialogs();
    // The HID device controller's name; the controller itself is the link's.
    auto* hid = new QObject(this);
    hid->setObjectName(QStringLiteral("HidCtl"));
    names_.Add(hid);
    bindHandlers();
    bindEffects();
    buildLink();
    bindTransfers();
    bindChannelControls();
    bindMenu();
    FormCreate();
}

TfmMain::~TfmMain()
{
    // Controls that lose the focus or their held state while they are torn
    // down call nothing of a window that is gone.
    ControlHooks::ClearAll(canvas_);
    unbindBandHandlers();
    closeLinks();
    hidCtl.reset();
    if (fmNetwork && fmNetwork->Host() == networkHost.get())
        fmNetwork->SetHost(nullptr);
    if (fmLockPassWord)
        fmLockPassWord->onDisconnect = nullptr;
    if (GetMainServices() == this)
        SetMainServices(nullptr);
    if (GetDialogHost() == this)
        SetDialogHost(nullptr);
    if (fmMain == this)
        fmMain = nullptr;
}

void TfmMain::SetRecallPresetName(int row, const QString& name)
{
    if (fmRecallPreset)
        fmRecallPreset->SetPresetName(row, name);
}

void TfmMain::SetStorePresetName(int row, const QString& name)
{
    if (fmStorePreset)
        fmStorePreset->SetPresetName(row, name);
}

QTimer* TfmMain::Timer(const QString& name) const { return names_.Get<QTimer>(name); }

FileDialog* TfmMain::Dialog(const QString& name) const { return names_.Get<FileDialog>(name); }

void TfmMain::buildTimers()
{
    for (const TimerSpec& t : MainTimers()) {
        auto* timer = new QTimer(this);
        timer->setObjectName(t.name);
        timer->setInterval(t.interval);
        timer->setSingleShot(t.oneShot);
        if (t.enabledAtStart)
            timer->start();
        names_.Add(timer);
    }
}

void TfmMain::buildDialogs()
{
    for (const DialogSpec& d : MainDialogs()) {
        auto* dialog = new FileDialog(d.save ? FileDialog::Save : FileDialog::Open, d.filter, d.askOverwrite, this);
        dialog->setObjectName(d.name);
        names_.Add(dialog);
    }
}

void TfmMain::bindHandlers()
{
    static const char* const pageButtons[] = {"rzbMenuInA", "rzbMenuInC", "rzbMenuOut1", "rzbMenuOut2",
                                              "rzbMenuOut3", "rzbMenuOut4", "rzbMenuOut5", "rzbMenuGain"};
    for (const char* name : pageButtons)
        if (auto* b = Find<BitmapButton>(name))
            connect(b, &QAbstractButton::clicked, this, [this, b] { rzbMenuInAClick(b); });
    if (QTimer* t = Timer(QStringLiteral("tmStartConnect")))
        connect(t, &QTimer::timeout, this, &TfmMain::tmStartConnectTimer);
    for (const char* name : {"ChineseSimplified", "ChineseTraditional", "English"})
        if (auto* a = Find<QAction>(name))
            connect(a, &QAction::triggered, this, [this, a] {
                // The check mark is the handler's to move: undo Qt's own toggle.
                a->setChecked(!a->isChecked());
                ChineseSimplifiedClick(a);
            });
    bindCurveHandlers();
    bindModeHandlers();
    bindBandHandlers();
    bindDragHandlers();
    bindCutHandlers();
    if (auto* exit = Find<QAction>(QStringLiteral("Exit")))
        connect(exit, &QAction::triggered, this, [] {
            if (fmExit)
                fmExit->ShowModal();
        });
}

void TfmMain::FormCreate()
{
    // 1. Caption; the title text stays the application's name.
    setWindowTitle(kTitle + QStringLiteral(" V1.0"));
    // 2. The single-instance rule is kept by the entry, before any window is
    //    created (our own instance lock rather than a search of window titles).
    // 3.
    SetLinkWatchdogLimit(5);
    unitAddress = 0;
    activeHandle = -1;
    currentPage = kGainPage;
    // 4. The gain page is the one page shown at start.
    if (auto* g = Find<QWidget>(QStringLiteral("rzgFftGain")))
        g->setVisible(true);
    if (auto* g = Find<QWidget>(QStringLiteral("rzgParamGain")))
        g->setVisible(true);
    // 5. The design size, or the screen's available area where that is
    //    smaller.
    resize(kDesignWidth, kDesignHeight);
    fitToScreen();
    if (auto* preset = Find<QWidget>(QStringLiteral("rzgPreset")))
        preset->move(preset->x(), 562);
    // Setting the size runs the resize handler at once, as it does later.
    FormResize();
    // 6.
    for (int i = 0; i < 12; ++i)
        if (auto* display = Find<LMyFFTDraw>(kPlotDisplays[i]))
            plots[std::size_t(i)] = std::make_unique<Plot>(display);
    // 7.
    unitControl = std::make_unique<LUnitControl>();
    SetMainServices(this);
    SetDialogHost(this);
    // 8.
    texts.setLanguage(LanguageTexts::kChineseGB);
    language = texts.language();
    if (auto* a = Find<QAction>(QStringLiteral("ChineseSimplified")))
        a->setChecked(true);
    if (auto* a = Find<QAction>(QStringLiteral("ChineseTraditional")))
        a->setChecked(false);
    if (auto* a = Find<QAction>(QStringLiteral("English")))
        a->setChecked(false);
    // 9. Every control from the model's defaults, with sending suppressed.
    //    The fill never changes which page is shown.
    RefreshEqPage();
    updatingControls = true;
    UpdateAllControls();
    updatingControls = false;
    // 10.
    if (auto* g = Find<QWidget>(QStringLiteral("rzgFftGain")))
        g->raise();
    if (auto* g = Find<QWidget>(QStringLiteral("rzgParamGain")))
        g->raise();
    // 11. to 13.
    gainViewReverb = false;
    RefreshGainViews();
    // 14. The search for the unit begins 300 ms after the window exists.
    if (QTimer* t = Timer(QStringLiteral("tmStartConnect")); t && !t->isActive())
        t->start();
}

void TfmMain::grantExtraResend()
{
    // Long re-layouts may hold up the replies: the serial link may resend
    // once more and the watchdog starts counting afresh.
    if (!commLink)
        return;
    commLink->SetExtraResends(1);
    watchdogCount = 0;
}

void TfmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    // Shown, the window knows its screen and the frame round it; on another
    // screen it fits that one.
    fitToScreen();
    if (QWindow* handle = windowHandle(); handle && !screenFollowed) {
        screenFollowed = true;
        connect(handle, &QWindow::screenChanged, this, [this] { fitToScreen(); });
    }
    FormShow();
}

namespace {
// The window system keeps sizes in device pixels and hands them out in
// logical ones, rounded: a logical length stands for any device length
// within half a logical pixel of it.
int FewestDevicePixels(int logical, qreal ratio)
{
    return std::max(0, static_cast<int>(std::ceil((logical - 0.5) * ratio - 1e-9)));
}
int MostDevicePixels(int logical, qreal ratio)
{
    return std::max(0, static_cast<int>(std::ceil((logical + 0.5) * ratio - 1e-9)) - 1);
}
// The largest logical length that covers no more than `device` pixels.
int LogicalWithin(int device, qreal ratio)
{
    return std::max(0, static_cast<int>(std::floor(device / ratio + 1e-9)));
}
// The largest logical offset whose device pixels are at most `device`, or 0.
int OffsetWithin(int device, qreal ratio)
{
    int offset = std::max(0, static_cast<int>(std::floor((device + 1) / ratio)));
    while (offset > 0 && MostDevicePixels(offset, ratio) > device)
        --offset;
    return offset;
}
}  // namespace

QMargins TfmMain::frameMargins() const
{
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

void TfmMain::fitToScreen()
{
    QScreen* s = screen();
    if (!s)
        return;
    // At a fractional scale the logical area is rounded, up as often as
    // down: the room is counted in device pixels, the fewest the area may
    // have less the most the frame may take, so the window never reaches
    // past the area by a device pixel.
    const qreal ratio = s->devicePixelRatio();
    const QRect area = s->availableGeometry();
    const QMargins margins = frameMargins();
    fittedMargins = margins;
    const QSize room(LogicalWithin(FewestDevicePixels(area.width(), ratio) - MostDevicePixels(margins.left(), ratio)
                                       - MostDevicePixels(margins.right(), ratio),
                                   ratio),
                     LogicalWithin(FewestDevicePixels(area.height(), ratio) - MostDevicePixels(margins.top(), ratio)
                                       - MostDevicePixels(margins.bottom(), ratio),
                                   ratio));
    const QSize fitted = size().boundedTo(room);
    if (fitted != size())
        resize(fitted);
    if (!isVisible())
        return;
    // A window the window system placed partly off the area comes onto it,
    // counted in device pixels too: the frame's offset from the area's edge
    // may take only what the area has beyond the most the frame and the
    // window may cover.
    const QRect placed = frameGeometry();
    auto within = [ratio](int offset, int areaLength, int before, int length, int after) {
        const int spare = FewestDevicePixels(areaLength, ratio) - MostDevicePixels(before, ratio)
            - MostDevicePixels(length, ratio) - MostDevicePixels(after, ratio);
        return std::clamp(offset, 0, OffsetWithin(spare, ratio));
    };
    const int x = area.left()
        + within(placed.left() - area.left(), area.width(), margins.left(), fitted.width(), margins.right());
    const int y = area.top()
        + within(placed.top() - area.top(), area.height(), margins.top(), fitted.height(), margins.bottom());
    if (x != placed.left() || y != placed.top())
        move(x, y);
}

void TfmMain::refitOnNewFrame()
{
    // A window manager frames the window only after it is shown, so the
    // first fit counted no frame: fit again once the frame is known. Only
    // a new frame refits, so the user stays free to move the window.
    if (!isVisible() || frameMargins() == fittedMargins || refitQueued)
        return;
    refitQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refitQueued = false;
            if (isVisible() && frameMargins() != fittedMargins)
                fitToScreen();
        },
        Qt::QueuedConnection);
}

void TfmMain::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    refitOnNewFrame();
}

void TfmMain::FormShow() { ApplyLanguage(); }

void TfmMain::ApplyLanguage()
{
    LanguageCaptionState state;
    state.unitIdentified = identified;
    // Identification comes from the link, the working status and the
    // microphone mode from the model, the rest from the buttons' states.
    auto down = [this](const char* name) {
        auto* b = Find<BitmapButton>(name);
        return b && b->IsDown();
    };
    if (unitControl) {
        state.micAWord = unitControl->GetMicA();
        state.workStatus = unitControl->GetWorkStatus();
    }
    state.micABLit = down("vrbMicAB");
    state.invInADown = down("rzbInvInA");
    state.invInBDown = down("rzbInvInB");
    state.gateInADown = down("rzbGateInA");
    state.gateInBDown = down("rzbGateInB");
    state.gateInCDown = down("rzbGateInC");
    for (int k = 0; k < 4; ++k)
        state.phaseOutDown[k] = down(QStringLiteral("rzbPhaseOut%1").arg(k + 1).toLatin1().constData());
    state.echoStereoDown = down("rzbEchoStereo");
    ApplyLanguageTexts(this, texts, state, [](QObject* editor, const QStringList& types, const QString& bypass) {
        auto* peq = qobject_cast<TMyPEQGain*>(editor);
        if (!peq)
            return;
        for (int i = 0; i < types.size() && i < 5; ++i)
            peq->SetEqTypeString(types[i], i);
        peq->SetBypassString(bypass);
        peq->ChangeLanguage();
    });
}

void TfmMain::ChineseSimplifiedClick(QAction* sender)
{
    SelectLanguageByTag(this, texts, sender->data().toInt(), [this] { ApplyLanguage(); });
    language = texts.language();
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    if (!exitConfirmed) {
        // Ask first; the window stays open.
        if (fmExit && !fmExit->isVisible())
            fmExit->show();
        event->ignore();
        return;
    }
    // Confirmed: no exit window again; the link objects are closed here once
    // they exist, then the program ends.
    if (fmExit)
        fmExit->hide();
    closeLinks();
    event->accept();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

QString TfmMain::pageSuffix(int page) const
{
    if (page == kGainPage)
        return QStringLiteral("Gain");
    if (page >= 3)
        return QStringLiteral("Out") + QChar('.' + page);
    if (page == 0) {
        auto* micB = Find<LightButton>(QStringLiteral("vrbMicB"));
        if (micB && micB->IsLit())
            return QStringLiteral("InB");
    }
    return QStringLiteral("In") + QChar('A' + page);
}

QString TfmMain::pageButtonName(int page) const
{
    if (page == kGainPage)
        return QStringLiteral("rzbMenuGain");
    if (page >= 3)
        return QStringLiteral("rzbMenuOut") + QChar('.' + page);
    return QStringLiteral("rzbMenuIn") + QChar('A' + page);
}

void TfmMain::rzbMenuInAClick(QObject* sender)
{
    auto* button = qobject_cast<BitmapButton*>(sender);
    if (!button)
        return;
    const int p = button->Tag();
    if (p == currentPage)
        return;
    grantExtraResend();
    const QString oldSuffix = pageSuffix(currentPage);
    auto* oldButton = Find<BitmapButton>(pageButtonName(currentPage));
    auto* oldParam = Find<QWidget>(QStringLiteral("rzgParam") + oldSuffix);
    auto* oldFft = Find<QWidget>(QStringLiteral("rzgFft") + oldSuffix);
    if (!oldButton || !oldParam || !oldFft)
        return;
    oldButton->SetCaptionColor(kCaptionWhite);
    const QString newSuffix = pageSuffix(p);
    auto* newParam = Find<QWidget>(QStringLiteral("rzgParam") + newSuffix);
    auto* newFft = Find<QWidget>(QStringLiteral("rzgFft") + newSuffix);
    if (!newParam || !newFft)
        return;
    button->SetCaptionColor(kCaptionLime);
    newParam->raise();
    newParam->setVisible(true);
    newFft->setVisible(true);
    oldParam->setVisible(false);
    oldFft->setVisible(false);
    newFft->raise();
    if (p == 0 || p == 1) {
        for (const char* name : {"vrbMicA", "vrbMicB", "vrbMicAB"})
            if (auto* w = Find<QWidget>(name))
                w->raise();
    }
    if (p == kGainPage)
        RefreshGainViews();
    currentPage = p;
    if (p >= 3 && p <= 6) {
        for (const char* name : {"vrbHiModeAuto", "vrbHiModeManual", "vrbHiModeVoice", "vrbHiModeDance"})
            if (auto* w = Find<QWidget>(name))
                w->raise();
        if (p != 5)
            if (auto* w = Find<QWidget>(QStringLiteral("vrbMicEqBypass")))
                w->raise();
    }
}

void TfmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
    refitOnNewFrame();
}

void TfmMain::FormResize()
{
    grantExtraResend();
    const int width = this->width();
    const int height = this->height();
    const bool autoScroll = width < kDesignWidth || height < kDesignHeight;
    scroll_->setHorizontalScrollBarPolicy(autoScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(autoScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int e = height >= kDesignHeight ? height - kDesignHeight : 0;
    const int s = e / 8;
    const int w = width >= kDesignWidth ? width - kDesignWidth : 0;

    auto setTop = [this](const QString& name, int top) -> bool {
        auto* c = Find<QWidget>(name);
        if (c)
            c->move(c->x(), top);
        return c;
    };
    auto setLeft = [this](const QString& name, int left) -> bool {
        auto* c = Find<QWidget>(name);
        if (c)
            c->move(left, c->y());
        return c;
    };
    auto setHeight = [this](const QString& name, int h) {
        if (auto* c = Find<QWidget>(name))
            c->resize(c->width(), h);
    };
    auto setWidth = [this](const QString& name, int wd) {
        if (auto* c = Find<QWidget>(name))
            c->resize(wd, c->height());
    };

    // Heights and tops.
    for (int c = 0; c <= 6; ++c)
        for (int k = 0; k < 9; ++k)
            if (!setTop(kScaleLabelPrefixes[k] + ChannelSuffix(c), kScaleLabelTops[k] + k * s))
                return;
    static const char* const upper[] = {"rzgFftGain", "rzgFftInA", "rzgFftInB", "rzgFftInC", "rzgFftOut1",
                                        "rzgFftOut2", "rzgFftOut3", "rzgFftOut4", "rzgFftOut5"};
    static const char* const lower[] = {"rzgParamGain", "rzgParamInA", "rzgParamInB", "rzgParamInC", "rzgParamOut1",
                                        "rzgParamOut2", "rzgParamOut3", "rzgParamOut4", "rzgParamOut5"};
    static const char* const displays[] = {"fftGainInA",  "fftGainInC",  "fftGainOut5", "fftDrawInA",
                                           "fftDrawInB",  "fftDrawInC",  "fftDrawOut1", "fftDrawOut2",
                                           "fftDrawOut3", "fftDrawOut4", "fftDrawOut5", "fftDrawOut6"};
    setHeight(QStringLiteral("rzgMain"), 629 + e);
    for (const char* n : upper)
        setHeight(n, 260 + e);
    for (const char* n : displays)
        setHeight(n, 231 + e);
    for (int c = 0; c <= 6; ++c)
        setHeight(QStringLiteral("pbLevelBackup") + ChannelSuffix(c), 210 + e);
    setHeight(QStringLiteral("imRightUpBase"), 232 + e);
    setHeight(QStringLiteral("imLeftUpBase"), 232 + e);
    setTop(QStringLiteral("imRightDownBase"), 232 + e);
    setTop(QStringLiteral("imLeftDownBase"), 232 + e);
    for (const char* n : lower)
        setTop(n, 268 + e);
    setTop(QStringLiteral("rzgPreset"), 562 + e);

    // Widths and lefts. The band behind the page bar follows the window in
    // both directions and never gets narrower than the design.
    setWidth(QStringLiteral("sHeadBase"), std::max(width, kDesignWidth) - 8);
    for (int c = 0; c <= 6; ++c)
        for (int k = 0; k < 9; ++k)
            if (!setLeft(kScaleLabelPrefixes[k] + ChannelSuffix(c), 1046 + w))
                return;
    setLeft(QStringLiteral("rzbMenuLink"), 1027 + w);
    setWidth(QStringLiteral("rzgFunction"), 1112 + w);
    setWidth(QStringLiteral("rzgMain"), 1112 + w);
    for (const char* n : upper)
        setWidth(n, 1112 + w);
    setLeft(QStringLiteral("lbFftGainInA"), 557 + 2 * w / 3 - w / 7);
    setLeft(QStringLiteral("lbFftGainInC"), 203 + w / 3 - w / 7);
    setLeft(QStringLiteral("lbFftGainOut5"), 912 + w - w / 7);
    setLeft(QStringLiteral("vrbFftGainMicA"), 500 + 2 * w / 3 - w / 7);
    setLeft(QStringLiteral("vrbFftGainMicB"), 600 + 2 * w / 3 - w / 7);
    setLeft(QStringLiteral("vrbFftGainEcho"), 850 + w - w / 7);
    setLeft(QStringLiteral("vrbFftGainReverb"), 950 + w - w / 7);
    setLeft(QStringLiteral("fftGainInA"), 377 + w / 3);
    setLeft(QStringLiteral("fftGainInC"), 23);
    setLeft(QStringLiteral("fftGainOut5"), 732 + 2 * w / 3);
    for (const char* n : {"fftGainInA", "fftGainInC", "fftGainOut5"})
        setWidth(n, 360 + w / 3);
    for (int c = 0; c <= 6; ++c) {
        setWidth(QStringLiteral("fftDraw") + ChannelSuffix(c), 1030 + w);
        setLeft(QStringLiteral("pbLevelBackup") + ChannelSuffix(c), 1070 + w);
    }
    for (const char* c : {"InA", "InB", "Out1", "Out2", "Out3", "Out4"}) {
        setLeft(QStringLiteral("vrbEqReset") + c, 817 + w);
        setLeft(QStringLiteral("vrbEqShowAll") + c, 923 + w);
    }
    if (width < kDesignWidth) {
        setLeft(QStringLiteral("lbFftChannelOut5"), 60);
        setLeft(QStringLiteral("lbFftParamOut5"), 112);
    }
    setLeft(QStringLiteral("vrbEqResetOut5"), 368 + w / 2);
    setLeft(QStringLiteral("vrbEqShowAllOut5"), 432 + w / 2);
    setWidth(QStringLiteral("fftDrawOut5"), 540 + w / 2);
    setLeft(QStringLiteral("fftDrawOut6"), 552 + w / 2);
    setLeft(QStringLiteral("lbFftChannelOut6"), 598 + w / 2);
    setLeft(QStringLiteral("lbFftParamOut6"), 650 + w / 2);
    setLeft(QStringLiteral("vrbEqResetOut6"), 906 + w);
    setLeft(QStringLiteral("vrbEqShowAllOut6"), 970 + w);
    setWidth(QStringLiteral("fftDrawOut6"), 540 + w / 2);
    setLeft(QStringLiteral("imRightUpBase"), 1077 + w);
    setLeft(QStringLiteral("imRightDownBase"), 1077 + w);
    setWidth(QStringLiteral("imLeftUpBase"), 1082 + w);
    setWidth(QStringLiteral("imLeftDownBase"), 1082 + w);
    for (const char* n : lower)
        setLeft(n, 20 + w / 2);
    setLeft(QStringLiteral("rzgPreset"), 10 + w / 2);
    setLeft(QStringLiteral("vrbHiModeAuto"), 416 + w / 2);
    setLeft(QStringLiteral("vrbHiModeManual"), 476 + w / 2);
    setLeft(QStringLiteral("vrbHiModeVoice"), 536 + w / 2);
    setLeft(QStringLiteral("vrbHiModeDance"), 596 + w / 2);
    setLeft(QStringLiteral("vrbMicEqBypass"), 680 + w);
    setLeft(QStringLiteral("vrbMicA"), 462 + w / 2);
    setLeft(QStringLiteral("vrbMicB"), 514 + w / 2);
    setLeft(QStringLiteral("vrbMicAB"), 567 + w / 2);

    // The canvas holds everything laid out; rzgMain is not hidden and shown
    // again, which would drop the keyboard focus.
    canvas_->resize(kCanvasWidth + w, kCanvasHeight + e);
}
