// Every button of the AQ panel, the device tests and the I/O test bench on
// each transport choice (serial, network, neither): what its click leaves
// on the stack and in the shared state, the colours and captions it paints
// and the boxes it shows, with the answers an operator gives.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <functional>
#include <optional>

#include "common/backcolor.h"
#include "common/device_state.h"
#include "common/transport_choice.h"
#include "e2e/panels/panel_fixture.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "panels/device_test_panel.h"
#include "panels/io_test_panel.h"
#include "panels/panel_support.h"
#include "support/fake_dialogs.h"
#include "support/indicator_colours.h"

namespace qlnf::test {
namespace {

// Each case in the table is run under one of these three choices. Neither unchecks both radio
// buttons and also clears both transport flags.
enum class ButtonTransport { Serial, Network, Neither };

// Gives the label that SCOPED_TRACE adds to each case, so a failure names the button and the
// transport. The switch covers all three values, so the closing return is reached only for a value
// outside the enum.
const char* buttonTransportName(ButtonTransport via) {
  switch (via) {
    case ButtonTransport::Serial: return "serial";
    case ButtonTransport::Network: return "network";
    case ButtonTransport::Neither: return "neither";
  }
  return "?";
}

// One row of the table: how to press the button, under which transport, what the press must queue
// and show, and the answers given to any boxes it opens.
struct ButtonCase {
  const char* name;
  std::function<void(Form1&, MainWindow&)> press;
  ButtonTransport via;
  QList<int> run;                        // what the sequencer runs, top first
  std::optional<int> requestIndex = {};  // the argument of the command that runs first; RequestIndex stays 77
  // When left empty, the loop skips this extra check.
  std::function<void(Form1&, ProgramStates&)> check = {};
  // Compared with shownTexts() on every case, so an empty list asserts that no box was shown at
  // all.
  QStringList boxes = {};
  std::vector<MsgAnswer> answers = {};
};

// Enables the button before clicking, because QPushButton::click does nothing on a disabled
// button. The MainWindow argument is not used here.
std::function<void(Form1&, MainWindow&)> clickingButton(QPushButton* Form1::*button) {
  return [button](Form1& f, MainWindow&) {
    (f.*button)->setEnabled(true);
    (f.*button)->click();
  };
}
// The same, for a button held in a QList member and picked by index; for example, bt_WriteOrOut
// with index 2 is the write-zero button.
std::function<void(Form1&, MainWindow&)> clickingButton(QList<QPushButton*> Form1::*array, int index) {
  return [array, index](Form1& f, MainWindow&) {
    QPushButton* b = (f.*array)[index];
    b->setEnabled(true);
    b->click();
  };
}

class OperatorButtons : public PanelTest {
 public:
  // Fills every AQ set box with 1 and every adjust box with 5 once per test; reset() leaves these
  // boxes alone, so every case sees the same numbers.
  void SetUp() override {
    PanelTest::SetUp();
    for (QLineEdit* box : form->txtAQ_Set) box->setText(QStringLiteral("1"));
    for (QLineEdit* box : form->txt_AQjust) box->setText(QStringLiteral("5"));
  }

  // Serial and Network check the matching optComm radio button. Neither deselects both buttons and
  // then clears both transport() flags directly, so no flag from the previous case is left set.
  void choose(ButtonTransport via) {
    if (via == ButtonTransport::Serial) {
      form->optComm[0]->setChecked(true);
    } else if (via == ButtonTransport::Network) {
      form->optComm[1]->setChecked(true);
    } else {
      deselectOption(form->optComm[0]);
      deselectOption(form->optComm[1]);
      form->transport().serial = false;
      form->transport().network = false;
    }
  }

  // Puts the shared state back to one baseline before each press. RequestIndex 77 is the value
  // that the loop later expects to find unchanged, and SelfCalMode 9 differs from both 0 and 1, so
  // a cancelled self-calibration can be told apart from one that ran.
  void reset() {
    clearStack();
    operations().setRequestIndex(77);
    device.SelfCalMode = 9;
    device.IoProtection = 0;
    device.AqDqStates.fill(0);
    device.LampStates.fill(0);
    device.DoStates.fill(0);
    // Lamp 17 starts on while lamp 16 starts off, so the SPD row sees a lamp turned off and the
    // RUN row sees a lamp turned on.
    device.LampStates[17] = 1;
    setBackColor(form->Cmd_Wtite_Temprature, kGreen);
    setBackColor(form->LightState[16], kGrey);
    setBackColor(form->LightState[17], kGreen);
    setBackColor(form->ComdIO[1], kGrey);
    // The box starts non-empty, so sdEmptied can tell whether the SD test cleared it.
    form->txtSDtest->setText(QStringLiteral("12"));
    dialogs().transcript.clear();
    dialogs().answers.clear();
  }
};

TEST_F(OperatorButtons, EachButtonOnEachTransport) {
  using F = Form1;
  // Builds a check of the protection word and the button colour. For example, a serial click from
  // 0 gives 1 and the plain button face colour, while the network click is refused with a box and
  // leaves 0 and green.
  auto protection = [](int word, QColor colour) {
    return [word, colour](Form1& f, ProgramStates& s) {
      EXPECT_EQ(s.device.IoProtection, word);
      EXPECT_EQ(backColor(f.Cmd_Wtite_Temprature), colour);
    };
  };
  // Reads SelfCalMode after the press: 9 means it was left untouched (cancelled), 0 follows the
  // gain run and 1 follows the offset run.
  auto selfCal = [](int mode) { return [mode](Form1&, ProgramStates& s) { EXPECT_EQ(s.device.SelfCalMode, mode); }; };
  // These two have no Form1 button in the table; their slots on the device test panel are called
  // directly.
  auto gainE = [](Form1&, MainWindow& root) { root.deviceTestPanel().CmdGainE_Click(); };
  auto gainD = [](Form1&, MainWindow& root) { root.deviceTestPanel().CmdGainD_Click(); };
  auto dq2 = [](Form1&, ProgramStates& s) { EXPECT_EQ(s.device.AqDqStates[2], 1); };
  auto do1 = [](Form1& f, ProgramStates& s) {
    EXPECT_EQ(s.device.DoStates[1], 1);
    // The click only changes the stored state; the colour stays at the grey that reset() set.
    EXPECT_EQ(backColor(f.ComdIO[1]), kGrey);  // the reply paints it, not the click
  };
  auto lampOn = [](Form1& f, ProgramStates& s) {
    EXPECT_EQ(s.device.LampStates[16], 1);
    EXPECT_EQ(backColor(f.LightState[16]), kGreen);
  };
  auto lampOff = [](Form1& f, ProgramStates& s) {
    EXPECT_EQ(s.device.LampStates[17], 0);
    EXPECT_EQ(backColor(f.LightState[17]), QColor(128, 255, 128));
  };
  auto sdEmptied = [](Form1& f, ProgramStates&) { EXPECT_TRUE(f.txtSDtest->text().isEmpty()); };
  // The question texts must match shownTexts() exactly, including the CR LF pairs.
  const QString clearQuestion = QStringLiteral("停止下位机运行并清除下位机指令\r\n\r\n是否确认？");
  const QString gainQuestion = QStringLiteral("确定要执行自增益校准？");
  const QString offsetQuestion = QStringLiteral("确定要执行自偏移校准？");
  const QString serialOnly = QStringLiteral("IO保护只能通过串行通信写入");

  // Each row lists the codes in the order the sequencer runs them. A Neither row mostly expects
  // nothing queued, but the AQ set, lamp and self-offset rows still queue their codes.
  const ButtonCase cases[] = {
      // ---- AI engineering values: the write first, then the read-back
      {"校准", clickingButton(&F::cmdWriteprj), ButtonTransport::Serial, {12, 9}},
      {"校准", clickingButton(&F::cmdWriteprj), ButtonTransport::Network, {9, 8}},
      {"校准", clickingButton(&F::cmdWriteprj), ButtonTransport::Neither, {}},
      // ---- AQ types and outputs
      {"读类型", clickingButton(&F::bt_ReadAQType), ButtonTransport::Serial, {39}},
      {"读类型", clickingButton(&F::bt_ReadAQType), ButtonTransport::Network, {28}},
      {"读类型", clickingButton(&F::bt_ReadAQType), ButtonTransport::Neither, {}},
      {"设置", clickingButton(&F::cmdSetAO), ButtonTransport::Serial, {16, 13}},
      {"设置", clickingButton(&F::cmdSetAO), ButtonTransport::Network, {16, 13}},
      {"设置", clickingButton(&F::cmdSetAO), ButtonTransport::Neither, {16, 13}},
      {"统一", clickingButton(&F::Cmd_AQ_Unit), ButtonTransport::Network, {16, 13}},
      {"校准设置", clickingButton(&F::bt_AQAdjust), ButtonTransport::Serial, {10}},
      {"校准设置", clickingButton(&F::bt_AQAdjust), ButtonTransport::Network, {10}},
      {"读零满", clickingButton(&F::bt_ReadAQZeroFull), ButtonTransport::Serial, {35}, 0},
      {"读零满", clickingButton(&F::bt_ReadAQZeroFull), ButtonTransport::Network, {15}, 0},
      {"读零满", clickingButton(&F::bt_ReadAQZeroFull), ButtonTransport::Neither, {}, 0},
      {"输出零点", clickingButton(&F::bt_WriteOrOut, 0), ButtonTransport::Serial, {34}, 0},
      {"写零点", clickingButton(&F::bt_WriteOrOut, 2), ButtonTransport::Network, {18}, 2},
      {"写满度", clickingButton(&F::bt_WriteOrOut, 3), ButtonTransport::Neither, {}, 3},
      {"DQ2", clickingButton(&F::cmdDQ3, 2), ButtonTransport::Serial, {41}, {}, dq2},
      {"DQ2", clickingButton(&F::cmdDQ3, 2), ButtonTransport::Network, {31}, {}, dq2},
      {"DQ2", clickingButton(&F::cmdDQ3, 2), ButtonTransport::Neither, {}, {}, dq2},
      {"刷新DQ", clickingButton(&F::bt_FreshDQ), ButtonTransport::Serial, {42}},
      {"刷新DQ", clickingButton(&F::bt_FreshDQ), ButtonTransport::Network, {30}},
      // ---- device tests
      {"启动RAM检测", clickingButton(&F::bt_CheckRAM), ButtonTransport::Serial, {40}, 0},
      {"启动RAM检测", clickingButton(&F::bt_CheckRAM), ButtonTransport::Network, {27}, 0},
      {"启动RAM检测", clickingButton(&F::bt_CheckRAM), ButtonTransport::Neither, {}, 0},
      {"强制运行", clickingButton(&F::bt_RunStop), ButtonTransport::Serial, {49}},
      {"强制运行", clickingButton(&F::bt_RunStop), ButtonTransport::Network, {49}},
      {"读Profibus状态", clickingButton(&F::btReadProfibus), ButtonTransport::Serial, {79}},
      {"读Profibus状态", clickingButton(&F::btReadProfibus), ButtonTransport::Network, {}},
      {"内部校准", clickingButton(&F::Cmd_LeiCheck), ButtonTransport::Serial, {61}},
      {"内部校准", clickingButton(&F::Cmd_LeiCheck), ButtonTransport::Network, {180}},
      {"内部校准", clickingButton(&F::Cmd_LeiCheck), ButtonTransport::Neither, {}},
      {"AI状态检测", clickingButton(&F::cmdFreshAI), ButtonTransport::Network, {50}},
      {"读取", clickingButton(&F::cmd_ReadAIWarning), ButtonTransport::Serial, {50}},
      {"写入", clickingButton(&F::cmd_WriteAIWarning), ButtonTransport::Serial, {51, 50}},
      {"写入", clickingButton(&F::cmd_WriteAIWarning), ButtonTransport::Network, {51, 50}},
      {"IO保护", clickingButton(&F::Cmd_Wtite_Temprature), ButtonTransport::Serial, {60, 1}, {}, protection(1, buttonFaceColor())},
      {"IO保护", clickingButton(&F::Cmd_Wtite_Temprature), ButtonTransport::Network, {}, {}, protection(0, kGreen), {serialOnly}},
      {"IO保护", clickingButton(&F::Cmd_Wtite_Temprature), ButtonTransport::Neither, {}, {}, protection(1, buttonFaceColor())},
      {"清除指令", clickingButton(&F::cmdClearCode), ButtonTransport::Serial, {43}, 0, {}, {clearQuestion}, {MsgAnswer::Yes}},
      {"清除指令", clickingButton(&F::cmdClearCode), ButtonTransport::Network, {32}, 0, {}, {clearQuestion}, {MsgAnswer::Yes}},
      {"清除指令", clickingButton(&F::cmdClearCode), ButtonTransport::Serial, {}, 77, {}, {clearQuestion}, {MsgAnswer::No}},
      {"自增益", gainE, ButtonTransport::Serial, {11}, {}, selfCal(0), {gainQuestion}, {MsgAnswer::Ok}},
      {"自增益", gainE, ButtonTransport::Network, {11, 1}, {}, selfCal(0), {gainQuestion}, {MsgAnswer::Ok}},
      {"自增益", gainE, ButtonTransport::Network, {}, {}, selfCal(9), {gainQuestion}, {MsgAnswer::Cancel}},
      {"自偏移", gainD, ButtonTransport::Serial, {11}, {}, selfCal(1), {offsetQuestion}, {MsgAnswer::Ok}},
      {"自偏移", gainD, ButtonTransport::Neither, {11}, {}, selfCal(1), {offsetQuestion}, {MsgAnswer::Ok}},
      // ---- I/O test bench
      {"启动灯板检测", clickingButton(&F::cmdCheckLight), ButtonTransport::Serial, {44}, 1},
      {"启动灯板检测", clickingButton(&F::cmdCheckLight), ButtonTransport::Network, {33}, 1},
      {"停止灯板检测", clickingButton(&F::cmdStopCheck), ButtonTransport::Serial, {44}, 0},
      {"停止灯板检测", clickingButton(&F::cmdStopCheck), ButtonTransport::Neither, {}, 0},
      {"RUN", clickingButton(&F::LightState, 16), ButtonTransport::Serial, {24, 23}, {}, lampOn},
      {"RUN", clickingButton(&F::LightState, 16), ButtonTransport::Network, {24, 23}, {}, lampOn},
      {"SPD", clickingButton(&F::LightState, 17), ButtonTransport::Neither, {24, 23}, {}, lampOff},
      {"DO1", clickingButton(&F::ComdIO, 1), ButtonTransport::Serial, {14}, {}, do1},
      {"DO1", clickingButton(&F::ComdIO, 1), ButtonTransport::Network, {14}, {}, do1},
      {"DO1", clickingButton(&F::ComdIO, 1), ButtonTransport::Neither, {}, {}, do1},
      {"SD测试", clickingButton(&F::SDtest), ButtonTransport::Serial, {99}, {}, sdEmptied},
      {"SD测试", clickingButton(&F::SDtest), ButtonTransport::Network, {}, {}, sdEmptied},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + buttonTransportName(c.via));
    // The transport is chosen before reset(), so anything choosing changes on the stack or in the
    // device state is put back to the baseline before the press.
    choose(c.via);
    reset();
    // The scripted answers are loaded before the press, so the fake dialogs hand them out in the
    // order the boxes open.
    dialogs().answers.assign(c.answers.begin(), c.answers.end());
    c.press(*form, form.root());
    EXPECT_EQ(runOrder(), c.run);
    // The sub-parameter travels with the command it was clicked for; the
    // click leaves RequestIndex to the sequencer.
    if (c.requestIndex && !c.run.isEmpty()) {
      // Checked only when the row names an argument and something ran. In the Clear-instructions
      // row answered No, the stack stays empty and only the line below applies.
      EXPECT_EQ(runArguments().front(), c.requestIndex);
    }
    // Every case must leave the page port's RequestIndex at the 77 that reset() set, whatever the
    // press queued.
    EXPECT_EQ(pagePort().requestIndex(), 77);
    // The fixture itself is passed as the ProgramStates the check reads.
    if (c.check) c.check(*form, *this);
    // Checked for every case, so rows with no boxes assert that no box was shown.
    EXPECT_EQ(shownTexts(), c.boxes);
  }
}

TEST_F(OperatorButtons, RepeatedClicksToggleBackAndQueueEachTime) {
  // Two presses give back the first state, queue two writes, and a lamp or
  // protection word that holds neither 0 nor 1 is left as it is.
  form->cmdDQ3[1]->setEnabled(true);
  // Two clicks on DQ1 take the state 0 to 1 and back to 0, and each click queues its own 41.
  form->cmdDQ3[1]->click();
  form->cmdDQ3[1]->click();
  EXPECT_EQ(device.AqDqStates[1], 0);
  EXPECT_EQ(runOrder(), (QList<int>{41, 41}));

  clearStack();
  // A value of 2 is neither on nor off. The click must leave both the value and the red colour
  // alone, yet still queue 24 then 23.
  device.LampStates[3] = 2;
  setBackColor(form->LightState[3], kRed);
  form->LightState[3]->setEnabled(true);
  form->LightState[3]->click();
  EXPECT_EQ(device.LampStates[3], 2);
  EXPECT_EQ(backColor(form->LightState[3]), kRed);
  EXPECT_EQ(runOrder(), (QList<int>{24, 23}));

  clearStack();
  device.IoProtection = 0;
  form->Cmd_Wtite_Temprature->setEnabled(true);
  // Two clicks take the protection word 0 to 1 and back to 0, and each click queues 60 then 1.
  form->Cmd_Wtite_Temprature->click();
  form->Cmd_Wtite_Temprature->click();
  EXPECT_EQ(device.IoProtection, 0);
  EXPECT_EQ(runOrder(), (QList<int>{60, 1, 60, 1}));
  // As with the lamp, a word other than 0 or 1 is left unchanged by a click.
  device.IoProtection = 5;
  form->Cmd_Wtite_Temprature->click();
  EXPECT_EQ(device.IoProtection, 5);
}

TEST_F(OperatorButtons, AnInputButtonAndTheSdTestWithoutAiQueueNothing) {
  // The slot is called directly on a disabled button, and the DO state must stay 0.
  form->ComdIO[9]->setEnabled(false);
  form.root().ioTestPanel().ComdIO_Click(9);
  EXPECT_EQ(device.DoStates[9], 0);
  // With no AI index, the SD test still empties its box but queues nothing. The stack check below
  // covers both calls.
  device.AiMaxIndex = -1;
  form->txtSDtest->setText(QStringLiteral("3"));
  form.root().ioTestPanel().SDtest_Click();
  EXPECT_TRUE(form->txtSDtest->text().isEmpty());
  EXPECT_EQ(pagePort().commandStackTop(), 0);
}

TEST_F(OperatorButtons, TheProfibusBoxActsOnAMouseReleaseOnlyAndItsCaptionFollowsItsValue) {
  QCheckBox* box = form->ckProfibus;
  box->setEnabled(true);
  box->setChecked(false);
  // Both events land on the same point inside the box.
  const QPointF centre(box->width() / 2.0, box->height() / 2.0);
  auto mouse = [&](QEvent::Type type, Qt::MouseButton button) {
    // Following how Qt reports mouse events, the buttons field holds the button only on press and
    // is empty on release.
    QMouseEvent event(type, centre, box->mapToGlobal(centre), button, type == QEvent::MouseButtonPress ? button : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(box, &event);
  };
  auto key = [&](QEvent::Type type) {
    QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(box, &event);
  };
  // Runs pending events, so any posted handler has acted before the checks.
  auto settle = [] { QCoreApplication::processEvents(); };

  // A Space press and release must queue nothing, and the caption must stay the unchecked one.
  key(QEvent::KeyPress);
  key(QEvent::KeyRelease);
  settle();
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_EQ(box->text(), QStringLiteral("关闭"));

  // A right-button press and release does not toggle a QCheckBox in Qt, so the release handler
  // sees the state set just before. It must queue 80 and show the checked caption.
  box->setChecked(true);
  mouse(QEvent::MouseButtonPress, Qt::RightButton);
  mouse(QEvent::MouseButtonRelease, Qt::RightButton);
  settle();
  EXPECT_EQ(runOrder(), (QList<int>{80}));
  EXPECT_EQ(box->text(), QStringLiteral("开启"));

  // On the network, calling the release handler directly queues nothing, yet the caption still
  // follows the unchecked value.
  useNetwork();
  clearStack();
  box->setChecked(false);
  form.root().deviceTestPanel().ckProfibus_MouseUp();
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_EQ(box->text(), QStringLiteral("关闭"));
}

}  // namespace
}  // namespace qlnf::test
