// The AQ panel, the device tests and the I/O test bench clicked as an
// operator clicks them: the main window on the real Qt platform against a
// simulated HOL5AAQ (AI channels, eight AQ channels, two digital outputs) on
// a pseudo-terminal standing for COM1. Each click reaches the device, and
// the window shows what the device answers.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "common/backcolor.h"
#include "common/device_state.h"
#include "e2e/sim_window_fixture.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "panels/device_test_panel.h"
#include "support/indicator_colours.h"
#include "support/link_faces.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

// Voltage, current, switching, voltage, current, switching, switching, voltage.
constexpr std::array<uint8_t, 8> kStartTypes{0, 1, 2, 0, 1, 2, 2, 0};

class OperatorBench : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    sim::DeviceModel& m = sim.model();
    m.sysInfo.deviceType = 38;  // HOL5AAQ
    m.identifyAs(154, 2, "HOL5AAQ");
    m.channels.aqTypes = kStartTypes;
    for (int i = 0; i < 8; ++i) {
      m.channels.aqVoltageZero[i] = static_cast<int16_t>(10 * i);
      m.channels.aqVoltageFull[i] = static_cast<int16_t>(10000 + i);
      m.channels.aqCurrentZero[i] = static_cast<int16_t>(4000 + i);
      m.channels.aqCurrentFull[i] = static_cast<int16_t>(20000 - i);
    }
    m.channels.aqDqBits = 0x04;  // channel 2 on
    startDevice();
  }

  // "通信开始" with COM1 and the HOL5AAQ; returns once the start-up reads
  // have filled the panel and the stack is down to the poll.
  Form1& start() {
    Form1& f = startOn(QStringLiteral("HOL5AAQ"));
    EXPECT_TRUE(waitUntil(
        [&] {
          return backColor(f.cmdDQ3[2]) == kOn && f.txt_AQM[9]->text() == QStringLiteral("19.999") &&
                 LinkFaces::pages(f.link()).commandStackTop() == 0;
        },
        10000));
    return f;
  }

  // A button the edition hides or a reply left disabled, pressed all the same.
  static void press(QPushButton* button) {
    button->setEnabled(true);
    button->click();
  }

  // The device's requests from `from` on, without the cyclic poll (I/O
  // state and temperatures).
  QList<int> workFrom(size_t from) {
    QList<int> codes = codesFrom(from);
    codes.removeAll(13);
    codes.removeAll(9);
    return codes;
  }
  // Waits until `work` stands in the log after `from`, from its first code
  // on (a read in flight at the click may come before it).
  bool waitForWork(size_t from, const QList<int>& work, int timeoutMs = 8000) {
    auto found = [&] {
      const QList<int> codes = workFrom(from);
      const qsizetype at = codes.indexOf(work.first());
      return at >= 0 && codes.mid(at, work.size()) == work;
    };
    if (waitUntil(found, timeoutMs)) return true;
    QStringList seen;
    for (const int c : workFrom(from)) seen << QString::number(c);
    ADD_FAILURE() << "requests: " << qPrintable(seen.join(QLatin1Char(','))) << " status: " << qPrintable(form->Text2->text())
                  << " top: " << LinkFaces::pages(form->link()).commandStackTop() << " boxes: " << qPrintable(boxes.join('|')) << " log: " << qPrintable(logText().right(600));
    return false;
  }
  template <class T, class Read>
  T fromModel(Read read) {
    return sim.withModel([&](sim::DeviceModel& m) { return read(m); });
  }
};

TEST_F(OperatorBench, TypesReadAndWrittenLayThePanelOutInTheirUnits) {
  Form1& f = start();
  // "读类型": the read, then the reads its reply queues.
  size_t before = sim.requestCount();
  f.bt_ReadAQType->click();
  EXPECT_TRUE(waitForWork(before, {39, 35, 42}));

  // "写类型" one by one: the write, the zero/full and state reads its reply
  // queues, the type read-back, and its zero/full and state reads again.
  const std::array<int, 8> written{1, 0, 2, 2, 1, 0, 0, 1};
  ASSERT_TRUE(f.OpAqSingle->isChecked());
  for (int i = 0; i < 8; ++i) f.ComboType2[i]->setCurrentIndex(written[i]);
  before = sim.requestCount();
  f.bt_WriteAQType->click();
  EXPECT_TRUE(waitForWork(before, {38, 35, 42, 39, 35, 42}));
  const auto types = fromModel<std::array<uint8_t, 8>>([](sim::DeviceModel& m) { return m.channels.aqTypes; });
  const char* units[] = {"mA", "V", "", "", "mA", "V", "V", "mA"};
  EXPECT_TRUE(waitUntil([&] { return f.lbl_unit0[0]->text() == QStringLiteral("mA"); }));
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(types[i], written[i]);
    EXPECT_EQ(f.ComboType2[i]->currentIndex(), written[i]);
    EXPECT_EQ(f.lbl_unit0[i]->text(), QString::fromUtf8(units[i]));
    EXPECT_EQ(f.lbl_unit0[i + 8]->text(), QString::fromUtf8(units[i]));
    EXPECT_EQ(f.cmdDQ3[i]->isEnabled(), written[i] == 2);
  }
  // Channel 0 is a current output now: its current boxes show the device's values.
  EXPECT_EQ(f.txt_AQM[0]->text(), QStringLiteral("4"));
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

TEST_F(OperatorBench, OutputsAndATwoPassZeroFullWriteReachTheDeviceAndReadBack) {
  Form1& f = start();
  for (int i = 0; i < 8; ++i) f.txtAQ_Set[i]->setText(QString::number(i + 0.5));
  size_t before = sim.requestCount();
  press(f.cmdSetAO);
  EXPECT_TRUE(waitUntil([&] { return codesFrom(before).indexOf(13, codesFrom(before).indexOf(16)) > 0; }));
  const auto values = fromModel<std::array<int16_t, 16>>([](sim::DeviceModel& m) { return m.channels.aqValues; });
  for (int i = 0; i < 8; ++i) EXPECT_EQ(values[i], 1000 * i + 500) << i;

  // "写零点", then "写满度" once the zero values went out, then "读零满".
  f.txt_AQV[0]->setText(QStringLiteral("1"));
  f.txt_AQV[8]->setText(QStringLiteral("9.5"));
  f.txt_AQM[1]->setText(QStringLiteral("3.8"));
  f.txt_AQM[9]->setText(QStringLiteral("20.5"));
  before = sim.requestCount();
  press(f.bt_WriteOrOut[2]);
  ASSERT_TRUE(waitForWork(before, {34}));
  press(f.bt_WriteOrOut[3]);
  ASSERT_TRUE(waitForWork(before, {34, 34}));
  EXPECT_EQ(fromModel<std::vector<int>>([](sim::DeviceModel& m) { return m.aqZeroFullModes; }),
            (std::vector<int>{2, 3}));
  for (const int k : {0, 8}) f.txt_AQV[k]->clear();
  for (const int k : {1, 9}) f.txt_AQM[k]->clear();
  press(f.bt_ReadAQZeroFull);
  EXPECT_TRUE(waitUntil([&] {
    return f.txt_AQV[0]->text() == QStringLiteral("1") && f.txt_AQV[8]->text() == QStringLiteral("9.5") &&
           f.txt_AQM[1]->text() == QStringLiteral("3.8") && f.txt_AQM[9]->text() == QStringLiteral("20.5");
  }));
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

TEST_F(OperatorBench, DqDoAndLampClicksSwitchTheDeviceAndTheRepliesPaintTheButtons) {
  Form1& f = start();
  // "DQ5": a switching channel that is off goes on.
  ASSERT_EQ(backColor(f.cmdDQ3[5]), kOff);
  f.cmdDQ3[5]->click();
  EXPECT_TRUE(waitUntil([&] { return backColor(f.cmdDQ3[5]) == kOn; }));
  EXPECT_EQ(fromModel<int>([](sim::DeviceModel& m) { return m.channels.aqDqBits; }), 0x24);
  EXPECT_EQ(backColor(f.cmdDQ3[2]), kOn);

  // The second digital output.
  ASSERT_TRUE(waitUntil([&] { return f.ComdIO[1]->isEnabled(); }));
  f.ComdIO[1]->click();
  EXPECT_TRUE(waitUntil([&] { return backColor(f.ComdIO[1]) == kGreen; }));
  EXPECT_EQ(fromModel<uint64_t>([](sim::DeviceModel& m) { return m.channels.dqBits; }), 0x2u);
  EXPECT_EQ(backColor(f.ComdIO[0]), kGrey);

  // "RUN": the lamp write, then the read-back.
  const size_t before = sim.requestCount();
  f.LightState[16]->click();
  EXPECT_EQ(backColor(f.LightState[16]), kGreen);
  EXPECT_TRUE(waitForWork(before, {24, 23}));
  EXPECT_EQ(fromModel<int>([](sim::DeviceModel& m) { return m.channels.lamps[16]; }), 1);
  EXPECT_TRUE(waitUntil([&] { return device.LampStates[16] == 1 && backColor(f.LightState[17]) == kGrey; }));
  EXPECT_EQ(backColor(f.LightState[16]), kGreen);
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

TEST_F(OperatorBench, TestAndMaintenanceButtonsReachTheDevice) {
  sim.model().channels.ramResult = 0x05;
  Form1& f = start();

  // "启动RAM检测": areas 0 and 2 failed.
  press(f.bt_CheckRAM);
  EXPECT_TRUE(waitUntil([&] { return backColor(f.ram_sap[7]) == kGreen; }, 8000));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(backColor(f.ram_sap[i]), i == 0 || i == 2 ? kRed : kGreen) << i;

  // "内部校准" with the boxes of the AI channels.
  for (int i = 0; i < 13; ++i) f.txt_LeiCkeck[i]->setText(QString::number(100 + i));
  size_t before = sim.requestCount();
  press(f.Cmd_LeiCheck);
  ASSERT_TRUE(waitForWork(before, {61}));
  EXPECT_TRUE(waitUntil([&] { return fromModel<int>([](sim::DeviceModel& m) { return m.channels.internal[3]; }) == 103; }));

  // "强制运行": the device runs, so the request stops it, and the reply greys the button.
  ASSERT_EQ(backColor(f.bt_RunStop), kGreen);
  press(f.bt_RunStop);
  EXPECT_TRUE(waitUntil([&] { return backColor(f.bt_RunStop) == kGrey; }));
  EXPECT_EQ(fromModel<int>([](sim::DeviceModel& m) { return m.sysInfo.runFlag; }), 0);

  // The Profibus box on a mouse release, then "读Profibus状态".
  QCheckBox* box = f.ckProfibus;
  box->setEnabled(true);
  box->setChecked(true);
  const QPointF centre(2, 2);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, box->mapToGlobal(centre), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(box, &release);
  EXPECT_TRUE(waitUntil([&] { return fromModel<int>([](sim::DeviceModel& m) { return m.channels.profibus; }) == 1; }));
  EXPECT_EQ(box->text(), QStringLiteral("开启"));
  box->setChecked(false);
  press(f.btReadProfibus);
  EXPECT_TRUE(waitUntil([&] { return box->isChecked(); }));

  // Lamp board, self-gain, IO protection (read back by the system
  // information) and, answered Yes, the program stopped and cleared.
  before = sim.requestCount();
  press(f.cmdCheckLight);
  ASSERT_TRUE(waitForWork(before, {44}));
  boxWatch.answer = QMessageBox::Ok;
  form.root().deviceTestPanel().CmdGainE_Click();
  ASSERT_TRUE(waitForWork(before, {44, 11}));
  press(f.Cmd_Wtite_Temprature);
  ASSERT_TRUE(waitForWork(before, {44, 11, 60, 1}));
  boxWatch.answer = QMessageBox::Yes;
  press(f.cmdClearCode);
  ASSERT_TRUE(waitForWork(before, {44, 11, 60, 1, 43}));
  const auto seen = fromModel<sim::DeviceModel::TestRequests>([](sim::DeviceModel& m) { return m.testRequests; });
  EXPECT_EQ(seen.lampBoard, std::vector<int>{1});
  EXPECT_EQ(seen.selfCalibration, std::vector<int>{0});
  EXPECT_EQ(seen.ioProtection, std::vector<int>{1});
  EXPECT_EQ(seen.programClears, 1);
  EXPECT_EQ(device.IoProtection, 1);
  EXPECT_EQ(backColor(f.Cmd_Wtite_Temprature), buttonFaceColor());
  EXPECT_EQ(boxes, (QStringList{QStringLiteral("确定要执行自增益校准？"),
                                QStringLiteral("停止下位机运行并清除下位机指令\r\n\r\n是否确认？")}));
}

}  // namespace
}  // namespace qlnf::test
