// The AI frame and the I/O buttons over a serial line, as a user sees them:
// the main window on the real Qt platform against the simulated device on a
// pseudo-terminal standing for COM1. A WBN8000 has AI channels 0..5 and 8,
// two AQ channels, 9 outputs and 8 inputs.
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/backcolor.h"
#include "common/device_state.h"
#include "e2e/sim_window_fixture.h"
#include "link/link_control.h"
#include "support/indicator_colours.h"
#include "support/link_faces.h"

namespace qlnf::test {
namespace {


class SerialAiFrame : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    sim::DeviceModel& m = sim.model();
    m.sysInfo.deviceType = 23;
    m.identifyAs(105, 2, "WBN8000");
    m.sysInfo.sensorTypes = {13, 1, 4, 4, 4, 4, 0, 0, 13};  // PT100, V, J..., channel 8 PT100
    sim::ChannelData& c = m.channels;
    for (int i = 0; i < 16; ++i) {
      c.temperatures[i] = static_cast<int16_t>(2500 + 10 * i);
      c.internal[i] = static_cast<int16_t>(100 + i);
    }
    c.alarmBits = 0x0105;
    c.diBits = 0x05;
    c.dqBits = 0x02;
    c.voltageZero[3] = 333;
    c.zeroFullReference = 4242;
    startDevice();
  }

  // "通信开始" on COM1 with the model chosen; returns once the cyclic poll
  // has brought the first temperatures.
  Form1& connect() {
    Form1& f = startOn(QStringLiteral("WBN8000"));
    EXPECT_TRUE(waitUntil([&] { return !f.Text_Average->text().isEmpty(); }, 10000));
    return f;
  }

  // The function codes the device received since request `from`.
  QList<int> codesSince(size_t from) {
    QList<int> codes;
    const auto log = sim.requests();
    for (size_t i = from; i < log.size(); ++i) codes << log[i].code;
    return codes;
  }
};

TEST_F(SerialAiFrame, StartUpFillsTheFrameAndThePollFollowsTheDevice) {
  Form1& f = connect();
  EXPECT_EQ(device.AiMaxIndex, 5);

  // Start-up: the engineering read finds a voltage channel and the mixed
  // zero/full read follows it at once.
  const QList<int> codes = codesSince(0);
  const qsizetype engineering = codes.indexOf(18);
  ASSERT_GE(engineering, 0);
  EXPECT_EQ(codes.mid(engineering, 3), (QList<int>{18, 89, 2}));
  EXPECT_EQ(device.VoltageZero[3], 333);
  EXPECT_EQ(device.SysInfo.AiZeroFullReference, 4242);
  EXPECT_EQ(device.VoltageZero[1], 1210);  // the zero read after it files the V channel's point

  // Sensor types, zero and full points, engineering and internal values of
  // channels 0..5 and 8.
  EXPECT_EQ(f.ChnlSensor[0]->currentText(), QStringLiteral("PT100"));
  EXPECT_EQ(f.ChnlSensor[1]->currentText(), QStringLiteral("V"));
  EXPECT_EQ(f.ChnlSensor[2]->currentText(), QStringLiteral("J"));
  EXPECT_EQ(f.ChnlSensor[8]->currentText(), QStringLiteral("PT100"));
  EXPECT_EQ(f.ChnlDis[16]->text(), QStringLiteral("1200"));
  EXPECT_EQ(f.ChnlDis[16 + 8]->text(), QStringLiteral("1280"));
  EXPECT_EQ(f.ChnlDis[32 + 5]->text(), QStringLiteral("61050"));
  EXPECT_EQ(f.ChnlDis[16 + 6]->text(), QString());
  EXPECT_EQ(f.prjTxt[0]->text(), QStringLiteral("10000"));
  EXPECT_EQ(f.prjTxt[8]->text(), QStringLiteral("10008"));
  EXPECT_EQ(f.txt_LeiCkeck[5]->text(), QStringLiteral("105"));
  EXPECT_EQ(f.txt_LeiCkeck[8]->text(), QStringLiteral("108"));
  // Limits and lamps of channels 0..5.
  EXPECT_EQ(f.txt_AIUp[0]->text(), QStringLiteral("1000"));
  EXPECT_EQ(f.txt_AIDown[5]->text(), QStringLiteral("-200"));
  EXPECT_EQ(backColor(f.sapAI[0]), kRed);
  EXPECT_EQ(backColor(f.sapAI[1]), kWhite);
  EXPECT_EQ(backColor(f.sapAI[2]), kRed);

  // The poll: temperatures and their summary (3000 - T over the seven
  // channels: 3270 / 7), the outputs and the inputs behind them, AQ values,
  // hardware address and battery.
  ASSERT_TRUE(waitUntil([&] { return backColor(f.ComdIO[9]) == kGreen; }));
  EXPECT_EQ(f.ChnlDis[0]->text(), QStringLiteral("2500"));
  EXPECT_EQ(f.ChnlDis[8]->text(), QStringLiteral("2580"));
  EXPECT_EQ(f.Text_Average->text(), QStringLiteral("467"));
  EXPECT_EQ(backColor(f.ComdIO[1]), kGreen);
  EXPECT_EQ(backColor(f.ComdIO[0]), kGrey);
  EXPECT_EQ(backColor(f.ComdIO[11]), kGreen);
  EXPECT_EQ(backColor(f.ComdIO[10]), kGrey);
  EXPECT_EQ(f.txtAQ[0]->text(), QStringLiteral("5"));
  EXPECT_EQ(f.txtAQ[1]->text(), QStringLiteral("12"));
  EXPECT_EQ(f.txt_HardAddr->text(), QStringLiteral("1"));
  EXPECT_EQ(f.txtCellPressure->text(), QStringLiteral("3.6"));

  // The device changes; the window follows.
  sim.withModel([](sim::DeviceModel& m) {
    m.channels.temperatures[0] = 3100;
    m.channels.diBits = 0x04;
  });
  EXPECT_TRUE(waitUntil([&] { return f.ChnlDis[0]->text() == QStringLiteral("3100"); }));
  EXPECT_TRUE(waitUntil([&] { return backColor(f.ComdIO[9]) == kGrey; }));
  EXPECT_EQ(backColor(f.ComdIO[11]), kGreen);

  // "电压(F6)": the measurement half of the poll reads voltages.
  const size_t before = sim.requestCount();
  f.Option3->click();
  EXPECT_TRUE(waitUntil([&] { return f.ChnlDis[1]->text() == QStringLiteral("2.6"); }));
  const QList<int> after = codesSince(before);
  EXPECT_TRUE(after.contains(12));
  EXPECT_FALSE(after.mid(after.indexOf(12)).contains(9));
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

TEST_F(SerialAiFrame, EditedValuesReachTheDeviceAndComeBack) {
  Form1& f = connect();
  LinkControl& link = LinkFaces::control(f.link());

  // Each write goes first and its read-back second, as the panels push them.
  f.ChnlDis[16 + 1]->setText(QStringLiteral("1500.5"));
  f.txt_AIUp[2]->setText(QStringLiteral("900"));
  f.txt_AIDown[2]->setText(QStringLiteral("-300abc"));
  f.prjTxt[8]->setText(QStringLiteral("-123"));
  ASSERT_TRUE(link.pushCommand(2) && link.pushCommand(6));
  ASSERT_TRUE(link.pushCommand(50) && link.pushCommand(51));
  ASSERT_TRUE(link.pushCommand(9) && link.pushCommand(12));

  ASSERT_TRUE(sim.waitFor(
      [](const auto& log) {
        return std::count_if(log.begin(), log.end(), [](const sim::LoggedRequest& r) { return r.code == 6; }) > 0;
      },
      10000));
  EXPECT_TRUE(waitUntil([&] { return f.ChnlDis[16 + 1]->text() == QStringLiteral("1500"); }));
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.channels.zeroPoints[1]; }), 1500);
  EXPECT_EQ(device.VoltageZero[1], 1500);  // channel 1 is a voltage channel
  EXPECT_TRUE(waitUntil([&] { return f.txt_AIDown[2]->text() == QStringLiteral("-300"); }));
  EXPECT_EQ(f.txt_AIUp[2]->text(), QStringLiteral("900"));
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.channels.alarmHigh[2]; }), 900);
  EXPECT_TRUE(waitUntil([&] { return f.prjTxt[8]->text() == QStringLiteral("-123"); }));
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.channels.engineering[8]; }), -123);
  EXPECT_EQ(f.ChnlSensor[8]->currentText(), QStringLiteral("PT100"));  // the engineering write keeps the types

  // Order on the line: 17, 51 and 6, each followed by its read-back; the
  // engineering read-back (18) waits beneath the zero write as well, whose
  // boxes its sensor lists could refill, and the zero read-back (2) follows
  // it and the mixed zero/full read its reply queues.
  const QList<int> codes = codesSince(0);
  const qsizetype write17 = codes.lastIndexOf(17), write51 = codes.lastIndexOf(51), write6 = codes.lastIndexOf(6);
  EXPECT_TRUE(write17 < write51 && write51 < write6);
  EXPECT_EQ(codes.indexOf(18, write17), write6 + 1);
  EXPECT_EQ(codes.indexOf(50, write51), write51 + 1);
  EXPECT_GT(codes.indexOf(2, write6), write6 + 1);
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

}  // namespace
}  // namespace qlnf::test
