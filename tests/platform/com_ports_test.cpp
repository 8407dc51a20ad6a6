// COMn over the serial ports the system lists: adapters first, built-in
// ports only with hardware behind them, QLNF_COMn naming a device itself.
#include <gtest/gtest.h>

#include <QMap>

#include "platform/com_ports.h"

using namespace qlnf;

TEST(ComPorts, AdaptersComeFirstThenBuiltInPortsWithHardwareEachInNaturalNameOrder) {
  // Listed in the system's order, not the program's.
  const QList<ListedPort> listed = {
      {QStringLiteral("/dev/ttyS0"), false, true},  {QStringLiteral("/dev/ttyUSB10"), true, true},
      {QStringLiteral("/dev/ttyS1"), false, false}, {QStringLiteral("/dev/ttyACM0"), true, true},
      {QStringLiteral("/dev/ttyS10"), false, true}, {QStringLiteral("/dev/ttyUSB2"), true, true},
      {QStringLiteral("/dev/ttyS4"), false, true},  {QStringLiteral("/dev/ttyAMA0"), false, true},
      {QStringLiteral("/dev/ttyS3"), false, false},
  };
  const QMap<int, QString> env = {
      {3, QStringLiteral("/dev/pts/7")},
      {5, QString()},  // set but empty: names nothing
      {12, QStringLiteral("/dev/ttyXYZ")},
      {17, QStringLiteral("/dev/ttyOutOfRange")},
  };
  const auto named = [&](int n) { return env.value(n); };

  const struct {
    int n;
    bool withEnv;
    const char* device;  // "" for no device
  } cases[] = {
      {1, true, "/dev/ttyACM0"},
      {2, true, "/dev/ttyUSB2"},
      {3, false, "/dev/ttyUSB10"},  // ttyUSB2 before ttyUSB10
      {3, true, "/dev/pts/7"},      // named: wins for its number only
      {4, true, "/dev/ttyAMA0"},
      {5, true, "/dev/ttyS0"},
      {6, true, "/dev/ttyS4"},  // ttyS1 and ttyS3 have no hardware
      {7, true, "/dev/ttyS10"},
      {8, true, ""},  // beyond the list
      {12, false, ""},
      {12, true, "/dev/ttyXYZ"},  // a named port needs no listed one
      {16, true, ""},
      {0, true, ""},  // ports are numbered 1..16
      {17, true, ""},
      {-1, false, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(comPortDevice(c.n, listed, c.withEnv ? std::function<QString(int)>(named) : nullptr),
              QString::fromLatin1(c.device))
        << "COM" << c.n << (c.withEnv ? " with QLNF_COMn" : "");

  EXPECT_EQ(comPortDevice(1, {}, nullptr), QString());
  EXPECT_EQ(comPortDevice(1, {}, named), QString());
  EXPECT_EQ(comPortDevice(3, {}, named), QStringLiteral("/dev/pts/7"));
}
