// Installing the editor as a user or a packager would: `cmake --install`
// into a temporary prefix, the installed editor started from there, the
// desktop entry and the metadata put to the desktop's own validators, and
// the Debian package that CPack makes from the same install.
#include "link/HidController.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// QE_APP_ID, QE_CMAKE, QE_BUILD_DIR and QE_CPACK come from the build as string literals.
const QString kAppId = QStringLiteral(QE_APP_ID);
const QString kProgram = QStringLiteral("quavertone-editor");
const QString kUdevRule = QStringLiteral("70-quavertone-editor.rules");
// Each size must exist as a PNG of exactly that size in the hicolor theme.
const int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// finished is false when the tool did not start within 10 s or did not end within the limit; code
// is -1 after a crash or a kill.
struct ToolRun {
    bool finished = false;
    int code = -1;
    QString output; // standard output and error together
};

// Both output channels are merged so messages keep their order; the default limit is 120 s.
ToolRun RunTool(const QString& program, const QStringList& args, int ms = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ToolRun run;
    run.finished = p.waitForStarted(10000) && p.waitForFinished(ms);
    if (!run.finished)
        p.kill(), p.waitForFinished(5000);
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.output = QString::fromUtf8(p.readAll());
    return run;
}

// Returns an empty string when the file cannot be opened, which callers then check for or compare
// against.
QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Value of a key in the [Desktop Entry] group of a desktop file.
QString DesktopValue(const QString& text, const QString& key)
{
    // A line starting with '[' opens a group, and only the [Desktop Entry] group is searched. The
    // key must be followed directly by '=', so Name[de]= or "Name =" do not match Name.
    bool inGroup = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QStringLiteral("[Desktop Entry]");
        else if (inGroup && line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    // An absent key yields an empty string.
    return {};
}

// Text of the first element of that name (with the attribute, when given).
QString XmlText(const QString& xml, const QString& element, const QString& attribute = {},
                const QString& value = {})
{
    // Returns the text of the first start element with that name whose attribute, if one is given,
    // equals value; an absent element or a parse error yields an empty string.
    QXmlStreamReader r(xml);
    while (!r.atEnd() && !r.hasError()) {
        r.readNext();
        if (r.isStartElement() && r.name() == element
            && (attribute.isEmpty() || r.attributes().value(attribute) == value))
            return r.readElementText();
    }
    return {};
}

QStringList FilesUnder(const QString& root)
{
    QStringList out;
    // Hidden files are included and subfolders walked, so nothing written anywhere under the root
    // escapes the comparison.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    // Sorted, so two listings compare equal regardless of walk order.
    out.sort();
    return out;
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a new temporary prefix, removed when the fixture ends, and installs into
        // it afresh, so no test sees files another one wrote.
        ASSERT_TRUE(prefix.isValid());
        const ToolRun install = RunTool(QStringLiteral(QE_CMAKE),
                                        {QStringLiteral("--install"), QStringLiteral(QE_BUILD_DIR),
                                         QStringLiteral("--prefix"), prefix.path()});
        ASSERT_TRUE(install.finished && install.code == 0) << install.output.toStdString();
    }
    QString Installed(const QString& relative) const { return prefix.filePath(relative); }
    // Paths the install puts under the prefix, named after the app id.
    QString DesktopFile() const { return Installed("share/applications/" + kAppId + ".desktop"); }
    QString MetainfoFile() const { return Installed("share/metainfo/" + kAppId + ".metainfo.xml"); }

    QTemporaryDir prefix;
};

} // namespace

TEST_F(InstallTest, EveryFileLandsWhereTheDesktopLooksForIt)
{
    const QFileInfo program(Installed("bin/" + kProgram));
    EXPECT_TRUE(program.isFile() && program.isExecutable()) << program.filePath().toStdString();

    // The icon: scalable, and each usual size drawn at that size.
    QXmlStreamReader svg(ReadText(Installed("share/icons/hicolor/scalable/apps/" + kAppId + ".svg")));
    // Only the root element is checked: the scalable icon's first element must be svg.
    ASSERT_TRUE(svg.readNextStartElement());
    EXPECT_EQ(svg.name(), QStringLiteral("svg"));
    for (int size : kIconSizes) {
        const QString png = Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) + kAppId + ".png");
        QImageReader reader(png);
        // format and size come from the file's contents, so a misnamed or wrongly sized file
        // fails.
        EXPECT_EQ(reader.format(), QByteArray("png")) << png.toStdString();
        EXPECT_EQ(reader.size(), QSize(size, size)) << png.toStdString();
    }

    // The desktop entry starts the installed program and shows its icon.
    const QString desktop = ReadText(DesktopFile());
    ASSERT_FALSE(desktop.isEmpty());
    EXPECT_EQ(DesktopValue(desktop, "Type"), "Application");
    // Only the first word of Exec is compared, against the program's bare file name, so arguments
    // after it are allowed.
    EXPECT_EQ(DesktopValue(desktop, "Exec").section(QLatin1Char(' '), 0, 0), program.fileName());
    EXPECT_EQ(DesktopValue(desktop, "Icon"), kAppId);
    EXPECT_EQ(DesktopValue(desktop, "Name"), "DSP Quavertone Editor");

    // The metadata names the same entry and program, and the unit's USB ids
    // so that a software centre can offer the editor for the device.
    const QString meta = ReadText(MetainfoFile());
    EXPECT_EQ(XmlText(meta, "id"), kAppId);
    EXPECT_EQ(XmlText(meta, "launchable", "type", "desktop-id"), kAppId + ".desktop");
    EXPECT_EQ(XmlText(meta, "binary"), kProgram);
    // Ids are written as four lowercase hex digits padded with '0'; the modalias below wants them
    // upper case, while the udev rule keeps them lower case.
    const QString vendor = QStringLiteral("%1").arg(HidController::VENDOR_ID, 4, 16, QLatin1Char('0'));
    const QString product = QStringLiteral("%1").arg(HidController::PRODUCT_ID, 4, 16, QLatin1Char('0'));
    EXPECT_EQ(XmlText(meta, "modalias"), QStringLiteral("usb:v%1p%2d*").arg(vendor.toUpper(), product.toUpper()));

    // The udev rule hands the unit's hidraw node to the user at the seat.
    QStringList rules;
    // Blank and comment lines are dropped, and exactly one rule line must remain.
    for (const QString& line : ReadText(Installed("lib/udev/rules.d/" + kUdevRule)).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            rules << line;
    EXPECT_EQ(rules, QStringList{QStringLiteral(R"(SUBSYSTEM=="hidraw", ATTRS{idVendor}=="%1", ATTRS{idProduct}=="%2", TAG+="uaccess")")
                                     .arg(vendor, product)});
}

TEST_F(InstallTest, InstalledEditorStartsOffscreenAndFindsItsLanguageLists)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The runtime folder sits inside the temporary home and gets owner-only permissions, as a
    // runtime directory is expected to have.
    const QString runtime = home.filePath("run");
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The listing is taken before the run, to compare with the listing afterwards.
    const QStringList before = FilesUnder(prefix.path());

    // A user's session of its own: no running editor, no settings, no
    // simulated unit; started from a folder that is neither the build nor
    // the prefix.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // offscreen needs no display server; the logging rule turns on the info messages parsed below.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "quavertone.language.info=true");
    env.insert("HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", runtime);
    // Removed, so the config, data and cache folders fall back to ones under the temporary HOME.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.remove(name);
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.setWorkingDirectory(home.path());
    editor.setProcessChannelMode(QProcess::MergedChannels);
    editor.start(Installed("bin/" + kProgram), {});
    ASSERT_TRUE(editor.waitForStarted(10000));

    // Captures a language name and its text count from each language list line.
    const QRegularExpression listLine(QStringLiteral(R"(quavertone\.language: (\w+) language list: (\d+) texts)"));
    QString output;
    QMap<QString, int> counts;
    QElapsedTimer clock;
    clock.start();
    // Stops once three lists are seen, once the editor exits, or after 30 s.
    while (counts.size() < 3 && editor.state() == QProcess::Running && clock.elapsed() < 30000) {
        // Waits at most 200 ms per round, so the limits above are checked often.
        editor.waitForReadyRead(200);
        output += QString::fromUtf8(editor.readAll());
        // The whole output is matched each round; a list seen again only overwrites its count.
        for (auto it = listLine.globalMatch(output); it.hasNext();) {
            const auto m = it.next();
            counts[m.captured(1)] = m.captured(2).toInt();
        }
    }
    // Still up a moment later: the windows were made and the scan began.
    editor.waitForFinished(1500);
    const bool running = editor.state() == QProcess::Running;
    // terminate is tried first, and kill follows if the editor has not ended within 10 s.
    editor.terminate();
    if (!editor.waitForFinished(10000))
        editor.kill(), editor.waitForFinished(5000);
    output += QString::fromUtf8(editor.readAll());

    EXPECT_TRUE(running) << output.toStdString();
    // QMap keys come out sorted, hence the alphabetical order here.
    EXPECT_EQ(counts.keys(), (QList<QString>{"ChineseBIG5", "ChineseGB", "English"})) << output.toStdString();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        EXPECT_GT(it.value(), 300) << it.key().toStdString();
    EXPECT_FALSE(output.contains("missing or empty")) << output.toStdString();
    // Nothing was written beside the installed program.
    EXPECT_EQ(FilesUnder(prefix.path()), before);
}

TEST_F(InstallTest, DesktopValidatorsAcceptTheEntryAndTheMetadata)
{
    // Each validator with its arguments; --no-net keeps appstreamcli from going online.
    const struct {
        const char* tool;
        QStringList args;
    } checks[] = {
        {"desktop-file-validate", {DesktopFile()}},
        {"appstreamcli", {"validate", "--no-net", MetainfoFile()}},
    };
    int ran = 0;
    for (const auto& c : checks) {
        const QString tool = QStandardPaths::findExecutable(QString::fromLatin1(c.tool));
        // A validator that is not installed is skipped rather than failed.
        if (tool.isEmpty())
            continue;
        ++ran;
        const ToolRun run = RunTool(tool, c.args);
        EXPECT_TRUE(run.finished && run.code == 0) << c.tool << ": " << run.output.toStdString();
    }
    // The test is skipped only when neither validator ran.
    if (ran == 0)
        GTEST_SKIP() << "neither desktop-file-validate nor appstreamcli is installed";
}

TEST_F(InstallTest, DebianPackageHoldsTheInstalledFiles)
{
    const QString dpkgDeb = QStandardPaths::findExecutable("dpkg-deb");
    if (dpkgDeb.isEmpty())
        GTEST_SKIP() << "dpkg-deb is not installed";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // CPack builds the package from the build's config into a temporary folder of its own.
    const ToolRun pack = RunTool(QStringLiteral(QE_CPACK),
                                 {"-G", "DEB", "--config", QStringLiteral(QE_BUILD_DIR "/CPackConfig.cmake"), "-B",
                                  out.path()});
    ASSERT_TRUE(pack.finished && pack.code == 0) << pack.output.toStdString();
    const QStringList debs = QDir(out.path()).entryList({"*.deb"}, QDir::Files);
    // Exactly one package must come out.
    ASSERT_EQ(debs.size(), 1) << pack.output.toStdString();
    const QString deb = out.filePath(debs.first());

    const ToolRun contents = RunTool(dpkgDeb, {"--contents", deb});
    ASSERT_EQ(contents.code, 0) << contents.output.toStdString();
    const QStringList expected = {
        "./usr/bin/" + kProgram,
        "./usr/share/applications/" + kAppId + ".desktop",
        "./usr/share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
        "./usr/share/icons/hicolor/48x48/apps/" + kAppId + ".png",
        "./usr/share/metainfo/" + kAppId + ".metainfo.xml",
        "./usr/lib/udev/rules.d/" + kUdevRule,
    };
    // In the listing each path ends a line after a space. MultilineOption makes $ match at every
    // line end, and escape keeps the dots literal.
    for (const QString& path : expected)
        EXPECT_TRUE(contents.output.contains(QRegularExpression(" " + QRegularExpression::escape(path) + "$",
                                                                QRegularExpression::MultilineOption)))
            << path.toStdString();

    // The Qt libraries it needs are named, and it reloads the udev rules.
    const ToolRun depends = RunTool(dpkgDeb, {"--field", deb, "Depends"});
    // Depends must name the Qt widgets runtime package.
    EXPECT_TRUE(depends.output.contains("libqt6widgets6")) << depends.output.toStdString();
    const ToolRun info = RunTool(dpkgDeb, {"--info", deb});
    // The info listing names the package's maintainer scripts, and postinst must be among them.
    EXPECT_TRUE(info.output.contains("postinst")) << info.output.toStdString();
}
