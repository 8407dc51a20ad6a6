#pragma once
// How the device link and its operations meet a window they must not know:
// values the window provides on request (the texts of its boxes, a list's
// choice) and decoded results that it shows. Each kind is keyed by its C++
// type, so an operation asks for `SysParamWindow` and shows a
// `SysInfoExtras` without naming the window that provides or shows them;
// the window registers one provider and one display per type, in one place.
#include <any>
#include <functional>
#include <optional>
#include <typeindex>
#include <unordered_map>

namespace qlnf {

class WindowPort {
 public:
  template <class T>
  void provide(std::function<T()> provider) {
    providers_[typeid(T)] = [p = std::move(provider)] { return std::any(p()); };
  }
  // The value the window holds now. A value that nothing provides raises
  // invalidCall: the operation's trap logs it and nothing is sent.
  template <class T>
  T get() const {
    if (auto v = find<T>()) return *std::move(v);
    noProvider();
  }
  template <class T>
  std::optional<T> find() const {
    const auto it = providers_.find(typeid(T));
    if (it == providers_.end()) return std::nullopt;
    return std::any_cast<T>(it->second());
  }

  template <class T>
  void display(std::function<void(const T&)> show) {
    displays_[typeid(T)] = [s = std::move(show)](const void* v) { s(*static_cast<const T*>(v)); };
  }
  // Hands `value` to the window's display of its type; nothing happens when
  // no window shows it (a link without a window, a page not open).
  template <class T>
  void show(const T& value) const {
    const auto it = displays_.find(typeid(T));
    if (it != displays_.end()) it->second(&value);
  }

 private:
  // Raises invalidCall (common/vberror.h).
  [[noreturn]] static void noProvider();

  std::unordered_map<std::type_index, std::function<std::any()>> providers_;
  std::unordered_map<std::type_index, std::function<void(const void*)>> displays_;
};

}  // namespace qlnf
