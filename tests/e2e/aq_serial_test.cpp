// The AQ panel over the serial road, as a user meets it: the program's main
// window on the real Qt platform, a simulated HOL5AAQ (eight AQ channels of
// voltage, current and switching types) on a pseudo-terminal standing for
// COM1. The start fills the panel from the device; then the panel's
// commands, pushed as its buttons push them, reach the device and read back.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "commands/aq_outputs.h"
#include "commands/aq_types.h"
#include "common/backcolor.h"
#include "common/device_state.h"
#include "e2e/sim_window_fixture.h"
#include "link/device_operation.h"
#include "link/operation_context.h"
#include "support/indicator_colours.h"
#include "support/link_faces.h"

namespace qlnf::test {
namespace {


// Voltage, current, switching, voltage, current, switching, switching, voltage.
constexpr std::array<uint8_t, 8> kTypes{0, 1, 2, 0, 1, 2, 2, 0};

class AqSerial : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    sim::DeviceModel& m = sim.model();
    m.sysInfo.deviceType = 38;  // HOL5AAQ
    m.identifyAs(154, 2, "HOL5AAQ");
    m.channels.aqTypes = kTypes;
    for (int i = 0; i < 8; ++i) {
      m.channels.aqVoltageZero[i] = static_cast<int16_t>(10 * i);
      m.channels.aqVoltageFull[i] = static_cast<int16_t>(10000 + i);
      m.channels.aqCurrentZero[i] = static_cast<int16_t>(4000 + i);
      m.channels.aqCurrentFull[i] = static_cast<int16_t>(20000 - i);
      m.sysInfo.aqCalibration[i] = static_cast<int16_t>(i % 2 ? -(11 + i) : 11 + i);
    }
    // Channel 0 (a voltage output) has its bit set too: it reads off.
    m.channels.aqDqBits = 0x45;
    m.channels.aqValues[1] = 12000;
    startDevice();
  }

  // "通信开始" with COM1 and the model chosen; returns when the panel shows
  // what the start-up reads brought.
  Form1& start() {
    Form1& f = startOn(QStringLiteral("HOL5AAQ"));
    EXPECT_TRUE(waitUntil(
        [&] { return backColor(f.cmdDQ3[6]) == kOn && f.txt_AQM[9]->text() == QStringLiteral("19.999"); }, 10000));
    return f;
  }

  // The I/O read's handler shows the outputs in txtAQ once it is built.
  static bool ioReplyShown() {
    const DeviceOperation* io = findSerialReply(13);
    return io && io->reply;
  }
};

TEST_F(AqSerial, StartFillsThePanelFromTheTypeReadAndTheReadsItQueues) {
  Form1& f = start();

  // The type read queues the zero/full read above the state read; the
  // start-up's own zero/full read follows, then the poll.
  ASSERT_TRUE(sim.waitFor(
      [&](const auto&) {
        const QList<int> codes = codesFrom();
        return codes.contains(39) && codes.size() >= codes.indexOf(39) + 5;
      },
      5000));
  const QList<int> codes = codesFrom();
  const qsizetype typeRead = codes.indexOf(39);
  EXPECT_EQ(codes.mid(typeRead, 5), (QList<int>{39, 35, 42, 35, 13}));

  const char* units[] = {"V", "mA", "", "V", "mA", "", "", "V"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.ComboType2[i]->currentIndex(), kTypes[i]);
    EXPECT_EQ(f.lbl_unit0[i]->text(), QString::fromUtf8(units[i]));
    EXPECT_EQ(f.lbl_unit0[i + 8]->text(), QString::fromUtf8(units[i]));
    EXPECT_EQ(f.txt_AQjust[i]->text(), QString::number(i % 2 ? -(11 + i) : 11 + i));
    EXPECT_EQ(f.cmdDQ3[i]->isEnabled(), kTypes[i] == 2);
    EXPECT_EQ(backColor(f.cmdDQ3[i]), i == 2 || i == 6 ? kOn : kOff);
    if (kTypes[i] == 0) {
      EXPECT_TRUE(f.txt_AQV[i]->isVisible() && !f.txt_AQM[i]->isVisible());
    } else if (kTypes[i] == 1) {
      EXPECT_TRUE(f.txt_AQM[i]->isVisible() && !f.txt_AQV[i]->isVisible());
    }
  }
  EXPECT_EQ(f.txt_AQV[0]->text(), QStringLiteral("0"));
  EXPECT_EQ(f.txt_AQV[8]->text(), QStringLiteral("10"));
  EXPECT_EQ(f.txt_AQV[3]->text(), QStringLiteral("0.03"));
  EXPECT_EQ(f.txt_AQV[11]->text(), QStringLiteral("10.003"));
  EXPECT_EQ(f.txt_AQM[1]->text(), QStringLiteral("4.001"));
  EXPECT_EQ(f.txt_AQM[4]->text(), QStringLiteral("4.004"));
  EXPECT_EQ(device.AqDqStates[0], 0);
  EXPECT_EQ(device.AqDqStates[2], 1);
  EXPECT_TRUE(f.bt_ReadAQZeroFull->isEnabled());

  if (ioReplyShown()) {
    EXPECT_TRUE(waitUntil([&] { return f.txtAQ[1]->text() == QStringLiteral("12"); }));
  }
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

TEST_F(AqSerial, OutputTwoPassAndSwitchingWritesReachTheDeviceAndReadBack) {
  Form1& f = start();
  OperationContext& link = LinkFaces::operations(f.link());

  // "设置": the set points, then the output write with the I/O read after it.
  device.AqSetPoints = {1.5, 20, 0, 7.25};
  size_t before = sim.requestCount();
  ASSERT_TRUE(link.pushCommand(13));
  ASSERT_TRUE(link.pushCommand(16));
  ASSERT_TRUE(sim.waitFor(
      [&](const auto&) {
        const QList<int> codes = codesFrom(before);
        const qsizetype write = codes.indexOf(16);
        return write >= 0 && codes.indexOf(13, write) > write;
      },
      5000));
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.channels.aqValues[1]; }), 20000);
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.channels.aqValues[3]; }), 7250);
  if (ioReplyShown()) {
    EXPECT_TRUE(waitUntil([&] { return f.txtAQ[3]->text() == QStringLiteral("7.25"); }));
  }

  // A two-pass zero/full write as a download queues it, with "读零满"
  // pressed while the device still works on the first pass.
  f.txt_AQV[0]->setText(QStringLiteral("1"));
  f.txt_AQV[8]->setText(QStringLiteral("9.5"));
  f.txt_AQM[1]->setText(QStringLiteral("3.8"));
  f.txt_AQM[9]->setText(QStringLiteral("20.5"));
  sim.faultForCode(34, sim::Fault{sim::FaultKind::Delay, 400}, 1);
  before = sim.requestCount();
  ASSERT_TRUE(link.pushCommand(34, kAqPairFullScale));
  device.AqZeroFullWritePending = -1;
  ASSERT_TRUE(link.pushCommand(34, kAqPairZero));
  ASSERT_TRUE(sim.waitFor([&](const auto&) { return codesFrom(before).contains(34); }, 5000));
  queueAqZeroFullRead(link);
  ASSERT_TRUE(sim.waitFor(
      [&](const auto&) {
        QList<int> codes;
        for (int c : codesFrom(before))
          if (c == 34 || c == 35) codes << c;
        return codes == QList<int>{34, 35, 34};
      },
      5000));
  ASSERT_TRUE(waitUntil([&] { return sim.withModel([](sim::DeviceModel& m) { return m.aqZeroFullModes.size(); }) == 2; }));
  const auto stored = sim.withModel([](sim::DeviceModel& m) {
    return std::tuple(m.aqZeroFullModes, m.channels.aqVoltageZero[0], m.channels.aqVoltageFull[0],
                      m.channels.aqCurrentZero[1], m.channels.aqCurrentFull[1], m.channels.aqVoltageFull[3]);
  });
  EXPECT_EQ(std::get<0>(stored), (std::vector<int>{2, 3}));
  EXPECT_EQ(std::get<1>(stored), 1000);
  EXPECT_EQ(std::get<2>(stored), 9500);
  EXPECT_EQ(std::get<3>(stored), 3800);
  EXPECT_EQ(std::get<4>(stored), 20500);
  EXPECT_EQ(std::get<5>(stored), 10003);  // channel 3 wrote back what it showed

  // "读零满": the read-back shows what the device now holds.
  for (const int k : {0, 8}) f.txt_AQV[k]->clear();
  for (const int k : {1, 9}) f.txt_AQM[k]->clear();
  queueAqZeroFullRead(link);
  EXPECT_TRUE(waitUntil([&] {
    return f.txt_AQV[0]->text() == QStringLiteral("1") && f.txt_AQV[8]->text() == QStringLiteral("9.5") &&
           f.txt_AQM[1]->text() == QStringLiteral("3.8") && f.txt_AQM[9]->text() == QStringLiteral("20.5");
  }));

  // "DQ5": the channel's state toggled, the write, then the state read.
  device.AqDqStates[5] = 1;
  ASSERT_TRUE(link.pushCommand(42));
  ASSERT_TRUE(link.pushCommand(41));
  ASSERT_TRUE(sim.waitFor(
      [&](const auto&) { return sim.withModel([](sim::DeviceModel& m) { return m.channels.aqDqBits; }) == 0x64; },
      5000));
  EXPECT_TRUE(waitUntil([&] { return backColor(f.cmdDQ3[5]) == kOn; }));
  EXPECT_EQ(backColor(f.cmdDQ3[2]), kOn);
  EXPECT_EQ(backColor(f.cmdDQ3[0]), kOff);
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

}  // namespace
}  // namespace qlnf::test
