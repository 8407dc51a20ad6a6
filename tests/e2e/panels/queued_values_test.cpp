// What a queued command sends is read when it runs, on the fake port: a
// later click changes what an earlier one queued. A DO click while a reply
// is awaited lets nothing out before that reply or its time-out.
#include <functional>

#include "connection/main_window.h"
#include "e2e/panels/panel_fixture.h"
#include "link/link_state.h"
#include "link/serial_frame.h"
#include "panels/device_test_panel.h"
#include "panels/io_test_panel.h"
#include "support/fake_serial_port.h"

namespace qlnf::test {
namespace {

class QueuedValues : public PanelTest {
 public:
  IoTestPanel& io() { return form.root().ioTestPanel(); }
  DeviceTestPanel& tests() { return form.root().deviceTestPanel(); }

  // Runs the top command and ends its wait by the time-out; returns the
  // frame it wrote (empty when none).
  QByteArray runTop() {
    const qsizetype before = port->written.size();
    tick();
    const QByteArray frame = port->written.size() > before ? port->written.back() : QByteArray();
    if (waiting()) timeOut();
    return frame;
  }
  static int codeOf(const QByteArray& frame) { return frame.size() > 2 ? static_cast<uint8_t>(frame[2]) : -1; }
};

TEST_F(QueuedValues, TheSwitchesAndModesAreThoseOfTheLastClickBeforeTheCommandRuns) {
  struct Case {
    const char* name;
    std::function<void(QueuedValues&)> clicks;
    QList<QByteArray> sent;  // code byte, then payload, per frame in order
  };
  const Case cases[] = {
      {"lamp board started, then stopped",
       [](QueuedValues& t) {
         t.io().cmdCheckLight_Click();
         t.io().cmdStopCheck_Click();
       },
       {QByteArray("\x2c\x00", 2), QByteArray("\x2c\x00", 2)}},
      {"self-gain, then self-offset",
       [](QueuedValues& t) {
         t.tests().CmdGainE_Click();
         t.tests().CmdGainD_Click();
       },
       {QByteArray("\x0b\x01", 2), QByteArray("\x0b\x01", 2)}},
      {"lamp board started, then the RAM test",
       [](QueuedValues& t) {
         t.io().cmdCheckLight_Click();
         t.tests().bt_CheckRAM_Click();
       },
       {QByteArray("\x28", 1), QByteArray("\x2c\x00", 2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    linkState().CommandStackTop = 0;
    c.clicks(*this);
    QList<QByteArray> sent;
    for (int k = 0; k < 2; ++k) {
      const QByteArray frame = runTop();
      sent << QByteArray(1, static_cast<char>(codeOf(frame))) + serialPayload(frame);
    }
    EXPECT_EQ(sent, c.sent);
  }
}

TEST_F(QueuedValues, ADoClickWhileAReplyIsAwaitedLetsNothingOutBeforeIt) {
  form->ComdIO[2]->setEnabled(true);
  io().cmdCheckLight_Click();
  tick();
  ASSERT_EQ(codeOf(lastWritten()), 44);
  ASSERT_TRUE(waiting());
  const qsizetype sentBefore = port->written.size();

  form->ComdIO[2]->click();
  EXPECT_TRUE(waiting());
  EXPECT_EQ(runOrder(), (QList<int>{14}));
  EXPECT_EQ(port->written.size(), sentBefore);

  // The lamp-board reply ends the wait; the DO write follows on the next tick.
  reply(44, QByteArray(1, '\x01'));
  EXPECT_FALSE(waiting());
  EXPECT_EQ(port->written.size(), sentBefore);
  tick();
  ASSERT_EQ(codeOf(lastWritten()), 14);
  EXPECT_EQ(serialPayload(lastWritten()), QByteArray("\x04\0\0\0\0\0", 6));
}

}  // namespace
}  // namespace qlnf::test
