// The simulator window fixture's starts: they set the link's poll and read
// its stack.
#include "e2e/sim_window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "link/page_port.h"
#include "platform/qt_platform.h"
#include "platform/timer.h"
#include "support/keeping_platform.h"
#include "support/link_faces.h"

namespace qlnf::test {

SimWindowTest::SimWindowTest() = default;
SimWindowTest::~SimWindowTest() = default;

Form1& SimWindowTest::window() {
  if (!form) {
    form.build(platform, *this).show();
  }
  return *form;
}

SerialPort& SimWindowTest::linkPort() { return platform.linkPort(); }
Timer& SimWindowTest::linkSequencer() { return platform.linkTimer(0); }
Timer& SimWindowTest::linkWatchdog() { return platform.linkTimer(2); }

Form1& SimWindowTest::startOn(const QString& model) {
  Form1& f = window();
  LinkFaces::setPollPace(f.link(), 20);
  const int com1 = f.ComPort->findText(QStringLiteral("COM1"));
  EXPECT_GE(com1, 0);
  f.ComPort->setCurrentIndex(com1);
  f.txtDeviceType->setCurrentIndex(f.txtDeviceType->findText(model));
  f.StartRun->click();
  sendModelCodeAlone(f);
  return f;
}

void SimWindowTest::sendModelCodeAlone(Form1& f) {
  // The model code goes out without a wait for its reply, and the identity
  // read follows one poll interval later: a reply later than that comes in
  // with the identity read's, and both are taken for noise. The quick poll
  // is shorter than a loaded machine may take to answer, so the model code
  // goes out on a tick of the test's own and the poll starts once its reply
  // is in (or the device has had a generous while to answer).
  const PagePort& link = LinkFaces::pages(f.link());
  constexpr int16_t kSendModelCode = 100;
  if (link.commandAt(link.commandStackTop()) != kSendModelCode) return;
  Timer& sequencer = linkSequencer();
  const int pace = sequencer.interval();
  sequencer.setInterval(0);
  const QString replies = f.Text4->text();
  sequencer.onTick();
  waitUntil([&] { return f.Text4->text() != replies; });
  sequencer.setInterval(pace);
}

Form1& SimWindowTest::connectWq100() {
  Form1& f = startOn(QStringLiteral("WQ100"));
  EXPECT_TRUE(waitUntil(
      [&] {
        // The stack runs empty while its last read still awaits its reply.
        const PagePort& link = LinkFaces::pages(f.link());
        return f.lblNUM->text() == QStringLiteral("144202405202345") && link.commandStackTop() == 0 &&
               link.pendingReplyCode() == -1;
      },
      10000));
  return f;
}

}  // namespace qlnf::test
