/*
 * Maps each command number on the stack to one row holding its channel guard, reply time-out,
 * progress text and the function that frames and sends its request, and runs that row for Form1. A
 * request either comes from a Form1 builder or is framed here: beginSerialRequest sizes and zeroes
 * shared.FrameBuffer and sets the code, the payload is written into that buffer, then
 * Form1::SendCommand seals and writes it. runSerialCommand looks a number up, skips guarded rows,
 * sets the status text and sends, then stops Timer1 and arms Timer2 when the row waits. The
 * command number and the function code sent need not match, as rows 66, 68, 70, 73, 75 and 77
 * show.
 */
#include "link/serial_commands.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "common/bytes.h"
#include "common/numbers.h"
#include "common/shared.h"
#include "connection/control_array.h"
#include "connection/form1.h"
#include "link/serial_frame.h"

namespace qlnf {

namespace {

// Short names keep each table row's guard readable.
constexpr auto None = ChannelGuard::None;
constexpr auto Ai = ChannelGuard::Ai;
constexpr auto Aq = ChannelGuard::Aq;

// Requests the sequencer frames itself: lengths, zeroed buffer, function
// code, then the payload from offset 3 (p = offset - 3, little-endian).
void sendPlain(Form1& f, uint8_t code, int16_t frame, int16_t reply) {
  // A 7-byte frame carries no payload: two header bytes, the code, two CRC bytes and two trailer
  // bytes; every PLAIN row uses it.
  beginSerialRequest(code, frame, reply);
  f.SendCommand();
}

// The payload byte of the conditioning-board item commands: item + 1.
void sendItemRequest(Form1& f, uint8_t code, int16_t frame, int16_t reply, int16_t item) {
  // Frame 8 leaves one payload byte at offset 3, so item 0 goes out as 1 and item 2 as 3; the byte
  // is written after beginSerialRequest has sized the buffer and before SendCommand seals it.
  beginSerialRequest(code, frame, reply);
  put8(shared.FrameBuffer, 3, toByte(item + 1));
  f.SendCommand();
}

void restoreSelected(Form1& f) {
  // Frame 10 leaves three payload bytes: the two fixed bytes at offsets 3 and 4, then
  // RestoreGroupMask at 5.
  beginSerialRequest(56, 10, 7);
  put8(shared.FrameBuffer, 3, 0x55);
  put8(shared.FrameBuffer, 4, 0xAA);
  put8(shared.FrameBuffer, 5, shared.RestoreGroupMask);
  f.SendCommand();
}

void writeIoProtection(Form1& f) {
  // Frame 11 leaves four payload bytes; IoProtection takes the first two, little-endian, and
  // offsets 5 and 6 stay zero.
  beginSerialRequest(60, 11, 11);
  put16(shared.FrameBuffer, 3, static_cast<uint16_t>(shared.IoProtection));
  f.SendCommand();
}

void writeProfibus(Form1& f) {
  beginSerialRequest(80, 8, 8);
  // A missing checkbox sends 0, as an unchecked one does.
  put8(shared.FrameBuffer, 3, f.ckProfibus && f.ckProfibus->isChecked() ? 1 : 0);
  f.SendCommand();
}

void sendModelCode(Form1& f) {
  beginSerialRequest(100, 9, 9);
  // Its row waits 0 ms, so Timer1 is not stopped and the queue moves on without waiting for this
  // reply.
  put16(shared.FrameBuffer, 3, shared.ModelCode);
  f.SendCommand();
}

// Internal AI calibration of channels 0..12 of the channel set: each box's
// number as a 32-bit integer, sent as its low 16 bits. A box that does not
// hold a number raises, so nothing is sent and the tick retries.
void writeInternalCalibration(Form1& f) {
  // Frame 39 leaves 32 payload bytes, room for 16 two-byte slots; channel i goes to offset 3 + 2i
  // (channel 12 at 27..28), and the slots of channels outside the set, and of 13..15, stay zero.
  beginSerialRequest(61, 39, 39);
  for (int i = 0; i <= 12; ++i) {
    if (!inChannelSet(i)) continue;
    const int32_t v = toInt32(strictNumber(controlAt(f.txt_LeiCkeck, i)->text()));
    put16(shared.FrameBuffer, 3 + 2 * i, static_cast<uint16_t>(v & 0xFFFF));
  }
  f.SendCommand();
}

// Mixed-type zero/full record: the four tables for the channels of the set
// (0 elsewhere), then the reference value.
void writeMixedZeroFull(Form1& f) {
  // Frame 267 leaves 260 payload bytes: four 64-byte tables of 16 four-byte values at offsets 3,
  // 67, 131 and 195, then the reference at 259..262.
  beginSerialRequest(90, 267, 267);
  QByteArray& b = shared.FrameBuffer;
  for (int i = 0; i < 16; ++i) {
    if (!inChannelSet(i)) continue;
    put32(b, 3 + 4 * i, static_cast<uint32_t>(shared.VoltageZero[i]));
    put32(b, 3 + 64 + 4 * i, static_cast<uint32_t>(shared.VoltageFull[i]));
    put32(b, 3 + 128 + 4 * i, static_cast<uint32_t>(shared.CurrentZero[i]));
    put32(b, 3 + 192 + 4 * i, static_cast<uint32_t>(shared.CurrentFull[i]));
  }
  put32(b, 3 + 256, static_cast<uint32_t>(shared.SysInfo.AiZeroFullReference));
  f.SendCommand();
}

void ramTest(Form1& f) {
  // Disabling first restarts the watchdog, so its 16 s count starts now, matching the row's 16000
  // ms reply time-out.
  f.timMscon->setEnabled(false);
  f.timMscon->setInterval(16000);
  f.timMscon->setEnabled(true);
  f.StartRamTest();
  f.StartProgress(9, 1);
}

void lampBoardCheck(Form1& f) {
  f.WriteCheckLight();
  if (shared.RequestIndex == 1)
    f.Text2->setText(QStringLiteral("正在写使能灯板自动检测功能"));
  else if (shared.RequestIndex == 0)
    f.Text2->setText(QStringLiteral("正在写禁止灯板自动检测功能"));
}

void upgradeBlock(Form1& f) {
  // Blocks go at the upgrade speed: the port is reopened before the first
  // one (again when block 0 is repeated only if the port is not there yet).
  static const QString kUpgradeSpeed = QStringLiteral("115200,N,8,1");
  // The first block reopens the port at the upgrade speed; later blocks, and a repeated block 0 on
  // a port already open at that speed, keep the port as it is.
  if (shared.ImageBlockIndex == 0 && (!f.Comm1->isOpen() || f.Comm1->settings() != kUpgradeSpeed))
    f.OpenComPort(kUpgradeSpeed);
  f.SendUpdataBlock();
}

void writeSlaveRow(Form1& f) {
  f.WriteSlaveInfo();
  // The enable callback runs only when one is set.
  if (f.enableSlaveInfoForm) f.enableSlaveInfoForm();
}

void writeAllConditioning(Form1& f) {
  beginSerialRequest(85, 163, 163);
  // The frame is sent only when OnWritedjustAll returns true; otherwise nothing goes out and the
  // row's 3000 ms time-out ends the step.
  if (f.OnWritedjustAll()) f.SendCommand();
}

void writeConditioningStandard(Form1& f) {
  beginSerialRequest(87, 16, 16);
  if (f.OnWriteBD()) f.SendCommand();
}

// Both macros make lambdas without captures, since their arguments are literals, so each converts
// to the row's plain function pointer.
#define BUILDER(name) [](Form1& f) { f.name(); }
#define PLAIN(code, frame, reply) [](Form1& f) { sendPlain(f, code, frame, reply); }

// Rows read {number, guard, waitMs, status, request, timer1After, upgradeStep}. For command 47 the
// interval drops to 10 ms, so the next block follows soon after the reply restarts Timer1.
const std::vector<SerialCommand> kSerialCommands = {
    // System, identity and network settings
    {1, None, 5000, nullptr, BUILDER(GetSysInfo)},
    {4, None, 5000, u"置系统信息", BUILDER(SetSysInfo)},
    {15, None, 3000, u"读DeviceID、PDTag", BUILDER(GetPdtag)},
    {17, None, 2000, u"正在写DeviceID、PDTag", BUILDER(SetPdtag)},
    {36, None, 1000, u"正在写设备MAC地址", BUILDER(WriteMAC)},
    {37, None, 1000, u"正在读设备MAC地址", BUILDER(ReadMAC)},
    {52, None, 12000, u"正在恢复默认参数", PLAIN(52, 7, 7)},
    {55, None, 1000, u"正在保存系统参数", PLAIN(55, 7, 7)},
    {56, None, 12000, u"正在恢复默认参数", restoreSelected},
    {60, None, 1000, u"正在写入IO保护值", writeIoProtection},
    {75, None, 1000, u"正在读取网关信息", PLAIN(77, 7, 15)},
    {76, None, 3000, u"正在写入网关信息", BUILDER(WriteGateway)},
    {79, None, 2000, u"正在读Profibus状态", PLAIN(79, 7, 8)},
    {80, None, 3000, u"正在写Profibus状态", writeProfibus},
    {100, None, 0, nullptr, sendModelCode},
    // AI channels
    {2, Ai, 5000, nullptr, BUILDER(GetZero)},
    {3, Ai, 5000, nullptr, BUILDER(GetFull)},
    {5, Ai, 5000, u"正在写入传感器类型，请等待", BUILDER(SetSensorType)},
    {6, Ai, 5000, u"正在写入零点数据，请等待", BUILDER(SetZero)},
    {7, Ai, 5000, u"正在写入满度数据，请等待", BUILDER(SetFull)},
    {8, Ai, 3000, u"读AD转换码", BUILDER(ReadData)},
    {9, Ai, 3000, u"读工程校准值", BUILDER(GetPrjval)},
    {11, Ai, 20000, u"正在写入自增益校准值，请等待", BUILDER(ExecuteSelfGain)},
    {12, Ai, 1000, u"写工程校准值", BUILDER(SetPrjval)},
    {50, Ai, 3000, u"正在刷新AI报警灯状态", BUILDER(ReadFreshAI)},
    {51, Ai, 3000, u"正在写AI报警上下限值", BUILDER(WriteAIAlarm)},
    {61, Ai, 1000, u"正在写入内部AI工程校准值", writeInternalCalibration},
    {62, Ai, 1000, u"正在读取内部AI工程校准值", PLAIN(62, 7, 39)},
    {89, None, 3000, u"读取AI混合型零点满度值", PLAIN(89, 7, 267)},
    {90, None, 3000, u"正在写入AI混合型零点满度值", writeMixedZeroFull},
    {99, None, 1000, u"正在读SD卡", BUILDER(GetSD)},
    // I/O, lamps, run control and AQ
    {10, Aq, 2000, u"正在写入AQ工程校准值", BUILDER(SetAQPrjval)},
    {13, None, 5000, u"读IO状态", BUILDER(ReadDIDO)},
    {14, None, 5000, u"正在写入DO数据，请等待", BUILDER(WriteDo)},
    {16, Aq, 5000, u"正在写入AQ数据，请等待", BUILDER(WriteAO)},
    {23, None, 2000, u"正在读取小灯状态", BUILDER(ReadLightState)},
    {24, None, 2000, u"正在写入小灯状态", BUILDER(WriteLightState)},
    {34, Aq, 2000, u"输出或写入AQ零点满度信息", BUILDER(WriteOutAQ)},
    {35, Aq, 1000, u"正在读AQ零点满度信息", BUILDER(ReadAQZeroFull)},
    {38, Aq, 5000, u"正在写AQ通道类型", BUILDER(WriteAQType)},
    {39, Aq, 1000, u"正在读AQ通道类型", BUILDER(ReadAQType)},
    {40, None, 16000, u"正在测试扩展RAM", ramTest},
    {41, Aq, 4000, u"正在写AQ转DQ状态信息", BUILDER(WriteAQDQState)},
    {42, Aq, 2000, u"正在读AQ转DQ状态", BUILDER(ReadAQDQState)},
    {43, None, 3000, u"正在写停止下位机运行并清除下位机指令命令", BUILDER(WriteClearCode)},
    {44, None, 2000, nullptr, lampBoardCheck},
    {49, None, 3000, u"正在启动下位机运行或停止状态", BUILDER(WriteRunStop)},
    // Clock, slaves, ZigBee, pages and upgrade
    {18, None, 2000, u"正在读实时时钟", BUILDER(ReadClock_S)},
    {19, None, 2000, u"正在写实时时钟", BUILDER(WriteClock_S)},
    {32, None, 2000, u"正在读从设备信息", BUILDER(ReadSlaveInfo)},
    {33, None, 1000, u"正在写从设备信息", writeSlaveRow},
    {45, None, 15000, u"正在启动下位机刷主程序", BUILDER(StartUpdata), 5000, true},
    {46, None, 7000, u"正在通知下位机主程序大小", BUILDER(SendUpdataSize), 5000, true},
    {47, None, 5000, u"正在发送主程序", upgradeBlock, 10, true},
    {57, None, 1000, u"正在读取zigbee配置参数", PLAIN(57, 7, 41)},
    {64, None, 1000, u"正在写入zigbee配置参数", BUILDER(WriteZigbeeParam)},
    {65, None, 12000, u"正在进行zigbee通信测试", PLAIN(65, 7, 9)},
    {66, None, 10000, u"正在读取控制参数", PLAIN(75, 7, 249)},
    {67, None, 10000, u"正在写入控制参数", BUILDER(WriteCtrl)},
    {68, None, 10000, u"正在读取SM区数据", PLAIN(73, 7, 519)},
    {69, None, 10000, u"正在写入SM区数据", BUILDER(WriteSM)},
    {70, None, 10000, u"正在读取转发参数", PLAIN(68, 7, 495)},
    {71, None, 10000, u"正在写入转发参数", BUILDER(WriteResend)},
    {73, None, 10000, u"正在读取冗余信息", PLAIN(70, 7, 227)},
    {74, None, 10000, u"正在写入冗余信息", BUILDER(WriteRongyu)},
    {77, None, 3000, u"正在读取从设备转发信息", PLAIN(66, 7, 71)},
    {78, None, 3000, u"正在写入从设备转发信息", BUILDER(WriteSlave)},
    // Conditioning board (its page's items)
    {81, None, 3000, u"正在启动调理板校准",
     [](Form1& f) { sendItemRequest(f, 81, 8, 8, f.conditioningItem()); }},
    {82, None, 3000, u"正在读取调理板校准值", PLAIN(82, 7, 13)},
    {83, None, 3000, u"正在停止调理板校准并写入校准值",
     [](Form1& f) { sendItemRequest(f, 83, 8, 8, f.conditioningItem()); }},
    {84, None, 3000, u"正在读取调理板所有校准值", PLAIN(84, 7, 163)},
    {85, None, 3000, u"正在设置调理板所有校准值", writeAllConditioning},
    {86, None, 3000, u"正在读取调理板当前值",
     [](Form1& f) { sendItemRequest(f, 86, 8, 11, f.conditioningWatchItem()); }},
    {87, None, 3000, u"设置标定调理板校准值", writeConditioningStandard},
    {88, None, 3000, u"读取标定调理板校准值", PLAIN(88, 7, 127)},
};

#undef BUILDER
#undef PLAIN

}  // namespace

const std::vector<SerialCommand>& serialCommandSet() { return kSerialCommands; }

const SerialCommand* findSerialCommand(int16_t number) {
  // Linear search; the first row with the number is returned, null when there is none.
  for (const SerialCommand& c : kSerialCommands)
    if (c.number == number) return &c;
  return nullptr;
}

bool Form1::runSerialCommand(int16_t number) {
  const SerialCommand* c = findSerialCommand(number);
  // Only an unknown number returns false.
  if (!c) return false;
  // A guarded row returns before its status text, request and wait, e.g. command 16 on a device
  // whose AqMaxIndex is -1.
  if ((c->guard == ChannelGuard::Ai && shared.AiMaxIndex < 0) ||
      (c->guard == ChannelGuard::Aq && shared.AqMaxIndex < 0))
    return true;  // skipped: taken off the stack without text or request
  if (c->upgradeStep) shared.TimeoutMode = 1;
  if (c->status) Text2->setText(QString::fromUtf16(c->status));
  c->request(*this);
  // The wait is armed after the request is sent: Timer1 stops so no other command runs, and Timer2
  // holds the row's time-out, e.g. 20000 ms for command 11.
  if (c->waitMs > 0) {
    Timer1->setEnabled(false);
    Timer2->setInterval(c->waitMs);
    Timer2->setEnabled(true);
  }
  if (c->timer1After > 0) Timer1->setInterval(c->timer1After);
  return true;
}

}  // namespace qlnf
