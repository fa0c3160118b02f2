// Preset store and recall through the preset lists, and preset files, against
// the simulated unit.
#include "E2eFixture.h"

#include "PresetE2e.h"

#include "common/FileTraps.h"
#include "graphs/LMyFFTDraw.h"
#include "link/LComm.h"
#include "mainwindow/MainCatalogue.h"

#include <QStringList>

TEST_F(PresetE2eTest, StoresIntoU01AndU16AndRecallsThemAndF01)
{
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    LUnitControl& model = *main->UnitControl();

    // An edit goes to the unit; the store then keeps the unit's block.
    model.SetPeq(0, 2, {150, 80, 20, 1}, 0);
    model.SetRvbTime(160);
    shown.clear();
    // Store slot 0 is U01; the store window shows first and then the progress window.
    ASSERT_TRUE(StoreThroughList(0, "VOCAL"));
    EXPECT_EQ(shown, (QStringList{"fmStorePreset", "fmProcess"}));
    ASSERT_TRUE(sim.SlotUsed(0));
    const BSTM u01 = sim.SlotBlock(0);
    // Block bytes 1 to 7 hold the name, padded with spaces to seven characters.
    EXPECT_EQ(BSTM(u01.begin() + 1, u01.begin() + 8), (BSTM{'V', 'O', 'C', 'A', 'L', ' ', ' '}));
    EXPECT_EQ(u01[BlockLayout::InputBase(0) + 2 * BAND_RECORD_SIZE], 150);
    EXPECT_EQ(u01[BlockLayout::RVB_WORDS + 2 * RVB_TIME], 160);
    // The recall list is offset by one from the store list: recall row 1 is store slot 0.
    EXPECT_EQ(fmRecallPreset->PresetName(1), "VOCAL  ");
    EXPECT_EQ(fmStorePreset->PresetName(0), "VOCAL  ");
    EXPECT_EQ(main->Find<QLabel>("lbPstNum")->text(), "U01");
    EXPECT_TRUE(model.IsPresetFlagSet(0));
    // A store runs the progress window to a maximum of 2 and ends at 2.
    EXPECT_EQ(fmProcess->Max(), 2);
    EXPECT_EQ(fmProcess->Position(), 2);

    model.SetPeq(3, 1, {90, 60, 10, 2}, 0);
    ASSERT_TRUE(StoreThroughList(15, "LAST"));
    const BSTM u16 = sim.SlotBlock(15);
    EXPECT_EQ(u16[BlockLayout::OutABase(3) + BAND_RECORD_SIZE], 90);
    EXPECT_EQ(fmRecallPreset->PresetName(16), "LAST   ");
    // The store payloads are slot + 1: slot 0 sends 1 and slot 15 sends 16.
    EXPECT_EQ(Payloads(CmdCode::STORE), (std::vector<BSTM>{{1}, {16}}));

    // Each recall brings the unit's preset into the model.
    model.SetPeq(0, 2, {10, 10, 10, 0}, 0);
    // Row 0 recalls the simulator's default block, and rows 1 and 16 recall the two stored slots.
    for (const auto& [row, block] : {std::pair{1, u01}, std::pair{16, u16}, std::pair{0, UnitSim::DefaultBlock()}}) {
        SCOPED_TRACE(row);
        shown.clear();
        ASSERT_TRUE(RecallThroughList(row));
        EXPECT_EQ(shown, (QStringList{"fmRecallPreset", "fmProcess"}));
        // A recall reads the whole block, so the progress reaches 32.
        EXPECT_EQ(fmProcess->Position(), 32);
        ExpectModelHoldsBlock(block);
        EXPECT_EQ(sim.CurrentPreset(), row);
    }
    // The recall payloads are the list rows themselves, 0 included.
    EXPECT_EQ(Payloads(CmdCode::RECALL), (std::vector<BSTM>{{1}, {16}, {0}}));
    // The level polling runs again after the recalls.
    EXPECT_TRUE(main->Timer("tmInLevelDet")->isActive());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PresetE2eTest, WithoutAUnitTransfersSayConnectFirstAndChangeNothing)
{
    ASSERT_TRUE(WaitFor([this] { return scansWithoutUnit > 0; }));
    const ParamBlock before = main->UnitControl()->Block();
    const QString first = main->GetLanguageText("SID_INFO_CON_FIRST");
    // Store, recall, upload and download each give the same connect-first message, in that order.
    const QStringList fmt = {first, first, first, first};
    main->StorePreset(3, "NAME");
    main->RecallPreset(0);
    main->Find<QAction>("Upload")->trigger();
    main->Find<QAction>("Download")->trigger();
    EXPECT_EQ(messages, fmt);
    EXPECT_EQ(main->UnitControl()->Block(), before);
    EXPECT_FALSE(main->UnitControl()->IsPresetFlagSet(3));
    // Recall row 4 (store slot 3) keeps its "Default" name.
    EXPECT_EQ(fmRecallPreset->PresetName(4), "Default");
    EXPECT_TRUE(chosen.isEmpty()) << "no file dialog either";
    ExpectQuiet();
}

TEST_F(PresetE2eTest, SavedPresetFileOpensIntoAFreshEditorAndReachesTheUnit)
{
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    LUnitControl& model = *main->UnitControl();
    model.SetNameFromVector({'H', 'A', 'L', 'L', ' ', ' ', ' '});
    model.SetPeq(1, 4, {170, 120, 33, 1}, 0);
    model.SetComp(5, {2, 40, 800, 100});
    model.SetDelay(11, 777);
    model.SetBal(4, 2, 12);
    // The image is taken after the edits, so the saved file must carry them.
    const std::string image = model.ToImage();

    // The name up to its first "." plus the suffix.
    files["sdSavePreset"] = dir.filePath("live.set.old");
    main->Find<QAction>("Save")->trigger();
    const QByteArray saved = ReadAll(dir.filePath("live.prs"));
    // The file is 1567 bytes: the 1565-byte image and "\r\n".
    ASSERT_EQ(saved.size(), 1567);
    EXPECT_EQ(saved.left(1565), QByteArray(image.data(), 1565));
    EXPECT_EQ(saved.right(2), "\r\n");
    // The name that was chosen is never created.
    EXPECT_FALSE(QFile::exists(dir.filePath("live.set.old")));

    // A second editor on a second, factory-fresh unit opens it.
    UnitSim other;
    UnitSimPty otherPty(other);
    ASSERT_TRUE(otherPty.Start());
    // FreshEditor is pointed at the second unit's port only.
    FreshEditor({otherPty.SlavePath()});
    ASSERT_TRUE(WaitReadDone());
    shown.clear();
    files["odOpenPreset"] = dir.filePath("live.prs");
    main->Find<QAction>("Open")->trigger();
    EXPECT_TRUE(shown.contains("fmProcess"));
    // Opening returns only after the sending has finished.
    EXPECT_FALSE(main->IsSendingPresetFile());
    // Model bytes 1 to 1565 equal the image; byte 0 is not part of the file.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(main->UnitControl()->Block().data()) + 1, 1565), image);
    const BSTM unit = other.Block();
    EXPECT_EQ(std::string(unit.begin() + 1, unit.end()), image) << "the unit holds the file's set";
    EXPECT_TRUE(main->Timer("tmInLevelDet")->isActive());
    ExpectQuiet();
    // The link is dropped before the second port stops.
    main->Disconnect();
    otherPty.Stop();
}

TEST_F(PresetE2eTest, WrongSizedOrDamagedPresetFilesChangeNothing)
{
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    ChooseLanguage("English");
    const struct {
        const char* name;
        QByteArray content;
        QString reason;
    } cases[] = {
        {"size0.prs", {}, "Wrong size: 0 bytes instead of 1567."},
        {"size1566.prs", QByteArray(1566, '\x20'), "Wrong size: 1566 bytes instead of 1567."},
        {"size1568.prs", QByteArray(1568, '\x20'), "Wrong size: 1568 bytes instead of 1567."},
        {"size100000.prs", QByteArray(100000, '\x20'), "Wrong size: 100000 bytes instead of 1567."},
        // Every value out of range: refused at its first one.
        {"ff.prs", QByteArray(1567, '\xFF'), "Damaged content: input A band 1 gain 65535 is out of range."},
    };
    // Each case takes a snapshot of the model and of the PEQ and MUTE counts, so a refused file
    // must leave all three unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const ParamBlock before = main->UnitControl()->Block();
        const std::size_t bands = sim.ReceivedCount(CmdCode::PEQ);
        const std::size_t mutes = sim.ReceivedCount(CmdCode::MUTE);
        files["odOpenPreset"] = WriteFile(c.name, c.content);
        main->Find<QAction>("Open")->trigger();
        EXPECT_EQ(messages, QStringList{FileMessage("SID_INFO_ERROR_FILE", dir.filePath(c.name), c.reason)});
        EXPECT_EQ(main->UnitControl()->Block(), before);
        EXPECT_EQ(sim.ReceivedCount(CmdCode::PEQ), bands);
        EXPECT_EQ(sim.ReceivedCount(CmdCode::MUTE), mutes);
        ExpectQuiet();
    }
    messages.clear();
    // A path that was never written gives a "does not exist" reason, and the link stays up.
    files["odOpenPreset"] = dir.filePath("missing.prs");
    main->Find<QAction>("Open")->trigger();
    EXPECT_EQ(messages, QStringList{FileMessage("SID_INFO_ERROR_FILE", dir.filePath("missing.prs"),
                                                "The file does not exist.")});
    EXPECT_TRUE(main->IsLinked());
}

// A unit may still hold values out of every range: a parameter read takes
// them as they are, and each page is drawn with them without reaching past
// a table.
TEST_F(PresetE2eTest, AUnitHoldingValuesOutOfRangeStillDraws)
{
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    // What each page's curve displays show, page by page (the level meters
    // move anyway, the curves only with the values).
    const std::pair<const char*, const char*> pages[] = {
        {"rzbMenuInA", "rzgFftInA"}, {"rzbMenuOut1", "rzgFftOut1"}, {"rzbMenuOut5", "rzgFftOut5"},
        {"rzbMenuGain", "rzgFftGain"}};
    // Each page is opened by clicking its button, its deferred timers are let fire, and every
    // curve display in its group is grabbed.
    auto drawn = [&] {
        main->show();
        std::vector<std::vector<QImage>> pictures;
        for (const auto& [page, group] : pages) {
            QTest::mouseClick(main->Find<BitmapButton>(page), Qt::LeftButton);
            EXPECT_TRUE(DeferredTimersFired()) << page;
            pictures.emplace_back();
            for (LMyFFTDraw* d : main->Find<QWidget>(group)->findChildren<LMyFFTDraw*>())
                pictures.back().push_back(d->grab().toImage());
        }
        return pictures;
    };
    const auto before = drawn();

    // Every byte is 0xFF except byte 0, which is left at 0.
    BSTM block(BlockLayout::SIZE, 0xFF);
    block[0] = 0;
    sim.SetBlock(block);
    // A fresh editor on the same port reads the new block.
    FreshEditor({pty.SlavePath()});
    ASSERT_TRUE(WaitReadDone());
    EXPECT_EQ(main->UnitControl()->Block()[1], 0xFF);
    // Each page is drawn with those values. (They draw flat curves, as the
    // music's and the effects' curves were before: those may look the same.)
    const auto after = drawn();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t p = 0; p < after.size(); ++p) {
        ASSERT_FALSE(after[p].empty()) << pages[p].second;
        // A picture that matches the earlier one would mean the page kept drawing the old values.
        EXPECT_NE(after[p], before[p]) << pages[p].first << " still shows the values before";
    }
    EXPECT_TRUE(main->IsLinked());
    ExpectQuiet();
}

TEST_F(PresetE2eTest, ARefusedPresetFileKeepsEveryBandSelectionAndItsBarsStillEdit)
{
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    // Band 3 of microphone A chosen by its button; band 1 elsewhere.
    main->Find<BitmapButton>("rzbEq3InA")->click();
    // Band button 3 selects band index 2.
    ASSERT_EQ(main->SelectedBand(0), 2);
    // What a user sees of the selection: each channel's band buttons, its
    // selected-band bars and texts, and the selected band's curve.
    auto selection = [this] {
        QStringList seen;
        for (int ch = 0; ch < 9; ++ch) {
            const QString s = ChannelSuffix(ch);
            const QString k = ch == 5 || ch == 7 || ch == 8 ? "lb" : "cvd";
            seen << QString("%1 selects %2, curve %3").arg(s).arg(main->SelectedBand(ch)).arg(
                        main->EqDisplay(ch)->CurveDisplay());
            for (int b = 1; b <= BandCount(ch); ++b)
                seen << QString("rzbEq%1%2 %3").arg(b).arg(s).arg(
                            main->Find<BitmapButton>(QString("rzbEq%1").arg(b) + s)->IsDown());
            for (const char* what : {"EqFreq", "EqBw", "EqGain"}) {
                seen << k + what + s + " " + main->FindComponent(k + what + s)->property("text").toString();
                seen << QString("is%1%2 %3").arg(what, s).arg(main->Find<TrackBar>("is" + QString(what) + s)->Position());
            }
        }
        return seen;
    };
    const QStringList before = selection();
    ASSERT_TRUE(before.contains("InA selects 2, curve 1"));
    const std::size_t bands = sim.ReceivedCount(CmdCode::PEQ);
    // The sizes one short and one over 1567 are each refused.
    for (int size : {1566, 1568}) {
        SCOPED_TRACE(size);
        messages.clear();
        const QString name = QString("size%1.prs").arg(size);
        files["odOpenPreset"] = WriteFile(name, QByteArray(size, '\x20'));
        main->Find<QAction>("Open")->trigger();
        ASSERT_EQ(messages.size(), 1);
        // Only the start of the message is compared, because the reason is passed as empty.
        EXPECT_TRUE(messages[0].startsWith(FileMessage("SID_INFO_ERROR_FILE", dir.filePath(name), {})));
        EXPECT_EQ(selection(), before);
    }
    // The refused files sent no band command.
    EXPECT_EQ(sim.ReceivedCount(CmdCode::PEQ), bands);

    // The gain bar still edits the band it shows: the unit gets it.
    auto* gain = main->Find<TrackBar>("isEqGainInA");
    const int raised = gain->Position() + 5;
    gain->SetPosition(raised);
    ASSERT_TRUE(WaitFor([&] { return sim.ReceivedCount(CmdCode::PEQ) > bands; }))
        << "the band edit never reached the unit";
    const BSTM sent = Payloads(CmdCode::PEQ).back();
    // The payload starts with channel 0, band 2, the new gain and then 0. For example, a bar at 10
    // becomes 15 and sends {0, 2, 15, 0}.
    EXPECT_EQ(BSTM(sent.begin(), sent.begin() + 4), (BSTM{0, 2, std::uint8_t(raised), 0}));
    EXPECT_EQ(main->UnitControl()->GetBand(0, 2).gain, raised);
    ExpectQuiet();
}

TEST_F(PresetE2eTest, AFailedSaveSaysSoAndLeavesFilesAsTheyWere)
{
    ASSERT_TRUE(WaitFor([this] { return scansWithoutUnit > 0; }));
    ChooseLanguage("English");
    const QString plain = WriteFile("plain", "x");
    // Folders that cannot exist, whoever runs the tests.
    for (const QString& target : {plain + "/sub.prs", dir.filePath("missing/sub.prs")}) {
        messages.clear();
        files["sdSavePreset"] = target;
        main->Find<QAction>("Save")->trigger();
        EXPECT_EQ(messages, QStringList{FileMessage("SID_INFO_ERROR_SAVE", target, "The folder does not exist.")});
    }
    // The failed saves left behind nothing but the "plain" file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"plain"});

    // Choosing "old.backup" derives "old.prs": an existing file there is
    // only replaced after a second yes.
    const QString old = WriteFile("old.prs", "keep me");
    files["sdSavePreset"] = dir.filePath("old.backup");
    // A no to the replace question keeps the old content, and that question is asked once, about
    // old.prs.
    replaceAnswer = false;
    messages.clear();
    main->Find<QAction>("Save")->trigger();
    EXPECT_EQ(ReadAll(old), "keep me");
    EXPECT_EQ(replaceQuestions, QStringList{old});
    replaceAnswer = true;
    main->Find<QAction>("Save")->trigger();
    // After a yes the file is replaced by a full 1567-byte set.
    EXPECT_EQ(ReadAll(old).size(), 1567);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PresetE2eTest, ASaveOnAFullDiskSaysSoAndKeepsTheOldFile)
{
    SmallDisk disk;
    // Without a mounted small disk the test is skipped rather than failed.
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    ASSERT_TRUE(WaitFor([this] { return scansWithoutUnit > 0; }));
    const QString old = disk.Path() + "/hall.prs";
    const QByteArray kept(1567, 'k');
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(kept) == kept.size());
    }
    // The disk is filled only after the old file has been written.
    ASSERT_TRUE(disk.Fill());
    files["sdSavePreset"] = old;
    main->Find<QAction>("Save")->trigger();
    EXPECT_EQ(messages, QStringList{FileMessage("SID_INFO_ERROR_SAVE", old,
                                                main->GetLanguageText("SID_FILE_DISK_FULL"))});
    EXPECT_EQ(ReadAll(old), kept);
}

TEST_F(PresetE2eTest, ASaveOnAReadOnlyDiskSaysSoAndKeepsTheOldFile)
{
    SmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    ASSERT_TRUE(WaitFor([this] { return scansWithoutUnit > 0; }));
    ChooseLanguage("English");
    const QString old = disk.Path() + "/hall.prs";
    const QByteArray kept(1567, 'k');
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(kept) == kept.size());
    }
    ASSERT_TRUE(disk.MakeReadOnly());
    // Replacing a file and making a new one: the disk, not a permission,
    // stands in the way.
    for (const QString& target : {old, disk.Path() + "/new.prs"}) {
        messages.clear();
        files["sdSavePreset"] = target;
        main->Find<QAction>("Save")->trigger();
        EXPECT_EQ(messages, QStringList{FileMessage("SID_INFO_ERROR_SAVE", target, "The disk is read-only.")});
    }
    EXPECT_EQ(ReadAll(old), kept);
    // Neither save left a new or temporary file beside hall.prs.
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"hall.prs"});
}

TEST_F(PresetE2eTest, APipeChosenAsAPresetFileIsRefusedAtOnce)
{
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    FifoTrap pipe(dir.filePath("pipe.prs"));
    ASSERT_TRUE(pipe.Made());
    const QString notAFile = main->GetLanguageText("SID_FILE_NOT_REGULAR");
    const ParamBlock before = main->UnitControl()->Block();
    for (const auto& [entry, head] : {std::pair{"Open", "SID_INFO_ERROR_FILE"}, std::pair{"Save", "SID_INFO_ERROR_SAVE"}}) {
        SCOPED_TRACE(entry);
        messages.clear();
        // Open and Save are both pointed at the pipe, so each entry meets it.
        files["odOpenPreset"] = files["sdSavePreset"] = dir.filePath("pipe.prs");
        main->Find<QAction>(entry)->trigger();
        EXPECT_EQ(messages, QStringList{FileMessage(head, dir.filePath("pipe.prs"), notAFile)});
        // Caught stays false only while nothing has waited on the pipe.
        EXPECT_FALSE(pipe.Caught()) << "the window waited on the pipe";
        EXPECT_TRUE(pipe.StillAPipe());
    }
    EXPECT_EQ(main->UnitControl()->Block(), before);
    ExpectQuiet();
}

TEST_F(PresetE2eTest, OpeningAPresetFileMutesTheOutputsBeforeTheSetGoesOut)
{
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    LUnitControl edited;
    const std::string image = edited.ToImage();
    const QString path = WriteFile("set.prs", QByteArray(image.data(), int(image.size())) + "\r\n");
    // Nothing of the editor's own is on its way when the file is opened.
    main->Timer("tmInLevelDet")->stop();
    ASSERT_TRUE(WaitFor([this] {
        return !main->Timer("tmLinkOutData")->isActive() && main->CommLink()->QueuedFrames() == 0
               && !main->CommLink()->AwaitingReply();
    }));
    sim.ClearReceived();
    files["odOpenPreset"] = path;
    main->Find<QAction>("Open")->trigger();
    ASSERT_TRUE(WaitTransferDone());
    // The open mutes every output, then loading the set mutes them too
    // before the set's first value, the preset name.
    std::vector<BSTM> ahead;
    // Every frame before the preset name is collected, and each must be a mute.
    for (const BSTM& f : sim.Received()) {
        const LCmd cmd(f, 1);
        if (cmd.GetCode() == CmdCode::PRESETNAME)
            break;
        ahead.push_back(cmd.GetPayload());
        EXPECT_EQ(cmd.GetCode(), CmdCode::MUTE);
    }
    // Two identical mutes: the open's own mute and then the load's.
    EXPECT_EQ(ahead, (std::vector<BSTM>{{13, 1}, {13, 1}}));
    ExpectQuiet();
}

// The progress window of a loading set says so in the language shown,
// whatever it showed before: a parameter read in another language, a store.
TEST_F(PresetE2eTest, ALoadingSetSaysSoInTheLanguageShown)
{
    struct Case {
        const char* before;
        const char* language; // chosen after `before`, before the open
        QString text;
    };
    const Case cases[] = {
        {"read in Chinese", "English", "Load preset now , please wait..."},
        {"store", "English", "Load preset now , please wait..."},
        {"store", "ChineseSimplified", "\u8c03\u7528\u9884\u8bbe\u4e2d , \u8bf7\u7a0d\u5019..."},
    };
    LUnitControl edited;
    const std::string image = edited.ToImage();
    const QString path = WriteFile("set.prs", QByteArray(image.data(), int(image.size())) + "\r\n");
    files["odOpenPreset"] = path;
    StartSerialUnit();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + ", then " + c.language);
        // Each case starts a new editor on the same ports and waits for its read.
        FreshEditor(ports);
        ASSERT_TRUE(WaitReadDone());
        // After the read, the progress window still shows the read's own text in the starting
        // language.
        ASSERT_EQ(fmProcess->StatusText().toStdString(), "\u4e0a\u4f20\u53c2\u6570\u4e2d , \u8bf7\u7a0d\u5019...");
        if (std::string(c.before) == "store") {
            ChooseLanguage("English");
            ASSERT_TRUE(StoreThroughList(3, "HALL"));
            ASSERT_EQ(fmProcess->StatusText().toStdString(), main->GetLanguageText("SID_STORE_PRESET").toStdString());
        }
        ChooseLanguage(c.language);
        QStringList loadTexts;
        // The text is recorded each time the progress window is run modally while a preset file is
        // being sent.
        ShellWindow::SetModalRunner([&](ShellWindow* w) {
            if (w == fmProcess && main->IsSendingPresetFile())
                loadTexts << fmProcess->StatusText();
            return RunModal(w);
        });
        main->Find<QAction>("Open")->trigger();
        ASSERT_TRUE(WaitTransferDone());
        // The plain runner is put back so that later cases record nothing.
        ShellWindow::SetModalRunner([this](ShellWindow* w) { return RunModal(w); });
        // Exactly one load text must be recorded, in the language chosen just before the open.
        EXPECT_EQ(loadTexts.join(" | ").toStdString(), c.text.toStdString()) << "one load, with its own text";
    }
    ExpectQuiet();
}

TEST_F(PresetE2eTest, LinkLostMidStoreEndsTheOperation)
{
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    const QString before = fmRecallPreset->PresetName(3);
    // The line goes dead once the name has reached the unit, long before
    // its acknowledge would come, however busy the machine: the unit takes
    // its time from the name on.
    main->SetSendTap([this](const LCmd& c, std::uint8_t, bool) {
        if (c.GetCode() == CmdCode::PRESETNAME)
            sim.SetReplyDelay(3000);
    });
    QTimer cut;
    // This timer polls every tick and hangs up the line once the name has reached the unit.
    QObject::connect(&cut, &QTimer::timeout, [this, &cut] {
        if (sim.ReceivedCount(CmdCode::PRESETNAME) > 0) {
            cut.stop();
            pty.HangUp();
        }
    });
    cut.start(1);
    messages.clear();
    // The store's result is left unchecked, because the cut ends it either way.
    StoreThroughList(2, "GONE");
    cut.stop();
    main->SetSendTap({});
    ASSERT_TRUE(WaitFor([this] { return !main->IsLinked(); }));
    // The slot stays unused and the list keeps its old name.
    EXPECT_FALSE(sim.SlotUsed(2));
    EXPECT_EQ(fmRecallPreset->PresetName(3), before) << "a store that never finished renames nothing";
    // Besides the scan window's "Link Broken", the user learns what the cut
    // means for the preset.
    ASSERT_TRUE(PendingTimersFired());
    EXPECT_EQ(messages, QStringList{"存储预设 U03 时连机中断：该预设可能没有存入机台。请重新存储。"});
    ExpectQuiet();
}

TEST_F(PresetE2eTest, WithoutAUnitAPresetFileLoadsIntoTheEditorOnly)
{
    ASSERT_TRUE(WaitFor([this] { return scansWithoutUnit > 0; }));
    LUnitControl edited;
    edited.SetPeq(2, 3, {100, 99, 44, 2}, 0);
    edited.SetRvb(77);
    const std::string image = edited.ToImage();
    QByteArray content(image.data(), int(image.size()));
    content += "\r\n";
    const ParamBlock before = main->UnitControl()->Block();

    // Cancel in the open dialog changes nothing.
    main->Find<QAction>("Open")->trigger();
    EXPECT_EQ(main->UnitControl()->Block(), before);

    shown.clear();
    files["odOpenPreset"] = WriteFile("offline.prs", content);
    main->Find<QAction>("Open")->trigger();
    // Offline, the model takes all 1565 bytes of the file at once.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(main->UnitControl()->Block().data()) + 1, 1565), image);
    EXPECT_FALSE(shown.contains("fmProcess")) << "nothing to wait for without a unit";
    EXPECT_TRUE(messages.isEmpty());
    ExpectQuiet();
}
