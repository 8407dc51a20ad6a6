// The operator panels through the real window against the simulated device
// on COM1: the read-all, a parameter write with its read-back, the restores,
// the clock, MAC and gateway writes, and a zero calibration done from the
// keyboard. Parts that need request builders or reply decoders the catalogue
// does not have yet say so and are skipped until they are there.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include "common/bytes.h"
#include "common/device_state.h"
#include "e2e/sim_window_fixture.h"
#include "link/device_operation.h"
#include "mainwindow/main_window.h"
#include "panels/restore_panel.h"

namespace qlnf::test {
namespace {

bool built(int16_t command) {
  const DeviceOperation* row = findCommand(Transport::Serial, command);
  return row && row->requestBuilt();
}
bool decoded(int replyCode) {
  const DeviceOperation* row = findSerialReply(replyCode);
  return row && row->reply;
}

class OperatorPanels : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    startWq100();
  }

  Form1& connect() { return connectWq100(); }

  // Waits until `sequence` stands in the log after `from` (a poll in flight
  // may come first); returns where it begins, -1 when it never does.
  qsizetype waitForSequence(size_t from, const QList<int>& sequence, int timeoutMs = 15000) {
    qsizetype at = -1;
    waitUntil(
        [&] {
          at = codesFrom(from).indexOf(sequence.first());
          return at >= 0 && codesFrom(from).mid(at, sequence.size()) == sequence;
        },
        timeoutMs);
    return at >= 0 && codesFrom(from).mid(at, sequence.size()) == sequence ? at : -1;
  }
  const sim::LoggedRequest& request(size_t from, qsizetype at, int offset = 0) {
    log_ = sim.requests();
    return log_.at(from + static_cast<size_t>(at + offset));
  }

  // From now on a box is answered with `button` where it has one (the
  // fixture's watch closes it, which a question takes as No or Cancel).
  void answerBoxesWith(QMessageBox::StandardButton button) {
    boxWatch.stop();
    answer_.setInterval(20);
    QObject::connect(&answer_, &QTimer::timeout, [this, button] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes << box->text();
        if (QAbstractButton* b = box->button(button))
          b->click();
        else
          box->done(QMessageBox::Ok);
      }
    });
    answer_.start();
  }

  // A key as the operator presses and releases it in the window.
  void key(Form1& f, Qt::Key k) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }

 private:
  std::vector<sim::LoggedRequest> log_;
  QTimer answer_;
};

TEST_F(OperatorPanels, ReadAllOnAnAiDeviceRunsInItsOrderAndTheWindowShowsTheDevice) {
  Form1& f = connect();
  f.txtModuleAddr->clear();
  const size_t before = sim.requestCount();
  f.cmdGetSys->click();
  // Zero and full points, identity, system information, I/O state,
  // gateway, MAC, alarm state, internal and engineering calibration.
  const QList<int> run = {2, 3, 21, 1, 13, 77, 37, 50, 62, 18};
  const qsizetype at = waitForSequence(before, run);
  ASSERT_GE(at, 0) << "requests: " << codesFrom(before).size();
  // Then the measurement read (temperatures here, or the I/O state it
  // alternates with).
  ASSERT_TRUE(waitUntil([&] { return codesFrom(before).size() > at + run.size(); }));
  EXPECT_TRUE(QList<int>({9, 13}).contains(codesFrom(before)[at + run.size()]));
  EXPECT_EQ(f.txtModuleAddr->text(), QStringLiteral("1"));
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(u'|'));
}

TEST_F(OperatorPanels, RestoreOfGroupsAndOfDefaultsReachTheDevice) {
  Form1& f = connect();
  // The user edition hides these commands; the functions stand behind them.
  f.Check_SysParam[1]->setChecked(true);
  f.Check_SysParam[6]->setChecked(true);
  answerBoxesWith(QMessageBox::Ok);
  size_t before = sim.requestCount();
  form.root().restorePanel().Cmd_ResumeParam_Click();
  qsizetype at = waitForSequence(before, {56});
  ASSERT_GE(at, 0);
  EXPECT_EQ(request(before, at).payload, QByteArray::fromHex("55AA42"));
  const auto restoreSent = request(before, at).time;

  before = sim.requestCount();
  form.root().restorePanel().Cmd_SetDefault_Click();
  // Restore, then identity, gateway, MAC, system information, engineering
  // calibration, zero and full points, Profibus, clock, internal calibration
  // and alarm state read back (no AQ reads on this device).
  at = waitForSequence(before, {52, 21, 77, 37, 1, 18, 2, 3, 79, 19, 62, 50});
  ASSERT_GE(at, 0) << codesFrom(before).size();
  // The device's answer to the restore of groups ended its wait (its
  // time-out is 12 s).
  EXPECT_LT(request(before, at).time - restoreSent, std::chrono::seconds(3));
  // Both questions were answered with OK.
  EXPECT_EQ(boxes, (QStringList{QStringLiteral("是否要恢复选中参数？"), QStringLiteral("是否确定要恢复默认参数？")}));
}

TEST_F(OperatorPanels, ChangedAlarmLimitAndSensorTypeAreWrittenInTheScriptsOrderAndReadBack) {
  if (!built(5) || !built(51) || !built(17) || !built(76) || !decoded(50) || !decoded(18) || !decoded(21) ||
      !decoded(37))
    GTEST_SKIP() << "needs the AI channels' and the identity's builders and decoders";
  Form1& f = connect();
  ASSERT_TRUE(waitUntil([&] { return f.txt_AIUp[2]->text() == QStringLiteral("1000"); }));
  f.txt_AIUp[2]->setText(QStringLiteral("750"));
  f.ChnlSensor[2]->setCurrentIndex(25);  // "0~20mA"
  const size_t before = sim.requestCount();
  f.cmdSetPara->click();
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(u'|'));
  // Gateway, sensor types, parameters, identity, alarm limits, mixed
  // zero/full points (channel 2 is a current channel now), then the
  // measurement, identity and system information read back.
  const qsizetype at = waitForSequence(before, {78, 5, 4, 22, 51, 90});
  ASSERT_GE(at, 0) << "requests: " << codesFrom(before).size();
  ASSERT_GE(waitForSequence(before + static_cast<size_t>(at) + 6, {21, 1}), 0);
  EXPECT_EQ(u8(request(before, at, 1).payload, 2), 25);
  EXPECT_EQ(i16(request(before, at, 4).payload, 8), 750);
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.channels.alarmHigh[2]; }), 750);
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.sysInfo.sensorTypes[2]; }), 25);

  // A fresh read shows what the device now holds.
  f.txt_AIUp[2]->clear();
  f.ChnlSensor[2]->setCurrentIndex(0);
  f.cmdGetSys->click();
  EXPECT_TRUE(waitUntil(
      [&] { return f.txt_AIUp[2]->text() == QStringLiteral("750") && f.ChnlSensor[2]->currentIndex() == 25; }, 10000));
}

// A number box that begins with no number would go out as 0: the write is
// refused as for a value out of range, and nothing reaches the device.
TEST_F(OperatorPanels, ABoxWithoutANumberIsRefusedAndTheDeviceKeepsItsValue) {
  Form1& f = connect();
  ASSERT_TRUE(waitUntil([&] { return f.txt_AIUp[2]->text() == QStringLiteral("1000"); }));
  const uint8_t address = sim.withModel([](sim::DeviceModel& m) { return m.sysInfo.moduleAddress; });
  struct Case {
    const char* name;
    QLineEdit* box;
    const char* text;
    QString refusal;
  };
  const Case cases[] = {
      {"module address", f.txtModuleAddr, "abc", QStringLiteral("模块地址应为0～255之间的数值，参数未写入")},
      {"packet interval", f.txt_RSDataTime[0], "ms", QStringLiteral("串口1数据包间隔应为0～255之间的数值，参数未写入")},
      {"alarm limit", f.txt_AIDown[1], "low", QStringLiteral("1路AI报警下限应为-32768～32767之间的数值，参数未写入")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString kept = c.box->text();
    c.box->setText(QString::fromUtf8(c.text));
    boxes.clear();
    const size_t before = sim.requestCount();
    f.cmdSetPara->click();
    ASSERT_TRUE(waitUntil([&] { return !boxes.isEmpty(); }));
    EXPECT_EQ(boxes, QStringList{c.refusal});
    pumpFor(200);
    // No write of the parameter script went out: gateway, sensor types,
    // parameters, identity, alarm limits, mixed points.
    for (const int code : {78, 5, 4, 22, 51, 90}) EXPECT_FALSE(codesFrom(before).contains(code)) << code;
    EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.sysInfo.moduleAddress; }), address);
    c.box->setText(kept);
  }
}

TEST_F(OperatorPanels, ClockMacAndGatewayWritesReachTheDevice) {
  if (!built(19) || !built(36) || !built(76)) GTEST_SKIP() << "needs the clock, MAC and gateway builders";
  Form1& f = connect();
  f.clkDate->setDate(QDate(2025, 1, 5));
  f.clkTime->setTime(QTime(8, 9, 10));
  f.Combo_WeekDay->setCurrentIndex(6);
  size_t before = sim.requestCount();
  f.cmdWrclock->setEnabled(true);
  f.cmdWrclock->click();
  qsizetype at = waitForSequence(before, {20, 19});
  ASSERT_GE(at, 0);
  EXPECT_EQ(request(before, at).payload.left(8), QByteArray::fromHex("E907010508090A07"));

  f.ophandornot[0]->setChecked(true);
  const char* mac[] = {"00", "F7", "12", "34", "56", "9A"};
  for (int k = 0; k < 6; ++k) f.txt_MAC[k]->setText(QString::fromLatin1(mac[k]));
  for (int k = 0; k < 4; ++k) f.txtGate[k]->setText(QString::number(10 + k));
  for (int k = 0; k < 4; ++k) f.txtSubNet[k]->setText(k < 3 ? QStringLiteral("255") : QStringLiteral("0"));
  before = sim.requestCount();
  f.bt_MAC->click();
  f.bt_NetGate->click();
  at = waitForSequence(before, {78, 36});
  ASSERT_GE(at, 0);
  EXPECT_EQ(request(before, at).payload, QByteArray::fromHex("0A0B0C0DFFFFFF00"));
  EXPECT_EQ(request(before, at, 1).payload, QByteArray::fromHex("00F71234569A"));
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(u'|'));
}

TEST_F(OperatorPanels, ZeroCalibrationByKeysWritesTheLiveCodesAndTheReadBackShowsThem) {
  if (!decoded(8) || !built(6) || !decoded(2))
    GTEST_SKIP() << "needs the A/D poll's decoder and the zero-point builder and decoder";
  Form1& f = connect();
  key(f, Qt::Key_F8);
  ASSERT_EQ(device.ZfMode, 1);
  // The poll now reads A/D codes: halfway between the device's zero and
  // full-scale points.
  ASSERT_TRUE(waitUntil([&] { return f.ChnlDis[1]->text() == QStringLiteral("31110"); }));
  key(f, Qt::Key_Return);
  key(f, Qt::Key_Right);
  key(f, Qt::Key_Return);
  EXPECT_EQ(f.ChnlDis[16]->text(), QStringLiteral("31100"));
  EXPECT_EQ(f.ChnlDis[17]->text(), QStringLiteral("31110"));

  // F2 asks; the operator answers Yes.
  answerBoxesWith(QMessageBox::Yes);
  const size_t before = sim.requestCount();
  key(f, Qt::Key_F2);
  EXPECT_EQ(boxes, QStringList{QStringLiteral("确实要保存零点？")});
  EXPECT_EQ(device.ZfMode, 0);
  EXPECT_EQ(device.ZeroPoints[0], 31100);

  const qsizetype at = waitForSequence(before, {6, 2});
  ASSERT_GE(at, 0);
  EXPECT_EQ(i32(request(before, at).payload, 0), 31100);
  EXPECT_EQ(i32(request(before, at).payload, 4), 31110);
  EXPECT_EQ(i32(request(before, at).payload, 8), 1220);  // channel 2 as the device had it
  // The read-back brings the device's kept points into the boxes.
  f.ChnlDis[17]->clear();
  EXPECT_TRUE(waitUntil([&] { return f.ChnlDis[17]->text() == QStringLiteral("31110"); }));
}

}  // namespace
}  // namespace qlnf::test
