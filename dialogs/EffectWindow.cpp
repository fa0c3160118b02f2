/*
 * Helpers the effect windows share: their dialog frame flags, row names kept for the life of the
 * program, and the text of a frequency index.
 */
#include "dialogs/EffectWindow.h"

#include "link/Conversions.h"

#include <set>

void SetEffectWindowFrame(QWidget* window, bool minimiseButton)
{
    // CustomizeWindowHint makes only the hints listed here decide the title bar, so no maximise
    // button appears.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (minimiseButton)
        flags |= Qt::WindowMinimizeButtonHint;
    window->setWindowFlags(flags);
}

EffectWindow::EffectWindow(const QString& name, QWidget* owner, bool minimiseButton) : ShellWindow(name, owner)
{
    SetEffectWindowFrame(this, minimiseButton);
}

const char* RowName(const std::string& name)
{
    // A std::set never moves its nodes, so each c_str pointer stays valid as names are added, and
    // a repeated name returns the stored copy.
    static std::set<std::string> pool;
    return pool.insert(name).first->c_str();
}

QString FrequencyText(int index, const char* khzFormat, const char* hzFormat)
{
    const float f = IndexToFrequency(index);
    if (f >= 1000.0f)
        return QString::asprintf(khzFormat, double(f) * 0.001) + QStringLiteral("KHz");
    return QString::asprintf(hzFormat, double(f)) + QStringLiteral("Hz");
}
