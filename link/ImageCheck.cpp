#include "link/ImageCheck.h"

#include "link/Lunitcontrol.h"

#include <algorithm>
#include <utility>

using namespace BlockLayout;

namespace {

using Terms = std::vector<FieldTerm>;

Terms operator+(Terms a, const Terms& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Terms T(const char* key, std::string arg = {}) { return {FieldTerm{key, std::move(arg)}}; }

// The English text of every term; the language lists hold the others.
const std::pair<const char*, const char*> kEnglish[] = {
    {"INPUT", "input %1"},
    {"OUTPUT", "output %1"},
    {"LAYOUT_B", "layout B"},
    {"BAND", "band %1"},
    {"ALLPASS", "all-pass"},
    {"LOW_CUT", "low cut"},
    {"HIGH_CUT", "high cut"},
    {"GAIN", "gain"},
    {"FREQUENCY", "frequency"},
    {"Q", "Q"},
    {"TYPE", "type"},
    {"SLOPE", "slope"},
    {"NOISE_GATE", "noise gate"},
    {"EXCITER", "exciter"},
    {"ENHANCER", "enhancer"},
    {"LOW_GAIN", "low gain"},
    {"LOW_FREQUENCY", "low frequency"},
    {"HIGH_GAIN", "high gain"},
    {"HIGH_FREQUENCY", "high frequency"},
    {"LIMITER", "limiter"},
    {"FEEDBACK", "feedback suppression"},
    {"INPUT_SELECT", "input select"},
    {"VOD_LEVEL", "VOD level"},
    {"BGM_LEVEL", "BGM level"},
    {"MIX_MICROPHONES", "mix of microphones"},
    {"MIX_MUSIC", "mix of music"},
    {"MIX_ECHO", "mix of echo"},
    {"MIX_REVERB", "mix of reverb"},
    {"COMP_RATIO", "compressor ratio"},
    {"COMP_ATTACK", "compressor attack"},
    {"COMP_RELEASE", "compressor release"},
    {"COMP_THRESHOLD", "compressor threshold"},
    {"DELAY", "delay"},
    {"DELAY_N", "delay %1"},
    {"GAIN_CONTROL", "gain control"},
    {"ECHO_EQ", "echo EQ"},
    {"REVERB_EQ", "reverb EQ"},
    {"ECHO", "echo"},
    {"REVERB", "reverb"},
    {"PRE_DELAY", "pre-delay"},
    {"REPEAT", "repeat"},
    {"REPEAT_N", "repeat %1"},
    {"LEVEL", "level"},
    {"DOUBLE", "double"},
    {"STEREO", "stereo"},
    {"REFLECTION", "reflection"},
    {"TIME", "time"},
    {"EFFECT_LEVEL", "effect level"},
    {"MUTE_BITS", "mute bits"},
    {"WORK_MODE", "work mode"},
    {"MIC_EQ_BYPASS", "microphone EQ bypass"},
    {"MICS_TOGETHER", "microphones together"},
    {"MIC_LEVEL", "microphone level"},
    {"MIC_LIMITER", "microphone limiter"},
    {"IMAGE_LENGTH", "image length"},
};

std::string English(const Terms& terms)
{
    std::string out;
    for (const FieldTerm& t : terms) {
        std::string text = FieldTermEnglish(t.key);
        if (const auto at = text.find("%1"); at != std::string::npos)
            text.replace(at, 2, t.arg);
        if (!out.empty())
            out += ' ';
        out += text;
    }
    return out;
}

// One checked field: a byte, a word or a signed word (low byte first) at a
// block offset, and the values it may hold.
struct Field {
    enum Width { BYTE, WORD, SIGNED };
    std::size_t offset;
    Width width;
    long lo, hi;
    bool allpassTypes;  // the all-pass kinds 7 and 17 are taken besides lo..hi
    Terms name;
};

// Band types an equaliser band takes (Peak, shelves, cuts), and the
// all-pass kinds an all-pass record takes besides.
constexpr long kLastBandType = PEQ_HIGH_CUT;
constexpr long kAllpass1 = 7;
constexpr long kAllpass2 = 17;
constexpr long kLastCutKind = 10;
constexpr long kGainTop = 240;  // +12 dB, the end of the band editors
constexpr long kFreqTop = 300;
constexpr long kQTop = 100;
// A word whose low byte alone reaches the unit: the window reads any value
// but 0 as "on", and the unit is told the low byte, so a word above it
// would reach the unit as another value.
constexpr long kByteTop = 0xFF;
// A band gain is stored and sent as a signed byte widened to a word.
constexpr long kSignedByteLow = -128;

class Table {
public:
    void add(std::size_t off, Field::Width w, long lo, long hi, const Terms& name)
    {
        fields.push_back({off, w, lo, hi, false, name});
    }
    void word(std::size_t off, long lo, long hi, const Terms& name) { add(off, Field::WORD, lo, hi, name); }

    // A band of an equaliser editor: its gain, frequency, Q and type as the
    // editor holds them.
    void band(std::size_t off, const Terms& name)
    {
        word(off, 0, kGainTop, name + T("GAIN"));
        word(off + 2, 0, kFreqTop, name + T("FREQUENCY"));
        add(off + 4, Field::BYTE, 0, kQTop, name + T("Q"));
        add(off + 5, Field::BYTE, 0, kLastBandType, name + T("TYPE"));
    }

    // An all-pass record as the all-pass window shows it: frequency and Q on
    // bars, the type a band type or an all-pass kind. Its gain is shown
    // nowhere and goes out as the band command's word: any word.
    void allpass(std::size_t off, const Terms& name)
    {
        word(off + 2, 0, kFreqTop, name + T("FREQUENCY"));
        add(off + 4, Field::BYTE, 0, kQTop, name + T("Q"));
        fields.push_back({off + 5, Field::BYTE, 0, kLastBandType, true, name + T("TYPE")});
    }

    // A low-cut or high-cut record: only its frequency and kind travel.
    void cut(std::size_t off, const Terms& name)
    {
        word(off + 2, 0, kFreqTop, name + T("FREQUENCY"));
        add(off + 5, Field::BYTE, 0, kLastCutKind, name + T("SLOPE"));
    }

    // Records the load sends that no editor or window shows go out in the
    // band command as they are (a word of gain and of frequency, a byte of Q
    // and of type): nothing to check.

    std::vector<Field> fields;
};

std::string Number(int n) { return std::to_string(n); }

void Inputs(Table& t)
{
    for (int c = CH_IN_A; c <= CH_IN_C; ++c) {
        const std::size_t base = InputBase(c);
        const Terms in = T("INPUT", std::string(1, char('A' + c)));
        const bool mic = IsMic(c);
        // The equaliser bands, the all-pass record and the low cut; the
        // records after the low cut are reserved.
        const int bands = mic ? MIC_LOW_CUT_BAND - 1 : MUSIC_LOW_CUT_BAND - 1;
        for (int b = 0; b < bands; ++b)
            t.band(base + BAND_RECORD_SIZE * std::size_t(b), in + T("BAND", Number(b + 1)));
        t.allpass(base + BAND_RECORD_SIZE * std::size_t(bands), in + T("ALLPASS"));
        t.cut(base + BAND_RECORD_SIZE * std::size_t(bands + 1), in + T("LOW_CUT"));

        t.word(base + IN_GATE, 0, kByteTop, in + T("NOISE_GATE"));
        // The exciter and enhancer windows' bars; their gains are signed.
        const Terms ex = in + T(mic ? "EXCITER" : "ENHANCER");
        t.add(base + IN_LOW_GAIN, Field::SIGNED, kSignedByteLow, 20, ex + T("LOW_GAIN"));
        t.word(base + IN_LOW_FREQ, mic ? 55 : 25, mic ? 96 : 73, ex + T("LOW_FREQUENCY"));
        t.add(base + IN_HIGH_GAIN, Field::SIGNED, kSignedByteLow, 20, ex + T("HIGH_GAIN"));
        t.word(base + IN_HIGH_FREQ, mic ? 160 : 208, mic ? 270 : 288, ex + T("HIGH_FREQUENCY"));
        // Exciter off or on; enhancer off, on or automatic.
        t.word(base + IN_EXCITER, 0, mic ? 1 : 2, ex);
        t.word(base + IN_GAIN, 0, 100, in + T("GAIN"));
        // The microphones' limiter is the mode word; their own limiter words
        // are shown nowhere and go out as one byte each.
        t.word(base + IN_LIMIT, 0, mic ? kByteTop : 100, in + T("LIMITER"));
        // The polarity is any word: the unit is told only whether it is 0,
        // which is all the window shows of it.
        // Feedback suppression: seven levels for each microphone; the music
        // input's shows nowhere and goes out as one byte.
        t.word(base + IN_FBT, 0, mic ? 6 : kByteTop, in + T("FEEDBACK"));
        if (mic)
            continue;  // the last four words of a microphone are reserved
        // The key shift is never sent, so the unit keeps its own: carried.
        t.word(base + IN_INSEL, 0, 4, in + T("INPUT_SELECT"));
        t.word(base + IN_PREGAIN0, 0, 100, in + T("VOD_LEVEL"));
        t.word(base + IN_PREGAIN1, 0, 100, in + T("BGM_LEVEL"));
    }
}

void Outputs(Table& t)
{
    for (int ch = CH_OUT_FIRST; ch <= CH_OUT_LAST; ++ch) {
        const Terms out = T("OUTPUT", Number(ch - 2));
        const bool woofer = ch == 5;
        // Bands the image sends; an editor shows the first `shown` of them,
        // the all-pass window the record at `allpass` (the woofer has none).
        const int sent = woofer ? 6 : 10;
        const int shown = ch == 3 ? 9 : woofer ? 5 : 6;
        const int allpass = woofer ? -1 : shown;
        for (bool layoutA : {true, false}) {
            const std::size_t base = layoutA ? OutABase(ch) : OutBBase(ch);
            const Terms name = layoutA ? out : out + T("LAYOUT_B");
            for (int b = 0; b < sent; ++b) {
                const std::size_t rec = base + BAND_RECORD_SIZE * std::size_t(b);
                if (b < shown)
                    t.band(rec, name + T("BAND", Number(b + 1)));
                else if (b == allpass)
                    t.allpass(rec, name + T("ALLPASS"));
            }
            if (woofer) {
                t.cut(base + BAND_RECORD_SIZE * std::size_t(OUT_LOW_CUT_BAND), name + T("LOW_CUT"));
                t.cut(base + BAND_RECORD_SIZE * std::size_t(OUT_HIGH_CUT_BAND), name + T("HIGH_CUT"));
            }
            static const char* const sources[4] = {"MIX_MICROPHONES", "MIX_MUSIC", "MIX_ECHO", "MIX_REVERB"};
            for (std::size_t s = 0; s < 4; ++s)
                t.word(base + OUT_MIX + 2 * s, 0, 100, name + T(sources[s]));
        }
        // The rest lives in the layout A block only. Compressor: the
        // window's bars, except that the threshold goes up to the factory
        // default's own 220, above the end of the bars, where the window
        // shows it. The polarity is any word, as an input's.
        const std::size_t a = OutABase(ch);
        t.word(a + OUT_COMP, 0, 15, out + T("COMP_RATIO"));
        t.word(a + OUT_COMP + 2, 0, 199, out + T("COMP_ATTACK"));
        t.word(a + OUT_COMP + 4, 0, 998, out + T("COMP_RELEASE"));
        t.word(a + OUT_COMP + 6, 0, 220, out + T("COMP_THRESHOLD"));
        // Outputs 2 and 3 have one delay; their second word is reserved.
        const bool two = ch == 3 || ch == 6;
        t.word(a + OUT_DELAY1, 0, 4800, out + (two ? T("DELAY_N", "1") : T("DELAY")));
        if (two)
            t.word(a + OUT_DELAY2, 0, 4800, out + T("DELAY_N", "2"));
        if (woofer)
            t.word(a + OUT_AGC, 0, 120, out + T("GAIN_CONTROL"));
    }
}

void Effects(Table& t)
{
    // The editors show the first five bands; the image sends all eight.
    for (const auto& [eq, key] : {std::pair{ECHO_EQ, "ECHO_EQ"}, std::pair{RVB_EQ, "REVERB_EQ"}})
        for (int b = 0; b < 5; ++b)
            t.band(eq + BAND_RECORD_SIZE * std::size_t(b), T(key) + T("BAND", Number(b + 1)));
    // The echo type: any word but 0 shows as type 2, and the unit is told
    // its low byte. The stereo word: any word but 0 shows as stereo, and
    // the echo command carries the whole word: not checked.
    const Terms echo = T("ECHO");
    t.word(ECHO_WORDS + 2 * ECHO_PREDELAY, 0, 250, echo + T("PRE_DELAY"));
    t.word(ECHO_WORDS + 2 * ECHO_DELAY, 0, 400, echo + T("DELAY"));
    t.word(ECHO_WORDS + 2 * ECHO_DELAY2, 0, 400, echo + T("DELAY_N", "2"));
    t.word(ECHO_WORDS + 2 * ECHO_REPEAT, 0, 100, echo + T("REPEAT"));
    t.word(ECHO_WORDS + 2 * ECHO_REPEAT2, 0, 100, echo + T("REPEAT_N", "2"));
    t.word(ECHO_WORDS + 2 * ECHO_GAIN, 0, 100, echo + T("LEVEL"));
    t.word(ECHO_WORDS + 2 * ECHO_DOUBLE, 0, 100, echo + T("DOUBLE"));
    t.word(ECHO_WORDS + 2 * ECHO_TYPE, 0, kByteTop, echo + T("TYPE"));
    // Reverb: the bars; the polarity is any word, as an input's.
    const Terms reverb = T("REVERB");
    t.word(RVB_WORDS + 2 * RVB_PREDELAY, 0, 250, reverb + T("PRE_DELAY"));
    t.word(RVB_WORDS + 2 * RVB_STEREO, 0, 250, reverb + T("STEREO"));
    t.word(RVB_WORDS + 2 * RVB_EXCITER, 0, 70, reverb + T("EXCITER"));
    t.word(RVB_WORDS + 2 * RVB_REFLECT, 0, 100, reverb + T("REFLECTION"));
    t.word(RVB_WORDS + 2 * RVB_LEVEL, 0, 100, reverb + T("LEVEL"));
    t.word(RVB_WORDS + 2 * RVB_TIME, 0, 199, reverb + T("TIME"));
    t.word(RVB_WORDS + 2 * RVB_VOL_PERCENT, 0, 100, reverb + T("EFFECT_LEVEL"));
    t.word(RVB_WORDS + 2 * RVB_LIMIT, 0, 100, reverb + T("LIMITER"));
}

void Modes(Table& t)
{
    // Mute bits 0 (all), 1 (microphone A), 2 (music) and 3..6 (outputs).
    t.word(MUTE, 0, 0x7F, T("MUTE_BITS"));
    // Automatic, voice, dance: any other word lights no mode at all.
    t.word(HI_MODE, 0, 2, T("WORK_MODE"));
    // Lit, or together, for any word but 0; the unit is told the low byte.
    t.word(MIC_EQ_BYPASS, 0, kByteTop, T("MIC_EQ_BYPASS"));
    t.word(MIC_A, 0, kByteTop, T("MICS_TOGETHER"));
    t.word(VOL_PERCENT0, 0, 100, T("MIC_LEVEL"));
    t.word(LIMIT0, 0, 100, T("MIC_LIMITER"));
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

ImageFault Fault(const Terms& name, long value) { return ImageFault{name, English(name), value}; }

}  // namespace

std::optional<ImageFault> CheckImage(std::span<const std::uint8_t> image)
{
    if (image.size() != IMAGE_SIZE)
        return Fault(T("IMAGE_LENGTH"), long(image.size()));
    // Image byte i is block byte i + 1.
    for (const Field& f : Fields()) {
        const std::size_t at = f.offset - 1;
        long v = image[at];
        if (f.width != Field::BYTE)
            v |= long(image[at + 1]) << 8;
        if (f.width == Field::SIGNED && v >= 0x8000)
            v -= 0x10000;
        const bool in = (v >= f.lo && v <= f.hi) || (f.allpassTypes && (v == kAllpass1 || v == kAllpass2));
        if (!in)
            return Fault(f.name, v);
    }
    return std::nullopt;
}

std::vector<std::string> FieldTermKeys()
{
    std::vector<std::string> keys;
    for (const auto& [key, english] : kEnglish)
        keys.emplace_back(key);
    return keys;
}

std::string FieldTermEnglish(const std::string& key)
{
    for (const auto& [k, english] : kEnglish)
        if (key == k)
            return english;
    return key;
}
