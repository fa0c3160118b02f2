/*
 * Runs the link scan. StartScan lists the serial ports and adds one extra step when the host
 * reports a HID device; RunStep then asks the host to try each place in turn, USB first. The host
 * answers through SetLinkResult or LinkBroken, and single-shot timers then move to the next step,
 * close the window on a found unit, or re-enable the buttons with a no-device or link-broken
 * message. Ports that fail to open add lines to a problem list, which grows the window below the
 * progress bar. stepDone lets only a step's first verdict count, and the timers are stopped
 * whenever a scan restarts, breaks or is left.
 */
#include "dialogs/FNetwork.h"

#include "dialogs/FProcess.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

TfmNetwork* fmNetwork = nullptr;

namespace {
constexpr int kWidth = 359;
constexpr int kHeight = 150;
// Lines of port problems shown; more are counted in one last line.
constexpr int kProblemLines = 4;

// Every scan timer is single-shot, and each handler still stops its own timer before acting.
QTimer* MakeTimer(QObject* owner, const char* name, int ms)
{
    auto* t = new QTimer(owner);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(ms);
    t->setSingleShot(true);
    return t;
}
} // namespace

TfmNetwork::TfmNetwork(QWidget* owner) : ShellWindow(QStringLiteral("fmNetwork"), owner)
{
    // No close box or other title-bar buttons, and kept above other windows, so the user leaves it
    // through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFixedSize(kWidth, kHeight);
    lblScan = new QLabel(this);
    lblScan->setObjectName(QStringLiteral("lblScan"));
    lblScan->setGeometry(16, 14, 330, 20);
    lblDeviceID = new QLabel(this);
    lblDeviceID->setObjectName(QStringLiteral("lblDeviceID"));
    lblDeviceID->setGeometry(16, 40, 120, 20);
    lblProblem = new QLabel(this);
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    lblProblem->setWordWrap(true);
    lblProblem->setTextFormat(Qt::PlainText);
    lblProblem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblProblem->setStyleSheet(QStringLiteral("color: #a01010;"));
    lblProblem->hide();
    cbCOM = new QComboBox(this);
    cbCOM->setObjectName(QStringLiteral("cbCOM"));
    cbCOM->hide();
    pbScan = new QProgressBar(this);
    pbScan->setObjectName(QStringLiteral("pbScan"));
    pbScan->setGeometry(16, 66, 327, 18);
    pbScan->setTextVisible(false);
    // A range of 0..1 at value 0 shows an empty bar until RunStep sets the range to the step
    // count.
    pbScan->setRange(0, 1);
    pbScan->setValue(0);
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(40, 104, 120, 30);
    btnExit = new QPushButton(this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setGeometry(200, 104, 120, 30);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });

    // tmConnect and the run timers give a 100 ms pause before acting; tmWatchDog allows one second
    // for the USB probe.
    tmConnect = MakeTimer(this, "tmConnect", 100);
    tmLinkBroken = MakeTimer(this, "tmLinkBroken", 100);
    tmWatchDog = MakeTimer(this, "tmWatchDog", 1000);
    tmRunComConnect = MakeTimer(this, "tmRunComConnect", 100);
    tmRunUsbConnect = MakeTimer(this, "tmRunUsbConnect", 100);
    connect(tmConnect, &QTimer::timeout, this, &TfmNetwork::tmConnectTimer);
    connect(tmLinkBroken, &QTimer::timeout, this, &TfmNetwork::tmLinkBrokenTimer);
    connect(tmWatchDog, &QTimer::timeout, this, &TfmNetwork::tmWatchDogTimer);
    connect(tmRunComConnect, &QTimer::timeout, this, &TfmNetwork::tmRunComConnectTimer);
    connect(tmRunUsbConnect, &QTimer::timeout, this, &TfmNetwork::tmRunUsbConnectTimer);
    // Default lister; SetPortLister replaces it.
    portLister = [] { return ListSerialPorts(); };
}

QString TfmNetwork::Text(const char* key) const
{
    // Without a host, the key itself is shown.
    return host ? host->GetLanguageText(QString::fromLatin1(key)) : QString::fromLatin1(key);
}

QString TfmNetwork::StatusText() const { return lblScan->text(); }
QString TfmNetwork::PositionText() const { return lblDeviceID->text(); }
bool TfmNetwork::ButtonsEnabled() const { return btnOK->isEnabled() && btnExit->isEnabled(); }

QStringList TfmNetwork::Ports() const
{
    QStringList out;
    for (int i = 0; i < cbCOM->count(); ++i)
        out << cbCOM->itemText(i);
    return out;
}

// Steps are the listed serial ports plus one for the USB unit when present; for example, 3 ports
// and a HID device give 4 steps, with step 1 being USB.
int TfmNetwork::StepCount() const { return cbCOM->count() + usbSlot; }

void TfmNetwork::RestartScan()
{
    // Both buttons stay disabled during the scan; tmConnectTimer or tmLinkBrokenTimer enables them
    // again.
    btnOK->setEnabled(false);
    btnExit->setEnabled(false);
    StartScan();
}

void TfmNetwork::StartScan()
{
    // A scan still running is abandoned; its late verdicts no longer count.
    for (QTimer* t : {tmConnect, tmLinkBroken, tmWatchDog, tmRunComConnect, tmRunUsbConnect})
        t->stop();
    cbCOM->clear();
    if (portLister)
        for (const SerialPortInfo& p : portLister())
            cbCOM->addItem(QString::fromStdString(p.path));
    if (cbCOM->count() > 0)
        cbCOM->setCurrentIndex(0);
    linkFound = 0;
    problems.clear();
    // The USB step exists only when the host has a HID device; otherwise each refused USB unit is
    // reported as an open-stage failure with the usb flag set.
    usbSlot = host && host->HasHidDevice() ? 1 : 0;
    if (host && !usbSlot)
        for (const auto& [path, error] : host->RefusedUsbUnits()) {
            PortOpenError e;
            e.stage = PortOpenError::OPEN;
            e.error = error;
            problems << OpenProblem(path, e, true);
        }
    ShowProblems();
    // With nothing to try, stepDone blocks late verdicts, and tmConnect takes the no-device path:
    // scanIndex 0 fails its step-advance test, so the buttons come back.
    if (StepCount() == 0) {
        scanIndex = 0;
        stepDone = true;
        lblScan->setText(Text("SID_NO_DEVICE"));
        lblDeviceID->clear();
        tmConnect->start();
        return;
    }
    // scanIndex is 1-based and runs up to StepCount().
    scanIndex = 1;
    RunStep();
}

void TfmNetwork::RunStep()
{
    // Opens the step for a verdict; clearing linkFound keeps a previous step's result from closing
    // the window.
    stepDone = false;
    linkFound = 0;
    // Shows the position, for example "2/4".
    lblDeviceID->setText(QStringLiteral("%1/%2").arg(scanIndex).arg(StepCount()));
    pbScan->setRange(0, StepCount());
    pbScan->setValue(scanIndex);
    if (usbSlot && scanIndex == 1) {
        lblScan->setText(Text("SID_SCAN_USB"));
        tmWatchDog->start();
        tmRunUsbConnect->start();
        return;
    }
    // Maps the step to a combo row: with USB taking step 1, step 2 gives row 2-1-1 = 0; without
    // USB, step 1 gives row 0.
    const QString port = cbCOM->itemText(scanIndex - 1 - usbSlot);
    lblScan->setText(Text("SID_SCAN") + port + QStringLiteral(" ......"));
    if (host)
        host->SetPortName(port);
    // The first port is tried at once, the others after the last verdict
    // has been shown for a moment.
    if (scanIndex == 1) {
        if (host)
            host->ConnectCom();
    } else {
        // After a 100 ms pause, tmRunComConnectTimer calls ConnectCom for this port.
        tmRunComConnect->start();
    }
}

void TfmNetwork::SetLinkResult(int result)
{
    if (stepDone)
        return;
    stepDone = true;
    tmWatchDog->stop();
    linkFound = result;
    // tmConnect keeps the verdict on screen for 100 ms before tmConnectTimer acts on it; a
    // tmConnect already running is left as it is.
    if (!tmConnect->isActive())
        tmConnect->start();
}

void TfmNetwork::LinkBroken()
{
    // Ends the step with no unit and stops every timer except tmLinkBroken, so no pending step or
    // verdict runs after the break.
    linkFound = 0;
    stepDone = true;
    for (QTimer* t : {tmConnect, tmWatchDog, tmRunComConnect, tmRunUsbConnect})
        t->stop();
    if (!tmLinkBroken->isActive())
        tmLinkBroken->start();
    if (fmProcess && fmProcess->IsShowing())
        fmProcess->Close();
}

void TfmNetwork::PortOpenFailed(const QString& port, const PortOpenError& error)
{
    // A result that did not fail adds nothing.
    if (!error.Failed())
        return;
    problems << OpenProblem(port, error, false);
    ShowProblems();
}

QString TfmNetwork::OpenProblem(const QString& device, const PortOpenError& error, bool usb) const
{
    // The order of the tests picks the message: no access first (USB wording, or port wording with
    // the group, "dialout" when the error names none), then in use, then an open or setup failure
    // with the system reason.
    const QString reason = QString::fromLocal8Bit(error.ErrorText().c_str());
    if (error.NoAccess() && usb)
        return Text("SID_USB_NO_ACCESS").arg(device);
    if (error.NoAccess()) {
        const QString group = error.group.empty() ? QStringLiteral("dialout") : QString::fromStdString(error.group);
        return Text("SID_PORT_NO_ACCESS").arg(device, group);
    }
    if (error.InUse())
        return Text("SID_PORT_IN_USE").arg(device);
    if (error.stage == PortOpenError::OPEN)
        return Text("SID_PORT_OPEN_ERROR").arg(device, reason);
    return Text("SID_PORT_SETUP_ERROR").arg(device, reason);
}

QString TfmNetwork::ProblemText() const { return lblProblem->text(); }

void TfmNetwork::ShowProblems()
{
    // At most four lines are shown; for example, six problems give four lines and then "... +2".
    QStringList shown = problems.mid(0, kProblemLines);
    if (problems.size() > kProblemLines)
        shown << QStringLiteral("... +%1").arg(problems.size() - kProblemLines);
    lblProblem->setText(shown.join(QLatin1Char('\n')));
    lblProblem->setVisible(!problems.isEmpty());
    int extra = 0;
    if (!problems.isEmpty()) {
        // The label sits 327 pixels wide at kHeight - 4, and the window grows by its wrapped
        // height plus 8; with no problems it goes back to 359 by 150.
        const int width = kWidth - 32;
        extra = lblProblem->heightForWidth(width);
        lblProblem->setGeometry(16, kHeight - 4, width, extra);
        extra += 8;
    }
    setFixedSize(kWidth, kHeight + extra);
}

void TfmNetwork::tmConnectTimer()
{
    tmConnect->stop();
    // A found unit ends the scan by closing the window.
    if (linkFound == 1) {
        close();
        return;
    }
    // While steps remain, the next one runs; after the last step (for example scanIndex 4 of 4),
    // or with scanIndex 0 from an empty scan, the buttons return with the no-device text.
    if (scanIndex >= 1 && scanIndex < StepCount()) {
        ++scanIndex;
        RunStep();
        return;
    }
    btnOK->setEnabled(true);
    btnExit->setEnabled(true);
    lblScan->setText(Text("SID_NO_DEVICE"));
    lblDeviceID->clear();
}

void TfmNetwork::tmLinkBrokenTimer()
{
    tmLinkBroken->stop();
    btnOK->setEnabled(true);
    btnExit->setEnabled(true);
    lblScan->setText(Text("SID_LINK_BROKEN"));
    lblDeviceID->clear();
}

void TfmNetwork::tmWatchDogTimer()
{
    // If a verdict has already come in, the watchdog has nothing to end; if the host keeps a unit
    // that is already past the probe, no verdict is forced and the host's answer is awaited.
    tmWatchDog->stop();
    if (stepDone)
        return;
    // The USB probe took too long: it counts as nothing found there.
    if (!host || host->AbandonProbe())
        SetLinkResult(0);
}

void TfmNetwork::tmRunComConnectTimer()
{
    tmRunComConnect->stop();
    if (host)
        host->ConnectCom();
}

void TfmNetwork::tmRunUsbConnectTimer()
{
    tmRunUsbConnect->stop();
    if (host)
        host->ConnectUsb();
}

void TfmNetwork::showEvent(QShowEvent* event)
{
    ShellWindow::showEvent(event);
    // Only a show the program requests, not one from the window system, refreshes the language
    // texts.
    if (!event->spontaneous())
        FormShow();
}

void TfmNetwork::FormShow()
{
    setWindowTitle(Text("SID_CONNECT"));
    btnOK->setText(Text("SID_START_SCAN"));
    // The exit button is labelled as the demonstration choice.
    btnExit->setText(Text("SID_DEMO"));
}

void TfmNetwork::btnExitClick()
{
    // Leaving stops every timer so no late handler resumes a step, then hands link controls back
    // to the host before closing.
    for (QTimer* t : {tmConnect, tmLinkBroken, tmWatchDog, tmRunComConnect, tmRunUsbConnect})
        t->stop();
    if (host)
        host->EnableLinkControls();
    close();
}
