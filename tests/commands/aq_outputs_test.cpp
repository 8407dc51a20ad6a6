// AQ zero/full-scale output and write on both transports: the block each
// step sends from the panel's boxes by channel type and mode, and the two
// two-pass roads (pending flag, sub-parameter 8), whose second step writes
// full scale whatever happens between the passes; and the output block.
#include "commands/aq_outputs.h"
#include "commands/aq_types.h"
#include "common/device_state.h"
#include "common/transport_choice.h"
#include "link/device_operation.h"
#include "link/link_control.h"
#include "link/link_fixture.h"
#include "link/operation_context.h"
#include "link/window_port.h"
#include "support/fake_serial_port.h"
#include "support/log_files.h"

namespace qlnf::test {

namespace {

constexpr int kNothing = -1;

QByteArray ff(int n) { return QByteArray(n, '\xFF'); }

// Boxes of channels 0..2: voltage zero 1.5 / full 10, current zero 4 /
// full 20, the switching channel's boxes empty.
AqPanelValues panelOfThreeTypes() {
  AqPanelValues p;
  p.ComboType2 = {kAqVoltage, kAqCurrent, kAqSwitching};
  p.txt_AQV[0] = QStringLiteral("1.5");
  p.txt_AQV[8] = QStringLiteral("10");
  p.txt_AQM[1] = QStringLiteral("4");
  p.txt_AQM[9] = QStringLiteral(" 20 ");
  // Boxes of the other kind hold what the panel last showed; they are not read.
  p.txt_AQM[0] = QStringLiteral("x");
  p.txt_AQV[1] = QStringLiteral("x");
  return p;
}

}  // namespace

class AqZeroFullWrite : public LinkTest {
 public:
  void SetUp() override {
    LinkTest::SetUp();
    device.AqMaxIndex = 2;
    panel = panelOfThreeTypes();
    operations().window().provide<AqPanelValues>([this] { return panel; });
  }

  // One serial step from the top: the block sent (empty: nothing), then the
  // device's acknowledgement or, with `lost`, the reply time-out.
  QByteArray serialStep(bool lost = false) {
    port->written.clear();
    tick();
    if (port->written.isEmpty()) {
      if (waiting()) timeOut();
      return {};
    }
    const QByteArray block = lastWritten().mid(3, 65);
    if (lost) timeOut();
    else reply(34, QByteArray(65, '\0'));
    return block;
  }
  // One network step from the top, as the sequencer will run command 18:
  // the slot's argument into RequestIndex, the block, the index its request
  // carries, and the top lowered.
  QByteArray netStep(int32_t* index = nullptr) {
    if (const auto argument = operations().commandArgumentAt(operations().commandStackTop()))
      operations().setRequestIndex(*argument);
    const std::optional<QByteArray> block = WriteOutAQ(operations());
    if (index) *index = operations().requestIndex();
    if (operations().commandStackTop() > 0) setCommandStackTop(operations().commandStackTop() - 1);
    return block.value_or(QByteArray());
  }
  static int modeOf(const QByteArray& block) { return block.isEmpty() ? kNothing : static_cast<uint8_t>(block[0]); }
  // The pair as a download queues it: the zero pass on top, the full-scale
  // pass below; with `flagged` the parameter write's flag set between them.
  void pushPair(int16_t command, bool flagged = false) {
    linkControl().pushCommand(command, kAqPairFullScale);
    if (flagged) device.AqZeroFullWritePending = -1;
    linkControl().pushCommand(command, kAqPairZero);
  }

  AqPanelValues panel;
};

TEST_F(AqZeroFullWrite, BlockTakesTheBoxesOfEachChannelsTypeByMode) {
  struct Case {
    const char* name;
    int requestIndex;
    uint8_t deviceType;
    std::function<void(AqPanelValues&)> edit;
    QByteArray block;  // empty: nothing sent
  };
  const QByteArray tail = QByteArray(2, '\0') + ff(58);  // switching channel 0, channels 3..31 unused
  const Case cases[] = {
      {"output zero", 0, 0, {}, hex("00 DC 05 A0 0F") + tail},
      {"output full scale takes the zero boxes", 1, 0, {}, hex("01 DC 05 A0 0F") + tail},
      {"write zero", 2, 0, {}, hex("02 DC 05 A0 0F") + tail},
      {"write full scale takes the boxes at j + 8", 3, 0, {}, hex("03 10 27 20 4E") + tail},
      {"untyped channel sends 0", 0, 0, [](AqPanelValues& p) { p.ComboType2[1] = kAqNoType; },
       hex("00 DC 05 00 00") + tail},
      {"0 V on a bipolar device is 10000", 0, 0x71, [](AqPanelValues& p) { p.txt_AQV[0] = QStringLiteral("0"); },
       hex("00 10 27 A0 0F") + tail},
      {"-10 V on a bipolar device is 0", 0, 0x71, [](AqPanelValues& p) { p.txt_AQV[0] = QStringLiteral("-10"); },
       hex("00 00 00 A0 0F") + tail},
      {"empty voltage box", 0, 0, [](AqPanelValues& p) { p.txt_AQV[0] = QStringLiteral(" "); }, {}},
      {"current box not a number", 0, 0, [](AqPanelValues& p) { p.txt_AQM[1] = QStringLiteral("4mA"); }, {}},
      {"25 V on a bipolar device leaves the 16-bit range", 0, 0x71,
       [](AqPanelValues& p) { p.txt_AQV[0] = QStringLiteral("25"); }, {}},
      {"mode outside a byte", 256, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Transport transport : {Transport::Serial, Transport::Network}) {
      panel = panelOfThreeTypes();
      if (c.edit) c.edit(panel);
      device.SysInfo.DeviceTypeCode = c.deviceType;
      operations().setRequestIndex(c.requestIndex);
      removeLogs();
      int32_t index = -1;
      if (transport == Transport::Serial) {
        push({34});
        EXPECT_EQ(serialStep().toHex(' '), c.block.toHex(' ')) << "serial";
      } else {
        push({18});
        EXPECT_EQ(netStep(&index).toHex(' '), c.block.toHex(' ')) << "network";
        // The request's index word is the mode as the button left it.
        EXPECT_EQ(index, c.requestIndex);
      }
      EXPECT_EQ(logCount(QStringLiteral("WriteOutAQ(Form1)")), c.block.isEmpty() ? 1 : 0);
      EXPECT_EQ(operations().commandStackTop(), 0);
    }
  }
}

TEST_F(AqZeroFullWrite, NothingSentStillEndsTheStepByItsTimeOut) {
  panel.txt_AQV[0].clear();
  push({34});
  tick();
  EXPECT_TRUE(port->written.isEmpty());
  EXPECT_TRUE(waiting());
  timeOut();
  EXPECT_EQ(status(), QStringLiteral("通讯超时"));
}

// The two roads of a two-pass write, as the downloads queue it: the pair's
// two steps with the parameter write's pending flag set, or without it.
// Whatever comes between the passes, the first writes zero and the second
// full scale.
TEST_F(AqZeroFullWrite, TwoPassWritesZeroThenFullScaleWhateverComesBetween) {
  enum Road { Flag, IndexEight };
  enum Between { Nothing, LostFirstReply, ReadBetween, LostAndRead };
  struct Case {
    Road road;
    Between between;
    int32_t netIndex[2];
  };
  const Case cases[] = {
      {Flag, Nothing, {2, 3}},         {Flag, LostFirstReply, {2, 3}},       {Flag, ReadBetween, {2, 3}},
      {Flag, LostAndRead, {2, 3}},     {IndexEight, Nothing, {9, 0}},        {IndexEight, LostFirstReply, {9, 0}},
      {IndexEight, ReadBetween, {9, 0}}, {IndexEight, LostAndRead, {9, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "road " << c.road << ", between " << c.between);
    for (const Transport transport : {Transport::Serial, Transport::Network}) {
      const bool serial = transport == Transport::Serial;
      choice.serial = serial;
      choice.network = !serial;
      const int16_t command = serial ? 34 : 18;
      setCommandStackTop(0);
      operations().setRequestIndex(5);
      pushPair(command, c.road == Flag);

      const bool lost = c.between == LostFirstReply || c.between == LostAndRead;
      int32_t index[2] = {-1, -1};
      const QByteArray first = serial ? serialStep(lost) : netStep(&index[0]);
      if (c.between == ReadBetween || c.between == LostAndRead) {
        // "读零满" between the passes: sub-parameter 0, its read runs first
        // and refills the boxes with what the device holds.
        queueAqZeroFullRead(operations());
        panel.txt_AQV[8] = QStringLiteral("9");
        panel.txt_AQM[9] = QStringLiteral("19");
        ASSERT_EQ(operations().commandAt(operations().commandStackTop()), serial ? 35 : 15);
        EXPECT_EQ(operations().commandArgumentAt(operations().commandStackTop()), 0);
        if (serial) {
          tick();
          reply(35, QByteArray(127, '\0'));
        } else {
          setCommandStackTop(operations().commandStackTop() - 1);
        }
      }
      const QByteArray second = serial ? serialStep() : netStep(&index[1]);

      EXPECT_EQ(modeOf(first), 2);
      EXPECT_EQ(first.mid(1, 4).toHex(' '), "dc 05 a0 0f");   // the zero boxes
      EXPECT_EQ(modeOf(second), 3);
      EXPECT_EQ(second.mid(1, 4).toHex(' '), "10 27 20 4e");  // the full-scale boxes as the pair began
      if (!serial) {
        EXPECT_EQ(index[0], c.netIndex[0]);
        EXPECT_EQ(index[1], c.netIndex[1]);
      }
      EXPECT_EQ(device.AqZeroFullWritePending, 0);
      EXPECT_EQ(operations().commandStackTop(), 0);
      panel = panelOfThreeTypes();
    }
  }
}

TEST_F(AqZeroFullWrite, APairWhoseBoxesDoNotAllConvertWritesNothing) {
  for (const int bad : {1, 9}) {  // a zero box, a full-scale box
    SCOPED_TRACE(bad);
    removeLogs();
    panel = panelOfThreeTypes();
    panel.txt_AQM[static_cast<size_t>(bad)] = QStringLiteral("?");
    pushPair(34, true);
    EXPECT_EQ(modeOf(serialStep()), kNothing);
    // Put right between the passes: the pair stays refused.
    panel = panelOfThreeTypes();
    EXPECT_EQ(modeOf(serialStep()), kNothing);
    EXPECT_EQ(logCount(QStringLiteral("WriteOutAQ(Form1)")), 1);
    EXPECT_EQ(device.AqZeroFullWritePending, 0);
    EXPECT_EQ(operations().requestIndex(), 3);

    operations().setRequestIndex(0);
    push({34});
    EXPECT_EQ(modeOf(serialStep()), 0);
  }
}

TEST_F(AqZeroFullWrite, AfterAPairWhoseRepliesWereLostOutputZeroStillOutputs) {
  for (const bool indexEight : {false, true}) {
    SCOPED_TRACE(indexEight ? "index 8" : "flag");
    pushPair(34, !indexEight);
    EXPECT_EQ(modeOf(serialStep(true)), 2);
    EXPECT_EQ(modeOf(serialStep(true)), 3);

    // "输出零点".
    operations().setRequestIndex(0);
    push({34});
    EXPECT_EQ(modeOf(serialStep()), 0);
  }
}

TEST_F(AqZeroFullWrite, StopOrANewScriptDropsAQueuedPair) {
  struct Case {
    const char* name;
    bool firstRan;  // the zero pass ran before the stack went
    std::function<void(LinkControl&)> clear;
  };
  const Case cases[] = {
      {"stop before the pair ran", false, [](LinkControl& l) { l.emptyCommandStack(); }},
      {"stop between the passes", true, [](LinkControl& l) { l.emptyCommandStack(); }},
      {"new script between the passes", true,
       [](LinkControl& l) { l.replaceCommandStack({13}, QStringLiteral("PushCommand(Form1)")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    operations().setRequestIndex(0);
    push({34});
    device.AqZeroFullWritePending = -1;
    push({34});
    if (c.firstRan) {
      EXPECT_EQ(modeOf(serialStep()), 2);
    }
    c.clear(linkControl());
    EXPECT_EQ(device.AqZeroFullWritePending, 0);

    // "输出零点" lands where the pair's second pass waited.
    operations().setRequestIndex(0);
    push({34});
    EXPECT_EQ(modeOf(serialStep()), 0);
  }
}

TEST_F(AqZeroFullWrite, AnOutputPushedAboveTheFixedPassRunsAsAsked) {
  pushPair(34, true);
  EXPECT_EQ(modeOf(serialStep()), 2);
  // "输出满度" pushed between the passes runs first and outputs.
  linkControl().pushCommand(34, 1);
  EXPECT_EQ(modeOf(serialStep()), 1);
  EXPECT_EQ(modeOf(serialStep()), 3);
  EXPECT_EQ(operations().requestIndex(), 3);
}

TEST_F(AqZeroFullWrite, OutputBlockCarriesTheSetPointsInThousandths) {
  device.AqMaxIndex = 7;
  device.AqSetPoints.fill(20);
  push({16});
  tick();
  const QByteArray twenty = hex("20 4E").repeated(8);
  EXPECT_EQ(lastWritten().mid(3, 32).toHex(' '), (twenty + QByteArray(16, '\0')).toHex(' '));
  EXPECT_EQ(lastWritten().size(), 39);
  EXPECT_EQ(device.AqValues[7], 20000);
  EXPECT_EQ(device.AqValues[8], 0);

  const std::optional<QByteArray> net = StoreAO(operations());
  ASSERT_TRUE(net);
  EXPECT_EQ(net->toHex(' '), twenty.toHex(' '));

  // A set point whose thousandths leave the 16-bit range sends nothing.
  device.AqSetPoints[3] = 40;
  EXPECT_FALSE(StoreAO(operations()));
  EXPECT_EQ(logCount(QStringLiteral("StoreAO(Form1)")), 1);
}

}  // namespace qlnf::test
