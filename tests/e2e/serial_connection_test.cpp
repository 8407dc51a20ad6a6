// The whole road of a serial connection, as a user takes it: the program's
// main window on the real Qt platform, the simulated device on a
// pseudo-terminal standing for COM1. The operator picks COM1 as the port
// probe listed it and the model, presses "通信开始", sees the device, changes
// its module address and writes it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/bytes.h"
#include "common/device_state.h"
#include "e2e/sim_window_fixture.h"
#include "link/link_control.h"
#include "support/link_faces.h"

namespace qlnf::test {
namespace {

// Codes of the serial requests the device has received, in order.
QList<int> requestCodes(const sim::Simulator& sim) {
  QList<int> codes;
  for (const auto& r : sim.requests()) codes << (r.ok() ? r.code : -1);
  return codes;
}

class SerialConnection : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    // A WQ100 (device type 104, model id 144): six AI channels and the
    // extra range 8..10, no AQ, one serial port.
    sim::DeviceModel& model = sim.model();
    model.sysInfo.deviceType = 104;
    model.sysInfo.serialNumber = 2345;
    model.sysInfo.moduleAddress = 5;
    model.sysInfo.production = {2024, 5, 20, 10, 30, 0};
    model.sysInfo.portConfig[0] = 0x0104;  // no parity, 8 bits, 1 stop bit, 19200, ModbusRTU
    model.sysInfo.packetInterval[0] = 20;
    model.identifyAs(144, 1, "WQ100");
    startDevice();
  }
};

TEST_F(SerialConnection, StartUpReadsInOrderDeviceShownAndModuleAddressWrittenAndReadBack) {
  Form1& f = window();
  // A quicker poll than the 300 ms of start-up keeps the test short; the
  // order of the requests does not depend on it.
  LinkFaces::setPollPace(f.link(), 20);

  // The operator's choices.
  const int com1 = f.ComPort->findText(QStringLiteral("COM1"));
  ASSERT_GE(com1, 0) << "the port probe did not list the device's port";
  f.ComPort->setCurrentIndex(com1);
  f.txtDeviceType->setCurrentIndex(f.txtDeviceType->findText(QStringLiteral("WQ100")));
  ASSERT_EQ(f.txtDeviceType->currentText(), QStringLiteral("WQ100"));
  f.StartRun->click();
  sendModelCodeAlone(f);

  // Model code, then device ID and PD tag, gateway, MAC, system information,
  // engineering calibration, zero and full points, Profibus, clock, internal
  // calibration, alarm lamps and the measurement; the AQ reads are skipped
  // on a device without AQ; then the cyclic poll (I/O state first).
  const QList<int> startUp = {100, 21, 77, 37, 1, 18, 2, 3, 79, 19, 62, 50, 9, 13};
  ASSERT_TRUE(sim.waitFor([&](const auto& log) { return log.size() >= size_t(startUp.size()); }, 10000));
  EXPECT_EQ(requestCodes(sim).mid(0, startUp.size()), startUp);
  const auto firstRequests = sim.requests();
  EXPECT_EQ(firstRequests[0].payload, QByteArray::fromHex("0004"));  // WQ100's model code, low byte first
  for (const auto& r : firstRequests) EXPECT_EQ(r.baud, 9600);

  // The window shows the device as it reported itself.
  ASSERT_TRUE(waitUntil([&] { return f.lblNUM->text() == QStringLiteral("144202405202345"); }));
  EXPECT_EQ(device.ModelName, QStringLiteral("WQ100"));
  EXPECT_EQ(f.txtDeviceType->currentText(), QStringLiteral("WQ100"));
  EXPECT_EQ(f.txtSeries->text(), QStringLiteral("2345"));
  EXPECT_EQ(f.txtDevID->text(), QStringLiteral("00000000000000000144202405202345"));
  EXPECT_EQ(f.datePicker->date(), QDate(2024, 5, 20));
  EXPECT_EQ(f.txtModuleAddr->text(), QStringLiteral("5"));
  EXPECT_EQ(f.txtIp[3]->text(), QStringLiteral("2"));
  EXPECT_EQ(f.Combo9[0]->currentText(), QStringLiteral("19200bps"));
  EXPECT_EQ(f.Combo10[0]->currentText(), QStringLiteral("ModbusRTU"));
  EXPECT_EQ(f.txt_RSDataTime[0]->text(), QStringLiteral("20"));
  EXPECT_EQ(f.txtDIPrevent->text(), QStringLiteral("1"));
  EXPECT_EQ(f.lb_BookNo->text(), QStringLiteral("BootVer： 1.10"));
  EXPECT_TRUE(f.cmdChnlEnable[0]->isEnabled());
  EXPECT_FALSE(f.StartRun->isEnabled());
  EXPECT_TRUE(f.cmdStop->isEnabled());

  // A changed module address: gathered from the window, then the write and
  // its read-back run through the stack (last in, first out).
  f.txtModuleAddr->setText(QStringLiteral("17"));
  ASSERT_TRUE(f.ChangeParameter());
  // The write sends what was gathered; the box shows the device's value
  // again only once the read-back has come.
  f.txtModuleAddr->setText(QStringLiteral("edited"));
  const size_t before = sim.requestCount();
  ASSERT_TRUE(LinkFaces::control(f.link()).pushCommand(1));
  ASSERT_TRUE(LinkFaces::control(f.link()).pushCommand(4));
  ASSERT_TRUE(sim.waitFor(
      [&](const auto& log) {
        QList<int> codes;
        for (size_t i = before; i < log.size(); ++i)
          if (log[i].code == 4 || log[i].code == 1) codes << log[i].code;
        return codes == QList<int>{4, 1};
      },
      10000));
  const auto log = sim.requests();
  const auto write = std::find_if(log.begin() + static_cast<long>(before), log.end(),
                                  [](const sim::LoggedRequest& r) { return r.code == 4; });
  ASSERT_NE(write, log.end());
  ASSERT_EQ(write->payload.size(), 60);
  EXPECT_EQ(u8(write->payload, 8), 17);
  EXPECT_EQ(i32(write->payload, 0), 2345);  // the rest goes back as it was read
  EXPECT_EQ(u16(write->payload, 9), 0x0104);
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.sysInfo.moduleAddress; }), 17);

  // The read-back shows what the device now holds.
  ASSERT_TRUE(waitUntil([&] { return f.txtModuleAddr->text() == QStringLiteral("17"); }));
  EXPECT_EQ(f.lblNUM->text(), QStringLiteral("144202405202345"));
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

}  // namespace
}  // namespace qlnf::test
