#pragma once
// The main window on the fake platform after a network start: devices
// announce themselves on the discovery socket, the clock the list is aged
// by is the test's, and the picked device answers on the read/write socket.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>

#include "e2e/window/window_fixture.h"
#include "support/link_parts.h"

namespace qlnf::test {

class NetworkWindowTest : public WindowTest {
 protected:
  // The window built, the clock the test's, network started.
  void SetUp() override;

  Form1& f() { return *form; }
  FakeUdpSocket& discovery() { return *parts.wsckDeviceQuery; }
  FakeUdpSocket& readWrite() { return *parts.wsckR_W; }
  FakeTimer& timer1() { return *parts.Timer1; }
  FakeTimer& timer2() { return *parts.Timer2; }
  FakeTimer& check() { return fake(form->timCheckDevice); }

  void pick(int item) {
    f().cmbDevice->setCurrentIndex(item);
    f().cmbDevice_Click();
  }
  QStringList items() const {
    QStringList texts;
    for (int i = 0; i < form->cmbDevice->count(); ++i) texts << form->cmbDevice->itemText(i);
    return texts;
  }

  QDateTime now{QDate(2024, 5, 20), QTime(10, 0, 0), Qt::UTC};
};

}  // namespace qlnf::test
