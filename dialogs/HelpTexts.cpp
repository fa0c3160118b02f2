/*
 * Builds the rich text of three help pages in English or Chinese: the connection steps, the RS-232
 * command codes and the working status. Every text is a Words pair, and the flag passed to each
 * page picks one side of it. Small helpers wrap text in HTML elements, and Wrap closes each page.
 * The two command tables are static vectors. They feed both the RS-232 page and
 * Rs232PageCommandCodes, so the page and that code list always come out in the same order.
 */
#include "dialogs/HelpTexts.h"

#include "link/LcmdClasses.h"

#include <QStringList>

namespace {

// One text in both languages.
struct Words {
    // UTF-8 C strings; a single table row holds both languages.
    const char* en;
    const char* zh;
    // Converts at each call; for example, {"Demo", "演示模式"}.in(false) gives the Chinese text.
    QString in(bool english) const { return QString::fromUtf8(english ? en : zh); }
};

// Text goes in unescaped, so entries may carry markup such as <b> or <tt>; a literal < in a text
// would be read as markup.
QString Heading(const Words& w, bool english) { return QStringLiteral("<h3>") + w.in(english) + QStringLiteral("</h3>"); }

QString Paragraph(const Words& w, bool english) { return QStringLiteral("<p>") + w.in(english) + QStringLiteral("</p>"); }

// Without numbered this makes a bullet list, and the pages here use only bullet lists, with the
// step numbers kept in the headings. An empty list yields "<ul></ul>".
QString List(std::initializer_list<Words> items, bool english, bool numbered = false)
{
    QString html = numbered ? QStringLiteral("<ol>") : QStringLiteral("<ul>");
    for (const Words& w : items)
        html += QStringLiteral("<li>") + w.in(english) + QStringLiteral("</li>");
    return html + (numbered ? QStringLiteral("</ol>") : QStringLiteral("</ul>"));
}

// Page titles are centred second-level headings, one above the third-level section headings.
QString Title(const Words& w, bool english)
{
    return QStringLiteral("<h2 align=\"center\">") + w.in(english) + QStringLiteral("</h2>");
}

// Cells are written exactly as given; nothing checks a row's cell count against the header. Header
// cells get a grey background.
QString Table(const QStringList& header, const std::vector<QStringList>& rows)
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>");
    for (const QString& h : header)
        html += QStringLiteral("<th bgcolor=\"#d8d8d8\">") + h + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (const QStringList& row : rows) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row)
            html += QStringLiteral("<td>") + cell + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// Each page function returns its body through this, so every page has the same 130 percent line
// height.
QString Wrap(const QString& body)
{
    return QStringLiteral("<html><body style=\"line-height:130%\">") + body + QStringLiteral("</body></html>");
}

}  // namespace

// --- Connecting ------------------------------------------------------------------------

QString LinkStepsPage(bool english)
{
    // The page is built from five sections in a fixed order, each a heading followed by a list or
    // a paragraph.
    QString html;
    html += Title({"Connecting the editor to the unit", "软件与机器的连接步骤"}, english);

    // The section number is part of the text in both languages, so a new section must be numbered
    // by hand.
    html += Heading({"1. Cable and power", "1. 连接线与电源"}, english);
    // Each entry is an en, zh pair; the braces form the initializer_list that List takes.
    html += List(
        {
            {"<b>USB</b>: connect the unit's USB port to the computer. The unit is a USB HID device (vendor 0x0168, "
             "product 0x0821) and needs no driver. The user running the editor needs read and write access to the "
             "unit's <tt>/dev/hidraw</tt> node (a udev rule that gives it to the user or to a group such as "
             "<tt>plugdev</tt>).",
             "<b>USB</b>：用USB线把机器的USB接口接到电脑。机器是USB HID设备（厂商号 0x0168，产品号 0x0821），"
             "无需安装驱动程序。运行本软件的用户需要有机器的 <tt>/dev/hidraw</tt> 设备的读写权限（可用udev规则"
             "授权给该用户或 <tt>plugdev</tt> 等用户组）。"},
            {"<b>RS-232</b>: connect the unit's RS-232 port to a serial port of the computer or to a USB-serial "
             "adapter. The line runs at 115200 baud, 8 data bits, no parity, 1 stop bit, no flow control. The user "
             "needs access to the port (on most systems as a member of the group <tt>dialout</tt>).",
             "<b>RS-232</b>：把机器的RS-232接口接到电脑的串口或USB转串口适配器。通讯参数为 115200 波特、8位数据、"
             "无校验、1位停止位、无流控。用户需要有该串口的访问权限（多数系统中需加入 <tt>dialout</tt> 用户组）。"},
            {"Switch the unit on before you start the editor.", "请先打开机器电源，再启动本软件。"},
        },
        english);

    // These entries describe the search window's behaviour in prose only; nothing here is tied to
    // that window's code.
    html += Heading({"2. The search window", "2. 搜索窗口"}, english);
    html += List(
        {
            {"The editor starts to look for the unit as soon as its window is open. The search window shows the "
             "line being tried and the step (for example 1/3).",
             "软件窗口打开后即自动搜索机器。搜索窗口显示正在尝试的接口及进度（例如 1/3）。"},
            {"A unit on USB is tried first, then the serial ports in the order of their numbers, including the ports "
             "of USB-serial adapters.",
             "先尝试USB连接的机器，然后按编号顺序尝试各个串口（包括USB转串口适配器的串口）。"},
            {"On each line the editor asks for the unit's address and its identity; only a unit that answers "
             "\"QUAVERTONE V010\" is accepted. The window then closes by itself.",
             "在每个接口上，软件先询问机器地址，再读取机器型号；只接受回答为“QUAVERTONE V010”的机器。"
             "找到机器后窗口自动关闭。"},
            {"\"No Device found.\": check the cable, the power and the access rights, then press "
             "<b>Scaning</b> to search again.",
             "显示“未发现USB硬件，确认进入演示模式。”时：请检查连接线、电源及访问权限，然后按<b>重新搜索</b>。"},
            {"<b>Demo</b> works without a unit: every control works on the editor's own copy of the parameters and "
             "nothing is sent. Preset files can be opened and saved; Upload and Download ask you to connect first.",
             "<b>演示模式</b>：不连接机器工作。所有控件只修改软件内部的参数，不发送到机器。可以打开和保存预设文件；"
             "整机数据上传和下传会提示先连接机器。"},
        },
        english);

    // Entries are ordered as they occur: password first, then the read, then the linked state.
    html += Heading({"3. After the unit is found", "3. 找到机器以后"}, english);
    html += List(
        {
            {"When the unit's panel is locked, the editor asks for its 4-character password. Cancel ends the "
             "connection.",
             "如果机器面板已上锁，软件会要求输入4位密码。按取消则断开连接。"},
            {"The editor then reads the names of the 16 user presets and every parameter of the unit; the progress "
             "window shows the read in 32 steps.",
             "然后软件读取16个用户预设的名称及机器的全部参数，进度窗口分32步显示读取过程。"},
            {"Afterwards every control shows the unit's settings, the level meters move and the link button at the "
             "top right reads <b>Link</b>. From now on every change is sent to the unit at once.",
             "读取完成后，所有控件显示机器的当前参数，电平表开始显示，右上角的连机按钮显示<b>已连机</b>。"
             "此后每一项修改都会立即发送到机器。"},
        },
        english);

    // Disconnecting and the five-second timeout are described here as plain text.
    html += Heading({"4. Connecting again and disconnecting", "4. 重新连接与断开"}, english);
    html += List(
        {
            {"The link button, or the Connect menu's first entry, disconnects a connected unit or starts a new "
             "search.",
             "连机按钮或“连接机器”菜单的第一项：已连接时断开机器，未连接时重新搜索。"},
            {"Plugging the USB unit in starts a connection by itself; unplugging it ends the connection.",
             "插入USB机器会自动开始连接；拔出USB机器则断开连接。"},
            {"When the unit stops answering for about five seconds, the editor drops the link and the search window "
             "shows \"Link Broken\". Press <b>Scaning</b> to search again.",
             "机器约五秒钟没有应答时，软件断开连接，搜索窗口显示“软件已断开连机”。按<b>重新搜索</b>即可再次搜索。"},
        },
        english);

    // A single paragraph rather than a list, because the section holds only one statement.
    html += Heading({"5. The panel lock", "5. 面板锁"}, english);
    html += Paragraph({"The Lock menu sets a new 4-character password in the unit. The unit's panel is locked with it, "
                       "and the editor asks for it at every connection until the unit is unlocked.",
                       "在“机器锁”菜单的“密码设定”中可以设定新的4位密码。机器面板随即用此密码上锁，"
                       "此后每次连接时软件都会要求输入该密码，直到机器解锁为止。"},
                      english);
    // Assembled once per call; HelpPage asks for the text at its first showing.
    return Wrap(html);
}

// --- RS-232 command codes ----------------------------------------------------------------

namespace {

// One row of the parameter table: the code shown in hex, then the data and function columns in
// both languages.
struct CommandRow {
    std::uint8_t code;
    Words data;
    Words function;
};

// The parameter commands: each changes one setting and is answered with an
// acknowledge.
const std::vector<CommandRow>& ParameterCommands()
{
    // Built on the first call and kept for the program's run, so the returned reference stays
    // valid. Row order is the order shown on the page and in Rs232PageCommandCodes.
    static const std::vector<CommandRow> rows = {
        {CmdCode::IN_SEL, {"input (0-4)", "输入 (0-4)"}, {"music input select", "音乐输入选择"}},
        {CmdCode::COMP,
         {"channel (3-6), ratio, attack, release, threshold (2 bytes each)", "通道 (3-6)，压缩比、启动时间、恢复时间、阈值（各2字节）"},
         {"output compressor", "输出压缩器"}},
        {CmdCode::LOW_PASS,
         {"channel (3-6), frequency index (2 bytes), slope", "通道 (3-6)，频率序号（2字节），斜率"},
         {"output high cut", "输出高切"}},
        {CmdCode::HIGH_PASS,
         {"channel, frequency index (2 bytes), slope (0 = bypass)", "通道，频率序号（2字节），斜率（0 = 旁通）"},
         {"low cut", "低切"}},
        {CmdCode::PEQ,
         {"channel, band, gain index (2 bytes), frequency index (2 bytes), Q index, type",
          "通道，频段，增益序号（2字节），频率序号（2字节），Q值序号，类型"},
         {"equaliser band", "均衡器频段"}},
        {CmdCode::GAIN, {"input channel (0-2), level (2 bytes)", "输入通道 (0-2)，音量（2字节）"}, {"input level", "输入音量"}},
        {CmdCode::MUTE, {"channel (13 = all), 0 or 1", "通道（13 = 全部），0 或 1"}, {"mute", "静音"}},
        {CmdCode::POLARITY, {"channel, 0 or 1", "通道，0 或 1"}, {"polarity", "相位反转"}},
        {CmdCode::LIMIT, {"channel, 0-100", "通道，0-100"}, {"limiter", "限制器"}},
        {CmdCode::DELAY,
         {"delay id (9, 10 main left and right; 4 centre; 5 woofer; 11, 12 aux left and right), samples at "
          "48 kHz (2 bytes)",
          "延时编号（9、10 主输出左右；4 中置；5 低音；11、12 辅助左右），48kHz采样点数（2字节）"},
         {"output delay", "输出延时"}},
        {CmdCode::WORK_MODE,
         {"mode (0 analog input, 1 pink noise, 2 white noise, 3 sine), sine frequency (0-30)",
          "模式（0 模拟输入，1 粉红噪声，2 白噪声，3 正弦波），正弦波频率 (0-30)"},
         {"test signal", "测试信号"}},
        {CmdCode::ECHO,
         {"pre-delay, delay, repeat, level, double (2 bytes each)", "预延时、延时、重复、音量、双回声（各2字节）"},
         {"echo", "回声"}},
        {CmdCode::RVB, {"level", "音量"}, {"reverb level", "混响音量"}},
        {CmdCode::AGC, {"attenuation 0-120 (0.5 dB steps)", "衰减 0-120（每步0.5dB）"}, {"woofer gain control", "低音自动增益衰减"}},
        {CmdCode::KEYSHIFT, {"0-10 (5 = no shift)", "0-10（5 = 不变调）"}, {"key shift", "变调"}},
        {CmdCode::BAL,
         {"output channel, source (0 mic, 1 music, 2 echo, 3 reverb), level", "输出通道，信号源（0 话筒，1 音乐，2 回声，3 混响），比例"},
         {"output mix", "输出混合比例"}},
        {CmdCode::AUTO_MUTE, {"input channel, 0 or 1", "输入通道，0 或 1"}, {"noise gate", "噪声门"}},
        {CmdCode::ECHO2,
         {"delay 2, repeat 2, stereo (2 bytes each)", "延时2、重复2、立体声（各2字节）"},
         {"second echo", "第二回声"}},
        {CmdCode::HI_MODE, {"0 auto, 1 voice, 2 dance", "0 自动，1 人声，2 舞曲"}, {"HI mode", "HI模式"}},
        {CmdCode::MIC_EQ_BYPASS, {"0 or 1", "0 或 1"}, {"microphone equaliser bypass", "话筒均衡旁通"}},
        {CmdCode::MIC_A, {"0 separately, 1 together", "0 分开，1 一起"}, {"microphones edited together", "两个话筒一起调节"}},
        {CmdCode::ECHO_STEREO, {"0 mono, 1 stereo", "0 单声道，1 立体声"}, {"echo stereo", "回声立体声"}},
        {CmdCode::ECHO_FB_EQ,
         {"band (0-2), filter kind (1 low cut, 0 high cut), frequency index (2 bytes), characteristic (0 bypass, "
          "1 BW -6, 2 BL -6, 3 BW -12, 4 BL -12, 5 LR -12)",
          "频段 (0-2)，滤波器类型（1 低切，0 高切），频率序号（2字节），特性（0 旁通，1 BW -6，2 BL -6，3 BW -12，"
          "4 BL -12，5 LR -12）"},
         {"echo feedback equaliser", "回声反馈均衡"}},
        {CmdCode::ECHO_TYPE, {"0 type 1, 1 type 2", "0 类型1，1 类型2"}, {"echo type", "回声类型"}},
        {CmdCode::RVB_PREDLY, {"pre-delay", "预延时"}, {"reverb pre-delay", "混响预延时"}},
        {CmdCode::RVB_TIME, {"time", "时间"}, {"reverb time", "混响时间"}},
        {CmdCode::VOL_PERCENT,
         {"selector (0 microphones, 7 effect), 0-100", "选择（0 话筒，7 效果），0-100"},
         {"microphone volume, effect level", "话筒总音量、效果音量"}},
        {CmdCode::FBT, {"microphone (0 or 1), level 0-6", "话筒（0 或 1），级别 0-6"}, {"feedback suppression", "反馈抑制"}},
        {CmdCode::RVB_STEREO, {"value", "数值"}, {"reverb stereo", "混响立体声"}},
        {CmdCode::RVB_EXCITER, {"value", "数值"}, {"reverb exciter", "混响激励"}},
        {CmdCode::RVB_REFLECT, {"value", "数值"}, {"reverb reflections", "混响反射"}},
        {CmdCode::PRE_GAIN, {"selector (0 VOD, 1 BGM), level", "选择（0 VOD，1 BGM），音量"}, {"music source gain", "音乐信号源增益"}},
        {CmdCode::BBE, {"0 off, 1 on, 2 automatic", "0 关，1 开，2 自动"}, {"enhancer", "音乐增强"}},
        {CmdCode::WORK_STATUS,
         {"0 memorize, 1 forget, 2 forget and start with U01", "0 断电记忆，1 断电不记忆，2 断电不记忆且开机调用U01"},
         {"working status", "工作状态"}},
        {CmdCode::MIC_EXCITER, {"microphone (0 or 1), 0 or 1", "话筒（0 或 1），0 或 1"}, {"microphone exciter", "话筒激励"}},
        {CmdCode::BBE_XOVER,
         {"channel, gain step, frequency index (2 bytes), band (1-4)", "通道，增益级，频率序号（2字节），频段 (1-4)"},
         {"exciter and enhancer bands", "激励与增强频段"}},
        {CmdCode::DSP_THOUSAND,
         {"DSP address (3 bytes, lowest first), value (2 bytes)", "DSP地址（3字节，低位在前），数值（2字节）"},
         {"reverb early reflections", "混响早期反射"}},
    };
    // Callers get a reference, never a copy of the table.
    return rows;
}

// Adds a reply column to the layout of CommandRow.
struct RequestRow {
    std::uint8_t code;
    Words data;
    Words function;
    Words reply;
};

// The requests that find, read and write the unit; most have a reply of
// their own.
const std::vector<RequestRow>& UnitRequests()
{
    // Same lifetime rule as the parameter table; rows without a reply of their own say "none" or
    // "acknowledge".
    static const std::vector<RequestRow> rows = {
        {CmdCode::MCU_RESET, {"none", "无"}, {"restart the unit", "机器重新启动"}, {"none", "无"}},
        {CmdCode::END_OF_TRANSFER, {"none", "无"}, {"end of a transfer", "传送结束"}, {"0x0F", "0x0F"}},
        {CmdCode::PROBE, {"none", "无"}, {"address probe", "地址探测"}, {"0x10 from the unit's address", "0x10，源地址为机器地址"}},
        {CmdCode::RELEASE, {"none", "无"}, {"release the unit", "释放机器"}, {"0x11", "0x11"}},
        {CmdCode::PING, {"none", "无"}, {"keep-alive", "保持连接"}, {"0x12", "0x12"}},
        {CmdCode::IDENTITY, {"none", "无"}, {"identity", "机器型号"}, {"0x13: text \"QUAVERTONE V010...\"", "0x13：文字“QUAVERTONE V010...”"}},
        {CmdCode::READ_START, {"none", "无"}, {"current preset", "当前预设"}, {"0x14: preset number", "0x14：预设编号"}},
        {CmdCode::READ_EEPROM,
         {"address (2 bytes), count", "地址（2字节），字节数"},
         {"read the unit's memory", "读取机器存储器"},
         {"0x19: the bytes", "0x19：数据"}},
        {CmdCode::WRITE_EEPROM,
         {"address (2 bytes), count, the bytes", "地址（2字节），字节数，数据"},
         {"write the unit's memory", "写入机器存储器"},
         {"acknowledge", "确认"}},
        {CmdCode::RECALL, {"preset number (0 F01, 1-16 U01-U16)", "预设编号（0 F01，1-16 U01-U16）"}, {"recall a preset", "调用预设"}, {"acknowledge", "确认"}},
        {CmdCode::STORE, {"preset number (1-16)", "预设编号 (1-16)"}, {"store the settings", "存储当前参数"}, {"acknowledge", "确认"}},
        {CmdCode::PARAM_READ,
         {"none", "无"},
         {"start of the parameter read", "开始读取参数"},
         {"0x22: 16 bytes, 0xFF for each stored preset", "0x22：16字节，已存储的预设为0xFF"}},
        {CmdCode::FACTORY_DEFAULT, {"none", "无"}, {"factory default", "恢复出厂设置"}, {"acknowledge", "确认"}},
        {CmdCode::SELECT_SLOT, {"memory slot (1-17)", "存储位置 (1-17)"}, {"select the slot that 0x28 reads", "选择0x28读取的存储位置"}, {"acknowledge", "确认"}},
        {CmdCode::DOWNLOAD,
         {"chunk (0-31), slot, up to 50 bytes", "数据块 (0-31)，存储位置，最多50字节"},
         {"write a slot", "写入存储位置"},
         {"0x25: chunk", "0x25：数据块编号"}},
        {CmdCode::PRESETNAME,
         {"7 name characters and the 7 bytes after them", "7个名称字符及其后的7个字节"},
         {"preset name", "预设名称"},
         {"acknowledge", "确认"}},
        {CmdCode::PARAM_CHUNK,
         {"chunk (0-31)", "数据块 (0-31)"},
         {"read the current parameters", "读取当前参数"},
         {"0x24: chunk, up to 50 bytes", "0x24：数据块编号，最多50字节"}},
        {CmdCode::SLOT_CHUNK,
         {"chunk (0-31)", "数据块 (0-31)"},
         {"read the selected slot", "读取所选存储位置"},
         {"0x28: chunk, up to 50 bytes", "0x28：数据块编号，最多50字节"}},
        {CmdCode::SLOT_INFO,
         {"preset (0-15)", "预设 (0-15)"},
         {"preset name", "预设名称"},
         {"0x29: preset, 7 name bytes", "0x29：预设，7字节名称"}},
        {CmdCode::LOCK_STATE,
         {"none", "无"},
         {"panel lock state", "面板锁状态"},
         {"0x2C: 6 bytes, byte 5 = 1 when locked", "0x2C：6字节，第5字节为1表示已上锁"}},
        {CmdCode::PASS_SUBMIT,
         {"0, four password characters", "0，4个密码字符"},
         {"unlock the panel", "面板解锁"},
         {"0x2D: 0, 1 accepted or 0 refused", "0x2D：0，1 正确或 0 错误"}},
        {CmdCode::SET_LOCK, {"four password characters", "4个密码字符"}, {"lock the panel", "面板上锁"}, {"acknowledge", "确认"}},
        {CmdCode::LEVEL,
         {"none", "无"},
         {"levels", "电平"},
         {"0x40: 40 bytes, levels and compressor lights", "0x40：40字节，电平及压缩灯"}},
    };
    // Returned by reference, like the parameter table.
    return rows;
}

// Gives two digits, upper case, after a lowercase 0x. For example, 44 gives "2c" from arg, then
// "2C", then "0x2C"; 5 gives "0x05".
QString Hex(std::uint8_t code) { return QStringLiteral("0x") + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

// Lists the parameter codes first, then the request codes, in table order. A code in two rows
// appears twice. The report codes in section 6 are not included, because that table is written by
// hand.
std::vector<std::uint8_t> Rs232PageCommandCodes()
{
    std::vector<std::uint8_t> codes;
    for (const CommandRow& r : ParameterCommands())
        codes.push_back(r.code);
    for (const RequestRow& r : UnitRequests())
        codes.push_back(r.code);
    return codes;
}

// Six sections in a fixed order: line settings, frame, values, parameter commands, requests and
// reports.
QString Rs232CodePage(bool english)
{
    QString html;
    html += Title({"RS-232 command codes", "RS-232 通讯协议代码表"}, english);

    html += Heading({"1. Line settings", "1. 通讯参数"}, english);
    html += Paragraph({"115200 baud, 8 data bits, no parity, 1 stop bit, no flow control. The unit's address is 1. Over "
                       "USB the same frames travel in HID reports.",
                       "115200 波特，8位数据，无校验，1位停止位，无流控。机器地址为1。使用USB连接时，"
                       "相同的数据帧在HID报告中传送。"},
                      english);

    html += Heading({"2. Frame", "2. 数据帧"}, english);
    // A short alias, because the tables below call in() many times.
    const bool e = english;
    // The header row and the body rows each have two cells; the frame layout is fixed text, not
    // built from frame code.
    html += Table({Words{"Byte", "字节"}.in(e), Words{"Content", "内容"}.in(e)},
                  {
                      {QStringLiteral("0, 1"), QStringLiteral("0x10 0x02")},
                      {QStringLiteral("2"), Words{"source: 0x00 from the computer, the unit's address in replies",
                                                  "源地址：电脑发出为0x00，机器回复为机器地址"}.in(e)},
                      {QStringLiteral("3"), Words{"destination: the unit's address (1); 0x00 in replies",
                                                  "目的地址：机器地址(1)；机器回复为0x00"}.in(e)},
                      {QStringLiteral("4"), Words{"LEN: number of data bytes + 1", "LEN：数据字节数 + 1"}.in(e)},
                      {QStringLiteral("5"), Words{"command code", "命令代码"}.in(e)},
                      {QStringLiteral("6 ..."), Words{"data bytes", "数据"}.in(e)},
                      {QStringLiteral("LEN + 5, LEN + 6"), QStringLiteral("0x10 0x03")},
                      {QStringLiteral("LEN + 7"), Words{"check: XOR of every byte before it", "校验：之前所有字节的异或值"}.in(e)},
                  });
    // The example bytes are literal page text; nothing here computes them.
    html += Paragraph({"A frame is LEN + 8 bytes long; nothing inside it is escaped. Values of two bytes are sent low "
                       "byte first. Example: channel 7 (echo equaliser), band 2, gain index 130 (+1.0 dB), frequency "
                       "index 140, Q index 40, type 0 (peak):<br><tt>10 02 00 01 09 33 07 02 82 00 8C 00 28 00 10 03 19</tt>",
                       "一帧共 LEN + 8 个字节，帧内不作转义。2字节的数值低字节在前。例如：通道7（回声均衡），频段2，"
                       "增益序号130（+1.0dB），频率序号140，Q值序号40，类型0（峰值）：<br><tt>10 02 00 01 09 33 07 02 82 00 8C 00 28 00 10 03 19</tt>"},
                      english);

    html += Heading({"3. Values", "3. 数值"}, english);
    html += List(
        {
            {"Channels: 0 microphone 1, 1 microphone 2, 2 music, 3-6 outputs (main, centre, woofer, aux), 7 echo "
             "equaliser, 8 reverb equaliser, 13 all (mute only).",
             "通道：0 话筒1，1 话筒2，2 音乐，3-6 输出（主输出、中置、低音、辅助），7 回声均衡，8 混响均衡，"
             "13 全部（仅用于静音）。"},
            {"Gain index: 120 = 0 dB, 0.1 dB per step.", "增益序号：120 = 0dB，每步0.1dB。"},
            {"Frequency index: 0-300 in 1/30-octave steps, 170 = 1 kHz.", "频率序号：0-300，每步1/30倍频程，170 = 1kHz。"},
            {"Q index: 0-100, from Q 0.4 to Q 128.", "Q值序号：0-100，对应Q值0.4至128。"},
            {"Band type: 0 peak, 1 low shelf, 2 high shelf, 3 low cut, 4 high cut.",
             "频段类型：0 峰值，1 低架，2 高架，3 低切，4 高切。"},
            {"Every parameter command is answered with the acknowledge 0x01 (no data).",
             "每条参数命令机器都以确认帧0x01（无数据）应答。"},
        },
        english);

    html += Heading({"4. Parameter commands", "4. 参数命令"}, english);
    // This vector is reused for both generated tables.
    std::vector<QStringList> rows;
    for (const CommandRow& r : ParameterCommands())
        rows.push_back({Hex(r.code), r.data.in(e), r.function.in(e)});
    html += Table({Words{"Code", "代码"}.in(e), Words{"Data bytes", "数据"}.in(e), Words{"Function", "功能"}.in(e)}, rows);

    html += Heading({"5. Unit requests", "5. 机器请求"}, english);
    // Cleared so the request table does not repeat the parameter rows.
    rows.clear();
    for (const RequestRow& r : UnitRequests())
        rows.push_back({Hex(r.code), r.data.in(e), r.function.in(e), r.reply.in(e)});
    html += Table({Words{"Code", "代码"}.in(e), Words{"Data bytes", "数据"}.in(e), Words{"Function", "功能"}.in(e),
                   Words{"Reply", "应答"}.in(e)},
                  rows);

    html += Heading({"6. Reports of the unit", "6. 机器主动报告"}, english);
    // Written directly, so these two codes are not in the code list returned above.
    html += Table({Words{"Code", "代码"}.in(e), Words{"Data bytes", "数据"}.in(e)},
                  {
                      {QStringLiteral("0x41"), Words{"compressor lights, bit 0-3 = outputs 3-6", "压缩灯，第0-3位 = 输出3-6"}.in(e)},
                      {QStringLiteral("0x42"), Words{"input indicators", "输入指示"}.in(e)},
                  });
    // Same wrapper as the other pages.
    return Wrap(html);
}

// --- Working status ------------------------------------------------------------------------

QString WorkingStatusPage(bool english)
{
    // The three headings follow the three values 0, 1 and 2 of the working-status command in the
    // parameter table.
    QString html;
    html += Title({"Working status", "工作状态说明"}, english);
    html += Paragraph({"The working status decides what the unit does with your settings when it is switched off and "
                       "on again. Choose it in the Working Status menu; the tick shows the choice in force, and the "
                       "bar at the top of the window shows it as \"Working Status : ...\".",
                       "工作状态决定机器断电再开机后如何处理调试过的参数。在“工作状态”菜单中选择；菜单中打勾的"
                       "一项为当前状态，窗口上方的按钮栏中同时显示“工作状态 : ...”。"},
                      english);
    html += Heading({"Memorize", "断电记忆"}, english);
    html += Paragraph({"Every change is remembered by the unit. After power-off it starts again with the settings it "
                       "had last. The settings are not stored in a preset unless you store one.",
                       "调试时的每一项修改都会被机器自动记忆，断电再开机后保持断电前的参数。"
                       "但参数并不会保存到预设中，除非选择存储预设。"},
                      english);
    html += Heading({"Forget", "断电不记忆"}, english);
    html += Paragraph({"Changes are not remembered. After power-off the unit starts again with the settings it had "
                       "before you changed them; store a preset to keep a setting.",
                       "调试时的修改不会被记忆，断电再开机后参数回到调试之前的状态。"
                       "如需保留调试好的参数，请存储到预设中。"},
                      english);
    // The English heading is just "U01", while the Chinese heading spells out the full choice.
    html += Heading({"U01", "断电不记忆且开机默认U01参数"}, english);
    html += Paragraph({"Changes are not remembered, and the unit always starts with user preset U01. Store the "
                       "settings the unit is to start with in U01 first.",
                       "调试时的修改不会被记忆，机器每次开机都调用用户预设U01的参数。"
                       "请先把开机时需要的参数存储到U01。"},
                      english);
    html += Heading({"Notes", "注意"}, english);
    // The notes close the page, after the three choices.
    html += List(
        {
            {"The choice is kept in the unit itself and is sent as soon as you make it; the editor reads it back "
             "at every connection.",
             "工作状态保存在机器内部，选择后立即发送到机器；每次连接时软件都会从机器读回。"},
            {"Without a unit (Demo) the choice is only shown in the editor.", "未连接机器（演示模式）时，选择只在软件中显示。"},
        },
        english);
    // Wrapped like the other two pages, so all three get the same line spacing.
    return Wrap(html);
}
