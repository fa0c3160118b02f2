// The main editor window: every control of the unit's parameters, built from
// the catalogue tables, with its page switching and its layout on resize.
#pragma once

#include "link/MainServices.h"
#include "mainwindow/LanguageTexts.h"
#include "platform/Finder.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <memory>

class QScrollArea;
class QTimer;
class FileDialog;
class BitmapButton;
class GroupBox;
class LUnitControl;
class Plot;

class TfmMain : public QMainWindow, public MainServices {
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
    QString GetLanguageText(const QString& key) const { return texts.GetLanguageText(key); }
    void SetLinkWatchdogLimit(int ticks) { watchdogLimit = ticks; }
    void SetExitConfirmed(bool confirmed) { exitConfirmed = confirmed; }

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

    // Handlers bound by name in the catalogue.
    void rzbMenuInAClick(QObject* sender);
    void FormResize();
    void ApplyLanguage();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void buildTimers();
    void buildDialogs();
    void bindHandlers();
    // Names of the page's button and groups (page 0 follows vrbMicB).
    QString pageSuffix(int page) const;
    QString pageButtonName(int page) const;
    void refreshGainViews();
    // Extra resend for the serial link and a fresh watchdog count, done by
    // the page switch and the resize.
    void grantExtraResend();
    void tmStartConnectTimer();
    void ChineseSimplifiedClick(QAction* sender);

    // State shared by the window's handlers.
    std::unique_ptr<LUnitControl> unitControl;
    std::array<std::unique_ptr<Plot>, 12> plots;
    LanguageTexts texts;
    int activeHandle = -1;
    int currentPage = kGainPage;
    bool updatingControls = false;
    bool exitConfirmed = false;
    QString language;
    bool gainViewReverb = false;
    bool gainViewMicB = false;
    int autoRepeatTag = 0;
    int unitAddress = 0;
    int watchdogLimit = 5;
    int watchdogCount = 0;

    QScrollArea* scroll_ = nullptr;
    QWidget* canvas_ = nullptr;
    NameIndex names_;
};

extern TfmMain* fmMain;
