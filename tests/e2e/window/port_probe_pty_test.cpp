// The port probe through the real serial adapter: COM ports that stand for
// pseudo-terminals open and are listed, the others are not.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <QComboBox>
#include <QSerialPort>

#include "e2e/test_window.h"
#include "mainwindow/form1.h"
#include "platform/qt_platform.h"
#include "support/keeping_platform.h"
#include "support/program_states.h"

namespace qlnf {
namespace {

// Opens a pseudo-terminal pair and keeps both descriptors until destruction; path is the slave's
// device name, left empty when openpty fails.
struct Pty {
  int master = -1, slave = -1;
  QString path;
  Pty() {
    char name[256] = {};
    // openpty returns 0 on success and writes the slave's name into the zeroed buffer.
    if (openpty(&master, &slave, name, nullptr, nullptr) == 0) path = QString::fromLocal8Bit(name);
  }
  ~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
};

TEST(PortProbe, ListsThePseudoTerminalsThatOpenAndNotAPortHeldByAnotherProgram) {
  Pty com3, com7, com9;
  ASSERT_FALSE(com3.path.isEmpty());
  ASSERT_FALSE(com7.path.isEmpty());
  ASSERT_FALSE(com9.path.isEmpty());
  // Every COM1..COM16 first points at a path that cannot exist, so only the three set below can
  // open.
  for (int n = 1; n <= 16; ++n)
    qputenv(QStringLiteral("QLNF_COM%1").arg(n).toLatin1().constData(),
            QStringLiteral("/dev/qlnf-no-such-port-%1").arg(n).toLocal8Bit());
  qputenv("QLNF_COM3", com3.path.toLocal8Bit());
  qputenv("QLNF_COM7", com7.path.toLocal8Bit());
  qputenv("QLNF_COM9", com9.path.toLocal8Bit());

  // Another program holds COM9 open.
  QSerialPort holder(com9.path);
  // While this handle holds COM9's pseudo-terminal open, the probe is expected to leave COM9 out
  // of the list.
  ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
  test::KeepingPlatform<QtPlatform> platform;
  {
    test::ProgramStates states;
    test::TestWindow window;
    Form1& form = window.build(platform, states);
    QStringList listed;
    for (int i = 0; i < form.ComPort->count(); ++i) listed << form.ComPort->itemText(i);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("COM3"), QStringLiteral("COM7")}));
    EXPECT_EQ(form.ComPort->currentText(), QStringLiteral("COM3"));
    // The probe opened ports through the link's port; it is expected closed again after the window
    // is built.
    EXPECT_FALSE(platform.serialPortsMade.at(0)->isOpen());  // the link's port
  }
  holder.close();
  // Unset afterwards so later tests in the same process do not see these ports.
  for (int n = 1; n <= 16; ++n) qunsetenv(QStringLiteral("QLNF_COM%1").arg(n).toLatin1().constData());
}

}  // namespace
}  // namespace qlnf
