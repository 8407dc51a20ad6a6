// The slave-device table and the ZigBee page as an operator uses them: the
// program's windows on the real Qt platform, the simulated device on a
// pseudo-terminal standing for COM1 (and once each over UDP on loopback).
// The pages are opened through the main window's registry as its
// "查看从设备" and ShowZigBeeForm do; rows and parameters edited in the
// widgets reach the device and read back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/bytes.h"
#include "e2e/net_sim_window_fixture.h"
#include "e2e/pages/page_windows.h"
#include "e2e/sim_window_fixture.h"
#include "link/link_control.h"
#include "mainwindow/main_window.h"
#include "pages/slave_page.h"
#include "pages/zigbee_page.h"
#include "platform/timer.h"
#include "support/link_faces.h"
#include "support/log_files.h"
#include "support/loopback.h"
#include "support/operator_input.h"

namespace qlnf::test {
namespace {

// What "查看从设备" does with the page's entry: the reads queued, the
// watchdog armed, "写入" off, the page shown and disabled.
void openSlavePage(Form1& f, const WindowEntry& entry, int reads) {
  // The registry holds the page as a generic window; it is cast to SlaveInfoForm to reach its
  // control face for the watchdog and the enable switches.
  SlavePageControl& control = *static_cast<SlaveInfoForm*>(entry.window.get());
  LinkControl& link = LinkFaces::control(f.link());
  const bool serial = f.optComm[0]->isChecked();
  // Reads are queued from the last index down to 0. Serial uses command 32 with item k; the
  // network uses command 19 with item 256 + k. With 16 reads over serial, that is (32,15) down to
  // (32,0).
  for (int k = reads - 1; k >= 0; --k) link.pushCommand(serial ? 32 : 19, (serial ? 0 : 256) + k);
  // The 5000 ms watchdog is what the silent-device test checks as CheckTimer's interval. It is
  // what ends the page when no reply comes.
  control.startCheckTimer(5000);
  control.enableWriteButton(false);
  entry.show();
  // The page stays disabled while its reads are out. The tests wait for isEnabled to know the rows
  // have arrived.
  control.enablePage(false);
}

// ShowZigBeeForm: the page shown, then its read.
void showZigBeeForm(const WindowEntry& entry) {
  // The page is shown before its read is issued, so the read's result lands on a visible page.
  entry.show();
  entry.read();
}

// Serial fixture: the simulated device on the pseudo-terminal for COM1, identified as WQ100, with
// slave 3 given an unknown type.
class PagesOverSerial : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    removeLogs();
    sim::DeviceModel& model = sim.model();
    // The identity set here must match the "WQ100" that connect picks in txtDeviceType.
    model.sysInfo.deviceType = 104;
    model.identifyAs(144, 1, "WQ100");
    // Slave 3 of a type the list cannot show.
    QByteArray row3 = model.slaveRecords[3];
    // Writes 28 little-endian at offset 6, the slave-type field. The read-back hex later shows it
    // as "1c 00" at bytes 6–7.
    put16(row3, 6, 28);
    model.slaveRecords[3] = row3;
    // The device starts only after the model edits, so its first replies already carry them.
    startDevice();
  }
  // Selects COM1 and WQ100, starts the run, and sends the model code. It then blocks up to 10000
  // ms until the device has logged a request with code 13, which is taken as the link being up.
  Form1& connect() {
    Form1& f = window();
    // A 20 ms poll pace keeps the tests' waits short.
    LinkFaces::setPollPace(f.link(), 20);
    f.ComPort->setCurrentIndex(f.ComPort->findText(QStringLiteral("COM1")));
    f.txtDeviceType->setCurrentIndex(f.txtDeviceType->findText(QStringLiteral("WQ100")));
    f.StartRun->click();
    sendModelCodeAlone(f);
    EXPECT_TRUE(sim.waitFor(
        [](const auto& log) { return std::any_of(log.begin(), log.end(), [](const auto& r) { return r.code == 13; }); },
        10000));
    return f;
  }
  const WindowEntry& entry(WindowId id) { return form.root().windows()[id]; }
  SlaveInfoForm& slavePage() { return *static_cast<SlaveInfoForm*>(entry(WindowId::SlavePage).window.get()); }
  ZigBee& zigbeePage() { return *static_cast<ZigBee*>(entry(WindowId::ZigBeePage).window.get()); }
  // Returns the device model's record for a row, not the page's widgets, so a check sees what
  // actually reached the device.
  QByteArray slaveRecord(int row) {
    return sim.withModel([row](sim::DeviceModel& m) { return m.slaveRecords[static_cast<size_t>(row)]; });
  }
};

TEST_F(PagesOverSerial, SlaveRowsAreReadAndAnEditIsWrittenAndReadBack) {
  Form1& f = connect();
  SlaveInfoForm& page = slavePage();
  openSlavePage(f, entry(WindowId::SlavePage), 16);
  EXPECT_TRUE(page.isVisible());
  ASSERT_TRUE(waitUntil([&] { return page.isEnabled(); }, 10000));
  // Row addresses run 1 to 16, so row 0 shows "1" and row 15 shows "16".
  EXPECT_EQ(page.txtAddr[0]->text(), QStringLiteral("1"));
  EXPECT_EQ(page.ComboSlave[0]->currentText(), QStringLiteral("RMV3300"));
  EXPECT_EQ(page.ComboCommType[0]->currentText(), QStringLiteral("ModbusRTU"));
  // Type 28, set in SetUp, is not in the combo's list, so the row shows "错误！".
  EXPECT_EQ(page.ComboSlave[3]->currentText(), QStringLiteral("错误！"));
  EXPECT_EQ(page.txtAddr[15]->text(), QStringLiteral("16"));
  // "写入" stays off after a read and only turns on once a row is edited, as the next check shows.
  EXPECT_FALSE(page.Command1->isEnabled());

  type(page.txtScanTime[3], QStringLiteral("2500"));
  page.ComboSlave[5]->setCurrentIndex(page.ComboSlave[5]->findText(QStringLiteral("RMV5000")));
  EXPECT_TRUE(page.Command1->isEnabled());
  page.Command1->click();
  // Choosing RMV5000 is written as type 12 at offset 6 of record 5.
  ASSERT_TRUE(waitUntil([&] { return u16(slaveRecord(5), 6) == 12; }, 10000));
  // Record 3 keeps its unknown type 28 ("1c 00"). It gains the typed scan time 2500 as "c4 09"
  // (0x09C4) at bytes 8–9.
  EXPECT_EQ(slaveRecord(3).toHex(' '), QByteArray("03 01 00 00 04 01 1c 00 c4 09 03 00"));
  // The write is done once command 33 has left the queue and the page is enabled again. Reopening
  // before then could interleave with the write.
  ASSERT_TRUE(waitUntil([&] { return page.isEnabled() && !LinkFaces::control(f.link()).commandQueued(33); }));

  // Left and opened again: the device gives back what was written.
  page.Command2->click();
  EXPECT_FALSE(page.isVisible());
  openSlavePage(f, entry(WindowId::SlavePage), 16);
  ASSERT_TRUE(waitUntil([&] { return page.isEnabled(); }, 10000));
  EXPECT_EQ(page.txtScanTime[3]->text(), QStringLiteral("2500"));
  EXPECT_EQ(page.ComboSlave[3]->currentText(), QStringLiteral("错误！"));
  EXPECT_EQ(page.ComboSlave[5]->currentText(), QStringLiteral("RMV5000"));
}

TEST_F(PagesOverSerial, ASilentDeviceGivesTheWatchdogsMessageAndThePageIsLeft) {
  sim.withModel([](sim::DeviceModel& m) {
    // An empty optional means the device never answers command 32, so only the watchdog can end
    // the page.
    m.setSerialHandler(32, [](sim::DeviceModel&, const QByteArray&) { return std::optional<QByteArray>(); });
  });
  Form1& f = connect();
  SlaveInfoForm& page = slavePage();
  const size_t before = sim.requestCount();
  openSlavePage(f, entry(WindowId::SlavePage), 16);
  // Waits until a command 32 request has actually gone out after this point, so the watchdog is
  // known to be armed by a real pending read.
  ASSERT_TRUE(sim.waitFor([&](const auto& log) { return log.size() > before && log.back().code == 32; }));
  EXPECT_TRUE(page.CheckTimer->isEnabled());
  EXPECT_EQ(page.CheckTimer->interval(), 5000);
  // The watchdog's time has come.
  page.CheckTimer_Timer();
  EXPECT_EQ(boxes, QStringList{QStringLiteral("读取从设备信息失败")});
  EXPECT_FALSE(page.isVisible());
  EXPECT_FALSE(page.CheckTimer->isEnabled());
  // After the failure the page is hidden and its timer stopped, and the main window is usable
  // again.
  EXPECT_TRUE(f.isEnabled());
}

TEST_F(PagesOverSerial, ZigBeeParametersAreShownWrittenAndReadBackAndTheLinkTested) {
  Form1& f = connect();
  StatusTrail trail(f.Text2);
  ZigBee& page = zigbeePage();
  showZigBeeForm(entry(WindowId::ZigBeePage));
  ASSERT_TRUE(waitUntil([&] { return page.Cmd_WritezParam->isEnabled(); }, 10000));
  EXPECT_TRUE(trail.texts.contains(QStringLiteral("读取zigbee参数成功")));
  EXPECT_EQ(page.Text_DNO->text(), QStringLiteral("4660"));
  EXPECT_EQ(page.Combo_Nettype->currentText(), QStringLiteral("网型"));
  EXPECT_TRUE(page.Check1[0]->isChecked());
  EXPECT_EQ(page.txt_AC[0]->text(), QStringLiteral("10"));

  page.Check1[0]->setChecked(false);
  page.Check1[9]->setChecked(true);
  type(page.txt_AC[0], QStringLiteral("3c"));
  type(page.txt_EXPAN[7], QStringLiteral("E"));
  page.Cmd_WritezParam->click();
  ASSERT_TRUE(waitUntil([&] { return trail.texts.contains(QStringLiteral("写入zigbee参数成功")); }, 10000));
  const QByteArray kept = sim.withModel([](sim::DeviceModel& m) { return m.zigbeeBlock; });
  // The mask at offset 4 holds the check boxes as bits. After clearing box 0 and ticking box 9,
  // exactly bits 12 and 20 remain.
  EXPECT_EQ(u32(kept, 4), (1u << 12) | (1u << 20));
  // txt_AC is read as hex: "3c" is stored as 0x3C, and it reads back as "3C" in upper case.
  EXPECT_EQ(u8(kept, 8), 0x3C);
  EXPECT_EQ(u8(kept, 23), 0x0E);

  // Read again: the page shows what it wrote.
  page.close();
  // Closing the page turns "写入" off again. The reopen therefore has to wait for a fresh read to
  // enable it.
  EXPECT_FALSE(page.Cmd_WritezParam->isEnabled());
  showZigBeeForm(entry(WindowId::ZigBeePage));
  ASSERT_TRUE(waitUntil([&] { return page.Cmd_WritezParam->isEnabled(); }, 10000));
  EXPECT_FALSE(page.Check1[0]->isChecked());
  EXPECT_TRUE(page.Check1[9]->isChecked());
  EXPECT_EQ(page.txt_AC[0]->text(), QStringLiteral("3C"));
  EXPECT_EQ(page.txt_EXPAN[7]->text(), QStringLiteral("E"));

  // A test result of 1 from the device is shown as "设备未上线".
  sim.withModel([](sim::DeviceModel& m) { m.zigbeeTestResult = 1; });
  page.Cmd_TestZigbee->click();
  EXPECT_TRUE(waitUntil([&] { return trail.texts.contains(QStringLiteral("测试zigbee失败:  设备未上线")); }, 10000));
}

// ---------------------------------------------------------------- over the network

class PagesOverNetwork : public NetSimWindowTest {
 protected:
  // Each test listens on a loopback address of its own: the tests run side
  // by side, each with its port 12000.
  explicit PagesOverNetwork(QString listenAddress = processAddress(41))
      : NetSimWindowTest(std::move(listenAddress)) {}
  // Network device type 0x20, identified as HOL8A00, then started with that model.
  void SetUp() override {
    sim.model().sysInfo.deviceType = 0x20;
    sim.model().identifyAs(193, 2, "HOL8A00");
    startDevice();
  }
  Form1& pickDevice() {
    // A device counts as picked once it has answered a read (0x0C) of service 10003, item 13.
    return NetSimWindowTest::pickDevice([](const auto& log) {
      return std::any_of(log.begin(), log.end(), [](const auto& r) {
        return r.code == 0x0C && r.net.service == 10003 && r.net.item == 13;
      });
    });
  }
  const WindowEntry& entry(WindowId id) { return form.root().windows()[id]; }
};

// A device slow to answer some slave reads answers them after later reads,
// and the last one after the poll's own read, have left: each record still
// fills the row of its own request. A record cut short fills nothing and
// the status line says so.
class SlaveRowsOverNetwork : public PagesOverNetwork {
 protected:
  // Address 42 keeps this fixture's port 12000 apart from PagesOverNetwork's address 41 when the
  // two run side by side.
  SlaveRowsOverNetwork() : PagesOverNetwork(processAddress(42)) {}
};

TEST_F(SlaveRowsOverNetwork, LateSlaveRecordsFillTheirOwnRowsAndAShortOneIsNamed) {
  Form1& f = pickDevice();
  StatusTrail trail(f.Text2);
  // Delays one reply each to the slave reads of rows 0, 14 and 15 (service 10003, item 14). Their
  // answers then arrive after later requests have gone out.
  sim.faultForNet(sim::kReadKind, 10003, 14, {sim::FaultKind::Delay, 400}, 1, 0);
  sim.faultForNet(sim::kReadKind, 10003, 14, {sim::FaultKind::Delay, 250}, 1, 14);
  sim.faultForNet(sim::kReadKind, 10003, 14, {sim::FaultKind::Delay, 300}, 1, 15);
  auto& slaves = *static_cast<SlaveInfoForm*>(entry(WindowId::SlavePage).window.get());
  openSlavePage(f, entry(WindowId::SlavePage), 16);
  ASSERT_TRUE(waitUntil([&] { return slaves.isEnabled() && !slaves.reading(); }, 10000));
  // Every row still shows its own address, so no late record was placed in another request's row.
  for (int row = 0; row < 16; ++row) EXPECT_EQ(slaves.txtAddr[row]->text(), QString::number(row + 1)) << row;

  slaves.Command2->click();
  sim.clearFaults();
  // Row 4's reply is cut to 12 + 11 bytes. Slave records are 12 bytes, so the 11 falls one byte
  // short of a whole record.
  sim.faultForNet(sim::kReadKind, 10003, 14, {sim::FaultKind::Truncate, 0, 12 + 11}, 1, 4);
  trail.texts.clear();
  openSlavePage(f, entry(WindowId::SlavePage), 16);
  ASSERT_TRUE(waitUntil([&] { return slaves.isEnabled() && !slaves.reading(); }, 10000));
  EXPECT_TRUE(trail.texts.contains(QStringLiteral("回复数据不完整，未显示")));
  // A short record leaves its row empty and disabled, while the next row still fills normally.
  EXPECT_EQ(slaves.txtAddr[4]->text(), QString());
  EXPECT_FALSE(slaves.txtAddr[4]->isEnabled());
  EXPECT_EQ(slaves.txtAddr[5]->text(), QStringLiteral("6"));
}

TEST_F(PagesOverNetwork, BothPagesReadWriteAndReadBack) {
  Form1& f = pickDevice();
  StatusTrail trail(f.Text2);

  auto& slaves = *static_cast<SlaveInfoForm*>(entry(WindowId::SlavePage).window.get());
  openSlavePage(f, entry(WindowId::SlavePage), 16);
  ASSERT_TRUE(waitUntil([&] { return slaves.isEnabled(); }, 10000));
  EXPECT_EQ(slaves.txtAddr[15]->text(), QStringLiteral("16"));
  type(slaves.txtAddr[2], QStringLiteral("99"));
  slaves.Command1->click();
  // The address field is byte 4 of a slave record. Record 3's hex above has 04 there, matching row
  // 3's "4".
  ASSERT_TRUE(waitUntil(
      [&] { return sim.withModel([](sim::DeviceModel& m) { return u8(m.slaveRecords[2], 4); }) == 99; }, 10000));
  // Over the network the write is command 20. It must have left the queue before the page is left
  // and reopened.
  ASSERT_TRUE(waitUntil([&] { return slaves.isEnabled() && !LinkFaces::control(f.link()).commandQueued(20); }));
  slaves.Command2->click();
  openSlavePage(f, entry(WindowId::SlavePage), 16);
  ASSERT_TRUE(waitUntil([&] { return slaves.isEnabled(); }, 10000));
  EXPECT_EQ(slaves.txtAddr[2]->text(), QStringLiteral("99"));
  EXPECT_EQ(slaves.txtAddr[3]->text(), QStringLiteral("4"));

  auto& zigbee = *static_cast<ZigBee*>(entry(WindowId::ZigBeePage).window.get());
  showZigBeeForm(entry(WindowId::ZigBeePage));
  ASSERT_TRUE(waitUntil([&] { return zigbee.Cmd_WritezParam->isEnabled(); }, 10000));
  type(zigbee.Text_DNO, QStringLiteral("258"));
  zigbee.Check1[15]->setChecked(true);
  zigbee.Cmd_WritezParam->click();
  ASSERT_TRUE(waitUntil([&] { return trail.texts.contains(QStringLiteral("写入zigbee参数成功")); }, 10000));
  const QByteArray kept = sim.withModel([](sim::DeviceModel& m) { return m.zigbeeBlock; });
  // Text_DNO is stored little-endian at offsets 2–3: 258 = 0x0102 appears as "02 01".
  EXPECT_EQ(kept.mid(2, 2).toHex(' '), QByteArray("02 01"));
  // Ticking box 15 sets bit 26 of the mask at offset 4.
  EXPECT_EQ(u32(kept, 4) >> 26 & 1u, 1u);
  zigbee.close();
  showZigBeeForm(entry(WindowId::ZigBeePage));
  ASSERT_TRUE(waitUntil([&] { return zigbee.Cmd_WritezParam->isEnabled(); }, 10000));
  EXPECT_EQ(zigbee.Text_DNO->text(), QStringLiteral("258"));
  EXPECT_TRUE(zigbee.Check1[15]->isChecked());
  // The link test is the serial line's alone.
  zigbee.Cmd_TestZigbee->click();
  // With the network link chosen, the test button only raises a message box saying the test needs
  // the serial line.
  EXPECT_TRUE(waitUntil([&] { return boxWatch.boxes.contains(QStringLiteral("zigbee通信测试需要串行通信")); }));
}

}  // namespace
}  // namespace qlnf::test
