#pragma once
// The main window. Its controls carry the names staff and the device
// documentation use (object name = member name; control arrays are indexed
// lists), its handlers are plain methods named control_Event, so tests call
// a tick or a reply directly instead of waiting on the clock.
//
// The class is implemented across the source folders by concern:
//   connection/  controls and designed layout (form1.cpp, design_layout.cpp),
//                start-up and lists (startup.cpp, window_lists.cpp),
//                proportional layout, stop/pause/quit (stop.cpp), options,
//                keys, model table and model layout, start (start.cpp),
//                system-information display
//   link/        command stack, sequencer, serial frame and sender, time-outs,
//                serial receiver
//   commands/    request builders (reads, upgrade, system parameters)
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "connection/device_list.h"

#include "platform/platform.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimeEdit;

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

  // ================================================================ main window (connection/)
  // Everything below, up to the device-link section, belongs to the main
  // window itself: its frames and controls, start-up, lists, layout, model
  // layout, stop/pause/quit, options and keys.

  // ---- frames
  QGroupBox* fraCommand = nullptr;        // "命令区"
  QGroupBox* fraBasic = nullptr;          // "基本信息"
  QGroupBox* fraProduction = nullptr;     // "生产时间"
  QGroupBox* fraEthernet = nullptr;       // "以太网信息"
  QGroupBox* fraClock = nullptr;          // "实时时钟"
  QList<QGroupBox*> fraPort;              // "串口1".."串口3"
  QGroupBox* fraAI = nullptr;             // "AI通道参数"
  QGroupBox* fraAQ = nullptr;             // "AQ通道参数"
  QGroupBox* fraAQOut = nullptr;          // "AQ输出值"
  QGroupBox* fraAQAdjust = nullptr;       // "AQ工程校准值"
  QGroupBox* fraAQDQ = nullptr;           // "AQ转DQ"
  QGroupBox* fraTest = nullptr;           // "灯板/IQ/RAM测试区"
  QGroupBox* fraFlash = nullptr;          // "Flash参数"
  QGroupBox* fraParam = nullptr;          // "参数及下载"
  QGroupBox* fraRestore = nullptr;        // "恢复选中参数"
  QGroupBox* fraUpgrade = nullptr;        // "升级"

  // ---- command area
  QPushButton* StartRun = nullptr;        // "通信开始"
  QPushButton* cmdStop = nullptr;         // "停止通信"
  QPushButton* cmdESC = nullptr;          // "退出ESC"
  QComboBox* ComPort = nullptr;           // serial ports that opened at start-up
  QComboBox* cmbDevice = nullptr;         // devices heard on the network
  QComboBox* txtDeviceType = nullptr;     // model list (editable)
  QLabel* NowDis = nullptr;               // clock, "显示时间" until the first tick

  // ---- basic information and production time
  QLineEdit* lblNUM = nullptr;            // device serial number (locked)
  QLineEdit* txtSeries = nullptr;
  QLineEdit* txtDevID = nullptr;
  QLineEdit* txtPD_Tag = nullptr;
  QLineEdit* txthardwarenum = nullptr;
  QLabel* lblVersion = nullptr;
  QLineEdit* txtInnerVersion = nullptr;
  QLineEdit* txtModuleAddr = nullptr;
  QLineEdit* txt_HardAddr = nullptr;
  QLineEdit* txtCellPressure = nullptr;   // battery voltage
  QLineEdit* uPortTxt = nullptr;
  QLineEdit* cpuTxt = nullptr;
  QLineEdit* txtPallTime = nullptr;       // STB width
  QLineEdit* ScanCtrl = nullptr;
  QLineEdit* ScanInterval = nullptr;
  QLineEdit* txtDIPrevent = nullptr;      // DI debounce
  QList<QFrame*> shpFlash;                // flash-status lamps 0..7
  QDateEdit* datePicker = nullptr;        // production date
  QTimeEdit* timePicker = nullptr;        // production time of day

  // ---- Ethernet
  QList<QRadioButton*> ophandornot;       // 0 "手动MAC", 1 "自动MAC"
  QList<QLineEdit*> txtIp, txt_MAC, txtGate, txtSubNet;
  QPushButton* bt_MAC = nullptr;
  QPushButton* bt_NetGate = nullptr;

  // ---- device clock
  QDateEdit* clkDate = nullptr;
  QTimeEdit* clkTime = nullptr;
  QComboBox* Combo_WeekDay = nullptr;
  QPushButton* cmdReclock = nullptr;      // "读取"
  QPushButton* cmdWrclock = nullptr;      // "设置"
  QPushButton* cmdNowclock = nullptr;     // "初始化"

  // ---- serial ports of the device, element k = port k + 1
  QList<QComboBox*> Combo6, Combo7, Combo8, Combo9, Combo10, ComboMS;  // parity, data, stop, baud, protocol, master/slave
  QList<QLineEdit*> txtSubErr, txtSubcommIntv, txtSubWaitTime, txt_RSDataTime;

  // ---- AI channels, one column per channel
  QList<QLabel*> chanl;                   // "通道0".."通道15"
  QList<QComboBox*> ChnlSensor;           // sensor type per channel
  QList<QLineEdit*> ChnlDis;              // 0..15 live, 16..31 zero, 32..47 full scale
  QList<QLineEdit*> prjTxt;               // engineering calibration
  QList<QLineEdit*> txt_AIUp, txt_AIDown; // alarm limits, channels 0..12
  QList<QPushButton*> cmdChnlEnable;
  QPushButton* Cmd_Wtite_Temprature = nullptr;  // "IO保护"
  QPushButton* cmd_ReadAIWarning = nullptr;     // "读取"
  QPushButton* cmd_WriteAIWarning = nullptr;    // "写入"
  QRadioButton* opSingle = nullptr;       // "单独"
  QRadioButton* opUnion = nullptr;        // "统一"
  QPushButton* Command3 = nullptr;        // "设置"
  QPushButton* cmdWriteprj = nullptr;     // "校准"
  QPushButton* Cmd_LeiCheck = nullptr;    // "内部校准"
  QPushButton* cmdSetZero = nullptr;      // "零点(F8)"
  QPushButton* cmdSetFull = nullptr;      // "满度(F9)"
  QPushButton* cmdZFSave = nullptr;       // "保存(F2)"
  QPushButton* cmdZFCancel = nullptr;     // "取消"
  QPushButton* cmdEnter = nullptr;        // "确定"
  QPushButton* cmdLeft = nullptr;         // "左移(<<)"
  QPushButton* cmdRight = nullptr;        // "右移(>>)"
  QLineEdit* Text_Average = nullptr;
  QRadioButton* Option1 = nullptr;        // "温度(F4)"
  QRadioButton* Option2 = nullptr;        // "A/D(F5)"
  QRadioButton* Option3 = nullptr;        // "电压(F6)"
  QComboBox* ComboADFilter = nullptr;
  QComboBox* ComboADRate = nullptr;       // shown while the filter is off
  QComboBox* ComboADRate1 = nullptr;      // shown while the filter is on
  QComboBox* ComboCold = nullptr;

  // ---- AQ channels, element i = channel i (zero boxes i, full-scale boxes i + 8)
  QList<QComboBox*> ComboType2;
  QList<QLineEdit*> txt_AQM, txt_AQV;     // current and voltage values
  QList<QLabel*> lbl_unit0;
  QList<QPushButton*> bt_WriteOrOut;      // "输出零点", "输出满度", "写零点", "写满度"
  QRadioButton* OpAqSingle = nullptr;     // "单独"
  QRadioButton* OpAqUnion = nullptr;      // "统一"
  QPushButton* bt_ReadAQZeroFull = nullptr;
  QPushButton* bt_ReadAQType = nullptr;
  QPushButton* bt_WriteAQType = nullptr;
  QPushButton* bt_AQAuto = nullptr;       // "自动校准AQ"
  QList<QLineEdit*> txtAQ, txtAQ_Set;     // read-back and set values
  QPushButton* cmdSetAO = nullptr;        // "设置"
  QPushButton* Cmd_AQ_Unit = nullptr;     // "统一"
  QList<QLineEdit*> txt_AQjust;
  QPushButton* bt_AQAdjust = nullptr;     // "校准设置"
  QList<QPushButton*> cmdDQ3;             // "DQ0".."DQ7"
  QPushButton* bt_FreshDQ = nullptr;      // "刷新DQ"

  // ---- test area
  QList<QPushButton*> ComdIO;             // 65 I/O buttons, captioned per model
  QList<QPushButton*> LightState;         // "从01".."从16", "RUN", "SPD"
  QList<QFrame*> ram_sap;                 // RAM areas 0..7
  QList<QFrame*> sapAI;                   // AI alarm lamps 0..12
  QPushButton* bt_CheckRAM = nullptr;
  QPushButton* cmdCheckLight = nullptr;
  QPushButton* cmdStopCheck = nullptr;
  QPushButton* cmdFreshAI = nullptr;
  QPushButton* SDtest = nullptr;
  QLineEdit* txtSDtest = nullptr;

  // ---- parameters, files, upgrade, pages
  QPushButton* cmdGetSys = nullptr;       // "取参数"
  QPushButton* cmdSetPara = nullptr;      // "置参数"
  QPushButton* cmdClearCode = nullptr;
  QPushButton* bt_RunStop = nullptr;
  QPushButton* btSlaveShow = nullptr;
  QPushButton* btReadProfibus = nullptr;
  QPushButton* Cmd_SetDefault = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdRead = nullptr;
  QPushButton* ReadTxt = nullptr;
  QPushButton* ReadTxtAndDown = nullptr;
  QLineEdit* txtISOAddr = nullptr;
  QPushButton* cmd_DownOrderInfo = nullptr;
  QPushButton* cmd_DownOAPara = nullptr;
  QPushButton* Cmd_TransPara = nullptr;
  QList<QCheckBox*> Check_SysParam;
  QPushButton* Cmd_ResumeParam = nullptr;
  QLineEdit* txt_UpdataAddr = nullptr;
  QPushButton* bt_FindUpdataFile = nullptr;
  QPushButton* bt_Updata = nullptr;
  QLabel* lb_BookNo = nullptr;
  QPushButton* bt_Ctrl = nullptr;
  QPushButton* bt_SM = nullptr;
  QPushButton* bt_Rongyu = nullptr;
  QPushButton* bt_Resend = nullptr;
  QPushButton* bt_ElBoardAdjust = nullptr;  // "电力监控"

  // Every control of the window in creation order (frames, controls of the
  // device, static captions), as the proportional layout visits them.
  const QList<QWidget*>& controls() const { return controls_; }
  // The control named `name`, e.g. "ChnlDis(3)" or "Text2"; null if none.
  QWidget* control(const QString& name) const;

  // Devices heard on the network; entry i belongs to item i of cmbDevice.
  QList<DeviceListEntry> DeviceList;

  // ---- start-up
  void Form_Load();
  void InitialComboBox();
  bool TestCom(int16_t Index);
  void Time2Start_Timer();
  void StartRun_Click();                  // "通信开始" (connection/start.cpp)

  // ---- proportional layout
  int32_t LayoutBaseWidth = 0;            // client area at load, twips
  int32_t LayoutBaseHeight = 0;
  void SaveControlLayout();
  void ResizeControls();
  void Form_Resize();

  // ---- stop, pause, quit
  void cmdStop_Click();
  void cmdPause_Click();
  void cmdESC_Click();
  void Form_Unload();
  // How "退出ESC" ends the program; tests replace it.
  std::function<void()> endProgram;

  // ---- options and keys
  void optComm_Click(int16_t Index);
  // The communication chosen: optComm(0) serial, optComm(1) network.
  bool serialChosen() const;
  bool networkChosen() const;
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

  // ---- operator panels the keys call (zero/full calibration mode, parameter
  // write); their behaviour comes with the panels.
  void ZFChange();
  void cmdLeft_Click();
  void cmdRight_Click();
  void cmdZFSave_Click();
  void cmdZFCancel_Click();
  void cmdSetZero_Click();
  void cmdSetFull_Click();
  void cmdSetPara_Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyDesignLayout();
  void setDesignValues();
  void connectMainWindowHandlers();
  void unloadSecondaryWindows();
  template <class W>
  W* addControl(W* widget, const QString& name, QWidget* parent = nullptr);
  bool keyPreview(QWidget* receiver, QKeyEvent* event);
  QList<QWidget*> controls_;
  QByteArray commandLine_;
  // Key preview: keys pressed while this window had them (a key released
  // here after a message box or a list took its press does nothing), and
  // the key event last seen, which Qt hands to each parent in turn.
  QSet<int> keysPressedHere_;
  const QEvent* lastKeyEvent_ = nullptr;
  int lastKeyType_ = 0;
  int lastKey_ = 0;
  QPointer<QWidget> lastKeyReceiver_;

 public:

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
  // Reopens Comm1 on the chosen port with `settings` (also the serial start).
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
  void Cmd_SetDefault_Click();
  void DownParaAndOrder();
  void DownBin();
  void DownBoot();
  void WriteCmd();         // network write request


  // ---- progress display
  void StartProgress(int16_t maximum, int16_t timed);
  void StepProgress(int16_t step);
  void ProgressTimer_Timer();
  void DisTimer_Timer();
  // ---------------------------------------------------------------- end of device link

  // ---------------------------------------------------------------- system information and parameters
  // The connected device's system information on the screen, the serial
  // number and its decoder, and the system-parameter write: the window
  // gathered into SysInfo and the records built from it.
  //   connection/sysinfo_display.cpp   ShowSysInfo, lblNUM_Change, DistributeSysParam
  //   connection/parameter_gathering.cpp   ChangeParameter
  //   commands/sysparam_builders.cpp   SetSysInfo, StoreSysInfo, StoreSysInfoFix, SetSysInfoFix
  //   link/serial_system_replies.cpp   Comm1_SystemReply
  void connectSystemInfoHandlers();       // lblNUM's change handler, the date control's range
  void ShowSysInfo();
  void lblNUM_Change();
  // Network decoder of the system-parameter read (service 10003 item 1),
  // NetReceiveBuffer in; ends with ShowSysInfo when the datagram is whole.
  void DistributeSysParam();
  // Gathers the window into SysInfo; false (after telling the operator which
  // field does not fit) when nothing may be written: the caller then queues
  // no write.
  bool ChangeParameter();
  // Serial command 4: the 60-byte parameter record, then SendCommand.
  void SetSysInfo();
  // Network command 4: the short (84-byte) or long (232-byte) block into
  // NetWritePayload; true when the block is complete and may be sent.
  bool StoreSysInfo();
  bool StoreSysInfoFix();
  // The long record over the serial line (no command sends it).
  void SetSysInfoFix();
  // ---------------------------------------------------------------- end of system information and parameters

 private:
  void createControls();
  Platform& platform_;
};

}  // namespace qlnf
