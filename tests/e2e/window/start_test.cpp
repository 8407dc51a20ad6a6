// "通信开始": the serial start-up reads by model text, the port chosen, and
// the starts that fail.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/device_state.h"
#include "link/device_list.h"
#include "link/link_helpers.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/link_faces.h"
#include "support/link_parts.h"
#include "window_fixture.h"

namespace qlnf::test {
namespace {

// Slots 0..14 of the serial start-up stack; slot 14 runs first.
const QList<int16_t> kStartUpReads = {13, 35, 39, 8, 50, 62, 18, 79, 3, 2, 9, 1, 37, 75, 15};

class StartTest : public WindowTest {
 protected:
  Form1& chooseModel(const QString& model) {
    Form1& f = form ? *form : open();
    f.txtDeviceType->setEditText(model);
    return f;
  }
  QList<int16_t> slots(int from, int to) {
    QList<int16_t> s;
    for (int i = from; i <= to; ++i) s << pagePort().commandAt(i);
    return s;
  }
};

TEST_F(StartTest, SerialStartLoadsTheStartUpReadsWithTheModelCodeOnlyForAModelThatHasOne) {
  struct Case {
    const char* model;
    bool modelCodeFirst;
    uint16_t modelCode;  // after the start (0x7777: the one kept from before)
  };
  const Case cases[] = {
      {"WQ122", true, 0x0503},
      {"WQ123", true, 0x0503},
      {"KTZ301", true, 0x0201},
      {"WUX171", true, 0x0301},
      {"KTZ110", false, 0x7777},  // KTZ, but not KTZ3
      {"", false, 0x7777},        // the usual text after a stop
      {"WQ170", false, 0x7777},   // in the model list, but no code: nothing is sent for it
      {"WUX160", false, 0x7777},
      {"wq122", false, 0x7777},   // compared exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    form.reset();
    Form1& f = chooseModel(QString::fromUtf8(c.model));
    device.ModelCode = 0x7777;
    countTimeouts(5);
    countNetworkReplies(5);
    countSerialReplies(5);
    f.ChnlDis[20]->setText(QStringLiteral("1.5"));
    f.ComdIO[3]->setText(QStringLiteral("Q3"));
    f.lbl_unit0[2]->setText(QStringLiteral("mA"));

    f.StartRun->click();

    EXPECT_EQ(device.ModelCode, c.modelCode);
    const int top = c.modelCodeFirst ? 15 : 14;
    ASSERT_EQ(pagePort().commandStackTop(), top);
    EXPECT_EQ(slots(0, 14), kStartUpReads);
    if (c.modelCodeFirst) {
      EXPECT_EQ(pagePort().commandAt(15), 100);
    }

    EXPECT_TRUE(port().isOpen());
    EXPECT_EQ(port().portNumber(), 1);
    EXPECT_EQ(port().settings(), QStringLiteral("9600,N,8,1"));
    EXPECT_TRUE(parts.Timer1->isEnabled());
    EXPECT_EQ(parts.Timer1->interval(), 300);
    EXPECT_EQ(parts.timMscon->interval(), 5000);
    EXPECT_EQ(f.Text2->text(), QStringLiteral("运行开始................"));
    EXPECT_FALSE(f.Text2->font().bold());

    // The window is in communication: the choices are locked, stop and pause offered.
    for (QWidget* w : std::initializer_list<QWidget*>{f.txtDeviceType, f.StartRun, f.optComm[0], f.optComm[1], f.ComPort})
      EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
    for (QWidget* w : std::initializer_list<QWidget*>{f.cmdStop, f.cmdPause, f.cmdGetSys, f.opSingle, f.ophandornot[1]})
      EXPECT_TRUE(w->isEnabled()) << qPrintable(w->objectName());
    EXPECT_EQ(f.cmdPause->text(), QStringLiteral("暂停"));
    EXPECT_EQ(f.Text3->text(), QStringLiteral("0"));
    EXPECT_TRUE(f.ChnlDis[20]->text().isEmpty());
    EXPECT_TRUE(f.ComdIO[3]->text().isEmpty());
    EXPECT_TRUE(f.lbl_unit0[2]->text().isEmpty());
    EXPECT_EQ(f.ComboType2[7]->count(), 3);
    EXPECT_EQ(f.ComboType2[7]->itemText(2), QStringLiteral("开关量输出"));
    EXPECT_EQ(timeoutsCounted(), 0);
    EXPECT_EQ(networkRepliesCounted(), 0);
    EXPECT_EQ(serialRepliesCounted(), 5);  // only a stop resets it

    // The first tick sends the model code, or the device-identity read.
    port().written.clear();
    parts.Timer1->fire();
    ASSERT_EQ(port().written.size(), 1);
    if (c.modelCodeFirst) {
      QByteArray code(2, '\0');
      code[0] = static_cast<char>(c.modelCode & 0xFF);  // low byte first
      code[1] = static_cast<char>(c.modelCode >> 8);
      EXPECT_EQ(port().written[0], serialFrame(100, code));
    } else {
      EXPECT_EQ(port().written[0], serialFrame(21));
    }
  }
}

TEST_F(StartTest, PortIsTakenFromThePortListElseTheOneUsedLast) {
  struct Case {
    const char* what;
    int listIndex;          // -1: no entry selected
    int16_t indexBefore;    // ComPortIndex before the start
    int16_t indexAfter;
    int portOpened;
  };
  const Case cases[] = {
      {"first entry, COM1", 0, 2, 0, 1},
      {"second entry, COM3", 1, 0, 2, 3},
      {"no entry: the port used last", -1, 2, 2, 3},
      {"no entry after start-up: port 1", -1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.reset();
    Form1& f = open({}, {1, 3});
    ASSERT_EQ(f.ComPort->count(), 2);
    f.ComPort->setCurrentIndex(c.listIndex);
    LinkFaces::setComPortIndex(f.link(), c.indexBefore);
    f.StartRun_Click();
    EXPECT_TRUE(port().isOpen());
    EXPECT_EQ(port().portNumber(), c.portOpened);
    // The port used last is the one the next start opens without an entry.
    f.ComPort->setCurrentIndex(-1);
    f.StartRun_Click();
    EXPECT_EQ(port().portNumber() - 1, c.indexAfter);
  }
}

TEST_F(StartTest, RestartClosesTheOpenPortAndOpensItAgainAtTheCommunicationSpeed) {
  Form1& f = open();
  f.StartRun_Click();
  ASSERT_TRUE(port().isOpen());
  port().setSettings(QStringLiteral("115200,N,8,1"));  // as after the blocks of an upgrade
  port().openedPorts.clear();
  f.txtDeviceType->setEditText(QStringLiteral("WQ121"));  // what the decoder wrote for the device
  f.StartRun_Click();
  EXPECT_EQ(port().openedPorts, QList<int>{1});
  EXPECT_EQ(port().settings(), QStringLiteral("9600,N,8,1"));
  EXPECT_EQ(pagePort().commandStackTop(), 15);
  EXPECT_EQ(device.ModelCode, 0x0501);
}

TEST_F(StartTest, PortThatCannotBeOpenedLeavesTheWindowAsUsableAsBefore) {
  Form1& f = open();
  f.txtDeviceType->setEditText(QStringLiteral("WQ122"));
  f.ComPort->setCurrentIndex(1);
  device.ModelCode = 0x0102;
  port().failOpen = true;
  port().failErrorNumber = 8005;

  f.StartRun_Click();

  const auto& shown = platform.fakeDialogs().transcript;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, QStringLiteral("请注意串行口错误!"));
  EXPECT_EQ(shown[0].text, GetCommErrorText(8005, QString()));
  EXPECT_EQ(shown[0].icon, MsgIcon::Warning);
  EXPECT_EQ(f.Text2->text(), QStringLiteral("请确认设置正确后,重新开始"));
  EXPECT_EQ(device.ModelCode, 0x0102);  // the start stopped before the model code
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_FALSE(port().isOpen());
  EXPECT_FALSE(parts.Timer1->isEnabled());
  // Everything the operator could do before works again, the chosen model
  // and port included; nothing of the running state is left enabled.
  for (QWidget* w : std::initializer_list<QWidget*>{f.StartRun, f.optComm[0], f.optComm[1], f.ComPort, f.txtDeviceType})
    EXPECT_TRUE(w->isEnabled()) << qPrintable(w->objectName());
  for (QWidget* w : std::initializer_list<QWidget*>{f.cmdStop, f.cmdPause, f.cmdGetSys, f.opSingle})
    EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
  EXPECT_EQ(f.txtDeviceType->currentText(), QStringLiteral("WQ122"));
  EXPECT_EQ(f.ComPort->currentText(), QStringLiteral("COM3"));

  // Once the port is free the same start succeeds.
  port().failOpen = false;
  f.StartRun_Click();
  EXPECT_TRUE(port().isOpen());
  EXPECT_EQ(port().portNumber(), 3);
  EXPECT_EQ(pagePort().commandStackTop(), 15);
  EXPECT_EQ(device.ModelCode, 0x0503);
}

TEST_F(StartTest, NetworkStartListensOnPort12000AndWaitsForTheOperatorsChoice) {
  Form1& f = open();
  f.optComm[1]->setChecked(true);
  announce({127, 0, 0, 2});  // heard before the start
  setCommandStackTop(3);
  f.StartRun_Click();
  EXPECT_TRUE(parts.wsckDeviceQuery->isBound());
  EXPECT_EQ(parts.wsckDeviceQuery->localPort(), 12000);
  EXPECT_TRUE(parts.wsckDeviceQuery->sent.isEmpty());
  EXPECT_EQ(f.Text2->text(), QStringLiteral("正在查询设备，请稍候"));
  ASSERT_EQ(LinkFaces::deviceList(f.link()).size(), 1);
  EXPECT_EQ(LinkFaces::deviceList(f.link())[0].Ip, (std::array<uint8_t, 4>{}));
  EXPECT_FALSE(parts.Timer1->isEnabled());
  EXPECT_EQ(pagePort().commandStackTop(), 3);  // the stack waits for the device the operator picks
  // The type lists are ready for the first device's type reply.
  EXPECT_EQ(f.ComboType2[7]->count(), 3);
  EXPECT_FALSE(port().isOpen());
  EXPECT_TRUE(f.cmdStop->isEnabled());
  EXPECT_FALSE(f.StartRun->isEnabled());
}

TEST_F(StartTest, Port12000InUseShowsTheSocketErrorAndAllowsAnotherTry) {
  Form1& f = open();
  f.optComm[1]->setChecked(true);
  parts.wsckDeviceQuery->failBind = true;
  f.StartRun_Click();
  const auto& shown = platform.fakeDialogs().transcript;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, QStringLiteral("请注意Winsock错误!"));
  EXPECT_EQ(shown[0].text, GetWinsockErrorText(10048, QString()));
  EXPECT_EQ(shown[0].icon, MsgIcon::Warning);
  EXPECT_EQ(f.Text2->text(), QStringLiteral("请排除错误原因后,重新开始"));
  EXPECT_TRUE(f.StartRun->isEnabled());
  EXPECT_TRUE(f.optComm[0]->isEnabled());
  EXPECT_TRUE(f.optComm[1]->isEnabled());
  EXPECT_FALSE(f.cmdStop->isEnabled());
  EXPECT_FALSE(f.cmdPause->isEnabled());

  parts.wsckDeviceQuery->failBind = false;
  f.StartRun_Click();
  EXPECT_TRUE(parts.wsckDeviceQuery->isBound());
  EXPECT_EQ(f.Text2->text(), QStringLiteral("正在查询设备，请稍候"));
}

}  // namespace
}  // namespace qlnf::test
