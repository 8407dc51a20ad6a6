#pragma once
// The main window: its handlers, named control_Event, are plain methods, so
// tests call a tick or a reply directly instead of waiting on the clock.
// The controls live in MainWindowControls; the device link in DeviceLink,
// which reaches the window through LinkHost's faces (linkHost()) and the
// values and displays registered in mainwindow/window_link.cpp. The
// composition root (mainwindow/main_window.h) builds the window, its link
// and the operator panels, and wires them together.
//
// The class is implemented across mainwindow/ by concern: controls and
// designed layout (form1.cpp, design_layout.cpp), start-up and lists
// (startup.cpp), proportional layout, stop/pause/quit (stop.cpp), options,
// keys, model table and model layout, start (start.cpp), progress,
// system-information display and parameter gathering, and the window's side
// of the link (window_link.cpp).
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "controls/main_window_controls.h"

class QKeyEvent;

namespace qlnf {

class DeviceLink;
class Dialogs;
class Platform;
class WindowRegistry;
struct AqStationState;
struct DeviceState;
struct LinkHost;
struct ProductionState;
struct SysInfoExtras;
struct TransportChoice;

// The operator panels' procedures that the window's keys and its start-up
// run; the composition root fills them.
struct WindowPanelCalls {
  std::function<void()> ZFChange, cmdLeft_Click, cmdRight_Click, cmdZFSave_Click, cmdSetZero_Click, cmdSetFull_Click,
      cmdZFCancel_Click;
  std::function<void()> cmdSetPara_Click;
  // Applies the order text of the command line, record by record.
  std::function<void(const QString& orderText)> applyOrderText;
};

class Form1 : public QWidget, public MainWindowControls {
  Q_OBJECT

 public:
  // `commandLine` is the program's command line as raw bytes (code page 936).
  // The option handlers keep `transport` up to date; the page and station
  // buttons find their windows in `windows`. The window is not loaded yet:
  // its link comes with attachLink, then Form_Load runs.
  Form1(Platform& platform, DeviceState& device, ProductionState& production, AqStationState& aqStation,
        TransportChoice& transport, const WindowRegistry& windows, const QByteArray& commandLine = {},
        QWidget* parent = nullptr);
  ~Form1() override;

  // The link the window works with: its timers get their designed
  // intervals, and the values and displays of its operations are connected.
  void attachLink(DeviceLink& link);
  // The faces the link is built with: they show what the link reports
  // through the methods under "what the link shows here".
  LinkHost linkHost();

  Platform& platform() { return platform_; }
  Dialogs& dialogs();
  DeviceLink& link() { return *link_; }
  // The communication chosen and the pause, as the option and pause
  // handlers set them; the link reads them.
  TransportChoice& transport() { return transport_; }
  DeviceState& device() { return device_; }
  const DeviceState& device() const { return device_; }
  ProductionState& production() { return production_; }
  AqStationState& aqStation() { return aqStation_; }
  const WindowRegistry& windows() const { return windows_; }

  // Every control of the window in creation order (frames, controls of the
  // device, static captions), as the proportional layout visits them.
  const QList<QWidget*>& controls() const { return controls_; }
  // The control named `name`, e.g. "ChnlDis(3)" or "Text2"; null if none.
  QWidget* control(const QString& name) const;

  // ---- network devices (mainwindow/network_devices.cpp): the link keeps
  // the device list; item i of cmbDevice shows its entry i.
  void cmbDevice_Click();
  void timCheckDevice_Timer();

  // ---- start-up
  void Form_Load();
  void InitialComboBox();
  bool TestCom(int16_t Index);
  void Time2Start_Timer();
  void StartRun_Click();                  // "通信开始" (mainwindow/start.cpp)
  // A change of device (a start of communication, which the restart after
  // a firmware upgrade runs too, a stop, a network pick, the loss of the
  // network device): every device value of the window and of the device's
  // state goes back to what the loaded window held, so that nothing of the
  // device before stays on show or goes back out with a write
  // (mainwindow/device_values.cpp), and with them the model applied: the
  // window is laid out for no model until the new device's own system
  // information applies its model. The operator's choices stay: the
  // communication and port, the model chosen, the modes, the files. It also
  // forgets what the device before reported (forgetDeviceReports).
  void forgetDevice();
  // The layout of a window that has heard from no device: the unrecognised
  // model applied, and no conditioning-board page offered.
  void layOutWithoutModel();

  // ---- what the device now connected has reported (mainwindow/device_reports.cpp)
  // Four writes send the window's copy of the device's own values back
  // whole: the DO write every output, the AQ-as-DQ write every switching
  // output, "设置" the clock pickers, the alarm write every channel's
  // limits. Until the device now connected has reported them, that copy is
  // another device's or none (the alarm write sends an empty box as 0), and
  // a click would write it into this device: their buttons wait for the
  // reply that brings the values. A start, a pick, a stop and the loss of
  // the network device forget what was reported and disable them again.
  void forgetDeviceReports();
  // An I/O-state reply: the model's output buttons become usable.
  void outputStatesReported();
  // The AQ-as-DQ state read's reply: the buttons of the switching outputs
  // become usable.
  void aqDqStatesReported();
  // A clock reply whose date and time the pickers now show: "设置" becomes
  // usable.
  void clockReported();
  // An alarm reply: the limit boxes show this device's limits, and the
  // alarm write ("写入") becomes usable on a device with AI channels.
  void alarmLimitsReported();
  // Whether AQ channel i's "DQ" button is a switching output as the model
  // and the channel types laid the panel out; it is usable only once the
  // states are in, and the state read takes the bits of these channels only.
  void layOutAqDqButton(int channel, bool switching);
  bool aqDqButtonLaidOut(int channel) const;

  // ---- proportional layout
  int32_t LayoutBaseWidth = 0;            // client area at load, twips
  int32_t LayoutBaseHeight = 0;
  void SaveControlLayout();
  void ResizeControls();
  void Form_Resize();

  // ---- stop, pause, quit
  void cmdStop_Click();
  // The controls a device's replies make usable, disabled as the stopped
  // window has them: the clock, the measurement and A/D options, the
  // production date, the sensor and MAC options, the parameter, test and
  // file commands, the AQ writes and the zero/full mode's buttons. The
  // stop disables them, and so does a start: one that comes without a stop
  // (the restart after a firmware upgrade) finds them as the device before
  // left them, and the layout of no model governs only some of them.
  void disableDeviceCommands();
  void cmdPause_Click();
  void cmdESC_Click();
  void Form_Unload();
  // How "退出ESC" ends the program; tests replace it.
  std::function<void()> endProgram;

  // ---- options and keys
  void optComm_Click(int16_t Index);
  // Whether serial communication is chosen (optComm(0); optComm(1) is the
  // network).
  bool serialChosen() const;
  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void ophandornot_Click(int16_t Index);
  void txt_MAC_GotFocus(int16_t Index);
  void Form_KeyUp(int16_t KeyCode, int16_t Shift);

  // ---- device model
  void IdentifyDeviceModel();
  void ApplyModelLayout(const QString& modelName, int16_t aiCount, int16_t aqCount, int16_t diCount, int16_t dqCount,
                        int16_t extraAiStart, int16_t extraAiCount, int16_t modelId, int16_t serialPortCount,
                        const QString& macByteText);

  // ---- progress and clock displays
  void StartProgress(int16_t maximum, int16_t timed);
  void StepProgress(int16_t step);
  void ProgressTimer_Timer();
  void DisTimer_Timer();

  // ---- system information and parameters
  void ShowSysInfo();
  void lblNUM_Change();
  // A decoded system-information record on the screen: what the decoder
  // shows itself, then (when the record was whole) ShowSysInfo and what
  // the record carries on one transport only.
  void showSysInfoRecord(const SysInfoExtras& extras);
  // Gathers the window into SysInfo; false (after telling the operator which
  // field does not fit) when nothing may be written: the caller then queues
  // no write.
  bool ChangeParameter();

  // ---- operator panels
  WindowPanelCalls panels;

  // ---- what the link shows here (through linkHost())
  QString chosenPort() const;
  void setStatus(const QString& text);
  void showReplyCount(int32_t count);
  void showTimeoutCount(int32_t count);
  void stopDeviceCheck();
  void restartDeviceCheck(int intervalMs);
  void deviceHeard(const QString& address, bool listedNow);
  void deviceDropped(int index);
  void lastDeviceDropped();
  void startProgress(int16_t maximum, int16_t timed) { StartProgress(maximum, timed); }
  void stepProgress(int16_t step) { StepProgress(step); }
  void endProgress();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createControls();
  // The loaded window's device values, which forgetDevice puts back: taken
  // once, at the end of Form_Load.
  void takeFreshWindow();
  void applyDesignLayout();
  void setDesignValues();
  void connectMainWindowHandlers();
  void connectSystemInfoHandlers();       // lblNUM's change handler, the date control's range
  // The values the link's operations take from this window and the
  // displays of what they decode (window_link.cpp).
  void connectLink();
  void unloadSecondaryWindows();
  template <class W>
  W* addControl(W* widget, const QString& name, QWidget* parent = nullptr);
  bool keyPreview(QWidget* receiver, QKeyEvent* event);

  Platform& platform_;
  DeviceState& device_;
  ProductionState& production_;
  AqStationState& aqStation_;
  TransportChoice& transport_;
  const WindowRegistry& windows_;
  DeviceLink* link_ = nullptr;
  QList<QWidget*> controls_;
  QByteArray commandLine_;
  // The model text as the operator left it when communication started.
  QString operatorsModelText_;
  // What the device now connected has reported of the states above.
  struct DeviceReports {
    bool outputs = false;
    bool aqDqStates = false;
    bool clock = false;
    bool alarmLimits = false;
  };
  DeviceReports reported_;
  struct FreshControl;
  struct FreshWindow;
  std::unique_ptr<FreshWindow> fresh_;
  std::array<bool, 8> aqDqLaidOut_{};
  // Key preview: keys pressed while this window had them (a key released
  // here after a message box or a list took its press does nothing), and
  // the key event last seen, which Qt hands to each parent in turn.
  QSet<int> keysPressedHere_;
  const QEvent* lastKeyEvent_ = nullptr;
  int lastKeyType_ = 0;
  int lastKey_ = 0;
  QPointer<QWidget> lastKeyReceiver_;
  // The link's faces on this window (LinkStatus, LinkProgress,
  // DeviceListDisplay; form1.cpp): each passes what the link reports to the
  // methods under "what the link shows here".
  class LinkFaces;
  std::unique_ptr<LinkFaces> linkFaces_;
};

}  // namespace qlnf
