// Pictures of the output pages and the gain page after edits, in both
// languages, for a person to look at; written only when QE_SCREENSHOT_DIR
// names a folder, skipped otherwise.
#include "ChannelFixture.h"

#include <QAction>
#include <QDir>

// Runs only when QE_SCREENSHOT_DIR names a folder. The edits go through the same bars, buttons and
// up-down a user would touch, so the pictures show what the handlers write.
TEST_F(ChannelTest, PicturesAfterEdits)
{
    const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QE_SCREENSHOT_DIR to write the pictures";
    // Edits on every family of these pages.
    Model().SetLimit(2, 80);
    // The limit of channel 2 is set in the model before any control moves, so the moves and limit
    // clicks that follow start from it.
    Move("isMicVol", 35);
    Click("rzbMicLimitSub");
    Move("isGainBackupInC", 60);
    Click("rzsLimitSubBackupInC");
    Move("isGainBackupOut5", 45);
    Click("rzsLimitAddBackupOut5");
    Click("rzbBackupIn3");
    for (int n = 1; n <= 4; ++n) {
        const QString out = QString::number(n);
        // Each output page gets its own values. With n = 2, the Backup mic balance of Out2 goes to
        // 70, its music balance to 40, its echo balance to 20 and its reverb balance to 86, so the
        // pages can be told apart in the pictures.
        Move(("isMicBalBackupOut" + out).toLatin1(), 90 - 10 * n);
        Move(("isMusicBalOut" + out).toLatin1(), 30 + 5 * n);
        Move(("isEchoBalBackupOut" + out).toLatin1(), 10 * n);
        Move(("isRvbBalOut" + out).toLatin1(), 100 - 7 * n);
        Move(("isCompThresholdOut" + out).toLatin1(), -70 + 25 * n);
    }
    Click("rzbGainMuteOut2");
    Click("rzbGainMuteBackupOut4");
    Click("rzbPhaseOut1");
    Click("rzbPhaseOut3");
    Move("isLDelayOut1", 1200);
    Move("isRDelayOut1", 2400);
    Move("isDelayOut2", 480);
    Move("isDelayOut3", 4800);
    Move("isLDelayOut4", 96);
    Move("isRDelayOut4", 3333);
    // Two steps down on the AGC up-down, so its text is not at its starting value.
    Get<UpDown>("udOut3Agc")->Step(-1);
    Get<UpDown>("udOut3Agc")->Step(-1);
    Click("rzbAllMute");
    const struct {
        const char* button;
        const char* file;
    } pages[] = {{"rzbMenuGain", "edited-gain.png"}, {"rzbMenuOut1", "edited-lr.png"},
                 {"rzbMenuOut2", "edited-center.png"}, {"rzbMenuOut3", "edited-woofer.png"},
                 {"rzbMenuOut4", "edited-aux.png"}};
    // Chinese first, then English. The English files get the "en-" prefix so that the two sets do
    // not overwrite each other.
    for (const char* language : {"ChineseSimplified", "English"}) {
        Get<QAction>(language)->trigger();
        const QString prefix = QString(language) == "English" ? "en-" : "";
        for (const auto& p : pages) {
            ShowPage(p.button);
            // The deferred curve updates must have fired before the grab, or the picture could
            // show curves from before the edits.
            ASSERT_TRUE(DeferredTimersFired());
            EXPECT_TRUE(main->grab().save(QDir(dir).filePath(prefix + p.file))) << p.file;
        }
    }
}
