// Every window of the program fits a laptop's screen: 1366 x 768 with its
// task bar leaves a work area of about 1366 x 720, in which each window's
// frame and title bar must fit too. A page with a designed size takes it
// where the screen allows; a window whose controls are larger scrolls
// rather than running off the screen, its controls at their own size.
//
// With QLNF_SHOTS_DIR set, each window is also saved there as it would
// stand on such a screen, to look at.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include "common/window_registry.h"
#include "mainwindow/main_window.h"
#include "pages/page_window.h"
#include "window_fixture.h"

namespace qlnf::test {
namespace {

// The laptop's work area; the tests' screen is made that size (support/test_main.cpp).
constexpr QSize kWorkArea(1366, 720);
// What a window manager adds around a window: borders and a title bar.
constexpr int kBorder = 8, kTitleBar = 32;

bool fitsWorkArea(const QWidget& w) {
  return w.width() + 2 * kBorder <= kWorkArea.width() && w.height() + kTitleBar + kBorder <= kWorkArea.height();
}

// The window on a 1366 x 768 screen: title bar above it, task bar below.
void saveShot(QWidget& w, const QString& name) {
  const QString dir = qEnvironmentVariable("QLNF_SHOTS_DIR");
  if (dir.isEmpty()) return;
  QImage screen(1366, 768, QImage::Format_RGB32);
  screen.fill(QColor(58, 110, 165));
  QPainter p(&screen);
  p.fillRect(0, kWorkArea.height(), 1366, 768 - kWorkArea.height(), QColor(32, 32, 32));
  const int left = std::max(0, (1366 - w.width()) / 2 - kBorder);
  p.fillRect(left, 0, w.width() + 2 * kBorder, w.height() + kTitleBar + kBorder, QColor(210, 214, 224));
  p.drawText(left + 10, 21, w.windowTitle());
  p.drawPixmap(left + kBorder, kTitleBar, w.grab());
  p.end();
  QDir().mkpath(dir);
  screen.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The page window a show opened: the one visible top-level window besides
// the main window.
QWidget* openedWindow(const QWidget& main) {
  QWidget* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &main && w->isVisible() && !qobject_cast<QScrollArea*>(w)) found = w;
  return found;
}

class ScreenFit : public WindowTest {
 protected:
  void SetUp() override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->availableGeometry().size(), kWorkArea);
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  }
};

TEST_F(ScreenFit, TheMainWindowStartsWithinTheWorkAreaAndScalesItsControls) {
  Form1& f = open();
  const QSize designed = f.size();
  QWidget* status = f.control(QStringLiteral("Text2"));
  const QRect statusAtDesign = status->geometry();
  form.root().showFitted();
  QApplication::processEvents();
  EXPECT_TRUE(fitsWorkArea(f)) << f.width() << " x " << f.height();
  // As wide as designed; the height is what the work area leaves.
  EXPECT_EQ(f.width(), designed.width());
  EXPECT_EQ(f.height(), kWorkArea.height() - kTitleBar - kBorder);
  // The proportional layout moved the controls with it: the bottom row is
  // inside the window.
  EXPECT_LT(status->geometry().bottom(), f.height());
  EXPECT_LT(status->geometry().top(), statusAtDesign.top());
  saveShot(f, QStringLiteral("main"));
}

TEST_F(ScreenFit, EveryPageFitsAtItsDesignedSizeAndScrollsWhatIsLarger) {
  Form1& f = open();
  f.show();
  struct Page {
    WindowId id;
    const char* shot;
    QSize designed;  // empty: as large as its controls
  };
  const Page pages[] = {
      {WindowId::ControlPage, "page-control", twipsSize(13740, 8625)},
      {WindowId::RedundancyPage, "page-redundancy", twipsSize(14070, 10935)},
      {WindowId::ZigBeePage, "page-zigbee", twipsSize(6375, 2565)},
      {WindowId::ForwardingPage, "page-forwarding", {}},
      {WindowId::SmAreaPage, "page-sm", {}},
      {WindowId::ConditioningBoard, "page-conditioning-board", {}},
      {WindowId::SlavePage, "page-slaves", {}},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.shot);
    form.root().windows()[page.id].show();
    QApplication::processEvents();
    QWidget* w = openedWindow(f);
    ASSERT_TRUE(w);
    EXPECT_TRUE(fitsWorkArea(*w)) << w->width() << " x " << w->height();
    // The designed size where the work area has room for it.
    if (page.designed.isValid()) {
      EXPECT_EQ(w->width(), std::min(page.designed.width(), kWorkArea.width() - 2 * kBorder));
      EXPECT_EQ(w->height(), std::min(page.designed.height(), kWorkArea.height() - kTitleBar - kBorder));
    }
    // Every control keeps its own size: what the window cannot show, it
    // scrolls to.
    auto* area = w->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    QWidget* controls = area->widget();
    EXPECT_EQ(controls->size(), controls->sizeHint());
    const bool cut = controls->width() > area->viewport()->width() || controls->height() > area->viewport()->height();
    EXPECT_EQ(cut, area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible());
    saveShot(*w, QString::fromLatin1(page.shot));
    w->hide();
  }

  // The AQ station, whole on the screen: its grid, buttons and status line
  // are worked together during a calibration, so it does not scroll.
  form.root().windows()[WindowId::AqStation].show();
  QApplication::processEvents();
  QWidget* station = openedWindow(f);
  ASSERT_TRUE(station);
  EXPECT_TRUE(fitsWorkArea(*station)) << station->width() << " x " << station->height();
  EXPECT_GE(station->height(), station->sizeHint().height());
  saveShot(*station, QStringLiteral("aq-station"));
  form.root().windows()[WindowId::AqStation].unload();
  QApplication::processEvents();

  // The slave forwarding map opens from the forwarding page.
  form.root().windows()[WindowId::ForwardingPage].show();
  QWidget* forwarding = openedWindow(f);
  ASSERT_TRUE(forwarding);
  forwarding->findChild<QPushButton*>(QStringLiteral("bt_resendSlave"))->click();
  QApplication::processEvents();
  forwarding->hide();
  QWidget* map = openedWindow(f);
  ASSERT_TRUE(map);
  EXPECT_TRUE(fitsWorkArea(*map)) << map->width() << " x " << map->height();
  saveShot(*map, QStringLiteral("page-slave-forwarding"));
}

}  // namespace
}  // namespace qlnf::test
