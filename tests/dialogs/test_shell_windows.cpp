#include "dialogs/FAbout.h"
#include "dialogs/FExit.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

TEST(ShellWindow, SecondModalShowWhileUpIsRefused)
{
    TfmAbout about;
    EXPECT_EQ(about.objectName(), "fmAbout");
    int nested = -1;
    // While the first modal show runs, a second one returns at once.
    QTimer::singleShot(0, &about, [&] {
        nested = about.ShowModal();
        about.accept();
    });
    EXPECT_EQ(about.ShowModal(), QDialog::Accepted);
    EXPECT_EQ(nested, QDialog::Rejected);
    EXPECT_FALSE(about.isVisible());
}

TEST(ShellWindow, AWindowClosedWhileItsModalRunUnwindsComesBackWhenShownAgain)
{
    // The scan window closes itself once a unit answered, but a window opened
    // modally inside its run (the read's progress) keeps that run from
    // returning; the link then breaks and the scan window is shown again.
    TfmAbout first;
    TfmAbout inner;
    bool upAgain = false;
    bool modalAgain = false;
    QTimer::singleShot(0, &first, [&] {
        first.close();
        QTimer::singleShot(0, &inner, [&] {
            first.ShowModal();
            upAgain = first.isVisible();
            inner.accept();
        });
        inner.ShowModal();
        // Once control is back in the first run, the window stays up, modal,
        // until it is closed.
        QTimer::singleShot(0, &first, [&] {
            modalAgain = first.isVisible() && QApplication::activeModalWidget() == &first;
            first.accept();
        });
    });
    EXPECT_EQ(first.ShowModal(), QDialog::Accepted);
    EXPECT_TRUE(upAgain);
    EXPECT_TRUE(modalAgain);
    EXPECT_FALSE(first.isVisible());
    EXPECT_FALSE(first.IsModalRunning());
}

TEST(ExitWindow, OkConfirmsAndClosesTheMainWindowCancelClears)
{
    TfmExit exit;
    bool confirmed = false;
    int closes = 0;
    exit.setExitConfirmed = [&](bool c) { confirmed = c; };
    exit.closeMain = [&] { ++closes; };
    exit.show();
    exit.btnCancel->click();
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(exit.isVisible());
    exit.show();
    exit.btnOK->click();
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(exit.isVisible());
}
