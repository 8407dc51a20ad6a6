// "停止通信", "暂停" / "继续" and quitting.
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "common/backcolor.h"
#include "common/device_state.h"
#include "common/production_state.h"
#include "link/device_list.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/link_faces.h"
#include "support/link_parts.h"
#include "window_fixture.h"

namespace qlnf::test {
namespace {

class StopPause : public WindowTest {
 protected:
  // A window in the middle of serial work with a device of type 23.
  Form1& working() {
    Form1& f = open();
    f.StartRun_Click();
    EXPECT_TRUE(port().isOpen());
    countSerialReplies(7);
    countNetworkReplies(7);
    countTimeouts(7);
    for (Timer* t : std::initializer_list<Timer*>{parts.Timer1, parts.Timer2, parts.timMscon, f.timCheckDevice.get()})
      t->setEnabled(true);
    setCommandStackTop(14);
    production.OrderText = production.FinalTuningText = QStringLiteral("x");
    production.StaffNumber = QStringLiteral("S1");
    device.SysInfo.DeviceTypeCode = 23;
    f.IdentifyDeviceModel();
    f.Option2_Click();
    f.cmdPause->setEnabled(true);
    for (QLineEdit* e : {f.lblNUM, f.txtDevID, f.txtPD_Tag, f.txtSeries, f.ChnlDis[40], f.txt_MAC[2],
                         f.txt_RSDataTime[2], f.txtAQ[1], f.Text2})
      e->setText(QStringLiteral("9"));
    f.ChnlSensor[3]->setCurrentIndex(24);
    f.ProgressBar->setVisible(true);
    setBackColor(f.ram_sap[4], Qt::red);
    f.cmdChnlEnable[2]->setText(QStringLiteral("Enabled"));
    return f;
  }
};

TEST_F(StopPause, StopReturnsToTheStoppedState) {
  Form1& f = working();
  f.cmdStop_Click();

  for (const Timer* t : std::initializer_list<const Timer*>{parts.Timer1, parts.Timer2, parts.timMscon, f.timCheckDevice.get()})
    EXPECT_FALSE(t->isEnabled());
  EXPECT_TRUE(f.DisTimer->isEnabled());
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_FALSE(port().isOpen());
  EXPECT_EQ(f.Text3->text(), QStringLiteral("0"));
  EXPECT_EQ(production.OrderText, QString());
  EXPECT_EQ(production.FinalTuningText, QString());
  EXPECT_EQ(production.StaffNumber, QStringLiteral("S1"));  // production keys stay
  EXPECT_EQ(device.SysInfo.DeviceTypeCode, 0);
  EXPECT_EQ(device.MeasurementKind, 0);
  EXPECT_TRUE(f.Option1->isChecked());

  EXPECT_TRUE(f.txtDeviceType->isEnabled());
  EXPECT_TRUE(f.StartRun->isEnabled());
  EXPECT_FALSE(f.cmdStop->isEnabled());
  EXPECT_TRUE(f.optComm[0]->isEnabled() && f.optComm[1]->isEnabled());
  EXPECT_TRUE(f.ComPort->isEnabled());
  EXPECT_FALSE(f.cmdPause->isEnabled());
  EXPECT_EQ(f.cmdPause->text(), QStringLiteral("暂停"));
  // Every device value goes, the third port's packet interval with the rest.
  for (QLineEdit* e : {f.lblNUM, f.txtDevID, f.txtPD_Tag, f.txtSeries, f.ChnlDis[40], f.txt_MAC[2],
                       f.txt_RSDataTime[2], f.txtAQ[1], f.Text2})
    EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
  EXPECT_EQ(f.ChnlSensor[3]->currentIndex(), -1);
  EXPECT_EQ(f.ChnlSensor[3]->count(), 26);  // the choice goes, the entries stay
  EXPECT_EQ(f.ComboADFilter->count(), 2);
  EXPECT_FALSE(shown(f.ProgressBar));
  EXPECT_EQ(backColor(f.ram_sap[4]), QColor(Qt::white));
  EXPECT_EQ(f.cmdChnlEnable[2]->text(), QString());
  EXPECT_TRUE(shown(f.cmdSave));
  EXPECT_FALSE(f.cmdSave->isEnabled());
  // The counters, read last: reading one counts one event more.
  EXPECT_EQ(serialRepliesCounted(), 0);
  EXPECT_EQ(networkRepliesCounted(), 0);
  EXPECT_EQ(timeoutsCounted(), 0);
}

TEST_F(StopPause, TheLastDevicesPdTagNoLongerShapesTheStoppedWindow) {
  // Stopping used to apply the unrecognised model while the PD-tag box still
  // held the last tag, leaving 12 or 8 AI channels in a window without a device.
  for (const char* tag : {"WQ122-0001", "WQ131-0001", "KTZ200"}) {
    SCOPED_TRACE(tag);
    Form1& f = open();
    device.SysInfo.DeviceTypeCode = 104;
    f.txtPD_Tag->setText(QString::fromLatin1(tag));
    f.IdentifyDeviceModel();
    ASSERT_GE(device.AiMaxIndex, 5);
    f.cmdStop_Click();
    for (int16_t max : {device.AiMaxIndex, device.AqMaxIndex, device.DiMaxIndex, device.DqMaxIndex})
      EXPECT_EQ(max, -1);
    for (QComboBox* sensor : f.ChnlSensor) EXPECT_FALSE(sensor->isEnabled());
  }
}

TEST_F(StopPause, StopOverTheNetworkClosesBothSocketsAndEmptiesTheDeviceList) {
  Form1& f = open();
  f.optComm[1]->setChecked(true);
  ASSERT_TRUE(parts.wsckDeviceQuery->bind(12000));
  ASSERT_TRUE(parts.wsckR_W->bind(5000));
  for (uint8_t last : {20, 21, 22}) announce({192, 168, 0, last});
  ASSERT_EQ(f.cmbDevice->count(), 3);
  f.cmbDevice->setVisible(true);

  f.cmdStop_Click();
  EXPECT_FALSE(parts.wsckDeviceQuery->isBound());
  EXPECT_FALSE(parts.wsckR_W->isBound());
  ASSERT_EQ(LinkFaces::deviceList(f.link()).size(), 1);
  EXPECT_EQ(LinkFaces::deviceList(f.link())[0].Ip, (std::array<uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(f.cmbDevice->count(), 0);
  EXPECT_FALSE(shown(f.cmbDevice));
  EXPECT_FALSE(shown(f.ComPort));  // the network choice stays
  EXPECT_TRUE(f.optComm[1]->isChecked());
  // The discovery port is free for the next start.
  EXPECT_TRUE(parts.wsckDeviceQuery->bind(12000));
}

TEST_F(StopPause, PauseHoldsTheSequencerAndTheDeviceCheckAndContinueResumesBoth) {
  Form1& f = working();
  struct Step {
    const char* captionAfter;
    bool sequencer, deviceCheck;
  };
  const Step steps[] = {{"继续", false, false}, {"暂停", true, true}, {"继续", false, false}};
  for (const Step& s : steps) {
    f.cmdPause->click();
    EXPECT_EQ(f.cmdPause->text(), QString::fromUtf8(s.captionAfter));
    EXPECT_EQ(parts.Timer1->isEnabled(), s.sequencer);
    EXPECT_EQ(f.timCheckDevice->isEnabled(), s.deviceCheck);
    // The reply time-out and the watchdog are not the pause's business.
    EXPECT_TRUE(parts.Timer2->isEnabled());
    EXPECT_TRUE(parts.timMscon->isEnabled());
  }
  // Stopping while paused: the caption goes back, the button is disabled.
  f.cmdStop_Click();
  EXPECT_EQ(f.cmdPause->text(), QStringLiteral("暂停"));
  EXPECT_FALSE(f.cmdPause->isEnabled());
}

TEST_F(StopPause, StopLeavesNoSensorOptionChosen) {
  Form1& f = working();
  f.opSingle->setEnabled(true);
  f.opSingle->setChecked(true);
  f.cmdStop_Click();
  EXPECT_FALSE(f.opSingle->isChecked());
  EXPECT_FALSE(f.opUnion->isChecked());
  // The group still keeps one option at a time once the operator chooses.
  f.opUnion->setChecked(true);
  f.opSingle->setChecked(true);
  EXPECT_FALSE(f.opUnion->isChecked());
}

TEST_F(StopPause, ContinueOnALostPortKeepsTheSequencerStoppedAndSaysWhatToDo) {
  Form1& f = working();
  const QString lost = QStringLiteral("串口连接已断开，请检查设备连接后点击“停止通信”，再重新开始通信");
  f.cmdPause->click();
  port().lose();
  EXPECT_EQ(f.Text2->text(), lost);
  f.Text2->clear();
  f.cmdPause->click();
  EXPECT_EQ(f.cmdPause->text(), QStringLiteral("暂停"));
  EXPECT_FALSE(parts.Timer1->isEnabled());
  EXPECT_EQ(f.Text2->text(), lost);
}

TEST_F(StopPause, AFailedStartReturnsToTheSameUsableWindow) {
  Form1& f = open();
  // What a start leaves when it fails at the port: the model list locked.
  f.StartRun_Click();
  f.optComm[0]->setEnabled(false);
  ASSERT_FALSE(f.txtDeviceType->isEnabled());
  f.cmdStop_Click();
  EXPECT_TRUE(f.txtDeviceType->isEnabled());
  EXPECT_TRUE(f.StartRun->isEnabled());
  EXPECT_TRUE(f.optComm[0]->isEnabled());
  EXPECT_FALSE(f.cmdStop->isEnabled());
}

TEST_F(StopPause, EscEndsTheProgramAtOnceClosingTheWindowUnloadsIt) {
  Form1& f = open();
  int ended = 0;
  f.endProgram = [&] { ++ended; };
  f.show();
  f.cmdESC->click();
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(f.isVisible());  // no unload handling: the program just ends

  EXPECT_TRUE(f.close());
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace qlnf::test
