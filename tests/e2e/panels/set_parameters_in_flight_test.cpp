// "置参数" clicked while a read of "取参数" is still on the line: the read's
// reply, whenever it comes, carries the device's values from before the
// click. It ends the wait it ends but changes nothing, so what the operator
// typed is what the writes send and what the window shows afterwards.
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "e2e/panels/panel_fixture.h"
#include "e2e/sim_window_fixture.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "sim/device_model.h"
#include "support/fake_serial_port.h"
#include "support/link_faces.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

QString droppedLine(int code) { return QStringLiteral("下载参数前发出的请求（功能码%1）的应答已作废").arg(code); }

// Against the simulated WQ100: its system-information read (1) answers
// 1.5 s late, within its wait, after the operator changed the module address
// from 9 to 7 and clicked "置参数".
class SetParametersSim : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    sim.model().sysInfo.moduleAddress = 9;
    startWq100();
  }
};

TEST_F(SetParametersSim, ALateReadOfGetParametersLeavesTheOperatorsModuleAddress) {
  Form1& f = connectWq100();
  ASSERT_EQ(f.txtModuleAddr->text(), QStringLiteral("9"));
  removeLogs();
  sim.faultForCode(1, sim::Fault{sim::FaultKind::Delay, 1500}, 1);
  const size_t before = sim.requestCount();
  f.cmdGetSys->click();
  ASSERT_TRUE(sim.waitFor([&](const auto&) { return codesFrom(before).contains(1); }, 10000));
  f.txtModuleAddr->setText(QStringLiteral("7"));
  f.cmdSetPara->click();
  EXPECT_TRUE(waitUntil(
      [&] {
        return LinkFaces::pages(f.link()).commandStackTop() == 0 &&
               sim.withModel([](sim::DeviceModel& m) { return m.sysInfo.moduleAddress; }) == 7;
      },
      15000));
  // The write's read-back shows what the device now holds.
  EXPECT_TRUE(waitUntil([&] { return LinkFaces::pages(f.link()).pendingReplyCode() == -1; }, 5000));
  EXPECT_EQ(f.txtModuleAddr->text(), QStringLiteral("7"));
  EXPECT_EQ(logCount(droppedLine(1)), 1);
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(u'|'));
}

// On the fake port, the device answering from a simulated model: each way
// the parameter write is started, with one read on the line whose reply
// would put back the value the operator changed. Read 1 feeds write 4, 15
// feeds 17, 50 feeds 51, 75 feeds 76.
class SetParametersInFlight : public PanelTest {};

TEST_F(SetParametersInFlight, AReadOnTheLineWhenTheWriteIsClickedChangesNothing) {
  struct Case {
    const char* name;
    int16_t read;                                    // on the line when the write is clicked
    std::function<void(Form1&)> edit;                // what the operator changes before the click
    std::function<void(SetParametersInFlight&)> click;
    std::function<bool(Form1&)> shown;               // the window still shows the edit
    std::function<bool(sim::DeviceModel&)> written;  // and the device took it
  };
  const Case cases[] = {
      {"\"置参数\", the system information read",
       1,
       [](Form1& f) { f.txtModuleAddr->setText(QStringLiteral("7")); },
       [](SetParametersInFlight& t) { t.form->cmdSetPara->click(); },
       [](Form1& f) { return f.txtModuleAddr->text() == QStringLiteral("7"); },
       [](sim::DeviceModel& m) { return m.sysInfo.moduleAddress == 7; }},
      {"F7, the identity read",
       15,
       [](Form1& f) { f.txtPD_Tag->setText(QStringLiteral("NEW-TAG")); },
       [](SetParametersInFlight& t) { t.form->Form_KeyUp(118, 0); },
       // read back as the device keeps it, filled with blanks
       [](Form1& f) { return f.txtPD_Tag->text().trimmed() == QStringLiteral("NEW-TAG"); },
       [](sim::DeviceModel& m) { return m.pdTag.startsWith("NEW-TAG"); }},
      {"\"置参数\", the alarm-limit read",
       50,
       [](Form1& f) { f.txt_AIUp[2]->setText(QStringLiteral("750")); },
       [](SetParametersInFlight& t) { t.form->cmdSetPara->click(); },
       [](Form1& f) { return f.txt_AIUp[2]->text() == QStringLiteral("750"); },
       [](sim::DeviceModel& m) { return m.channels.alarmHigh[2] == 750; }},
      {"\"置参数\", the gateway read",
       75,
       [](Form1& f) { f.txtGate[0]->setText(QStringLiteral("10")); },
       [](SetParametersInFlight& t) { t.form->cmdSetPara->click(); },
       [](Form1& f) { return f.txtGate[0]->text() == QStringLiteral("10"); },
       [](sim::DeviceModel& m) { return m.gateway[0] == 10; }},
      // The channel's enable byte, toggled in SysInfo by the click itself.
      {"a channel's enable button, the system information read",
       1,
       [](Form1&) {},
       [](SetParametersInFlight& t) { t.form->cmdChnlEnable[2]->click(); },
       [](Form1& f) { return f.cmdChnlEnable[2]->text() == QStringLiteral("Disabled"); },
       [](sim::DeviceModel& m) {
         return (m.sysInfo.channelEnable & 0x04) == 0 && (m.sysInfo.channelEnable & 0x03) == 3;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    readyToWrite();
    sim::DeviceModel m = readyDevice();
    removeLogs();
    push({c.read});
    tick();
    ASSERT_TRUE(waiting());
    const QByteArray read = lastWritten();
    const int code = static_cast<uint8_t>(read[2]);
    c.edit(*form);
    c.click(*this);
    ASSERT_GT(pagePort().commandStackTop(), 0) << qPrintable(shownTexts().join(u'|'));
    // The read's reply ends its wait and is not handled.
    answer(m, read);
    EXPECT_FALSE(waiting());
    EXPECT_TRUE(c.shown(*form));
    EXPECT_EQ(logCount(droppedLine(code)), 1);
    EXPECT_TRUE(runStack(m));
    EXPECT_TRUE(c.written(m));
    // The read-backs show what the device took.
    EXPECT_TRUE(c.shown(*form));
    EXPECT_TRUE(shownTexts().isEmpty()) << qPrintable(shownTexts().join(u'|'));
  }
}

}  // namespace
}  // namespace qlnf::test
