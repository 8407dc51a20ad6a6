#include "pages/page_window.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <algorithm>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace qlnf {

namespace {

// Room for a window's frame and title bar as window managers draw them;
// the real frame is known only once the window is on the screen.
constexpr QMargins kFrameAllowance(8, 32, 8, 8);
// Room between the controls of a page and inside its frames.
constexpr int kSpacing = 2, kCaptionGap = 5, kMargin = 3, kRowHeight = 20;

}  // namespace

QSize largestClientSize(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  QMargins frame = kFrameAllowance;
  if (const QWindow* handle = window.windowHandle()) {
    const QMargins real = handle->frameMargins();
    frame = QMargins(std::max(frame.left(), real.left()), std::max(frame.top(), real.top()),
                     std::max(frame.right(), real.right()), std::max(frame.bottom(), real.bottom()));
  }
  const QRect area = screen->availableGeometry();
  return QSize(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
}

PageWindow::PageWindow(const QString& title, Qt::WindowFlags flags, QSize designSize)
    : QWidget(nullptr, flags), designSize_(designSize) {
  setWindowTitle(title);
  // Closing the main window ends the program whatever page is still open.
  setAttribute(Qt::WA_QuitOnClose, false);
  // The main window's face: its texts take the same room everywhere.
  QFont face(QStringLiteral("Noto Sans CJK SC"));
  face.setPixelSize(11);
  setFont(face);
}

QWidget& PageWindow::content() {
  if (!content_) {
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    content_ = new QWidget;
    scroll_->setWidget(content_);
    frame->addWidget(scroll_);
  }
  return *content_;
}

void PageWindow::loadWindow() {
  if (windowLoaded_) return;
  // Set first: a load step that reaches its own controls finds them loaded.
  windowLoaded_ = true;
  load();
  fitToScreen();
}

void PageWindow::fitToScreen() {
  QWidget& controls = content();
  // Rows and frames as close as the main window's: the style's spacing is
  // made for larger screens.
  for (QLayout* layout : controls.findChildren<QLayout*>()) {
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
      // A caption keeps a gap to its box; the rows close up.
      if (grid->horizontalSpacing() > kCaptionGap) grid->setHorizontalSpacing(kCaptionGap);
      if (grid->verticalSpacing() > kSpacing) grid->setVerticalSpacing(kSpacing);
    } else if (layout->spacing() > kSpacing) {
      layout->setSpacing(kSpacing);
    }
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(std::min(m.left(), kMargin), std::min(m.top(), kMargin), std::min(m.right(), kMargin),
                               std::min(m.bottom(), kMargin));
  }
  // One row height for the boxes, lists and buttons, as in the main window;
  // a control whose page gave it a height of its own keeps it.
  for (QWidget* w : controls.findChildren<QWidget*>()) {
    const bool row = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                     qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPushButton*>(w);
    if (row && w->minimumHeight() != w->maximumHeight() && w->parentWidget() &&
        !qobject_cast<QComboBox*>(w->parentWidget()))
      w->setFixedHeight(kRowHeight);
  }
  // The controls keep the size their layout asks for; the area scrolls.
  if (QLayout* layout = controls.layout()) layout->setSizeConstraint(QLayout::SetFixedSize);
  controls.adjustSize();
  const QSize full = controls.size();
  const QSize wanted = designSize_.isValid() ? designSize_ : full;
  const QSize limit = largestClientSize(*this);
  QSize fitted = wanted.boundedTo(limit);
  // A scroll bar in one direction takes room from the other: a window cut
  // in one direction only keeps room for it where the screen allows.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (fitted.height() < full.height() && fitted.width() >= full.width())
    fitted.setWidth(std::max(fitted.width(), std::min(limit.width(), full.width() + bar)));
  else if (fitted.width() < full.width() && fitted.height() >= full.height())
    fitted.setHeight(std::max(fitted.height(), std::min(limit.height(), full.height() + bar)));
  setMinimumSize(QSize(160, 120).boundedTo(fitted));
  setMaximumSize(full.expandedTo(wanted).expandedTo(fitted));
  resize(fitted);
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
