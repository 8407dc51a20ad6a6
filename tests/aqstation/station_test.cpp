// The station on the fake platform with a real device link: the hand-off,
// the task orders its buttons queue, which replies end a task, and how a
// calibration or a verification ends when a step fails.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "aqstation/station.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/transport_choice.h"
#include "link/serial_frame.h"
#include "link/station_port.h"
#include "support/fake_dialogs.h"
#include "support/fake_link_host.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/link_faces.h"
#include "support/link_parts.h"
#include "support/log_files.h"
#include "support/program_states.h"
#include "support/test_link.h"

namespace qlnf::test {
namespace {

using aq::Button;
using aq::idleCaption;
using aq::Row;

const QString kMeterM = QStringLiteral("127.0.0.5");
const QString kMeterV = QStringLiteral("127.0.0.6");

class StationTest : public ::testing::Test, public ProgramStates {
 protected:
  void SetUp() override {
    removeLogs();
    choice = {.serial = true};
    const FakePlatform::Mark before = platform.mark();
    link = makeTestLink(platform, host, choice, *this, &host);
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
        LinkFaces::station(*link), platform, device, aqStation, [this] { return choice.paused; },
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

  // The pending reading answered by the meter of its kind, every channel at
  // `count` (channels above maxIndex are ignored by the station).
  void reading(bool voltage, int16_t count) {
    FakeUdpSocket& m = voltage ? meterV() : meterM();
    m.deliver(meterReply(m, 0x4C, {count, count, count, count, count, count, count, count}),
              voltage ? kMeterV : kMeterM, 11000);
  }
  void reading(bool voltage, const std::array<int16_t, 8>& counts) {
    FakeUdpSocket& m = voltage ? meterV() : meterM();
    m.deliver(meterReply(m, 0x4C, counts), voltage ? kMeterV : kMeterM, 11000);
  }
  // Runs the current or voltage verification just started: each point's
  // write acknowledged (or left to its time-out when `lost` says so), its
  // five readings at `counts(point)`.
  void runVerification(bool voltage, const std::function<int16_t(int)>& counts,
                       const std::function<bool(int)>& lost = [](int) { return false; }) {
    for (int point = 2; point >= 0; --point) {
      tick();
      if (lost(point)) {
        expire();
      } else {
        answerSerial(16, 39);
      }
      for (int r = 0; r < 5; ++r) {
        tick();
        reading(voltage, counts(point));
      }
    }
  }
  // The modes of the zero/full frames written from `from` on.
  std::vector<int> zeroFullModes(qsizetype from) const {
    std::vector<int> modes;
    for (qsizetype i = from; i < parts.Comm1->written.size(); ++i)
      if (u8(parts.Comm1->written[i], 2) == 34) modes.push_back(u8(parts.Comm1->written[i], 3));
    return modes;
  }
  // The device's answer on the network to the last request it was sent:
  // 0x4D a write acknowledged, 0x8D refused, 0x4C a read with `data`.
  void answerNet(uint8_t head, const QByteArray& data = {}) {
    const QByteArray& request = parts.wsckR_W->sent.back().data;
    QByteArray d(12, '\0');
    put8(d, 0, head);
    put16(d, 6, u16(request, 6));
    station->takeDatagram(d + data);
  }
  // The zero/full block of the last device request, either transport.
  QByteArray lastBlock() const {
    return aqStation.SerialMode != 0 ? lastPayload() : parts.wsckR_W->sent.back().data.mid(18);
  }
  // A current calibration run until its zero values have left the port,
  // unanswered yet.
  void calibrateUntilTheZeroValuesAreSent() {
    if (aqStation.SerialMode != 0) {
      setUp(Button::SetMA);
    } else {
      aqStation.AqType = 1;
      aqStation.AqCalibratedKind = 1;
    }
    station->click(Button::AutoAdjustM);
    for (int point = 0; point < 2; ++point) {
      tick();
      if (aqStation.SerialMode != 0) {
        answerSerial(34, 72);
      } else {
        answerNet(0x4D);
      }
      for (int r = 0; r < 3; ++r) {
        tick();
        reading(false, int16_t(point == 0 ? 2550 : 7650));
      }
    }
    tick();
    ASSERT_EQ(u8(lastBlock(), 0), 2);
  }
  // The same until its zero values are acknowledged, its full values not
  // yet sent.
  void calibrateUntilTheZeroValuesAreWritten() {
    calibrateUntilTheZeroValuesAreSent();
    answerSerial(34, 72);
  }
  void toNetwork() {
    choice = {.network = true};
    aqStation.SerialMode = 0;
  }
  // A current verification started over a saved result ("20.001" for the
  // 20 mA point of channel 1): the first point written, one reading in.
  void startVerificationWithASavedResult() {
    aqStation.AqVerify20mA[1] = QStringLiteral("20.001");
    station->click(Button::AutoCheck);
    tick();
    answerSerial(16, 39);
    tick();
    reading(false, int16_t(10000));
  }
  bool enabled(Button b) const { return station->display.enabled[static_cast<size_t>(b)]; }
  const QString& caption(Button b) const { return station->display.captions[static_cast<size_t>(b)]; }

  FakePlatform platform;
  FakeLinkHost host;
  TransportChoice choice;
  FakePlatform::LinkParts parts;
  std::shared_ptr<DeviceLink> link;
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
  // The run ends before the next is taken: a change of mode ends it.
  station->AutoManual_Click(1);
  station->AutoManual_Click(0);
  aqStation.SerialMode = 0;
  station->click(Button::AutoAdjustM);
  EXPECT_EQ(runOrder(), (std::vector<int>{18, 10, 10, 10, 18, 10, 10, 10, 18, 18, 5}));
  aqStation.AqTaskStackTop = 0;
  station->AutoManual_Click(1);
  station->AutoManual_Click(0);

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

// Success needs every step acknowledged and the table read back to hold
// the values written (one count either way); a device that acknowledges and
// keeps nothing is not calibrated.
TEST_F(StationTest, CalibrationSucceedsOnlyWhenAllElevenStepsDo) {
  struct Case {
    const char* what;
    std::function<void(QByteArray& table)> device;  // what it makes of the written table
    QString text;
    QString logged;  // a log line naming the channel, or empty
  };
  const Case cases[] = {
      {"keeps what it is sent", [](QByteArray&) {}, QStringLiteral("自动校准成功"), QString()},
      {"keeps nothing", [](QByteArray& t) { t.fill('\0'); }, QStringLiteral("自动校准失败"),
       QStringLiteral("自动校准失败：第0通道读回的零点值0.000与写入的5.104不符")},
      {"one count off", [](QByteArray& t) { put16(t, 96 + 2, static_cast<uint16_t>(2 * 7650 + 1)); },
       QStringLiteral("自动校准成功"), QString()},
      {"two counts off on channel 3",
       [](QByteArray& t) { put16(t, 96 + 6, static_cast<uint16_t>(2 * 7650 - 2)); },
       QStringLiteral("自动校准失败"), QStringLiteral("自动校准失败：第3通道读回的满度值15.298与写入的15.300不符")},
  };
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetMA);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    removeLogs();
    station->click(Button::AutoAdjustM);
    EXPECT_TRUE(aqStation.AqZeroMeasured[0].isEmpty());
    std::vector<QByteArray> blocks;
    for (int point = 0; point < 2; ++point) {
      tick();
      blocks.push_back(lastPayload());
      answerSerial(34, 72);
      for (int r = 0; r < 3; ++r) {
        tick();
        const int16_t n = static_cast<int16_t>(point == 0 ? 2550 + r : 7650);
        meterM().deliver(meterReply(meterM(), 0x4C, {n, n, n, n}), kMeterM, 11000);
      }
    }
    for (int w = 0; w < 2; ++w) {
      tick();
      blocks.push_back(lastPayload());
      answerSerial(34, 72);
    }
    EXPECT_EQ(text(), QStringLiteral("自动校准结束"));
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(u8(blocks[2], 0), 2);
    EXPECT_EQ(i16(blocks[2], 1), 2 * 2552);  // twice the last raw reading
    EXPECT_EQ(u8(blocks[3], 0), 3);
    EXPECT_EQ(i16(blocks[3], 7), 2 * 7650);
    EXPECT_EQ(u16(blocks[3], 9), 0xFFFF);     // channel 4 does not exist

    // The device's table: the current zero and full values it was sent.
    QByteArray table(127, '\0');
    for (int k = 0; k < 4; ++k) {
      put16(table, 64 + 2 * k, u16(blocks[2], 1 + 2 * k));
      put16(table, 96 + 2 * k, u16(blocks[3], 1 + 2 * k));
    }
    c.device(table);
    tick();
    EXPECT_EQ(lastCode(), 35);
    answerSerial(35, table);
    EXPECT_EQ(text(), c.text);
    EXPECT_EQ(aqStation.AqAutoCalibrating, 0);
    EXPECT_TRUE(enabled(Button::AutoAdjustM));
    if (!c.logged.isEmpty()) {
      EXPECT_EQ(logCount(c.logged), 1);
    }
    EXPECT_EQ(logCount(QStringLiteral("读回")), c.logged.isEmpty() ? 0 : 1);
    // Both values were acknowledged: nothing is half written.
    EXPECT_EQ(logCount(QStringLiteral("满度未写入")), 0);
  }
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

TEST_F(StationTest, StepsThatCouldNotBeSentFailTheirRunAndChangeNothing) {
  openStation();
  aqStation.AqTaskStackTop = 0;

  // The port goes away at the start of a voltage verification: its writes
  // never leave, while the meter still reads whatever the outputs do.
  setUp(Button::SetVStyle);
  aqStation.AqVerify20V[0] = QStringLiteral("19.990");
  aqStation.AqVerify0V[0] = QStringLiteral("0.010");
  station->click(Button::SetVAutoCheck);
  parts.Comm1->lose();
  const qsizetype frames = parts.Comm1->written.size();
  runVerification(true, [](int) { return int16_t(7000); }, [](int) { return true; });
  EXPECT_EQ(parts.Comm1->written.size(), frames);
  EXPECT_EQ(text(), QStringLiteral("自动验证失败"));
  EXPECT_EQ(aqStation.AqVerify20V[0], QStringLiteral("19.990"));
  EXPECT_EQ(aqStation.AqVerify0V[0], QStringLiteral("0.010"));
  EXPECT_TRUE(station->display.row(Row::AQ_V_20, 0).isEmpty());
  EXPECT_TRUE(enabled(Button::SetVAutoCheck));

  // A calibration on the lost port: no zero or full values are written and
  // the run ends failed, not on a bare time-out.
  aqStation.AqType = 1;
  aqStation.AqCalibratedKind = 1;
  station->click(Button::AutoAdjustM);
  for (int point = 0; point < 2; ++point) {
    tick();
    expire();
    for (int r = 0; r < 3; ++r) {
      tick();
      reading(false, int16_t(point == 0 ? 2550 : 7650));
    }
  }
  tick();  // the zero values: not even built
  tick();  // the full values
  tick();  // the read-back
  expire();
  EXPECT_EQ(parts.Comm1->written.size(), frames);
  EXPECT_EQ(text(), QStringLiteral("自动校准失败"));
  EXPECT_EQ(aqStation.AqAutoCalibrating, 0);
  EXPECT_EQ(aqStation.AqTaskStackTop, 0);
}

TEST_F(StationTest, ClosingMidRunEndsTheRunAndTheNextOpeningStartsClean) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  calibrateUntilTheZeroValuesAreWritten();
  const qsizetype boxes = platform.fakeDialogs().texts().size();
  station->close();
  ASSERT_EQ(platform.fakeDialogs().texts().size(), boxes + 1);
  EXPECT_EQ(platform.fakeDialogs().texts().back(), QStringLiteral("AQ零点已写入、满度未写入，请重新校准"));
  EXPECT_EQ(logCount(QStringLiteral("AQ零点已写入、满度未写入，请重新校准")), 1);
  EXPECT_EQ(logCount(QStringLiteral("自动校准失败")), 1);
  EXPECT_EQ(aqStation.AqAutoCalibrating, 0);
  EXPECT_TRUE(aqStation.AqFullMeasured[0].isEmpty());

  // The next opening reads the types and the table, and nothing of the run.
  openStation();
  EXPECT_EQ(runOrder(), (std::vector<int>{3, 5}));
  const qsizetype from = parts.Comm1->written.size();
  tick();
  answerSerial(39, 55);
  tick();
  answerSerial(35, 134);
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_EQ(parts.Comm1->written.size(), from + 2);
  EXPECT_TRUE(zeroFullModes(from).empty());

  // A verification closed half way: its tasks and readings go, its saved
  // results stay, and no box is shown.
  startVerificationWithASavedResult();
  station->close();
  EXPECT_EQ(platform.fakeDialogs().texts().size(), boxes + 1);
  EXPECT_EQ(logCount(QStringLiteral("自动验证失败")), 1);
  EXPECT_EQ(aqStation.AqVerify20mA[1], QStringLiteral("20.001"));
  openStation();
  EXPECT_EQ(runOrder(), (std::vector<int>{3, 5}));
  EXPECT_TRUE(enabled(Button::AutoCheck));

  // Closing with no run going says nothing.
  station->close();
  EXPECT_EQ(platform.fakeDialogs().texts().size(), boxes + 1);
  EXPECT_EQ(logCount(QStringLiteral("Form_Unload")), 3);
}

// Switching to manual cuts a run short like a close does: the run fails,
// nothing of it is sent afterwards, and a half-written calibration says so.
TEST_F(StationTest, SwitchingTheModeMidRunEndsTheRunAndSendsNothingMoreOfIt) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  calibrateUntilTheZeroValuesAreWritten();
  const qsizetype boxes = platform.fakeDialogs().texts().size();
  station->AutoManual_Click(1);
  EXPECT_EQ(station->display.Text1, QStringLiteral("自动校准失败"));
  ASSERT_EQ(platform.fakeDialogs().texts().size(), boxes + 1);
  EXPECT_EQ(platform.fakeDialogs().texts().back(), QStringLiteral("AQ零点已写入、满度未写入，请重新校准"));
  EXPECT_EQ(logCount(QStringLiteral("自动校准失败：校准中切换了手动/自动")), 1);
  EXPECT_EQ(aqStation.AqAutoCalibrating, 0);
  EXPECT_TRUE(runOrder().empty());
  const qsizetype from = parts.Comm1->written.size();
  for (int i = 0; i < 5; ++i) tick();
  EXPECT_EQ(parts.Comm1->written.size(), from);

  // A verification: it fails, its saved results stay, no box.
  station->AutoManual_Click(0);
  startVerificationWithASavedResult();
  station->AutoManual_Click(1);
  EXPECT_EQ(station->display.Text1, QStringLiteral("自动验证失败"));
  EXPECT_EQ(logCount(QStringLiteral("自动验证失败：验证中切换了手动/自动")), 1);
  EXPECT_EQ(platform.fakeDialogs().texts().size(), boxes + 1);
  EXPECT_EQ(aqStation.AqVerify20mA[1], QStringLiteral("20.001"));
  EXPECT_TRUE(runOrder().empty());

  // Switching with no run going only stops, as before.
  station->AutoManual_Click(0);
  EXPECT_EQ(station->display.Text1, QStringLiteral("已停止"));
}

TEST_F(StationTest, RunButtonsPressedDuringARunAreRefusedAndReadingsKeepTheRunsKind) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetVStyle);
  aqStation.AqVerify0mA[0] = QStringLiteral("0.001");
  station->click(Button::SetVAutoCheck);
  tick();
  answerSerial(16, 39);
  tick();
  reading(true, int16_t(10000));
  const std::vector<int> queued = runOrder();
  const qsizetype questions = platform.fakeDialogs().texts().size();
  const Button refused[] = {Button::SetMA,     Button::SetVStyle,     Button::SetDQStyle,
                            Button::AutoAdjustV, Button::AutoAdjustM, Button::AutoCheck,
                            Button::SetVAutoCheck, Button::DQAutoCheck};
  for (Button b : refused) {
    // Off for the run's length; a press that still comes is refused in words.
    EXPECT_FALSE(enabled(b)) << aq::buttonName(b);
    station->click(b);
    EXPECT_EQ(text(), QStringLiteral("自动校准或验证进行中，请稍候")) << aq::buttonName(b);
  }
  EXPECT_EQ(platform.fakeDialogs().texts().size(), questions);
  EXPECT_EQ(runOrder(), queued);
  EXPECT_EQ(aqStation.AqType, 2);
  EXPECT_EQ(aqStation.AqVerifyKind, 2);

  // The rest of the run: readings filed under voltage only.
  for (int r = 1; r < 5; ++r) {
    tick();
    reading(true, int16_t(10000));
  }
  for (int point = 1; point >= 0; --point) {
    tick();
    answerSerial(16, 39);
    for (int r = 0; r < 5; ++r) {
      tick();
      reading(true, int16_t(point * 5000));
    }
  }
  EXPECT_EQ(text(), QStringLiteral("自动验证成功"));
  for (Button b : refused) EXPECT_TRUE(enabled(b)) << aq::buttonName(b);
  EXPECT_EQ(aqStation.AqVerify0V[0], QStringLiteral("0.000"));
  EXPECT_EQ(aqStation.AqVerify20V[3], QStringLiteral("20.000"));
  EXPECT_EQ(aqStation.AqVerify0mA[0], QStringLiteral("0.001"));
  EXPECT_TRUE(station->display.row(Row::AQ_M_0, 0).isEmpty());

  // With the run over the set-up is taken again.
  station->click(Button::SetMA);
  EXPECT_EQ(platform.fakeDialogs().texts().size(), questions + 1);
}

TEST_F(StationTest, DqVerificationSwitchesHighThenLowAndFailsAPointWithAFailedWrite) {
  struct Case {
    const char* what;
    int lostTask;  // the high point's write left to its time-out: 11, 12 or 0
    int16_t high;  // counts of the readings
    QString text;
    QString savedHigh;
  };
  const Case cases[] = {
      {"all good", 0, 10500, QStringLiteral("自动验证成功"), QStringLiteral("21.000")},
      {"the DQ write lost", 11, 10500, QStringLiteral("自动验证失败"), QStringLiteral("old")},
      {"the AQ-to-DQ write lost", 12, 10500, QStringLiteral("自动验证失败"), QStringLiteral("old")},
      {"high level out of range", 0, 12000, QStringLiteral("自动验证失败：第0通道的高电平读数24.000超出范围"),
       QStringLiteral("24.000")},
  };
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetDQStyle);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    aqStation.AqVerifyDqHigh[0] = QStringLiteral("old");
    station->display.row(Row::AQ_F_0, 0).clear();
    station->click(Button::DQAutoCheck);
    EXPECT_EQ(runOrder(), (std::vector<int>{11, 12, 10, 10, 10, 10, 10, 11, 12, 10, 10, 10, 10, 10}));
    const qsizetype from = parts.Comm1->written.size();
    for (int point = 1; point >= 0; --point) {
      for (int code : {11, 12}) {
        tick();
        if (point == 1 && code == c.lostTask) {
          expire();
        } else {
          answerSerial(code == 11 ? 14 : 41, code == 11 ? 13 : 9);
        }
      }
      for (int r = 0; r < 5; ++r) {
        tick();
        reading(true, int16_t(point == 1 ? c.high : -1000));
        if (point == 0 || c.lostTask == 0) {
          EXPECT_EQ(station->display.outputs[0], point == 1 ? QStringLiteral("10") : QStringLiteral("0"));
        }
      }
    }
    std::vector<std::pair<int, int>> writes;  // code and byte
    for (qsizetype i = from; i < parts.Comm1->written.size(); ++i)
      writes.push_back({u8(parts.Comm1->written[i], 2), u8(parts.Comm1->written[i], 3)});
    EXPECT_EQ(writes, (std::vector<std::pair<int, int>>{{14, 0xFF}, {41, 0xFF}, {14, 0}, {41, 0}}));
    EXPECT_EQ(text(), c.text);
    EXPECT_EQ(aqStation.AqVerifyDqHigh[0], c.savedHigh);
    EXPECT_EQ(station->display.row(Row::AQ_T_0, 3), QStringLiteral("-2.000"));
    EXPECT_EQ(station->display.row(Row::AQ_F_0, 0).isEmpty(), c.lostTask != 0);
    if (c.lostTask == 0) {
      EXPECT_EQ(station->display.shade(Row::AQ_F_0, 0), c.high == 10500 ? aq::Shade::White : aq::Shade::Red);
      EXPECT_EQ(aqStation.AqVerifyDqLow[2], QStringLiteral("-2.000"));
    }
    EXPECT_TRUE(enabled(Button::DQAutoCheck));
  }
}

TEST_F(StationTest, AChannelOutOfRangeFailsCalibrationWithoutWritesAndVerificationWithItsReadingsSaved) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetMA);
  // Channel 2 at 60 % gain: 3.000 mA at zero, 9.300 at full, 14.400 at most.
  auto counts = [](int16_t good, int16_t weak) { return std::array<int16_t, 8>{good, good, weak, good}; };
  station->click(Button::AutoAdjustM);
  const qsizetype from = parts.Comm1->written.size();
  for (int point = 0; point < 2; ++point) {
    tick();
    answerSerial(34, 72);
    for (int r = 0; r < 3; ++r) {
      tick();
      reading(false, point == 0 ? counts(2550, 1500) : counts(7650, 4650));
    }
  }
  tick();  // the zero values: refused, and the run ends there
  EXPECT_EQ(zeroFullModes(from), (std::vector<int>{0, 1}));
  EXPECT_EQ(text(), QStringLiteral("自动校准失败：第2通道的零点读数3.000超出范围"));
  EXPECT_EQ(logCount(QStringLiteral("第2通道的零点读数3.000超出范围")), 1);
  EXPECT_TRUE(runOrder().empty());
  EXPECT_EQ(aqStation.AqAutoCalibrating, 0);
  EXPECT_TRUE(enabled(Button::AutoAdjustM));
  // The zero and full rows show what the run measured, the weak channel red.
  EXPECT_EQ(station->display.row(Row::AQZ_M, 2), QStringLiteral("3.000"));
  EXPECT_EQ(station->display.row(Row::AQF_M, 2), QStringLiteral("9.300"));
  EXPECT_EQ(station->display.row(Row::AQZ_M, 0), QStringLiteral("5.100"));
  EXPECT_EQ(station->display.shade(Row::AQZ_M, 2), aq::Shade::Red);
  EXPECT_EQ(station->display.shade(Row::AQF_M, 2), aq::Shade::Red);
  EXPECT_EQ(station->display.shade(Row::AQZ_M, 0), aq::Shade::White);
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_EQ(parts.Comm1->written.size(), from + 2);  // the two outputs only
  // "写零满" does not write the red boxes by hand.
  station->AutoManual_Click(1);
  station->click(Button::WriteTFM);
  EXPECT_EQ(platform.fakeDialogs().texts().back(), QStringLiteral("第2通道的零点值超出范围，未写入！"));
  EXPECT_TRUE(runOrder().empty());
  station->AutoManual_Click(0);

  aqStation.AqVerify20mA[0] = QStringLiteral("old");
  station->click(Button::AutoCheck);
  for (int point = 2; point >= 0; --point) {
    tick();
    answerSerial(16, 39);
    for (int r = 0; r < 5; ++r) {
      tick();
      const int16_t c = static_cast<int16_t>(point * 5000);
      reading(false, counts(c, point == 2 ? 7200 : c));
    }
  }
  EXPECT_EQ(text(), QStringLiteral("自动验证失败：第2通道的20mA读数14.400超出范围"));
  EXPECT_EQ(logCount(QStringLiteral("第2通道的20mA读数14.400超出范围")), 1);
  EXPECT_TRUE(enabled(Button::AutoCheck));
  EXPECT_EQ(station->display.row(Row::AQ_M_20, 2), QStringLiteral("14.400"));
  EXPECT_EQ(station->display.shade(Row::AQ_M_20, 2), aq::Shade::Red);
  EXPECT_EQ(aqStation.AqVerify20mA[2], QStringLiteral("14.400"));
  EXPECT_EQ(aqStation.AqVerify20mA[0], QStringLiteral("20.000"));
}

TEST_F(StationTest, ManualAdjustmentOutputsItsPointAndShowsEveryReadingUntilStopped) {
  struct Case {
    Button button, setUp;
    int mode;
    Row row;
    bool voltage;
    int16_t count;
    const char* text;
  };
  const Case cases[] = {
      {Button::ManualAdjustM, Button::SetMA, 0, Row::AQZ_M, false, 2550, "5.100"},
      {Button::ManualAdjustMF, Button::SetMA, 1, Row::AQF_M, false, 7650, "15.300"},
      {Button::ManualAdjustV, Button::SetVStyle, 0, Row::AQZ_V, true, 3000, "6.000"},
      {Button::ManualAdjustVF, Button::SetVStyle, 1, Row::AQF_V, true, -3, "-0.006"},
  };
  openStation();
  aqStation.AqTaskStackTop = 0;
  station->AutoManual_Click(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(aq::buttonName(c.button));
    if (aqStation.AqType != (c.voltage ? 2 : 1)) setUp(c.setUp);
    station->click(c.button);
    EXPECT_EQ(caption(c.button), QStringLiteral("停止"));
    EXPECT_EQ(runOrder(), (std::vector<int>{34, 10}));
    tick();
    EXPECT_EQ(lastCode(), 34);
    EXPECT_EQ(u8(lastPayload(), 0), c.mode);
    answerSerial(34, 72);
    for (int r = 0; r < 2; ++r) {
      tick();
      reading(c.voltage, c.count);
      EXPECT_EQ(runOrder(), (std::vector<int>{10}));  // each reading queues the next
    }
    EXPECT_EQ(station->display.row(c.row, 3), QString::fromLatin1(c.text));
    EXPECT_TRUE(station->display.outputs[0].isEmpty());
    EXPECT_TRUE(aqStation.AqVerify0mA[0].isEmpty() && aqStation.AqVerify0V[0].isEmpty());

    station->click(c.button);
    EXPECT_EQ(caption(c.button), idleCaption(c.button));
    EXPECT_EQ(text(), QStringLiteral("已停止"));
    EXPECT_EQ(runOrder(), (std::vector<int>{2, 10}));
    tick();
    EXPECT_EQ(lastCode(), 16);
    EXPECT_EQ(lastPayload(), QByteArray(32, '\0'));
    answerSerial(16, 39);
    tick();
    reading(c.voltage, int16_t(1));  // after the stop: ignored, nothing queued
    EXPECT_EQ(station->display.row(c.row, 3), QString::fromLatin1(c.text));
    EXPECT_EQ(aqStation.AqTaskStackTop, 0);
  }
}

TEST_F(StationTest, ManualChecksDriveTheirPointAndFileEveryReadingInTheirRow) {
  struct Case {
    Button button, setUp;
    int point;
    Row row;
    AqVerifyTexts AqStationState::*saved;
    int16_t count;
    const char* text;
  };
  const Case cases[] = {
      {Button::ManualCheckM, Button::SetMA, 0, Row::AQ_M_0, &AqStationState::AqVerify0mA, 5, "0.010"},
      {Button::ManualCheck10mA, Button::SetMA, 1, Row::AQ_M_10, &AqStationState::AqVerify10mA, 5001, "10.002"},
      {Button::ManualCheck20mA, Button::SetMA, 2, Row::AQ_M_20, &AqStationState::AqVerify20mA, 10000, "20.000"},
      {Button::ManualCheckV, Button::SetVStyle, 0, Row::AQ_V_5, &AqStationState::AqVerify0V, -5, "-0.010"},
      {Button::ManualCheck10V, Button::SetVStyle, 1, Row::AQ_V_10, &AqStationState::AqVerify10V, 4999, "9.998"},
      {Button::ManualCheck20V, Button::SetVStyle, 2, Row::AQ_V_20, &AqStationState::AqVerify20V, 10010, "20.020"},
      {Button::ManualCheckDQ, Button::SetDQStyle, 0, Row::AQ_T_0, &AqStationState::AqVerifyDqLow, -1000, "-2.000"},
      {Button::ManualCheckDQF, Button::SetDQStyle, 1, Row::AQ_F_0, &AqStationState::AqVerifyDqHigh, 10500, "21.000"},
  };
  openStation();
  aqStation.AqTaskStackTop = 0;
  station->AutoManual_Click(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(aq::buttonName(c.button));
    const bool dq = c.setUp == Button::SetDQStyle;
    const int kind = c.setUp == Button::SetMA ? 1 : c.setUp == Button::SetVStyle ? 2 : 3;
    if (aqStation.AqType != kind) setUp(c.setUp);
    station->click(c.button);
    EXPECT_EQ(runOrder(), dq ? (std::vector<int>{11, 12, 10}) : (std::vector<int>{2, 10}));
    tick();
    if (dq) {
      EXPECT_EQ(lastCode(), 14);
      EXPECT_EQ(u8(lastPayload(), 0), c.point == 1 ? 0xFF : 0x00);
      answerSerial(14, 13);
      tick();
      EXPECT_EQ(lastCode(), 41);
      answerSerial(41, 9);
    } else {
      EXPECT_EQ(lastCode(), 16);
      EXPECT_EQ(i16(lastPayload(), 6), c.point * 10000);
      EXPECT_EQ(i16(lastPayload(), 8), 0);  // channel 4 does not exist
      answerSerial(16, 39);
    }
    tick();
    reading(kind != 1, c.count);
    EXPECT_EQ(runOrder(), (std::vector<int>{10}));
    EXPECT_EQ(station->display.row(c.row, 2), QString::fromLatin1(c.text));
    EXPECT_EQ((aqStation.*c.saved)[2], QString::fromLatin1(c.text));
    EXPECT_EQ(station->display.outputs[2], QString::number(c.point * 10));

    station->click(c.button);
    EXPECT_EQ(runOrder(), c.button == Button::ManualCheckDQF ? (std::vector<int>{11, 12, 2, 10})
                                                             : (std::vector<int>{2, 10}));
    aqStation.AqTaskStackTop = 0;
  }
  // A check of the wrong kind only says so.
  station->click(Button::ManualCheck10mA);
  EXPECT_EQ(platform.fakeDialogs().texts().back(), QStringLiteral("请先设置电流型!"));
  EXPECT_EQ(caption(Button::ManualCheck10mA), QStringLiteral("验证10"));
  EXPECT_EQ(aqStation.AqTaskStackTop, 0);
}

TEST_F(StationTest, AnEmptyStackAfterATimeOutGivesTheVerifyButtonsBackInAutomaticModeOnly) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  for (Button b : {Button::AutoCheck, Button::SetVAutoCheck, Button::DQAutoCheck})
    station->display.enabled[static_cast<size_t>(b)] = false;
  station->display.row(Row::AQ_M_20, 0) = QStringLiteral("19.000");
  tick();  // no time-out shown: nothing
  EXPECT_FALSE(enabled(Button::AutoCheck));
  EXPECT_EQ(station->display.shade(Row::AQ_M_20, 0), aq::Shade::Default);
  expire();
  EXPECT_EQ(text(), QStringLiteral("通讯超时"));
  tick();
  for (Button b : {Button::AutoCheck, Button::SetVAutoCheck, Button::DQAutoCheck}) EXPECT_TRUE(enabled(b));
  EXPECT_EQ(station->display.shade(Row::AQ_M_20, 0), aq::Shade::Red);

  station->AutoManual_Click(1);
  station->display.row(Row::AQ_M_10, 0) = QStringLiteral("10.000");
  station->Timer2_Timer();
  tick();
  EXPECT_FALSE(enabled(Button::AutoCheck));
  EXPECT_EQ(station->display.shade(Row::AQ_M_10, 0), aq::Shade::Default);
}

TEST_F(StationTest, SavedResultsAreShownAtTheFirstOpeningAfterAMirrorImportOnly) {
  struct Shown {
    AqVerifyTexts AqStationState::*saved;
    Row row;
    int channel;
    const char* text;
  };
  const Shown shown[] = {
      {&AqStationState::AqVerify0mA, Row::AQ_M_0, 0, "0.002"},
      {&AqStationState::AqVerify10mA, Row::AQ_M_10, 1, "10.010"},
      {&AqStationState::AqVerify20mA, Row::AQ_M_20, 3, "19.990"},
      {&AqStationState::AqVerify0V, Row::AQ_V_5, 2, "0.050"},
      {&AqStationState::AqVerify10V, Row::AQ_V_10, 0, "9.950"},
      {&AqStationState::AqVerify20V, Row::AQ_V_20, 1, "20.020"},
      {&AqStationState::AqVerifyDqLow, Row::AQ_T_0, 3, "-2.100"},
      {&AqStationState::AqVerifyDqHigh, Row::AQ_F_0, 0, "21.500"},
  };
  for (const Shown& s : shown) (aqStation.*s.saved)[static_cast<size_t>(s.channel)] = QString::fromLatin1(s.text);
  aqStation.AqVerify20mA[4] = QStringLiteral("20.000");  // a channel the device does not have
  aqStation.MirrorLoaded = -1;
  openStation();
  for (const Shown& s : shown)
    EXPECT_EQ(station->display.row(s.row, s.channel), QString::fromLatin1(s.text)) << s.text;
  EXPECT_TRUE(station->display.row(Row::AQ_M_0, 1).isEmpty());
  EXPECT_TRUE(station->display.row(Row::AQ_M_20, 4).isEmpty());
  EXPECT_EQ(aqStation.MirrorLoaded, 0);

  station->close();
  openStation();
  for (const Shown& s : shown) {
    EXPECT_TRUE(station->display.row(s.row, s.channel).isEmpty()) << s.text;
    EXPECT_EQ((aqStation.*s.saved)[static_cast<size_t>(s.channel)], QString::fromLatin1(s.text));
  }
}

// Zero values that left the port may be in the device, answered or not: the
// full values then do not follow, and wherever the run ends the operator is
// told that the device may hold zero values without their full values.
TEST_F(StationTest, AZeroWriteNotAcknowledgedStopsTheFullWriteAndWarnsWhereverTheRunEnds) {
  enum class End { OwnEnd, Close, ModeSwitch };
  struct Case {
    const char* what;
    bool network;
    uint8_t answer;  // to the zero write: 0 none (its time-out), else the head of the reply
    End end;
    QString text;
  };
  const QString warning = QStringLiteral("AQ零点已写入、满度未写入，请重新校准");
  const Case cases[] = {
      {"left unanswered on the line", false, 0, End::OwnEnd, QStringLiteral("自动校准失败")},
      {"refused on the network", true, 0x8D, End::OwnEnd, QStringLiteral("自动校准失败")},
      {"closed while on the line", false, 0, End::Close, QString()},
      {"cut short by '手动' while on the line", true, 0, End::ModeSwitch, QStringLiteral("自动校准失败")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    removeLogs();
    if (c.network) toNetwork();
    openStation();
    aqStation.AqTaskStackTop = 0;
    calibrateUntilTheZeroValuesAreSent();
    const qsizetype boxes = platform.fakeDialogs().texts().size();
    const qsizetype serialFrames = parts.Comm1->written.size();
    const qsizetype datagrams = parts.wsckR_W->sent.size();
    if (c.end == End::OwnEnd) {
      if (c.answer == 0) {
        expire();
      } else {
        answerNet(c.answer);
        EXPECT_EQ(text(), QStringLiteral("写服务失败"));
      }
      tick();  // the full values: not sent
      EXPECT_EQ(parts.Comm1->written.size(), serialFrames);
      EXPECT_EQ(parts.wsckR_W->sent.size(), datagrams);
      tick();  // the table read back
      if (c.network) {
        answerNet(0x4C, QByteArray(112, '\0'));
      } else {
        EXPECT_EQ(lastCode(), 35);
        answerSerial(35, 134);
      }
    } else if (c.end == End::Close) {
      station->close();
    } else {
      station->AutoManual_Click(1);
    }
    if (!c.text.isEmpty()) {
      EXPECT_EQ(text(), c.text);
    }
    ASSERT_EQ(platform.fakeDialogs().texts().size(), boxes + 1);
    EXPECT_EQ(platform.fakeDialogs().texts().back(), warning);
    EXPECT_EQ(logCount(warning), 1);
    EXPECT_EQ(aqStation.AqAutoCalibrating, 0);
    EXPECT_TRUE(runOrder().empty());
    station->close();
    choice = {.serial = true};
    aqStation.SerialMode = -1;
  }
}

// "写零满" writes the values checked at its press as one pair: the zero
// values, then the full values only once the zero values were acknowledged,
// and says success only when both were.
TEST_F(StationTest, WriteZeroFullHasOneVerdictForThePair) {
  struct Case {
    const char* what;
    bool zeroLost, fullLost, portLost;
    std::vector<int> modes;
    QString text;
    bool warned;
  };
  const Case cases[] = {
      {"both acknowledged", false, false, false, {2, 3}, QStringLiteral("写AQ零点满度成功"), false},
      {"the zero write lost", true, false, false, {2}, QStringLiteral("写AQ零点满度失败"), true},
      {"the full write lost", false, true, false, {2, 3}, QStringLiteral("写AQ零点满度失败"), true},
      {"nothing could be sent", false, false, true, {}, QStringLiteral("写AQ零点满度失败"), false},
  };
  const QString warning = QStringLiteral("AQ零点已写入、满度未写入，请重新校准");
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetVStyle);
  station->AutoManual_Click(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    removeLogs();
    for (int k = 0; k <= 3; ++k) {
      station->display.row(Row::AQZ_V, k) = QStringLiteral("5.500");
      station->display.row(Row::AQF_V, k) = QStringLiteral("16.500");
    }
    const qsizetype boxes = platform.fakeDialogs().texts().size();
    const qsizetype from = parts.Comm1->written.size();
    station->click(Button::WriteTFV);
    EXPECT_EQ(runOrder(), (std::vector<int>{34, 34}));
    EXPECT_FALSE(enabled(Button::WriteTFV));
    // The boxes change after the press: the pair writes what was checked.
    station->display.row(Row::AQZ_V, 1) = QStringLiteral("6.000");
    if (c.portLost) parts.Comm1->lose();
    for (bool lost : {c.zeroLost, c.fullLost}) {
      const qsizetype before = parts.Comm1->written.size();
      tick();
      if (parts.Comm1->written.size() == before) {  // not sent: a wait ends by its time-out
        if (!sequencer().isEnabled()) expire();
        continue;
      }
      const bool zero = u8(lastPayload(), 0) == 2;
      EXPECT_EQ(i16(lastPayload(), 3), zero ? 5500 : 16500);
      if (lost) {
        expire();
      } else {
        answerSerial(34, 72);
        if (zero) {
          EXPECT_NE(text(), QStringLiteral("写AQ零点满度成功"));  // half a pair is no success
        }
      }
    }
    EXPECT_EQ(zeroFullModes(from), c.modes);
    EXPECT_EQ(text(), c.text);
    EXPECT_EQ(platform.fakeDialogs().texts().size(), boxes + (c.warned ? 1 : 0));
    EXPECT_EQ(logCount(warning), c.warned ? 1 : 0);
    EXPECT_EQ(logCount(QStringLiteral("写AQ零点满度失败")), c.text == QStringLiteral("写AQ零点满度失败") ? 1 : 0);
    EXPECT_TRUE(enabled(Button::WriteTFV));
    EXPECT_EQ(aqStation.AqModeWord, 0);
    EXPECT_TRUE(runOrder().empty());
    if (c.portLost) parts.Comm1->open();
  }

  // Current: the table read back after the pair must hold what was written.
  setUp(Button::SetMA);
  for (int k = 0; k <= 3; ++k) {
    station->display.row(Row::AQZ_M, k) = QStringLiteral("5.100");
    station->display.row(Row::AQF_M, k) = QStringLiteral("15.300");
  }
  station->click(Button::WriteTFM);
  EXPECT_EQ(runOrder(), (std::vector<int>{34, 34, 5}));
  for (int w = 0; w < 2; ++w) {
    tick();
    answerSerial(34, 72);
  }
  EXPECT_NE(text(), QStringLiteral("写AQ零点满度成功"));  // no verdict before the read-back
  tick();
  answerSerial(35, 134);  // a device that kept nothing
  EXPECT_EQ(text(), QStringLiteral("写AQ零点满度失败"));
  EXPECT_EQ(logCount(QStringLiteral("写AQ零点满度失败：第0通道读回的零点值0.000与写入的5.100不符")), 1);

  // Closed between its writes: the zero values may be in the device alone.
  // (The read-back left the boxes at 0.000, red: they are filled again.)
  for (int k = 0; k <= 3; ++k) {
    station->display.row(Row::AQZ_M, k) = QStringLiteral("5.100");
    station->display.row(Row::AQF_M, k) = QStringLiteral("15.300");
  }
  station->click(Button::WriteTFM);
  EXPECT_EQ(runOrder(), (std::vector<int>{34, 34, 5}));
  tick();
  answerSerial(34, 72);
  const qsizetype boxes = platform.fakeDialogs().texts().size();
  station->close();
  ASSERT_EQ(platform.fakeDialogs().texts().size(), boxes + 1);
  EXPECT_EQ(platform.fakeDialogs().texts().back(), warning);
  EXPECT_EQ(aqStation.AqModeWord, 0);
  EXPECT_EQ(aqStation.AqTaskStackTop, 0);
}

// The current "写零满" reads its table back, and only a table that holds
// the values written is a success: the acknowledgements alone say nothing
// yet. A read-back never answered or refused fails the pair with its log
// line, as it fails a calibration; on the network the read-back waits for
// its answer as it does on the line.
TEST_F(StationTest, ACurrentWriteZeroFullSucceedsOnlyOnceItsReadBackHoldsTheValues) {
  enum class ReadBack { Holds, Lost, Refused };
  struct Case {
    const char* what;
    bool network;
    ReadBack readBack;
  };
  const Case cases[] = {
      {"on the line, the table holds the values", false, ReadBack::Holds},
      {"on the line, the read-back never answered", false, ReadBack::Lost},
      {"on the network, the table holds the values", true, ReadBack::Holds},
      {"on the network, the read-back never answered", true, ReadBack::Lost},
      {"on the network, the read-back refused", true, ReadBack::Refused},
  };
  const QString success = QStringLiteral("写AQ零点满度成功");
  const QString failure = QStringLiteral("写AQ零点满度失败");
  QStringList drawn;  // Text1 each time the window is told to draw
  station->changed = [&] { drawn.append(text()); };
  QByteArray table(127, '\0');  // what the device holds after the pair
  for (int k = 0; k <= 3; ++k) {
    put16(table, 64 + 2 * k, 5100);
    put16(table, 96 + 2 * k, 15300);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    removeLogs();
    if (c.network) toNetwork();
    openStation();
    aqStation.AqTaskStackTop = 0;
    aqStation.AqType = 1;
    station->AutoManual_Click(1);
    for (int k = 0; k <= 3; ++k) {
      station->display.row(Row::AQZ_M, k) = QStringLiteral("5.100");
      station->display.row(Row::AQF_M, k) = QStringLiteral("15.300");
    }
    drawn.clear();
    station->click(Button::WriteTFM);
    EXPECT_EQ(runOrder(), (c.network ? std::vector<int>{18, 18, 5} : std::vector<int>{34, 34, 5}));
    for (int w = 0; w < 2; ++w) {
      tick();
      if (c.network) {
        answerNet(0x4D);
      } else {
        answerSerial(34, 72);
      }
    }
    EXPECT_FALSE(drawn.contains(success));
    tick();  // the table read back: the pair waits for it
    EXPECT_FALSE(sequencer().isEnabled());
    EXPECT_TRUE(timeout().isEnabled());
    EXPECT_EQ(timeout().interval(), 1000);
    EXPECT_FALSE(drawn.contains(success));
    switch (c.readBack) {
      case ReadBack::Holds:
        if (c.network) {
          answerNet(0x4C, table);
        } else {
          answerSerial(35, table);
        }
        break;
      case ReadBack::Lost: expire(); break;
      case ReadBack::Refused: answerNet(0x8C); break;
    }
    const bool ok = c.readBack == ReadBack::Holds;
    EXPECT_EQ(text(), ok ? success : failure);
    EXPECT_EQ(drawn.count(success), ok ? 1 : 0);
    EXPECT_EQ(logCount(failure), ok ? 0 : 1);
    EXPECT_EQ(logCount(QStringLiteral("WriteTFM_Click(Form_AQ)")), ok ? 0 : 1);
    EXPECT_TRUE(enabled(Button::WriteTFM));
    EXPECT_TRUE(runOrder().empty());
    station->close();
    choice = {.serial = true};
    aqStation.SerialMode = -1;
  }
  station->changed = nullptr;
}

// A "写零满" pair that does not fit the task stack whole queues none of its
// tasks: nothing half of it runs later, and the next press with room is
// taken. Each kind on a station of its own, so that no row runs on the stack
// slots and tags another row left.
struct ZeroFullPairCase {
  Button button;
  int kind;
  int top;  // the stack's top at the press: room for all but the last task
  std::vector<int> order;
  QString procedure;
  QString zero, full;  // values inside the kind's ranges
};
void PrintTo(const ZeroFullPairCase& c, std::ostream* os) { *os << aq::buttonName(c.button); }

class StationZeroFullPair : public StationTest, public ::testing::WithParamInterface<ZeroFullPairCase> {};

TEST_P(StationZeroFullPair, AWriteZeroFullThatDoesNotFitTheStackQueuesNothing) {
  const ZeroFullPairCase& c = GetParam();
  openStation();
  station->AutoManual_Click(1);
  aqStation.AqType = static_cast<int16_t>(c.kind);
  const Row zero = c.kind == 1 ? Row::AQZ_M : Row::AQZ_V;
  const Row full = c.kind == 1 ? Row::AQF_M : Row::AQF_V;
  for (int k = 0; k <= 3; ++k) {
    station->display.row(zero, k) = c.zero;
    station->display.row(full, k) = c.full;
  }
  aqStation.AqModeWord = 0;
  aqStation.AqTaskStackTop = c.top;
  const qsizetype boxes = platform.fakeDialogs().texts().size();
  station->click(c.button);
  EXPECT_EQ(platform.fakeDialogs().texts().size(), boxes);
  EXPECT_EQ(aqStation.AqTaskStackTop, c.top);
  EXPECT_EQ(aqStation.AqModeWord, 0);
  EXPECT_TRUE(enabled(c.button));
  EXPECT_EQ(logCount(c.procedure), 1);

  aqStation.AqTaskStackTop = 0;
  station->click(c.button);
  EXPECT_EQ(runOrder(), c.order);
  EXPECT_EQ(aqStation.AqModeWord, 8);
}

INSTANTIATE_TEST_SUITE_P(
    BothKinds, StationZeroFullPair,
    ::testing::Values(ZeroFullPairCase{Button::WriteTFM, 1, 9998, {34, 34, 5}, QStringLiteral("WriteTFM_Click(Form_AQ)"),
                                       QStringLiteral("5.100"), QStringLiteral("15.300")},
                      ZeroFullPairCase{Button::WriteTFV, 2, 9999, {34, 34}, QStringLiteral("WriteTFV_Click(Form_AQ)"),
                                       QStringLiteral("5.500"), QStringLiteral("16.500")}),
    [](const ::testing::TestParamInfo<ZeroFullPairCase>& info) { return aq::buttonName(info.param.button); });

// The manual buttons are off while a calibration or verification runs; a
// press that still comes is refused in words and leaves the run as it was.
TEST_F(StationTest, ManualButtonsPressedDuringARunAreRefusedInWords) {
  struct Case {
    const char* what;
    Button setUp, run;
  };
  const Case cases[] = {{"a calibration", Button::SetMA, Button::AutoAdjustM},
                        {"a verification", Button::SetVStyle, Button::SetVAutoCheck}};
  const Button manual[] = {Button::ManualAdjustM,   Button::ManualAdjustMF, Button::ManualAdjustV,
                           Button::ManualAdjustVF,  Button::ManualCheckM,   Button::ManualCheck10mA,
                           Button::ManualCheck20mA, Button::ManualCheckV,   Button::ManualCheck10V,
                           Button::ManualCheck20V,  Button::ManualCheckDQ,  Button::ManualCheckDQF,
                           Button::WriteTFM,        Button::WriteTFV};
  openStation();
  aqStation.AqTaskStackTop = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setUp(c.setUp);
    station->click(c.run);
    tick();  // the run's first output on the line
    const std::vector<int> queued = runOrder();
    const qsizetype boxes = platform.fakeDialogs().texts().size();
    for (Button b : manual) {
      EXPECT_FALSE(enabled(b)) << aq::buttonName(b);
      station->click(b);
      EXPECT_EQ(text(), QStringLiteral("自动校准或验证进行中，请稍候")) << aq::buttonName(b);
      EXPECT_EQ(caption(b), idleCaption(b)) << aq::buttonName(b);
    }
    EXPECT_EQ(platform.fakeDialogs().texts().size(), boxes);
    EXPECT_EQ(runOrder(), queued);
    EXPECT_EQ(aqStation.AqStop, 0);
    EXPECT_EQ(aqStation.AqModeWord, 0);
    // The run goes on: its output is still awaited and taken.
    EXPECT_FALSE(sequencer().isEnabled());
    answerSerial(c.run == Button::AutoAdjustM ? 34 : 16, c.run == Button::AutoAdjustM ? 72 : 39);
    EXPECT_EQ(text(), c.run == Button::AutoAdjustM ? QStringLiteral("输出AQ零点满度成功") : QStringLiteral("写AQ成功"));
    station->AutoManual_Click(1);  // ends the run
    station->AutoManual_Click(0);
    aqStation.AqTaskStackTop = 0;
  }
}

// "写零满" pressed while an adjustment runs stops the adjustment first, as
// its own button would, and then writes the zero and the full values (not
// two outputs of the adjustment's point).
TEST_F(StationTest, WriteZeroFullDuringAnAdjustmentStopsItFirst) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetMA);
  station->AutoManual_Click(1);
  for (int k = 0; k <= 3; ++k) station->display.row(Row::AQF_M, k) = QStringLiteral("15.300");
  station->click(Button::ManualAdjustM);
  tick();
  answerSerial(34, 72);
  tick();
  reading(false, int16_t(2550));  // 5.100 in the zero row; the next reading queued
  EXPECT_EQ(runOrder(), (std::vector<int>{10}));
  tick();  // that reading is on its way when "写零满" is pressed

  const qsizetype from = parts.Comm1->written.size();
  station->click(Button::WriteTFM);
  EXPECT_EQ(caption(Button::ManualAdjustM), idleCaption(Button::ManualAdjustM));
  EXPECT_EQ(aqStation.AqManualAdjusting, 0);
  EXPECT_EQ(runOrder(), (std::vector<int>{34, 34, 5, 2}));
  reading(false, int16_t(3000));  // after the stop: ignored
  EXPECT_EQ(station->display.row(Row::AQZ_M, 0), QStringLiteral("5.100"));
  for (int w = 0; w < 2; ++w) {
    tick();
    EXPECT_EQ(i16(lastPayload(), 1), w == 0 ? 5100 : 15300);
    answerSerial(34, 72);
  }
  tick();
  answerSerial(35, 134);
  tick();  // then the outputs back to zero
  EXPECT_EQ(lastCode(), 16);
  EXPECT_EQ(zeroFullModes(from), (std::vector<int>{2, 3}));
}

// A set-up while a manual check reads stops the check first: its next
// reading is not filed under the new kind and point.
TEST_F(StationTest, ASetUpDuringAManualCheckStopsItAndFilesNothingUnderTheNewKind) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetMA);
  station->AutoManual_Click(1);
  station->click(Button::ManualCheck20mA);
  tick();
  answerSerial(16, 39);
  tick();
  reading(false, int16_t(10000));
  EXPECT_EQ(aqStation.AqVerify20mA[0], QStringLiteral("20.000"));
  tick();  // the next reading on its way

  station->click(Button::SetVStyle);
  EXPECT_EQ(caption(Button::ManualCheck20mA), idleCaption(Button::ManualCheck20mA));
  reading(false, int16_t(10010));  // the check's reading, after the stop
  tick();
  meterV().deliver(meterReply(meterV(), 0x4D), kMeterV, 11000);
  tick();
  answerSerial(38, 23);
  tick();
  answerSerial(39, 55);
  EXPECT_EQ(text(), QStringLiteral("等待换跳线帽..."));
  const qsizetype voltageReads = meterV().sent.size();
  for (int i = 0; i < 3; ++i) {  // whatever the check left queued
    tick();
    if (meterV().sent.size() > voltageReads) reading(true, int16_t(10000));
  }
  EXPECT_EQ(aqStation.AqVerify20mA[0], QStringLiteral("20.000"));
  for (const AqVerifyTexts* saved : {&aqStation.AqVerify0V, &aqStation.AqVerify10V, &aqStation.AqVerify20V})
    EXPECT_TRUE((*saved)[0].isEmpty());
  EXPECT_TRUE(station->display.row(Row::AQ_V_5, 0).isEmpty());
  EXPECT_TRUE(runOrder().empty());
}

// Only a change of mode acts: clicking the option already selected neither
// ends a run nor stops a manual check.
TEST_F(StationTest, ClickingTheModeAlreadySelectedChangesNothing) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetMA);
  station->click(Button::AutoAdjustM);
  tick();
  const std::vector<int> queued = runOrder();
  const QString progress = text();
  station->AutoManual_Click(0);
  EXPECT_EQ(runOrder(), queued);
  EXPECT_EQ(text(), progress);
  EXPECT_EQ(aqStation.AqAutoCalibrating, -1);
  EXPECT_FALSE(enabled(Button::AutoAdjustM));
  answerSerial(34, 72);
  EXPECT_EQ(text(), QStringLiteral("输出AQ零点满度成功"));

  station->AutoManual_Click(1);
  station->click(Button::ManualCheck10mA);
  station->AutoManual_Click(1);
  EXPECT_EQ(caption(Button::ManualCheck10mA), QStringLiteral("停止"));
  EXPECT_EQ(aqStation.AqStop, 0);
}

// A run cut short leaves its request on the line; its answer frees the line
// and counts for no later run (here: a new calibration whose own zero output
// is not acknowledged must not write).
TEST_F(StationTest, AnAbandonedRunsAnswerCountsForNoLaterRun) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetMA);
  station->click(Button::AutoAdjustM);
  tick();  // its zero output on the line
  station->AutoManual_Click(1);
  station->AutoManual_Click(0);
  EXPECT_EQ(text(), QStringLiteral("已停止"));
  station->click(Button::AutoAdjustM);
  EXPECT_FALSE(sequencer().isEnabled());  // the line is still taken
  answerSerial(34, 72);                    // the old run's answer
  EXPECT_TRUE(sequencer().isEnabled());
  EXPECT_EQ(text(), QStringLiteral("已停止"));

  const qsizetype from = parts.Comm1->written.size();
  tick();  // the new run's zero output: lost
  expire();
  for (int r = 0; r < 3; ++r) {
    tick();
    reading(false, int16_t(2550));
  }
  tick();
  answerSerial(34, 72);
  for (int r = 0; r < 3; ++r) {
    tick();
    reading(false, int16_t(7650));
  }
  for (int i = 0; i < 3; ++i) tick();  // no writes; the read-back
  EXPECT_EQ(lastCode(), 35);
  answerSerial(35, 134);
  EXPECT_EQ(zeroFullModes(from), (std::vector<int>{0, 1}));
  EXPECT_EQ(text(), QStringLiteral("自动校准失败"));

  // An abandoned request that is never answered ends silently.
  station->click(Button::AutoAdjustM);
  tick();
  station->AutoManual_Click(1);
  expire();
  EXPECT_EQ(text(), QStringLiteral("自动校准失败"));
}

// A reading task whose run has no meter of its kind sends nothing and fails
// the run by its time-out; the read number is still taken.
TEST_F(StationTest, AReadingWithNoMeterOfItsKindFailsItsRun) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetMA);
  aqStation.AqVerify20mA[0] = QStringLiteral("old");
  station->click(Button::AutoCheck);
  tick();
  answerSerial(16, 39);
  aqStation.AqType = 2;  // the type no longer matches the run's kind
  const qsizetype m = meterM().sent.size(), v = meterV().sent.size();
  const int32_t sequence = LinkFaces::station(*link).takeReadSequence();
  tick();
  EXPECT_EQ(meterM().sent.size(), m);
  EXPECT_EQ(meterV().sent.size(), v);
  EXPECT_EQ(LinkFaces::station(*link).takeReadSequence(), (sequence + 2) % 65536);
  EXPECT_FALSE(sequencer().isEnabled());
  EXPECT_EQ(timeout().interval(), 2000);
  expire();
  EXPECT_EQ(text(), QStringLiteral("通讯超时"));
  aqStation.AqType = 1;
  for (int i = 0; i < 40 && aqStation.AqTaskStackTop > 0; ++i) {
    tick();
    if (meterM().sent.size() > m && !sequencer().isEnabled() && timeout().interval() == 2000) {
      reading(false, int16_t(10000));
    } else if (!sequencer().isEnabled()) {
      answerSerial(16, 39);
    }
  }
  EXPECT_EQ(text(), QStringLiteral("自动验证失败"));
  EXPECT_EQ(aqStation.AqVerify20mA[0], QStringLiteral("old"));
}

// A run that does not fit the task stack whole is not started; the log names
// the button's own procedure.
TEST_F(StationTest, ARunThatDoesNotFitTheStackIsNotStarted) {
  openStation();
  aqStation.AqTaskStackTop = 0;
  setUp(Button::SetMA);
  aqStation.AqTaskStackTop = 9995;
  station->click(Button::AutoAdjustM);
  EXPECT_EQ(aqStation.AqTaskStackTop, 9995);
  EXPECT_EQ(aqStation.AqAutoCalibrating, 0);
  EXPECT_EQ(logCount(QStringLiteral("ShowSysInfo(Form_AQ::AutoAdjustM_Click)")), 1);
  EXPECT_EQ(logCount(QStringLiteral("AutoAdjust_Click")), 0);
  EXPECT_TRUE(enabled(Button::SetMA));
  station->click(Button::AutoCheck);
  EXPECT_EQ(aqStation.AqTaskStackTop, 9995);
  EXPECT_TRUE(enabled(Button::AutoCheck));
  setUp(Button::SetVStyle);
  aqStation.AqTaskStackTop = 9995;
  station->click(Button::AutoAdjustV);
  EXPECT_EQ(logCount(QStringLiteral("ShowSysInfo(Form_AQ::AutoAdjustV_Click)")), 1);
}

// Nothing a manual operation queued runs after the next opening, on
// whatever device is connected then; an adjustment cut short by the close
// does not turn the next opening's blocks into its outputs.
TEST_F(StationTest, ClosingLeavesNothingOfAManualOperationForTheNextOpening) {
  struct Case {
    Button button;
    const char* what;
  };
  const Case cases[] = {{Button::ManualCheck20mA, "a check"}, {Button::ManualAdjustMF, "an adjustment"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openStation();
    aqStation.AqTaskStackTop = 0;
    setUp(Button::SetMA);
    station->AutoManual_Click(1);
    station->click(c.button);
    EXPECT_FALSE(runOrder().empty());
    station->close();
    EXPECT_EQ(aqStation.AqManualAdjusting, 0);

    openStation();
    EXPECT_EQ(runOrder(), (std::vector<int>{3, 5}));
    const qsizetype frames = parts.Comm1->written.size();
    const qsizetype reads = meterM().sent.size();
    tick();
    answerSerial(39, 55);
    tick();
    answerSerial(35, 134);
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(parts.Comm1->written.size(), frames + 2);
    EXPECT_EQ(meterM().sent.size(), reads);
    EXPECT_EQ(caption(c.button), idleCaption(c.button));
    station->close();
  }
}

}  // namespace
}  // namespace qlnf::test
