#pragma once
// The main window's controls, apart from its handlers: every frame's widgets
// (controls/window_frames.h), what sits on the window itself, and the
// window's own timers. The main window inherits it; each operator panel is
// handed only the frames it works on.
#include <memory>

#include "controls/window_frames.h"

namespace qlnf {

class Timer;

// What sits on the window outside every frame.
struct WindowControls {
  std::unique_ptr<Timer> timCheckDevice;  // network device check
  std::unique_ptr<Timer> Time2Start;      // one-shot start after a command line
  std::unique_ptr<Timer> DisTimer;        // clock display
  std::unique_ptr<Timer> ProgressTimer;   // timed progress

  QLineEdit* Text2 = nullptr;               // status line
  QPushButton* bt_ElBoardAdjust = nullptr;  // "电力监控"
};

struct MainWindowControls : WindowControls,
                            CommandFrame,
                            FlashFrame,
                            BasicFrame,
                            ProductionFrame,
                            EthernetFrame,
                            ClockFrame,
                            PortFrames,
                            AiFrame,
                            AqFrame,
                            AqOutFrame,
                            AqAdjustFrame,
                            AqDqFrame,
                            TestFrame,
                            ParamFrame,
                            RestoreFrame,
                            UpgradeFrame {};

}  // namespace qlnf
