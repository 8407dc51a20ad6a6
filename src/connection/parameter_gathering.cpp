// ChangeParameter: the operator's edits of the system parameters gathered
// into SysInfo before the parameter write is queued. A value that does not
// fit its field is refused with a message naming the field, and nothing may
// be written then.
#include "connection/parameter_gathering.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

#include "common/control_array.h"
#include "common/device_areas.h"
#include "common/device_configuration.h"
#include "common/errorlog.h"
#include "common/trap.h"
#include "connection/form1.h"
#include "platform/dialogs.h"

namespace qlnf {

namespace {

// QComboBox::currentIndex is -1 when a list has no selection, and that -1 is passed on as is.
int positionOf(const QList<QComboBox*>& lists, int i) { return controlAt(lists, i)->currentIndex(); }

// N comes from the array, so only the first N boxes are read, for example 4 for an address array.
template <size_t N>
void texts(std::array<QString, N>& out, const QList<QLineEdit*>& boxes) {
  for (size_t i = 0; i < N; ++i) out[i] = controlAt(boxes, static_cast<qsizetype>(i))->text();
}

// Whatever went wrong, the write is not queued, and the operator learns so.
void refuseAfterError(Form1& f, const QString& description) {
  // The error goes to the error log and to the status line Text2, prefixed with "参数未写入：".
  appendErrorLog(description, QStringLiteral("ChangeParameter(Form1)"));
  f.Text2->setText(QStringLiteral("参数未写入：") + description);
}

}  // namespace

SysParamWindow sysParamWindowOf(const Form1& f) {
  SysParamWindow w;
  w.txtModuleAddr = f.txtModuleAddr->text();
  w.txtSeries = f.txtSeries->text();
  // QLineEdit::isModified is set by the operator's edits and cleared by setText, so it tells a
  // typed series from one the program filled in.
  w.txtSeriesEdited = f.txtSeries->isModified();
  texts(w.txtIp, f.txtIp);
  w.txtDIPrevent = f.txtDIPrevent->text();
  w.uPortTxt = f.uPortTxt->text();
  w.cpuTxt = f.cpuTxt->text();
  w.ScanCtrl = f.ScanCtrl->text();
  w.ScanInterval = f.ScanInterval->text();

  const QDate date = f.datePicker->date();
  const QTime time = f.timePicker->time();
  // Date and time come from two separate pickers and are joined into one year-to-second record.
  w.production = {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};

  w.ComboADFilter = f.ComboADFilter->currentIndex();
  w.ComboADRate = f.ComboADRate->currentIndex();
  w.ComboADRate1 = f.ComboADRate1->currentIndex();
  w.ComboCold = f.ComboCold->currentIndex();

  // Three serial ports, with element k of each list belonging to port k + 1.
  for (int k = 0; k < 3; ++k) {
    PortLists& l = w.ports[k];
    l.parity = positionOf(f.Combo6, k);
    l.dataBits = positionOf(f.Combo7, k);
    l.stopBits = positionOf(f.Combo8, k);
    l.baud = positionOf(f.Combo9, k);
    l.protocol = positionOf(f.Combo10, k);
    l.masterSlave = positionOf(f.ComboMS, k);
  }
  texts(w.txtSubErr, f.txtSubErr);
  texts(w.txtSubcommIntv, f.txtSubcommIntv);
  texts(w.txtSubWaitTime, f.txtSubWaitTime);
  texts(w.txt_RSDataTime, f.txt_RSDataTime);

  texts(w.txt_MAC, f.txt_MAC);
  texts(w.prjTxt, f.prjTxt);
  texts(w.txt_AIUp, f.txt_AIUp);
  texts(w.txt_AIDown, f.txt_AIDown);
  for (int r = 0; r < 8; ++r) w.ComboType2[r] = positionOf(f.ComboType2, r);
  w.txtDevID = f.txtDevID->text();
  w.txtPD_Tag = f.txtPD_Tag->text();
  return w;
}

// Returns true only when ChangeParameterCore accepts every value. A refusal from the core shows
// its message box and returns false without touching deviceInfo. An error caught by runTrapped
// logs it, reports on the status line and also returns false.
bool Form1::ChangeParameter() {
  bool gathered = false;
  runTrapped(
      [&] {
        const ChangeParameterResult r =
            ChangeParameterCore(sysParamWindowOf(*this), device_.deviceInfo, device_.deviceConfig.AiMaxIndex);
        if (!r.ok) {
          dialogs().messageOk(r.message.title, r.message.text, r.message.icon);
          return;
        }
        // deviceInfo is replaced only after the whole window was accepted, so a refused value
        // leaves the previous values in place.
        device_.deviceInfo = r.info;
        for (int k = 0; k < 3; ++k)
          if (r.masterSlaveSetToSlave[k]) ComboMS[k]->setCurrentIndex(0);
        gathered = true;
      },
      [&](int, const QString& description) { refuseAfterError(*this, description); });
  return gathered;
}

}  // namespace qlnf
