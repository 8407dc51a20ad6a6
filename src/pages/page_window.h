#pragma once
// What every secondary window is: a top-level window of its own (no parent:
// disabling the main window leaves it usable; it does not keep the program
// running once the main window has closed) whose controls are built by its
// load step once, on first show or when a reply or a write first needs them.
#include <QString>
#include <QWidget>

class QCloseEvent;

namespace qlnf {

class PageWindow : public QWidget {
 public:
  PageWindow(const QString& title, Qt::WindowFlags flags);

  // Builds the controls when they are not built yet.
  void loadWindow();
  bool windowLoaded() const { return windowLoaded_; }
  // Shows the window modeless and raises it, loading it first.
  void showWindow();

 protected:
  // Builds the window's controls and runs its own load handling.
  virtual void load() = 0;
  // The operator (or the main window's unload) closed the window; the close
  // is accepted.
  virtual void closed() {}
  void closeEvent(QCloseEvent* event) override;

 private:
  bool windowLoaded_ = false;
};

// The frame flags of a fixed-size page window with a title and a close box.
inline constexpr Qt::WindowFlags kFixedPageFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

}  // namespace qlnf
