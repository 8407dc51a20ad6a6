#pragma once
// What the composition root hands a page or the AQ station when it builds
// it: its door into the device link (a page's, the station's, and the
// start, stop and pace of the work), the platform for the window's own
// dialogs, timers and sockets, the state it reads and writes, the
// operator's transport choice, the status line and the main window it
// works beside.
#include <QString>
#include <functional>

class QWidget;

namespace qlnf {

class LinkControl;
class PagePort;
class StationPort;
class Platform;
struct AqStationState;
struct DeviceState;
struct ProductionState;
struct TransportChoice;

struct WindowContext {
  LinkControl& linkControl;
  // A page's door into the link.
  PagePort& link;
  StationPort& station;
  Platform& platform;
  DeviceState& device;
  ProductionState& production;
  AqStationState& aqStation;
  const TransportChoice& transport;
  std::function<void(const QString&)> setStatus;
  // The main window: the owner a page is centred on, disabled while a page
  // or the station holds the device.
  QWidget* mainWindow = nullptr;
  // The main window's "暂停"/"继续" (cmdPause_Click).
  std::function<void()> pauseMainWindow;
};

}  // namespace qlnf
