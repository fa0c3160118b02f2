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
struct ScreenSpec {
    qreal ratio;
    QSize size;
};
const ScreenSpec kScreens[] = {{1.0, {1600, 1000}},  {2.0, {1600, 1000}},  {1.5, {1600, 1000}},
                               {1.25, {1600, 1000}}, {1.75, {1600, 1000}}, {1.25, {1366, 768}},
                               {1.5, {1366, 768}},   {1.75, {1366, 768}}};

QByteArray ScreenName(const ScreenSpec& spec)
{
    return "scale" + QByteArray::number(qRound(spec.ratio * 96)) + "-" + QByteArray::number(spec.size.width()) + "x"
        + QByteArray::number(spec.size.height());
}

class ScaleScreens : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QApplication::instance())
            return;
        static QTemporaryDir folder;
        QByteArray screens;
        int x = 0;
        for (const ScreenSpec& spec : kScreens) {
            screens += (screens.isEmpty() ? "" : ", ") + QByteArray(R"({"name": ")") + ScreenName(spec) + R"(", "x": )"
                + QByteArray::number(x) + R"(, "y": 0, "width": )" + QByteArray::number(spec.size.width())
                + R"(, "height": )" + QByteArray::number(spec.size.height()) + R"(, "logicalDpi": )"
                + QByteArray::number(qRound(spec.ratio * 96)) + R"(, "logicalBaseDpi": 96})";
            x += spec.size.width();
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
        StartTestApplication(folder.path(), screens);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }
};
[[maybe_unused]] ::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new ScaleScreens);
}  // namespace

QScreen* ScreenOfRatio(qreal ratio, QSize deviceSize)
{
    const QString name = QString::fromLatin1(ScreenName({ratio, deviceSize}));
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name && qFuzzyCompare(s->devicePixelRatio(), ratio))
            return s;
    return nullptr;
}
