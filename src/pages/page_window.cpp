#include "pages/page_window.h"

#include <QCloseEvent>

namespace qlnf {

PageWindow::PageWindow(const QString& title, Qt::WindowFlags flags) : QWidget(nullptr, flags) {
  setWindowTitle(title);
  // Closing the main window ends the program whatever page is still open.
  setAttribute(Qt::WA_QuitOnClose, false);
}

void PageWindow::loadWindow() {
  if (windowLoaded_) return;
  // Set first: a load step that reaches its own controls finds them loaded.
  windowLoaded_ = true;
  load();
}

void PageWindow::showWindow() {
  loadWindow();
  show();
  raise();
}

void PageWindow::closeEvent(QCloseEvent* event) {
  closed();
  event->accept();
}

}  // namespace qlnf
