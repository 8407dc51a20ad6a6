// The station on the fake platform with a real device link: the hand-off,
// the task orders its buttons queue, which replies end a task, and how a
// calibration or a verification ends when a step fails.
#include <gtest/gtest.h>

#include <memory>

#include "aqstation/station.h"
#include "common/bytes.h"
#include "link/device_link.h"
#include "link/serial_frame.h"
#include "support/fake_link_host.h"
#include "support/fake_platform.h"
#include "support/log_files.h"
#include "support/program_states.h"

namespace qlnf::test {
namespace {

using aq::Button;
using aq::Row;

const QString kMeterM = QStringLiteral("127.0.0.5");
const QString kMeterV = QStringLiteral("127.0.0.6");

class StationTest : public ::testing::Test, public ProgramStates {
 protected:
  void SetUp() override {
    removeLogs();
    choice = {.serial = true};
    const FakePlatform::Mark before = platform.mark();
    link = std::make_unique<DeviceLink>(platform, host, choice, device, production, aqStation);
    parts = platform.linkPartsAfter(before);
    parts.Comm1->setPortNumber(1);
    parts.Comm1->open();
    device.AqMaxIndex = 3;
    aqStation.SerialMode = -1;
    aqStation.CurrentMeterIp = kMeterM;
    aqStation.VoltageMeterIp = kMeterV;
    aqStation.ExtraReadCount = 4;
    parts.Timer1->setInterval(300);
    parts.Timer1->setEnabled(true);
    station = std::make_unique<aq::Station>(
        *link, platform, device, aqStation, [this] { return choice.paused; },
        [this] {
          choice.paused = !choice.paused;
          ++pauseClicks;
        },
        [this](bool on) { mainEnabled = on; });
  }

  void openStation() {
    station->open();
    // Nothing awaited yet: the start-up time-out is the window's own.
  }
  FakeTimer& sequencer() { return *static_cast<FakeTimer*>(station->sequencer()); }
  FakeTimer& timeout() { return *static_cast<FakeTimer*>(station->replyTimeout()); }
  FakeUdpSocket& meterM() { return *static_cast<FakeUdpSocket*>(station->currentMeterSocket()); }
  FakeUdpSocket& meterV() { return *static_cast<FakeUdpSocket*>(station->voltageMeterSocket()); }
  void tick() { sequencer().fire(); }
  void expire() { timeout().fire(); }
  const QString& text() const { return station->display.Text1; }

  // The tasks queued, in the order they will run.
  std::vector<int> runOrder() const {
    std::vector<int> order;
    for (int i = aqStation.AqTaskStackTop; i >= 1; --i) order.push_back(aqStation.AqTaskStack[static_cast<size_t>(i)]);
    return order;
  }
  // The last serial frame's code and payload.
  int lastCode() const { return u8(parts.Comm1->written.back(), 2); }
  QByteArray lastPayload() const {
    const QByteArray& f = parts.Comm1->written.back();
    return f.mid(3, f.size() - 7);
  }
  void answerSerial(uint8_t code, int length) { parts.Comm1->deliver(serialFrame(code, QByteArray(length - 7, '\0'))); }
  void answerSerial(uint8_t code, const QByteArray& payload) { parts.Comm1->deliver(serialFrame(code, payload)); }
  // A meter's reply to the last request on `socket`.
  static QByteArray meterReply(const FakeUdpSocket& socket, uint8_t head, std::array<int16_t, 8> counts = {}) {
    const QByteArray& request = socket.sent.back().data;
    QByteArray d(28, '\0');
    put8(d, 0, head);
    put16(d, 6, u16(request, 6));
    for (int k = 0; k < 8; ++k) put16(d, 12 + 2 * k, static_cast<uint16_t>(counts[static_cast<size_t>(k)]));
    if ((head & 0x3F) == 0x0D) d.truncate(12);
    return d;
  }
  // Runs the set-up of `button` with its fixture byte and the two device
  // steps acknowledged.
  void setUp(Button button) {
    station->click(button);
    tick();
    meterV().deliver(meterReply(meterV(), 0x4D), kMeterV, 11000);
    tick();
    answerSerial(38, 23);
    tick();
    answerSerial(39, 55);
  }

  FakePlatform platform;
  FakeLinkHost host;
  TransportChoice choice;
  FakePlatform::LinkParts parts;
  std::unique_ptr<DeviceLink> link;
  std::unique_ptr<aq::Station> station;
  int pauseClicks = 0;
  bool mainEnabled = true;
};

TEST_F(StationTest, OpeningTakesTheDeviceOverAndClosingGivesItBack) {
  // A main-window request waits for its reply when the station opens.
  parts.Timer2->setInterval(1000);
  parts.Timer2->setEnabled(true);
  openStation();
  EXPECT_EQ(aqStation.AqStationOpen, -1);
  EXPECT_TRUE(choice.paused);
  EXPECT_FALSE(mainEnabled);
  EXPECT_FALSE(parts.Timer1->isEnabled());
  EXPECT_FALSE(parts.Timer2->isEnabled());  // the abandoned request's time-out
  EXPECT_EQ(runOrder(), (std::vector<int>{3, 5}));
  EXPECT_EQ(sequencer().interval(), 500);
  EXPECT_EQ(timeout().interval(), 3000);

  tick();
  EXPECT_EQ(lastCode(), 39);
  // The abandoned request's reply reaches the station and is dropped.
  answerSerial(1, 111);
  EXPECT_FALSE(sequencer().isEnabled());
  QByteArray types(48, '\0');
  types[0] = 1;
  types[3] = 2;
  answerSerial(39, types);
  EXPECT_EQ(text(), QStringLiteral("等待换跳线帽..."));
  EXPECT_EQ(station->display.typeIndex[0], 1);
  EXPECT_EQ(station->display.typeIndex[3], 2);
  EXPECT_TRUE(sequencer().isEnabled());

  tick();
  EXPECT_EQ(lastCode(), 35);
  QByteArray table(127, '\0');
  put16(table, 64, 7100);  // current zero of channel 0: out of range
  put16(table, 96 + 2, 15300);
  answerSerial(35, table);
  EXPECT_EQ(text(), QStringLiteral("读AQ零点满度成功"));
  EXPECT_EQ(station->display.row(Row::AQZ_M, 0), QStringLiteral("7.100"));
  EXPECT_EQ(station->display.shade(Row::AQZ_M, 0), aq::Shade::Red);
  EXPECT_EQ(station->display.shade(Row::AQF_M, 1), aq::Shade::White);

  station->close();
  EXPECT_EQ(aqStation.AqStationOpen, 0);
  EXPECT_FALSE(choice.paused);
  EXPECT_TRUE(mainEnabled);
  EXPECT_TRUE(parts.Timer1->isEnabled());
  EXPECT_EQ(pauseClicks, 2);
  // The device's replies are the main window's again.
  answerSerial(39, 55);
  EXPECT_EQ(station->display.typeIndex[0], 1);
}

TEST_F(StationTest, ButtonsQueueTheirTasksInRunningOrder) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  station->click(Button::SetMA);
  EXPECT_EQ(runOrder(), (std::vector<int>{11, 4, 3}));
  EXPECT_EQ(aqStation.AqTaskTag[3], aq::kTagFixture);
  EXPECT_EQ(aqStation.DqByte, 1);
  EXPECT_EQ(aqStation.AqTypes, std::vector<uint8_t>(8, 1));
  aqStation.AqTaskStackTop = 0;

  station->click(Button::AutoAdjustM);
  EXPECT_EQ(runOrder(), (std::vector<int>{34, 10, 10, 10, 34, 10, 10, 10, 34, 34, 5}));
  aqStation.AqTaskStackTop = 0;
  aqStation.SerialMode = 0;
  station->click(Button::AutoAdjustM);
  EXPECT_EQ(runOrder(), (std::vector<int>{18, 10, 10, 10, 18, 10, 10, 10, 18, 18, 5}));
  aqStation.AqTaskStackTop = 0;

  station->click(Button::AutoCheck);
  EXPECT_EQ(runOrder(), (std::vector<int>{2, 10, 10, 10, 10, 10, 2, 10, 10, 10, 10, 10, 2, 10, 10, 10, 10, 10}));
  aqStation.AqTaskStackTop = 0;

  // "写零满" needs every value box to hold a number that fits.
  for (int k = 0; k <= 3; ++k) {
    station->display.row(Row::AQZ_M, k) = QStringLiteral("5.100");
    station->display.row(Row::AQF_M, k) = QStringLiteral("15.300");
  }
  station->AutoManual_Click(1);
  station->click(Button::WriteTFM);
  EXPECT_EQ(runOrder(), (std::vector<int>{18, 18, 5}));
  EXPECT_EQ(aqStation.AqModeWord, 8);
  aqStation.AqTaskStackTop = 0;
  station->display.row(Row::AQF_M, 2) = QStringLiteral("40");
  station->click(Button::WriteTFM);
  EXPECT_EQ(aqStation.AqTaskStackTop, 0);
  EXPECT_EQ(platform.fakeDialogs().texts().back(), QStringLiteral("第2通道的满度值超出范围，未写入！"));

  // A wrong type queues nothing.
  station->click(Button::SetVAutoCheck);
  EXPECT_EQ(platform.fakeDialogs().texts().back(), QStringLiteral("请先设置电压型!"));
  EXPECT_EQ(aqStation.AqTaskStackTop, 0);
}

TEST_F(StationTest, MeterSocketsTakeOnlyTheAnswerToTheirPendingRequest) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetMA);
  EXPECT_EQ(meterV().sent.size(), 1);
  EXPECT_TRUE(meterV().sent[0].data.toHex(' ').endsWith("13 27 0e 00 00 00 00 00 01"));
  EXPECT_EQ(text(), QStringLiteral("等待换跳线帽..."));

  station->click(Button::AutoCheck);
  tick();                    // output values 20
  answerSerial(16, 39);
  tick();                    // the first reading
  ASSERT_EQ(meterM().sent.size(), 1);
  const std::array<int16_t, 8> counts{10000, 10000, 10000, 10000};
  struct Case {
    const char* what;
    QByteArray datagram;
    QString host;
    quint16 port;
  };
  QByteArray stale = meterReply(meterM(), 0x4C, counts);
  put16(stale, 6, static_cast<uint16_t>(u16(stale, 6) - 1));
  const Case ignored[] = {
      {"foreign sender", meterReply(meterM(), 0x4C, counts), kMeterM, 11001},
      {"foreign address", meterReply(meterM(), 0x4C, counts), QStringLiteral("127.0.0.9"), 11000},
      {"wrong kind", meterReply(meterM(), 0x4D), kMeterM, 11000},
      {"stale number", stale, kMeterM, 11000},
      {"short", meterReply(meterM(), 0x4C, counts).left(20), kMeterM, 11000},
  };
  for (const Case& c : ignored) {
    meterM().deliver(c.datagram, c.host, c.port);
    EXPECT_FALSE(sequencer().isEnabled()) << c.what;
    EXPECT_TRUE(station->display.row(Row::AQ_M_20, 0).isEmpty()) << c.what;
  }
  // The reading on the other meter's socket is not this request's answer.
  meterV().deliver(meterReply(meterM(), 0x4C, counts), kMeterV, 11000);
  EXPECT_FALSE(sequencer().isEnabled());

  meterM().deliver(meterReply(meterM(), 0x4C, counts), kMeterM, 11000);
  EXPECT_TRUE(sequencer().isEnabled());
  EXPECT_EQ(station->display.row(Row::AQ_M_20, 3), QStringLiteral("20.000"));
  EXPECT_EQ(station->display.outputs[0], QStringLiteral("20"));

  tick();
  meterM().deliver(meterReply(meterM(), 0x8C), kMeterM, 11000);  // a failure ends the task
  EXPECT_EQ(text(), QStringLiteral("读服务响应错误"));
  EXPECT_TRUE(sequencer().isEnabled());
}

TEST_F(StationTest, DeviceDatagramsEndATaskOnlyWithTheKindAndNumberOfTheRequest) {
  choice = {.network = true};
  aqStation.SerialMode = 0;
  openStation();
  aqStation.AqTaskStackTop = 0;
  station->AutoManual_Click(1);
  aqStation.AqType = 1;
  station->click(Button::ManualCheck10mA);
  EXPECT_EQ(runOrder(), (std::vector<int>{2, 10}));
  tick();
  const auto& sent = parts.wsckR_W->sent;
  ASSERT_FALSE(sent.isEmpty());
  const QByteArray request = sent.back().data;
  EXPECT_EQ(request.mid(10, 6).toHex(' '), "13 27 10 00 00 00");
  EXPECT_EQ(request.mid(18, 4).toHex(' '), "10 27 10 27");
  auto reply = [&](uint8_t head, int sequenceShift) {
    QByteArray d(12, '\0');
    put8(d, 0, head);
    put16(d, 6, static_cast<uint16_t>(u16(request, 6) + sequenceShift));
    return d;
  };
  const QString host = parts.wsckR_W->remoteHost();
  const quint16 port = parts.wsckR_W->remotePort();
  for (const QByteArray& d : {reply(0x4C, 0), reply(0x4D, -1), reply(0x4D, 0).left(7)}) {
    station->takeDatagram(d);
    EXPECT_FALSE(sequencer().isEnabled());
  }
  station->takeDatagram(reply(0x8D, 0));
  EXPECT_EQ(text(), QStringLiteral("写服务失败"));
  EXPECT_TRUE(sequencer().isEnabled());
  (void)host;
  (void)port;
}

TEST_F(StationTest, CalibrationWithALostZeroOutputAcknowledgementFailsAndWritesNothing) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetMA);
  station->click(Button::AutoAdjustM);
  const std::array<int16_t, 8> counts{2550, 2550, 2550, 2550};
  tick();  // zero output
  EXPECT_EQ(lastCode(), 34);
  EXPECT_EQ(u8(lastPayload(), 0), 0);
  expire();  // its acknowledgement never came
  for (int r = 0; r < 3; ++r) {
    tick();
    meterM().deliver(meterReply(meterM(), 0x4C, counts), kMeterM, 11000);
  }
  tick();  // full output
  EXPECT_EQ(u8(lastPayload(), 0), 1);
  answerSerial(34, 72);
  for (int r = 0; r < 3; ++r) {
    tick();
    meterM().deliver(meterReply(meterM(), 0x4C, {7650, 7650, 7650, 7650}), kMeterM, 11000);
  }
  const qsizetype framesBefore = parts.Comm1->written.size();
  tick();  // mode 2: not sent
  tick();  // mode 3: not sent
  EXPECT_EQ(parts.Comm1->written.size(), framesBefore);
  tick();  // the read-back
  EXPECT_EQ(lastCode(), 35);
  answerSerial(35, 134);
  EXPECT_EQ(text(), QStringLiteral("自动校准失败"));
  EXPECT_EQ(aqStation.AqAutoCalibrating, 0);
}

TEST_F(StationTest, CalibrationSucceedsOnlyWhenAllElevenStepsDo) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetMA);
  station->click(Button::AutoAdjustM);
  EXPECT_TRUE(aqStation.AqZeroMeasured[0].isEmpty());
  std::vector<QByteArray> blocks;
  for (int point = 0; point < 2; ++point) {
    tick();
    blocks.push_back(lastPayload());
    answerSerial(34, 72);
    for (int r = 0; r < 3; ++r) {
      tick();
      const int16_t c = static_cast<int16_t>(point == 0 ? 2550 + r : 7650);
      meterM().deliver(meterReply(meterM(), 0x4C, {c, c, c, c}), kMeterM, 11000);
    }
  }
  for (int w = 0; w < 2; ++w) {
    tick();
    blocks.push_back(lastPayload());
    answerSerial(34, 72);
  }
  EXPECT_EQ(text(), QStringLiteral("自动校准结束"));
  tick();
  answerSerial(35, 134);
  EXPECT_EQ(text(), QStringLiteral("自动校准成功"));
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(u8(blocks[2], 0), 2);
  EXPECT_EQ(i16(blocks[2], 1), 2 * 2552);  // twice the last raw reading
  EXPECT_EQ(u8(blocks[3], 0), 3);
  EXPECT_EQ(i16(blocks[3], 7), 2 * 7650);
  EXPECT_EQ(u16(blocks[3], 9), 0xFFFF);     // channel 4 does not exist
}

TEST_F(StationTest, VerificationSavesItsResultsOnlyWhenItSucceeds) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetVStyle);
  aqStation.AqVerify20V[0] = QStringLiteral("old");
  station->click(Button::SetVAutoCheck);
  EXPECT_FALSE(station->display.enabled[static_cast<size_t>(Button::AutoCheck)]);
  for (int point = 2; point >= 0; --point) {
    tick();
    if (point == 1) {
      expire();  // the 10 V write is lost: its readings are not shown
    } else {
      answerSerial(16, 39);
    }
    for (int r = 0; r < 5; ++r) {
      tick();
      const int16_t c = static_cast<int16_t>(point * 5000);
      meterV().deliver(meterReply(meterV(), 0x4C, {c, c, c, c}), kMeterV, 11000);
    }
  }
  EXPECT_EQ(text(), QStringLiteral("自动验证失败"));
  EXPECT_TRUE(station->display.row(Row::AQ_V_10, 0).isEmpty());
  EXPECT_EQ(station->display.row(Row::AQ_V_20, 0), QStringLiteral("20.000"));
  EXPECT_EQ(aqStation.AqVerify20V[0], QStringLiteral("old"));
  EXPECT_TRUE(station->display.enabled[static_cast<size_t>(Button::AutoCheck)]);

  // A run whose last reading is lost ends failed, buttons back.
  station->click(Button::SetVAutoCheck);
  for (int point = 2; point >= 0; --point) {
    tick();
    answerSerial(16, 39);
    for (int r = 0; r < 5; ++r) {
      tick();
      if (point == 0 && r == 4) {
        expire();
        continue;
      }
      const int16_t c = static_cast<int16_t>(point * 5000);
      meterV().deliver(meterReply(meterV(), 0x4C, {c, c, c, c}), kMeterV, 11000);
    }
  }
  EXPECT_EQ(text(), QStringLiteral("自动验证失败"));
  EXPECT_TRUE(station->display.enabled[static_cast<size_t>(Button::SetVAutoCheck)]);
  EXPECT_EQ(aqStation.AqVerify20V[0], QStringLiteral("old"));

  // A clean run saves the kind's three rows together.
  station->click(Button::SetVAutoCheck);
  for (int point = 2; point >= 0; --point) {
    tick();
    answerSerial(16, 39);
    for (int r = 0; r < 5; ++r) {
      tick();
      const int16_t c = static_cast<int16_t>(point * 5000);
      meterV().deliver(meterReply(meterV(), 0x4C, {c, c, c, c}), kMeterV, 11000);
    }
  }
  EXPECT_EQ(text(), QStringLiteral("自动验证成功"));
  EXPECT_EQ(aqStation.AqVerify20V[0], QStringLiteral("20.000"));
  EXPECT_EQ(aqStation.AqVerify10V[3], QStringLiteral("10.000"));
  EXPECT_EQ(aqStation.AqVerify0V[3], QStringLiteral("0.000"));
  EXPECT_TRUE(aqStation.AqVerify0V[4].isEmpty());
}

TEST_F(StationTest, AManualHighDqCheckReadsUntilStoppedThenReturnsEverythingToZero) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetDQStyle);
  station->AutoManual_Click(1);
  EXPECT_TRUE(station->display.enabled[static_cast<size_t>(Button::ManualCheckDQF)]);
  EXPECT_FALSE(station->display.enabled[static_cast<size_t>(Button::AutoCheck)]);
  station->click(Button::ManualCheckDQF);
  EXPECT_EQ(station->display.captions[static_cast<size_t>(Button::ManualCheckDQF)], QStringLiteral("停止"));
  EXPECT_EQ(runOrder(), (std::vector<int>{11, 12, 10}));
  tick();
  EXPECT_EQ(lastCode(), 14);
  EXPECT_EQ(u8(lastPayload(), 0), 0xFF);
  answerSerial(14, 13);
  tick();
  EXPECT_EQ(lastCode(), 41);
  EXPECT_EQ(u8(lastPayload(), 0), 0xFF);
  answerSerial(41, 9);
  for (int r = 0; r < 2; ++r) {
    tick();
    meterV().deliver(meterReply(meterV(), 0x4C, {10500, 10500, 10500, 10500}), kMeterV, 11000);
    EXPECT_EQ(runOrder(), (std::vector<int>{10}));  // each reading queues the next
  }
  EXPECT_EQ(station->display.row(Row::AQ_F_0, 2), QStringLiteral("21.000"));
  EXPECT_EQ(station->display.outputs[2], QStringLiteral("10"));
  EXPECT_EQ(aqStation.AqVerifyDqHigh[3], QStringLiteral("21.000"));

  station->click(Button::ManualCheckDQF);
  EXPECT_EQ(text(), QStringLiteral("已停止"));
  EXPECT_EQ(station->display.captions[static_cast<size_t>(Button::ManualCheckDQF)], QStringLiteral("高验证"));
  EXPECT_EQ(runOrder(), (std::vector<int>{11, 12, 2, 10}));
  tick();
  EXPECT_EQ(u8(lastPayload(), 0), 0x00);
  answerSerial(14, 13);
  tick();
  EXPECT_EQ(lastCode(), 41);
  EXPECT_EQ(u8(lastPayload(), 0), 0x00);
  answerSerial(41, 9);
  tick();
  EXPECT_EQ(lastCode(), 16);
  EXPECT_EQ(lastPayload(), QByteArray(32, '\0'));
}

TEST_F(StationTest, ANonNumericResultTurnsRedIsLoggedOnceAndTheCheckGoesOn) {
  openStation();
  station->display.row(Row::AQ_M_10, 0) = QStringLiteral("abc");
  station->display.row(Row::AQ_M_20, 0) = QStringLiteral("20.000");
  station->CheckMVDQ();
  station->CheckMVDQ();
  EXPECT_EQ(station->display.shade(Row::AQ_M_10, 0), aq::Shade::Red);
  EXPECT_EQ(station->display.shade(Row::AQ_M_20, 0), aq::Shade::White);
  EXPECT_EQ(logCount(QStringLiteral("CheckMVDQ(Form_AQ)")), 1);
}

}  // namespace
}  // namespace qlnf::test
