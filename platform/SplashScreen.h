// Start-up picture shown while the windows are created.
#pragma once

#include <QSplashScreen>

class SplashScreen : public QSplashScreen {
    Q_OBJECT
public:
    SplashScreen();
    void SetProgress(int percent);
    int Progress() const { return progress_; }

protected:
    void drawContents(QPainter* painter) override;

private:
    int progress_ = 0;
};
