#pragma once
// The windows that the main window's page and station buttons open, found
// by name in one place. A page or the station enters it with one line in the
// composition root; an empty entry is a window not built yet, which its
// button leaves alone.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace qlnf {

enum class WindowId {
  AqStation,          // "自动校准AQ"
  ControlPage,        // "控制"
  ForwardingPage,     // "转发"
  RedundancyPage,     // "冗余"
  SmAreaPage,         // "SM"
  ConditioningBoard,  // "电力监控"
  ZigBeePage,         // opened from code only
  SlavePage,          // "查看从设备"
};
inline constexpr std::size_t kWindowIdCount = static_cast<std::size_t>(WindowId::SlavePage) + 1;

struct WindowEntry {
  // The window itself, kept for as long as the entry: a page is built and
  // registered in one step.
  std::shared_ptr<void> window;
  // Shows the window modeless; the first show loads it.
  std::function<void()> show;
  // The page's own read: one push while a transport is chosen. Empty for a
  // window that reads nothing when it opens.
  std::function<void()> read;
  // Closes the window with its own close handling, as the main window's
  // unload does; nothing happens for a window that was never loaded.
  std::function<void()> unload;

  bool built() const { return static_cast<bool>(show); }
};

class WindowRegistry {
 public:
  void add(WindowId id, WindowEntry entry) { entries_[index(id)] = std::move(entry); }
  const WindowEntry& operator[](WindowId id) const { return entries_[index(id)]; }
  // Every window let go, while the main window and the link they work with
  // are still there.
  void clear() { entries_ = {}; }

 private:
  static std::size_t index(WindowId id) { return static_cast<std::size_t>(id); }

  std::array<WindowEntry, kWindowIdCount> entries_;
};

}  // namespace qlnf
