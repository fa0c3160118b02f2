// The unit's whole memory to a ".unt" file and back into another unit.
#include "E2eFixture.h"

#include "PresetE2e.h"

#include "common/FileTraps.h"
#include "tools/unit-sim/VariedBlock.h"

#include <random>

namespace {

// A preset of its own for each slot, as a unit may hold it: every byte the
// editor carries a value of its own, the others past the end of their
// controls where the unit may hold that; its name and its first band's gain.
BSTM SlotPattern(int slot)
{
    BSTM block = UnitMemoryBlock(1 + slot % 2);
    const QByteArray name = QString::asprintf("SLOT%03d", slot).toLatin1();
    std::copy(name.begin(), name.end(), block.begin() + 1);
    block[0] = static_cast<std::uint8_t>(slot);
    block[BlockLayout::InputBase(0)] = static_cast<std::uint8_t>(100 + slot);
    return block;
}

} // namespace

class UnitFileE2eTest : public PresetE2eTest {
protected:
    // Slots U01, U05, U16 and the 17th memory slot hold presets of their own.
    void FillUnit()
    {
        for (int s : {0, 4, 15, 16})
            sim.StoreSlot(s, SlotPattern(s));
        BSTM info(19);
        for (std::size_t i = 0; i < info.size(); ++i)
            info[i] = static_cast<std::uint8_t>(0x40 + i);
        sim.SetUnitInfo(info);  // first byte non-zero: slot 17 is in use
    }

    // Upload through the File menu into `name`; true once the file is there.
    bool Upload(const QString& name)
    {
        files["sdSaveUnit"] = dir.filePath(name);
        main->Find<QAction>("Upload")->trigger();
        return WaitFor([this] { return !main->IsUploading() && !main->Timer("tmUpload")->isActive(); });
    }

    // A filled unit, linked and read, uploaded into good.unt; the file's
    // bytes, or nothing when any step failed.
    QByteArray UploadAGoodFile()
    {
        FillUnit();
        StartSerialUnit();
        if (!WaitReadDone() || !Upload("good.unt"))
            return {};
        return ReadAll(dir.filePath("good.unt"));
    }

    // Download through the File menu; watches the progress window and the
    // disabled main window while it runs. True once the link was dropped.
    bool Download(const QString& path, bool& sawProgress, bool& sawDisabled)
    {
        files["odOpenUnit"] = path;
        main->Find<QAction>("Download")->trigger();
        return WaitFor(
            [&] {
                sawProgress |= fmProcess->IsShowing();
                sawDisabled |= !main->isEnabled();
                if (fmProcess->IsShowing() && !main->isEnabled() && !ProgressDrawsEnabled())
                    progressGreyed = true;
                return !main->IsDownloading() && !main->HasLink();
            },
            60000);
    }

    // The progress window and its bar and text take the enabled look.
    static bool ProgressDrawsEnabled()
    {
        if (!fmProcess->isEnabled())
            return false;
        for (const char* name : {"ProgressBar", "StatusBar"}) {
            QWidget* w = fmProcess->Control(QString::fromLatin1(name));
            if (!w || !w->isEnabled() || w->palette().currentColorGroup() == QPalette::Disabled)
                return false;
        }
        return true;
    }

    // The progress window was seen greyed while the main window was locked.
    bool progressGreyed = false;
};

TEST_F(UnitFileE2eTest, UploadedMemoryDownloadsIntoAWipedUnit)
{
    FillUnit();
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    shown.clear();
    ASSERT_TRUE(Upload("memory.backup.unt"));
    EXPECT_TRUE(shown.contains("fmProcess"));
    const QByteArray file = ReadAll(dir.filePath("memory.unt"));
    ASSERT_EQ(file.size(), 26793);
    EXPECT_EQ(file.left(16), "*QUAVERTONEV010*");
    EXPECT_EQ(BSTM(file.begin() + 16, file.begin() + 35), sim.UnitInfo());
    for (int r = 0; r < 17; ++r) {
        const QByteArray rec = file.mid(35 + 1574 * r, 1572);
        if (r == 0 || r == 4 || r == 15 || r == 16) {
            EXPECT_EQ(std::uint8_t(rec[0]), r + 1);
            EXPECT_EQ(BSTM(rec.begin() + 1, rec.begin() + 1567), sim.SlotBlock(r)) << "record " << r;
        } else {
            EXPECT_EQ(rec, QByteArray(1572, char(100))) << "empty record " << r;
        }
    }
    // Slots are selected in order, each read in 32 chunks.
    EXPECT_EQ(Payloads(CmdCode::SELECT_SLOT), (std::vector<BSTM>{{1}, {5}, {16}, {17}}));
    EXPECT_EQ(sim.ReceivedCount(CmdCode::SLOT_CHUNK), 4u * 32u);
    EXPECT_TRUE(main->Timer("tmInLevelDet")->isActive());
    ExpectQuiet();

    // A second unit, wiped, gets the file.
    UnitSim wiped;
    wiped.StoreSlot(7, SlotPattern(9));  // the factory default clears this
    UnitSimPty wipedPty(wiped);
    ASSERT_TRUE(wipedPty.Start());
    main->Disconnect();
    ports = {wipedPty.SlavePath()};
    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitReadDone());
    // A repeated acknowledge of a record's last chunk keeps arriving while
    // the download runs: it must not move any record to another slot.
    QTimer repeat;
    QObject::connect(&repeat, &QTimer::timeout, [this] { main->OnDownloadChunkAck(1, {31}); });
    repeat.start(2);
    bool sawProgress = false, sawDisabled = false;
    // The window is on screen, its menu in the language it starts in.
    main->show();
    messages.clear();
    ASSERT_TRUE(Download(dir.filePath("memory.unt"), sawProgress, sawDisabled));
    repeat.stop();
    // The download does not end in a silent "not connected": the user
    // learns that the unit has the file and restarts, and how to reach it
    // again, named as the menu shows it.
    ASSERT_TRUE(WaitFor([this] { return !messages.isEmpty(); })) << "the finished download was never told";
    ASSERT_TRUE(PendingTimersFired());
    EXPECT_EQ(messages, QStringList{"下载完成：档案的 3 个预设已写入机台。机台正在重新启动，连机已断开。"
                                    "机台启动后，请在菜单中选择“连接机器 / 连接机器”重新连接。"});
    EXPECT_EQ(main->Find<QAction>("Link")->text(), "连接机器");
    EXPECT_EQ(main->Find<QAction>("Connect")->text(), "连接机器");
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(sawDisabled);
    EXPECT_FALSE(progressGreyed) << "the progress window drew as a disabled control";
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(fmProcess->IsShowing());
    EXPECT_EQ(wiped.UnitInfo(), sim.UnitInfo());
    for (int s = 0; s < 17; ++s) {
        if (s < 16)
            EXPECT_EQ(wiped.SlotUsed(s), sim.SlotUsed(s)) << "slot " << s;
        EXPECT_EQ(wiped.SlotBlock(s), sim.SlotBlock(s)) << "slot " << s;
    }
    EXPECT_EQ(wiped.ReceivedCount(CmdCode::FACTORY_DEFAULT), 1u);
    EXPECT_EQ(wiped.ReceivedCount(CmdCode::DOWNLOAD), 4u * 32u);
    EXPECT_EQ(wiped.ReceivedCount(CmdCode::MCU_RESET), 1u);
    // Every chunk went to the slot of its own record.
    for (const BSTM& p : Payloads(CmdCode::DOWNLOAD, &wiped)) {
        ASSERT_GE(p.size(), 2u);
        EXPECT_TRUE(p[1] == 0 || p[1] == 4 || p[1] == 15 || p[1] == 16) << int(p[1]);
        EXPECT_EQ(p.size(), p[0] == 31 ? 18u : 52u);
    }
    ExpectQuiet();
    // The way the message names leads back to the unit.
    main->Find<QAction>("Connect")->trigger();
    ASSERT_TRUE(WaitReadDone());
    EXPECT_EQ(main->UnitControl()->IsPresetFlagSet(4), 1);
    main->Disconnect();
    wipedPty.Stop();
}

TEST_F(UnitFileE2eTest, ShortOrDamagedUnitFilesAreRefusedBeforeTheUnitIsTouched)
{
    const QByteArray good = UploadAGoodFile();
    ASSERT_EQ(good.size(), 26793);
    QByteArray lower = good;
    lower.replace(0, 16, "*quavertonev010*");
    // Right size and magic, but no record that would be written back: each
    // would still have wiped the unit's presets.
    auto records = [&good](const std::function<void(QByteArray& record, int r)>& change) {
        QByteArray file = good;
        for (int r = 0; r < 17; ++r) {
            QByteArray record = file.mid(35 + 1574 * r, 1572);
            change(record, r);
            file.replace(35 + 1574 * r, 1572, record);
        }
        return file;
    };
    // Record 5 (slot U05, in use) with microphone B's feedback suppression
    // at 7: record byte 2 + i is image byte i, block byte i + 1.
    QByteArray damaged = good;
    damaged[35 + 1574 * 4 + 1 + BlockLayout::InputBase(1) + BlockLayout::IN_FBT] = 7;
    struct Reason {
        const char* english;
        const char* chinese;
    };
    const Reason notUnit = {"Not a unit file: it does not begin with \"*QUAVERTONEV010*\".",
                            "不是整机数据档案：开头不是 \"*QUAVERTONEV010*\"。"};
    const Reason noPreset = {"The file holds no preset to write into the unit.", "档案中没有可写入机台的预设。"};
    const struct {
        const char* name;
        QByteArray content;
        Reason reason;
    } cases[] = {
        {"empty.unt", {}, {"Too short: 0 bytes; a unit file has at least 26791.", "档案太短：0 字节，整机数据档案至少应有 26791 字节。"}},
        {"header.unt", good.left(35),
         {"Too short: 35 bytes; a unit file has at least 26791.", "档案太短：35 字节，整机数据档案至少应有 26791 字节。"}},
        // The last record is cut.
        {"short.unt", good.left(26790),
         {"Too short: 26790 bytes; a unit file has at least 26791.",
          "档案太短：26790 字节，整机数据档案至少应有 26791 字节。"}},
        {"lower.unt", lower, notUnit},
        {"garbage.unt", QByteArray(26793, '\x5A'), notUnit},
        {"no-presets.unt", records([](QByteArray& rec, int) { rec.fill(char(100)); }), noPreset},
        {"foreign-slots.unt", records([](QByteArray& rec, int r) { rec[0] = char(r + 2); }), noPreset},
        {"skipped.unt", records([](QByteArray& rec, int) { rec[1] = char(0xFF); }), noPreset},
        {"garbage-records.unt", good.left(35) + QByteArray(26793 - 35, '\x5A'), noPreset},
        {"damaged.unt", damaged,
         {"Damaged record 5 (U05): input B feedback suppression 7 is out of range.",
          "记录 5 (U05) 已损坏：输入 B 反馈抑制 7 超出范围。"}},
    };
    for (const char* language : {"English", "ChineseSimplified"}) {
        ChooseLanguage(language);
        const bool english = QLatin1String(language) == QLatin1String("English");
        const QString head = english ? "Download File Error !!" : "下载档案不符 !!";
        auto message = [&](const char* name, const Reason& reason) {
            return head + "\n" + dir.filePath(name) + "\n" + QString::fromUtf8(english ? reason.english : reason.chinese);
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.name);
            messages.clear();
            files["odOpenUnit"] = WriteFile(c.name, c.content);
            main->Find<QAction>("Download")->trigger();
            EXPECT_EQ(messages, QStringList{message(c.name, c.reason)});
            EXPECT_TRUE(main->isEnabled());
            EXPECT_TRUE(main->IsLinked());
            ExpectQuiet();
        }
        files["odOpenUnit"] = dir.filePath("none.unt");
        messages.clear();
        main->Find<QAction>("Download")->trigger();
        EXPECT_EQ(messages, QStringList{message("none.unt", {"The file does not exist.", "档案不存在。"})});
        // A named pipe is no file: refused at once, nothing waits on it.
        FifoTrap pipe(dir.filePath("pipe.unt"));
        ASSERT_TRUE(pipe.Made());
        files["odOpenUnit"] = dir.filePath("pipe.unt");
        messages.clear();
        main->Find<QAction>("Download")->trigger();
        EXPECT_EQ(messages, QStringList{message("pipe.unt", {"Not a regular file (a folder, a named pipe or a device).",
                                                             "不是普通档案（是文件夹、命名管道或设备）。"})});
        EXPECT_FALSE(pipe.Caught());
    }
    EXPECT_EQ(sim.ReceivedCount(CmdCode::FACTORY_DEFAULT), 0u);
    EXPECT_EQ(sim.ReceivedCount(CmdCode::DOWNLOAD), 0u);
    EXPECT_TRUE(sim.SlotUsed(4));
}

TEST_F(UnitFileE2eTest, RandomRecordsAreRefusedAndTheUnitKeepsItsPresets)
{
    const QByteArray good = UploadAGoodFile();
    ASSERT_EQ(good.size(), 26793);
    std::vector<BSTM> kept;
    for (int s = 0; s < 17; ++s)
        kept.push_back(sim.SlotBlock(s));
    const QString head = FileMessage("SID_INFO_ERROR_DOWNLAOD", dir.filePath("random.unt"), QString());
    std::mt19937 random(7031);
    for (int draw = 0; draw < 8; ++draw) {
        SCOPED_TRACE(draw);
        QByteArray file = good;
        for (int r = 0; r < 17; ++r) {
            const int at = 35 + 1574 * r;
            file[at] = char(r + 1);
            for (int i = 1; i < 1572; ++i)
                file[at + i] = char(random());
            if (std::uint8_t(file[at + 1]) == 0xFF)
                file[at + 1] = 0;  // a record that is written back
        }
        messages.clear();
        files["odOpenUnit"] = WriteFile("random.unt", file);
        main->Find<QAction>("Download")->trigger();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(head)) << messages[0].toStdString();
        ExpectQuiet();
    }
    EXPECT_EQ(sim.ReceivedCount(CmdCode::FACTORY_DEFAULT), 0u);
    EXPECT_EQ(sim.ReceivedCount(CmdCode::WRITE_EEPROM), 0u);
    EXPECT_EQ(sim.ReceivedCount(CmdCode::DOWNLOAD), 0u);
    EXPECT_EQ(sim.ReceivedCount(CmdCode::MCU_RESET), 0u);
    for (int s = 0; s < 17; ++s)
        EXPECT_EQ(sim.SlotBlock(s), kept[std::size_t(s)]) << "slot " << s;
    for (int s : {0, 4, 15})
        EXPECT_TRUE(sim.SlotUsed(s));
    EXPECT_TRUE(main->IsLinked());
}

TEST_F(UnitFileE2eTest, AnUploadThatCannotBeSavedSaysWhichFileAndWhy)
{
    FillUnit();
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    ChooseLanguage("English");
    messages.clear();
    ASSERT_TRUE(Upload("missing/memory.unt"));
    EXPECT_EQ(messages, QStringList{FileMessage("SID_INFO_ERROR_SAVE", dir.filePath("missing/memory.unt"),
                                                "The folder does not exist.")});
    EXPECT_TRUE(main->IsLinked());
    ExpectQuiet();
}

// A unit whose memory is damaged holds what no unit may: the upload saves
// its memory as it is and says at once what Download will say of the file.
TEST_F(UnitFileE2eTest, AnUploadOfDamagedMemorySaysWhatDownloadWillRefuse)
{
    FillUnit();
    sim.StoreSlot(4, PatternBlock());
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    for (const char* language : {"English", "ChineseSimplified"}) {
        SCOPED_TRACE(language);
        ChooseLanguage(language);
        const QString name = QString("broken-%1.unt").arg(language);
        const QString path = dir.filePath(name);
        messages.clear();
        ASSERT_TRUE(Upload(name));
        const QByteArray file = ReadAll(path);
        ASSERT_EQ(file.size(), 26793);
        const QByteArray rec = file.mid(35 + 1574 * 4 + 1, 1566);
        EXPECT_EQ(BSTM(rec.begin(), rec.end()), sim.SlotBlock(4)) << "not saved as the unit holds it";
        const QString reason = FileMessageReason("SID_SAVED_DOWNLOAD_REFUSES", path);
        ASSERT_FALSE(reason.isNull());
        // The first record of the file that Download would write: U05.
        const QString damaged = main->GetLanguageText("SID_FILE_DAMAGED_RECORD");
        EXPECT_TRUE(reason.startsWith(damaged.left(damaged.indexOf("%2")).arg("5 (U05)"))) << reason.toStdString();
        // Download says the same of the file, and the unit is not touched.
        messages.clear();
        files["odOpenUnit"] = path;
        main->Find<QAction>("Download")->trigger();
        EXPECT_EQ(messages, QStringList{FileMessage("SID_INFO_ERROR_DOWNLAOD", path, reason)});
        EXPECT_EQ(sim.ReceivedCount(CmdCode::FACTORY_DEFAULT), 0u);
        EXPECT_TRUE(main->IsLinked());
    }
    ExpectQuiet();
}

TEST_F(UnitFileE2eTest, UploadWithNothingStoredSaysSo)
{
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    main->Find<QAction>("Upload")->trigger();
    EXPECT_EQ(messages, QStringList{main->GetLanguageText("SID_INFO_NO_SAVE_EXIST")});
    EXPECT_EQ(sim.ReceivedCount(CmdCode::READ_EEPROM), 0u);
    EXPECT_TRUE(chosen.isEmpty());
    ExpectQuiet();
}

TEST_F(UnitFileE2eTest, LinkLostMidUploadOrMidDownloadLeavesNothingHalfDone)
{
    FillUnit();
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    ASSERT_TRUE(Upload("whole.unt"));

    // Mid-upload: the line goes dead after the second slot's first chunks.
    sim.ClearReceived();
    QTimer cut;
    QObject::connect(&cut, &QTimer::timeout, [this, &cut] {
        if (sim.ReceivedCount(CmdCode::SLOT_CHUNK) > 40) {
            cut.stop();
            pty.HangUp();
        }
    });
    cut.start(1);
    files["sdSaveUnit"] = dir.filePath("cut.unt");
    chosen.clear();
    messages.clear();
    main->Find<QAction>("Upload")->trigger();
    ASSERT_TRUE(WaitFor([this] { return !main->IsLinked() && !main->IsUploading(); }));
    cut.stop();
    // The file-writing timer, had it been armed, has run.
    ASSERT_TRUE(PendingTimersFired());
    EXPECT_FALSE(chosen.contains("sdSaveUnit")) << "no file is asked for";
    EXPECT_FALSE(QFile::exists(dir.filePath("cut.unt")));
    // Besides the scan window's "Link Broken", the user learns what the cut
    // means for the upload.
    EXPECT_EQ(messages, QStringList{"上传途中连机中断：没有写入任何档案。请重新上传。"});
    EXPECT_FALSE(main->Timer("tmUpload")->isActive());
    ExpectQuiet();

    // Mid-download into another unit: the line goes dead mid-record.
    UnitSim target;
    UnitSimPty targetPty(target);
    ASSERT_TRUE(targetPty.Start());
    // The scan that followed the lost line ends without a unit first.
    ASSERT_TRUE(WaitFor([this] { return !fmNetwork->isVisible() && !main->HasLink(); }));
    ports = {targetPty.SlavePath()};
    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitReadDone());
    QObject::connect(&cut, &QTimer::timeout, [&] {
        if (target.ReceivedCount(CmdCode::DOWNLOAD) > 40) {
            cut.stop();
            targetPty.HangUp();
        }
    });
    cut.start(1);
    files["odOpenUnit"] = dir.filePath("whole.unt");
    main->Find<QAction>("Download")->trigger();
    ASSERT_TRUE(WaitFor([this] { return !main->IsLinked() && !main->IsDownloading(); }, 30000));
    cut.stop();
    EXPECT_TRUE(main->isEnabled()) << "the main window is usable again";
    EXPECT_FALSE(fmProcess->IsShowing());
    ExpectQuiet();
    main->Disconnect();
    targetPty.Stop();
}

// However the link goes down in the middle of a download, the user is told
// once what the unit holds: the file's first four of sixteen presets when it
// goes down as the fifth starts, nothing certain while the unit has not
// confirmed its reset. Once told, the download is over: a preset file sent
// later and a link lost later bring no word of it again.
TEST_F(UnitFileE2eTest, ACutDownloadIsToldOnceWhicheverWayTheLinkGoesDown)
{
    for (int s = 0; s < 16; ++s)
        sim.StoreSlot(s, SlotPattern(s));
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    ASSERT_TRUE(Upload("all.unt"));
    const QByteArray file = ReadAll(dir.filePath("all.unt"));
    ASSERT_EQ(file.size(), 26793);
    files["sdSavePreset"] = dir.filePath("live.prs");
    main->Find<QAction>("Save")->trigger();
    ASSERT_TRUE(QFile::exists(dir.filePath("live.prs")));
    ChooseLanguage("English");
    main->Disconnect();

    enum class Way { HangUp, Silence, OtherAddress, Unplug };
    const QString holdsFour = "The download was cut short: the link was lost. The unit was reset and now holds only 4 "
                              "of the file's 16 presets. Please run the download again.";
    const QString unconfirmed = "The download was cut short: the link was lost before the unit confirmed its factory "
                                "reset. No preset of the file was written; the unit may still hold its own presets, "
                                "or none if the reset took place. Please run the download again.";
    const struct {
        const char* name;
        Way way;
        bool atReset;  // as the factory default goes out, else as the fifth preset starts
        const QString& message;
    } cases[] = {
        {"line hung up as the reset goes out", Way::HangUp, true, unconfirmed},
        {"line hung up", Way::HangUp, false, holdsFour},
        {"unit falls silent: the watchdog", Way::Silence, false, holdsFour},
        {"replies from another address while the scan window shows", Way::OtherAddress, false, holdsFour},
        {"USB unit unplugged", Way::Unplug, false, holdsFour},
    };
    QTimer* watchdog = main->Timer("tmCheckLink");
    const int tick = watchdog->interval();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnitSim target;
        target.StoreSlot(9, SlotPattern(3));  // the factory default clears this
        UnitSimPty targetPty(target);
        FakeHidState usb;
        // The fake USB unit is gone before the unit it answers from.
        struct Unplugged {
            TfmMain* main;
            ~Unplugged() { main->UseHidBackend(std::make_unique<FakeHidBackend>()); }
        } unplugged{main.get()};
        if (c.way == Way::Unplug) {
            ports = {};
            main->UseHidBackend(UnitOnUsb(target, usb));  // plugging it in connects
        } else {
            ASSERT_TRUE(targetPty.Start());
            ports = {targetPty.SlavePath()};
            main->rzbMenuLinkClick();
        }
        ASSERT_TRUE(WaitReadDone());
        bool cut = false;
        main->SetSendTap([&](const LCmd& cmd, std::uint8_t, bool) {
            const BSTM& p = cmd.GetPayload();
            const bool now = c.atReset ? cmd.GetCode() == CmdCode::FACTORY_DEFAULT
                                       : cmd.GetCode() == CmdCode::DOWNLOAD && p.size() > 2 && p[0] == 0 && p[1] == 4;
            if (cut || !now)
                return;
            cut = true;
            switch (c.way) {
            case Way::HangUp:
                targetPty.HangUp();
                break;
            case Way::Silence:
                target.SetSilent(true);
                // Noticed within a few short watchdog ticks.
                watchdog->setInterval(50);
                break;
            case Way::OtherAddress:
                target.SetReplyAddress(2);
                fmNetwork->show();
                break;
            case Way::Unplug: {
                std::lock_guard<std::mutex> g(usb.lock);
                usb.unplugged = true;
                QTimer::singleShot(0, main.get(), [this] { main->HidCtl()->DeviceRemoved(kHidPath); });
                break;
            }
            }
        });
        messages.clear();
        files["odOpenUnit"] = dir.filePath("all.unt");
        main->Find<QAction>("Download")->trigger();
        const bool told = WaitFor([this] { return !main->HasLink() && !messages.isEmpty(); }, 30000);
        main->SetSendTap({});
        watchdog->setInterval(tick);
        ASSERT_TRUE(cut) << "the moment of the cut never came";
        ASSERT_TRUE(told) << "the cut download was never told";
        ASSERT_TRUE(PendingTimersFired());
        EXPECT_EQ(messages, QStringList{c.message});
        if (!c.atReset) {
            // What the unit holds whole: the file's first four presets.
            int whole = 0;
            for (int s = 0; s < 16; ++s) {
                const QByteArray rec = file.mid(35 + 1574 * s + 1, 1566);
                whole += target.SlotBlock(s) == BSTM(rec.begin(), rec.end()) ? 1 : 0;
            }
            EXPECT_EQ(whole, 4);
        }
        EXPECT_TRUE(main->isEnabled());
        EXPECT_FALSE(main->IsDownloading());
        if (fmNetwork->isVisible())
            fmNetwork->close();
        // A read error the unplug may have caused is shown apart; dismiss it.
        for (auto* box : main->findChildren<QMessageBox*>())
            box->hide();
        ExpectQuiet();
    }

    // A preset file goes to a unit, then that link is lost too.
    ports = {pty.SlavePath()};
    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitReadDone());
    messages.clear();
    files["odOpenPreset"] = dir.filePath("live.prs");
    main->Find<QAction>("Open")->trigger();
    ASSERT_TRUE(WaitFor([this] { return !main->IsSendingPresetFile() && !fmProcess->IsShowing(); }));
    EXPECT_FALSE(main->IsDownloading());
    pty.HangUp();
    ASSERT_TRUE(WaitFor([this] { return !main->HasLink() && !fmNetwork->isVisible(); }));
    ASSERT_TRUE(PendingTimersFired());
    EXPECT_EQ(messages, QStringList{});
    ExpectQuiet();
}
