#pragma once
// The block pages as the main window's buttons open them (the registry
// entry's read, then its show), on the fake platform over the serial port:
// helpers to reach a page's controls by name and to answer its reads.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_registry.h"
#include "e2e/pages/page_windows.h"
#include "e2e/window/serial_window_fixture.h"
#include "mainwindow/main_window.h"
#include "support/fake_serial_port.h"

namespace qlnf::test {

class BlockPageTest : public SerialWindowTest {
 public:
  // What the page buttons of the main window do: the page's read, then show.
  void open(WindowId id) {
    const WindowEntry& entry = form.root().windows()[id];
    ASSERT_TRUE(entry.built());
    entry.read();
    entry.show();
  }
  // A page window by its form name; null while not loaded.
  QWidget* page(const char* name) { return pageWindow(name); }
  template <class T>
  T* control(const char* pageName, const QString& name) {
    QWidget* w = page(pageName);
    return w ? w->findChild<T*>(name) : nullptr;
  }
  // Runs the command on top of the stack; true when it sent a frame.
  bool runTop() {
    port->written.clear();
    tick();
    return !port->written.isEmpty();
  }
};

}  // namespace qlnf::test
