#pragma once
// The program's windows as a test holds them: built by the composition root
// and reached as the main window (form->..., *form), with the root beside it
// for the panels and the registry. A test includes mainwindow/main_window.h
// or mainwindow/form1.h for what it uses of them.
#include <QByteArray>
#include <functional>
#include <memory>

#include "platform/production_record_factory.h"
#include "support/program_states.h"

namespace qlnf {

class Form1;
class MainWindow;
class Platform;

}  // namespace qlnf

namespace qlnf::test {

class TestWindow {
 public:
  TestWindow();
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  Form1& build(Platform& platform, ProgramStates& states, const QByteArray& commandLine = {},
               ProductionRecordFactory records = {});
  void reset();

  MainWindow& root() const { return *root_; }
  Form1* get() const { return form_; }
  Form1* operator->() const { return get(); }
  Form1& operator*() const { return *get(); }
  explicit operator bool() const { return root_ != nullptr; }

 private:
  std::unique_ptr<MainWindow> root_;
  // The root's main window; null while there is no root.
  Form1* form_ = nullptr;
};

}  // namespace qlnf::test
