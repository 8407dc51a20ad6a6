// qlnf-sim: plays one device for trying the program by hand.
//
//   build/tests/qlnf-sim [--type 0x20] [--serial-number 1234]
//                        [--udp-address 127.0.0.2] [--udp-port 0]
//                        [--announce-to 127.0.0.1:12000] [--announce-ms 1000]
//                        [--quiet]
//
// Prints the pseudo-terminal to give the program as COM1 and the UDP address
// of the device, then answers until it is interrupted. Meanwhile the device
// lives a little: the temperature of AI channel 0 rises and falls and DI
// input 0 toggles, once a second, so the poll has something to show.
#include <QString>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "common/model_table.h"
#include "sim/simulator.h"

using namespace qlnf::sim;

namespace {

void usage() {
  std::fprintf(stderr,
               "用法: qlnf-sim [--type 设备类型字节] [--serial-number 序列号]\n"
               "               [--udp-address 地址] [--udp-port 端口]\n"
               "               [--announce-to 地址:端口] [--announce-ms 毫秒] [--quiet]\n");
}

bool number(const QString& text, long min, long max, long& out) {
  bool ok = false;
  const long v = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toLong(&ok, 16)
                                                                            : text.toLong(&ok, 10);
  if (!ok || v < min || v > max) return false;
  out = v;
  return true;
}

QString hexText(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ').toUpper()); }

}  // namespace

int main(int argc, char** argv) {
  Simulator::Options options;
  long type = 0x20, serialNumber = 1234, announceMs = 1000, port = 0;
  QString announceHost = QStringLiteral("127.0.0.1");
  long announcePort = 12000;
  bool quiet = false;

  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    const QString value = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
    bool ok = true;
    if (arg == QLatin1String("--quiet")) {
      quiet = true;
      continue;
    } else if (arg == QLatin1String("--type")) {
      ok = number(value, 0, 255, type);
    } else if (arg == QLatin1String("--serial-number")) {
      ok = number(value, -2147483647L - 1, 2147483647L, serialNumber);
    } else if (arg == QLatin1String("--udp-address")) {
      options.udpAddress = value;
    } else if (arg == QLatin1String("--udp-port")) {
      ok = number(value, 0, 65535, port);
    } else if (arg == QLatin1String("--announce-ms")) {
      ok = number(value, 0, 3600000, announceMs);
    } else if (arg == QLatin1String("--announce-to")) {
      const QStringList parts = value.split(QLatin1Char(':'));
      ok = parts.size() == 2 && number(parts[1], 1, 65535, announcePort);
      if (ok) announceHost = parts[0];
    } else {
      ok = false;
    }
    if (!ok || value.isEmpty()) {
      usage();
      return 2;
    }
    ++i;
  }
  options.udpPort = static_cast<quint16>(port);

  // The simulator thread must not take the signals; main waits for them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  Simulator sim(options);
  sim.model().sysInfo.deviceType = static_cast<uint8_t>(type);
  sim.model().sysInfo.serialNumber = static_cast<int32_t>(serialNumber);
  // Temperatures in the device's units, around the middle of their range.
  for (int i = 0; i < 16; ++i) sim.model().channels.temperatures[i] = static_cast<int16_t>(2500 + 10 * i);
  // Identity and ports as a device of that model carries them.
  const qlnf::ModelTableRow row = qlnf::findModelRow(static_cast<uint8_t>(type));
  if (row.modelId != 0) sim.model().identifyAs(row.modelId, row.serialPorts, QByteArray(row.name));
  if (!quiet)
    sim.setObserver([](const LoggedRequest& r) {
      const QString what = r.transport == Transport::Serial
                               ? QStringLiteral("串口 %1 波特 功能码 %2").arg(r.baud).arg(r.code)
                               : QStringLiteral("UDP %1:%2 类型 0x%3 服务 %4 项 %5 索引 %6")
                                     .arg(r.fromHost)
                                     .arg(r.fromPort)
                                     .arg(r.code, 2, 16, QLatin1Char('0'))
                                     .arg(r.net.service)
                                     .arg(r.net.item)
                                     .arg(r.net.index);
      std::printf("%s [%s] %s\n", qPrintable(what), verdictName(r.verdict), qPrintable(hexText(r.raw.left(32))));
      std::fflush(stdout);
    });

  QString error;
  if (!sim.start(&error)) {
    std::fprintf(stderr, "qlnf-sim: %s\n", qPrintable(error));
    return 1;
  }
  if (announceMs > 0) sim.announceEvery(static_cast<int>(announceMs), announceHost, static_cast<quint16>(announcePort));

  std::printf("设备类型 0x%02lX，序列号 %ld\n", type, serialNumber);
  std::printf("串口 %s    (QLNF_COM1=%s build/qlnf-settings)\n", qPrintable(sim.serialPath()),
              qPrintable(sim.serialPath()));
  std::printf("UDP %s:%u", qPrintable(sim.udpAddress()), static_cast<unsigned>(sim.udpPort()));
  if (announceMs > 0)
    std::printf("，每 %ld ms 向 %s:%ld 发送设备公告", announceMs, qPrintable(announceHost), announcePort);
  std::printf("\n");
  std::fflush(stdout);

  const timespec second{1, 0};
  for (int tick = 0; sigtimedwait(&signals, nullptr, &second) < 0; ++tick) {
    sim.withModel([tick](DeviceModel& m) {
      m.channels.temperatures[0] = static_cast<int16_t>(2500 + 10 * (tick % 20 < 10 ? tick % 20 : 20 - tick % 20));
      m.channels.diBits ^= 0x01;
    });
  }
  sim.stop();
  return 0;
}
