#pragma once
// What every secondary window is: a top-level window of its own (no parent:
// disabling the main window leaves it usable; it does not keep the program
// running once the main window has closed) whose controls are built by its
// load step once, on first show or when a reply or a write first needs them.
//
// Every window fits the work area of its screen (a laptop's 1366 x 768 with
// its task bar leaves about 1366 x 720, title bar included): the controls
// sit in a scrolling area, and a window whose controls are larger than the
// screen allows scrolls instead of running off the screen.
#include <QSize>
#include <QString>
#include <QWidget>

class QCloseEvent;
class QScrollArea;

namespace qlnf {

// The largest client area a window of `window`'s screen can have with its
// frame and title bar inside the screen's work area.
QSize largestClientSize(const QWidget& window);

class PageWindow : public QWidget {
 public:
  // `designSize`: the window's client size as designed (pixels); an empty
  // size makes the window as large as its controls.
  PageWindow(const QString& title, Qt::WindowFlags flags, QSize designSize = {});

  // Builds the controls when they are not built yet.
  void loadWindow();
  bool windowLoaded() const { return windowLoaded_; }
  // Shows the window modeless and raises it, loading it first.
  void showWindow();

 protected:
  // Builds the window's controls and runs its own load handling. The
  // controls go on content().
  virtual void load() = 0;
  // The operator (or the main window's unload) closed the window; the close
  // is accepted.
  virtual void closed() {}
  void closeEvent(QCloseEvent* event) override;
  // The widget the controls are built on, at the size its layout asks for;
  // it scrolls inside the window where the window is smaller.
  QWidget& content();

 private:
  // Sizes the window after the load: its designed size (or its controls'),
  // no larger than the screen allows; it may be widened up to its
  // controls' size, or narrowed, and scrolls then.
  void fitToScreen();

  QSize designSize_;
  QScrollArea* scroll_ = nullptr;
  QWidget* content_ = nullptr;
  bool windowLoaded_ = false;
};

// The frame flags of a fixed-size page window with a title and a close box.
inline constexpr Qt::WindowFlags kFixedPageFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// A size in twips (15 to a pixel), as the windows are designed.
constexpr QSize twipsSize(int width, int height) { return QSize(width / 15, height / 15); }

}  // namespace qlnf
