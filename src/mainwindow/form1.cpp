/*
 * Builds the main window in a fixed order. The constructor makes the platform timers and sets the
 * font and the designed size. It then creates every control, places each one from the design
 * table, sets the designed values and connects the handlers. addControl names each control
 * ("name", or "name(i)" in an array), gives it the shared style and records it in controls_.
 * control() searches that list by name, and the layout and the fresh-window snapshot walk it.
 * LinkFaces forwards the link's status, progress and device-list calls to the window's methods of
 * the same names. attachLink connects a link once the window exists.
 */
#include "mainwindow/form1.h"
#include "mainwindow/fresh_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include "common/backcolor.h"
#include "common/model_table.h"
#include "link/device_link.h"
#include "link/device_list_display.h"
#include "link/link_host.h"
#include "link/link_progress.h"
#include "link/link_status.h"
#include "mainwindow/compact_style.h"
#include "mainwindow/design_layout.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/timer.h"

namespace qlnf {

namespace {

// Names an array element the way applyDesignLayout looks it up: indexed("txtIp", 2) is "txtIp(2)".
QString indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

}  // namespace

// One object serves all three link interfaces; each override calls the window's method of the same
// name and adds nothing. It keeps a reference to the window, and the window owns it through
// linkFaces_, so it is destroyed with the window.
class Form1::LinkFaces final : public LinkStatus, public LinkProgress, public DeviceListDisplay {
 public:
  explicit LinkFaces(Form1& window) : w_(window) {}

  QString chosenPort() const override { return w_.chosenPort(); }
  void setStatus(const QString& text) override { w_.setStatus(text); }
  void showReplyCount(int32_t count) override { w_.showReplyCount(count); }
  void showTimeoutCount(int32_t count) override { w_.showTimeoutCount(count); }
  void startProgress(int16_t maximum, int16_t timed) override { w_.startProgress(maximum, timed); }
  void stepProgress(int16_t step) override { w_.stepProgress(step); }
  void endProgress() override { w_.endProgress(); }
  void stopDeviceCheck() override { w_.stopDeviceCheck(); }
  void restartDeviceCheck(int intervalMs) override { w_.restartDeviceCheck(intervalMs); }
  void deviceHeard(const QString& address, bool listedNow) override { w_.deviceHeard(address, listedNow); }
  void deviceDropped(int index) override { w_.deviceDropped(index); }
  void lastDeviceDropped() override { w_.lastDeviceDropped(); }

 private:
  Form1& w_;
};

Form1::Form1(Platform& platform, DeviceState& device, ProductionState& production, AqStationState& aqStation,
             TransportChoice& transport, const WindowRegistry& windows, const QByteArray& commandLine,
             QWidget* parent)
    : QWidget(parent),
      platform_(platform),
      device_(device),
      production_(production),
      aqStation_(aqStation),
      transport_(transport),
      windows_(windows),
      commandLine_(commandLine),
      linkFaces_(std::make_unique<LinkFaces>(*this)) {
  platform_.dialogs().setParentWidget(this);
  // The timers must exist before setDesignValues sets their intervals and
  // connectMainWindowHandlers gives them tick handlers, because both dereference them.
  for (auto* t : {&timCheckDevice, &Time2Start, &DisTimer, &ProgressTimer}) *t = platform_.createTimer();

  // The texts are Chinese; one CJK font at a fixed pixel size keeps the
  // designed layout the same on every desktop.
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(11);
  setFont(font);
  // The designed client area in pixels: 16485 / 15 = 1099 wide and 11145 / 15 = 743 high.
  resize(kDesignClientWidth / kTwipsPerPixel, kDesignClientHeight / kTwipsPerPixel);

  // The order matters. The layout looks controls up by name and asserts each one exists, so
  // creation comes first. Handlers are connected last, so nothing set while building reaches a
  // handler.
  createControls();
  applyDesignLayout();
  setDesignValues();
  connectMainWindowHandlers();
  connectSystemInfoHandlers();
  // Ends the event loop with exit code 0.
  endProgram = [] { QCoreApplication::exit(0); };
}

Form1::~Form1() = default;

// The same LinkFaces object is passed as each of the three faces.
LinkHost Form1::linkHost() { return {*linkFaces_, *linkFaces_, *linkFaces_}; }

Dialogs& Form1::dialogs() { return platform_.dialogs(); }

// The link is held by pointer and is not owned, so it must stay alive while the window uses it.
void Form1::attachLink(DeviceLink& link) {
  link_ = &link;
  connectLink();
}

// Every control of the window passes through here. One created any other way is not in controls_,
// so control(), the design layout and takeFreshWindow's snapshot of device values would not see
// it. A control with no parent goes into the window itself, and the typed pointer comes back so
// callers keep the concrete class.
template <class W>
W* Form1::addControl(W* widget, const QString& name, QWidget* parent) {
  widget->setObjectName(name);
  widget->setParent(parent ? parent : this);
  widget->setStyle(windowStyle());
  controls_.append(widget);
  return widget;
}

// A linear search in creation order: with two controls of one name the first added wins, and an
// unknown name gives nullptr.
QWidget* Form1::control(const QString& name) const {
  for (QWidget* w : controls_)
    if (w->objectName() == name) return w;
  return nullptr;
}

void Form1::createControls() {
  auto L = [](const char* s) { return QString::fromLatin1(s); };
  auto frame = [&](const char* name, const char* title) {
    return addControl(new QGroupBox(QString::fromUtf8(title)), L(name));
  };
  auto button = [&](const char* name, const char* caption) {
    return addControl(new QPushButton(QString::fromUtf8(caption)), L(name));
  };
  // caption(i) gives element i its text; the elements are named name(0) to name(n-1).
  auto buttons = [&](const char* name, int n, const std::function<QString(int)>& caption) {
    QList<QPushButton*> list;
    for (int i = 0; i < n; ++i) list.append(addControl(new QPushButton(caption(i)), indexed(name, i)));
    return list;
  };
  auto edit = [&](const char* name) { return addControl(new QLineEdit, L(name)); };
  auto edits = [&](const char* name, int n) {
    QList<QLineEdit*> list;
    for (int i = 0; i < n; ++i) list.append(addControl(new QLineEdit, indexed(name, i)));
    return list;
  };
  auto combo = [&](const char* name) { return addControl(new QComboBox, L(name)); };
  auto combos = [&](const char* name, int n) {
    QList<QComboBox*> list;
    for (int i = 0; i < n; ++i) list.append(addControl(new QComboBox, indexed(name, i)));
    return list;
  };
  auto label = [&](const char* name, const char* caption) {
    return addControl(new QLabel(QString::fromUtf8(caption)), L(name));
  };
  auto radio = [&](const QString& name, const char* caption) {
    auto* r = addControl(new QRadioButton(QString::fromUtf8(caption)), name);
    r->setAutoExclusive(false);  // grouped explicitly below: a frame can hold several option groups
    return r;
  };
  // A QButtonGroup is exclusive by default, so at most one member is checked. The group is a child
  // of the window but not a control, so control() cannot find it.
  auto group = [this](std::initializer_list<QRadioButton*> members) {
    auto* g = new QButtonGroup(this);
    for (QRadioButton* r : members) g->addButton(r);
  };
  // Boxed frames on a white background, one per index.
  auto shapes = [&](const char* name, int n) {
    QList<QFrame*> list;
    for (int i = 0; i < n; ++i) {
      auto* s = addControl(new QFrame, indexed(name, i));
      s->setFrameShape(QFrame::Box);
      setBackColor(s, Qt::white);
      list.append(s);
    }
    return list;
  };
  auto datePickerNamed = [&](const char* name) {
    auto* d = addControl(new QDateEdit, L(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
  };
  auto timePickerNamed = [&](const char* name) {
    auto* t = addControl(new QTimeEdit, L(name));
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return t;
  };

  // ---- frames
  fraCommand = frame("fraCommand", "命令区");
  fraFlash = frame("fraFlash", "Flash参数");
  fraBasic = frame("fraBasic", "基本信息");
  // The port frames are named from 0 but titled from 1: fraPort(0) carries the title ending in 1.
  for (int k = 0; k < 3; ++k)
    fraPort.append(addControl(new QGroupBox(QStringLiteral("串口%1").arg(k + 1)), indexed("fraPort", k)));
  fraEthernet = frame("fraEthernet", "以太网信息");
  fraClock = frame("fraClock", "实时时钟");
  fraProduction = frame("fraProduction", "生产时间");
  fraAI = frame("fraAI", "AI通道参数");
  fraAQ = frame("fraAQ", "AQ通道参数");
  fraAQOut = frame("fraAQOut", "AQ输出值");
  fraAQAdjust = frame("fraAQAdjust", "AQ工程校准值");
  fraAQDQ = frame("fraAQDQ", "AQ转DQ");
  fraTest = frame("fraTest", "灯板/IQ/RAM测试区");
  fraParam = frame("fraParam", "参数及下载");
  fraRestore = frame("fraRestore", "恢复选中参数");
  fraUpgrade = frame("fraUpgrade", "升级");

  // ---- command area
  for (int i = 0; i < 2; ++i) optComm.append(radio(indexed("optComm", i), i == 0 ? "串行通信" : "网络通信"));
  group({optComm[0], optComm[1]});
  ComPort = combo("ComPort");
  cmbDevice = combo("cmbDevice");
  txtDeviceType = combo("txtDeviceType");
  // Editable so that a model can be typed. NoInsert keeps typed text out of the entries, which the
  // fresh-window snapshot compares when it restores a list.
  txtDeviceType->setEditable(true);
  txtDeviceType->setInsertPolicy(QComboBox::NoInsert);
  StartRun = button("StartRun", "通信开始");
  cmdStop = button("cmdStop", "停止通信");
  cmdPause = button("cmdPause", "暂停");
  cmdESC = button("cmdESC", "退出ESC");
  ProgressBar = addControl(new QProgressBar, L("ProgressBar"));
  ProgressBar->setTextVisible(false);
  lb_ProgProc = label("lb_ProgProc", "");
  Text4 = edit("Text4");
  Text3 = edit("Text3");
  Text2 = edit("Text2");

  // ---- basic information
  NowDis = label("NowDis", "显示时间");
  shpFlash = shapes("shpFlash", 8);
  lblNUM = edit("lblNUM");
  txtSeries = edit("txtSeries");
  txtDevID = edit("txtDevID");
  txtPD_Tag = edit("txtPD_Tag");
  txthardwarenum = edit("txthardwarenum");
  lblVersion = label("lblVersion", "");
  txtInnerVersion = edit("txtInnerVersion");
  txtModuleAddr = edit("txtModuleAddr");
  txt_HardAddr = edit("txt_HardAddr");
  txtCellPressure = edit("txtCellPressure");
  uPortTxt = edit("uPortTxt");
  cpuTxt = edit("cpuTxt");
  txtDIPrevent = edit("txtDIPrevent");
  txtPallTime = edit("txtPallTime");
  ScanCtrl = edit("ScanCtrl");
  ScanInterval = edit("ScanInterval");
  datePicker = datePickerNamed("datePicker");
  timePicker = timePickerNamed("timePicker");

  // ---- Ethernet
  txtIp = edits("txtIp", 4);
  txtSubNet = edits("txtSubNet", 4);
  txtGate = edits("txtGate", 4);
  txt_MAC = edits("txt_MAC", 6);
  for (int i = 0; i < 2; ++i) ophandornot.append(radio(indexed("ophandornot", i), i == 0 ? "手动MAC" : "自动MAC"));
  group({ophandornot[0], ophandornot[1]});
  bt_NetGate = button("bt_NetGate", "下载网关信息");
  bt_MAC = button("bt_MAC", "修改MAC");

  // ---- device clock
  clkDate = datePickerNamed("clkDate");
  clkTime = timePickerNamed("clkTime");
  Combo_WeekDay = combo("Combo_WeekDay");
  cmdReclock = button("cmdReclock", "读取");
  cmdWrclock = button("cmdWrclock", "设置");
  cmdNowclock = button("cmdNowclock", "初始化");

  // ---- serial ports
  Combo6 = combos("Combo6", 3);
  Combo7 = combos("Combo7", 3);
  Combo8 = combos("Combo8", 3);
  Combo9 = combos("Combo9", 3);
  Combo10 = combos("Combo10", 3);
  ComboMS = combos("ComboMS", 3);
  txtSubErr = edits("txtSubErr", 3);
  txtSubcommIntv = edits("txtSubcommIntv", 3);
  txtSubWaitTime = edits("txtSubWaitTime", 3);
  txt_RSDataTime = edits("txt_RSDataTime", 3);

  // ---- Flash pages
  bt_Ctrl = button("bt_Ctrl", "控制");
  bt_SM = button("bt_SM", "SM");
  bt_Rongyu = button("bt_Rongyu", "冗余");
  bt_Resend = button("bt_Resend", "转发");
  bt_ElBoardAdjust = button("bt_ElBoardAdjust", "电力监控");

  // ---- AI channels
  for (int i = 0; i < 16; ++i) {
    // Labels chanl(0) to chanl(15) are numbered from 0 and centred in their cells.
    chanl.append(addControl(new QLabel(QStringLiteral("通道%1").arg(i)), indexed("chanl", i)));
    chanl.back()->setAlignment(Qt::AlignCenter);
  }
  ChnlSensor = combos("ChnlSensor", 16);
  ChnlDis = edits("ChnlDis", 48);
  prjTxt = edits("prjTxt", 16);
  txt_LeiCkeck = edits("txt_LeiCkeck", 13);
  txt_AIUp = edits("txt_AIUp", 13);
  txt_AIDown = edits("txt_AIDown", 13);
  // Created without captions: their text shows a device value, which forgetDevice puts back from
  // the fresh window.
  cmdChnlEnable = buttons("cmdChnlEnable", 16, [](int) { return QString(); });
  Option1 = radio(L("Option1"), "温度(F4)");
  Option2 = radio(L("Option2"), "A/D(F5)");
  Option3 = radio(L("Option3"), "电压(F6)");
  group({Option1, Option2, Option3});
  cmdSetZero = button("cmdSetZero", "零点(F8)");
  cmdSetFull = button("cmdSetFull", "满度(F9)");
  cmdWriteprj = button("cmdWriteprj", "校准");
  Cmd_LeiCheck = button("Cmd_LeiCheck", "内部校准");
  cmd_ReadAIWarning = button("cmd_ReadAIWarning", "读取");
  cmd_WriteAIWarning = button("cmd_WriteAIWarning", "写入");
  Cmd_Wtite_Temprature = button("Cmd_Wtite_Temprature", "IO保护");
  opSingle = radio(L("opSingle"), "单独");
  opUnion = radio(L("opUnion"), "统一");
  group({opSingle, opUnion});
  Command3 = button("Command3", "设置");
  cmdZFSave = button("cmdZFSave", "保存(F2)");
  cmdZFCancel = button("cmdZFCancel", "取消");
  cmdEnter = button("cmdEnter", "确定");
  cmdLeft = button("cmdLeft", "左移(<<)");
  cmdRight = button("cmdRight", "右移(>>)");
  Text_Average = edit("Text_Average");
  ComboADFilter = combo("ComboADFilter");
  ComboADRate = combo("ComboADRate");
  ComboADRate1 = combo("ComboADRate1");
  ComboCold = combo("ComboCold");

  // ---- AQ channels
  ComboType2 = combos("ComboType2", 8);
  txt_AQM = edits("txt_AQM", 16);
  txt_AQV = edits("txt_AQV", 16);
  for (int i = 0; i < 16; ++i) lbl_unit0.append(addControl(new QLabel, indexed("lbl_unit0", i)));
  OpAqSingle = radio(L("OpAqSingle"), "单独");
  OpAqUnion = radio(L("OpAqUnion"), "统一");
  group({OpAqSingle, OpAqUnion});
  bt_ReadAQType = button("bt_ReadAQType", "读类型");
  bt_WriteAQType = button("bt_WriteAQType", "写类型");
  bt_ReadAQZeroFull = button("bt_ReadAQZeroFull", "读零满");
  bt_AQAuto = button("bt_AQAuto", "自动校准AQ");
  {
    static const char* const kZeroFull[] = {"输出零点", "输出满度", "写零点", "写满度"};
    // kZeroFull is indexed by element: bt_WriteOrOut(0) to (3) take its four captions in order.
    bt_WriteOrOut = buttons("bt_WriteOrOut", 4, [](int i) { return QString::fromUtf8(kZeroFull[i]); });
  }
  txtAQ = edits("txtAQ", 8);
  txtAQ_Set = edits("txtAQ_Set", 8);
  cmdSetAO = button("cmdSetAO", "设置");
  Cmd_AQ_Unit = button("Cmd_AQ_Unit", "统一");
  txt_AQjust = edits("txt_AQjust", 8);
  bt_AQAdjust = button("bt_AQAdjust", "校准设置");
  // The captions DQ0 to DQ7 follow the index.
  cmdDQ3 = buttons("cmdDQ3", 8, [](int i) { return QStringLiteral("DQ%1").arg(i); });
  bt_FreshDQ = button("bt_FreshDQ", "刷新DQ");

  // ---- test area
  ComdIO = buttons("ComdIO", kIoButtonCount, [](int) { return QString(); });
  // Elements 0 to 15 are numbered from 1 with two digits, so element 0 ends in 01 and element 15
  // in 16. Elements 16 and 17 get fixed captions.
  LightState = buttons("LightState", 18, [](int i) {
    if (i == 16) return QStringLiteral("RUN");
    if (i == 17) return QStringLiteral("SPD");
    return QStringLiteral("从%1").arg(i + 1, 2, 10, QLatin1Char('0'));
  });
  cmdCheckLight = button("cmdCheckLight", "启动灯板检测");
  cmdStopCheck = button("cmdStopCheck", "停止灯板检测");
  ram_sap = shapes("ram_sap", 8);
  sapAI = shapes("sapAI", 13);
  bt_CheckRAM = button("bt_CheckRAM", "启动RAM检测");
  cmdFreshAI = button("cmdFreshAI", "AI状态检测");
  SDtest = button("SDtest", "SD测试");
  txtSDtest = edit("txtSDtest");

  // ---- parameters and files
  cmdGetSys = button("cmdGetSys", "取参数");
  cmdSetPara = button("cmdSetPara", "置参数");
  Cmd_SetDefault = button("Cmd_SetDefault", "恢复默认参数");
  cmdClearCode = button("cmdClearCode", "清除指令");
  bt_RunStop = button("bt_RunStop", "强制运行");
  btSlaveShow = button("btSlaveShow", "查看从设备");
  btReadProfibus = button("btReadProfibus", "读Profibus状态");
  ckProfibus = addControl(new QCheckBox(QStringLiteral("关闭")), L("ckProfibus"));
  cmd_DownOrderInfo = button("cmd_DownOrderInfo", "下载订单参数");
  cmd_DownOAPara = button("cmd_DownOAPara", "下载终调参数");
  Cmd_TransPara = button("Cmd_TransPara", "上传参数");
  cmdSave = button("cmdSave", "保存为镜像");
  cmdRead = button("cmdRead", "浏览镜像");
  ReadTxt = button("ReadTxt", "导入参数");
  ReadTxtAndDown = button("ReadTxtAndDown", "导入并下载");
  txtISOAddr = edit("txtISOAddr");
  {
    static const char* const kGroups[] = {"控制", "SM区", "从设备", "描述", "设备", "转发", "冗余"};
    // Seven group check boxes; forgetDevice leaves them alone as the operator's choice.
    for (int i = 0; i < 7; ++i)
      Check_SysParam.append(addControl(new QCheckBox(QString::fromUtf8(kGroups[i])), indexed("Check_SysParam", i)));
  }
  Cmd_ResumeParam = button("Cmd_ResumeParam", "恢复选中参数");
  txt_UpdataAddr = edit("txt_UpdataAddr");
  bt_FindUpdataFile = button("bt_FindUpdataFile", "浏览升级文件");
  bt_Updata = button("bt_Updata", "升级");
  lb_BookNo = label("lb_BookNo", "BootVer:");
}

// Walks the design table row by row; each row places count elements of one control or array inside
// its parent and converts twips to pixels.
void Form1::applyDesignLayout() {
  for (const DesignPlace& row : designLayout()) {
    QWidget* parent = this;
    // An empty parent name means the window itself; any other name must belong to a control
    // already created.
    if (*row.parent) parent = control(QString::fromLatin1(row.parent));
    Q_ASSERT_X(parent, "applyDesignLayout", row.parent);
    const QStringList captions =
        row.captions ? QString::fromUtf8(row.captions).split(QLatin1Char('|')) : QStringList();
    for (int k = 0; k < row.count; ++k) {
      const int index = row.first + k;
      QWidget* w = nullptr;
      if (row.captions) {
        // A static caption that only the layout knows.
        auto* caption = addControl(new QLabel(captions.value(k)), indexed(row.name, index), parent);
        w = caption;
      } else {
        w = control(indexed(row.name, index));
        // A one-element row from index 0 may name a plain control: "StartRun" is first tried as
        // "StartRun(0)" and then as "StartRun".
        if (!w && row.count == 1 && row.first == 0) w = control(QString::fromLatin1(row.name));
      }
      Q_ASSERT_X(w, "applyDesignLayout", row.name);
      // Q_ASSERT_X does nothing in a release build, so there a control that the table names but
      // the window lacks is skipped.
      if (!w) continue;
      const int line = row.perLine > 0 ? k / row.perLine : 0;
      const int column = row.perLine > 0 ? k % row.perLine : k;
      const int left = row.left + column * row.stepX;
      const int top = row.top + line * row.stepY;
      if (w->parentWidget() != parent) w->setParent(parent);
      // Twips become pixels by integer division, so 1000 twips gives 66 pixels, not 66.7.
      w->setGeometry(left / kTwipsPerPixel, top / kTwipsPerPixel, row.width / kTwipsPerPixel,
                     row.height / kTwipsPerPixel);
    }
  }
}

void Form1::setDesignValues() {
  // Timer intervals as the window is designed (the link's timers come with
  // theirs).
  timCheckDevice->setInterval(10000);
  Time2Start->setInterval(500);
  DisTimer->setInterval(1000);
  ProgressTimer->setInterval(1000);

  // Display-only boxes.
  for (QLineEdit* e : {Text2, Text3, Text4}) e->setReadOnly(true);

  // The device list appears with the first device heard.
  cmbDevice->hide();
  // A channel whose type is not known yet is shown as a current channel; the
  // voltage boxes share the place of the current boxes.
  for (QLineEdit* e : txt_AQV) e->hide();
}

void Form1::connectMainWindowHandlers() {
  // toggled fires for the button turned off as well as the one turned on. Only the on call runs a
  // click handler, so one choice runs one handler.
  for (int i = 0; i < 2; ++i)
    connect(optComm[i], &QRadioButton::toggled, this, [this, i](bool on) {
      // The index is passed as int16_t: 0 for the first option and 1 for the second.
      if (on) optComm_Click(static_cast<int16_t>(i));
    });
  connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Option1_Click();
  });
  connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Option2_Click();
  });
  connect(Option3, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Option3_Click();
  });
  for (int i = 0; i < 2; ++i)
    connect(ophandornot[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) ophandornot_Click(static_cast<int16_t>(i));
    });

  connect(StartRun, &QPushButton::clicked, this, [this] { StartRun_Click(); });
  connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
  connect(cmdPause, &QPushButton::clicked, this, [this] { cmdPause_Click(); });
  connect(cmdESC, &QPushButton::clicked, this, [this] { cmdESC_Click(); });
  // Timers call back through onTick rather than through a signal.
  Time2Start->onTick = [this] { Time2Start_Timer(); };
  ProgressTimer->onTick = [this] { ProgressTimer_Timer(); };
  DisTimer->onTick = [this] { DisTimer_Timer(); };

  // Key preview (the window sees every key before the control with the
  // focus) and the MAC boxes' focus.
  qApp->installEventFilter(this);
}

void Form1::resizeEvent(QResizeEvent* event) {
  // The base class handles the event first, then Form_Resize runs for the new size.
  QWidget::resizeEvent(event);
  Form_Resize();
}

void Form1::closeEvent(QCloseEvent* event) {
  // Form_Unload runs before the event is accepted, and the close is accepted whatever Form_Unload
  // does.
  Form_Unload();
  event->accept();
}

}  // namespace qlnf
