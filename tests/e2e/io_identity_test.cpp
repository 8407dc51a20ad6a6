// Identity, clock, Ethernet settings and the test area over a serial port,
// as a user meets them: the main window on the real Qt platform, the
// simulated device (a HOL8A00, the simulator's default) on a pseudo-terminal
// standing for COM1. The window shows what the device holds after "通信开始";
// the writes the panels queue reach the device and read back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include "common/backcolor.h"
#include "common/codec.h"
#include "common/device_state.h"
#include "e2e/sim_window_fixture.h"
#include "link/link_control.h"
#include "platform/timer.h"
#include "support/indicator_colours.h"
#include "support/link_faces.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {


QStringList texts(const QList<QLineEdit*>& boxes) {
  QStringList t;
  for (QLineEdit* b : boxes) t << b->text();
  return t;
}

class IoIdentityRoad : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    removeLogs();
    sim::DeviceModel& m = sim.model();
    m.identifyAs(193, 2, toAnsi(QStringLiteral("一号炉温控柜")));
    m.clock = {2024, 6, 15, 8, 9, 10, 6};  // a Saturday
    m.mac = {0x00, 0xF7, 0x0A, 0xB0, 0x01, 0xFF};
    m.gateway = {192, 168, 1, 254, 255, 255, 255, 0};
    m.channels.profibus = 1;
    m.channels.dqBits = 0;
    startDevice();
  }

  // "通信开始" on COM1; true once the start-up reads have reached the poll.
  bool startCommunication() {
    window();
    LinkFaces::setPollPace(form->link(), 20);
    form->ComPort->setCurrentIndex(form->ComPort->findText(QStringLiteral("COM1")));
    form->StartRun->click();
    return sim.waitFor([](const auto& log) { return std::count_if(log.begin(), log.end(), [](const auto& r) {
                                                      return r.code == 13;
                                                    }) >= 1; },
                       10000);
  }

  // Requests with `code` the device received since `from`.
  size_t countSince(size_t from, int code) const {
    const auto log = sim.requests();
    return static_cast<size_t>(std::count_if(log.begin() + static_cast<long>(std::min(from, log.size())), log.end(),
                                             [code](const sim::LoggedRequest& r) { return r.ok() && r.code == code; }));
  }
};

TEST_F(IoIdentityRoad, AfterTheStartTheWindowShowsIdentityClockEthernetAndProfibus) {
  ASSERT_TRUE(startCommunication());
  Form1& f = *form;
  const QString deviceId = QString::fromLatin1(sim.model().deviceId);

  ASSERT_TRUE(waitUntil([&] { return f.ckProfibus->isChecked(); }));
  EXPECT_EQ(f.ckProfibus->text(), QStringLiteral("开启"));
  EXPECT_EQ(f.txtDevID->text(), deviceId);
  EXPECT_EQ(f.txthardwarenum->text(), deviceId.left(15));
  EXPECT_EQ(f.txtPD_Tag->text().trimmed(), QStringLiteral("一号炉温控柜"));
  EXPECT_EQ(f.clkDate->date(), QDate(2024, 6, 15));
  EXPECT_EQ(f.clkTime->time(), QTime(8, 9, 10));
  EXPECT_EQ(f.Combo_WeekDay->currentText(), QStringLiteral("六"));
  EXPECT_TRUE(f.cmdWrclock->isEnabled());
  EXPECT_EQ(texts(f.txt_MAC), (QStringList{"0", "F7", "A", "B0", "1", "FF"}));
  EXPECT_EQ(texts(f.txtGate), (QStringList{"192", "168", "1", "254"}));
  EXPECT_EQ(texts(f.txtSubNet), (QStringList{"255", "255", "255", "0"}));
  // Setting the box was no click: no Profibus write went out.
  EXPECT_EQ(countSince(0, 80), 0u);
  EXPECT_EQ(device.ModelName, QStringLiteral("HOL8A00"));
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

TEST_F(IoIdentityRoad, OutputClockIdentityAndRamTestQueuedAsThePanelsDo) {
  // This device works out the weekday from the date it is given, so the
  // read-back, not the write, is what the weekday list shows.
  sim.withModel([](sim::DeviceModel& m) {
    m.setSerialHandler(20, [](sim::DeviceModel& model, const QByteArray& p) -> std::optional<QByteArray> {
      model.takeSerialWrite(20, p);
      model.clock.weekday = static_cast<uint8_t>(QDate(model.clock.year, model.clock.month, model.clock.day).dayOfWeek());
      return p;
    });
    m.channels.ramResult = 0x05;
  });
  ASSERT_TRUE(startCommunication());
  Form1& f = *form;
  LinkControl& link = LinkFaces::control(f.link());
  ASSERT_TRUE(waitUntil([&] { return f.ckProfibus->isChecked(); }));
  ASSERT_GE(device.DqMaxIndex, 2);

  // Output 2 switched on: the device's output follows, and the button stays
  // green through the I/O reads that follow.
  size_t from = sim.requestCount();
  device.DoStates[2] = 1;
  ASSERT_TRUE(link.pushCommand(14));
  ASSERT_TRUE(waitUntil([&] { return sim.withModel([](sim::DeviceModel& m) { return (m.channels.dqBits & 0x04) != 0; }); }));
  ASSERT_TRUE(waitUntil([&] { return backColor(f.ComdIO[2]) == kGreen; }));
  ASSERT_TRUE(waitUntil([&] { return countSince(from, 13) >= 3; }, 10000));
  EXPECT_EQ(backColor(f.ComdIO[2]), kGreen);

  // Clock: write (19), then read back (18); the weekday list is wrong on purpose.
  from = sim.requestCount();
  f.clkDate->setDate(QDate(2025, 1, 5));  // a Sunday
  f.clkTime->setTime(QTime(12, 34, 56));
  f.Combo_WeekDay->setCurrentIndex(0);
  ASSERT_TRUE(link.pushCommand(18));
  ASSERT_TRUE(link.pushCommand(19));
  ASSERT_TRUE(waitUntil([&] { return f.Combo_WeekDay->currentText() == QStringLiteral("日"); }, 10000));
  const sim::DeviceClock clock = sim.withModel([](sim::DeviceModel& m) { return m.clock; });
  EXPECT_EQ(QDate(clock.year, clock.month, clock.day), QDate(2025, 1, 5));
  EXPECT_EQ(QTime(clock.hour, clock.minute, clock.second), QTime(12, 34, 56));
  EXPECT_EQ(f.clkDate->date(), QDate(2025, 1, 5));
  EXPECT_EQ(f.clkTime->time(), QTime(12, 34, 56));
  EXPECT_EQ(countSince(from, 20), 1u);

  // Identity: write (17), then read back (15); only the read fills the
  // hardware-number box.
  f.txtDevID->setText(QStringLiteral("HOL8A00-LINE3-0042"));
  f.txtPD_Tag->setText(QStringLiteral("三号线控制柜"));
  f.txthardwarenum->clear();
  ASSERT_TRUE(link.pushCommand(15));
  ASSERT_TRUE(link.pushCommand(17));
  ASSERT_TRUE(waitUntil([&] { return !f.txthardwarenum->text().isEmpty(); }, 10000));
  EXPECT_EQ(f.txthardwarenum->text(), QStringLiteral("HOL8A00-LINE3-0"));
  EXPECT_EQ(f.txtDevID->text(), QStringLiteral("HOL8A00-LINE3-0042") + QString(14, u'0'));
  EXPECT_EQ(f.txtPD_Tag->text().trimmed(), QStringLiteral("三号线控制柜"));
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.pdTag; }).trimmed(),
            toAnsi(QStringLiteral("三号线控制柜")));

  // RAM test: the areas the device reports failed turn red.
  ASSERT_TRUE(link.pushCommand(40));
  ASSERT_TRUE(waitUntil([&] { return backColor(f.ram_sap[0]) == kRed; }, 10000));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(backColor(f.ram_sap[i]), i == 0 || i == 2 ? kRed : kGreen) << i;
  EXPECT_EQ(linkWatchdog().interval(), 5000);

  EXPECT_EQ(logText(), QString());
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

}  // namespace
}  // namespace qlnf::test
