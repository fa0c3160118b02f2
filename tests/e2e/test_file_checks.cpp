// Preset files are checked whole before anything of them reaches the model
// or the unit, and every refused open and failed save says which file and
// why, in the language of the window.
#include "E2eFixture.h"

#include "PresetE2e.h"

#include "common/FileTraps.h"
#include "graphs/MyPEQGain.h"
#include "tools/unit-sim/VariedBlock.h"

#include <optional>
#include <random>

namespace {

// Image bytes of a block offset in a preset file: a word low byte first, or
// one byte.
void Put(QByteArray& file, std::size_t blockOffset, unsigned value, bool word)
{
    file[int(blockOffset - 1)] = char(value & 0xFF);
    if (word)
        file[int(blockOffset)] = char(value >> 8);
}

}  // namespace

class FileCheckE2eTest : public PresetE2eTest {
protected:
    // What the window shows of the parameters: every bar, up-down, value
    // box, button and band row.
    QStringList ControlsShown() const
    {
        QStringList seen;
        for (auto* b : main->findChildren<TrackBar*>())
            seen << b->objectName() + " " + QString::number(b->Position());
        for (auto* u : main->findChildren<UpDown*>())
            seen << u->objectName() + " " + QString::number(u->Position());
        for (auto* e : main->findChildren<QLineEdit*>())
            seen << e->objectName() + " " + e->text();
        for (auto* b : main->findChildren<BitmapButton*>())
            seen << b->objectName() + (b->IsDown() ? " down" : " up");
        for (auto* e : main->findChildren<TMyPEQGain*>())
            for (int row = 0; row < e->GetChannelNumber(); ++row)
                seen << QString("%1 %2: %3 %4 %5 %6")
                            .arg(e->objectName())
                            .arg(row)
                            .arg(e->GetFreqValue(row))
                            .arg(e->GetGainValue(row))
                            .arg(e->GetQIndex(row))
                            .arg(e->GetTypeValue(row));
        return seen;
    }

    // Frames of the unit other than the level polling and the keep-alive.
    std::size_t CommandsReceived() const
    {
        std::size_t n = 0;
        for (const BSTM& f : sim.Received())
            if (f.size() > 5 && f[5] != CmdCode::LEVEL && f[5] != CmdCode::PING && f[5] != CmdCode::END_OF_TRANSFER)
                ++n;
        return n;
    }
};

TEST_F(FileCheckE2eTest, DamagedPresetFilesAreRefusedAndNothingChangesOrIsSent)
{
    sim.SetBlock(VariedBlock(1));
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    ASSERT_EQ(ModelDifference(sim.Block()), 0u) << "the read left the model apart from the unit";
    ChooseLanguage("English");
    ASSERT_TRUE(DeferredTimersFired());
    const ParamBlock model = main->UnitControl()->Block();
    const QStringList shown = ControlsShown();
    const std::size_t sent = CommandsReceived();

    // Random content of the right length.
    std::mt19937 random(1567);
    for (int draw = 0; draw < 6; ++draw) {
        SCOPED_TRACE(draw);
        QByteArray content(1567, 0);
        for (char& b : content)
            b = char(random());
        content[1565] = '\r';
        content[1566] = '\n';
        messages.clear();
        files["odOpenPreset"] = WriteFile("random.prs", content);
        main->Find<QAction>("Open")->trigger();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(FileMessage("SID_INFO_ERROR_FILE", dir.filePath("random.prs"),
                                                       "Damaged content: ")))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith(" is out of range.")) << messages[0].toStdString();
    }

    // One value out of range in a file the editor saved.
    files["sdSavePreset"] = dir.filePath("mine.prs");
    main->Find<QAction>("Save")->trigger();
    const QByteArray mine = ReadAll(dir.filePath("mine.prs"));
    ASSERT_EQ(mine.size(), 1567);
    using namespace BlockLayout;
    const struct {
        std::size_t offset;
        unsigned value;
        bool word;
        const char* field;
    } cases[] = {
        {InputBase(1) + 3 * BAND_RECORD_SIZE + 5, 9, false, "input B band 4 type 9"},
        {VOL_PERCENT0, 0x4FEC, true, "microphone level 20460"},
        {HI_MODE, 0x0101, true, "work mode 257"},
        {OutABase(6) + OUT_DELAY2, 4801, true, "output 4 delay 2 4801"},
        {ECHO_WORDS + 2 * ECHO_TYPE, 256, true, "echo type 256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        QByteArray content = mine;
        Put(content, c.offset, c.value, c.word);
        messages.clear();
        files["odOpenPreset"] = WriteFile("one.prs", content);
        main->Find<QAction>("Open")->trigger();
        EXPECT_EQ(messages, QStringList{FileMessage("SID_INFO_ERROR_FILE", dir.filePath("one.prs"),
                                                    QString("Damaged content: %1 is out of range.").arg(c.field))});
    }

    EXPECT_EQ(main->UnitControl()->Block(), model) << "the model changed";
    EXPECT_EQ(ControlsShown(), shown) << "the window changed";
    EXPECT_EQ(ModelDifference(sim.Block()), 0u) << "the model and the unit parted";
    EXPECT_EQ(CommandsReceived(), sent) << "a refused file sent commands";
    ExpectQuiet();

    // The file the editor saved opens, and the unit then holds what the
    // model holds.
    messages.clear();
    files["odOpenPreset"] = dir.filePath("mine.prs");
    main->Find<QAction>("Open")->trigger();
    ASSERT_TRUE(WaitTransferDone());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_GT(CommandsReceived(), sent);
    EXPECT_EQ(ModelDifference(sim.Block()), 0u);
    ExpectQuiet();
}

TEST_F(FileCheckE2eTest, EveryRefusedOpenAndFailedSaveSaysWhichFileAndWhyInBothLanguages)
{
    ASSERT_TRUE(WaitFor([this] { return scansWithoutUnit > 0; }));
    const ParamBlock model = main->UnitControl()->Block();
    const std::string image = main->UnitControl()->ToImage();
    QByteArray damaged = QByteArray(image.data(), int(image.size())) + "\r\n";
    Put(damaged, BlockLayout::InputBase(1) + 3 * BAND_RECORD_SIZE + 5, 9, false);
    WriteFile("short.prs", QByteArray(1566, ' '));
    WriteFile("damaged.prs", damaged);
    WriteFile("secret.prs", damaged);
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("secret.prs"), QFileDevice::WriteOwner));
    ASSERT_TRUE(dir.mkdir("folder.prs"));
    ASSERT_TRUE(dir.mkdir("locked"));
    WriteFile("kept.prs", QByteArray(1567, 'k'));
    // The modes hold for the owner and, where root gives up its rights to
    // files, for everyone else: the folder is open to look into.
    using P = QFileDevice;
    const auto readable = P::ReadOwner | P::ReadOther;
    const auto look = readable | P::ExeOwner | P::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), look | P::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("locked"), look));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("kept.prs"), readable));
    FifoTrap pipe(dir.filePath("pipe.prs"));
    ASSERT_TRUE(pipe.Made());

    const char* const notRegular[2] = {"Not a regular file (a folder, a named pipe or a device).",
                                       "不是普通档案（是文件夹、命名管道或设备）。"};
    const struct {
        const char* entry;
        QString path;
        bool asAnotherUser;
        const char* reason[2];  // English, Simplified Chinese
    } cases[] = {
        {"Open", dir.filePath("short.prs"), false,
         {"Wrong size: 1566 bytes instead of 1567.", "档案大小不符：1566 字节，应为 1567 字节。"}},
        {"Open", dir.filePath("damaged.prs"), false,
         {"Damaged content: input B band 4 type 9 is out of range.", "档案内容已损坏：输入 B 频段 4 类型 9 超出范围。"}},
        {"Open", dir.filePath("missing.prs"), false, {"The file does not exist.", "档案不存在。"}},
        {"Open", dir.filePath("secret.prs"), true, {"No permission to read this file.", "没有读取此档案的权限。"}},
        {"Open", dir.filePath("folder.prs"), false, {notRegular[0], notRegular[1]}},
        {"Open", dir.filePath("pipe.prs"), false, {notRegular[0], notRegular[1]}},
        {"Save", dir.filePath("missing/new.prs"), false, {"The folder does not exist.", "文件夹不存在。"}},
        {"Save", dir.filePath("locked/new.prs"), true,
         {"No permission to write into this folder.", "没有在此文件夹中写入的权限。"}},
        {"Save", dir.filePath("kept.prs"), true, {"No permission to write this file.", "没有写入此档案的权限。"}},
        {"Save", dir.filePath("folder.prs"), false, {notRegular[0], notRegular[1]}},
        {"Save", dir.filePath("pipe.prs"), false, {notRegular[0], notRegular[1]}},
    };
    const char* const heads[2][2] = {{"Open File Error !!", "Save File Error !!"}, {"开启档案错误 !!", "保存档案错误 !!"}};
    for (int language : {0, 1}) {
        ChooseLanguage(language == 0 ? "English" : "ChineseSimplified");
        for (const auto& c : cases) {
            SCOPED_TRACE(QString("%1 %2 %3").arg(language).arg(c.entry, c.path).toStdString());
            const bool save = QLatin1String(c.entry) == QLatin1String("Save");
            messages.clear();
            files[save ? "sdSavePreset" : "odOpenPreset"] = c.path;
            {
                std::optional<FilesAsAnotherUser> user;
                if (c.asAnotherUser)
                    user.emplace();
                if (user && !user->Active())
                    continue;  // root that cannot give up its rights to files: permissions stop nothing
                main->Find<QAction>(c.entry)->trigger();
            }
            const QString expected = QString::fromUtf8(heads[language][save ? 1 : 0]) + "\n" + c.path + "\n"
                                     + QString::fromUtf8(c.reason[language]);
            EXPECT_EQ(messages, QStringList{expected});
        }
    }
    EXPECT_FALSE(pipe.Caught());
    EXPECT_TRUE(pipe.StillAPipe());
    EXPECT_FALSE(QFile::exists(dir.filePath("locked/new.prs")));
    EXPECT_EQ(ReadAll(dir.filePath("kept.prs")), QByteArray(1567, 'k'));
    EXPECT_EQ(main->UnitControl()->Block(), model);
    ExpectQuiet();
    QFile::setPermissions(dir.filePath("locked"), look | P::WriteOwner);
}

TEST_F(FileCheckE2eTest, ASaveOnAFullDiskSaysSoInBothLanguages)
{
    SmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    ASSERT_TRUE(WaitFor([this] { return scansWithoutUnit > 0; }));
    ASSERT_TRUE(disk.Fill());
    const QString full = disk.Path() + "/full.prs";
    files["sdSavePreset"] = full;
    const struct {
        const char* language;
        const char* message;
    } cases[] = {{"English", "Save File Error !!\n%1\nThe disk is full."},
                 {"ChineseSimplified", "保存档案错误 !!\n%1\n磁盘已满。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ChooseLanguage(c.language);
        messages.clear();
        main->Find<QAction>("Save")->trigger();
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message).arg(full)});
        EXPECT_FALSE(QFile::exists(full));
    }
    ExpectQuiet();
}

// A unit's own state, with values past the end of the controls that show
// them where the unit and the window give them a meaning, saves as it is
// and opens again, without a word.
TEST_F(FileCheckE2eTest, AUnitsOwnStateSavesAndOpensAgain)
{
    const BSTM block = UnitMemoryBlock(1);
    sim.SetBlock(block);
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    ASSERT_EQ(ModelDifference(block), 0u) << "the read left the model apart from the unit";
    ChooseLanguage("English");
    messages.clear();
    files["sdSavePreset"] = dir.filePath("own.prs");
    main->Find<QAction>("Save")->trigger();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    const QByteArray saved = ReadAll(dir.filePath("own.prs"));
    ASSERT_EQ(saved.size(), 1567);
    // A read brings block bytes 1..1561; the file holds them as the unit does.
    EXPECT_EQ(BSTM(saved.begin(), saved.begin() + 1561), BSTM(block.begin() + 1, block.begin() + 1562));

    const std::size_t sent = CommandsReceived();
    files["odOpenPreset"] = dir.filePath("own.prs");
    main->Find<QAction>("Open")->trigger();
    ASSERT_TRUE(WaitTransferDone());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_GT(CommandsReceived(), sent) << "the file was not sent";
    // The unit keeps of each value what its command carries (a byte of a
    // word, a polarity as on or off); the window shows what the unit holds.
    EXPECT_EQ(ModelDifference(sim.Block()), 0u) << "the model is not what the unit holds";
    ExpectQuiet();
}

// A unit whose memory is damaged holds what no unit may: the save writes
// it all the same and says at once what Open will say of the file.
TEST_F(FileCheckE2eTest, ASaveOfDamagedMemorySaysWhatOpenWillRefuse)
{
    sim.SetBlock(PatternBlock());
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    const std::string image = main->UnitControl()->ToImage();
    for (const char* language : {"English", "ChineseSimplified"}) {
        SCOPED_TRACE(language);
        ChooseLanguage(language);
        const QString path = dir.filePath(QString("damaged-%1.prs").arg(language));
        messages.clear();
        files["sdSavePreset"] = path;
        main->Find<QAction>("Save")->trigger();
        const QByteArray saved = ReadAll(path);
        EXPECT_EQ(saved, QByteArray(image.data(), int(image.size())) + "\r\n") << "not saved as the model holds it";
        const QString reason = FileMessageReason("SID_SAVED_OPEN_REFUSES", path);
        ASSERT_FALSE(reason.isNull());
        const QString damaged = main->GetLanguageText("SID_FILE_DAMAGED");
        EXPECT_TRUE(reason.startsWith(damaged.left(damaged.indexOf("%1")))) << reason.toStdString();
        // Open says the same of the file, and the file changes nothing.
        const ParamBlock model = main->UnitControl()->Block();
        messages.clear();
        files["odOpenPreset"] = path;
        main->Find<QAction>("Open")->trigger();
        EXPECT_EQ(messages, QStringList{FileMessage("SID_INFO_ERROR_FILE", path, reason)});
        EXPECT_EQ(main->UnitControl()->Block(), model);
    }
    ExpectQuiet();
}
