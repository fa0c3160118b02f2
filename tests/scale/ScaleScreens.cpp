// One QApplication on four offscreen screens of 1600 x 1000 device pixels
// side by side, at 100 %, 200 %, 150 % and 125 % scale, so one test program
// draws at every ratio and moves windows between them.
#include "ScaleScreens.h"

#include "common/OffscreenApp.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class ScaleScreens : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QApplication::instance())
            return;
        static QTemporaryDir folder;
        QByteArray screens;
        int x = 0;
        for (const int dpi : {96, 192, 144, 120}) {
            screens += (screens.isEmpty() ? "" : ", ") + QByteArray(R"({"name": "scale)") + QByteArray::number(dpi)
                + R"(", "x": )" + QByteArray::number(x) + R"(, "y": 0, "width": 1600, "height": 1000, "logicalDpi": )"
                + QByteArray::number(dpi) + R"(, "logicalBaseDpi": 96})";
            x += 1600;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
        StartTestApplication(folder.path(), screens);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }
};
[[maybe_unused]] ::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new ScaleScreens);
}  // namespace

QScreen* ScreenOfRatio(qreal ratio)
{
    for (QScreen* s : QGuiApplication::screens())
        if (qFuzzyCompare(s->devicePixelRatio(), ratio))
            return s;
    return nullptr;
}
