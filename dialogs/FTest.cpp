#include "dialogs/FTest.h"

#include "link/LcmdClasses.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

TfmTest* fmTest = nullptr;

namespace {
const std::vector<DialogRow> kRows = {
    {"GroupBox1", DialogControl::Group, 8, 8, 264, 148, nullptr, nullptr},
    {"bnExit", DialogControl::Button, 102, 166, 75, 25, nullptr, "OK"},
};

// The mode buttons in mode order, inside GroupBox1.
const struct {
    const char* name;
    const char* caption;
} kModes[4] = {
    {"rbAnalogIn", "Analog Input"},
    {"rbPinkNoise", "Pink Noise"},
    {"rbWhiteNoise", "White Noise"},
    {"rbSineWave", "Sine Wave"},
};

// The one-third-octave preferred frequencies; the unit takes the index.
const char* const kFrequencyItems[TfmTest::kFrequencies] = {
    "20Hz",  "25Hz",  "31.5Hz", "40Hz",    "50Hz",   "63Hz",   "80Hz",    "100Hz",
    "125Hz", "160Hz", "200Hz",  "250Hz",   "315Hz",  "400Hz",  "500Hz",   "630Hz",
    "800Hz", "1KHz",  "1.25KHz", "1.6KHz", "2KHz",   "2.5KHz", "3.15KHz", "4KHz",
    "5KHz",  "6.3KHz", "8KHz",  "10KHz",   "12.5KHz", "16KHz", "20KHz",
};
}  // namespace

TfmTest::TfmTest(QWidget* owner) : ShellWindow(QStringLiteral("fmTest"), owner)
{
    setWindowTitle(QStringLiteral("Input Signal Select"));
    BuildControls(kRows);
    SetClientSize(280, 200);
    QWidget* group = Control(QStringLiteral("GroupBox1"));
    // A fixed list: a typed text would name no frequency the unit knows.
    frequencies_ = new QComboBox(group);
    frequencies_->setObjectName(QStringLiteral("cbSineFreq"));
    frequencies_->setEditable(false);
    frequencies_->setGeometry(144, 110, 104, 24);
    frequencies_->setMaxVisibleItems(kFrequencies);
    for (const char* item : kFrequencyItems)
        frequencies_->addItem(QString::fromLatin1(item));
    frequencies_->setCurrentIndex(0);
    connect(frequencies_, &QComboBox::activated, this, [this] { cbSineFreqSelect(); });
    for (int m = 0; m < 4; ++m) {
        auto* b = new QRadioButton(QString::fromLatin1(kModes[m].caption), group);
        b->setObjectName(QString::fromLatin1(kModes[m].name));
        b->setGeometry(16, 20 + 30 * m, 120, 24);
        modes_[std::size_t(m)] = b;
        b->setChecked(m == 0);
        // A mode acts when it becomes the chosen one, also when chosen from code.
        connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
            if (on)
                rbAnalogInClick(b);
        });
    }
    auto* ok = ControlAs<QPushButton>(QStringLiteral("bnExit"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfmTest::bnExitClick);
}

void TfmTest::sendMode(int mode)
{
    const int index = frequencies_->currentIndex();
    if (index < 0 || index >= kFrequencies)
        return;
    Send(CM_MCS_WORK_MODE(UnitAddress(), static_cast<std::uint8_t>(mode), static_cast<std::uint8_t>(index)), 1);
}

void TfmTest::rbAnalogInClick(QObject* sender)
{
    for (int m = 0; m < 4; ++m)
        if (sender == modes_[std::size_t(m)]) {
            sendMode(m);
            return;
        }
}

void TfmTest::cbSineFreqSelect()
{
    // Choosing the sine sends once by itself when it was not the mode yet.
    modes_[3]->setChecked(true);
    sendMode(3);
}

void TfmTest::bnExitClick()
{
    // The chosen signal stays on in the unit.
    done(QDialog::Accepted);
    hide();
}
