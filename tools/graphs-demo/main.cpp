// A window for looking at the curve display, a band editor and a level
// meter together, wired the way the main window wires one channel: an edit
// in the editor recomputes its band, redraws the handles and the total, and
// the meter shows a moving level.
//
//   graphs-demo [--screenshot FILE]
// With --screenshot the window is drawn once, saved as a PNG and the
// program ends.

#include "graphs/LMyFFTDraw.h"
#include "graphs/LProgressBar.h"
#include "graphs/MyPEQGain.h"
#include "graphs/Plot.h"
#include "link/Conversions.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace {

constexpr int kChannel = 2;         // the music input: ten bands and a low cut
constexpr int kLowCutBlock = 32;
constexpr int kHighCutBlock = 33;

struct Band {
    double hz;
    int qIndex;
    double db;
    int type;
    bool bypass;
};

class DemoWindow : public QWidget {
public:
    DemoWindow()
    {
        setWindowTitle(QStringLiteral("Curve display, band editor and level meter"));
        resize(1118, 580);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(11);
        setFont(f);

        display = new LMyFFTDraw(this);
        display->setGeometry(18, 22, 1030, 231);
        display->SetFFTNuimber(n4096);
        display->SetSampleRate(n96000);
        display->SetXAutoScale(false);
        display->SetYAutoScale(false);
        display->SetXMin(966);
        display->SetXMax(3840);
        display->SetYMin(-18);
        display->SetYMax(18);
        display->Tag = kChannel;
        plot = std::make_unique<Plot>(display);

        meter = new LProgressBar(this);
        meter->setGeometry(1070, 30, 14, 210);
        meter->SetThirdNum(7);
        meter->SetMax(10);
        const char* scale[] = {"Clip", "+12", "+5", "+0", "-5", "-15", "-25", "-40", "-60"};
        for (int i = 0; i < 9; ++i) {
            auto* l = new QLabel(QString::fromLatin1(scale[i]), this);
            l->setGeometry(1088, 30 + i * 210 / 9 + 4, 30, 14);
        }

        editor = new TMyPEQGain(this);
        editor->setGeometry(18, 270, 452, 280);
        // In the order a stored form applies them: the row count before the
        // colours, whose setters lay the rows out.
        editor->SetUpdownVisable(false);
        editor->SetChannelNumber(10);
        editor->SetLabelColor(0x3A6E00);
        editor->SetEditBackColor(0xFFFFFF);
        editor->SetBypassBackColor(0xC0C0C0);
        editor->Tag = kChannel;
        editor->OnChange = [this](QObject*) { BandChanged(); };
        editor->OnEditMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            SelectBand(editor->GetNowIndex());
        };
        editor->OnPeqTypeMouseWheel = [](QObject*, Qt::KeyboardModifiers, int, QPoint, bool& handled) {
            handled = true;   // the wheel never changes a band type
        };

        const Band bands[] = {
            {63.0, 20, 4.5, 0, false},   {200.0, 35, -3.0, 0, false}, {500.0, 10, 2.0, 1, false},
            {1000.0, 45, -6.0, 0, false}, {2500.0, 28, 3.5, 0, false}, {5000.0, 10, -2.5, 2, false},
            {8000.0, 60, 6.0, 0, true},  {10000.0, 20, -1.5, 0, false}, {12500.0, 50, 0.0, 0, false},
            {300.0, 20, 0.0, 0, false},
        };
        filling = true;
        for (int b = 0; b < 10; ++b)
            editor->SetEqParamValue(b, bands[b].hz, bands[b].qIndex, bands[b].db, bands[b].type,
                                    bands[b].bypass);
        filling = false;

        // Cut filters: a 12 dB/octave Butterworth low cut at 50 Hz and high
        // cut at 15 kHz.
        plot->Block(kLowCutBlock)->SetCut(0.0, IndexToFrequency(FrequencyToIndex(50.0)), 0.05, 15, 1.4142f, 0.0f);
        plot->Block(kHighCutBlock)->SetCut(0.0, IndexToFrequency(FrequencyToIndex(15000.0)), 0.05, 12, 1.4142f, 0.0f);
        plot->DrawBlock(kLowCutBlock, 0.0f, 3);
        plot->DrawBlock(kHighCutBlock, 0.0f, 2);

        for (int b = 0; b < editor->GetChannelNumber(); ++b)
            UpdateBlock(b);
        editor->SetNowIndex(TMyPEQGain::MaxRows);   // no band selected yet
        SelectBand(0);

        connect(&levelTimer, &QTimer::timeout, this, [this] {
            static const int levels[] = {3, 5, 7, 8, 10, 9, 6, 4, 2, 1, 0, 4};
            meter->SetPosition(levels[levelStep++ % 12]);
        });
        meter->SetPosition(7);
    }

    void StartMeter() { levelTimer.start(300); }

private:
    void UpdateBlock(int b)
    {
        const bool bypass = editor->GetBypassValue(b);
        const double hz = editor->GetFreqValue(b);
        const double q = editor->GetQValue(b);
        const double db = editor->GetGainValue(b);
        if (bypass)
            plot->Block(b)->Set(0.0, hz, q, 10);
        else
            plot->Block(b)->Set(db, hz, q, editor->GetTypeValue(b) + 1);
        plot->DrawBlock(b, float(db), 1);
    }

    void SelectBand(int b)
    {
        editor->SetNowIndex(b);
        plot->ShowBlock(editor->GetTypeValue(b), b, float(editor->GetGainValue(b)),
                        float(editor->GetQValue(b)), true);
        plot->DrawTotal(kChannel);
        display->UpdateCurvePage();
    }

    void BandChanged()
    {
        if (filling)
            return;
        const int b = editor->GetNowIndex();
        UpdateBlock(b);
        SelectBand(b);
    }

    LMyFFTDraw* display = nullptr;
    std::unique_ptr<Plot> plot;
    LProgressBar* meter = nullptr;
    TMyPEQGain* editor = nullptr;
    QTimer levelTimer;
    int levelStep = 0;
    bool filling = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString screenshot;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--screenshot"));
    if (at >= 0 && at + 1 < args.size())
        screenshot = args.at(at + 1);

    DemoWindow window;
    window.show();
    if (!screenshot.isEmpty()) {
        QApplication::processEvents();
        window.repaint();
        QApplication::processEvents();
        const bool saved = window.grab().save(screenshot, "PNG");
        return saved ? 0 : 1;
    }
    window.StartMeter();
    return app.exec();
}
