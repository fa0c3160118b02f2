// One QApplication on offscreen screens side by side: 1600 x 1000 device
// pixels at 100 %, 200 %, 150 %, 125 % and 175 % scale, and 1366 x 768 at
// 125 %, 150 % and 175 %, so one test program draws at every ratio and moves
// windows between them.
#include "ScaleScreens.h"

#include "common/OffscreenApp.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// A screen's device pixel ratio and its size in device pixels.
struct ScreenShape {
    qreal ratio;
    QSize size;
};
// Each (ratio, size) pair appears once, so every generated screen name is unique.
const ScreenShape kScreens[] = {{1.0, {1600, 1000}},  {2.0, {1600, 1000}},  {1.5, {1600, 1000}},
                               {1.25, {1600, 1000}}, {1.75, {1600, 1000}}, {1.25, {1366, 768}},
                               {1.5, {1366, 768}},   {1.75, {1366, 768}}};

// The name joins the rounded DPI, ratio × 96, with the device size. For example, 1.25 at 1366 ×
// 768 gives "scale120-1366x768". ScreenOfRatio rebuilds it from the same shape.
QByteArray ScreenName(const ScreenShape& screen)
{
    return "scale" + QByteArray::number(qRound(screen.ratio * 96)) + "-" + QByteArray::number(screen.size.width()) + "x"
        + QByteArray::number(screen.size.height());
}

class ScaleScreens : public ::testing::Environment {
public:
    void SetUp() override
    {
        // If an application already exists, the offscreen screens cannot be configured again, so
        // it is left as it is.
        if (QApplication::instance())
            return;
        // The folder is static so it outlives SetUp, because the settings path keeps pointing into
        // it.
        static QTemporaryDir folder;
        QByteArray screens;
        int x = 0;
        for (const ScreenShape& screen : kScreens) {
            // Appends one JSON screen object, comma-separated after the first. The scale comes
            // from logicalDpi over logicalBaseDpi, for example 144 / 96 = 1.5.
            screens += (screens.isEmpty() ? "" : ", ") + QByteArray(R"({"name": ")") + ScreenName(screen) + R"(", "x": )"
                + QByteArray::number(x) + R"(, "y": 0, "width": )" + QByteArray::number(screen.size.width())
                + R"(, "height": )" + QByteArray::number(screen.size.height()) + R"(, "logicalDpi": )"
                + QByteArray::number(qRound(screen.ratio * 96)) + R"(, "logicalBaseDpi": 96})";
            // Screens sit side by side with no overlap: the second starts at x 1600 and the third
            // at 3200.
            x += screen.size.width();
        }
        // This must be set before the application starts so the offscreen platform is the one
        // chosen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        StartTestApplication(folder.path(), screens);
        // Native user-scope settings go into the temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }
};
// The environment is registered during static initialisation, before the tests run.
[[maybe_unused]] ::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new ScaleScreens);
}  // namespace

// A screen matches only if both its name and its actual device pixel ratio agree; otherwise the
// function returns null.
QScreen* ScreenOfRatio(qreal ratio, QSize deviceSize)
{
    const QString name = QString::fromLatin1(ScreenName({ratio, deviceSize}));
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name && qFuzzyCompare(s->devicePixelRatio(), ratio))
            return s;
    return nullptr;
}
