/*
 * Checks the built-in English, Simplified Chinese and Traditional Chinese text lists of
 * LanguageTexts: what each key returns in each language, which keys each list holds and in what
 * order, and how lookup treats comments, repeated keys, letter case and missing keys. Lookups go
 * through textIn, which copies one LanguageTexts built once and switches the copy's language, so
 * no test changes state another test sees. The structural tests walk texts.lines() directly.
 * There, a line starting with "//" is a comment, a line isKeyLine accepts is a key whose next line
 * is its text, and any other line continues a longer text. A miss is expected to give
 * SID_DISCONNECT, the first line of every list.
 */
#include "mainwindow/LanguageTexts.h"

#include "link/ImageCheck.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

// The three language names setLanguage accepts; StartsInSimplifiedChineseAndTakesOnlyTheThreeNames
// shows that other spellings, such as "ENGLISH" or "chinesegb", are refused.
const QString GB = LanguageTexts::kChineseGB;
const QString EN = LanguageTexts::kEnglish;
const QString BIG5 = LanguageTexts::kChineseBIG5;

// Returns the text of key in language from a fresh copy of one shared LanguageTexts, so switching
// language here never leaks into a later call. A refused language name fails the calling test
// through EXPECT_TRUE, but the lookup still runs in the copy's unchanged starting language.
QString textIn(const QString &language, const QString &key)
{
    static const LanguageTexts texts; // the built-in lists, loaded once
    LanguageTexts t = texts;
    EXPECT_TRUE(t.setLanguage(language));
    return t.GetLanguageText(key);
}

// Splits a space-separated key list, dropping empty pieces so that trailing spaces where literals
// are joined give no empty keys.
QStringList splitKeys(const char *spaced)
{
    return QString::fromLatin1(spaced).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The English list's keys in list order.
const char *const kEnglishKeyOrder =
    "SID_DISCONNECT SID_CONNECT SID_CONNECT_HELP SID_START_SCAN SID_DEMO SID_SCAN_USB SID_SCAN "
    "SID_NO_DEVICE SID_LINK_BROKEN SID_PARAM SID_RESET_EQ SID_SHOW_ALL_EQ SID_FILE SID_OPEN SID_SAVE "
    "SID_UPLOAD SID_DOWNLOAD SID_RETRUN_FACTORY SID_EXIT SID_BLOCK SID_TOOL_BAR SID_TOOLS "
    "SID_COM_SETUP SID_LANGUAGE SID_LOCK SID_LOCK_SETUP SID_WORK_STATUS SID_WORK_STATUS_HELP "
    "SID_MEMORIZE SID_FORGET SID_U01 SID_TEMPLATE SID_MIC_EFF_EFFECT1 SID_MIC_EFF_EFFECT2 "
    "SID_MIC_EFF_EFFECT3 SID_MIC_EFF_EFFECT4 SID_MIC_EFF_EFFECT5 SID_HELP SID_INFRARED_CODE "
    "SID_RS232_CODE SID_ABOUT SID_LINK SID_UNLINK SID_CHINESE_SIMPLIFIED SID_CHINESE_TRODITIONAL "
    "SID_ENGLISH SID_HI_MODE_AUTO SID_HI_MODE_MANUAL SID_HI_MODE_DANCE SID_HI_MODE_VOICE "
    "SID_OUT_MIC_EQ_BYPASS SID_VOL_EFFECT SID_VOL_MIC_ALL SID_VOL_MIC SID_VOL_MICA SID_VOL_MICB "
    "SID_VOL_MICAB SID_VOL_MUSIC SID_VOL_MAIN SID_VOL_CENTER SID_VOL_SUBWOOF SID_VOL_AUX "
    "SID_PANEL_GAIN SID_PANEL_EFFECT SID_PANEL_MIC SID_PANEL_MICA SID_PANEL_MICB SID_PANEL_MUSIC "
    "SID_PANEL_MAIN SID_PANEL_CENTER SID_PANEL_SUBWOOF SID_PANEL_AUX SID_PST_NAME SID_PST_NUM "
    "SID_PST_PRESET SID_MIC_MUSIC SID_BT_STORE SID_BT_RECALL SID_BT_MUTE SID_BT_ALL_MUTE SID_BD_MIC "
    "SID_BD_MUSIC SID_BD_MAIN SID_BD_SUBWOOF SID_BD_EFFECT SID_BD_AUX SID_BD_CENTER SID_BD_COMP "
    "SID_BD_ECHO SID_BD_REVERB SID_BD_MUTE SID_BD_FBT SID_BD_LR_BAL SID_BD_BAL SID_BD_LP SID_BD_HP "
    "SID_BD_DELAY SID_BD_KEY SID_BD_LEVEL SID_BD_PEQ SID_BD_AGC SID_BD_EXC SID_BD_SEL SID_BD_LIMIT "
    "SID_BD_GAIN SID_BD_MIC_LEVEL SID_BD_HLP SID_MIC_LEVEL SID_MICA_LEVEL SID_MICB_LEVEL "
    "SID_MIC_INV_ON SID_MIC_INV_OFF SID_MIC_PEQ SID_MIC_HPF SID_MIC_FBQ SID_MIC_LIMIT SID_MIC_PARAM "
    "SID_MIC_HPFREQ SID_MIC_HPSLOP SID_MIC_HPBYPASS SID_MIC_PEQFREQ SID_MIC_PEQBW SID_MIC_PEQGAIN "
    "SID_MIC_FBT0 SID_MIC_FBT1 SID_MIC_FBT2 SID_MIC_FBT3 SID_MIC_FBT4 SID_MIC_FBT5 SID_MIC_FBT6 "
    "SID_MIC_GATE SID_MIC_GATE_ON SID_MIC_GATE_OFF SID_MIC_EXCITER SID_MIC_EXCITER_SETUP "
    "SID_MUSIC_KEYSHIFT SID_MUSIC_GATE SID_MUSIC_GATE_ON SID_MUSIC_GATE_OFF SID_MUSIC_BBE "
    "SID_MUSIC_BBE_SETUP SID_MUSIC_BBE_ON SID_MUSIC_BBE_OFF SID_MUSIC_LIMIT SID_MUSIC_LEVEL "
    "SID_MUSIC_SEL SID_MUSIC_SEL_DIGITAL SID_MUSIC_HPF SID_MUSIC_HPFREQ SID_MUSIC_HPSLOP "
    "SID_MUSIC_HPBYPASS SID_MUSIC_PEQ SID_MUSIC_PARAM SID_MUSIC_PEQFREQ SID_MUSIC_PEQBW "
    "SID_MUSIC_PEQGAIN SID_MUSIC_SEL0 SID_MUSIC_SEL4 SID_MUSIC_SEL5 SID_OUT1_LEVEL SID_OUT1_PEQ "
    "SID_OUT1_PARAM SID_OUT1_PEQFREQ SID_OUT1_PEQBW SID_OUT1_PEQGAIN SID_OUT1_INV_ON SID_OUT1_INV_OFF "
    "SID_OUT1_MUTE SID_OUT1_BAL_ECHO SID_OUT1_BAL_RVB SID_OUT1_BAL_MUSIC SID_OUT1_BAL_MIC "
    "SID_OUT1_L_DELAY SID_OUT1_R_DELAY SID_OUT1_COMP_BN SID_OUT1_COMP SID_OUT2_LEVEL SID_OUT2_PEQ "
    "SID_OUT2_PARAM SID_OUT2_PEQFREQ SID_OUT2_PEQBW SID_OUT2_PEQGAIN SID_OUT2_INV_ON SID_OUT2_INV_OFF "
    "SID_OUT2_MUTE SID_OUT2_BAL SID_OUT2_BAL_MUSIC SID_OUT2_BAL_MIC SID_OUT2_BAL_EFF_ON "
    "SID_OUT2_BAL_EFF_OFF SID_OUT2_DELAY SID_OUT2_COMP_BN SID_OUT2_COMP SID_OUT3_LEVEL SID_OUT3_PEQ "
    "SID_OUT3_PARAM SID_OUT3_PEQFREQ SID_OUT3_PEQBW SID_OUT3_PEQGAIN SID_OUT3_INV_ON SID_OUT3_INV_OFF "
    "SID_OUT3_MUTE SID_OUT3_BAL SID_OUT3_BAL_MUSIC SID_OUT3_BAL_MIC SID_OUT3_BAL_EFF_ON "
    "SID_OUT3_BAL_EFF_OFF SID_OUT3_DELAY SID_OUT3_COMP_BN SID_OUT3_COMP SID_OUT3_HPF SID_OUT3_HPFREQ "
    "SID_OUT3_HPSLOP SID_OUT3_LPF SID_OUT3_LPFREQ SID_OUT3_LPSLOP SID_OUT3_LPBYPASS SID_OUT3_AGC "
    "SID_OUT4_LEVEL SID_OUT4_PEQ SID_OUT4_PARAM SID_OUT4_PEQFREQ SID_OUT4_PEQBW SID_OUT4_PEQGAIN "
    "SID_OUT4_INV_ON SID_OUT4_INV_OFF SID_OUT4_MUTE SID_OUT4_BAL SID_OUT4_BAL_MUSIC SID_OUT4_BAL_MIC "
    "SID_OUT4_BAL_EFF_ON SID_OUT4_BAL_EFF_OFF SID_OUT4_L_DELAY SID_OUT4_R_DELAY SID_OUT4_COMP_BN "
    "SID_OUT4_COMP SID_ECHO_EQ SID_RVB_EQ SID_ECHO SID_RVB SID_EFFECT_PARAM SID_ECHO_CURVE "
    "SID_RVB_CURVE SID_OUT5_GAIN SID_OUT5_LIMIT SID_OUT5_PEQ SID_OUT5_PEQFREQ SID_OUT5_PEQBW "
    "SID_OUT5_PEQGAIN SID_OUT5_ECHO SID_OUT5_ECHO_MODE SID_OUT5_ECHO_TYPE1 SID_OUT5_ECHO_TYPE2 "
    "SID_OUT5_ECHO_MONO SID_OUT5_ECHO_STEREO SID_OUT5_ECHO_INV SID_OUT5_ECHO_INV_ON "
    "SID_OUT5_ECHO_INV_OFF SID_OUT5_REPEAT_MONO SID_OUT5_DELAY_MONO SID_OUT5_REPEAT_STEREO "
    "SID_OUT5_DELAY_STEREO SID_OUT5_REPEAT2 SID_OUT5_DELAY2 SID_OUT5_PREDELAY SID_OUT5_DOUBLE "
    "SID_OUT5_RVB SID_OUT5_RVB_INV SID_OUT5_RVB_INV_ON SID_OUT5_RVB_INV_OFF SID_OUT5_TIME "
    "SID_OUT5_PREDLY SID_OUT5_EXCITER SID_OUT5_STEREO SID_OUT5_REFLECT SID_OUT5_LPF SID_OUT5_HPF "
    "SID_LMT_THRESHOLD SID_LMT_ATTACK SID_LMT_RELEASE SID_LMT_RATIO SID_BBE_TITLE SID_BBE_LO_PARAM "
    "SID_BBE_HI_PARAM SID_BBE_LO_FREQ SID_BBE_LO_GAIN SID_BBE_HI_FREQ SID_BBE_HI_GAIN SID_BBE_ON "
    "SID_BBE_OFF SID_BBE_AUTO SID_BBE_MODE SID_BBE_EXPERT SID_BBE_KARAOKE SID_EXCITER_TITLE "
    "SID_EXCITER_LO_PARAM SID_EXCITER_HI_PARAM SID_EXCITER_LO_FREQ SID_EXCITER_LO_GAIN "
    "SID_EXCITER_HI_FREQ SID_EXCITER_HI_GAIN SID_EXCITER_ON SID_EXCITER_OFF SID_EXCITER_EXPERT "
    "SID_EXCITER_KARAOKE SID_COMP_TITLE SID_COMP_THRESHOLD SID_COMP_ATTACK SID_COMP_RELEASE "
    "SID_COMP_RATIO SID_COMP_LED SID_EXIT_QUIT SID_EXIT_OK SID_EXIT_CANCEL SID_PEQRST "
    "SID_PEQRST_RESET SID_PEQRST_OK SID_PEQRST_CANCEL SID_NUMBER SID_NAME SID_EQ_TYPE0 SID_EQ_TYPE1 "
    "SID_EQ_TYPE2 SID_EQ_TYPE3 SID_EQ_TYPE4 SID_EQ_TYPE5 SID_EQ_TYPE6 SID_EQ_BYPASS SID_RECALL_PRESET "
    "SID_SAVE_PRESET SID_CANCEL SID_LOCK_TITLE SID_LOCK_PASSWORD SID_UNLOCK_TITLE SID_UNLOCK_PASSWORD "
    "SID_INFO_TITLE SID_INFO_CON_FIRST SID_INFO_NO_SAVE_EXIST SID_INFO_ERROR_CMD SID_INFO_ERROR_FILE "
    "SID_INFO_ERROR_UNIT SID_INFO_ERROR_VERSION SID_INFO_ERROR_DOWNLAOD SID_FACTORY_DEFAULT "
    "SID_BBE_AUTO_MEG SID_MEMORY_MEG SID_FORGET_MEG SID_U01_MEG SID_PROCESS SID_UPLOAD_PRESET "
    "SID_DOWNLOAD_PRESET SID_STORE_PRESET SID_LOAD_PRESET SID_UPLOAD_PARAMETER "
    // Why a serial port or the USB unit could not be opened, in all three lists.
    "SID_PORT_NO_ACCESS SID_PORT_IN_USE SID_PORT_OPEN_ERROR SID_PORT_SETUP_ERROR SID_USB_NO_ACCESS "
    // The progress window's time-out, in all three lists.
    "SID_PROCESS_NO_ANSWER "
    // Why a file could not be opened or saved, and a download the link was
    // lost in, in all three lists.
    "SID_INFO_ERROR_SAVE SID_FILE_NOT_FOUND SID_FOLDER_NOT_FOUND SID_FILE_NO_READ SID_FILE_NO_WRITE "
    "SID_FILE_NOT_REGULAR SID_FILE_DISK_FULL SID_FILE_READ_ONLY_DISK SID_FILE_READ_ERROR SID_FILE_WRITE_ERROR SID_FILE_WRONG_SIZE "
    "SID_FILE_NOT_UNIT SID_FILE_DAMAGED SID_FILE_DAMAGED_RECORD SID_FILE_NO_PRESET "
    // Refusals in the language shown: the field a file was refused for,
    // term by term; a unit file too short, a folder not to be written, and a
    // saved file that Open or Download will refuse, in all three lists.
    "SID_FILE_TOO_SHORT SID_FOLDER_NO_WRITE SID_SAVED_OPEN_REFUSES SID_SAVED_DOWNLOAD_REFUSES "
    "SID_FIELD_INPUT SID_FIELD_OUTPUT SID_FIELD_LAYOUT_B SID_FIELD_BAND SID_FIELD_ALLPASS "
    "SID_FIELD_LOW_CUT SID_FIELD_HIGH_CUT SID_FIELD_GAIN SID_FIELD_FREQUENCY SID_FIELD_Q "
    "SID_FIELD_TYPE SID_FIELD_SLOPE SID_FIELD_NOISE_GATE SID_FIELD_EXCITER SID_FIELD_ENHANCER "
    "SID_FIELD_LOW_GAIN SID_FIELD_LOW_FREQUENCY SID_FIELD_HIGH_GAIN SID_FIELD_HIGH_FREQUENCY "
    "SID_FIELD_LIMITER SID_FIELD_FEEDBACK SID_FIELD_INPUT_SELECT SID_FIELD_VOD_LEVEL "
    "SID_FIELD_BGM_LEVEL SID_FIELD_MIX_MICROPHONES SID_FIELD_MIX_MUSIC SID_FIELD_MIX_ECHO "
    "SID_FIELD_MIX_REVERB SID_FIELD_COMP_RATIO SID_FIELD_COMP_ATTACK SID_FIELD_COMP_RELEASE "
    "SID_FIELD_COMP_THRESHOLD SID_FIELD_DELAY SID_FIELD_DELAY_N SID_FIELD_GAIN_CONTROL "
    "SID_FIELD_ECHO_EQ SID_FIELD_REVERB_EQ SID_FIELD_ECHO SID_FIELD_REVERB SID_FIELD_PRE_DELAY "
    "SID_FIELD_REPEAT SID_FIELD_REPEAT_N SID_FIELD_LEVEL SID_FIELD_DOUBLE SID_FIELD_STEREO "
    "SID_FIELD_REFLECTION SID_FIELD_TIME SID_FIELD_EFFECT_LEVEL SID_FIELD_MUTE_BITS "
    "SID_FIELD_WORK_MODE SID_FIELD_MIC_EQ_BYPASS SID_FIELD_MICS_TOGETHER SID_FIELD_MIC_LEVEL "
    "SID_FIELD_MIC_LIMITER SID_FIELD_IMAGE_LENGTH "
    "SID_DOWNLOAD_CUT "
    // How a transfer ended, in all three lists.
    "SID_DOWNLOAD_CUT_UNCONFIRMED SID_DOWNLOAD_DONE SID_UPLOAD_CUT SID_STORE_CUT "
    ;

// Keys the Simplified list does not carry, and those the Traditional list
// does not carry.
const char *const kSimplifiedLacks =
    "SID_TOOL_BAR SID_TOOLS SID_COM_SETUP SID_LMT_THRESHOLD SID_LMT_ATTACK SID_LMT_RELEASE "
    "SID_LMT_RATIO";
// Holds 41 keys, a count KeyListsOfTheThreeLanguages checks. Besides lacking these, the
// Traditional list carries SID_OUT1_BAL and SID_EFFECT_EQ, which English does not.
const char *const kTraditionalLacks =
    "SID_SCAN_USB SID_TOOL_BAR SID_TOOLS SID_COM_SETUP SID_HI_MODE_AUTO SID_HI_MODE_MANUAL "
    "SID_HI_MODE_DANCE SID_HI_MODE_VOICE SID_OUT_MIC_EQ_BYPASS SID_VOL_MIC_ALL SID_VOL_MICA "
    "SID_VOL_MICB SID_VOL_MICAB SID_PANEL_MICA SID_PANEL_MICB SID_MICA_LEVEL SID_MICB_LEVEL "
    "SID_MUSIC_KEYSHIFT SID_MUSIC_SEL_DIGITAL SID_MUSIC_SEL4 SID_MUSIC_SEL5 SID_OUT1_BAL_ECHO "
    "SID_OUT1_BAL_RVB SID_ECHO_EQ SID_RVB_EQ SID_ECHO SID_RVB SID_EFFECT_PARAM SID_ECHO_CURVE "
    "SID_RVB_CURVE SID_OUT5_ECHO_MODE SID_OUT5_ECHO_TYPE1 SID_OUT5_ECHO_TYPE2 SID_OUT5_PREDELAY "
    "SID_OUT5_REFLECT SID_LMT_THRESHOLD SID_LMT_ATTACK SID_LMT_RELEASE SID_LMT_RATIO "
    "SID_EQ_TYPE5 SID_EQ_TYPE6";

// One row of kTexts: a key and the text expected from each of the three lists, all written as
// UTF-8 and converted with fromUtf8.
struct TextCase
{
    const char *key;
    const char *english;
    const char *simplified;
    const char *traditional;
};

// "SID_DISCONNECT" in a column is the missing-key result.
const TextCase kTexts[] = {
    {"SID_DISCONNECT", "Disconnect", "断开机器", "斷開機器"},
    {"SID_EXIT", "Exit", "离开", "離開"}, // the first of two, not "Information"
    {"SID_MUSIC_BBE", "BBE", "激励", "激勵"}, // the first of two, not "BBE Set"
    {"SID_HELP", "Help", "帮助", "幫助"},
    {"SID_LANGUAGE", "语言", "Language", "Language"},
    {"SID_EXIT_OK", "OK", "确定", "確定"},
    {"SID_PEQRST_RESET", "Are you sure to RESET EQ ?", "您确定要重置均衡吗 ?", "您確定要重置均衡嗎 ?"},
    {"SID_INFO_CON_FIRST", "You Must Connect First !!", "请先连接机台 !!", "請先連接機臺 !!"},
    {"SID_UPLOAD_PARAMETER", "Upload parameters now , please wait...", "上传参数中 , 请稍候...",
     "上傳參數中 , 請稍候..."},
    {"SID_OUT5_DOUBLE", "Direct", "直达声", "直達聲"},
    {"SID_PROCESS_NO_ANSWER", "No answer from the unit !!", "机台没有回应 !!", "機臺沒有回應 !!"},
    {"SID_INFO_ERROR_SAVE", "Save File Error !!", "保存档案错误 !!", "儲存檔案錯誤 !!"},
    {"SID_NUMBER", "  Number", "  编号", "  編號"},
    {"SID_MIC_FBT1", "Level 1", "1级", "1級"},
    {"SID_BD_LEVEL", "LEVEL", "音量", "音量"},
    {"SID_BD_MIC_LEVEL", "LEVEL", "效果音量", "效果音量"},
    {"SID_OUT5_REPEAT_STEREO", "LRepeat", "左重复", "左重複"},
    {"SID_EQ_TYPE4", "High Cut", "高切滤波", "高切濾波"},
    {"SID_EQ_TYPE6", "Allpass2", "移相2阶", "SID_DISCONNECT"},
    {"SID_HI_MODE_AUTO", "Auto", "自动", "SID_DISCONNECT"},
    {"SID_TOOL_BAR", "Tool Bar", "SID_DISCONNECT", "SID_DISCONNECT"},
    {"SID_LMT_RATIO", "Ratio", "SID_DISCONNECT", "SID_DISCONNECT"},
    {"SID_OUT1_BAL", "SID_DISCONNECT", "SID_DISCONNECT", "比例"},
    {"SID_EFFECT_EQ", "SID_DISCONNECT", "SID_DISCONNECT", "效果均衡"},
    {"sid_exit_ok", "OK", "确定", "確定"},
    {"Sid_Panel_Main", "LR", "左右输出", "左右輸出"},
    {"SID_NO_SUCH_KEY", "SID_DISCONNECT", "SID_DISCONNECT", "SID_DISCONNECT"},
    {"", "SID_DISCONNECT", "SID_DISCONNECT", "SID_DISCONNECT"},
    // Comment lines are no keys.
    {"// Hi", "SID_DISCONNECT", "SID_DISCONNECT", "SID_DISCONNECT"},
    {"//Information ", "SID_DISCONNECT", "SID_DISCONNECT", "SID_DISCONNECT"},
    // Nor are text lines.
    {"Exit", "SID_DISCONNECT", "SID_DISCONNECT", "SID_DISCONNECT"},
};

// Looks up each kTexts row in all three languages. The rows cover several cases: the first of two
// same-named keys wins, keys match regardless of case ("sid_exit_ok"), some keys exist only in
// some lists, and SID_LANGUAGE has a Chinese text in English and an English text in Chinese.
// Comment lines, text lines and the empty string must all miss.
TEST(LanguageTexts, TextsOfTheThreeLanguages)
{
    for (const TextCase &c : kTexts) {
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(textIn(EN, key), QString::fromUtf8(c.english)) << c.key;
        EXPECT_EQ(textIn(GB, key), QString::fromUtf8(c.simplified)) << c.key;
        EXPECT_EQ(textIn(BIG5, key), QString::fromUtf8(c.traditional)) << c.key;
    }
}

// A default-built LanguageTexts starts in Simplified Chinese. Each refused name returns false and
// leaves the language as it was, so SID_EXIT stays "离开" until a valid switch to English.
TEST(LanguageTexts, StartsInSimplifiedChineseAndTakesOnlyTheThreeNames)
{
    LanguageTexts t;
    EXPECT_EQ(t.language(), GB);
    EXPECT_EQ(t.GetLanguageText(QStringLiteral("SID_EXIT")), QStringLiteral("离开"));

    for (const char *bad : {"chinesegb", "ENGLISH", "French", ""}) {
        EXPECT_FALSE(t.setLanguage(QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(t.language(), GB);
    }
    EXPECT_TRUE(t.setLanguage(EN));
    EXPECT_EQ(t.GetLanguageText(QStringLiteral("SID_EXIT")), QStringLiteral("Exit"));
}

// In the Simplified list, SID_MEMORY_MEG's text continues over further lines; the start and end
// checks show the result holds only its first line.
TEST(LanguageTexts, OnlyTheFirstLineOfALongTextIsReturned)
{
    const QString memory = textIn(GB, QStringLiteral("SID_MEMORY_MEG"));
    EXPECT_TRUE(memory.startsWith(QStringLiteral("在调试本设备时")));
    EXPECT_TRUE(memory.endsWith(QStringLiteral("设备内部）。")));

    // No key of either Chinese list returns a continuation line, and a
    // continuation line is no key.
    const LanguageTexts texts;
    // A key line's following line is its text, which the extra ++i skips; any other line that is
    // not a "//" comment is collected as a continuation line.
    for (const QString &language : {GB, BIG5}) {
        const QStringList &lines = texts.lines(language);
        QSet<QString> continuation;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (LanguageTexts::isKeyLine(lines[i]))
                ++i;
            else if (!lines[i].startsWith(QLatin1String("//")))
                continuation.insert(lines[i]);
        }
        // At least two continuation lines must be found, or the two loops below would check
        // nothing.
        EXPECT_GE(continuation.size(), 2) << qPrintable(language);
        for (const QString &key : texts.keys(language))
            EXPECT_FALSE(continuation.contains(textIn(language, key))) << qPrintable(key);
        for (const QString &line : continuation)
            EXPECT_EQ(textIn(language, line), QStringLiteral("SID_DISCONNECT"));
    }
}

// Runs the static lookup on a hand-built list, pinning the rules apart from the real lists. A "//"
// line is no key even when it names one, and the SID_A at index 3 wins over both later SID_A
// lines. A text line that looks like a key is returned as SID_B's text, and a key on the last line
// returns an empty string.
TEST(LanguageTexts, LookupRulesOnASmallList)
{
    // Lines alternate key and text, with one comment, one continuation line ("more of b") and a
    // final key that has no text line after it.
    const QStringList list = {
        QStringLiteral("SID_DISCONNECT"), QStringLiteral("Off line"),
        QStringLiteral("// SID_A"),
        QStringLiteral("SID_A"), QStringLiteral("first"),
        QStringLiteral("SID_B"), QStringLiteral("SID_A"), // a text that looks like a key
        QStringLiteral("more of b"),
        QStringLiteral("SID_A"), QStringLiteral("second"),
        QStringLiteral("SID_LAST"),
    };
    struct Case { const char *key; const char *text; };
    const Case cases[] = {
        {"SID_A", "first"},
        {"sid_a", "first"},
        {"SID_B", "SID_A"},
        {"more of b", "SID_DISCONNECT"},
        {"// SID_A", "SID_DISCONNECT"},
        {"SID_C", "SID_DISCONNECT"},
        {"SID_LAST", ""}, // a key on the last line has no text
    };
    for (const Case &c : cases)
        EXPECT_EQ(LanguageTexts::lookup(list, QString::fromLatin1(c.key)), QString::fromLatin1(c.text)) << c.key;
    // An empty list gives a null QString rather than SID_DISCONNECT.
    EXPECT_EQ(LanguageTexts::lookup({}, QStringLiteral("SID_A")), QString());
}

// Pins each list's key count and order. English must equal kEnglishKeyOrder exactly, and each
// Chinese list must equal the English order with its lacking keys removed.
TEST(LanguageTexts, KeyListsOfTheThreeLanguages)
{
    const LanguageTexts texts;
    const QStringList english = texts.keys(EN);
    const QStringList simplified = texts.keys(GB);
    const QStringList traditional = texts.keys(BIG5);
    // These counts must agree with the name lists: 439 English keys less the 7 in kSimplifiedLacks
    // gives the 432 Simplified keys.
    EXPECT_EQ(english.size(), 439);
    EXPECT_EQ(simplified.size(), 432);
    EXPECT_EQ(traditional.size(), 400);

    EXPECT_EQ(english, splitKeys(kEnglishKeyOrder));

    // The Chinese lists keep the English order, less the keys they lack.
    QStringList expectSimplified = english;
    // removeOne returns false for a key English does not hold, so a misspelt entry in
    // kSimplifiedLacks fails here rather than going unnoticed.
    for (const QString &k : splitKeys(kSimplifiedLacks))
        EXPECT_TRUE(expectSimplified.removeOne(k)) << qPrintable(k);
    EXPECT_EQ(simplified, expectSimplified);

    // The two keys only Traditional carries are taken out first, so the remainder can be compared
    // with the English order.
    QStringList traditionalLess = traditional;
    EXPECT_TRUE(traditionalLess.removeOne(QStringLiteral("SID_OUT1_BAL")));
    EXPECT_TRUE(traditionalLess.removeOne(QStringLiteral("SID_EFFECT_EQ")));
    QStringList expectTraditional = english;
    const QStringList lacks = splitKeys(kTraditionalLacks);
    // Worked: 439 English keys less 41 lacked leaves 398, which equals the 400 Traditional keys
    // less the two extra ones.
    EXPECT_EQ(lacks.size(), 41);
    for (const QString &k : lacks)
        EXPECT_TRUE(expectTraditional.removeOne(k)) << qPrintable(k);
    EXPECT_EQ(traditionalLess, expectTraditional);

    // value(0) gives an empty string for an empty list, so an empty list also fails this check.
    for (const QString &language : {EN, GB, BIG5})
        EXPECT_EQ(texts.lines(language).value(0), QStringLiteral("SID_DISCONNECT"));
}

// A refused file names its field term by term; each term is in all three
// lists, and the English list says what the checker's own English says.
TEST(LanguageTexts, EveryTermOfARefusedFieldInEachLanguage)
{
    const LanguageTexts texts;
    const QString missing = textIn(EN, QStringLiteral("SID_DISCONNECT"));
    // A term T from FieldTermKeys maps to the key SID_FIELD_T, which each of the three lists must
    // contain.
    for (const std::string &term : FieldTermKeys()) {
        const QString key = QStringLiteral("SID_FIELD_") + QString::fromStdString(term);
        for (const QString &language : {EN, GB, BIG5})
            EXPECT_TRUE(texts.keys(language).contains(key)) << qPrintable(language) << " " << term;
        // The English text must match the image checker's FieldTermEnglish wording exactly.
        EXPECT_EQ(textIn(EN, key), QString::fromStdString(FieldTermEnglish(term))) << term;
        EXPECT_NE(textIn(GB, key), missing) << term;
        // A Chinese text must carry a %1 placeholder exactly when the English one does, so a value
        // put in for %1 has a place in every language or in none.
        EXPECT_EQ(textIn(GB, key).contains(QLatin1String("%1")), textIn(EN, key).contains(QLatin1String("%1"))) << term;
        EXPECT_EQ(textIn(BIG5, key).contains(QLatin1String("%1")), textIn(EN, key).contains(QLatin1String("%1")))
            << term;
    }
}

// Walks each list's raw lines to pin its "//" section comments in order and the keys that occur
// more than once. Simplified lacks "// Comp Control", and Traditional lacks that and "// Hi".
TEST(LanguageTexts, RepeatedKeysAndSectionComments)
{
    const LanguageTexts texts;
    const QStringList englishComments = {
        "// Face of frmMain", "// Hi", "// Volume", "// Select Panel", "// Preset",
        "// Block Diagram", "// Mic Control", "// Music Control", "// L/R Control",
        "// Center Control", "// Sub Control", "// Aux Control", "// Effect", "// Comp Control",
        "// BBE Form", "// Exciter Form", "// Compressor Form", "// Exit Form", "// PeqRst Form",
        "// EQ Type", "// BYPASS", "// Store Form", "// Lock Form", "// UnLock Form",
        "//Information ", "//Process"};
    QStringList simplifiedComments = englishComments;
    simplifiedComments.removeOne(QStringLiteral("// Comp Control"));
    QStringList traditionalComments = simplifiedComments;
    traditionalComments.removeOne(QStringLiteral("// Hi"));

    const struct { QString language; QStringList comments; } lists[] = {
        {EN, englishComments}, {GB, simplifiedComments}, {BIG5, traditionalComments}};
    for (const auto &l : lists) {
        const QStringList &lines = texts.lines(l.language);
        QStringList comments;
        QStringList keyLines;
        QMap<QString, QStringList> textsOf;
        // Lines are classed as lookup sees them: a comment, or a key line whose next line is its
        // text. The ++i skips that text so it is never taken for a key, and lines.value(i + 1)
        // gives an empty string for a key on the last line.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(QLatin1String("//"))) {
                comments.append(lines[i]);
            } else if (LanguageTexts::isKeyLine(lines[i])) {
                keyLines.append(lines[i]);
                textsOf[lines[i]].append(lines.value(i + 1));
                ++i;
            }
        }
        EXPECT_EQ(comments, l.comments) << qPrintable(l.language);

        // Collects every key met more than once, then sorts the result so it can be compared with
        // a fixed list.
        QStringList repeated;
        for (auto it = textsOf.cbegin(); it != textsOf.cend(); ++it) {
            if (it.value().size() > 1)
                repeated.append(it.key());
        }
        std::sort(repeated.begin(), repeated.end());
        EXPECT_EQ(repeated, QStringList({"SID_ABOUT", "SID_EXIT", "SID_HELP", "SID_MUSIC_BBE"}))
            << qPrintable(l.language);
        // SID_HELP and SID_ABOUT repeat with the same text, while SID_EXIT's two texts differ. All
        // three keys are in repeated, so operator[] finds existing entries here.
        EXPECT_EQ(textsOf["SID_HELP"].value(0), textsOf["SID_HELP"].value(1));
        EXPECT_EQ(textsOf["SID_ABOUT"].value(0), textsOf["SID_ABOUT"].value(1));
        EXPECT_NE(textsOf["SID_EXIT"].value(0), textsOf["SID_EXIT"].value(1));
    }
    const QStringList &english = texts.lines(EN);
    // Finds a key's second occurrence by searching past the first and returns the line after it.
    // If there is no second copy, indexOf gives -1, so value(0) returns the list's first line.
    const auto secondText = [&](const QString &key) {
        const qsizetype first = english.indexOf(key);
        return english.value(english.indexOf(key, first + 1) + 1);
    };
    // Lookup returns only the first occurrence's text (see kTexts), so these second texts can be
    // reached only by walking the lines.
    EXPECT_EQ(secondText(QStringLiteral("SID_EXIT")), QStringLiteral("Information"));
    EXPECT_EQ(secondText(QStringLiteral("SID_MUSIC_BBE")), QStringLiteral("BBE Set"));
}

} // namespace
