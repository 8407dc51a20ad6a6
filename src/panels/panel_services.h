#pragma once
// What the operator panels use besides the window's controls: the link's
// command stack, the device's and the production run's state, the message
// boxes, the operator's choice of transport and the status line. The
// composition root builds one and hands it to every panel.
#include <QString>
#include <functional>

#include "common/device_areas.h"

namespace qlnf {

class Dialogs;
class LinkControl;
struct ProductionState;
struct TransportChoice;

struct PanelServices {
  LinkControl& link;
  DeviceAreas device;
  ProductionState& production;
  Dialogs& dialogs;
  const TransportChoice& transport;
  std::function<void(const QString&)> setStatus;
};

}  // namespace qlnf
