// The network receiver and its reply dispatch: which datagrams count, which
// replies are handled and on which request's words, which end a wait; one
// table over every reply row with and without the channels it concerns.
#include <optional>
#include <set>

#include "commands/ai_alarm.h"
#include "commands/ai_calibration.h"
#include "commands/ai_measurement.h"
#include "commands/ai_operations.h"
#include "commands/ai_points.h"
#include "commands/aq_panel.h"
#include "commands/clock_records.h"
#include "commands/identity_records.h"
#include "commands/io_records.h"
#include "commands/network_settings_records.h"
#include "common/aq_station_state.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/link_control.h"
#include "link/net_request_words.h"
#include "link/network_fixture.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "link/seam_recorders.h"
#include "link/window_port.h"
#include "support/fake_link_host.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/link_faces.h"
#include "support/log_files.h"

namespace qlnf::test {

class NetworkReceiverTest : public NetworkLinkTest {
 protected:
  // A waiting read (the alarm state, 10003/20) is in flight.
  void waitForAlarmRead() {
    push({50});
    tick();
    ASSERT_TRUE(waiting());
  }
};

TEST_F(NetworkReceiverTest, OnlyTheLatestReplyOfItsKindIsHandled) {
  struct Case {
    const char* what;
    int length;            // datagram length; -1: a whole reply
    uint8_t head;
    int sequenceOffset;    // from the latest read number (an earlier one is 3 s old)
    bool completes;
    const char* text;      // status line after it; nullptr: unchanged
    bool logged = false;
  };
  const Case cases[] = {
      {"a success with the latest number", -1, 0x4C, 0, true, "读AI上下限报警状态成功"},
      {"a success with the previous number", -1, 0x4C, -1, false, nullptr},
      {"a failure status 00", -1, 0x0C, 0, true, "读服务响应错误"},
      {"a failure status 10", -1, 0x8C, 0, true, "读服务响应错误"},
      {"a failure status 11", -1, 0xCC, 0, true, "读服务响应错误"},
      {"a failure with the previous number", -1, 0x8C, -1, false, nullptr},
      {"a failure of one byte", 1, 0x8C, 0, false, nullptr, true},
      {"kind 0x0E", -1, 0x4E, 0, false, nullptr},
      {"a success of 7 bytes", 7, 0x4C, 0, false, nullptr, true},
      {"an empty datagram", 0, 0x4C, 0, false, nullptr, true},
  };
  qint64 nowMs = 0;
  link->setClockMs([&] { return nowMs; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    removeLogs();
    waitForAlarmRead();
    // An earlier request is answered too while it is recent: make it old.
    nowMs += c.sequenceOffset != 0 ? 3001 : 0;
    host.setStatus(QStringLiteral("before"));
    const int32_t counted = host.replyCount;
    QByteArray d = replyDatagram(c.head, static_cast<uint16_t>(lastSequence(kNetReadKind) + c.sequenceOffset),
                                 QByteArray(66, '\0'));
    if (c.length >= 0) d.truncate(c.length);
    deliver(d);
    EXPECT_EQ(host.replyCount, counted + 1);
    EXPECT_FALSE(watchdog().isEnabled());
    EXPECT_EQ(!waiting(), c.completes);
    EXPECT_EQ(status(), c.text ? QString::fromUtf8(c.text) : QStringLiteral("before"));
    EXPECT_EQ(logCount(QStringLiteral("wsckR_W_DataArrival(Form1)")), c.logged ? 1 : 0);
    if (waiting()) timeOut();
  }
}

TEST_F(NetworkReceiverTest, OnlyThePickedDeviceIsHeard) {
  waitForAlarmRead();
  const QByteArray reply = replyDatagram(0x4C, lastSequence(kNetReadKind), QByteArray(66, '\0'));
  socket().deliver(reply, QStringLiteral("127.0.0.3"), kDevicePort);
  socket().deliver(reply, kDevice, kDevicePort + 1);
  EXPECT_EQ(host.replyCount, 0);
  EXPECT_TRUE(waiting());
  EXPECT_EQ(logCount(QStringLiteral("wsckR_W_DataArrival(Form1)")), 2);
  deliver(reply);
  EXPECT_EQ(host.replyCount, 1);
  EXPECT_FALSE(waiting());
}

TEST_F(NetworkReceiverTest, NumbersRunOnFrom65535To0) {
  // The station takes numbers off the same counter: up to 65535.
  while (LinkFaces::station(*link).takeReadSequence() != 65535) {
  }
  waitForAlarmRead();
  EXPECT_EQ(lastSequence(kNetReadKind), 0);
  readReply(QByteArray(66, '\0'));
  EXPECT_FALSE(waiting());
}

TEST_F(NetworkReceiverTest, RepliesAreHandledOnTheWordsOfTheirOwnKind) {
  // A read that does not wait (the zero points), then a write that does (a
  // page's control block): the read's reply is decoded on the read's words
  // while the write waits, and ends no wait.
  attachRecordingPage(*link, PageId::Control, QByteArray(3, '\0'));
  push({67, 2});
  tick();
  tick();
  ASSERT_TRUE(waiting());
  readReply(QByteArray(64, '\0'));
  EXPECT_EQ(status(), QStringLiteral("读零点数据成功"));
  EXPECT_TRUE(waiting());
  writeReply();
  EXPECT_EQ(status(), QStringLiteral("写入控制参数成功"));
  EXPECT_FALSE(waiting());
}

TEST_F(NetworkReceiverTest, OnlyTheReplyToTheAwaitedRequestEndsTheWait) {
  // The alarm read times out; the weekday read waits next. The alarm read's
  // late reply is stale; a second reply to the weekday read is not awaited.
  waitForAlarmRead();
  const uint16_t alarmNumber = lastSequence(kNetReadKind);
  timeOut();
  push({63});
  tick();
  ASSERT_TRUE(waiting());
  deliver(replyDatagram(0x4C, alarmNumber, QByteArray(66, '\0')));
  EXPECT_TRUE(waiting());
  readReply(QByteArray(118, '\0'));
  EXPECT_FALSE(waiting());

  // A write that timed out is still the latest of its kind: its late reply
  // is shown, but ends no wait of the read that waits now.
  attachRecordingPage(*link, PageId::Control, QByteArray(3, '\0'));
  push({63, 67});
  tick();
  ASSERT_TRUE(waiting());
  timeOut();
  tick();
  ASSERT_TRUE(waiting());
  writeReply();
  EXPECT_EQ(status(), QStringLiteral("写入控制参数成功"));
  EXPECT_TRUE(waiting());
  readReply(QByteArray(118, '\0'));
  EXPECT_FALSE(waiting());
}

// Every request on its way when a download replaces the stack is
// superseded: the awaited one's reply ends its wait, a read that does not
// wait is answered later; neither is handled, a line each. A request sent
// after the download is handled as any other.
TEST_F(NetworkReceiverTest, RequestsADownloadSupersededEndTheirWaitButAreNotHandled) {
  push({50, 2});
  tick();  // the zero points: no wait
  tick();  // the alarm state: waits
  ASSERT_TRUE(waiting());
  const auto zeroNumber = static_cast<uint16_t>(lastSequence(kNetReadKind) - 1);
  linkControl().supersedeRequestsInFlight();
  host.setStatus(QStringLiteral("before"));
  readReply(QByteArray(66, '\0'));
  EXPECT_FALSE(waiting());
  deliver(replyDatagram(0x4C, zeroNumber, QByteArray(64, '\0')));
  EXPECT_EQ(status(), QStringLiteral("before"));
  EXPECT_EQ(logCount(QStringLiteral("的应答已作废")), 2);
  EXPECT_EQ(logCount(QStringLiteral("服务10003 项20 索引0")), 1);

  waitForAlarmRead();
  readReply(QByteArray(66, '\0'));
  EXPECT_FALSE(waiting());
  EXPECT_EQ(status(), QStringLiteral("读AI上下限报警状态成功"));
}

TEST_F(NetworkReceiverTest, TheAqStationTakesEveryDatagramOfADeviceWithAq) {
  RecordingTaker taker;
  link->attachReplyTaker(&taker);
  aqStation.AqStationOpen = -1;
  waitForAlarmRead();
  readReply(QByteArray(66, '\0'));
  EXPECT_EQ(taker.datagrams.size(), 1u);
  EXPECT_TRUE(waiting());
  EXPECT_EQ(host.replyCount, 1);
  EXPECT_EQ(status(), QStringLiteral("正在刷新AI报警灯状态"));

  // Without AQ channels the main window handles it.
  device.AqMaxIndex = -1;
  readReply(QByteArray(66, '\0'));
  EXPECT_EQ(taker.datagrams.size(), 1u);
  EXPECT_FALSE(waiting());
}

// Every reply row of the dispatch, as the device's replies meet them: the
// text it shows and whether it ends the wait of the request it answers; a
// row marked AI or AQ does nothing at all on a device without such channels.
namespace {

struct Reply {
  NetKind kind;
  int32_t service, item, index;
  ChannelGuard guard;
  const char* text = nullptr;  // nullptr: none
  bool completes = false;
};

constexpr auto RD = NetKind::Read;
constexpr auto WR = NetKind::Write;
constexpr auto N = ChannelGuard::None;
constexpr auto AI = ChannelGuard::Ai;
constexpr auto AQ = ChannelGuard::Aq;

const std::vector<Reply>& replies() {
  static const std::vector<Reply> table = {
      {RD, 10003, 0, 0, N, "正在将数据写入文件，请等待……", false},
      {RD, 10003, 1, 0, N, "读系统参数成功", false},
      {RD, 10003, 2, 0, AI, "读零点数据成功", false},
      {RD, 10003, 3, 0, AI, "读满度数据成功", false},
      {RD, 10003, 4, 0, AI, "读工程校准值成功", false},
      {RD, 10003, 5, 0, N, "读实时时钟成功", false},
      {RD, 10003, 8, 0, AI, "读A/D值成功", false},
      {RD, 10003, 9, 0, AI, "读温度值成功", false},
      {RD, 10003, 10, 0, N, "读小灯状态成功", false},
      {RD, 10003, 12, 0, AI, "读电压值成功", false},
      {RD, 10003, 13, 0, N, "读AO/DI/DO值成功", false},
      {RD, 10003, 14, 256, N, "读从设备配置信息成功", false},
      {RD, 10003, 15, 0, AQ, "读AQ零点满度信息成功", false},
      {RD, 10003, 16, 0, N, "读设备MAC地址成功", false},
      {RD, 10003, 17, 0, AQ, "读AQ通道类型成功", false},
      {RD, 10003, 18, 0, N, "测试RAM结束", true},
      {RD, 10003, 19, 0, AQ, "读取AQ转DQ状态成功", false},
      {RD, 10003, 20, 0, AI, "读AI上下限报警状态成功", true},
      {RD, 10003, 21, 0, AI, "读内部AI校准值成功", true},
      {RD, 107, 0, 0, N, nullptr, true},
      {RD, 107, 0, 256, N, nullptr, true},
      {RD, 10010, 1, 0, N, "写DeviceID、PDTag成功", false},
      {RD, 10010, 2, 0, N, "读DeviceID、PDTag成功", false},
      {RD, 11008, 0, 0, N, "读取控制参数成功", true},
      {RD, 14000, 1, 0, N, "读取zigbee参数成功", true},
      {RD, 14000, 3, 0, N, "读取从设备转发信息成功", true},
      {RD, 14000, 4, 0, N, "读取转发信息成功", true},
      {RD, 14000, 5, 0, N, "读取网关信息成功", true},
      {RD, 15000, 0, 0, N, "读取冗余信息成功", true},
      {WR, 10003, 1, 0, N, "下载升级包大小成功", true},
      {WR, 10003, 2, 0, N, "发送升级数据成功", true},
      {WR, 10003, 4, 0, N, "写系统参数成功", true},
      {WR, 10003, 5, 0, AI, "写传感器类型成功", true},
      {WR, 10003, 6, 0, AI, "写零点数据成功", true},
      {WR, 10003, 7, 0, AI, "写满度数据成功", true},
      {WR, 10003, 8, 0, AI, "写工程校准值成功", true},
      {WR, 10003, 9, 0, N, "写实时时钟成功", true},
      {WR, 10003, 10, 0, AQ, "写AQ工程校准值成功", true},
      {WR, 10003, 11, 0, AI, "写自增益校准成功", true},
      {WR, 10003, 12, 0, N, "写小灯成功", true},
      {WR, 10003, 14, 0, N, "写DO值成功", true},
      {WR, 10003, 15, 0, AI, "写零点满度成功", true},
      {WR, 10003, 16, 0, AQ, "写AO值成功", true},
      {WR, 10003, 17, 0, N, "写从设备信息成功", true},
      {WR, 10003, 18, 0, AQ, "写AO值成功", true},
      {WR, 10003, 19, 0, N, "写MAC地址成功", true},
      {WR, 10003, 20, 0, AQ, "写AQ通道类型成功", true},
      {WR, 10003, 21, 0, AQ, "写AQ转DQ状态成功", true},
      {WR, 10003, 22, 0, N, "写停止下位机运行并清除下位机命令成功", true},
      {WR, 10003, 23, 0, N, "灯板检测通信成功", true},
      {WR, 10003, 25, 0, N, "启动成功", true},
      {WR, 10003, 26, 0, AI, "写AI报警值成功", true},
      {WR, 10003, 27, 0, AI, "写内部AI校准值成功", true},
      {WR, 10003, 28, 0, N, "恢复系统参数成功", true},
      {WR, 107, 59, 0, N, nullptr, true},
      {WR, 107, 257, 0, N, "写SM区信息成功", true},
      {WR, 10010, 1, 0, N, nullptr, true},
      {WR, 10010, 2, 0, N, "写PD_Tag成功", true},
      {WR, 10010, 7, 0, N, nullptr, true},
      {WR, 11008, 0, 0, N, "写入控制参数成功", true},
      {WR, 14000, 1, 0, N, "写入zigbee参数成功", true},
      {WR, 14000, 5, 0, N, "写入从设备转发信息成功", true},
      {WR, 14000, 6, 0, N, "写入转发信息成功", true},
      {WR, 14000, 7, 0, N, "写入网关信息成功", true},
      {WR, 15000, 0, 0, N, "写入冗余信息成功", true},
  };
  return table;
}

// Two rows of the tests' own that send a read or a write of the words a test
// chose and wait for its reply, so that a reply row meets the reply as it
// meets the device's, whether or not the catalogue has a command that asks
// for those words. A write's block is empty: no reply row reads it.
NetRequestWords chosenWords;
constexpr int16_t kChosenRead = kFirstTestOnlyCommand;
constexpr int16_t kChosenWrite = kFirstTestOnlyCommand + 1;

DeviceOperation chosenWordsRow(int16_t number, NetKind kind) {
  DeviceOperation row;
  row.transport = Transport::Network;
  row.number = number;
  row.waitMs = 3000;
  row.net = kind;
  row.select = [](OperationContext& link) {
    link.selectRead(chosenWords.service, chosenWords.item, chosenWords.index);
    return true;
  };
  if (kind == NetKind::Write) {
    row.payload = [](OperationContext& link) -> std::optional<QByteArray> {
      link.selectRead(chosenWords.service, chosenWords.item, chosenWords.index);
      return QByteArray();
    };
  }
  return row;
}

[[maybe_unused]] const bool chosenWordRowsRegistered = registerOperations(
    {chosenWordsRow(kChosenRead, NetKind::Read), chosenWordsRow(kChosenWrite, NetKind::Write)});

}  // namespace

class NetworkDispatchTable : public NetworkLinkTest {
 protected:
  // A request of these words goes out and the sequencer waits for it.
  void request(const Reply& r) {
    chosenWords = {r.service, r.item, r.index};
    // A wait a reply before did not end gives way to this request.
    if (waiting()) pagePort().completeStep();
    push({r.kind == NetKind::Read ? kChosenRead : kChosenWrite});
    tick();
    ASSERT_TRUE(waiting());
  }
  // The device answers it; a read reply carries `data` from byte 12.
  void answerRequest(const Reply& r, const QByteArray& data = QByteArray(600, '\0')) {
    host.setStatus(QStringLiteral("before"));
    if (r.kind == NetKind::Read)
      readReply(data);
    else
      writeReply();
  }
  void answer(const Reply& r, const QByteArray& data = QByteArray(600, '\0')) {
    request(r);
    answerRequest(r, data);
  }

  // Counts what the window is handed, by kind, and the status line at the
  // moment it is.
  template <class T>
  void count(const char* name) {
    link->window().display<T>([this, name](const T&) {
      ++shown[name];
      statusWhenShown[name] = status();
    });
  }
  void countEveryDisplay() {
    count<AiPointValues>("points");
    count<EngineeringValues>("engineering");
    count<AiLiveValues>("live");
    count<IoStateDisplay>("io");
    count<AlarmDisplay>("alarm");
    count<InternalValues>("internal");
    count<LampsShown>("lamps");
    count<MacShown>("mac");
    count<GatewayShown>("gateway");
    count<RamTestShown>("ram");
    count<ClockShown>("clock");
    count<IdentityShown>("identity");
    count<AqZeroFullTexts>("aqZeroFull");
    count<AqTypeReply>("aqTypes");
    count<AqDqLayout>("aqLayout");
    count<AqDqColours>("aqColours");
    count<DoButtonsShown>("outputs");
    count<RunButtonShown>("run");
  }
  // The AQ panel of a device with channels 0..3: voltage, current,
  // switching, voltage.
  void provideAqPanel() {
    link->window().provide<AqPanelValues>([] {
      AqPanelValues p;
      p.ComboType2 = {kAqVoltage, kAqCurrent, kAqSwitching, kAqVoltage, -1, -1, -1, -1};
      p.cmdDQ3Enabled = {false, false, true, false};
      return p;
    });
  }

  std::map<std::string, int> shown;
  std::map<std::string, QString> statusWhenShown;
};

TEST_F(NetworkDispatchTable, EveryReplyRowShowsItsTextAndEndsItsWaitAsSpecified) {
  for (const bool withChannels : {true, false}) {
    for (const Reply& r : replies()) {
      SCOPED_TRACE(testing::Message() << (r.kind == RD ? "read " : "write ") << r.service << "/" << r.item << "/"
                                      << r.index << (withChannels ? "" : " without channels"));
      device.AiMaxIndex = withChannels ? 7 : -1;
      device.AqMaxIndex = withChannels ? 3 : -1;
      link->emptyCommandStack();
      answer(r);
      const bool acts = withChannels || r.guard == ChannelGuard::None;
      EXPECT_EQ(status(), acts && r.text ? QString::fromUtf8(r.text) : QStringLiteral("before"));
      EXPECT_EQ(!waiting(), acts && r.completes);
    }
  }
}

TEST_F(NetworkDispatchTable, EveryRowOfTheProgramIsInTheTable) {
  std::set<std::tuple<NetKind, int32_t, int32_t>> keys;
  for (const DeviceOperation& op : registeredOperations()) {
    if (op.transport != Transport::Network || op.net == NetKind::None || op.service == 0) continue;
    const int32_t key = op.net == NetKind::Read && op.service == 107 ? op.index : op.item;
    EXPECT_TRUE(keys.insert({op.net, op.service, key}).second) << "twice: " << op.service << "/" << key;
    const bool listed = std::any_of(replies().begin(), replies().end(), [&](const Reply& r) {
      const int32_t k = r.kind == NetKind::Read && r.service == 107 ? r.index : r.item;
      return r.kind == op.net && r.service == op.service && (k == key || (key == kAnyItem && r.item == 7));
    });
    const bool upgradeStart = op.net == NetKind::Write && op.service == 10003 && op.item == 0;
    EXPECT_TRUE(listed || upgradeStart) << op.service << "/" << key;
  }
}

TEST_F(NetworkDispatchTable, ItemsAreToldApartByTheKindOfTheReply) {
  // 14000/5 is the gateway when read, the slave forwarding when written;
  // 10003/17 the AQ types when read, a slave row when written.
  const Reply cases[] = {{RD, 14000, 5, 0, N, "读取网关信息成功", true},
                         {WR, 14000, 5, 0, N, "写入从设备转发信息成功", true},
                         {RD, 10003, 17, 0, AQ, "读AQ通道类型成功", false},
                         {WR, 10003, 17, 0, N, "写从设备信息成功", true}};
  for (const Reply& r : cases) {
    answer(r);
    EXPECT_EQ(status(), QString::fromUtf8(r.text));
  }
}

TEST_F(NetworkDispatchTable, AShortRecordIsIgnoredWhole) {
  // The system information needs its 102 bytes: a shorter reply shows
  // nothing and changes nothing.
  device.SysInfo.ModuleAddress = 9;
  request({RD, 10003, 1, 0, N});
  QByteArray record(101, '\0');
  record[8] = 3;
  host.setStatus(QStringLiteral("before"));
  readReply(record);
  EXPECT_EQ(status(), QStringLiteral("before"));
  EXPECT_EQ(device.SysInfo.ModuleAddress, 9);
  EXPECT_EQ(logCount(QStringLiteral("wsckR_W_DataArrival(Form1)")), 1);
  readReply(record + QByteArray(1, '\0'));
  EXPECT_EQ(status(), QStringLiteral("读系统参数成功"));
  EXPECT_EQ(device.SysInfo.ModuleAddress, 3);
}

TEST_F(NetworkDispatchTable, WriteRepliesThatDoMoreThanReport) {
  // The sensor types written: the system information is read back next.
  answer({WR, 10003, 5, 0, AI, nullptr, true});
  EXPECT_EQ(pagePort().commandStackTop(), 1);
  EXPECT_EQ(pagePort().commandAt(1), 1);
  // Not while the parameter write they were queued above still waits: the
  // device's old parameters would replace what it sends.
  link->replaceCommandStack({100, 4}, QStringLiteral("Test"));
  answer({WR, 10003, 5, 0, AI, nullptr, true});
  EXPECT_EQ(pagePort().commandStackTop(), 1);
  EXPECT_EQ(pagePort().commandAt(1), 4);
  link->emptyCommandStack();
  // The lamp-board check acknowledged: the index goes back to 0.
  const Reply lampCheck{WR, 10003, 23, 0, N, nullptr, true};
  request(lampCheck);
  operations().setRequestIndex(1);
  answerRequest(lampCheck);
  EXPECT_EQ(pagePort().requestIndex(), 0);
  // Stop and clear acknowledged: the sequencer at the poll's pace again.
  timer1().setInterval(10);
  answer({WR, 10003, 22, 0, N, nullptr, true});
  EXPECT_EQ(timer1().interval(), 300);
  EXPECT_TRUE(timer1().isEnabled());
  // The RAM test's end: the watchdog back at 5000 ms and running.
  watchdog().setInterval(8000);
  answer({RD, 10003, 18, 0, N, nullptr, true});
  EXPECT_EQ(watchdog().interval(), 5000);
  EXPECT_TRUE(watchdog().isEnabled());
}

TEST_F(NetworkDispatchTable, ZigBeeReplyEndsTheWaitThenFillsTheVariables) {
  const RecordingPage& page = attachRecordingPage(*link, PageId::Zigbee);
  device.Zigbee.ZigbeeDeviceNumber = 0x00070000;
  QByteArray block = hex("01 03 34 12 00 08 00 04 0A 0B 0C 0D 0E 0F 10 11 21 22 23 24 25 26 27 28 01 05 10 00 20 00 30 00 40 00");
  request({RD, 14000, 1, 0, N});
  readReply(block);
  EXPECT_FALSE(waiting());
  EXPECT_EQ(page.reads.size(), 1u);
  const ZigbeeParameters& z = device.Zigbee;
  EXPECT_EQ(z.ZigbeeLogic, 1);
  EXPECT_EQ(z.ZigbeeNetType, 3);
  EXPECT_EQ(z.ZigbeeDeviceNumber, 0x00071234);  // the upper half keeps its value
  EXPECT_EQ(z.ZigbeeChannelMask, 0x04000800);
  EXPECT_EQ(z.ZigbeeMac[0], 0x0A);
  EXPECT_EQ(z.ZigbeeExtPanId[7], 0x28);
  EXPECT_EQ(z.ZigbeeEnable, 1);
  EXPECT_EQ(z.ZigbeeChainAddress, 5);
  EXPECT_EQ(z.ZigbeeSelfCheckTime, 0x40);
  // One byte short: nothing stored, nothing shown.
  request({RD, 14000, 1, 0, N});
  device.Zigbee.ZigbeeLogic = 9;
  readReply(block.left(33));
  EXPECT_EQ(device.Zigbee.ZigbeeLogic, 9);
  EXPECT_EQ(page.reads.size(), 1u);
}

// Every reply row that decodes hands its record to the window; a row whose
// channels the device lacks hands nothing.
TEST_F(NetworkDispatchTable, EveryDecodingRowReachesTheWindowOnlyWithItsChannels) {
  struct Case {
    Reply reply;
    std::vector<std::string> shows;  // with the channels
  };
  const Case cases[] = {
      {{RD, 10003, 2, 0, AI}, {"points"}},
      {{RD, 10003, 3, 0, AI}, {"points"}},
      {{RD, 10003, 4, 0, AI}, {"engineering"}},
      {{RD, 10003, 5, 0, N}, {"clock"}},
      {{RD, 10003, 8, 0, AI}, {"live"}},
      {{RD, 10003, 9, 0, AI}, {"live"}},
      {{RD, 10003, 10, 0, N}, {"lamps"}},
      {{RD, 10003, 12, 0, AI}, {"live"}},
      {{RD, 10003, 13, 0, N}, {"io"}},
      {{RD, 10003, 15, 0, AQ}, {"aqZeroFull"}},
      {{RD, 10003, 16, 0, N}, {"mac"}},
      {{RD, 10003, 17, 0, AQ}, {"aqTypes", "aqLayout"}},
      {{RD, 10003, 18, 0, N}, {"ram"}},
      {{RD, 10003, 19, 0, AQ}, {"aqColours"}},
      {{RD, 10003, 20, 0, AI}, {"alarm"}},
      {{RD, 10003, 21, 0, AI}, {"internal"}},
      {{RD, 107, 0, 0, N}, {"clock"}},
      {{RD, 10010, 2, 0, N}, {"identity"}},
      {{RD, 14000, 5, 0, N}, {"gateway"}},
      {{WR, 10003, 14, 0, N}, {"outputs"}},
      {{WR, 10003, 20, 0, AQ}, {"aqLayout"}},
      {{WR, 10003, 21, 0, AQ}, {"aqColours"}},
      {{WR, 10003, 25, 0, N}, {"run"}},
  };
  countEveryDisplay();
  provideAqPanel();
  for (const bool withChannels : {true, false}) {
    for (const Case& c : cases) {
      const Reply& r = c.reply;
      SCOPED_TRACE(testing::Message() << (r.kind == RD ? "read " : "write ") << r.service << "/" << r.item
                                      << (withChannels ? "" : " without channels"));
      device.AiMaxIndex = withChannels ? 7 : -1;
      device.AqMaxIndex = withChannels ? 3 : -1;
      device.RunStopSent = 1;
      shown.clear();
      link->emptyCommandStack();
      answer(r, hex("E8 07 05 14 0A 1E 0F") + QByteArray(600, '\0'));  // a clock that exists
      std::map<std::string, int> expected;
      if (withChannels || r.guard == ChannelGuard::None)
        for (const std::string& kind : c.shows) expected[kind] += kind == "clock" && r.item == 5 ? 2 : 1;
      EXPECT_EQ(shown, expected);
    }
  }
  EXPECT_EQ(logCount(QStringLiteral("wsckR_W_DataArrival(Form1)")), 0);
}

TEST_F(NetworkDispatchTable, RepliesThatQueueTheReadsTheyNeed) {
  provideAqPanel();
  // The AQ types read or written lay the panel out and queue the state read
  // and, with a channel that is not switching, the zero/full read on top.
  for (const Reply& r : {Reply{RD, 10003, 17, 0, AQ}, Reply{WR, 10003, 20, 0, AQ}}) {
    SCOPED_TRACE(r.kind == RD ? "read" : "write");
    link->emptyCommandStack();
    request(r);
    operations().setRequestIndex(7);
    answerRequest(r, hex("00 01 02 00"));
    ASSERT_EQ(pagePort().commandStackTop(), 2);
    EXPECT_EQ(pagePort().commandAt(1), 30);
    EXPECT_EQ(pagePort().commandAt(2), 15);
    // The read carries its sub-parameter; RequestIndex is the sequencer's.
    EXPECT_EQ(operations().commandArgumentAt(2), 0);
    EXPECT_EQ(pagePort().requestIndex(), 7);
  }
  // A type write that asked to leave the panel alone queues nothing.
  link->emptyCommandStack();
  device.SuppressAqDqChange = -1;
  answer({WR, 10003, 20, 0, AQ});
  EXPECT_EQ(device.SuppressAqDqChange, 0);
  EXPECT_EQ(pagePort().commandStackTop(), 0);
}

// The clock read: controls enabled before the text, the year held to
// 1970..2300, a date that does not exist leaves the pickers and is logged.
// The weekday read: 0 clears the list, 1..7 select Monday..Sunday, 8 is
// logged and ends no wait.
TEST_F(NetworkDispatchTable, ClockAndWeekdayRepliesAsTheListsAndPickersTakeThem) {
  std::vector<ClockShown> clocks;
  std::vector<QString> statuses;
  link->window().display<ClockShown>([&](const ClockShown& c) {
    clocks.push_back(c);
    statuses.push_back(status());
  });
  struct ClockCase {
    const char* record;
    std::optional<QDate> date;
  };
  const ClockCase clockCases[] = {
      {"6C 07 05 14 0A 1E 0F", QDate(1970, 5, 20)},  // 1900
      {"FF FF 05 14 0A 1E 0F", QDate(1970, 5, 20)},  // -1
      {"60 09 05 14 0A 1E 0F", QDate(2300, 5, 20)},  // 2400
      {"E8 07 0C 1F 17 3B 3B", QDate(2024, 12, 31)},
      {"E8 07 02 1E 0A 1E 0F", std::nullopt},        // 30 February
      {"E8 07 05 14 18 00 00", std::nullopt},        // hour 24
  };
  for (const ClockCase& c : clockCases) {
    SCOPED_TRACE(c.record);
    clocks.clear();
    statuses.clear();
    removeLogs();
    answer({RD, 10003, 5, 0, N}, hex(c.record));
    ASSERT_EQ(clocks.size(), 2u);
    EXPECT_TRUE(clocks[0].enableControls);
    EXPECT_EQ(statuses[0], QStringLiteral("before"));
    EXPECT_EQ(statuses[1], QStringLiteral("读实时时钟成功"));
    EXPECT_EQ(clocks[1].date, c.date);
    EXPECT_EQ(clocks[1].time.has_value(), c.date.has_value());
    EXPECT_EQ(logCount(QStringLiteral("wsckR_W_DataArrival(Form1)")), c.date ? 0 : 1);
  }

  struct WeekdayCase {
    int16_t weekday;
    std::optional<int> listPosition;  // none: refused
  };
  const WeekdayCase weekdayCases[] = {{0, -1}, {1, 0}, {7, 6}, {8, std::nullopt}, {-1, std::nullopt}};
  for (const WeekdayCase& c : weekdayCases) {
    SCOPED_TRACE(c.weekday);
    clocks.clear();
    removeLogs();
    QByteArray data(118, '\0');
    put16(data, 116, static_cast<uint16_t>(c.weekday));
    answer({RD, 107, 0, 0, N}, data);
    EXPECT_EQ(waiting(), !c.listPosition.has_value());
    EXPECT_EQ(logCount(QStringLiteral("wsckR_W_DataArrival(Form1)")), c.listPosition ? 0 : 1);
    if (c.listPosition) {
      ASSERT_EQ(clocks.size(), 1u);
      EXPECT_EQ(clocks[0].weekdayIndex, c.listPosition);
    } else {
      EXPECT_TRUE(clocks.empty());
    }
  }
}

// A record of fixed length that is short is logged and ignored whole: no
// text, nothing shown, no completion.
TEST_F(NetworkDispatchTable, AShortFixedRecordChangesNothing) {
  countEveryDisplay();
  const std::pair<Reply, int> cases[] = {
      {{RD, 10003, 5, 0, N}, 6},   {{RD, 10003, 10, 0, N}, 17}, {{RD, 10003, 16, 0, N}, 5},
      {{RD, 10003, 18, 0, N}, 0},  {{RD, 107, 0, 0, N}, 117},   {{RD, 14000, 5, 0, N}, 7},
  };
  for (const auto& [r, length] : cases) {
    SCOPED_TRACE(testing::Message() << r.service << "/" << r.item << " of " << length);
    removeLogs();
    shown.clear();
    answer(r, QByteArray(length, '\0'));
    EXPECT_EQ(status(), QStringLiteral("before"));
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(waiting());
    EXPECT_EQ(logCount(QStringLiteral("wsckR_W_DataArrival(Form1)")), 1);
    answer(r, QByteArray(length + 1, '\0'));
    EXPECT_FALSE(shown.empty());
  }
}

// The identity read shows the device's identity, or, flagged for a write,
// keeps the block for it and ends its wait without a word; a short one
// clears the flag, shows nothing and is logged.
TEST_F(NetworkDispatchTable, IdentityReadShowsOrKeepsTheBlockForTheWrite) {
  std::vector<IdentityShown> identities;
  link->window().display<IdentityShown>([&](const IdentityShown& i) { identities.push_back(i); });
  QByteArray block = QByteArray("0H193202405201234") + QByteArray(15, '0') + QByteArray("HOL8A00") + QByteArray(25, ' ');
  block += QByteArray(18, '\x42');

  answer({RD, 10010, 2, 0, N}, block);
  EXPECT_EQ(status(), QStringLiteral("读DeviceID、PDTag成功"));
  ASSERT_EQ(identities.size(), 1u);
  EXPECT_EQ(identities[0].txthardwarenum, QStringLiteral("H193202405201234").left(15));
  EXPECT_EQ(identities[0].txtPD_Tag->trimmed(), QStringLiteral("HOL8A00"));
  EXPECT_EQ(device.PdTagBlock, block);
  EXPECT_TRUE(waiting());  // the plain read completes nothing

  device.PdTagToPayload = -1;
  answer({RD, 10010, 2, 0, N}, block);
  EXPECT_EQ(status(), QStringLiteral("before"));
  EXPECT_EQ(identities.size(), 1u);
  EXPECT_EQ(device.IdentityWriteBlock, block);
  EXPECT_EQ(device.PdTagToPayload, 0);
  EXPECT_FALSE(waiting());

  device.PdTagToPayload = -1;
  device.IdentityWriteBlock.clear();
  answer({RD, 10010, 2, 0, N}, block.left(81));
  EXPECT_EQ(device.PdTagToPayload, 0);
  EXPECT_TRUE(device.IdentityWriteBlock.isEmpty());
  EXPECT_TRUE(waiting());
  EXPECT_EQ(logCount(QStringLiteral("wsckR_W_DataArrival(Form1)")), 1);
}

TEST_F(NetworkDispatchTable, PointAndInternalWriteTextsNameWhatTheBlockLeftOut) {
  device.AiMaxIndex = 11;
  answer({WR, 10003, 6, 0, AI});
  EXPECT_EQ(status(), QStringLiteral("写零点数据成功，通道11未写入"));
  EXPECT_FALSE(waiting());
  answer({WR, 10003, 7, 0, AI});
  EXPECT_EQ(status(), QStringLiteral("写满度数据成功，通道11未写入"));
  answer({WR, 10003, 27, 0, AI});
  EXPECT_EQ(status(), QStringLiteral("写内部AI校准值成功，通道8、9、10、11未写入"));
  EXPECT_FALSE(waiting());
}

}  // namespace qlnf::test
