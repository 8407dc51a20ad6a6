#pragma once
// A simulated device on the serial line and the program's Qt serial adapter
// opened on it as COM1: what end-to-end tests of the serial transport need.
#include <gtest/gtest.h>

#include <QList>

#include "platform/qt_serial_port.h"
#include "sim/simulator.h"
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

}  // namespace qlnf::test
