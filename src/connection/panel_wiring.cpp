/*
 * Connects the operator panels' controls to their handlers, reaching each panel through the form's
 * own accessors instead of being handed the panels. The panels must already exist when
 * connectPanels runs, since references to them are taken once and kept in the lambdas. Every
 * connection uses the form as its context, so all connections end with the form. A focus filter on
 * the AI number boxes forwards focus to the zero/full panel, deferring the call for mouse clicks.
 */
#include "connection/panel_wiring.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "connection/form1.h"
#include "panels/aq_type_panel.h"
#include "panels/clock_panel.h"
#include "panels/mac_gateway_panel.h"
#include "panels/parameter_panel.h"
#include "panels/restore_panel.h"
#include "panels/sensor_panel.h"
#include "panels/zero_full_panel.h"

namespace qlnf {

namespace {

// The number boxes of the AI channels select their whole text when they get
// the focus. A mouse click places the cursor after the focus arrives, so
// the selection waits for it.
class NumberBoxFocus : public QObject {
 public:
  // Only the form is held. The zero/full panel is looked up through the form on each focus event.
  explicit NumberBoxFocus(Form1& form) : QObject(&form), form_(form) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      // A watched object that is not one of the ChnlDis boxes yields -1 and is passed over.
      const auto index = static_cast<int16_t>(form_.ChnlDis.indexOf(qobject_cast<QLineEdit*>(watched)));
      if (index >= 0) {
        // Deferring by a zero-time single shot lets the mouse click place the cursor first, so the
        // panel's selection of the text is not undone.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
          QTimer::singleShot(0, this, [this, index] { form_.zeroFullPanel().ChnlDis_GotFocus(index); });
        else
          form_.zeroFullPanel().ChnlDis_GotFocus(index);
      }
    }
    // Returning the base result lets the focus event go on to the box.
    return QObject::eventFilter(watched, event);
  }

 private:
  Form1& form_;
};

template <class Handler>
void onClick(Form1& f, QPushButton* button, Handler handler) {
  // The form as context breaks the connection when the form is destroyed, before the captured
  // panel reference could dangle.
  QObject::connect(button, &QPushButton::clicked, &f, handler);
}

template <class Handler>
void onSelected(Form1& f, QRadioButton* option, Handler handler) {
  // Clearing an option also emits `toggled`, with false, and that is filtered out here.
  QObject::connect(option, &QRadioButton::toggled, &f, [handler](bool on) {
    if (on) handler();
  });
}

}  // namespace

// The panel references taken below are kept by the lambdas, so the panels must live as long as the
// form's controls.
void connectPanels(Form1& f) {
  // ---- parameter page
  ParameterPanel& parameter = f.parameterPanel();
  onClick(f, f.cmdGetSys, [&parameter] { parameter.cmdGetSys_Click(); });
  onClick(f, f.cmdSetPara, [&parameter] { parameter.cmdSetPara_Click(); });
  // Each lambda keeps its own copy of `k`, so port lists report 0, 1 or 2.
  for (int k = 0; k < f.Combo9.size(); ++k)
    QObject::connect(f.Combo9[k], &QComboBox::currentIndexChanged, &f,
                     [&parameter, k] { parameter.Combo9_Click(static_cast<int16_t>(k)); });
  QObject::connect(f.ComboADFilter, &QComboBox::currentIndexChanged, &f,
                   [&parameter] { parameter.ComboADFilter_Click(); });

  // ---- restore and channel enables
  RestorePanel& restore = f.restorePanel();
  onClick(f, f.Cmd_ResumeParam, [&restore] { restore.Cmd_ResumeParam_Click(); });
  onClick(f, f.Cmd_SetDefault, [&restore] { restore.Cmd_SetDefault_Click(); });
  for (int i = 0; i < f.cmdChnlEnable.size(); ++i)
    onClick(f, f.cmdChnlEnable[i], [&restore, i] { restore.cmdChnlEnable_Click(static_cast<int16_t>(i)); });

  // ---- clock: the weekday follows a date the operator changes, not one
  // that a clock read puts there (the read brings its own weekday)
  ClockPanel& clock = f.clockPanel();
  onClick(f, f.cmdReclock, [&clock] { clock.cmdReclock_Click(); });
  onClick(f, f.cmdWrclock, [&clock] { clock.cmdWrclock_Click(); });
  onClick(f, f.cmdNowclock, [&clock] { clock.cmdNowclock_Click(); });
  // The focus check keeps a date set by a clock read from recomputing the weekday.
  QObject::connect(f.clkDate, &QDateEdit::dateChanged, &f, [&f, &clock] {
    if (f.clkDate->hasFocus()) clock.clkDate_Change();
  });

  // ---- zero/full calibration mode
  ZeroFullPanel& zeroFull = f.zeroFullPanel();
  onClick(f, f.cmdSetZero, [&zeroFull] { zeroFull.cmdSetZero_Click(); });
  onClick(f, f.cmdSetFull, [&zeroFull] { zeroFull.cmdSetFull_Click(); });
  onClick(f, f.cmdZFSave, [&zeroFull] { zeroFull.cmdZFSave_Click(); });
  onClick(f, f.cmdZFCancel, [&zeroFull] { zeroFull.cmdZFCancel_Click(); });
  onClick(f, f.cmdEnter, [&zeroFull] { zeroFull.cmdEnter_Click(); });
  onClick(f, f.cmdLeft, [&zeroFull] { zeroFull.cmdLeft_Click(); });
  onClick(f, f.cmdRight, [&zeroFull] { zeroFull.cmdRight_Click(); });
  // The form owns this filter through its QObject parent, and one instance is installed on every
  // ChnlDis box.
  auto* focus = new NumberBoxFocus(f);
  for (QLineEdit* box : f.ChnlDis) box->installEventFilter(focus);
  for (int i = 0; i < f.ChnlSensor.size(); ++i)
    QObject::connect(f.ChnlSensor[i], &QComboBox::currentIndexChanged, &f,
                     [&zeroFull, i] { zeroFull.ChnlSensor_Click(static_cast<int16_t>(i)); });

  // ---- sensor types
  SensorPanel& sensor = f.sensorPanel();
  onSelected(f, f.opSingle, [&sensor] { sensor.opSingle_Click(); });
  onSelected(f, f.opUnion, [&sensor] { sensor.opUnion_Click(); });
  onClick(f, f.Command3, [&sensor] { sensor.Command3_Click(); });

  // ---- MAC and gateway
  MacGatewayPanel& network = f.macGatewayPanel();
  onClick(f, f.bt_MAC, [&network] { network.bt_MAC_Click(); });
  onClick(f, f.bt_NetGate, [&network] { network.bt_NetGate_Click(); });

  // ---- AQ types
  AqTypePanel& aqType = f.aqTypePanel();
  onClick(f, f.bt_WriteAQType, [&aqType] { aqType.bt_WriteAQType_Click(); });
}

}  // namespace qlnf
