// What showing the poll's replies costs: I/O-state and live-value replies in
// turn, as the poll alternates them, go through the main window's display
// handlers, the event loop runs after each as it would between two polls.
// Two runs: the device steady (every reply the same), and an input and the
// live values changing every 1000 replies. Prints the heap growth, the paint
// events and the CPU time per reply.
// Usage: bench_io_replies [replies] (default 100000).
#include <malloc.h>
#include <time.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "commands/ai_measurement.h"
#include "common/device_state.h"
#include "e2e/test_window.h"
#include "link/operation_context.h"
#include "link/window_port.h"
#include "mainwindow/form1.h"
#include "support/fake_platform.h"
#include "support/link_faces.h"
#include "support/program_states.h"

namespace {

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

size_t heapInUse() {
  malloc_trim(0);
  return mallinfo2().uordblks;
}

// The state the device reports in its `phase`: outputs fixed, input 0 and
// the live values flip with the phase.
qlnf::IoStateDisplay ioReply(long phase) {
  qlnf::IoStateDisplay io;
  for (int k = 0; k < 23; ++k) io.ComdIO.push_back({k, k % 3 == 0, true});
  for (int i = 0; i < 10; ++i) io.ComdIO.push_back({23 + i, i == 0 ? phase % 2 == 1 : i % 2 == 0});
  io.txtAQ = {QStringLiteral("5"), QStringLiteral("12")};
  io.enableSetAO = true;
  io.txt_HardAddr = QStringLiteral("1");
  io.txtCellPressure = QStringLiteral("3.6");
  return io;
}

qlnf::AiLiveValues liveReply(long phase) {
  qlnf::AiLiveValues live;
  for (int i = 0; i < 6; ++i) live.ChnlDis[static_cast<size_t>(i)] = QString::number(2500 + 10 * i + phase % 2);
  live.Text_Average = QStringLiteral("480");
  return live;
}

class PaintCounter : public QObject {
 public:
  long paints = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

void run(QApplication& app, const qlnf::WindowPort& window, long replies, long changeEvery, const char* title) {
  const auto showReply = [&](long n) {
    const long phase = changeEvery > 0 ? n / changeEvery : 0;
    if (n % 2 == 0)
      window.show(ioReply(phase));
    else
      window.show(liveReply(phase));
    QApplication::processEvents();
  };
  // Warm-up: the first replies paint every control and fill Qt's caches.
  for (long n = 0; n < 2000; ++n) showReply(n);
  PaintCounter counter;
  app.installEventFilter(&counter);
  const size_t heapBefore = heapInUse();
  const double cpuBefore = cpuSeconds();
  for (long n = 0; n < replies; ++n) showReply(n);
  const double cpu = cpuSeconds() - cpuBefore;
  app.removeEventFilter(&counter);
  const auto growthSince = [&] {
    return (static_cast<double>(heapInUse()) - static_cast<double>(heapBefore)) / (1024.0 * 1024.0);
  };
  const double growth = growthSince();
  QPixmapCache::clear();
  const double withoutPixmaps = growthSince();
  const double perReply = cpu / static_cast<double>(replies);
  std::printf("%s, %ld replies:\n", title, replies);
  std::printf("  heap growth %.3f MB (%.3f MB with Qt's pixmap cache emptied)\n", growth, withoutPixmaps);
  std::printf("  paint events per reply %.3f\n", static_cast<double>(counter.paints) / static_cast<double>(replies));
  std::printf("  CPU per reply %.2f us; at one reply per 300 ms poll %.4f %% of a core\n", perReply * 1e6,
              perReply / 0.3 * 100.0);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir scratch;
  QDir::setCurrent(scratch.path());
  const long replies = argc > 1 ? std::atol(argv[1]) : 100000;

  qlnf::test::FakePlatform platform;
  qlnf::test::ProgramStates states;
  qlnf::test::TestWindow window;
  qlnf::Form1& form = window.build(platform, states);
  // A HOL8A00: six AI, two AQ, ten DI and 23 DQ buttons.
  states.device.SysInfo.DeviceTypeCode = 32;
  form.IdentifyDeviceModel();
  form.show();
  QApplication::processEvents();

  qlnf::WindowPort& port = qlnf::test::LinkFaces::operations(form.link()).window();
  run(app, port, replies, 0, "steady device");
  run(app, port, replies, 1000, "input and live values changing every 1000 replies");
  return 0;
}
