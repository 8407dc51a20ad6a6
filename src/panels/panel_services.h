#pragma once
// What the operator panels use besides the window's controls: the link's
// command stack, the device's and the production run's state, the message
// boxes, the operator's choice of transport and the status line. The
// composition root builds one and hands it to every panel.
#include <QString>
#include <functional>

namespace qlnf {

class Dialogs;
class LinkControl;
struct DeviceState;
struct ProductionState;
struct TransportChoice;

struct PanelServices {
  LinkControl& link;
  DeviceState& device;
  ProductionState& production;
  Dialogs& dialogs;
  const TransportChoice& transport;
  std::function<void(const QString&)> setStatus;
};

}  // namespace qlnf
