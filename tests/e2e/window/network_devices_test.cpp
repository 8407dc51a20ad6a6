// Device announcements, the device list beside cmbDevice, the operator's
// pick and the ageing of the list by the test's clock.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "common/device_state.h"
#include "common/production_state.h"
#include "e2e/window/network_window_fixture.h"
#include "link/device_list.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "support/fake_dialogs.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/link_faces.h"
#include "support/link_parts.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

using Ip = std::array<uint8_t, 4>;
constexpr Ip kA{192, 168, 0, 20};
constexpr Ip kB{192, 168, 0, 21};
constexpr Ip kC{192, 168, 0, 22};

using Announcements = NetworkWindowTest;

TEST_F(Announcements, OnlyAWholeAnnouncementOfItsOwnSenderWithAUsablePortCounts) {
  struct Case {
    const char* what;
    QByteArray datagram;
    QString from;
    bool listed;
    bool logged;
  };
  const QByteArray good = announcement(kA, 5000);
  QByteArray otherKind = good;
  otherKind[0] = 5;
  const Case cases[] = {
      {"a whole announcement", good, address(kA), true, false},
      {"90 bytes", good.left(90), address(kA), false, false},
      {"92 bytes", good + QByteArray(1, '\0'), address(kA), false, false},
      {"another kind", otherKind, address(kA), false, false},
      {"an address that is not the sender's", good, address(kB), false, true},
      {"port 0", announcement(kA, 0), address(kA), false, true},
      {"port 1023", announcement(kA, 1023), address(kA), false, true},
      {"port 12000", announcement(kA, 12000), address(kA), false, true},
      {"port 50000", announcement(kA, 50000), address(kA), true, false},
      {"the address 0.0.0.0", announcement({0, 0, 0, 0}, 5000), QStringLiteral("0.0.0.0"), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f().cmdStop_Click();
    f().StartRun_Click();
    removeLogs();
    discovery().deliver(c.datagram, c.from, 5000);
    EXPECT_EQ(items(), c.listed ? QStringList{address(kA)} : QStringList{});
    EXPECT_EQ(shown(f().cmbDevice), c.listed);
    EXPECT_EQ(check().isEnabled(), c.listed);
    EXPECT_EQ(f().Text2->text(),
              c.listed ? QStringLiteral("当前有设备在线,请选择设备IP") : QStringLiteral("正在查询设备，请稍候"));
    ASSERT_EQ(LinkFaces::deviceList(f().link()).size(), 1);
    EXPECT_EQ(LinkFaces::deviceList(f().link())[0].Ip, c.listed ? kA : Ip{});
    EXPECT_EQ(logCount(QStringLiteral("wsckdevicequery_DataArrival(Form1)")), c.logged ? 1 : 0);
  }
  EXPECT_EQ(LinkFaces::deviceList(f().link())[0].Port, 0);
  announce(kA, 50000);
  EXPECT_EQ(LinkFaces::deviceList(f().link())[0].Port, 50000);
}

TEST_F(Announcements, DevicesAreListedInTheOrderFirstHeardAndRepeatsOnlyRefresh) {
  announce(kA, 5000, "HOL8A00");
  EXPECT_EQ(f().Text2->text(), QStringLiteral("当前有设备在线,请选择设备IP"));
  now = now.addSecs(3);
  announce(kB, 6000);
  EXPECT_EQ(f().Text2->text(), QStringLiteral("有新设备上线"));
  EXPECT_EQ(items(), (QStringList{address(kA), address(kB)}));

  // A repeat refreshes the time and the port; the texts stay as first heard.
  f().Text2->clear();
  now = now.addSecs(4);
  announce(kA, 5100, "CHANGED");
  EXPECT_EQ(items(), (QStringList{address(kA), address(kB)}));
  EXPECT_EQ(f().Text2->text(), QString());
  ASSERT_EQ(LinkFaces::deviceList(f().link()).size(), 2);
  EXPECT_EQ(LinkFaces::deviceList(f().link())[0].Port, 5100);
  EXPECT_EQ(LinkFaces::deviceList(f().link())[0].LastHeard, now);
  EXPECT_TRUE(LinkFaces::deviceList(f().link())[0].PdTag.startsWith("HOL8A00"));
  EXPECT_EQ(LinkFaces::deviceList(f().link())[1].Ip, kB);

  // Adding items in code runs no pick.
  EXPECT_FALSE(readWrite().isBound());
  EXPECT_FALSE(timer1().isEnabled());
}

TEST_F(Announcements, AnAnnouncementRestartsTheCheckThatAPauseStopped) {
  announce(kA);
  f().cmdPause_Click();
  EXPECT_FALSE(check().isEnabled());
  announce(kA);
  EXPECT_TRUE(check().isEnabled());
  EXPECT_FALSE(timer1().isEnabled());  // only the sequencer stays held
}

using DevicePick = NetworkWindowTest;

TEST_F(DevicePick, PickPointsTheSocketAtTheDeviceAndLoadsTheStartUpReads) {
  announce(kA);
  announce(kB, 50000);
  f().Text4->setText(QStringLiteral("7"));
  countNetworkReplies(7);
  countTimeouts(3);
  production.OrderText = QStringLiteral("order");
  // A parameter script left on another device: its identity read flagged,
  // a block read and not yet written.
  device.PdTagToPayload = -1;
  device.IdentityWriteBlock = QByteArray(82, 'x');
  pick(1);
  EXPECT_EQ(device.PdTagToPayload, 0);
  EXPECT_TRUE(device.IdentityWriteBlock.isEmpty());
  EXPECT_TRUE(readWrite().isBound());
  EXPECT_EQ(readWrite().localPort(), 50000);
  EXPECT_EQ(readWrite().remoteHost(), address(kB));
  EXPECT_EQ(readWrite().remotePort(), 50000);
  EXPECT_EQ(pagePort().commandStackTop(), 12);
  std::vector<int16_t> slots;
  for (int i = 0; i <= 12; ++i) slots.push_back(pagePort().commandAt(i));
  EXPECT_EQ(slots, (std::vector<int16_t>{100, 50, 8, 28, 25, 75, 3, 12, 63, 2, 1, 101, 181}));
  EXPECT_TRUE(timer1().isEnabled());
  EXPECT_EQ(f().Text2->text(), QStringLiteral("正在读取信息"));
  EXPECT_EQ(f().Text4->text(), QStringLiteral("0"));
  EXPECT_EQ(networkRepliesCounted(), 0);
  EXPECT_EQ(timeoutsCounted(), 0);
  EXPECT_EQ(production.OrderText, QString());
  QStringList ip;
  for (QLineEdit* box : f().txtIp) ip << box->text();
  EXPECT_EQ(ip, (QStringList{"192", "168", "0", "21"}));
  EXPECT_EQ(f().txtPD_Tag->text(), QStringLiteral("HOL8A00"));
  EXPECT_EQ(f().txtDevID->text(), QString());
}

TEST_F(DevicePick, HardwareNumberSkipsALeadingZero) {
  struct Case {
    QByteArray deviceId;
    const char* shown;
  };
  const Case cases[] = {{"X0193202405201234", "19320240520123"},   // second character "0": 14 from the third
                        {"X1932024052012345", "193202405201234"},  // else 15 from the second
                        {"X12", "12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    f().cmdStop_Click();
    f().StartRun_Click();
    discovery().deliver(announcement(kA, 5000, c.deviceId), address(kA), 5000);
    pick(0);
    EXPECT_EQ(f().txthardwarenum->text(), QString::fromLatin1(c.shown));
  }
}

TEST_F(DevicePick, PickingClearsWhatThePreviousDeviceLeftByItsChannels) {
  announce(kA);
  f().ApplyModelLayout(QStringLiteral("HOL8A00"), 6, 2, 10, 23, 8, 3, 193, 2, QStringLiteral("F7"));
  f().ChnlDis[0]->setText(QStringLiteral("12.5"));
  f().txtAQ[0]->setText(QStringLiteral("5"));
  f().txtAQ_Set[0]->setText(QStringLiteral("3"));
  f().lblNUM->setText(QStringLiteral("193202405201234"));
  pick(0);
  EXPECT_EQ(f().ChnlDis[0]->text(), QString());
  EXPECT_EQ(f().txtAQ[0]->text(), QString());
  EXPECT_EQ(f().txtAQ_Set[0]->text(), QString());  // as for a first pick: no set value of the device before
  EXPECT_EQ(f().lblNUM->text(), QString());
  for (int k = 0; k < 10 + 23; ++k) EXPECT_FALSE(f().ComdIO[k]->isEnabled()) << k;
  EXPECT_EQ(f().ComboType2[0]->count(), 3);

  // Right after a stop and a new start no model is applied: the boxes of
  // the channel sections are emptied all the same, as a loaded window
  // holds them, and take no set value of the AQ outputs.
  f().cmdStop_Click();
  f().StartRun_Click();
  announce(kA);
  f().ChnlDis[0]->setText(QStringLiteral("left"));
  f().txtAQ_Set[0]->setText(QStringLiteral("3"));
  pick(0);
  EXPECT_EQ(f().ChnlDis[0]->text(), QString());
  EXPECT_EQ(f().txtAQ_Set[0]->text(), QString());
}

TEST_F(DevicePick, APickWithoutAListEntryChangesNothing) {
  f().cmbDevice->addItem(QStringLiteral("10.0.0.1"));  // the list holds only its empty entry
  setCommandStackTop(2);
  pick(0);
  EXPECT_FALSE(readWrite().isBound());
  EXPECT_EQ(pagePort().commandStackTop(), 2);
  EXPECT_FALSE(timer1().isEnabled());
  EXPECT_EQ(f().Text2->text(), QStringLiteral("正在查询设备，请稍候"));
  EXPECT_EQ(logCount(QStringLiteral("CmbDevice_Click(Form1)")), 1);
}

TEST_F(DevicePick, ContinueRunsTheSequencerOnlyOnceADeviceIsPicked) {
  f().cmdPause_Click();
  f().cmdPause_Click();
  EXPECT_EQ(f().cmdPause->text(), QStringLiteral("暂停"));
  EXPECT_FALSE(timer1().isEnabled());
  announce(kA);
  pick(0);
  f().cmdPause_Click();
  EXPECT_FALSE(timer1().isEnabled());
  f().cmdPause_Click();
  EXPECT_TRUE(timer1().isEnabled());
}

using DeviceAgeing = NetworkWindowTest;

TEST_F(DeviceAgeing, ADeviceGoesAtElevenSecondsOfSilenceCountedAcrossMidnight) {
  struct Case {
    QTime heard;
    int silentFor;
    bool stays;
  };
  const Case cases[] = {{QTime(10, 0, 0), 10, true},
                        {QTime(10, 0, 0), 11, false},
                        {QTime(23, 59, 55), 8, true},
                        {QTime(23, 59, 55), 11, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.heard.toString() + QStringLiteral(" +") + QString::number(c.silentFor)));
    f().cmdStop_Click();
    f().StartRun_Click();
    now = QDateTime(QDate(2024, 5, 20), c.heard, Qt::UTC);
    announce(kA);
    announce(kB);
    now = now.addSecs(2);
    announce(kB);  // B stays heard
    now = now.addSecs(c.silentFor - 2);
    f().timCheckDevice_Timer();
    EXPECT_EQ(items(), c.stays ? (QStringList{address(kA), address(kB)}) : QStringList{address(kB)});
    EXPECT_EQ(LinkFaces::deviceList(f().link()).size(), c.stays ? 2 : 1);
  }
}

TEST_F(DeviceAgeing, LosingTheDeviceBeingWorkedOnStopsTheWorkWithIt) {
  announce(kA);
  announce(kB);
  announce(kC);
  pick(1);
  parts.Timer2->setEnabled(true);
  countNetworkReplies(5);
  now = now.addSecs(11);
  announce(kA);
  announce(kC);
  f().timCheckDevice_Timer();
  EXPECT_EQ(items(), (QStringList{address(kA), address(kC)}));
  EXPECT_EQ(f().Text2->text(), QStringLiteral("当前设备下线"));
  EXPECT_FALSE(timer1().isEnabled());
  EXPECT_FALSE(timer2().isEnabled());
  EXPECT_FALSE(parts.timMscon->isEnabled());
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_EQ(f().txtIp[0]->text(), QString());
  EXPECT_EQ(f().txtPD_Tag->text(), QString());
  EXPECT_FALSE(f().cmdGetSys->isEnabled());
  EXPECT_TRUE(check().isEnabled());
  // Nothing of a dropped device is counted: the link's count shows once it
  // hears a device again (a pick of its own, which resets nothing).
  LinkFaces::pickDevice(f().link(), 0);
  EXPECT_EQ(networkRepliesCounted(), 0);
}

TEST_F(DeviceAgeing, AnotherDeviceGoesQuietlyAndEditedIpBoxesHideTheCurrentOne) {
  announce(kA);
  announce(kB);
  pick(0);
  now = now.addSecs(11);
  announce(kA);
  f().timCheckDevice_Timer();
  EXPECT_EQ(items(), QStringList{address(kA)});
  EXPECT_EQ(f().Text2->text(), QStringLiteral("有设备下线"));
  EXPECT_TRUE(timer1().isEnabled());

  // The operator edited the IP boxes: the device worked on is no longer
  // recognised, and its loss stops nothing.
  announce(kB);
  f().txtIp[3]->setText(QStringLiteral("99"));
  now = now.addSecs(11);
  announce(kB);
  f().timCheckDevice_Timer();
  EXPECT_EQ(items(), QStringList{address(kB)});
  EXPECT_EQ(f().Text2->text(), QStringLiteral("有设备下线"));
  EXPECT_TRUE(timer1().isEnabled());
}

TEST_F(DeviceAgeing, TheLastDeviceGoneEmptiesTheListAndStopsTheCheck) {
  announce(kA);
  announce(kB);
  pick(1);
  parts.Timer2->setEnabled(true);
  now = now.addSecs(12);
  f().timCheckDevice_Timer();  // two adjacent silent devices in one tick
  EXPECT_EQ(items(), QStringList{});
  EXPECT_FALSE(shown(f().cmbDevice));
  ASSERT_EQ(LinkFaces::deviceList(f().link()).size(), 1);
  EXPECT_EQ(LinkFaces::deviceList(f().link())[0].Ip, Ip{});
  EXPECT_FALSE(check().isEnabled());
  EXPECT_EQ(f().Text2->text(), QStringLiteral("当前无在线设备,请检查设备状态"));
  EXPECT_FALSE(timer1().isEnabled());
  EXPECT_FALSE(timer2().isEnabled());
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_FALSE(f().cmdPause->isEnabled());

  // Heard again: a new device, to be picked again.
  announce(kB);
  EXPECT_EQ(items(), QStringList{address(kB)});
  EXPECT_EQ(f().Text2->text(), QStringLiteral("当前有设备在线,请选择设备IP"));
  EXPECT_FALSE(timer1().isEnabled());
}

// The operator's controls (buttons, lists, boxes, date and time) that are
// disabled, by name.
QStringList disabledControls(const Form1& f) {
  QStringList names;
  for (QWidget* w : f.controls())
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
        qobject_cast<QAbstractSpinBox*>(w))
      if (!w->isEnabled()) names << w->objectName();
  return names;
}

// Whichever device goes, the one worked on or the last one listed, the same
// controls are left disabled, among them "校准设置": a click on it would
// otherwise check the AQ calibration boxes the loss has just emptied.
TEST_F(DeviceAgeing, TheLastDeviceGoneDisablesWhatTheDeviceWorkedOnGoneDisables) {
  // The picked device has AI and AQ channels, and every control is usable.
  const auto pickAndEnableAll = [&] {
    pick(0);
    device.AiMaxIndex = 5;
    device.AqMaxIndex = 1;
    for (QWidget* w : f().controls()) w->setEnabled(true);
  };
  announce(kA);
  announce(kB);
  pickAndEnableAll();
  now = now.addSecs(11);
  announce(kB);
  f().timCheckDevice_Timer();
  ASSERT_EQ(f().Text2->text(), QStringLiteral("当前设备下线"));
  const QStringList workedOnGone = disabledControls(f());
  EXPECT_TRUE(workedOnGone.contains(QStringLiteral("bt_AQAdjust")));

  pickAndEnableAll();
  now = now.addSecs(11);
  f().timCheckDevice_Timer();
  ASSERT_EQ(f().Text2->text(), QStringLiteral("当前无在线设备,请检查设备状态"));
  const QStringList lastGone = disabledControls(f());
  QStringList leftEnabled, disabledBesides;
  for (const QString& name : workedOnGone)
    if (!lastGone.contains(name)) leftEnabled << name;
  for (const QString& name : lastGone)
    if (!workedOnGone.contains(name)) disabledBesides << name;
  EXPECT_EQ(leftEnabled.join(u' ').toStdString(), "");
  EXPECT_EQ(disabledBesides.join(u' ').toStdString(), "");

  platform.fakeDialogs().transcript.clear();
  f().bt_AQAdjust->click();
  EXPECT_TRUE(platform.fakeDialogs().transcript.empty()) << qPrintable(platform.fakeDialogs().texts().join(u'|'));
  EXPECT_EQ(pagePort().commandStackTop(), 0);
}

TEST_F(DeviceAgeing, ACheckWithNoDeviceListedChangesNothing) {
  // A pause's end starts the check over a serial port too.
  f().cmdStop_Click();
  f().optComm[0]->setChecked(true);
  for (QLineEdit* box : f().txtIp) box->setText(QStringLiteral("1"));
  f().Text2->setText(QStringLiteral("serial"));
  timer1().setEnabled(true);
  f().timCheckDevice_Timer();
  EXPECT_EQ(f().Text2->text(), QStringLiteral("serial"));
  EXPECT_EQ(f().txtIp[0]->text(), QStringLiteral("1"));
  EXPECT_TRUE(timer1().isEnabled());
}

}  // namespace
}  // namespace qlnf::test
