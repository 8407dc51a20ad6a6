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
#include <cstdint>
#include <functional>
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

  // Command stack and sequencer: one command of the top slot per tick.
  void Timer1_Timer();
  // Serial command set: runs one serial command number (false: not in the set).
  bool runSerialCommand(int16_t number);
  // Serial frame: completes the request in FrameBuffer and sends it.
  void SendCommand();
  // Reply time-out, receive watchdog and pause.
  void Timer2_Timer();
  void timMscon_Timer();
  bool Sleeping(int32_t time_long);
  void Sleep_Timer_Timer();
  // Serial receiver.
  void Comm1_OnComm();

  // Completion of the step that waits: reply time-out off, sequencer on,
  // unless the polling is held (paused, or the AQ station owns the device).
  void completeStep();
  bool sequencerHeld() const;

  // Function code the device must answer to end the current wait (-1: no
  // serial request awaits its reply). Set by SendCommand.
  int PendingReplyCode = -1;
  // Alternation of the serial measurement poll (ReadData), 0 at first.
  int16_t ReadDataToggle = 0;
  // Upgrade steps timed out in a row; three end the download as failed.
  int UpgradeStepTimeouts = 0;

  // Hooks that other windows fill; empty means not there (nothing runs).
  std::function<void()> OnDevReturnFromComm;   // AQ station: takes every serial reply while open
  std::function<void()> enableSlaveInfoForm;   // slave-device page: re-enabled after each row write

  // Serial request builders of the plain reads and tests (commands/).
  void GetSysInfo();
  void GetZero();
  void GetFull();
  void ReadData();
  void ReadDIDO();
  void GetPrjval();
  void GetPdtag();
  void ReadClock_S();
  void ReadLightState();
  void ReadSlaveInfo();
  void ReadMAC();
  void ReadAQType();
  void ReadAQZeroFull();
  void ReadAQDQState();
  void ReadFreshAI();
  void StartRamTest();
  void WriteClearCode();
  void WriteCheckLight();
  void GetSD();
  // Firmware-upgrade requests and the upgrade script.
  void StartUpdata();
  void SendUpdataSize();
  void SendUpdataBlock();
  void OpenComPort(const QString& settings);
  void SetUpdateCmd();
  // A block acknowledgement: advances the block index and the progress;
  // true when it was the last block of the image.
  bool acknowledgeUpgradeBlock();
  // Ends a download that the device stopped answering.
  void failUpgrade();

  // Network command set: runs one network command number; false when the
  // command stays on the stack. (Placeholder: every number is unknown.)
  bool runNetworkCommand(int16_t number, uint16_t firmwareVersion);

  // Reply handlers by function code of the later reply groups; each may call
  // completeSerialReply() itself before decoding, else the receiver completes
  // after it returns.
  void Comm1_SystemReply(uint8_t code);   // 1, 4, 19..22, 36, 37, 55..57, 64, 65, 77..80, 100
  void Comm1_AiReply(uint8_t code);       // 2, 3, 5..9, 11, 12, 17, 18, 50, 51, 60..62, 89, 90
  void Comm1_IoReply(uint8_t code);       // 10, 13, 14, 16, 23, 24, 32..35, 38..44, 49, 66..88, 99
  void completeSerialReply();
  // Receiver state of the reply being handled: its code is the one awaited,
  // and the wait has been ended.
  bool ReplyExpected = false;
  bool ReplyCompleted = false;
  // Replies of the upgrade and restore-defaults steps (45, 46, 47, 52) and
  // the end of a download by UpgradeState.
  void upgradeReply(uint8_t code);
  void finishUpgrade();

  // ---- placeholders: request builders and operations of later work. Each
  // body sends nothing (a waiting command then ends by its reply time-out).
  void SetSysInfo();
  void SetSensorType();
  void SetZero();
  void SetFull();
  void WriteDo();
  void WriteAO();
  void ExecuteSelfGain();
  void SetPrjval();
  void SetPdtag();
  void WriteClock_S();
  void WriteLightState();
  void WriteSlaveInfo();
  void WriteMAC();
  void WriteAQType();
  void WriteAQDQState();
  void WriteOutAQ();
  void SetAQPrjval();
  void WriteRunStop();
  void WriteAIAlarm();
  void WriteZigbeeParam();
  void WriteGateway();
  void WriteCtrl();        // control page
  void WriteResend();      // forwarding page
  void WriteSlave();       // slave-forwarding page
  void WriteRongyu();      // redundancy page
  void WriteSM();          // SM-area page
  // Conditioning-board page: fill the payload of the frame sized for code
  // 85 / 87; false when the page could not fill it (nothing is then sent,
  // a half-filled table would overwrite the board's calibration).
  bool OnWritedjustAll();
  bool OnWriteBD();
  int16_t conditioningItem() const;       // that page's m_nCulIndex
  int16_t conditioningWatchItem() const;  // that page's m_nCulValIndex
  void StartRun_Click();
  void Cmd_SetDefault_Click();
  void DownParaAndOrder();
  void DownBin();
  void DownBoot();
  void WriteCmd();         // network write request

  // Controls the link reads that the window creates (null until it does).
  QComboBox* ComPort = nullptr;

  // ---- progress display
  void StartProgress(int16_t maximum, int16_t timed);
  void StepProgress(int16_t step);
  void ProgressTimer_Timer();
  void DisTimer_Timer();
  QLabel* NowDis = nullptr;  // clock label, created by the window
  // ---------------------------------------------------------------- end of device link

 private:
  void createControls();
  Platform& platform_;
};

}  // namespace qlnf
