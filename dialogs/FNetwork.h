#pragma once
// The link scan window: lists the places a unit may be (the attached USB
// unit first, then every serial port in natural order), has the main window
// try them one at a time and closes once a unit has identified itself.
// "Search again" restarts the scan; the demonstration button leaves the
// editor working on its local model.

#include "dialogs/ShellWindow.h"
#include "link/PortList.h"
#include "link/PortOpenError.h"

#include <functional>
#include <utility>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QComboBox;

// What the scan window needs of the main window.
class NetworkHost {
public:
    virtual ~NetworkHost() = default;
    virtual bool HasHidDevice() const = 0;
    virtual void SetPortName(const QString& name) = 0;
    virtual void ConnectCom() = 0;
    virtual void ConnectUsb() = 0;
    // A probe that ran out of time: when the address probe still runs, its
    // link is closed and true returned; a unit already past the probe stays.
    virtual bool AbandonProbe() = 0;
    virtual void EnableLinkControls() = 0;
    virtual QString GetLanguageText(const QString& key) const = 0;
    // USB units that are attached but could not be opened: path and errno.
    virtual std::vector<std::pair<QString, int>> RefusedUsbUnits() const { return {}; }
};

class TfmNetwork : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmNetwork(QWidget* owner = nullptr);

    void SetHost(NetworkHost* h) { host = h; }
    NetworkHost* Host() const { return host; }
    // The serial ports to try; ListSerialPorts unless the tests give another.
    void SetPortLister(std::function<std::vector<SerialPortInfo>()> lister) { portLister = std::move(lister); }

    void RestartScan();
    // The main window's verdict on the current step: 1 a unit identified
    // itself, 0 nothing usable there. Only the first verdict of a step counts.
    void SetLinkResult(int result);
    void LinkBroken();
    // A port of the scan could not be opened: the reason stays shown below
    // the progress until the next scan, while the scan goes on.
    void PortOpenFailed(const QString& port, const PortOpenError& error);
    QString ProblemText() const;
    bool IsLinkFound() const { return linkFound != 0; }
    QProgressBar* ScanBar() const { return pbScan; }
    QString StatusText() const;
    QString PositionText() const;
    QStringList Ports() const;
    int ScanIndex() const { return scanIndex; }
    bool ButtonsEnabled() const;

    void btnOKClick() { RestartScan(); }
    void btnExitClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StartScan();
    void FormShow();
    void RunStep();
    void tmConnectTimer();
    void tmLinkBrokenTimer();
    void tmWatchDogTimer();
    void tmRunComConnectTimer();
    void tmRunUsbConnectTimer();
    int StepCount() const;
    QString Text(const char* key) const;
    void ShowProblems();
    // The line that tells why a serial port or a USB unit could not be opened.
    QString OpenProblem(const QString& device, const PortOpenError& error, bool usb) const;

    NetworkHost* host = nullptr;
    std::function<std::vector<SerialPortInfo>()> portLister;
    QLabel* lblScan = nullptr;
    QLabel* lblDeviceID = nullptr;
    QLabel* lblProblem = nullptr;
    QComboBox* cbCOM = nullptr;
    QProgressBar* pbScan = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
    QTimer* tmConnect = nullptr;
    QTimer* tmLinkBroken = nullptr;
    QTimer* tmWatchDog = nullptr;
    QTimer* tmRunComConnect = nullptr;
    QTimer* tmRunUsbConnect = nullptr;
    int linkFound = 0;
    int scanIndex = 0;
    int usbSlot = 0;
    QStringList problems;
    // The current step has had its verdict.
    bool stepDone = true;
};

extern TfmNetwork* fmNetwork;
