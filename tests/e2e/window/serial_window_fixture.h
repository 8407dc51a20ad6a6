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

#include "e2e/test_window.h"
#include "mainwindow/form1.h"
#include "support/fake_platform.h"
#include "support/link_faces.h"
#include "support/link_parts.h"
#include "support/program_states.h"

namespace qlnf {
class DeviceLink;
class LinkControl;
class PagePort;
class OperationContext;
class Timer;
}  // namespace qlnf

namespace qlnf::test {

class FakeSerialPort;
class FakeTimer;
class FakeUdpSocket;

class SerialWindowTest : public ::testing::Test, public ProgramStates {
 public:
  SerialWindowTest();
  ~SerialWindowTest() override;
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
  // The link as a page sees it: the stack's slots and their arguments.
  PagePort& pagePort();
  // The top set by number, the slots as they are.
  void setCommandStackTop(int16_t top) { LinkFaces::setCommandStackTop(link(), top); }
  FakeTimer& fake(const std::unique_ptr<Timer>& t);
  FakeTimer& timer1();
  FakeTimer& timer2();
  FakeTimer& watchdog();

  void tick();
  void timeOut();
  void reply(uint8_t code, const QByteArray& payload = {});
  // A reply of `length` bytes in all (payload zero).
  void replyOfLength(uint8_t code, int length) { reply(code, QByteArray(length - 7, '\0')); }
  // A request of `code` goes out through the sender and awaits its reply of
  // `replyLength` bytes.
  void awaitReply(uint8_t code, int16_t replyLength);

  bool waiting();
  QString status() const { return form->Text2->text(); }
  QByteArray lastWritten() const;

  void push(std::initializer_list<int16_t> commands);

  // Made first, so that it outlives the window built on it.
  FakePlatform platform;
  TestWindow form;
  // What the window's link made for itself.
  LinkParts parts;
  FakeSerialPort* port = nullptr;
};

inline QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

}  // namespace qlnf::test
