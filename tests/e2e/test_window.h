#pragma once
// The program's windows as a test holds them: built by the composition root
// and reached as the main window (form->..., *form), with the root beside it
// for the panels and the registry.
#include <QByteArray>
#include <memory>

#include "connection/form1.h"
#include "connection/main_window.h"
#include "support/program_states.h"

namespace qlnf::test {

class TestWindow {
 public:
  Form1& build(Platform& platform, ProgramStates& states, const QByteArray& commandLine = {},
               ProductionRecordFactory records = {}) {
    root_ = std::make_unique<MainWindow>(platform, states.device, states.production, states.aqStation, commandLine,
                                         std::move(records));
    return root_->form();
  }
  void reset() { root_.reset(); }

  MainWindow& root() const { return *root_; }
  Form1* get() const { return root_ ? &root_->form() : nullptr; }
  Form1* operator->() const { return get(); }
  Form1& operator*() const { return *get(); }
  explicit operator bool() const { return root_ != nullptr; }

 private:
  std::unique_ptr<MainWindow> root_;
};

}  // namespace qlnf::test
