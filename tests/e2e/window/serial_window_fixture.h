#pragma once
// A main window on the fake platform, set up as a serial connection to a
// device with AI and AQ channels, with helpers to run sequencer ticks and
// deliver replies: for what the window shows of the link's work.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>

#include "connection/form1.h"
#include "link/link_state.h"
#include "link/serial_frame.h"
#include "support/fake_platform.h"
#include "support/program_states.h"
#include "e2e/test_window.h"

namespace qlnf {
class DeviceLink;
class LinkControl;
class OperationContext;
struct LinkState;
}  // namespace qlnf

namespace qlnf::test {

class SerialWindowTest : public ::testing::Test, public ProgramStates {
 public:
  // The window built on the fake platform, its port opened on COM1 from a
  // clean history, the poll at 300 ms.
  void SetUp() override;

  // The production-record service the window gets (none by default).
  virtual ProductionRecordFactory recordFactory() { return {}; }

  DeviceLink& link() { return form->link(); }
  // The link as a row's builder or decoder takes it, and as a panel queues
  // its commands on it.
  OperationContext& operations();
  LinkControl& linkControl();
  LinkState& linkState();
  FakeTimer& fake(const std::unique_ptr<Timer>& t) { return static_cast<FakeTimer&>(*t); }
  FakeTimer& timer1() { return *parts.Timer1; }
  FakeTimer& timer2() { return *parts.Timer2; }
  FakeTimer& watchdog() { return *parts.timMscon; }

  void tick() { timer1().fire(); }
  void timeOut() { timer2().fire(); }
  void reply(uint8_t code, const QByteArray& payload = {});
  // A reply of `length` bytes in all (payload zero).
  void replyOfLength(uint8_t code, int length) { reply(code, QByteArray(length - 7, '\0')); }

  bool waiting() { return !timer1().isEnabled() && timer2().isEnabled(); }
  QString status() const { return form->Text2->text(); }
  QByteArray lastWritten() const { return port->written.isEmpty() ? QByteArray() : port->written.back(); }

  void push(std::initializer_list<int16_t> commands);

  FakePlatform platform;
  TestWindow form;
  FakePlatform::LinkParts parts;
  FakeSerialPort* port = nullptr;
};

inline QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

}  // namespace qlnf::test
