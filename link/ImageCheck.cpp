#include "link/ImageCheck.h"

#include "link/Lunitcontrol.h"

#include <algorithm>
#include <vector>

using namespace BlockLayout;

namespace {

// One checked field: a byte or a 16-bit word (low byte first) at a block
// offset, and the values it may hold.
struct Field {
    std::size_t offset;
    bool word;
    unsigned lo, hi;
    bool allpassTypes;  // the all-pass kinds 7 and 17 are taken besides lo..hi
    std::string name;
};

// Band types an equaliser band takes (Peak, shelves, cuts), and the
// all-pass kinds its channel's all-pass record takes besides.
constexpr unsigned kLastBandType = PEQ_HIGH_CUT;
constexpr unsigned kAllpass1 = 7;
constexpr unsigned kAllpass2 = 17;
constexpr unsigned kLastCutKind = 10;
constexpr unsigned kGainTop = 240;   // +12 dB
constexpr unsigned kFreqTop = 300;
constexpr unsigned kQTop = 100;
// The woofer's cut bars end at 500 Hz.
constexpr unsigned kWooferCutTop = 140;

class Table {
public:
    void word(std::size_t off, unsigned lo, unsigned hi, const std::string& name)
    {
        fields.push_back({off, true, lo, hi, false, name});
    }

    // A record that goes to the unit as an equaliser band. `shown` is a band
    // of an equaliser editor; the others (the all-pass record, and records
    // sent but shown by no editor) may also hold an all-pass kind.
    void band(std::size_t off, const std::string& name, bool shown)
    {
        fields.push_back({off, true, 0, kGainTop, false, name + " gain"});
        fields.push_back({off + 2, true, 0, kFreqTop, false, name + " frequency"});
        fields.push_back({off + 4, false, 0, kQTop, false, name + " Q"});
        fields.push_back({off + 5, false, 0, kLastBandType, !shown, name + " type"});
    }

    // A low-cut or high-cut record: only its frequency and kind travel.
    void cut(std::size_t off, const std::string& name, unsigned freqTop)
    {
        fields.push_back({off + 2, true, 0, freqTop, false, name + " frequency"});
        fields.push_back({off + 5, false, 0, kLastCutKind, false, name + " slope"});
    }

    std::vector<Field> fields;
};

std::string Number(int n) { return std::to_string(n); }

void Inputs(Table& t)
{
    for (int c = CH_IN_A; c <= CH_IN_C; ++c) {
        const std::size_t base = InputBase(c);
        const std::string in = std::string("input ") + char('A' + c);
        const bool mic = IsMic(c);
        // The equaliser bands, the all-pass record and the low cut; the
        // records after the low cut are reserved.
        const int bands = mic ? MIC_LOW_CUT_BAND - 1 : MUSIC_LOW_CUT_BAND - 1;
        for (int b = 0; b < bands; ++b)
            t.band(base + BAND_RECORD_SIZE * std::size_t(b), in + " band " + Number(b + 1), true);
        t.band(base + BAND_RECORD_SIZE * std::size_t(bands), in + " all-pass", false);
        t.cut(base + BAND_RECORD_SIZE * std::size_t(bands + 1), in + " low cut", kFreqTop);

        t.word(base + IN_GATE, 0, 1, in + " noise gate");
        // The exciter and enhancer windows' bars.
        const std::string ex = in + (mic ? " exciter" : " enhancer");
        t.word(base + IN_LOW_GAIN, 0, 20, ex + " low gain");
        t.word(base + IN_LOW_FREQ, mic ? 55 : 25, mic ? 96 : 73, ex + " low frequency");
        t.word(base + IN_HIGH_GAIN, 0, 20, ex + " high gain");
        t.word(base + IN_HIGH_FREQ, mic ? 160 : 208, mic ? 270 : 288, ex + " high frequency");
        // Exciter off or on; enhancer off, on or automatic.
        t.word(base + IN_EXCITER, 0, mic ? 1 : 2, ex);
        t.word(base + IN_GAIN, 0, 100, in + " gain");
        t.word(base + IN_LIMIT, 0, 100, in + " limiter");
        // The unit takes only "inverted or not".
        t.word(base + IN_POLARITY, 0, 1, in + " polarity");
        t.word(base + IN_FBT, 0, 6, in + " feedback suppression");
        if (mic)
            continue;  // the last four words of a microphone are reserved
        // The key shift is never sent, so the unit keeps its own: carried.
        t.word(base + IN_INSEL, 0, 4, in + " input select");
        t.word(base + IN_PREGAIN0, 0, 100, in + " VOD level");
        t.word(base + IN_PREGAIN1, 0, 100, in + " BGM level");
    }
}

void Outputs(Table& t)
{
    for (int ch = CH_OUT_FIRST; ch <= CH_OUT_LAST; ++ch) {
        const std::string out = "output " + Number(ch - 2);
        const bool woofer = ch == 5;
        // Bands the image sends; an editor shows the first `shown` of them.
        const int sent = woofer ? 6 : 10;
        const int shown = ch == 3 ? 9 : woofer ? 5 : 6;
        for (bool layoutA : {true, false}) {
            const std::size_t base = layoutA ? OutABase(ch) : OutBBase(ch);
            const std::string name = layoutA ? out : out + " layout B";
            for (int b = 0; b < sent; ++b)
                t.band(base + BAND_RECORD_SIZE * std::size_t(b), name + " band " + Number(b + 1), b < shown);
            if (woofer) {
                t.cut(base + BAND_RECORD_SIZE * std::size_t(OUT_LOW_CUT_BAND), name + " low cut", kWooferCutTop);
                t.cut(base + BAND_RECORD_SIZE * std::size_t(OUT_HIGH_CUT_BAND), name + " high cut", kWooferCutTop);
            }
            static const char* const sources[4] = {"microphones", "music", "echo", "reverb"};
            for (std::size_t s = 0; s < 4; ++s)
                t.word(base + OUT_MIX + 2 * s, 0, 100, name + " mix of " + sources[s]);
        }
        // The rest lives in the layout A block only. Compressor: the
        // window's bars, except that the threshold goes up to the factory
        // default's own 220, above the end of the bars.
        const std::size_t a = OutABase(ch);
        t.word(a + OUT_COMP, 0, 15, out + " compressor ratio");
        t.word(a + OUT_COMP + 2, 0, 199, out + " compressor attack");
        t.word(a + OUT_COMP + 4, 0, 998, out + " compressor release");
        t.word(a + OUT_COMP + 6, 0, 220, out + " compressor threshold");
        t.word(a + OUT_POLARITY, 0, 1, out + " polarity");
        // Outputs 2 and 3 have one delay; their second word is reserved.
        t.word(a + OUT_DELAY1, 0, 4800, out + (ch == 3 || ch == 6 ? " delay 1" : " delay"));
        if (ch == 3 || ch == 6)
            t.word(a + OUT_DELAY2, 0, 4800, out + " delay 2");
        if (woofer)
            t.word(a + OUT_AGC, 0, 120, out + " gain control");
    }
}

void Effects(Table& t)
{
    // The editors show the first five bands; the image sends all eight.
    for (const auto& [eq, name] : {std::pair{ECHO_EQ, "echo EQ"}, std::pair{RVB_EQ, "reverb EQ"}})
        for (int b = 0; b < FX_BANDS; ++b)
            t.band(eq + BAND_RECORD_SIZE * std::size_t(b), std::string(name) + " band " + Number(b + 1), b < 5);
    static const struct {
        const char* name;
        unsigned hi;
    } echo[ECHO_WORD_COUNT] = {{"pre-delay", 250}, {"delay", 400}, {"delay 2", 400},
                               {"repeat", 100},    {"repeat 2", 100}, {"level", 100},
                               {"double", 100},    {"type", 1},       {"stereo", 1}},
      reverb[RVB_WORD_COUNT] = {{"pre-delay", 250}, {"stereo", 250},  {"exciter", 70},
                                {"reflection", 100}, {"level", 100}, {"time", 199},
                                {"polarity", 1},     {"effect level", 100}, {"limiter", 100}};
    for (std::size_t i = 0; i < ECHO_WORD_COUNT; ++i)
        t.word(ECHO_WORDS + 2 * i, 0, echo[i].hi, std::string("echo ") + echo[i].name);
    for (std::size_t i = 0; i < RVB_WORD_COUNT; ++i)
        t.word(RVB_WORDS + 2 * i, 0, reverb[i].hi, std::string("reverb ") + reverb[i].name);
}

void Modes(Table& t)
{
    // Mute bits 0 (all), 1 (microphone A), 2 (music) and 3..6 (outputs).
    t.word(MUTE, 0, 0x7F, "mute bits");
    t.word(HI_MODE, 0, 2, "work mode");  // automatic, voice, dance
    t.word(MIC_EQ_BYPASS, 0, 1, "microphone EQ bypass");
    t.word(MIC_A, 0, 1, "microphones together");
    t.word(VOL_PERCENT0, 0, 100, "microphone level");
    t.word(LIMIT0, 0, 100, "microphone limiter");
}

const std::vector<Field>& Fields()
{
    static const std::vector<Field> fields = [] {
        Table t;
        Inputs(t);
        Outputs(t);
        Effects(t);
        Modes(t);
        // Checked in image order, so the first fault is the first in the file.
        std::sort(t.fields.begin(), t.fields.end(),
                  [](const Field& x, const Field& y) { return x.offset < y.offset; });
        return t.fields;
    }();
    return fields;
}

}  // namespace

std::optional<ImageFault> CheckImage(std::span<const std::uint8_t> image)
{
    if (image.size() != IMAGE_SIZE)
        return ImageFault{"image length", unsigned(image.size())};
    // Image byte i is block byte i + 1.
    for (const Field& f : Fields()) {
        const std::size_t at = f.offset - 1;
        const unsigned v = f.word ? unsigned(image[at] | (image[at + 1] << 8)) : image[at];
        const bool in = (v >= f.lo && v <= f.hi) || (f.allpassTypes && (v == kAllpass1 || v == kAllpass2));
        if (!in)
            return ImageFault{f.name, v};
    }
    return std::nullopt;
}
