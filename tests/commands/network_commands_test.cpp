// One table over the whole network command set: the datagram each command
// number sends (kind, sequence number, service, item, index, block), the
// reply time-out, the status text and the channel guard; the network poll's
// alternation.
#include <QFile>
#include <optional>
#include <set>

#include "commands/ai_alarm.h"
#include "commands/ai_calibration.h"
#include "commands/ai_operations.h"
#include "commands/ai_points.h"
#include "commands/aq_outputs.h"
#include "commands/aq_panel.h"
#include "commands/clock_records.h"
#include "commands/identity_records.h"
#include "commands/io_records.h"
#include "commands/network_settings_records.h"
#include "commands/sysparam_window.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/production_state.h"
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"
#include "link/network_fixture.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "link/seam_recorders.h"
#include "link/window_port.h"
#include "support/fake_dialogs.h"
#include "support/fake_link_host.h"
#include "support/fake_platform.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/log_files.h"

namespace qlnf::test {

namespace {

enum class K { Read, Write };

struct Row {
  int16_t command;
  K kind;
  uint16_t service, item, index;  // as sent
  const char* block;              // writes: hex, p0 onward; nullptr: `check` looks at it
  int waitMs;                     // 0: does not wait
  const char16_t* status;
  ChannelGuard guard;
  std::function<void(NetworkLinkTest&)> arrange = {};
  std::function<void(NetworkLinkTest&)> check = {};
};

constexpr auto N = ChannelGuard::None;
constexpr auto AI = ChannelGuard::Ai;
constexpr auto AQ = ChannelGuard::Aq;
constexpr auto R = K::Read;
constexpr auto W = K::Write;

// A page that is there, with a block of its own.
constexpr const char* kZigbeeWrite =
    "02 05 02 01 00 08 00 04 0A 00 00 00 00 00 00 FF 01 02 03 04 05 06 07 08 01 09 E8 03 D0 07 B8 0B A0 0F "
    "00 00 00 00 00 00 00 00";

std::function<void(NetworkLinkTest&)> page(PageId id, const char* block) {
  const QByteArray b = hex(block);
  return [id, b](NetworkLinkTest& t) { attachRecordingPage(*t.link, id, b); };
}

// Zero boxes 100.. and full boxes 200.. of channels 0..7; the boxes of the
// channels outside the set hold what no builder may read.
std::function<void(NetworkLinkTest&)> pointBoxes() {
  return [](NetworkLinkTest& t) {
    t.link->window().provide<AiPointBoxes>([] {
      AiPointBoxes b;
      b.zero.fill(QStringLiteral("x"));
      b.full.fill(QStringLiteral("x"));
      for (int i = 0; i < 8; ++i) {
        b.zero[i] = QString::number(100 + i);
        b.full[i] = QString::number(200 + i);
      }
      b.zero[7] = QStringLiteral("-100.4");
      return b;
    });
  };
}

// 20 May 2024 10:30:15, a Sunday chosen in the list.
std::function<void(NetworkLinkTest&)> clockPickers() {
  return [](NetworkLinkTest& t) {
    t.link->window().provide<ClockPickers>([] { return ClockPickers{QDate(2024, 5, 20), QTime(10, 30, 15), 6}; });
  };
}

SysParamWindow plainWindow() {
  SysParamWindow w;
  for (int k = 0; k < 3; ++k) w.txtSubErr[k] = w.txtSubcommIntv[k] = w.txtSubWaitTime[k] = QStringLiteral("0");
  for (QString& m : w.txt_MAC) m = QStringLiteral("0");
  for (QString& p : w.prjTxt) p = QStringLiteral("0");
  for (int k = 0; k < 13; ++k) w.txt_AIUp[k] = w.txt_AIDown[k] = QStringLiteral("0");
  w.ComboType2.fill(0);
  return w;
}

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      // Reads
      {0, R, 10003, 0, 0, nullptr, 10000, u"", N},
      {1, R, 10003, 1, 0, nullptr, 0, u"", N},
      {2, R, 10003, 2, 0, nullptr, 0, u"", AI},
      {3, R, 10003, 3, 0, nullptr, 0, u"", AI},
      {8, R, 10003, 4, 0, nullptr, 0, u"读工程校准值", AI},
      {12, R, 10003, 5, 0, nullptr, 0, u"读实时时钟", N},
      {13, R, 10003, 13, 0, nullptr, 0, u"", N},
      {15, R, 10003, 15, 9, nullptr, 0, u"读取AQ零点满度信息", AQ, [](NetworkLinkTest& t) { t.operations().setRequestIndex(9); }},
      // The slave row the button set; the read moves on to the next row.
      {19, R, 10003, 14, 259, nullptr, 0, u"", N, [](NetworkLinkTest& t) { t.operations().setRequestIndex(259); },
       [](NetworkLinkTest& t) { EXPECT_EQ(t.pagePort().requestIndex(), 260); }},
      {23, R, 10003, 10, 0, nullptr, 0, u"", N},
      {25, R, 10003, 16, 0, nullptr, 0, u"正在读MAC地址", N},
      {27, R, 10003, 18, 0, nullptr, 8000, u"正在测试扩展RAM", N, {},
       [](NetworkLinkTest& t) {
         EXPECT_EQ(t.watchdog().interval(), 8000);
         EXPECT_TRUE(t.watchdog().isEnabled());
         EXPECT_EQ(t.host.progressMaximum, 9);
         EXPECT_TRUE(t.host.progressTimed);
       }},
      {28, R, 10003, 17, 0, nullptr, 0, u"正在读AQ通道类型", AQ},
      {30, R, 10003, 19, 0, nullptr, 0, u"正在读AQ转DQ状态", AQ},
      {50, R, 10003, 20, 0, nullptr, 3000, u"正在刷新AI报警灯状态", AI, [](NetworkLinkTest& t) { t.operations().setRequestIndex(4); }},
      {63, R, 107, 0, 0, nullptr, 3000, u"正在读实时时钟星期", N},
      {66, R, 11008, 0, 0, nullptr, 10000, u"正在读取控制参数", N},
      {68, R, 107, 0, 256, nullptr, 10000, u"正在读取SM区信息", N},
      {70, R, 14000, 4, 0, nullptr, 10000, u"正在读取转发信息", N},
      {73, R, 15000, 0, 0, nullptr, 10000, u"正在读取冗余信息", N},
      {75, R, 14000, 5, 0, nullptr, 3000, u"正在读取网关信息", N},
      {77, R, 14000, 3, 0, nullptr, 3000, u"正在读取从设备转发信息", N},
      // The poll keeps the sequencer at the poll's pace; its first read is
      // the measurement (temperatures by default).
      {100, R, 10003, 9, 0, nullptr, 0, u"", N,
       [](NetworkLinkTest& t) {
         t.timer1().setInterval(10);
         t.operations().setRequestIndex(4);
       },
       [](NetworkLinkTest& t) { EXPECT_EQ(t.timer1().interval(), 300); }},
      // The plain identity read does not wait; the flagged one has a test of its own.
      {101, R, 10010, 2, 0, nullptr, 0, u"", N},
      {176, R, 14000, 1, 0, nullptr, 1000, u"读取以太网zigbee参数", N},
      {181, R, 10003, 21, 0, nullptr, 1000, u"正在读取内部AI参数校准值", AI},
      // Writes
      {4, W, 10003, 4, 0, nullptr, 10000, u"正在写入系统参数，请等待", N,
       [](NetworkLinkTest& t) { t.link->window().provide<SysParamWindow>([] { return plainWindow(); }); },
       [](NetworkLinkTest& t) {
         EXPECT_EQ(t.lastDatagram().size(), 18 + 84);  // the short record for this firmware
         EXPECT_EQ(t.watchdog().interval(), 10000);
       }},
      // All 16 sensor codes.
      {5, W, 10003, 5, 0, "0D 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 04", 5000, u"正在写入传感器类型，请等待", AI,
       [](NetworkLinkTest& t) {
         for (int i = 0; i < 16; ++i) t.device.SysInfo.SensorTypes[i] = static_cast<uint8_t>(i);
         t.device.SysInfo.SensorTypes[0] = 13;
         t.device.SysInfo.SensorTypes[15] = 4;
       }},
      // Channels 0..7 of the set in the 44-byte block, room for 0..10.
      {6, W, 10003, 6, 0,
       "64 00 00 00 65 00 00 00 66 00 00 00 67 00 00 00 68 00 00 00 69 00 00 00 6A 00 00 00 9C FF FF FF "
       "00 00 00 00 00 00 00 00 00 00 00 00",
       5000, u"正在写入零点数据，请等待", AI, pointBoxes()},
      {7, W, 10003, 7, 0,
       "C8 00 00 00 C9 00 00 00 CA 00 00 00 CB 00 00 00 CC 00 00 00 CD 00 00 00 CE 00 00 00 CF 00 00 00 "
       "00 00 00 00 00 00 00 00 00 00 00 00",
       5000, u"正在写入满度数据，请等待", AI, pointBoxes()},
      {9, W, 10003, 8, 0, "F6 FF F7 FF F8 FF F9 FF FA FF FB FF FC FF FD FF 00 00 00 00 00 00", 1000, u"写工程校准值", AI,
       [](NetworkLinkTest& t) {
         t.link->window().provide<EngineeringBoxes>([] {
           EngineeringBoxes b;
           for (int i = 0; i < 16; ++i) b.prjTxt[i] = QString::number(i - 10);
           return b;
         });
       }},
      // Eight calibration values of the system parameters.
      {10, W, 10003, 10, 0, "01 00 02 00 03 00 04 00 05 00 06 00 07 00 F8 FF", 2000, u"正在写入AQ工程校准值", AQ,
       [](NetworkLinkTest& t) {
         for (int i = 0; i < 16; ++i) t.device.SysInfo.AqCalibration[i] = static_cast<int16_t>(i + 1);
         t.device.SysInfo.AqCalibration[7] = -8;
       }},
      {11, W, 10003, 11, 0, "01", 20000, u"正在写入自增益校准值，请等待", AI,
       [](NetworkLinkTest& t) { t.device.SelfCalMode = 1; },
       [](NetworkLinkTest& t) { EXPECT_EQ(t.watchdog().interval(), 10000); }},
      {14, W, 10003, 14, 0, "81 01 00 00 00 00", 5000, u"正在写入DO数据，请等待", N,
       [](NetworkLinkTest& t) {
         t.device.DoStates = {};
         t.device.DoStates[0] = t.device.DoStates[7] = t.device.DoStates[8] = 1;
       }},
      // Set points of channels 0..3 in thousandths, 8 slots.
      {16, W, 10003, 16, 0, "DC 05 30 F8 00 00 20 4E 00 00 00 00 00 00 00 00", 5000, u"正在写入AO数据，请等待", AQ,
       [](NetworkLinkTest& t) { t.device.AqSetPoints = {1.5, -2, 0, 20, 9, 9, 9, 9}; }},
      // The clock without the weekday; the write does not wait.
      {17, W, 10003, 9, 0, "E8 07 05 14 0A 1E 0F", 0, u"写实时时钟", N, clockPickers()},
      // The mode the pusher left in the index: 1, output the full-scale values.
      {18, W, 10003, 18, 1,
       "01 10 27 00 00 20 4E 00 00 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF "
       "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF",
       2000, u"输出或写入AQ零点满度信息", AQ,
       [](NetworkLinkTest& t) {
         t.operations().setRequestIndex(1);
         t.link->window().provide<AqPanelValues>([] {
           AqPanelValues p;
           p.ComboType2 = {kAqVoltage, kAqSwitching, kAqCurrent, kAqNoType, -1, -1, -1, -1};
           p.txt_AQV[0] = QStringLiteral("10");
           p.txt_AQM[2] = QStringLiteral("20");
           return p;
         });
       }},
      // One marked slave row, from the page.
      {20, W, 10003, 17, 0, "02 01 00 00 05 01 0B 00 E8 03 07 00", 1000, u"正在写从设备信息，请等待", N,
       page(PageId::SlaveTable, "02 01 00 00 05 01 0B 00 E8 03 07 00")},
      // The 16 slave lamps, RUN and SPD; the write does not wait.
      {24, W, 10003, 12, 0, "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 02", 0, u"正在写小灯状态", N,
       [](NetworkLinkTest& t) {
         t.device.LampStates = {};
         t.device.LampStates[0] = t.device.LampStates[16] = 1;
         t.device.LampStates[17] = 2;
         t.device.LampStates[18] = 1;  // beyond the record
       }},
      {26, W, 10003, 19, 0, "00 1A FF 00 01 02", 2000, u"正在写MAC地址", N,
       [](NetworkLinkTest& t) {
         t.link->window().provide<MacBoxes>([] {
           return MacBoxes{{QStringLiteral("0"), QStringLiteral("1A"), QStringLiteral("ff"), QString(),
                            QStringLiteral("1"), QStringLiteral("2")}};
         });
       }},
      // Index 0, whatever the pusher left.
      {29, W, 10003, 20, 0, "00 01 02 01 00 00 00 00 00 00 00 00 00 00 00 00", 5000, u"正在写AQ通道类型", AQ,
       [](NetworkLinkTest& t) {
         t.operations().setRequestIndex(5);
         t.device.AqTypes = {0, 1, 2, 1};
       }},
      {31, W, 10003, 21, 0, "05 00", 3000, u"正在写AQ转DQ状态信息", AQ,
       [](NetworkLinkTest& t) { t.device.AqDqStates = {1, 0, 1, 0}; }},
      // A block of its own, empty, never the previous write's (the row
      // before's).
      {32, W, 10003, 22, 0, "", 3000, u"正在写停止下位机指令运行并清除指令命令", N},
      // On or off by the index the button left.
      {33, W, 10003, 23, 1, "01", 2000, u"正在写使能灯板自动检测功能", N,
       [](NetworkLinkTest& t) { t.operations().setRequestIndex(1); }},
      // Firmware download: index 0 whatever was left; a time-out repeats the step.
      {34, W, 10003, 0, 0, "00", 9000, u"正在启动下位机刷主程序", N, [](NetworkLinkTest& t) { t.operations().setRequestIndex(7); },
       [](NetworkLinkTest& t) {
         EXPECT_EQ(t.watchdog().interval(), 10000);
         EXPECT_TRUE(t.watchdog().isEnabled());
         t.expectUpgradeStepTimeOut(34);
       }},
      {35, W, 10003, 1, 0, "2C 01", 3000, u"正在通知下位机主程序大小", N,
       [](NetworkLinkTest& t) { t.production.ImageBlockCount = 300; },
       [](NetworkLinkTest& t) {
         EXPECT_EQ(t.timer1().interval(), 10);
         t.expectUpgradeStepTimeOut(35);
       }},
      {36, W, 10003, 2, 0, nullptr, 5000, u"正在发送主程序", N,
       [](NetworkLinkTest& t) {
         t.production.ImageBlocks = upgradeImage();
         t.production.ImageBlockCount = 2;
         t.production.ImageBlockIndex = 1;
       },
       [](NetworkLinkTest& t) {
         EXPECT_EQ(t.lastDatagram().mid(18), upgradeImage().mid(512));
         EXPECT_EQ(t.timer1().interval(), 10);
         EXPECT_EQ(t.production.ImageBlockIndex, 1);  // moves on when the device acknowledges
         t.expectUpgradeStepTimeOut(36);
       }},
      // The run button is grey: run. Index 0 whatever was left.
      {49, W, 10003, 25, 0, "01", 3000, u"正在启动下位机运行或停止状态", N,
       [](NetworkLinkTest& t) {
         t.operations().setRequestIndex(3);
         t.link->window().provide<RunButtonState>([] { return RunButtonState{true}; });
       },
       [](NetworkLinkTest& t) { EXPECT_EQ(t.device.RunStopSent, 1); }},
      // Limits of channels 0..7; index 0 whatever was left.
      {51, W, 10003, 26, 0,
       "0A 00 F6 FF 0B 00 F7 FF 0C 00 F8 FF 0D 00 F9 FF 0E 00 FA FF 0F 00 FB FF 10 00 FC FF 11 00 FD FF "
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
       3000, u"正在写AI上下限报警值", AI,
       [](NetworkLinkTest& t) {
         t.operations().setRequestIndex(4);
         t.link->window().provide<AlarmLimitBoxes>([] {
           AlarmLimitBoxes b;
           for (int i = 0; i < 13; ++i) {
             b.txt_AIUp[i] = QString::number(10 + i);
             b.txt_AIDown[i] = QString::number(-10 + i);
           }
           return b;
         });
       }},
      // Sunday; service 107 writes have a 16-byte header.
      {64, W, 107, 59, 0, "07 00", 5000, u"正在写实时时钟星期", N, clockPickers()},
      {65, W, 10003, 28, 0, "55 AA 4A", 5000, u"", N,
       [](NetworkLinkTest& t) {
         t.operations().setRequestIndex(2);
         t.device.RestoreGroupMask = 0x4A;
       }},
      {67, W, 11008, 0, 0, "01 02 03", 10000, u"正在写入控制参数", N, page(PageId::Control, "01 02 03")},
      // Service 107 writes have a 16-byte header.
      {69, W, 107, 257, 0, "5A 5B", 10000, u"正在写入SM区信息", N, page(PageId::SmArea, "5A 5B")},
      {71, W, 14000, 6, 0, "04", 10000, u"正在写入转发信息", N, page(PageId::Forwarding, "04")},
      {74, W, 15000, 0, 0, "05 06", 10000, u"正在写入冗余信息", N, page(PageId::Redundancy, "05 06")},
      {76, W, 14000, 7, 0, "C0 A8 01 01 FF FF FF 00", 3000, u"正在写入网关信息", N,
       [](NetworkLinkTest& t) {
         t.link->window().provide<GatewayBoxes>([] {
           GatewayBoxes b;
           b.txtGate = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("1"), QStringLiteral("1")};
           b.txtSubNet = {QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("0")};
           return b;
         });
       }},
      {78, W, 14000, 5, 0, "07", 3000, u"正在写入从设备转发信息", N, page(PageId::SlaveForwarding, "07")},
      // The block the flagged identity read brought, DeviceID and PD tag
      // replaced, bytes 64..81 sent back as read.
      {102, W, 10010, 1, 0, nullptr, 5000, u"", N,
       [](NetworkLinkTest& t) {
         t.device.IdentityWriteBlock = QByteArray(82, '\x77');
         t.link->window().provide<IdentityTexts>(
             [] { return IdentityTexts{QStringLiteral("ID-1"), QStringLiteral("abc")}; });
       },
       [](NetworkLinkTest& t) {
         const QByteArray block = t.lastDatagram().mid(18);
         ASSERT_EQ(block.size(), 82);
         EXPECT_EQ(block.left(32), QByteArray("ID-1") + QByteArray(28, '0'));
         EXPECT_EQ(block.mid(32, 32), QByteArray("abc") + QByteArray(29, ' '));
         EXPECT_EQ(block.mid(64), QByteArray(18, '\x77'));
         EXPECT_TRUE(t.device.IdentityWriteBlock.isEmpty());
       }},
      // The ZigBee page's block (its parameters, then 8 zero bytes), as its
      // click took it.
      {177, W, 14000, 1, 0, kZigbeeWrite, 1000, u"写入以太网zigbee参数", N, page(PageId::Zigbee, kZigbeeWrite)},
      // Channels 0..7: the block's room.
      {180, W, 10003, 27, 0, "64 00 65 00 66 00 67 00 68 00 69 00 6A 00 C0 E0", 1000, u"正在写入内部AI参数校准值", AI,
       [](NetworkLinkTest& t) {
         t.link->window().provide<InternalCalibrationBoxes>([] {
           InternalCalibrationBoxes b;
           for (int i = 0; i < 13; ++i) b.txt_LeiCkeck[i] = QString::number(100 + i);
           b.txt_LeiCkeck[7] = QStringLiteral("-8000");
           return b;
         });
       }},
  };
  return table;
}

QByteArray request(K kind, uint16_t sequence, uint16_t service, uint16_t item, uint16_t index, const QByteArray& block) {
  const int header = kind == K::Read ? 16 : (service == 107 ? 16 : 18);
  QByteArray d(header, '\0');
  put8(d, 0, kind == K::Read ? 0x0C : 0x0D);
  put16(d, 4, static_cast<uint16_t>(header + block.size()));
  put16(d, 6, sequence);
  put16(d, 10, service);
  put16(d, 12, item);
  put16(d, 14, index);
  return d + block;
}

}  // namespace

class NetworkCommandTable : public NetworkLinkTest {
 protected:
  void run(const Row& r, bool withChannels = true) {
    // Each row runs with nothing on the line: the requests of the rows
    // before it, never answered, are past the time a reply could come.
    nowMs += 10000;
    link->setClockMs([this] { return nowMs; });
    device.AiMaxIndex = 7;
    device.AqMaxIndex = 3;
    socket().sent.clear();
    host.setStatus(QStringLiteral("previous"));
    timer1().setInterval(300);
    timer1().setEnabled(true);
    timer2().setEnabled(false);
    timer2().setInterval(20000);
    watchdog().setInterval(5000);
    operations().setRequestIndex(0);
    if (r.arrange) r.arrange(*this);
    if (!withChannels) device.AiMaxIndex = device.AqMaxIndex = -1;
    push({r.command});
    tick();
  }
  qint64 nowMs = 0;
};

TEST_F(NetworkCommandTable, EveryCommandSendsWaitsAndReports) {
  int32_t reads = 0, writes = 0;  // the numbers of the latest read and write sent
  for (const Row& r : rows()) {
    SCOPED_TRACE(testing::Message() << "command " << r.command);
    run(r);
    {
      ASSERT_EQ(socket().sent.size(), 1);
      EXPECT_EQ(socket().sent[0].host, kDevice);
      EXPECT_EQ(socket().sent[0].port, kDevicePort);
      const bool read = r.kind == K::Read;
      // The number of the request's kind moved on by one, and the request
      // carries it.
      int32_t& number = read ? reads : writes;
      const auto sequence = static_cast<uint16_t>(number + 1);
      number = lastSequence(read ? kNetReadKind : kNetWriteKind);
      EXPECT_EQ(number, sequence);
      const QByteArray d = lastDatagram();
      if (r.block || read) {
        EXPECT_EQ(d.toHex(' '), request(r.kind, sequence, r.service, r.item, r.index, hex(r.block ? r.block : ""))
                                    .toHex(' '));
      } else {
        const QByteArray header = request(r.kind, sequence, r.service, r.item, r.index, {});
        EXPECT_EQ(d.left(4) + d.mid(6, 10), header.left(4) + header.mid(6, 10));
        EXPECT_EQ(u16(d, 4), d.size());
      }
      EXPECT_TRUE(watchdog().isEnabled());
    }
    expectCommandRan(r.status, r.waitMs);
    if (r.check) r.check(*this);
  }
}

TEST_F(NetworkCommandTable, GuardedCommandsDoNothingWithoutTheirChannels) {
  for (const Row& r : rows()) {
    SCOPED_TRACE(testing::Message() << "command " << r.command);
    run(r, false);
    if (r.guard == ChannelGuard::None) continue;
    EXPECT_TRUE(socket().sent.isEmpty());
    EXPECT_EQ(status(), QString());
    EXPECT_TRUE(timer1().isEnabled());
    EXPECT_FALSE(timer2().isEnabled());
    EXPECT_EQ(pagePort().commandStackTop(), 0);
  }
}

TEST_F(NetworkCommandTable, CoversTheWholeNetworkCommandSet) {
  std::set<int16_t> inTable, inSet;
  for (const Row& r : rows()) EXPECT_TRUE(inTable.insert(r.command).second) << "twice: " << r.command;
  for (const DeviceOperation& c : registeredOperations()) {
    if (c.transport != Transport::Network || c.number == kNoCommand || c.number >= kFirstTestOnlyCommand) continue;
    EXPECT_TRUE(inSet.insert(c.number).second) << "twice in the set: " << c.number;
    const auto row = std::find_if(rows().begin(), rows().end(), [&](const Row& r) { return r.command == c.number; });
    if (row == rows().end()) continue;
    EXPECT_TRUE(c.requestBuilt()) << c.number;
    EXPECT_EQ(row->guard, c.guard) << c.number;
  }
  EXPECT_EQ(inTable, inSet);
}

TEST_F(NetworkCommandTable, SystemParameterRecordFollowsTypeAndTheVersionTheTickFound) {
  struct Case {
    uint8_t type;
    uint16_t version;
    qsizetype block;
  };
  const Case cases[] = {{3, 0x2553, 84},  {3, 0x2554, 232}, {3, 0x1FFF, 232},
                        {3, 0x1106, 84},  {3, 0x2000, 84},  {0x21, 0x0100, 232}};
  link->window().provide<SysParamWindow>([] { return plainWindow(); });
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.version);
    device.SysInfo.DeviceTypeCode = c.type;
    device.SysInfo.FirmwareVersion = c.version;
    socket().sent.clear();
    push({4});
    tick();
    ASSERT_EQ(socket().sent.size(), 1);
    EXPECT_EQ(lastDatagram().size(), 18 + c.block);
    timeOut();
  }
}

TEST_F(NetworkCommandTable, SlaveRowWriteStaysOnTopWhileRowsAreMarked) {
  // Each block written clears one row's mark.
  struct SlavePage : RecordingPage {
    int marked = 2;
    std::optional<QByteArray> writeBlock(Transport transport, int16_t operation) override {
      RecordingPage::writeBlock(transport, operation);
      if (!block) return block;
      if (marked > 0) --marked;
      return block;
    }
  } page;
  page.block = QByteArray(12, '\x01');
  page.more = [&](int16_t) { return page.marked > 0; };
  int& marked = page.marked;
  link->attachPage(PageId::SlaveTable, &page);
  push({20, 20});
  tick();  // first marked row; one more remains: 20 stays on top
  EXPECT_EQ(pagePort().commandStackTop(), 2);
  writeReply();
  tick();  // the last marked row: now the top goes down
  EXPECT_EQ(pagePort().commandStackTop(), 1);
  writeReply();
  tick();  // the second 20 sends the row written last again
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_EQ(socket().sent.size(), 3);
  EXPECT_EQ(page.afterWrites.size(), 3u);

  // A page that builds nothing (a box that does not convert) leaves the
  // stack even with rows marked.
  marked = 1;
  page.block.reset();
  timeOut();
  push({20});
  tick();
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_EQ(socket().sent.size(), 3);
}

}  // namespace qlnf::test

namespace qlnf::test {

// The poll in slot 0 reads the chosen measurement and the I/O state in turn;
// on a device without AI channels it reads the I/O state alone, every tick.
TEST_F(NetworkLinkTest, ThePollAlternatesMeasurementAndIoState) {
  operations().setCommandAt(0, kNetworkPoll);
  struct Case {
    uint8_t measurementKind;
    int aiMax;
    std::vector<int> items;  // of four ticks
  };
  const Case cases[] = {
      {0, 7, {9, 13, 9, 13}},
      {1, 7, {8, 13, 8, 13}},
      {2, 0, {12, 13, 12, 13}},
      {0, -1, {13, 13, 13, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.measurementKind) << " " << c.aiMax);
    device.MeasurementKind = c.measurementKind;
    device.AiMaxIndex = static_cast<int16_t>(c.aiMax);
    operations().circularReadToggle() = 0;
    socket().sent.clear();
    for (int k = 0; k < 4; ++k) {
      timer1().setInterval(10);
      operations().setRequestIndex(5);
      tick();
      EXPECT_EQ(timer1().interval(), 300);
      EXPECT_TRUE(timer1().isEnabled());
      EXPECT_FALSE(timer2().isEnabled());
    }
    std::vector<int> items;
    for (const auto& d : socket().sent) {
      EXPECT_EQ(u16(d.data, 10), 10003);
      EXPECT_EQ(u16(d.data, 14), 0);
      items.push_back(u16(d.data, 12));
    }
    EXPECT_EQ(items, c.items);
  }
}

// The calibration writes of a device with channels beyond their block
// (WQ120: 0..11 and 13..15) send what fits and name the rest in their text.
TEST_F(NetworkLinkTest, CalibrationWritesBeyondTheirBlockSendWhatFitsAndNameTheRest) {
  device.AiMaxIndex = 11;
  device.ExtraAiStart = 13;
  device.ExtraAiCount = 3;
  link->window().provide<EngineeringBoxes>([] {
    EngineeringBoxes b;
    for (int i = 0; i < 16; ++i) b.prjTxt[i] = QString::number(i + 1);
    return b;
  });
  link->window().provide<InternalCalibrationBoxes>([] {
    InternalCalibrationBoxes b;
    for (int i = 0; i < 13; ++i) b.txt_LeiCkeck[i] = QString::number(i + 1);
    return b;
  });
  struct Case {
    int16_t command;
    uint16_t item;
    qsizetype block;
    const char16_t* text;
  };
  const Case cases[] = {
      {9, 8, 22, u"写工程校准值成功，通道11、13、14、15未写入"},
      {180, 27, 16, u"写内部AI校准值成功，通道8、9、10、11未写入"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    socket().sent.clear();
    push({c.command});
    tick();
    ASSERT_EQ(socket().sent.size(), 1);
    EXPECT_EQ(u16(lastDatagram(), 12), c.item);
    const QByteArray block = lastDatagram().mid(18);
    ASSERT_EQ(block.size(), c.block);
    EXPECT_EQ(u16(block, 0), 1);
    EXPECT_EQ(u16(block, c.block - 2), c.block / 2);
    ASSERT_TRUE(waiting());
    writeReply();
    EXPECT_FALSE(waiting());
    EXPECT_EQ(status(), QString::fromUtf16(c.text));
  }
}

// The user block: every reply to the read is appended to the device's file
// as it comes; only the time-out ends the step.
TEST_F(NetworkLinkTest, UserBlockRepliesAreAppendedUntilTheTimeOut) {
  link->window().provide<IdentityTexts>([] { return IdentityTexts{QStringLiteral("DEV-9"), QString()}; });
  QFile::remove(QStringLiteral("DEV-9.DAT"));
  push({0});
  tick();
  ASSERT_TRUE(waiting());
  readReply(QByteArray(2, '\0') + "first");
  EXPECT_EQ(status(), QStringLiteral("正在将数据写入文件，请等待……"));
  EXPECT_TRUE(waiting());
  readReply(QByteArray(2, '\0') + "second");
  EXPECT_TRUE(waiting());
  QFile file(QStringLiteral("DEV-9.DAT"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("firstsecond"));
  timer2().fire();
  EXPECT_FALSE(waiting());
  EXPECT_EQ(status(), QStringLiteral("通讯超时"));
}

// The identity write of a parameter script: the flagged read waits for the
// block, which the write then sends back; a write without a fresh block
// sends nothing and says why.
TEST_F(NetworkLinkTest, TheIdentityWriteSendsTheBlockItsFlaggedReadBrought) {
  link->window().provide<IdentityTexts>([] { return IdentityTexts{QStringLiteral("ID-2"), QStringLiteral("tag")}; });
  device.PdTagToPayload = -1;
  push({102, 101});
  tick();
  ASSERT_TRUE(waiting());
  EXPECT_EQ(timer2().interval(), 3000);
  QByteArray block(82, '\x11');
  readReply(block);
  EXPECT_FALSE(waiting());
  EXPECT_EQ(status(), QString());
  tick();
  ASSERT_TRUE(waiting());
  const QByteArray sent = lastDatagram().mid(18);
  ASSERT_EQ(sent.size(), 82);
  EXPECT_EQ(sent.left(4), QByteArray("ID-2"));
  EXPECT_EQ(sent.mid(32, 3), QByteArray("tag"));
  EXPECT_EQ(sent.mid(64), QByteArray(18, '\x11'));
  writeReply();
  EXPECT_FALSE(waiting());

  // Again, without a read first: nothing goes out.
  const qsizetype before = socket().sent.size();
  push({102});
  tick();
  EXPECT_EQ(socket().sent.size(), before);
  EXPECT_EQ(status(), QStringLiteral("未写入DeviceID、PDTag：未读到设备标识块"));
  EXPECT_EQ(logCount(QStringLiteral("StorePDTag(Form1)")), 1);
  EXPECT_TRUE(waiting());
}

// A write whose block cannot be built sends nothing: the operator is told
// where a box must change, the builder logs why it failed, and the reply
// time-out ends the step.
TEST_F(NetworkLinkTest, AWriteThatCannotBeBuiltSendsNothing) {
  struct Case {
    int16_t command;
    std::function<void(NetworkLinkTest&)> arrange;
    const char* logged;   // procedure of the error-log line; nullptr: none
    bool messageBox;      // the operator is told
  };
  const Case cases[] = {
      {6,
       [](NetworkLinkTest& t) {
         t.link->window().provide<AiPointBoxes>([] {
           AiPointBoxes b;
           b.zero.fill(QStringLiteral("1"));
           b.zero[3] = QStringLiteral("abc");
           return b;
         });
       },
       "StoreZeroPoint(Form1)", false},
      {180,
       [](NetworkLinkTest& t) {
         t.link->window().provide<InternalCalibrationBoxes>([] {
           InternalCalibrationBoxes b;
           b.txt_LeiCkeck.fill(QStringLiteral("1"));
           b.txt_LeiCkeck[2] = QStringLiteral("40000");
           return b;
         });
       },
       nullptr, true},
      {26,
       [](NetworkLinkTest& t) {
         t.link->window().provide<MacBoxes>([] { return MacBoxes{{QStringLiteral("1FF")}}; });
       },
       "WriteMAC(Form1)", false},
      {76,
       [](NetworkLinkTest& t) {
         t.link->window().provide<GatewayBoxes>([] {
           GatewayBoxes b;
           b.txtGate.fill(QStringLiteral("1"));
           b.txtSubNet.fill(QStringLiteral("256"));
           return b;
         });
       },
       "WriteGateway(Form1)", false},
      // The window that holds the values is not there.
      {17, [](NetworkLinkTest&) {}, "WriteClock_E(Form1)", false},
      {64, [](NetworkLinkTest&) {}, "WriteWeekDay_E(Form1)", false},
      {49, [](NetworkLinkTest&) {}, "WriteRunStop(Form1)", false},
      {18, [](NetworkLinkTest&) {}, "WriteOutAQ(Form1)", false},
      // A PD tag beyond its 32 bytes: the block is not sent back.
      {102,
       [](NetworkLinkTest& t) {
         t.device.IdentityWriteBlock = QByteArray(82, '\0');
         t.link->window().provide<IdentityTexts>([] { return IdentityTexts{QString(), QString(17, QChar(0x4E2D))}; });
       },
       nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    removeLogs();
    socket().sent.clear();
    platform.fakeDialogs().transcript.clear();
    c.arrange(*this);
    push({c.command});
    tick();
    EXPECT_TRUE(socket().sent.isEmpty());
    if (c.logged) {
      EXPECT_EQ(logCount(QString::fromUtf8(c.logged)), 1);
    }
    EXPECT_EQ(platform.fakeDialogs().transcript.empty(), !c.messageBox);
    EXPECT_EQ(waiting(), c.command != 17);  // the clock write never waits
    if (waiting()) timeOut();
  }
}

}  // namespace qlnf::test

namespace qlnf::test {

// A two-pass AQ zero/full write over the network: the first pass writes the
// zero values, the second the full-scale values with the index fixed when
// the first ran, whatever ran in between (here "读零满", which leaves index 0).
TEST_F(NetworkLinkTest, TheTwoPassZeroFullWriteSendsZeroThenFullScale) {
  link->window().provide<AqPanelValues>([] {
    AqPanelValues p;
    p.ComboType2 = {kAqVoltage, kAqCurrent, kAqSwitching, kAqVoltage, -1, -1, -1, -1};
    p.txt_AQV.fill(QStringLiteral("1"));
    p.txt_AQM.fill(QStringLiteral("4"));
    for (int j = 8; j < 16; ++j) {
      p.txt_AQV[j] = QStringLiteral("9");
      p.txt_AQM[j] = QStringLiteral("20");
    }
    return p;
  });
  struct Case {
    const char* road;
    bool flagged;
    uint16_t firstIndex, secondIndex;
  };
  const Case cases[] = {{"the pending flag", true, 2, 3}, {"index 8", false, 9, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    device.AqZeroFullWritePending = c.flagged ? -1 : 0;
    operations().setRequestIndex(0);
    // As a download queues the pair: the zero pass on top.
    linkControl().pushCommand(18, kAqPairFullScale);
    linkControl().pushCommand(18, kAqPairZero);
    tick();
    ASSERT_TRUE(waiting());
    EXPECT_EQ(u16(lastDatagram(), 14), c.firstIndex);
    EXPECT_EQ(lastDatagram().mid(18, 9).toHex(' '), hex("02 E8 03 A0 0F 00 00 E8 03").toHex(' '));
    writeReply();
    // "读零满" between the passes.
    linkControl().pushCommand(15, 0);
    tick();
    EXPECT_EQ(u16(lastDatagram(), 12), 15);
    tick();
    ASSERT_TRUE(waiting());
    EXPECT_EQ(u16(lastDatagram(), 12), 18);
    EXPECT_EQ(u16(lastDatagram(), 14), c.secondIndex);
    EXPECT_EQ(lastDatagram().mid(18, 9).toHex(' '), hex("03 28 23 20 4E 00 00 28 23").toHex(' '));
    writeReply();
    EXPECT_EQ(device.AqZeroFullWritePending, 0);
    EXPECT_EQ(pagePort().commandStackTop(), 0);
  }
}

}  // namespace qlnf::test
