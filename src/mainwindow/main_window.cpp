/*
 * Builds the program's main objects and wires them together: the Form1 window, the DeviceLink made
 * from the window's linkHost faces and the shared TransportChoice, the PanelServices every
 * operator panel shares, then the panels, some of which get closures calling panels built before
 * them. The constructor body registers the pages and the AQ station in windows_, binds the
 * controls' signals and the window's key calls to the panels, lends the production run to the link
 * for upgrades and attaches the link, and only then runs Form_Load. The destructor clears the
 * registry and detaches the production run before the members go.
 */
#include "mainwindow/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "aqstation/make_aq_station.h"
#include "commands/download_check.h"
#include "commands/sysparam_window.h"
#include "common/transport_choice.h"
#include "common/window_context.h"
#include "common/window_registry.h"
#include "link/device_link.h"
#include "link/link_host.h"
#include "link/window_port.h"
#include "mainwindow/form1.h"
#include "pages/conditioning_board.h"
#include "pages/control_page.h"
#include "pages/forwarding_page.h"
#include "pages/page_window.h"
#include "pages/redundancy_page.h"
#include "pages/slave_page.h"
#include "pages/sm_page.h"
#include "pages/zigbee_page.h"
#include "panels/aq_output_panel.h"
#include "panels/aq_type_panel.h"
#include "panels/clock_panel.h"
#include "panels/device_test_panel.h"
#include "panels/download_script.h"
#include "panels/io_test_panel.h"
#include "panels/mac_gateway_panel.h"
#include "panels/page_buttons.h"
#include "panels/panel_services.h"
#include "panels/parameter_files.h"
#include "panels/parameter_panel.h"
#include "panels/production_run.h"
#include "panels/restore_panel.h"
#include "panels/sensor_panel.h"
#include "panels/zero_full_panel.h"
#include "platform/platform.h"
#include "platform/production_records.h"
#include "records/production_record_folder.h"
#include "records/upgrade_image.h"

namespace qlnf {

namespace {

// The number boxes of the AI channels select their whole text when they get
// the focus. A mouse click places the cursor after the focus arrives, so
// the selection waits for it.
class NumberBoxFocus : public QObject {
 public:
  // Parented to the form, so the form's object tree deletes it; one instance filters every ChnlDis
  // box, and it holds the form and the zero/full panel by reference.
  NumberBoxFocus(Form1& form, ZeroFullPanel& zeroFull) : QObject(&form), form_(form), zeroFull_(zeroFull) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      // The channel is the box's position in ChnlDis, so the third box gives 2; an object that is
      // not one of those boxes gives -1 and is passed over.
      const auto index = static_cast<int16_t>(form_.ChnlDis.indexOf(qobject_cast<QLineEdit*>(watched)));
      if (index >= 0) {
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
          QTimer::singleShot(0, this, [this, index] { zeroFull_.ChnlDis_GotFocus(index); });
        else
          zeroFull_.ChnlDis_GotFocus(index);
      }
    }
    // QObject's default returns false, so the filter never swallows the focus event: the box still
    // handles it after the selection call is made or scheduled.
    return QObject::eventFilter(watched, event);
  }

 private:
  Form1& form_;
  ZeroFullPanel& zeroFull_;
};

// The Profibus box acts on the release of a mouse button pressed on it (any
// button), once the box has taken its new value; a key that toggles it
// does not act.
class ProfibusMouseRelease : public QObject {
 public:
  // Parented to the check box it filters, so it is deleted with the box, and parent() in the
  // filter is that box.
  ProfibusMouseRelease(QCheckBox* box, DeviceTestPanel& panel) : QObject(box), panel_(panel) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter sees the release before QCheckBox does; the zero-delay single shot runs
    // ckProfibus_MouseUp on a later pass of the event loop, after the box has toggled. A release
    // on a disabled box schedules nothing.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QWidget*>(parent())->isEnabled())
      QTimer::singleShot(0, this, [this] { panel_.ckProfibus_MouseUp(); });
    return QObject::eventFilter(watched, event);
  }

 private:
  DeviceTestPanel& panel_;
};

// Every click connection takes the window as its context object, so Qt drops it when the window is
// destroyed; the handler takes no arguments, so clicked's checked flag is ignored.
template <class Handler>
void onClick(Form1& f, QPushButton* button, Handler handler) {
  QObject::connect(button, &QPushButton::clicked, &f, handler);
}

template <class Handler>
void onSelected(Form1& f, QRadioButton* option, Handler handler) {
  // toggled fires for the option turned off as well as the one turned on; only the turn-on runs
  // the handler, so switching from opSingle to opUnion runs opUnion_Click once and opSingle_Click
  // not at all.
  QObject::connect(option, &QRadioButton::toggled, &f, [handler](bool on) {
    if (on) handler();
  });
}

}  // namespace

// The closures capture raw window, link and panel pointers or this, so each reaches its target at
// call time, and the same Form1 object fills each window parameter a panel takes. An empty records
// factory means the production run opens its records with openProductionRecordFolder.
MainWindow::MainWindow(Platform& platform, DeviceState& device, ProductionState& production,
                       AqStationState& aqStation, const QByteArray& commandLine, ProductionRecordFactory records)
    : form_(std::make_unique<Form1>(platform, device, production, aqStation, transport_, windows_, commandLine)),
      link_(std::make_unique<DeviceLink>(platform, form_->linkHost(), transport_, device, production,
                                         aqStation)),
      services_{*link_, device, production, platform.dialogs(), transport_,
                [form = form_.get()](const QString& text) { form->setStatus(text); }},
      zeroFull_(new ZeroFullPanel(*form_, services_,
                                  {[form = form_.get()] { form->Option1_Click(); },
                                   [form = form_.get()] { form->Option2_Click(); },
                                   [form = form_.get()](int16_t key, int16_t shift) {
                                     // Keys the zero/full panel receives go back through the
                                     // window's Form_KeyUp, so they reach the same shortcuts as
                                     // keys the window previews itself.
                                     form->Form_KeyUp(key, shift);
                                   }})),
      aqType_(new AqTypePanel(*form_, services_)),
      macGateway_(new MacGatewayPanel(*form_, *form_, *form_, services_)),
      sensor_(new SensorPanel(*form_, services_,
                              [zeroFull = zeroFull_.get()](int16_t channel) { zeroFull->ChnlSensor_Click(channel); })),
      parameter_(new ParameterPanel(*form_, *form_, *form_, *form_, *form_, *form_, services_,
                                    [form = form_.get()] { return form->ChangeParameter(); },
                                    {.writeAqTypes = [aqType = aqType_.get()] { aqType->bt_WriteAQType_Click(); },
                                     .writeSensorTypes = [sensor = sensor_.get()] { sensor->Command3_Click(); },
                                     .writeGateway = [mac = macGateway_.get()] { mac->bt_NetGate_Click(); },
                                     .writeMac = [mac = macGateway_.get()] { mac->bt_MAC_Click(); }})),
      restore_(new RestorePanel(*form_, *form_, services_, [this] { parameter_->cmdSetPara_Click(); })),
      clock_(new ClockPanel(*form_, services_)),
      windowContext_{*link_,
                     *link_,
                     *link_,
                     platform,
                     device,
                     production,
                     aqStation,
                     transport_,
                     [form = form_.get()](const QString& text) { form->setStatus(text); },
                     form_.get(),
                     [form = form_.get()] { form->cmdPause_Click(); }},
      aqOutput_(new AqOutputPanel(*form_, *form_, services_)),
      pageButtons_(new PageButtons(services_, windows_, [form = form_.get()](bool on) { form->setEnabled(on); })),
      deviceTest_(new DeviceTestPanel(*form_, *form_, services_)),
      ioTest_(new IoTestPanel(*form_, services_)),
      download_(new DownloadScript(services_,
                                   std::make_unique<PanelDownloadSteps>(
                                       DownloadPanels{*parameter_, *sensor_, *deviceTest_, *aqType_, *aqOutput_,
                                                      *macGateway_},
                                       [link = link_.get()](const QString& procedure) {
                                         // Captures the link's raw pointer and asks it at each
                                         // call; the download steps reach the six panels listed in
                                         // DownloadPanels by reference.
                                         return refusedDownloadValue(*link, procedure);
                                       }))),
      parameterFiles_(new ParameterFiles({.command = *form_,
                                          .basic = *form_,
                                          .production = *form_,
                                          .ethernet = *form_,
                                          .ports = *form_,
                                          .ai = *form_,
                                          .aq = *form_,
                                          .aqAdjust = *form_,
                                          .param = *form_},
                                         services_, aqStation, records, *download_,
                                         {[this](int16_t port) { parameter_->Combo9_Click(port); },
                                          [this] { parameter_->ComboADFilter_Click(); },
                                          [this](int16_t channel) { zeroFull_->ChnlSensor_Click(channel); }})),
      productionRun_(new ProductionRun(*form_, *form_, services_, form_->linkHost().progress, *download_,
                                       records ? records : ProductionRecordFactory(openProductionRecordFolder),
                                       firmwareFolder(),
                                       {.applyParameterText =
                                            [this](const QString& text) {
                                              // Text from the production run goes through the
                                              // mirror-file parser tagged KeySource::FinalTuning,
                                              // while the command line's order text is tagged
                                              // KeySource::CommandLine in connectPanels.
                                              return parameterFiles_->applyText(text, KeySource::FinalTuning);
                                            },
                                        .takesSomeKey =
                                            [this](const QString& text) {
                                              return parameterFiles_->takesSomeKey(text, KeySource::FinalTuning);
                                            }},
                                       {.restartCommunication = [form = form_.get()] { form->StartRun_Click(); },
                                        .restoreDefaults = [this] { restore_->Cmd_SetDefault_Click(); }})) {
  // The pages and the AQ station enter windows_ here, one line each:
  //   windows_.add(WindowId::..., makeXxx(windowContext_));
  // the slave page also hands the page buttons its control.
  windows_.add(WindowId::AqStation, makeAqStation(windowContext_));
  windows_.add(WindowId::ControlPage, makeControlPage(windowContext_));
  windows_.add(WindowId::ForwardingPage, makeForwardingPage(windowContext_));
  windows_.add(WindowId::RedundancyPage, makeRedundancyPage(windowContext_));
  windows_.add(WindowId::SmAreaPage, makeSmAreaPage(windowContext_));
  windows_.add(WindowId::ConditioningBoard, makeConditioningBoard(windowContext_));
  // makeSlavePage returns the registry entry and the page's control separately: the entry moves
  // into windows_, and the page buttons keep the control.
  SlavePage slavePage = makeSlavePage(windowContext_);
  windows_.add(WindowId::SlavePage, std::move(slavePage.entry));
  pageButtons_->setSlavePage(slavePage.control);
  windows_.add(WindowId::ZigBeePage, makeZigBeePage(windowContext_));
  // Runs after every panel exists, since it binds to each, and before Form_Load, because the
  // window's start-up runs these panel calls; an unset std::function throws std::bad_function_call
  // when called.
  connectPanels();
  // The destructor detaches these steps before the production run is destroyed.
  link_->attachUpgradeSteps(productionRun_.get());
  // Form1 takes its link before Form_Load: this gives the window's timers their intervals and
  // connects the values and displays its operations use.
  form_->attachLink(*link_);
  // The parameter write sends the key fields' controls as their bindings
  // read them, the same controls the mirror file is saved from.
  link_->window().provide<SysParamWindow>([this] { return parameterFiles_->sysParamWindow(); });
  // The load event follows the construction of the window and its link.
  form_->Form_Load();
}

// Clears the registry while the link, the panels and windowContext_, which the pages and the
// station were made with, still exist.
MainWindow::~MainWindow() {
  windows_.clear();
  // The production run goes before the link does.
  link_->detachUpgradeSteps();
}

// Each lambda captures its panel by reference, and the window is the context of every connection.
// An indexed control passes its position as an int16_t: Combo9[2] calls Combo9_Click(2), and
// LightState[5] calls LightState_Click(5).
void MainWindow::connectPanels() {
  Form1& f = *form_;

  // ---- parameter page
  ParameterPanel& parameter = *parameter_;
  onClick(f, f.cmdGetSys, [&parameter] { parameter.cmdGetSys_Click(); });
  onClick(f, f.cmdSetPara, [&parameter] { parameter.cmdSetPara_Click(); });
  // currentIndexChanged fires on changes the program makes as well, so setting or refilling a port
  // list also runs Combo9_Click for that port.
  for (int k = 0; k < f.Combo9.size(); ++k)
    QObject::connect(f.Combo9[k], &QComboBox::currentIndexChanged, &f,
                     [&parameter, k] { parameter.Combo9_Click(static_cast<int16_t>(k)); });
  QObject::connect(f.ComboADFilter, &QComboBox::currentIndexChanged, &f,
                   [&parameter] { parameter.ComboADFilter_Click(); });

  // ---- restore and channel enables
  RestorePanel& restore = *restore_;
  onClick(f, f.Cmd_ResumeParam, [&restore] { restore.Cmd_ResumeParam_Click(); });
  onClick(f, f.Cmd_SetDefault, [&restore] { restore.Cmd_SetDefault_Click(); });
  for (int i = 0; i < f.cmdChnlEnable.size(); ++i)
    onClick(f, f.cmdChnlEnable[i], [&restore, i] { restore.cmdChnlEnable_Click(static_cast<int16_t>(i)); });

  // ---- clock: the weekday follows a date the operator changes, not one
  // that a clock read puts there (the read brings its own weekday)
  ClockPanel& clock = *clock_;
  onClick(f, f.cmdReclock, [&clock] { clock.cmdReclock_Click(); });
  onClick(f, f.cmdWrclock, [&clock] { clock.cmdWrclock_Click(); });
  onClick(f, f.cmdNowclock, [&clock] { clock.cmdNowclock_Click(); });
  QObject::connect(f.clkDate, &QDateEdit::dateChanged, &f, [&f, &clock] {
    if (f.clkDate->hasFocus()) clock.clkDate_Change();
  });

  // ---- zero/full calibration mode
  ZeroFullPanel& zeroFull = *zeroFull_;
  onClick(f, f.cmdSetZero, [&zeroFull] { zeroFull.cmdSetZero_Click(); });
  onClick(f, f.cmdSetFull, [&zeroFull] { zeroFull.cmdSetFull_Click(); });
  onClick(f, f.cmdZFSave, [&zeroFull] { zeroFull.cmdZFSave_Click(); });
  onClick(f, f.cmdZFCancel, [&zeroFull] { zeroFull.cmdZFCancel_Click(); });
  onClick(f, f.cmdEnter, [&zeroFull] { zeroFull.cmdEnter_Click(); });
  onClick(f, f.cmdLeft, [&zeroFull] { zeroFull.cmdLeft_Click(); });
  onClick(f, f.cmdRight, [&zeroFull] { zeroFull.cmdRight_Click(); });
  auto* focus = new NumberBoxFocus(f, zeroFull);
  for (QLineEdit* box : f.ChnlDis) box->installEventFilter(focus);
  // Any index change of a sensor list, by the operator or the program, runs ChnlSensor_Click for
  // that channel.
  for (int i = 0; i < f.ChnlSensor.size(); ++i)
    QObject::connect(f.ChnlSensor[i], &QComboBox::currentIndexChanged, &f,
                     [&zeroFull, i] { zeroFull.ChnlSensor_Click(static_cast<int16_t>(i)); });

  // ---- sensor types
  SensorPanel& sensor = *sensor_;
  onSelected(f, f.opSingle, [&sensor] { sensor.opSingle_Click(); });
  onSelected(f, f.opUnion, [&sensor] { sensor.opUnion_Click(); });
  onClick(f, f.Command3, [&sensor] { sensor.Command3_Click(); });
  onClick(f, f.cmdWriteprj, [&sensor] { sensor.cmdWriteprj_Click(); });

  // ---- MAC and gateway
  MacGatewayPanel& network = *macGateway_;
  onClick(f, f.bt_MAC, [&network] { network.bt_MAC_Click(); });
  onClick(f, f.bt_NetGate, [&network] { network.bt_NetGate_Click(); });

  // ---- AQ types
  AqTypePanel& aqType = *aqType_;
  onClick(f, f.bt_WriteAQType, [&aqType] { aqType.bt_WriteAQType_Click(); });
  onClick(f, f.bt_ReadAQType, [&aqType] { aqType.bt_ReadAQType_Click(); });
  onSelected(f, f.OpAqSingle, [&aqType] { aqType.OpAqSingle_Click(); });
  onSelected(f, f.OpAqUnion, [&aqType] { aqType.OpAqUnion_Click(); });

  // ---- AQ outputs, calibration, zero/full and AQ-as-DQ
  AqOutputPanel& aqOutput = *aqOutput_;
  onClick(f, f.cmdSetAO, [&aqOutput] { aqOutput.cmdSetAO_Click(); });
  onClick(f, f.Cmd_AQ_Unit, [&aqOutput] { aqOutput.Cmd_AQ_Unit_Click(); });
  onClick(f, f.bt_AQAdjust, [&aqOutput] { aqOutput.bt_AQAdjust_Click(); });
  onClick(f, f.bt_ReadAQZeroFull, [&aqOutput] { aqOutput.bt_ReadAQZeroFull_Click(); });
  for (int k = 0; k < f.bt_WriteOrOut.size(); ++k)
    onClick(f, f.bt_WriteOrOut[k], [&aqOutput, k] { aqOutput.bt_WriteOrOut_Click(static_cast<int16_t>(k)); });
  for (int i = 0; i < f.cmdDQ3.size(); ++i)
    onClick(f, f.cmdDQ3[i], [&aqOutput, i] { aqOutput.cmdDQ3_Click(static_cast<int16_t>(i)); });
  onClick(f, f.bt_FreshDQ, [&aqOutput] { aqOutput.bt_FreshDQ_Click(); });

  // ---- the station and the pages
  PageButtons& pages = *pageButtons_;
  // PageButtons was given the window's setEnabled, so a page button can disable the whole window,
  // which then takes no keys (see eventFilter in keys.cpp).
  onClick(f, f.bt_AQAuto, [&pages] { pages.bt_AQAuto_Click(); });
  onClick(f, f.bt_Ctrl, [&pages] { pages.bt_Ctrl_Click(); });
  onClick(f, f.bt_Resend, [&pages] { pages.bt_Resend_Click(); });
  onClick(f, f.bt_Rongyu, [&pages] { pages.bt_Rongyu_Click(); });
  onClick(f, f.bt_SM, [&pages] { pages.bt_SM_Click(); });
  onClick(f, f.bt_ElBoardAdjust, [&pages] { pages.bt_ElBoardAdjust_Click(); });
  onClick(f, f.btSlaveShow, [&pages] { pages.btSlaveShow_Click(); });

  // ---- device tests and maintenance
  DeviceTestPanel& tests = *deviceTest_;
  onClick(f, f.bt_CheckRAM, [&tests] { tests.bt_CheckRAM_Click(); });
  onClick(f, f.bt_RunStop, [&tests] { tests.bt_RunStop_Click(); });
  onClick(f, f.btReadProfibus, [&tests] { tests.btReadProfibus_Click(); });
  // The release filter is parented to ckProfibus and owned by it; the box's mouse release runs
  // ckProfibus_MouseUp.
  f.ckProfibus->installEventFilter(new ProfibusMouseRelease(f.ckProfibus, tests));
  onClick(f, f.Cmd_LeiCheck, [&tests] { tests.Cmd_LeiCheck_Click(); });
  onClick(f, f.cmdFreshAI, [&tests] { tests.cmdFreshAI_Click(); });
  onClick(f, f.cmd_ReadAIWarning, [&tests] { tests.cmd_ReadAIWarning_Click(); });
  onClick(f, f.cmd_WriteAIWarning, [&tests] { tests.cmd_WriteAIWarning_Click(); });
  onClick(f, f.Cmd_Wtite_Temprature, [&tests] { tests.Cmd_Wtite_Temprature_Click(); });
  onClick(f, f.cmdClearCode, [&tests] { tests.cmdClearCode_Click(); });

  // ---- I/O test bench
  IoTestPanel& io = *ioTest_;
  onClick(f, f.cmdCheckLight, [&io] { io.cmdCheckLight_Click(); });
  onClick(f, f.cmdStopCheck, [&io] { io.cmdStopCheck_Click(); });
  for (int k = 0; k < f.LightState.size(); ++k)
    onClick(f, f.LightState[k], [&io, k] { io.LightState_Click(static_cast<int16_t>(k)); });
  for (int j = 0; j < f.ComdIO.size(); ++j)
    onClick(f, f.ComdIO[j], [&io, j] { io.ComdIO_Click(static_cast<int16_t>(j)); });
  onClick(f, f.SDtest, [&io] { io.SDtest_Click(); });

  // ---- mirror file and upload
  ParameterFiles& files = *parameterFiles_;
  // The mirror-file commands go to ParameterFiles, which reads the window through the nine faces
  // given at construction.
  onClick(f, f.cmdSave, [&files] { files.cmdSave_Click(); });
  onClick(f, f.cmdRead, [&files] { files.cmdRead_Click(); });
  onClick(f, f.ReadTxt, [&files] { files.ReadTxt_Click(); });
  onClick(f, f.ReadTxtAndDown, [&files] { files.ReadTxtAndDown_Click(); });
  onClick(f, f.Cmd_TransPara, [&files] { files.Cmd_TransPara_Click(); });

  // ---- what the window's keys and its start-up call
  WindowPanelCalls& calls = f.panels;
  // Filling f.panels is what lets Form_KeyUp reach the panels: Enter runs ZFChange, F2 runs
  // cmdZFSave_Click only while ZfMode is 1 or 2, and Esc runs cmdZFCancel_Click while ZfMode is
  // not 0.
  calls.ZFChange = [&zeroFull] { zeroFull.ZFChange(); };
  calls.cmdLeft_Click = [&zeroFull] { zeroFull.cmdLeft_Click(); };
  calls.cmdRight_Click = [&zeroFull] { zeroFull.cmdRight_Click(); };
  calls.cmdZFSave_Click = [&zeroFull] { zeroFull.cmdZFSave_Click(); };
  calls.cmdSetZero_Click = [&zeroFull] { zeroFull.cmdSetZero_Click(); };
  calls.cmdSetFull_Click = [&zeroFull] { zeroFull.cmdSetFull_Click(); };
  calls.cmdZFCancel_Click = [&zeroFull] { zeroFull.cmdZFCancel_Click(); };
  calls.cmdSetPara_Click = [&parameter] { parameter.cmdSetPara_Click(); };
  // The command line's order text goes through ParameterFiles::applyText tagged
  // KeySource::CommandLine, and its result is dropped.
  calls.applyOrderText = [&files](const QString& text) { files.applyText(text, KeySource::CommandLine); };

  // ---- firmware upgrade and production run
  ProductionRun& run = *productionRun_;
  // Upgrade and production downloads go to ProductionRun, whose restartCommunication callback runs
  // StartRun_Click, the restart after a firmware upgrade.
  onClick(f, f.bt_FindUpdataFile, [&run] { run.bt_FindUpdataFile_Click(); });
  onClick(f, f.bt_Updata, [&run] { run.bt_Updata_Click(); });
  onClick(f, f.cmd_DownOrderInfo, [&run] { run.cmd_DownOrderInfo_Click(); });
  onClick(f, f.cmd_DownOAPara, [&run] { run.cmd_DownOAPara_Click(); });
}

// Shrinks the window to fit but never grows it: each dimension is cut to largestClientSize's
// limit, so 1200x900 against a 1024x768 limit shows at 1024x768, while 800x600 keeps its size.
void MainWindow::showFitted() {
  Form1& f = *form_;
  f.resize(f.size().boundedTo(largestClientSize(f)));
  f.show();
}

}  // namespace qlnf
