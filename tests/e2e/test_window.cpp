#include "e2e/test_window.h"

#include "mainwindow/main_window.h"
#include "platform/production_records.h"

namespace qlnf::test {

TestWindow::TestWindow() = default;
TestWindow::~TestWindow() { reset(); }

Form1& TestWindow::build(Platform& platform, ProgramStates& states, const QByteArray& commandLine,
                         ProductionRecordFactory records) {
  // The window is the new root's before the old root goes, as it was with
  // the window reached through the root.
  auto root = std::make_unique<MainWindow>(platform, states.device, states.production, states.aqStation, commandLine,
                                           std::move(records));
  form_ = &root->form();
  root_ = std::move(root);
  return *form_;
}

void TestWindow::reset() {
  form_ = nullptr;
  root_.reset();
}

}  // namespace qlnf::test
