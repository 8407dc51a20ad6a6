// How long a firmware download takes against the simulated device on a
// pseudo-terminal, with the program's real timers and serial port, next to
// its floor: the steps' own intervals (5000 ms after the start and after the
// size, 10 ms per block); a pseudo-terminal carries the bytes at once, so
// the line's 115200 baud adds nothing here. Then what reading and cutting
// the largest image one download carries costs.
// Usage: bench_upgrade [blocks] (default 256).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "commands/upgrade_operations.h"
#include "common/device_state.h"
#include "common/production_state.h"
#include "e2e/test_window.h"
#include "link/link_host.h"
#include "link/operation_context.h"
#include "mainwindow/form1.h"
#include "platform/qt_platform.h"
#include "records/upgrade_image.h"
#include "sim/simulator.h"
#include "support/fake_dialogs.h"
#include "support/link_faces.h"
#include "support/program_states.h"
#include "support/wait.h"

namespace {

// Real ports and timers; boxes answered at once (none is expected).
class BenchPlatform : public qlnf::QtPlatform {
 public:
  qlnf::Dialogs& dialogs() override { return boxes_; }

 private:
  qlnf::test::FakeDialogs boxes_;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int blocks = argc > 1 ? std::atoi(argv[1]) : 256;
  QTemporaryDir work;
  QDir::setCurrent(work.path());  // the logs go here

  qlnf::sim::Simulator sim{qlnf::sim::Simulator::Options{true, false}};
  QString error;
  if (!sim.start(&error)) {
    std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
    return 1;
  }
  qputenv("QLNF_COM1", sim.serialPath().toLocal8Bit());
  for (int n = 2; n <= 16; ++n)
    qputenv(QStringLiteral("QLNF_COM%1").arg(n).toLatin1().constData(),
            QStringLiteral("/dev/qlnf-no-such-port-%1").arg(n).toLocal8Bit());

  BenchPlatform platform;
  qlnf::test::ProgramStates states;
  qlnf::test::TestWindow form;
  form.build(platform, states);
  QStringList statuses;
  QObject::connect(form->Text2, &QLineEdit::textChanged, form->Text2,
                   [&](const QString& text) { statuses << text; });
  form->optComm[0]->setChecked(true);
  form->StartRun_Click();
  if (!qlnf::test::waitUntil([&] { return !states.device.SysInfo.MainVersionText.isEmpty(); }, 10000)) {
    std::fprintf(stderr, "no system information from the simulator\n");
    return 1;
  }
  qlnf::test::pumpFor(1500);  // the rest of the start-up reads

  QByteArray image(static_cast<qsizetype>(blocks) * 512 - 100, '\0');
  for (qsizetype i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7);
  qlnf::SetBin(states.production, image, image.size());
  states.production.UpgradeState = 0;
  statuses.clear();
  const double floorMs = 5000.0 + 5000.0 + 10.0 * blocks;
  QElapsedTimer clock;
  clock.start();
  qlnf::SetUpdateCmd(qlnf::test::LinkFaces::control(form->link()), form->linkHost().progress, states.production,
                     form->transport());
  const bool done = qlnf::test::waitUntil([&] { return statuses.contains(QStringLiteral("升级下位机成功")); },
                                          static_cast<int>(floorMs * 3));
  const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  const QByteArray received = sim.withModel([](qlnf::sim::DeviceModel& m) { return m.upgrade.image; });
  const bool whole = received == states.production.ImageBlocks;
  std::printf("download of %d blocks: %.0f ms, floor %.0f ms, ratio %.3f, %s, image %s\n", blocks, ms, floorMs,
              ms / floorMs, done ? "ended" : "DID NOT END", whole ? "whole" : "NOT WHOLE");
  form->cmdStop_Click();
  form.reset();
  sim.stop();

  // The largest image: read whole from a file, cut into blocks.
  const QString path = work.filePath(QStringLiteral("largest.bin"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    QByteArray largest(qlnf::kMaxUpgradeImageBytes - 1, '\0');
    for (qsizetype i = 0; i < largest.size(); ++i) largest[i] = static_cast<char>(i * 13);
    file.write(largest);
  }
  double best = 1e9, worst = 0;
  for (int run = 0; run < 10; ++run) {
    qlnf::ProductionState production;
    QElapsedTimer t;
    t.start();
    const qlnf::ImageFile file = qlnf::readImageFile(path);
    const bool cut = file.error.isEmpty() && qlnf::SetBin(production, file.bytes, file.bytes.size());
    const double loadMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (!cut) return 1;
    best = std::min(best, loadMs);
    worst = std::max(worst, loadMs);
  }
  std::printf("read, digest and cut %lld bytes: best %.1f ms, worst %.1f ms of 10\n",
              static_cast<long long>(qlnf::kMaxUpgradeImageBytes - 1), best, worst);
  return done && whole ? 0 : 1;
}
