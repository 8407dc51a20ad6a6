// The upgrade simulator fixture's set-up, kept out of its header with the
// Qt serial adapter and the link's state.
#include "e2e/upgrade/upgrade_sim_fixture.h"

#include "link/link_test_access.h"
#include "platform/qt_serial_port.h"
#include "support/log_files.h"

namespace qlnf::test {

std::unique_ptr<SerialPort> UpgradeSimPlatform::createSerialPort() {
  auto port = std::make_unique<QtSerialPort>();
  noteRealSerialPort();
  return port;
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

LinkState& UpgradeSimTest::linkState() { return LinkTestAccess::state(form->link()); }

}  // namespace qlnf::test
