#include "dialogs/FAbout.h"
#include "dialogs/FExit.h"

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
