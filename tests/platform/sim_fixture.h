#pragma once
// A simulated device on the serial line and the program's Qt serial adapter
// opened on it as COM1, or on UDP and the program's Qt UDP adapter bound at
// this test process's address: what end-to-end tests of each transport need.
#include <gtest/gtest.h>

#include <QList>
#include <memory>

#include "common/bytes.h"
#include "platform/qt_serial_port.h"
#include "platform/qt_udp_socket.h"
#include "sim/simulator.h"
#include "support/loopback.h"
#include "support/wait.h"

namespace qlnf::test {

class SerialSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    ASSERT_TRUE(sim.start(&error)) << qPrintable(error);
    qputenv("QLNF_COM1", sim.serialPath().toLocal8Bit());
    port.setPortNumber(1);
    ASSERT_TRUE(port.setSettings(QStringLiteral("9600,N,8,1")));
    ASSERT_TRUE(port.open()) << port.errorNumber() << " " << qPrintable(port.errorText());
    // Like the program's receiver: take everything that is waiting.
    port.onReceive = [this] {
      waitingAtEvent.append(port.bytesWaiting());
      received.append(port.readAll());
    };
  }
  void TearDown() override {
    port.close();
    sim.stop();
    qunsetenv("QLNF_COM1");
  }

  // Sends one request as the program's sender does: write, empty the input,
  // set the threshold to the reply length.
  void send(const QByteArray& frame, int replyLength) {
    ASSERT_TRUE(port.write(frame));
    port.clearInput();
    port.setReceiveThreshold(replyLength);
  }

  sim::Simulator sim;
  QtSerialPort port;
  QList<QByteArray> received;   // what each receive event read
  QList<int> waitingAtEvent;    // bytes waiting when each event ran
};

class NetSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Simulator::Options o;
    o.serial = false;
    sim = std::make_unique<sim::Simulator>(o);
    QString error;
    ASSERT_TRUE(sim->start(&error)) << qPrintable(error);
    bindProgramAtProcessAddress();
    ASSERT_TRUE(socket.bind(sim->udpPort()));
    socket.setRemote(sim->udpAddress(), sim->udpPort());
    socket.onDatagram = [this](const QByteArray& d, const QString&, quint16) { got.append(d); };
  }

  QByteArray request(uint8_t kind, uint16_t service, uint16_t item, uint16_t index, const QByteArray& payload = {}) {
    const int header = kind == sim::kReadKind ? 16 : (service == 107 ? 16 : 18);
    QByteArray d(header, '\0');
    put8(d, 0, kind);
    put16(d, 4, static_cast<uint16_t>(header + payload.size()));
    put16(d, 6, ++sequence);
    put16(d, 10, service);
    put16(d, 12, item);
    put16(d, 14, index);
    return d + payload;
  }
  void exchange(const QByteArray& d) {
    const auto n = got.size();
    ASSERT_TRUE(socket.send(d));
    ASSERT_TRUE(waitUntil([&] { return got.size() == n + 1; }));
  }

  std::unique_ptr<sim::Simulator> sim;
  QtUdpSocket socket;
  QList<QByteArray> got;
  uint16_t sequence = 0;
};

}  // namespace qlnf::test
