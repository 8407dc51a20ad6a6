#pragma once
// The main window. Its controls carry the names staff and the device
// documentation use (object name = member name; control arrays are indexed
// lists), its handlers are plain methods named control_Event, so tests call
// a tick or a reply directly instead of waiting on the clock.
//
// The class is implemented across the source folders by concern:
//   connection/  start-up, layout, lists, start/stop, model table and layout,
//                system-information display
//   link/        command stack, sequencer, serial frame and sender, time-outs,
//                serial receiver
#include <QByteArray>
#include <QList>
#include <QWidget>
#include <memory>

#include "platform/platform.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qlnf {

class Form1 : public QWidget {
  Q_OBJECT

 public:
  // `commandLine` is the program's command line as raw bytes (code page 936).
  explicit Form1(Platform& platform, const QByteArray& commandLine = {}, QWidget* parent = nullptr);
  ~Form1() override;

  Platform& platform() { return platform_; }
  Dialogs& dialogs() { return platform_.dialogs(); }

  // ---------------------------------------------------------------- platform
  std::unique_ptr<SerialPort> Comm1;
  std::unique_ptr<UdpSocket> wsckDeviceQuery;
  std::unique_ptr<UdpSocket> wsckR_W;
  std::unique_ptr<Timer> Timer1;          // sequencer
  std::unique_ptr<Timer> Timer2;          // reply time-out
  std::unique_ptr<Timer> timMscon;        // receive watchdog
  std::unique_ptr<Timer> Sleep_Timer;     // pause
  std::unique_ptr<Timer> timCheckDevice;  // network device check
  std::unique_ptr<Timer> Time2Start;      // one-shot start after a command line
  std::unique_ptr<Timer> DisTimer;        // clock display
  std::unique_ptr<Timer> ProgressTimer;   // timed progress

  // ---------------------------------------------------------------- controls
  QLineEdit* Text2 = nullptr;             // status line
  QLineEdit* Text3 = nullptr;             // time-out counter
  QLineEdit* Text4 = nullptr;             // reply counter
  QList<QRadioButton*> optComm;           // 0 serial, 1 network
  QProgressBar* ProgressBar = nullptr;
  QLabel* lb_ProgProc = nullptr;
  QList<QLineEdit*> txt_LeiCkeck;         // internal AI calibration, channels 0..12
  QCheckBox* ckProfibus = nullptr;
  QPushButton* cmdPause = nullptr;       // "暂停" / "继续"

  // ---------------------------------------------------------------- device link (link/)
  // Wires the link's timers and port events to their handlers.
  void initLink();

 private:
  void createControls();
  Platform& platform_;
};

}  // namespace qlnf
