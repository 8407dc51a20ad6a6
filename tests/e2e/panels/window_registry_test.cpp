// The windows the page and station buttons open: found by id in the root's
// registry, empty until a window registers, and let go before the main
// window and its link.
#include <QObject>

#include "common/window_registry.h"
#include "e2e/panels/panel_fixture.h"
#include "mainwindow/main_window.h"

namespace qlnf::test {
namespace {

class WindowRegistryTest : public PanelTest {};

TEST_F(WindowRegistryTest, EntriesAreEmptyUntilAWindowRegistersAndTheButtonsSeeTheSameRegistry) {
  WindowRegistry& windows = form.root().windows();
  // The composition root has entered the windows built so far: start from
  // an empty registry.
  windows.clear();
  int shown = 0;
  WindowEntry entry;
  entry.show = [&] { ++shown; };
  windows.add(WindowId::ControlPage, std::move(entry));
  for (size_t i = 0; i < kWindowIdCount; ++i) {
    const auto id = static_cast<WindowId>(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(form->windows()[id].built(), id == WindowId::ControlPage);
  }
  form->windows()[WindowId::ControlPage].show();
  EXPECT_EQ(shown, 1);
}

TEST_F(WindowRegistryTest, AWindowIsLetGoWhileTheMainWindowIsStillThere) {
  bool mainWindowGone = false;
  bool mainWindowGoneFirst = true;
  QObject::connect(form.get(), &QObject::destroyed, [&] { mainWindowGone = true; });
  std::shared_ptr<void> page(static_cast<void*>(nullptr), [&](void*) { mainWindowGoneFirst = mainWindowGone; });
  WindowEntry entry;
  entry.window = page;
  entry.show = [] {};
  form.root().windows().add(WindowId::SlavePage, std::move(entry));
  page.reset();
  form.reset();
  EXPECT_TRUE(mainWindowGone);
  EXPECT_FALSE(mainWindowGoneFirst);
}

}  // namespace
}  // namespace qlnf::test
