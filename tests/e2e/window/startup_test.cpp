// Start-up of the main window: title, edition, lists, defaults, the stopped
// state it ends in, the port probe and the delayed start after an order.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "common/aq_station_state.h"
#include "common/codec.h"
#include "common/device_state.h"
#include "common/production_state.h"
#include "link/operation_context.h"
#include "mainwindow/command_line.h"
#include "mainwindow/window_lists.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/link_parts.h"
#include "window_fixture.h"

namespace qlnf::test {
namespace {

using StartUp = WindowTest;

TEST_F(StartUp, TitleAndTheCommandsOfThisEdition) {
  Form1& f = open();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("QLNF产品设置软件 V1.9.5 (用户版)"));

  // Hidden once at start-up, or again by the model layout of the stopped
  // state; nothing makes them visible in this edition.
  for (QPushButton* b : {f.bt_AQAuto, f.cmd_DownOrderInfo, f.cmd_DownOAPara, f.Cmd_TransPara, f.btSlaveShow,
                         f.bt_RunStop, f.bt_ElBoardAdjust, f.bt_FindUpdataFile, f.bt_Updata, f.Cmd_SetDefault,
                         f.Cmd_ResumeParam, f.cmdCheckLight, f.cmdStopCheck, f.cmdFreshAI, f.Cmd_LeiCheck,
                         f.cmdSetZero, f.cmdSetFull, f.cmdZFSave, f.cmdLeft, f.cmdRight, f.bt_CheckRAM, f.cmdSetAO})
    EXPECT_FALSE(shown(b)) << b->objectName().toStdString();
  for (QPushButton* b : f.bt_WriteOrOut) EXPECT_FALSE(shown(b));
  // Shown, but unusable until a device is there.
  for (QPushButton* b : {f.cmdClearCode, f.cmdSave, f.cmdRead}) {
    EXPECT_TRUE(shown(b)) << b->objectName().toStdString();
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  }
}

TEST_F(StartUp, EveryListIsFilledAndOnlyThePortListHasAChoice) {
  Form1& f = open();
  struct Case {
    QComboBox* list;
    int count;
    const char* first;
    const char* last;
  };
  std::vector<Case> cases{{f.ComboCold, 2, "NO", "YES"},
                          {f.ComboADRate, 8, "101.1Hz 90/105ms", "1.88Hz 4.8/5.6s"},
                          {f.ComboADRate1, 8, "101.1Hz 360/420ms", "1.88Hz 19.2/22.4s"},
                          {f.Combo_WeekDay, 7, "一", "日"},
                          {f.ComboADFilter, 2, "不滤波", "滤波"}};
  for (QComboBox* sensor : f.ChnlSensor) cases.push_back({sensor, 26, "A/D", "0~20mA"});
  for (int k = 0; k < 3; ++k) {  // all three ports, whatever the device turns out to have
    cases.push_back({f.ComboMS[k], 2, "从", "主"});
    cases.push_back({f.Combo6[k], 5, "无校验", "Mark校验"});
    cases.push_back({f.Combo7[k], 2, "8位", "7位"});
    cases.push_back({f.Combo8[k], 2, "1位", "2位"});
    cases.push_back({f.Combo9[k], 13, "1200bps", "3.75M bps"});
    cases.push_back({f.Combo10[k], 9, "Debug", "IO"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list->objectName().toStdString());
    ASSERT_EQ(c.list->count(), c.count);
    EXPECT_EQ(c.list->itemText(0), QString::fromUtf8(c.first));
    EXPECT_EQ(c.list->itemText(c.count - 1), QString::fromUtf8(c.last));
    EXPECT_EQ(c.list->currentIndex(), -1);
  }
  EXPECT_EQ(f.ChnlSensor[5]->itemText(21), QStringLiteral("-10~10V"));
  EXPECT_EQ(f.Combo9[2]->itemText(7), QStringLiteral("115200bps"));

  // The model list: 40 models in their fixed order and an empty 41st entry.
  ASSERT_EQ(f.txtDeviceType->count(), 41);
  EXPECT_EQ(f.txtDeviceType->itemText(0), QStringLiteral("WUX101"));
  EXPECT_EQ(f.txtDeviceType->itemText(16), QStringLiteral("WQ120"));
  EXPECT_EQ(f.txtDeviceType->itemText(32), QStringLiteral("KTZ301"));
  EXPECT_EQ(f.txtDeviceType->itemText(39), QStringLiteral("KTZ314"));
  EXPECT_EQ(f.txtDeviceType->itemText(40), QString());
}

TEST_F(StartUp, EndsInTheStoppedStateWithItsDefaults) {
  production.DepartmentNumber = QStringLiteral("D7");  // not a key that start-up empties
  production.StaffNumber = QStringLiteral("S1");
  Form1& f = open();

  EXPECT_EQ(aqStation.CurrentMeterIp, QStringLiteral("192.168.8.60"));
  EXPECT_EQ(aqStation.VoltageMeterIp, QStringLiteral("192.168.8.61"));
  EXPECT_EQ(operations().pollInterval(), 300);
  EXPECT_EQ(aqStation.ExtraReadCount, 4);
  EXPECT_EQ(aqStation.SerialMode, -1);
  EXPECT_EQ(device.MeasurementKind, 0);
  EXPECT_EQ(production.StaffNumber, QString());
  EXPECT_EQ(production.DepartmentNumber, QStringLiteral("D7"));
  EXPECT_EQ(production.OrderText, QString());
  // No device model: the unrecognised one.
  EXPECT_EQ(device.ModelName, QStringLiteral("不识别"));
  EXPECT_EQ(device.ModelMacByteText, QStringLiteral("0"));
  for (int16_t max : {device.AiMaxIndex, device.AqMaxIndex, device.DiMaxIndex, device.DqMaxIndex})
    EXPECT_EQ(max, -1);

  EXPECT_TRUE(f.optComm[0]->isChecked());
  EXPECT_TRUE(f.Option1->isChecked());
  for (QRadioButton* option : {f.Option1, f.Option2, f.Option3}) EXPECT_FALSE(option->isEnabled());
  EXPECT_TRUE(f.StartRun->isEnabled());
  EXPECT_FALSE(f.cmdStop->isEnabled());
  EXPECT_TRUE(f.txtDeviceType->isEnabled());
  EXPECT_EQ(f.txtDeviceType->currentText(), QString());
  EXPECT_TRUE(shown(f.ComPort));
  EXPECT_EQ(f.ComPort->currentText(), QStringLiteral("COM1"));
  EXPECT_EQ(f.Text2->text(), QString());
  EXPECT_TRUE(f.Text2->font().bold());
  EXPECT_EQ(f.Text3->text(), QStringLiteral("0"));
  EXPECT_EQ(f.Text4->text(), QStringLiteral("0"));
  EXPECT_FALSE(shown(f.ProgressBar));
  EXPECT_FALSE(shown(f.ComboADRate));
  EXPECT_FALSE(shown(f.ComboADRate1));
  EXPECT_FALSE(shown(f.cmbDevice));
  EXPECT_EQ(f.datePicker->date(), QDate(1976, 4, 5));

  // Only the clock runs.
  struct Expect {
    const Timer* timer;
    bool running;
    int interval;
  };
  for (const Expect& e : {Expect{parts.Timer1, false, 300}, Expect{parts.Timer2, false, 20000},
                          Expect{parts.timMscon, false, 5000}, Expect{parts.Sleep_Timer, false, 1000},
                          Expect{f.timCheckDevice.get(), false, 10000}, Expect{f.Time2Start.get(), false, 500},
                          Expect{f.DisTimer.get(), true, 1000}, Expect{f.ProgressTimer.get(), false, 1000}}) {
    EXPECT_EQ(e.timer->isEnabled(), e.running);
    EXPECT_EQ(e.timer->interval(), e.interval);
  }
  // The serial port chosen when the list has none is COM1: a start without
  // an entry opens it.
  f.ComPort->setCurrentIndex(-1);
  f.StartRun_Click();
  EXPECT_EQ(port().portNumber() - 1, 0);
}

TEST_F(StartUp, PortProbeListsOnlyThePortsThatOpen) {
  struct Case {
    QList<int> openable;
    QStringList listed;
  };
  const Case cases[] = {
      {{3, 7}, {QStringLiteral("COM3"), QStringLiteral("COM7")}},
      {{16}, {QStringLiteral("COM16")}},
      {{99}, {}},  // none of COM1..COM16
  };
  for (const Case& c : cases) {
    Form1& f = open({}, c.openable);
    QStringList listed;
    for (int i = 0; i < f.ComPort->count(); ++i) listed << f.ComPort->itemText(i);
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(f.ComPort->currentIndex(), c.listed.isEmpty() ? -1 : 0);
    EXPECT_EQ(f.ComPort->currentText(), c.listed.value(0));
    // The probe leaves the port closed; serial communication is chosen all the same.
    EXPECT_FALSE(port().isOpen());
    EXPECT_EQ(port().settings(), QStringLiteral("9600,N,8,1"));
    EXPECT_TRUE(f.optComm[0]->isChecked());
    EXPECT_EQ(f.ChnlSensor[15]->count(), 26);
  }
}

TEST_F(StartUp, AnOrderOnTheCommandLineStartsCommunicationOnceHalfASecondLater) {
  struct Case {
    QByteArray commandLine;
    bool starts;
  };
  const Case cases[] = {
      {QByteArray(), false},
      {QByteArray("   "), false},
      {QByteArray("x"), true},                   // no well-formed record: starts all the same
      {toAnsi(QStringLiteral("员工编号")) + "\x80" "A01|", true},
      {QByteArray("\x80"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine.toHex().toStdString());
    Form1& f = open(c.commandLine);
    EXPECT_EQ(f.Time2Start->isRunning(), c.starts);
    EXPECT_EQ(f.Time2Start->interval(), 500);
    EXPECT_EQ(production.OrderText, QString());  // the stopped state clears it
    fake(f.Time2Start).fire();
    // "通信开始" was pressed exactly when an order was given.
    EXPECT_EQ(f.cmdStop->isEnabled(), c.starts);
    EXPECT_EQ(f.txtDeviceType->isEnabled(), !c.starts);
    EXPECT_FALSE(f.Time2Start->isEnabled());
  }
}

TEST(CommandLine, IsTheArgumentsJoinedByBlanksByteForByte) {
  const QByteArray order = toAnsi(QStringLiteral("员工编号")) + "\x80" "A01|" + toAnsi(QStringLiteral("部门编号")) + "\x80" "B|";
  struct Case {
    std::vector<const char*> argv;
    QByteArray line;
  };
  const Case cases[] = {
      {{"qlnf-settings"}, QByteArray()},
      {{"qlnf-settings", order.constData()}, order},
      {{"qlnf-settings", "a", "b c", ""}, QByteArray("a b c ")},
  };
  for (const Case& c : cases) {
    const QByteArray line = orderCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(line, c.line);
  }
  // Read as code page 936 the separator byte is the euro sign.
  EXPECT_EQ(fromAnsi(order).count(QChar(0x20AC)), 2);
}

}  // namespace
}  // namespace qlnf::test
