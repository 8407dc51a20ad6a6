/*
 * Checks the "baud,parity,data bits,stop bits" text of a serial port. parseSerialSettings accepts
 * the texts and serialSettingsText gives them back in canonical form, with the spaces around
 * fields trimmed and the parity letter upper-cased; everything else yields no value. Outside
 * Windows, serialDeviceName takes COMn from a non-empty QLNF_COMn variable, and otherwise from
 * comPortDevice over the listed ports. Last, FakeSerialPort and QtSerialPort get the same texts
 * and must agree on the result, the settings left and the error number.
 */
#include <gtest/gtest.h>

#include "platform/com_ports.h"
#include "platform/qt_serial_port.h"
#include "platform/serial_port.h"
#include "platform/serial_settings.h"
#include "support/fake_serial_port.h"

using namespace qlnf;

TEST(SerialSettings, AcceptsTheTextsOfTheSerialControl) {
  const struct {
    const char* text;
    const char* canonical;
  } cases[] = {
      {"9600,N,8,1", "9600,N,8,1"},       {"115200,N,8,1", "115200,N,8,1"}, {"9600,n,8,1", "9600,N,8,1"},
      {" 4800 , e , 7 , 2 ", "4800,E,7,2"}, {"1200,O,5,1.5", "1200,O,5,1.5"}, {"19200,M,6,1", "19200,M,6,1"},
      {"300,s,8,2", "300,S,8,2"},
  };
  for (const auto& c : cases) {
    const auto s = parseSerialSettings(QString::fromLatin1(c.text));
    ASSERT_TRUE(s.has_value()) << c.text;
    EXPECT_EQ(serialSettingsText(*s), QString::fromLatin1(c.canonical)) << c.text;
  }
}

TEST(SerialSettings, RefusesEverythingElse) {
  // Covers missing and extra fields, a zero or negative baud rate, letters or a fraction in the
  // number, a baud rate too large, unknown or doubled parity, data bits 4 and 9, and stop bits 3
  // and "1.0".
  for (const char* text : {"", "9600", "9600,N,8", "9600,N,8,1,0", "0,N,8,1", "-9600,N,8,1", "96OO,N,8,1",
                           "9600.5,N,8,1", "9600,X,8,1", "9600,NN,8,1", "9600,N,4,1", "9600,N,9,1",
                           "9600,N,8,3", "9600,N,8,1.0", "9600,,8,1", "99999999999,N,8,1"})
    EXPECT_FALSE(parseSerialSettings(QString::fromLatin1(text)).has_value()) << text;
}

#ifndef Q_OS_WIN
TEST(SerialDeviceName, EnvironmentOverridesTheSystemPortName) {
  qunsetenv("QLNF_COM3");
  qputenv("QLNF_COM12", "/dev/pts/42");
  EXPECT_EQ(serialDeviceName(12), QStringLiteral("/dev/pts/42"));
  // Without a name of its own COMn is the n-th port the system lists.
  const QList<ListedPort> listed = listedSerialPorts();
  EXPECT_EQ(serialDeviceName(3), comPortDevice(3, listed, nullptr));
  // An empty value counts as no name of its own, so COM12 falls back to the system's list.
  qputenv("QLNF_COM12", "");
  EXPECT_EQ(serialDeviceName(12), comPortDevice(12, listed, nullptr));
  qunsetenv("QLNF_COM12");
}
#endif

// The fake that link tests use takes and refuses the same texts as the port.
TEST(SerialSettings, FakePortAgreesWithTheQtPort) {
  for (const char* text : {"9600,N,8,1", "115200,n,8,1", "9600,N,8", "9600,Q,8,1", "abc"}) {
    QtSerialPort real;
    test::FakeSerialPort fake;
    const QString t = QString::fromLatin1(text);
    EXPECT_EQ(fake.setSettings(t), real.setSettings(t)) << text;
    EXPECT_EQ(fake.settings(), real.settings()) << text;
    EXPECT_EQ(fake.errorNumber(), real.errorNumber()) << text;
  }
}
