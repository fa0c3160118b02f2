/*
 * Starts the editor. It sets the application's name, icon and font, lets only one copy run per
 * user, and shows a splash while the main window and its dialogs are built. It then runs the event
 * loop and afterwards frees the dialogs. The dialogs live in global pointers and are created with
 * the main window as owner. CreateSecondaryWindows reports progress after each one, and
 * ReleaseSecondaryWindows deletes and nulls them once exec returns. RunEditor wraps the whole
 * start in CatchAtEntry, so an escaping exception is shown to the user.
 */
#include "mainwindow/Entry.h"

#include "dialogs/FAbout.h"
#include "dialogs/FAllpass.h"
#include "dialogs/FBbe.h"
#include "dialogs/FBbeInformation.h"
#include "dialogs/FBlock.h"
#include "dialogs/FComp.h"
#include "dialogs/FEchoFbEq.h"
#include "dialogs/FExciter.h"
#include "dialogs/FExit.h"
#include "dialogs/FFactory.h"
#include "dialogs/FHidData.h"
#include "dialogs/FInformation.h"
#include "dialogs/FIrCode.h"
#include "dialogs/FLink.h"
#include "dialogs/FLinkEnglish.h"
#include "dialogs/FLockPassWord.h"
#include "dialogs/FLockSetup.h"
#include "dialogs/FMemo.h"
#include "dialogs/FNetwork.h"
#include "dialogs/FPeqRst.h"
#include "dialogs/FProcess.h"
#include "dialogs/FRecallPreset.h"
#include "dialogs/FRs232Code.h"
#include "dialogs/FRs232CodeEnglish.h"
#include "dialogs/FRvb.h"
#include "dialogs/FStoreName.h"
#include "dialogs/FStorePreset.h"
#include "dialogs/FTest.h"
#include "dialogs/FWorkingStatus.h"
#include "dialogs/FWorkingStatusEnglish.h"
#include "link/PrivateFolder.h"
#include "mainwindow/FMain.h"
#include "platform/Application.h"
#include "platform/SingleInstance.h"
#include "platform/SplashScreen.h"

#include <QFile>
#include <QFont>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <memory>

namespace {
const QString kTitle = QStringLiteral("DSP Quavertone Editor");

// Stores the new window through the global pointer passed by reference and records its object
// name. The length of names then counts the windows made so far, which is the count step reports.
template <class T>
void Create(T*& global, QWidget* owner, QStringList& names)
{
    global = new T(owner);
    names << global->objectName();
}
}  // namespace

QStringList CreateSecondaryWindows(QWidget* owner, const std::function<void(int, int)>& progress)
{
    QStringList names;
    // Equals the number of Create calls below and is the denominator of the progress report.
    constexpr int total = 30;
    auto step = [&] {
        if (progress)
            progress(int(names.size()), total);
    };
    // The comma runs Create and then step, so progress advances once per window. After this first
    // line, progress gets done=1.
    Create(fmStorePreset, owner, names), step();
    Create(fmRecallPreset, owner, names), step();
    Create(fmStoreName, owner, names), step();
    Create(fmNetwork, owner, names), step();
    Create(fmLockPassWord, owner, names), step();
    Create(fmLockSetup, owner, names), step();
    Create(fmBlock, owner, names), step();
    Create(fmPeqRst, owner, names), step();
    Create(fmComp, owner, names), step();
    Create(fmProcess, owner, names), step();
    Create(fmAbout, owner, names), step();
    Create(fmFactory, owner, names), step();
    Create(fmExciter, owner, names), step();
    Create(fmMemo, owner, names), step();
    Create(fmExit, owner, names), step();
    Create(fmBbeInformation, owner, names), step();
    Create(fmInformation, owner, names), step();
    Create(fmIrCode, owner, names), step();
    Create(fmRs232CodeEnglish, owner, names), step();
    Create(fmLinkEnglish, owner, names), step();
    Create(fmLink, owner, names), step();
    Create(fmRs232Code, owner, names), step();
    Create(fmWorkingStatusEnglish, owner, names), step();
    Create(fmWorkingStatus, owner, names), step();
    Create(fmHidData, owner, names), step();
    Create(fmEchoFbEq, owner, names), step();
    Create(fmBbe, owner, names), step();
    Create(fmRvb, owner, names), step();
    Create(fmTest, owner, names), step();
    Create(fmAllpass, owner, names), step();
    // The exit dialog gets its callbacks into the main window only when the owner really is a
    // TfmMain; otherwise they stay unset.
    if (auto* main = qobject_cast<TfmMain*>(owner)) {
        fmExit->setExitConfirmed = [main](bool confirmed) { main->SetExitConfirmed(confirmed); };
        fmExit->closeMain = [main] { main->close(); };
    }
    return names;
}

// Each pointer is nulled after deletion, so later reads of the globals see null rather than a
// freed window. Because deleting null does nothing, a repeated call is harmless.
void ReleaseSecondaryWindows()
{
    delete fmStorePreset;
    fmStorePreset = nullptr;
    delete fmRecallPreset;
    fmRecallPreset = nullptr;
    delete fmStoreName;
    fmStoreName = nullptr;
    delete fmNetwork;
    fmNetwork = nullptr;
    delete fmLockPassWord;
    fmLockPassWord = nullptr;
    delete fmLockSetup;
    fmLockSetup = nullptr;
    delete fmBlock;
    fmBlock = nullptr;
    delete fmPeqRst;
    fmPeqRst = nullptr;
    delete fmComp;
    fmComp = nullptr;
    delete fmProcess;
    fmProcess = nullptr;
    delete fmAbout;
    fmAbout = nullptr;
    delete fmFactory;
    fmFactory = nullptr;
    delete fmExciter;
    fmExciter = nullptr;
    delete fmMemo;
    fmMemo = nullptr;
    delete fmExit;
    fmExit = nullptr;
    delete fmBbeInformation;
    fmBbeInformation = nullptr;
    delete fmInformation;
    fmInformation = nullptr;
    delete fmIrCode;
    fmIrCode = nullptr;
    delete fmRs232CodeEnglish;
    fmRs232CodeEnglish = nullptr;
    delete fmLinkEnglish;
    fmLinkEnglish = nullptr;
    delete fmLink;
    fmLink = nullptr;
    delete fmRs232Code;
    fmRs232Code = nullptr;
    delete fmWorkingStatusEnglish;
    fmWorkingStatusEnglish = nullptr;
    delete fmWorkingStatus;
    fmWorkingStatus = nullptr;
    delete fmHidData;
    fmHidData = nullptr;
    delete fmEchoFbEq;
    fmEchoFbEq = nullptr;
    delete fmBbe;
    fmBbe = nullptr;
    delete fmRvb;
    fmRvb = nullptr;
    delete fmTest;
    fmTest = nullptr;
    delete fmAllpass;
    fmAllpass = nullptr;
}

// Q_INIT_RESOURCE must stand outside any namespace; the icon lives in a
// static library, so nothing would pull its resource object in otherwise.
static void InitIconResources()
{
    Q_INIT_RESOURCE(icons);
}

// Runs after the Application is constructed, since the window icon and the application font are
// set on it.
void SetUpApplicationLook()
{
    // The application's name, not its display name: Qt would append a
    // display name to every window caption.
    QCoreApplication::setApplicationName(kTitle);
    // The desktop entry's name: the desktop shows the installed entry's
    // icon and name for the editor's windows.
    QGuiApplication::setDesktopFileName(QStringLiteral(QE_APP_ID));
    InitIconResources();
    QIcon icon;
    // One picture per size lets Qt pick the closest one for each place the icon is drawn.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    QFont font(QStringLiteral("DejaVu Sans"));
    // The second family gives Chinese text a font to fall back on.
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(11);
    QApplication::setFont(font);
}

namespace {

// Returns 0 without opening a window when another instance already holds the lock.
int Run(Application& app, const std::function<void(TfmMain*)>& onShown)
{
    // The lock and its socket live only in a folder of the user's own: in a
    // shared one, another user could keep the editor from starting or answer
    // for it.
    SingleInstance instance(QStringLiteral("editor"), QFile::decodeName(PrivateFolder(true).c_str()));
    if (!instance.Acquire()) {
        // The first instance answers only once its event loop runs, which on a
        // loaded machine can be seconds after it took the lock.
        const bool raised = instance.AskRunningToRaise(15000);
        std::fprintf(stderr, raised ? "DSP Quavertone Editor is already running; its window was brought to the front.\n"
                                    : "DSP Quavertone Editor is already running.\n");
        return 0;
    }
    // The editor still starts when it cannot serve; the warning only says that a later start will
    // not find it.
    if (!instance.Serving())
        std::fprintf(stderr,
                     "DSP Quavertone Editor: %s is not a folder of this user's alone (or its socket did not open); "
                     "a second start will not find this one.\n",
                     PrivateFolderPath().c_str());

    // The splash goes once the main window is up: hidden, it would still
    // hold its picture and its window's pixels (four times as many at 200 %).
    auto splash = std::make_unique<SplashScreen>();
    splash->show();
    // The splash starts at 0 and then moves from 10 to 100 as windows are built. For example, done
    // 15 of 30 gives 10 + 15*90/30 = 55, and done 30 gives 100.
    splash->SetProgress(0);

    std::unique_ptr<TfmMain> main(new TfmMain);
    // The global points at the main window, which the unique_ptr still owns, and is cleared only
    // after the dialogs are released.
    fmMain = main.get();
    CreateSecondaryWindows(main.get(), [&splash](int done, int total) {
        splash->SetProgress(10 + done * 90 / total);
    });

    // A second start's raise request restores or raises this window.
    instance.onRaiseRequest = [w = main.get()] { RaiseMainWindow(w); };

    main->show();
    // finish hides the splash once the main window is shown, and reset then frees it.
    splash->finish(main.get());
    splash.reset();
    if (onShown)
        QTimer::singleShot(0, main.get(), [&onShown, w = main.get()] { onShown(w); });
    const int rc = app.exec();
    // The dialogs are deleted before the main window they were created under, which is destroyed
    // when Run returns.
    ReleaseSecondaryWindows();
    fmMain = nullptr;
    return rc;
}

}  // namespace

// A minimized window is restored, and any other is raised. Both cases are then activated.
void RaiseMainWindow(QWidget* window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->raise();
    window->activateWindow();
}

int CatchAtEntry(const std::function<void()>& body, const std::function<void(const QString&)>& show)
{
    try {
        body();
    } catch (const std::exception& e) {
        // The exception's message is decoded from the local 8-bit encoding. A non-std exception
        // shows an empty string.
        show(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        show(QString());
    }
    return 0;
}

int RunEditor(int argc, char** argv, const std::function<void(TfmMain*)>& onShown)
{
    // The Application is built outside the guarded body, so it still exists when ShowException
    // reports a failure.
    Application app(argc, argv);
    return CatchAtEntry(
        [&] {
            SetUpApplicationLook();
            Run(app, onShown);
        },
        &Application::ShowException);
}
