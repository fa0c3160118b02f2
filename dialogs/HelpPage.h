// The help pages: scrolling windows with a fixed document (the connection
// steps, the RS-232 command codes, the working status, the infrared codes).
// The pages are one family; each differs only in its constants
// and in its content.
#pragma once

#include "dialogs/ShellWindow.h"

#include <QSize>

class QLabel;
class QScrollArea;

struct HelpPageSpec {
    const char* name;         // the window's name, as fmLink
    const char* captionKey;   // language key of the caption at show
    const char* formCaption;  // caption until the first showing
    QSize createSize;         // size at creation
    QSize closeSize;          // size every showing starts from once closed
    int centringWidth;        // the content is centred in windows this wide or wider
    int margin;               // left of the content in narrower windows
    int contentWidth;
    bool centredOnMain;       // else centred on the desktop
    // The page's rich text, or nullptr for the picture page, which shows the
    // text of its caption key as its title.
    QString (*content)();
};

class HelpPage : public ShellWindow {
    Q_OBJECT
public:
    HelpPage(const HelpPageSpec& constants, QWidget* owner);

    static constexpr int kLineStep = 30;

    // The first content component: RTFLabel, or AdvOfficeImage on the
    // picture page; every other picture takes its left.
    QWidget* Content() const;
    QScrollArea* ScrollBox() const { return scroll_; }
    const HelpPageSpec& Constants() const { return constants_; }

    // Centres the content in the window's outer width.
    void FormResize();
    // Page Up/Down scroll by the window's outer height, the arrow keys by a
    // line; other keys do nothing. True when the key was one of them.
    bool FormKeyDown(int key);
    void FormMouseWheelUp();
    void FormMouseWheelDown();
    // Back to the close size in the normal state, so every showing starts so.
    void FormClose();

    void done(int result) override;

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollBy(int dx, int dy);

    HelpPageSpec constants_;
    QScrollArea* scroll_ = nullptr;
    QWidget* page_ = nullptr;
    QLabel* content_ = nullptr;
    int wheelRest_ = 0;
};
