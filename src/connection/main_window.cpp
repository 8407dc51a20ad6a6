/*
 * Builds the main window and everything around it, then starts it. The constructor creates the
 * Form1 controls, the DeviceLink and the shared PanelServices, then each operator panel, and
 * finally the WindowContext that the registered windows are made with. connectPanels then ties the
 * form's buttons, lists and options to panel methods. It also fills the form's `panels` call table
 * so the window's keys reach the same methods. Only after that wiring is the link attached and
 * Form_Load run, so any signal the load raises already finds its handler.
 */
#include "connection/main_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "aqstation/make_aq_station.h"
#include "connection/form1.h"
#include "link/device_link.h"
#include "platform/platform.h"

namespace qlnf {

namespace {

// The number boxes of the AI channels select their whole text when they get
// the focus. A mouse click places the cursor after the focus arrives, so
// the selection waits for it.
class NumberBoxFocus : public QObject {
 public:
  // Parenting the filter to the form lets Qt delete it along with the form. One instance serves
  // every number box.
  NumberBoxFocus(Form1& form, ZeroFullPanel& zeroFull) : QObject(&form), form_(form), zeroFull_(zeroFull) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      // Any object other than a ChnlDis box, including a null result of the cast, gives indexOf -1
      // and is ignored.
      const auto index = static_cast<int16_t>(form_.ChnlDis.indexOf(qobject_cast<QLineEdit*>(watched)));
      if (index >= 0) {
        // For a mouse click, the zero-delay single shot runs after the click has placed the
        // cursor, so the selection is not undone. `this` as the context drops the call if the
        // filter is gone by then.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
          QTimer::singleShot(0, this, [this, index] { zeroFull_.ChnlDis_GotFocus(index); });
        else
          zeroFull_.ChnlDis_GotFocus(index);
      }
    }
    // The base filter returns false, so the focus event still reaches the box and is only observed
    // here.
    return QObject::eventFilter(watched, event);
  }

 private:
  Form1& form_;
  ZeroFullPanel& zeroFull_;
};

template <class Handler>
void onClick(Form1& f, QPushButton* button, Handler handler) {
  // With the form as context, the connection is cut when the form is destroyed. This keeps the
  // handler's captured panel references from being called afterwards.
  QObject::connect(button, &QPushButton::clicked, &f, handler);
}

template <class Handler>
void onSelected(Form1& f, QRadioButton* option, Handler handler) {
  // `toggled` fires both when the option is selected and when it is cleared. Only the selection
  // runs the handler.
  QObject::connect(option, &QRadioButton::toggled, &f, [handler](bool on) {
    if (on) handler();
  });
}

}  // namespace

// Members are initialised in their order of declaration in the class, not in the order written
// here. Each panel therefore receives only panels declared before it, for example sensor_ after
// zeroFull_ and parameter_ after aqType_, sensor_ and macGateway_. The lambdas keep the raw form
// pointer, which stays valid as long as form_ owns the form.
MainWindow::MainWindow(Platform& platform, DeviceState& device, ProductionState& production,
                       AqStationState& aqStation, const QByteArray& commandLine)
    : form_(std::make_unique<Form1>(platform, device, production, aqStation, transport_, windows_, commandLine)),
      link_(std::make_unique<DeviceLink>(platform, *form_, transport_, device, production, aqStation)),
      services_{*link_,
                device,
                production,
                platform.dialogs(),
                transport_,
                [form = form_.get()](const QString& text) { form->setStatus(text); }},
      zeroFull_(*form_, services_,
                {[form = form_.get()] { form->Option1_Click(); }, [form = form_.get()] { form->Option2_Click(); },
                 [form = form_.get()](int16_t key, int16_t shift) { form->Form_KeyUp(key, shift); }}),
      aqType_(*form_, services_),
      macGateway_(*form_, services_),
      sensor_(*form_, services_, zeroFull_),
      parameter_(*form_, services_, [form = form_.get()] { return form->ChangeParameter(); }, aqType_, sensor_,
                 macGateway_),
      restore_(*form_, services_, parameter_),
      clock_(*form_, services_),
      windowContext_{*link_,
                     platform,
                     device,
                     production,
                     aqStation,
                     transport_,
                     [form = form_.get()](const QString& text) { form->setStatus(text); },
                     form_.get(),
                     [form = form_.get()] { form->cmdPause_Click(); }} {
  // The pages and the AQ station enter windows_ here, one line each:
  //   windows_.add(WindowId::..., makeXxx(windowContext_));
  windows_.add(WindowId::AqStation, makeAqStation(windowContext_));
  // Wiring comes before Form_Load because list selection changes fire even when the program sets
  // them. A load that fills the lists then already runs the panel handlers.
  connectPanels();
  form_->attachLink(*link_);
  // The load event follows the construction of the window and its link.
  form_->Form_Load();
}

// Members are destroyed in reverse order of declaration, and windows_ is declared before form_ and
// link_. Without this explicit clear, the windows would outlive the form and the link they were
// built against.
MainWindow::~MainWindow() { windows_.clear(); }

void MainWindow::connectPanels() {
  Form1& f = *form_;

  // ---- parameter page
  ParameterPanel& parameter = parameter_;
  onClick(f, f.cmdGetSys, [&parameter] { parameter.cmdGetSys_Click(); });
  onClick(f, f.cmdSetPara, [&parameter] { parameter.cmdSetPara_Click(); });
  // `k` is captured by value, so each baud list reports its own port index 0, 1 or 2.
  for (int k = 0; k < f.Combo9.size(); ++k)
    QObject::connect(f.Combo9[k], &QComboBox::currentIndexChanged, &f,
                     [&parameter, k] { parameter.Combo9_Click(static_cast<int16_t>(k)); });
  QObject::connect(f.ComboADFilter, &QComboBox::currentIndexChanged, &f,
                   [&parameter] { parameter.ComboADFilter_Click(); });

  // ---- restore and channel enables
  RestorePanel& restore = restore_;
  onClick(f, f.Cmd_ResumeParam, [&restore] { restore.Cmd_ResumeParam_Click(); });
  onClick(f, f.Cmd_SetDefault, [&restore] { restore.Cmd_SetDefault_Click(); });
  for (int i = 0; i < f.cmdChnlEnable.size(); ++i)
    onClick(f, f.cmdChnlEnable[i], [&restore, i] { restore.cmdChnlEnable_Click(static_cast<int16_t>(i)); });

  // ---- clock: the weekday follows a date the operator changes, not one
  // that a clock read puts there (the read brings its own weekday)
  ClockPanel& clock = clock_;
  onClick(f, f.cmdReclock, [&clock] { clock.cmdReclock_Click(); });
  onClick(f, f.cmdWrclock, [&clock] { clock.cmdWrclock_Click(); });
  onClick(f, f.cmdNowclock, [&clock] { clock.cmdNowclock_Click(); });
  // A date written by a clock read arrives while the box lacks focus, so only a change by the
  // operator recomputes the weekday.
  QObject::connect(f.clkDate, &QDateEdit::dateChanged, &f, [&f, &clock] {
    if (f.clkDate->hasFocus()) clock.clkDate_Change();
  });

  // ---- zero/full calibration mode
  ZeroFullPanel& zeroFull = zeroFull_;
  onClick(f, f.cmdSetZero, [&zeroFull] { zeroFull.cmdSetZero_Click(); });
  onClick(f, f.cmdSetFull, [&zeroFull] { zeroFull.cmdSetFull_Click(); });
  onClick(f, f.cmdZFSave, [&zeroFull] { zeroFull.cmdZFSave_Click(); });
  onClick(f, f.cmdZFCancel, [&zeroFull] { zeroFull.cmdZFCancel_Click(); });
  onClick(f, f.cmdEnter, [&zeroFull] { zeroFull.cmdEnter_Click(); });
  onClick(f, f.cmdLeft, [&zeroFull] { zeroFull.cmdLeft_Click(); });
  onClick(f, f.cmdRight, [&zeroFull] { zeroFull.cmdRight_Click(); });
  // Heap-allocated but owned by the form through its QObject parent.
  auto* focus = new NumberBoxFocus(f, zeroFull);
  for (QLineEdit* box : f.ChnlDis) box->installEventFilter(focus);
  for (int i = 0; i < f.ChnlSensor.size(); ++i)
    QObject::connect(f.ChnlSensor[i], &QComboBox::currentIndexChanged, &f,
                     [&zeroFull, i] { zeroFull.ChnlSensor_Click(static_cast<int16_t>(i)); });

  // ---- sensor types
  SensorPanel& sensor = sensor_;
  onSelected(f, f.opSingle, [&sensor] { sensor.opSingle_Click(); });
  onSelected(f, f.opUnion, [&sensor] { sensor.opUnion_Click(); });
  onClick(f, f.Command3, [&sensor] { sensor.Command3_Click(); });

  // ---- MAC and gateway
  MacGatewayPanel& network = macGateway_;
  onClick(f, f.bt_MAC, [&network] { network.bt_MAC_Click(); });
  onClick(f, f.bt_NetGate, [&network] { network.bt_NetGate_Click(); });

  // ---- AQ types
  AqTypePanel& aqType = aqType_;
  onClick(f, f.bt_WriteAQType, [&aqType] { aqType.bt_WriteAQType_Click(); });

  // ---- what the window's keys and the production run call
  OperatorPanelCalls& calls = f.panels;
  // The table's entries hold references to member panels. They stay callable only while this
  // MainWindow exists.
  calls.ZFChange = [&zeroFull] { zeroFull.ZFChange(); };
  calls.cmdLeft_Click = [&zeroFull] { zeroFull.cmdLeft_Click(); };
  calls.cmdRight_Click = [&zeroFull] { zeroFull.cmdRight_Click(); };
  calls.cmdZFSave_Click = [&zeroFull] { zeroFull.cmdZFSave_Click(); };
  calls.cmdSetZero_Click = [&zeroFull] { zeroFull.cmdSetZero_Click(); };
  calls.cmdSetFull_Click = [&zeroFull] { zeroFull.cmdSetFull_Click(); };
  calls.cmdZFCancel_Click = [&zeroFull] { zeroFull.cmdZFCancel_Click(); };
  calls.cmdSetPara_Click = [&parameter] { parameter.cmdSetPara_Click(); };
  calls.Cmd_SetDefault_Click = [&restore] { restore.Cmd_SetDefault_Click(); };
}

}  // namespace qlnf
