#pragma once
// The communication the operator chose and whether the polling is held. The
// option and pause handlers of the main window write it; the device link
// and the panels read it, so neither asks a widget. The captions of the
// options and of "暂停"/"继续" stay the window's own.
namespace qlnf {

struct TransportChoice {
  bool serial = false;    // optComm(0): serial communication
  bool network = false;   // optComm(1): network communication
  bool paused = false;    // the operator holds the polling ("继续" shown)
};

}  // namespace qlnf
