#pragma once
// A device link on the fake platform and a fake window, set up as a serial
// connection to a device with AI and AQ channels, with helpers to run
// sequencer ticks and deliver replies.
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "common/transport_choice.h"
#include "support/fake_link_host.h"
#include "support/fake_platform.h"
#include "support/link_faces.h"
#include "support/link_parts.h"
#include "support/program_states.h"

namespace qlnf {
class DeviceLink;
class LinkControl;
class OperationContext;
class PagePort;
}  // namespace qlnf

namespace qlnf::test {

class FakeSerialPort;
class FakeTimer;
class FakeUdpSocket;

class LinkTest : public ::testing::Test, public ProgramStates {
 public:
  LinkTest();
  ~LinkTest() override;
  // The link made on the fake platform, its port opened, the poll at 300 ms.
  void SetUp() override;

  // The link as a row's builder or decoder takes it, as a window queues its
  // commands on it, and as a page reads its stack.
  OperationContext& operations() { return LinkFaces::operations(*link); }
  LinkControl& linkControl() { return LinkFaces::control(*link); }
  PagePort& pagePort() { return LinkFaces::pages(*link); }
  // The top set by number, the slots as they are.
  void setCommandStackTop(int16_t top) { LinkFaces::setCommandStackTop(*link, top); }
  FakeTimer& timer1();
  FakeTimer& timer2();
  FakeTimer& watchdog();
  FakeTimer& sleepTimer();
  void useNetwork();

  void tick();
  void timeOut();
  void reply(uint8_t code, const QByteArray& payload = {});
  // A reply of `length` bytes in all (payload zero).
  void replyOfLength(uint8_t code, int length) { reply(code, QByteArray(length - 7, '\0')); }
  // A request of `code` goes out through the sender and awaits its reply of
  // `replyLength` bytes.
  void awaitReply(uint8_t code, int16_t replyLength);

  bool waiting();
  // A command ran and left the stack: its status text, and either the wait
  // armed with its time-out or the sequencer running on.
  void expectCommandRan(const char16_t* text, int waitMs);
  // The command that just ran is a step of a download: its reply time-out
  // is the download's, which says so and runs the step again. The step is
  // then taken off and its count of time-outs started afresh, so that the
  // stack is as the command left it.
  void expectUpgradeStepTimeOut(int16_t command);
  QString status() const;
  QByteArray lastWritten() const;

  void push(std::initializer_list<int16_t> commands);

  // Made first, so that it outlives the link made on it.
  FakePlatform platform;
  FakeLinkHost host;
  // What the operator chose; the link reads it.
  TransportChoice choice;
  std::unique_ptr<DeviceLink> link;
  LinkParts parts;
  FakeSerialPort* port = nullptr;
};

inline QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

// A firmware image of two blocks whose bytes tell where they stand.
inline QByteArray upgradeImage() {
  QByteArray img(2 * 512, '\0');
  for (int i = 0; i < img.size(); ++i) img[i] = static_cast<char>(i * 7);
  return img;
}

// Command numbers from here on belong to rows that tests register for
// themselves; no device knows them, and the command-set table leaves them out.
constexpr int16_t kFirstTestOnlyCommand = 1000;

}  // namespace qlnf::test
