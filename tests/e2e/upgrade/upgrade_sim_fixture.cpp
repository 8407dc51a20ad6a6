// The upgrade simulator fixture's set-up and its platform's real serial port.
#include "e2e/upgrade/upgrade_sim_fixture.h"

#include "link/page_port.h"
#include "platform/qt_serial_port.h"
#include "support/fake_platform.h"
#include "support/fake_timer.h"
#include "support/link_faces.h"
#include "support/link_parts.h"
#include "support/log_files.h"

namespace qlnf::test {

std::unique_ptr<SerialPort> UpgradeSimPlatform::createSerialPort() {
  auto port = std::make_unique<QtSerialPort>();
  noteRealSerialPort();
  return port;
}

UpgradeSimTest::UpgradeSimTest() = default;
UpgradeSimTest::~UpgradeSimTest() = default;

void UpgradeSimTest::step() {
  const size_t requests = sim.requestCount();
  const size_t sent = sim.sentCount();
  timer1().fire();
  // A tick that sent a request left the request's reply code pending (each
  // step ends by a reply or a time-out, which clear it).
  if (pagePort().pendingReplyCode() == -1) return;
  if (!sim.waitForRequests(requests + 1)) return;
  // The device chose its answer when it logged the request; once it is
  // idle, that answer has left, or there is none.
  sim.waitUntilIdle();
  if (sim.sentCount() > sent && waitUntil([&] { return !timer2().isEnabled(); }, 2000)) return;
  timer2().fire();
}

void UpgradeSimTest::SetUp() {
  removeLogs();
  ASSERT_TRUE(firmware.isValid() && records.isValid());
  QString error;
  ASSERT_TRUE(sim.start(&error)) << qPrintable(error);
  qputenv("QLNF_COM1", sim.serialPath().toLocal8Bit());
  for (int n = 2; n <= 16; ++n)
    qputenv(QStringLiteral("QLNF_COM%1").arg(n).toLatin1().constData(),
            QStringLiteral("/dev/qlnf-no-such-port-%1").arg(n).toLocal8Bit());
  qputenv("QLNF_FIRMWARE_DIR", firmware.path().toLocal8Bit());
  qputenv("QLNF_RECORDS_DIR", records.path().toLocal8Bit());
  const FakePlatform::Mark before = platform.mark();
  form.build(platform, *this);
  parts = platform.linkPartsAfter(before);
  QObject::connect(form->Text2, &QLineEdit::textChanged, form->Text2,
                   [this](const QString& text) { statuses << text; });
}

PagePort& UpgradeSimTest::pagePort() { return LinkFaces::pages(form->link()); }

}  // namespace qlnf::test
