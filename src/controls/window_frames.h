#pragma once
// The main window's widgets, one struct per frame they sit in (the frame's
// group box with them), so a panel is handed only the frames it works on
// and a test of it builds only those. Object name = member name; control
// arrays are indexed lists. MainWindowControls puts them back together.
#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace qlnf {

// "命令区": the connection, the counters and the progress.
struct CommandFrame {
  QGroupBox* fraCommand = nullptr;
  QList<QRadioButton*> optComm;        // 0 serial, 1 network
  QPushButton* StartRun = nullptr;     // "通信开始"
  QPushButton* cmdStop = nullptr;      // "停止通信"
  QPushButton* cmdPause = nullptr;     // "暂停" / "继续"
  QPushButton* cmdESC = nullptr;       // "退出ESC"
  QComboBox* ComPort = nullptr;        // serial ports that opened at start-up
  QComboBox* cmbDevice = nullptr;      // devices heard on the network
  QComboBox* txtDeviceType = nullptr;  // model list (editable)
  QProgressBar* ProgressBar = nullptr;
  QLabel* lb_ProgProc = nullptr;
  QLineEdit* Text3 = nullptr;  // time-out counter
  QLineEdit* Text4 = nullptr;  // reply counter
};

// "Flash参数": the buttons that open the flash pages.
struct FlashFrame {
  QGroupBox* fraFlash = nullptr;
  QPushButton* bt_Ctrl = nullptr;
  QPushButton* bt_SM = nullptr;
  QPushButton* bt_Rongyu = nullptr;
  QPushButton* bt_Resend = nullptr;
};

// "基本信息".
struct BasicFrame {
  QGroupBox* fraBasic = nullptr;
  QLabel* NowDis = nullptr;     // clock, "显示时间" until the first tick
  QLineEdit* lblNUM = nullptr;  // device serial number (locked)
  QLineEdit* txtSeries = nullptr;
  QLineEdit* txtDevID = nullptr;
  QLineEdit* txtPD_Tag = nullptr;
  QLineEdit* txthardwarenum = nullptr;
  QLabel* lblVersion = nullptr;
  QLineEdit* txtInnerVersion = nullptr;
  QLineEdit* txtModuleAddr = nullptr;
  QLineEdit* txt_HardAddr = nullptr;
  QLineEdit* txtCellPressure = nullptr;  // battery voltage
  QLineEdit* uPortTxt = nullptr;
  QLineEdit* cpuTxt = nullptr;
  QLineEdit* txtPallTime = nullptr;  // STB width
  QLineEdit* ScanCtrl = nullptr;
  QLineEdit* ScanInterval = nullptr;
  QLineEdit* txtDIPrevent = nullptr;  // DI debounce
  QList<QFrame*> shpFlash;            // flash-status lamps 0..7
};

// "生产时间".
struct ProductionFrame {
  QGroupBox* fraProduction = nullptr;
  QDateEdit* datePicker = nullptr;  // production date
  QTimeEdit* timePicker = nullptr;  // production time of day
};

// "以太网信息".
struct EthernetFrame {
  QGroupBox* fraEthernet = nullptr;
  QList<QRadioButton*> ophandornot;  // 0 "手动MAC", 1 "自动MAC"
  QList<QLineEdit*> txtIp, txt_MAC, txtGate, txtSubNet;
  QPushButton* bt_MAC = nullptr;
  QPushButton* bt_NetGate = nullptr;
};

// "实时时钟": the device clock.
struct ClockFrame {
  QGroupBox* fraClock = nullptr;
  QDateEdit* clkDate = nullptr;
  QTimeEdit* clkTime = nullptr;
  QComboBox* Combo_WeekDay = nullptr;
  QPushButton* cmdReclock = nullptr;   // "读取"
  QPushButton* cmdWrclock = nullptr;   // "设置"
  QPushButton* cmdNowclock = nullptr;  // "初始化"
};

// "串口1".."串口3": the device's serial ports, element k = port k + 1.
struct PortFrames {
  QList<QGroupBox*> fraPort;
  QList<QComboBox*> Combo6, Combo7, Combo8, Combo9, Combo10,
      ComboMS;  // parity, data, stop, baud, protocol, master/slave
  QList<QLineEdit*> txtSubErr, txtSubcommIntv, txtSubWaitTime, txt_RSDataTime;
};

// "AI通道参数": one column per channel.
struct AiFrame {
  QGroupBox* fraAI = nullptr;
  QList<QLabel*> chanl;                    // "通道0".."通道15"
  QList<QComboBox*> ChnlSensor;            // sensor type per channel
  QList<QLineEdit*> ChnlDis;               // 0..15 live, 16..31 zero, 32..47 full scale
  QList<QLineEdit*> prjTxt;                // engineering calibration
  QList<QLineEdit*> txt_LeiCkeck;          // internal AI calibration, channels 0..12
  QList<QLineEdit*> txt_AIUp, txt_AIDown;  // alarm limits, channels 0..12
  QList<QPushButton*> cmdChnlEnable;
  QPushButton* Cmd_Wtite_Temprature = nullptr;  // "IO保护"
  QPushButton* cmd_ReadAIWarning = nullptr;     // "读取"
  QPushButton* cmd_WriteAIWarning = nullptr;    // "写入"
  QRadioButton* opSingle = nullptr;             // "单独"
  QRadioButton* opUnion = nullptr;              // "统一"
  QPushButton* Command3 = nullptr;              // "设置"
  QPushButton* cmdWriteprj = nullptr;           // "校准"
  QPushButton* Cmd_LeiCheck = nullptr;          // "内部校准"
  QPushButton* cmdSetZero = nullptr;            // "零点(F8)"
  QPushButton* cmdSetFull = nullptr;            // "满度(F9)"
  QPushButton* cmdZFSave = nullptr;             // "保存(F2)"
  QPushButton* cmdZFCancel = nullptr;           // "取消"
  QPushButton* cmdEnter = nullptr;              // "确定"
  QPushButton* cmdLeft = nullptr;               // "左移(<<)"
  QPushButton* cmdRight = nullptr;              // "右移(>>)"
  QLineEdit* Text_Average = nullptr;
  QRadioButton* Option1 = nullptr;  // "温度(F4)"
  QRadioButton* Option2 = nullptr;  // "A/D(F5)"
  QRadioButton* Option3 = nullptr;  // "电压(F6)"
  QComboBox* ComboADFilter = nullptr;
  QComboBox* ComboADRate = nullptr;   // shown while the filter is off
  QComboBox* ComboADRate1 = nullptr;  // shown while the filter is on
  QComboBox* ComboCold = nullptr;
};

// "AQ通道参数": element i = channel i (zero boxes i, full-scale boxes i + 8).
struct AqFrame {
  QGroupBox* fraAQ = nullptr;
  QList<QComboBox*> ComboType2;
  QList<QLineEdit*> txt_AQM, txt_AQV;  // current and voltage values
  QList<QLabel*> lbl_unit0;
  QList<QPushButton*> bt_WriteOrOut;   // "输出零点", "输出满度", "写零点", "写满度"
  QRadioButton* OpAqSingle = nullptr;  // "单独"
  QRadioButton* OpAqUnion = nullptr;   // "统一"
  QPushButton* bt_ReadAQZeroFull = nullptr;
  QPushButton* bt_ReadAQType = nullptr;
  QPushButton* bt_WriteAQType = nullptr;
  QPushButton* bt_AQAuto = nullptr;  // "自动校准AQ"
};

// "AQ输出值".
struct AqOutFrame {
  QGroupBox* fraAQOut = nullptr;
  QList<QLineEdit*> txtAQ, txtAQ_Set;  // read-back and set values
  QPushButton* cmdSetAO = nullptr;     // "设置"
  QPushButton* Cmd_AQ_Unit = nullptr;  // "统一"
};

// "AQ工程校准值".
struct AqAdjustFrame {
  QGroupBox* fraAQAdjust = nullptr;
  QList<QLineEdit*> txt_AQjust;
  QPushButton* bt_AQAdjust = nullptr;  // "校准设置"
};

// "AQ转DQ".
struct AqDqFrame {
  QGroupBox* fraAQDQ = nullptr;
  QList<QPushButton*> cmdDQ3;         // "DQ0".."DQ7"
  QPushButton* bt_FreshDQ = nullptr;  // "刷新DQ"
};

// "灯板/IQ/RAM测试区", with the SD test box beside it.
struct TestFrame {
  QGroupBox* fraTest = nullptr;
  QList<QPushButton*> ComdIO;      // 65 I/O buttons, captioned per model
  QList<QPushButton*> LightState;  // "从01".."从16", "RUN", "SPD"
  QList<QFrame*> ram_sap;          // RAM areas 0..7
  QList<QFrame*> sapAI;            // AI alarm lamps 0..12
  QPushButton* bt_CheckRAM = nullptr;
  QPushButton* cmdCheckLight = nullptr;
  QPushButton* cmdStopCheck = nullptr;
  QPushButton* cmdFreshAI = nullptr;
  QPushButton* SDtest = nullptr;
  QLineEdit* txtSDtest = nullptr;
};

// "参数及下载": parameters, files and the pages.
struct ParamFrame {
  QGroupBox* fraParam = nullptr;
  QCheckBox* ckProfibus = nullptr;
  QPushButton* cmdGetSys = nullptr;   // "取参数"
  QPushButton* cmdSetPara = nullptr;  // "置参数"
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
};

// "恢复选中参数".
struct RestoreFrame {
  QGroupBox* fraRestore = nullptr;
  QList<QCheckBox*> Check_SysParam;
  QPushButton* Cmd_ResumeParam = nullptr;
};

// "升级".
struct UpgradeFrame {
  QGroupBox* fraUpgrade = nullptr;
  QLineEdit* txt_UpdataAddr = nullptr;
  QPushButton* bt_FindUpdataFile = nullptr;
  QPushButton* bt_Updata = nullptr;
  QLabel* lb_BookNo = nullptr;
};

}  // namespace qlnf
