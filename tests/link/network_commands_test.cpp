// One table over the whole network command set: the datagram each command
// number sends (kind, sequence number, service, item, index, block), the
// reply time-out, the status text and the channel guard; and the edge cases
// of the two senders. A form that later work delivers turns its row's
// "nothing sent yet" into the block it must send.
#include <set>

#include "commands/sysparam_window.h"
#include "link/network_fixture.h"

namespace qlnf::test {

namespace {

// A Later row expects no datagram at all, though its status text, wait and guard are still
// checked.
enum class K { Read, Write, Later };  // Later: the form comes with later work, nothing is sent yet

// One row per network command number; a Write row whose block is nullptr has its header and length
// checked but not its block bytes.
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

// One- and two-letter aliases keep each table row on a single line.
constexpr auto N = ChannelGuard::None;
constexpr auto AI = ChannelGuard::Ai;
constexpr auto AQ = ChannelGuard::Aq;
constexpr auto R = K::Read;
constexpr auto W = K::Write;
constexpr auto L = K::Later;

// Two 512-byte blocks, byte i holding the low eight bits of i*7: byte 40 is 280 mod 256 = 24.
QByteArray upgradeImage() {
  QByteArray img(2 * 512, '\0');
  for (int i = 0; i < img.size(); ++i) img[i] = static_cast<char>(i * 7);
  return img;
}

// A page that is there, with a block of its own.
template <auto Hook>
std::function<void(NetworkLinkTest&)> page(const char* block) {
  // The block is decoded once and captured by value, so the hook set on link->pages keeps
  // returning the same bytes after page() returns; Hook picks which PageHooks member is replaced.
  const QByteArray b = hex(block);
  return [b](NetworkLinkTest& t) { (t.link->pages.*Hook) = [b] { return std::optional<QByteArray>(b); }; };
}

// Every listed box is "0" and ComboType2 is all zero, giving command 4 a window whose contents are
// fully set.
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
  // Built once on first call; run() applies its defaults before a row's arrange, so arrange
  // overrides them, e.g. row 15's RequestIndex 9 goes out as the index.
  static const std::vector<Row> table = {
      // Reads
      {1, R, 10003, 1, 0, nullptr, 0, u"", N},
      {2, R, 10003, 2, 0, nullptr, 0, u"", AI},
      {3, R, 10003, 3, 0, nullptr, 0, u"", AI},
      {8, R, 10003, 4, 0, nullptr, 0, u"读工程校准值", AI},
      {12, R, 10003, 5, 0, nullptr, 0, u"读实时时钟", N},
      {13, R, 10003, 13, 0, nullptr, 0, u"", N},
      {15, R, 10003, 15, 9, nullptr, 0, u"读取AQ零点满度信息", AQ, [](NetworkLinkTest& t) { t.linkState().RequestIndex = 9; }},
      // The slave row the button set; the read moves on to the next row.
      {19, R, 10003, 14, 259, nullptr, 0, u"", N, [](NetworkLinkTest& t) { t.linkState().RequestIndex = 259; },
       [](NetworkLinkTest& t) { EXPECT_EQ(t.linkState().RequestIndex, 260); }},
      {23, R, 10003, 10, 0, nullptr, 0, u"", N},
      {25, R, 10003, 16, 0, nullptr, 0, u"正在读MAC地址", N},
      {27, R, 10003, 18, 0, nullptr, 8000, u"正在测试扩展RAM", N, {},
       [](NetworkLinkTest& t) {
         // Command 27 also makes its 8000 ms wait the watchdog's interval and starts a timed
         // progress bar of maximum 9.
         EXPECT_EQ(t.watchdog().interval(), 8000);
         EXPECT_TRUE(t.watchdog().isEnabled());
         EXPECT_EQ(t.host.progressMaximum, 9);
         EXPECT_TRUE(t.host.progressTimed);
       }},
      {28, R, 10003, 17, 0, nullptr, 0, u"正在读AQ通道类型", AQ},
      {30, R, 10003, 19, 0, nullptr, 0, u"正在读AQ转DQ状态", AQ},
      {50, R, 10003, 20, 0, nullptr, 3000, u"正在刷新AI报警灯状态", AI, [](NetworkLinkTest& t) { t.linkState().RequestIndex = 4; }},
      {63, R, 107, 0, 0, nullptr, 3000, u"正在读实时时钟星期", N},
      {66, R, 11008, 0, 0, nullptr, 10000, u"正在读取控制参数", N},
      {68, R, 107, 0, 256, nullptr, 10000, u"正在读取SM区信息", N},
      {70, R, 14000, 4, 0, nullptr, 10000, u"正在读取转发信息", N},
      {73, R, 15000, 0, 0, nullptr, 10000, u"正在读取冗余信息", N},
      {75, R, 14000, 5, 0, nullptr, 3000, u"正在读取网关信息", N},
      {77, R, 14000, 3, 0, nullptr, 3000, u"正在读取从设备转发信息", N},
      // The poll keeps the sequencer at the poll's pace. select: CircularRead
      {100, L, 0, 0, 0, nullptr, 0, u"", N, [](NetworkLinkTest& t) { t.timer1().setInterval(10); },
       [](NetworkLinkTest& t) { EXPECT_EQ(t.timer1().interval(), 300); }},
      {101, R, 10010, 2, 0, nullptr, 0, u"", N},
      {176, R, 14000, 1, 0, nullptr, 1000, u"读取以太网zigbee参数", N},
      {181, R, 10003, 21, 0, nullptr, 1000, u"正在读取内部AI参数校准值", AI},
      // Writes
      {4, W, 10003, 4, 0, nullptr, 10000, u"正在写入系统参数，请等待", N,
       [](NetworkLinkTest& t) { t.link->window.provide<SysParamWindow>([] { return plainWindow(); }); },
       [](NetworkLinkTest& t) {
         EXPECT_EQ(t.lastDatagram().size(), 18 + 84);  // the short record for this firmware
         // Command 4 waits 10000 ms and the watchdog takes the same interval.
         EXPECT_EQ(t.watchdog().interval(), 10000);
       }},
      {5, L, 0, 0, 0, nullptr, 5000, u"正在写入传感器类型，请等待", AI},
      {6, L, 0, 0, 0, nullptr, 5000, u"正在写入零点数据，请等待", AI},
      {7, L, 0, 0, 0, nullptr, 5000, u"正在写入满度数据，请等待", AI},
      {9, L, 0, 0, 0, nullptr, 1000, u"写工程校准值", AI},
      {10, L, 0, 0, 0, nullptr, 2000, u"正在写入AQ工程校准值", AQ},
      {11, L, 0, 0, 0, nullptr, 20000, u"正在写入自增益校准值，请等待", AI},
      {14, L, 0, 0, 0, nullptr, 5000, u"正在写入DO数据，请等待", N},
      {16, L, 0, 0, 0, nullptr, 5000, u"正在写入AO数据，请等待", AQ},
      {17, L, 0, 0, 0, nullptr, 0, u"写实时时钟", N},
      {18, L, 0, 0, 0, nullptr, 2000, u"输出或写入AQ零点满度信息", AQ},
      // One marked slave row, from the page.
      {20, W, 10003, 17, 0, "02 01 00 00 05 01 0B 00 E8 03 07 00", 1000, u"正在写从设备信息，请等待", N,
       page<&PageHooks::StoreSlaveInfo>("02 01 00 00 05 01 0B 00 E8 03 07 00")},
      {24, L, 0, 0, 0, nullptr, 0, u"正在写小灯状态", N},
      {26, L, 0, 0, 0, nullptr, 2000, u"正在写MAC地址", N},
      {29, L, 0, 0, 0, nullptr, 5000, u"正在写AQ通道类型", AQ},
      {31, L, 0, 0, 0, nullptr, 3000, u"正在写AQ转DQ状态信息", AQ},
      {32, L, 0, 0, 0, nullptr, 3000, u"正在写停止下位机指令运行并清除指令命令", N},
      {33, L, 0, 0, 0, nullptr, 2000, u"正在写使能灯板自动检测功能", N, [](NetworkLinkTest& t) { t.linkState().RequestIndex = 1; }},
      // Firmware download: index 0 whatever was left; a time-out repeats the step.
      {34, W, 10003, 0, 0, "00", 9000, u"正在启动下位机刷主程序", N, [](NetworkLinkTest& t) { t.linkState().RequestIndex = 7; },
       [](NetworkLinkTest& t) {
         // The download start sends index 0 though RequestIndex was 7, sets TimeoutMode 1 and arms
         // the watchdog at 10000 while its own wait is 9000.
         EXPECT_EQ(t.linkState().TimeoutMode, 1);
         EXPECT_EQ(t.watchdog().interval(), 10000);
         EXPECT_TRUE(t.watchdog().isEnabled());
       }},
      {35, W, 10003, 1, 0, "2C 01", 3000, u"正在通知下位机主程序大小", N,
       [](NetworkLinkTest& t) { t.production.ImageBlockCount = 300; },
       [](NetworkLinkTest& t) {
         // A block count of 300 is 0x012C, sent low byte first as 2C 01; timer1 is left at 10.
         EXPECT_EQ(t.linkState().TimeoutMode, 1);
         EXPECT_EQ(t.timer1().interval(), 10);
       }},
      {36, W, 10003, 2, 0, nullptr, 5000, u"正在发送主程序", N,
       [](NetworkLinkTest& t) {
         // ImageBlockIndex 1 selects bytes 512 to 1023 of the image, which must follow the 18-byte
         // header.
         t.production.ImageBlocks = upgradeImage();
         t.production.ImageBlockCount = 2;
         t.production.ImageBlockIndex = 1;
       },
       [](NetworkLinkTest& t) {
         EXPECT_EQ(t.lastDatagram().mid(18), upgradeImage().mid(512));
         EXPECT_EQ(t.linkState().TimeoutMode, 1);
         EXPECT_EQ(t.timer1().interval(), 10);
         EXPECT_EQ(t.production.ImageBlockIndex, 1);  // moves on when the device acknowledges
       }},
      {49, L, 0, 0, 0, nullptr, 3000, u"正在启动下位机运行或停止状态", N},
      {51, L, 0, 0, 0, nullptr, 3000, u"正在写AI上下限报警值", AI},
      {64, L, 0, 0, 0, nullptr, 5000, u"正在写实时时钟星期", N},
      {65, L, 0, 0, 0, nullptr, 5000, u"", N},
      {67, W, 11008, 0, 0, "01 02 03", 10000, u"正在写入控制参数", N, page<&PageHooks::WriteCtrl>("01 02 03")},
      // Service 107 writes have a 16-byte header.
      {69, W, 107, 257, 0, "5A 5B", 10000, u"正在写入SM区信息", N, page<&PageHooks::WriteSM>("5A 5B")},
      {71, W, 14000, 6, 0, "04", 10000, u"正在写入转发信息", N, page<&PageHooks::WriteResend>("04")},
      {74, W, 15000, 0, 0, "05 06", 10000, u"正在写入冗余信息", N, page<&PageHooks::WriteRongyu>("05 06")},
      {76, L, 0, 0, 0, nullptr, 3000, u"正在写入网关信息", N},
      {78, W, 14000, 5, 0, "07", 3000, u"正在写入从设备转发信息", N, page<&PageHooks::WriteSlave>("07")},
      {102, L, 0, 0, 0, nullptr, 5000, u"", N},
      // The ZigBee block from the ZigBee variables, then 8 zero bytes.
      {177, W, 14000, 1, 0,
       "02 05 02 01 00 08 00 04 0A 00 00 00 00 00 00 FF 01 02 03 04 05 06 07 08 01 09 E8 03 D0 07 B8 0B A0 0F "
       "00 00 00 00 00 00 00 00",
       1000, u"写入以太网zigbee参数", N,
       [](NetworkLinkTest& t) {
         // Traced into the expected block: logic 02, net type 05, device 258 as 02 01, the mask
         // 0x04000800 as 00 08 00 04, the 8 MAC bytes, the 8 extended PAN bytes, enable 01, chain
         // 09, then 1000, 2000, 3000 and 4000 as E8 03, D0 07, B8 0B and A0 0F.
         ZigbeeParameters& z = t.device.Zigbee;
         z.ZigbeeLogic = 2;
         z.ZigbeeNetType = 5;
         z.ZigbeeDeviceNumber = 258;
         z.ZigbeeChannelMask = (1 << 11) | (1 << 26);
         z.ZigbeeMac = {0x0A, 0, 0, 0, 0, 0, 0, 0xFF};
         z.ZigbeeExtPanId = {1, 2, 3, 4, 5, 6, 7, 8};
         z.ZigbeeEnable = 1;
         z.ZigbeeChainAddress = 9;
         z.ZigbeeReadInterval = 1000;
         z.ZigbeeWriteInterval = 2000;
         z.ZigbeeMaxWait = 3000;
         z.ZigbeeSelfCheckTime = 4000;
       }},
      {180, L, 0, 0, 0, nullptr, 1000, u"正在写入内部AI参数校准值", AI},
  };
  return table;
}

QByteArray request(K kind, uint16_t sequence, uint16_t service, uint16_t item, uint16_t index, const QByteArray& block) {
  // Builds the expected datagram independently of the link: a 16-byte header for reads and
  // service-107 writes, 18 for other writes; the kind byte at 0, the total length at 4, the
  // sequence at 6, and service, item and index at 10, 12 and 14, all low byte first. Row 1 with
  // sequence 1 gives 0C 00 00 00 10 00 01 00 00 00 13 27 01 00 00 00.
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
  // Puts the timers, status and index into a known state before each row so nothing carries over:
  // timer2 starts off at 20000 so a row's wait shows as a changed interval, and the channel counts
  // are set to -1 after arrange when withChannels is false, so no arrange can restore them.
  void run(const Row& r, bool withChannels = true) {
    device.AiMaxIndex = 7;
    device.AqMaxIndex = 3;
    socket().sent.clear();
    host.setStatus(QStringLiteral("previous"));
    timer1().setInterval(300);
    timer1().setEnabled(true);
    timer2().setEnabled(false);
    timer2().setInterval(20000);
    watchdog().setInterval(5000);
    linkState().RequestIndex = 0;
    if (r.arrange) r.arrange(*this);
    if (!withChannels) device.AiMaxIndex = device.AqMaxIndex = -1;
    push({r.command});
    tick();
  }
};

TEST_F(NetworkCommandTable, EveryCommandSendsWaitsAndReports) {
  for (const Row& r : rows()) {
    SCOPED_TRACE(testing::Message() << "command " << r.command);
    // The counters before the row; the expected number is one more, cast to 16 bits so that 65535
    // is followed by 0.
    const int32_t reads = linkState().ReadSequenceNumber;
    const int32_t writes = linkState().WriteSequenceNumber;
    run(r);
    if (r.kind == K::Later) {
      EXPECT_TRUE(socket().sent.isEmpty());
    } else {
      ASSERT_EQ(socket().sent.size(), 1);
      EXPECT_EQ(socket().sent[0].host, kDevice);
      EXPECT_EQ(socket().sent[0].port, kDevicePort);
      const bool read = r.kind == K::Read;
      const auto sequence = static_cast<uint16_t>(read ? reads + 1 : writes + 1);
      EXPECT_EQ(read ? linkState().ReadSequenceNumber : linkState().WriteSequenceNumber, sequence);
      const QByteArray d = lastDatagram();
      // A read or a write with a known block is compared byte for byte; otherwise the length field
      // at bytes 4-5 is left out of the comparison and checked against the datagram's size
      // instead.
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
    EXPECT_EQ(status(), QString::fromUtf16(r.status));
    // Every row's command leaves the stack after the one tick.
    EXPECT_EQ(linkState().CommandStackTop, 0);
    // A waiting row has timer2 at its wait; any other row leaves the sequencer on timer1 with
    // timer2 off.
    if (r.waitMs > 0) {
      EXPECT_TRUE(waiting());
      EXPECT_EQ(timer2().interval(), r.waitMs);
    } else {
      EXPECT_TRUE(timer1().isEnabled());
      EXPECT_FALSE(timer2().isEnabled());
    }
    if (r.check) r.check(*this);
  }
}

// With no AI or AQ channels, each guarded command sends no datagram, replaces the "previous"
// status with empty text, keeps the poll running and still leaves the stack; unguarded rows are
// run but not checked.
TEST_F(NetworkCommandTable, GuardedCommandsDoNothingWithoutTheirChannels) {
  for (const Row& r : rows()) {
    SCOPED_TRACE(testing::Message() << "command " << r.command);
    run(r, false);
    if (r.guard == ChannelGuard::None) continue;
    EXPECT_TRUE(socket().sent.isEmpty());
    EXPECT_EQ(status(), QString());
    EXPECT_TRUE(timer1().isEnabled());
    EXPECT_FALSE(timer2().isEnabled());
    EXPECT_EQ(linkState().CommandStackTop, 0);
  }
}

// The table and the registered network operations, number 0 skipped, must name the same commands
// once each; where both have a number, a Later row matches an operation that builds no request,
// and the guards agree.
TEST_F(NetworkCommandTable, CoversTheWholeNetworkCommandSet) {
  std::set<int16_t> inTable, inSet;
  for (const Row& r : rows()) EXPECT_TRUE(inTable.insert(r.command).second) << "twice: " << r.command;
  for (const DeviceOperation& c : registeredOperations()) {
    if (c.transport != Transport::Network || c.number == 0) continue;
    EXPECT_TRUE(inSet.insert(c.number).second) << "twice in the set: " << c.number;
    const auto row = std::find_if(rows().begin(), rows().end(), [&](const Row& r) { return r.command == c.number; });
    if (row == rows().end()) continue;
    EXPECT_EQ(row->kind == K::Later, !c.requestBuilt()) << c.number;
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
  // Record size by device type and firmware version as the table checks it: type 3 gives 84 bytes
  // for 0x2553, 0x1106 and 0x2000, and 232 for 0x2554 and 0x1FFF; type 0x21 gives 232 at 0x0100.
  const Case cases[] = {{3, 0x2553, 84},  {3, 0x2554, 232}, {3, 0x1FFF, 232},
                        {3, 0x1106, 84},  {3, 0x2000, 84},  {0x21, 0x0100, 232}};
  link->window.provide<SysParamWindow>([] { return plainWindow(); });
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.version);
    device.SysInfo.DeviceTypeCode = c.type;
    device.SysInfo.FirmwareVersion = c.version;
    socket().sent.clear();
    push({4});
    tick();
    ASSERT_EQ(socket().sent.size(), 1);
    EXPECT_EQ(lastDatagram().size(), 18 + c.block);
    // The time-out ends the command's wait so that the next case's push and tick send again.
    timeOut();
  }
}

TEST_F(NetworkCommandTable, SlaveRowWriteStaysOnTopWhileRowsAreMarked) {
  // StoreSlaveInfo lowers marked once per build while slaveRowMarked reports whether any remain,
  // so command 20 stays on top after a send until the build that clears the last mark.
  int marked = 2;
  int enabled = 0;
  link->pages.StoreSlaveInfo = [&]() -> std::optional<QByteArray> {
    if (marked > 0) --marked;
    return QByteArray(12, '\x01');
  };
  link->pages.slaveRowMarked = [&] { return marked > 0; };
  link->enableSlaveInfoForm = [&] { ++enabled; };
  push({20, 20});
  tick();  // first marked row; one more remains: 20 stays on top
  EXPECT_EQ(linkState().CommandStackTop, 2);
  writeReply();
  tick();  // the last marked row: now the top goes down
  EXPECT_EQ(linkState().CommandStackTop, 1);
  writeReply();
  tick();  // the second 20 sends the row written last again
  EXPECT_EQ(linkState().CommandStackTop, 0);
  EXPECT_EQ(socket().sent.size(), 3);
  // enableSlaveInfoForm runs once per send: three sends, three calls.
  EXPECT_EQ(enabled, 3);

  // A page that builds nothing (a box that does not convert) leaves the
  // stack even with rows marked.
  marked = 1;
  // The time-out clears the wait left by the third send; with the builder returning nothing,
  // marked stays at 1, yet command 20 leaves the stack and nothing is sent.
  link->pages.StoreSlaveInfo = [] { return std::optional<QByteArray>(); };
  timeOut();
  push({20});
  tick();
  EXPECT_EQ(linkState().CommandStackTop, 0);
  EXPECT_EQ(socket().sent.size(), 3);
}

// The two senders' edge cases: numbering, the words as they go on the wire,
// the header of service 107, the item-14 step and the longer watchdog.
TEST_F(NetworkLinkTest, SendersNumberAndLayOutTheirRequests) {
  // Here the senders take service, item, index and block from LinkState's Request fields and
  // NetWritePayload instead of from arguments.
  struct Case {
    const char* what;
    std::function<void(NetworkLinkTest&)> arrange;
    bool write;
    const char* expected;  // hex of the whole datagram
    std::function<void(NetworkLinkTest&)> check = {};
  };
  const Case cases[] = {
      {"the first read carries 1", [](NetworkLinkTest& t) { t.linkState().RequestService = 10003; }, false,
       "0C 00 00 00 10 00 01 00 00 00 13 27 00 00 00 00"},
      {"after 65535 the next read carries 0",
       [](NetworkLinkTest& t) {
         t.linkState().ReadSequenceNumber = 65535;
         t.linkState().RequestService = 10003;
       },
       false, "0C 00 00 00 10 00 00 00 00 00 13 27 00 00 00 00",
       [](NetworkLinkTest& t) { EXPECT_EQ(t.linkState().ReadSequenceNumber, 0); }},
      {"a slave-row read sends its row and moves on to the next",
       [](NetworkLinkTest& t) {
         t.linkState().RequestService = 10003;
         t.linkState().RequestItem = 14;
         t.linkState().RequestIndex = 256;
       },
       false, "0C 00 00 00 10 00 01 00 00 00 13 27 0E 00 00 01",
       [](NetworkLinkTest& t) { EXPECT_EQ(t.linkState().RequestIndex, 257); }},
      {"only the low 16 bits of each word go out",
       [](NetworkLinkTest& t) {
         // 65536 is 0x10000, whose low 16 bits are 0, and -1 goes out as FF FF.
         t.linkState().RequestService = 65536;
         t.linkState().RequestItem = 3;
         t.linkState().RequestIndex = -1;
       },
       false, "0C 00 00 00 10 00 01 00 00 00 00 00 03 00 FF FF"},
      {"an identity write: 18-byte header, the block after it",
       [](NetworkLinkTest& t) {
         // 10010 is 0x271A, and the length is 18 + 2 = 20 = 0x14.
         t.linkState().RequestService = 10010;
         t.linkState().RequestItem = 1;
         t.linkState().NetWritePayload = QByteArray(2, '\x41');
       },
       true, "0D 00 00 00 14 00 01 00 00 00 1A 27 01 00 00 00 00 00 41 41"},
      {"a write of item 4 lengthens the watchdog for good",
       [](NetworkLinkTest& t) {
         // 14000 is 0x36B0; the later read of 10003 item 13 leaves the 10000 ms interval in place.
         t.linkState().RequestService = 14000;
         t.linkState().RequestItem = 4;
         t.linkState().NetWritePayload = QByteArray(1, '\x01');
       },
       true, "0D 00 00 00 13 00 01 00 00 00 B0 36 04 00 00 00 00 00 01",
       [](NetworkLinkTest& t) {
         EXPECT_EQ(t.watchdog().interval(), 10000);
         t.linkState().RequestItem = 13;
         t.linkState().RequestService = 10003;
         ASSERT_TRUE(t.link->ReadCmd());
         EXPECT_EQ(t.watchdog().interval(), 10000);
       }},
      {"the block may be empty: the header goes alone",
       [](NetworkLinkTest& t) {
         t.linkState().RequestService = 10003;
         t.linkState().RequestItem = 22;
         t.linkState().NetWritePayload = QByteArray();
       },
       true, "0D 00 00 00 12 00 01 00 00 00 13 27 16 00 00 00 00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh LinkState, so its first request carries 1; the watchdog is set
    // to 5000 and stopped, so its being enabled afterwards shows that the send armed it.
    linkState() = LinkState{};
    socket().sent.clear();
    watchdog().setInterval(5000);
    watchdog().setEnabled(false);
    c.arrange(*this);
    EXPECT_TRUE(c.write ? link->WriteCmd() : link->ReadCmd());
    EXPECT_EQ(lastDatagram().toHex(' '), hex(c.expected).toHex(' '));
    EXPECT_TRUE(watchdog().isEnabled());
    if (c.check) c.check(*this);
  }

  // Service 107: a 16-byte header, the block at byte 16.
  linkState() = LinkState{};
  linkState().RequestService = 107;
  linkState().RequestItem = 257;
  linkState().NetWritePayload = QByteArray(512, '\x33');
  ASSERT_TRUE(link->WriteCmd());
  // 16 + 512 = 528 = 0x0210, written 10 02.
  EXPECT_EQ(lastDatagram().size(), 528);
  EXPECT_EQ(lastDatagram().mid(4, 2), hex("10 02"));
  EXPECT_EQ(u8(lastDatagram(), 16), 0x33);
}

TEST_F(NetworkLinkTest, ARequestThatCannotGoOutIsLoggedAndKeepsItsNumber) {
  linkState().RequestService = 10003;
  socket().failSend = true;
  // With the send failing, both senders return false, yet each number has still advanced to 1 and
  // the watchdog stays off; each failure writes one log entry.
  EXPECT_FALSE(link->ReadCmd());
  EXPECT_FALSE(link->WriteCmd());
  EXPECT_EQ(linkState().ReadSequenceNumber, 1);
  EXPECT_EQ(linkState().WriteSequenceNumber, 1);
  EXPECT_FALSE(watchdog().isEnabled());
  EXPECT_EQ(logCount(QStringLiteral("ReadCmd(Form1)")), 1);
  EXPECT_EQ(logCount(QStringLiteral("WriteCmd(Form1)")), 1);

  // A block too long for the length field: nothing goes out.
  socket().failSend = false;
  // 18 + 32750 = 32768 overflows the signed 16-bit length, so nothing is sent though the write
  // number moves to 2; one byte fewer makes exactly 32767.
  linkState().NetWritePayload = QByteArray(32767 - 17, '\0');
  EXPECT_FALSE(link->WriteCmd());
  EXPECT_TRUE(socket().sent.isEmpty());
  EXPECT_EQ(linkState().WriteSequenceNumber, 2);
  linkState().NetWritePayload = QByteArray(32767 - 18, '\0');
  EXPECT_TRUE(link->WriteCmd());
  EXPECT_EQ(u16(lastDatagram(), 4), 32767);
}

}  // namespace qlnf::test
