// The connected device's system information on the screen. After every
// system-information read (serial or network) the model the device reports
// is applied, the window is laid out for it and the record is shown; the
// serial number is built from the model id, the production date and the
// series, and its decoder (the change handler of lblNUM) derives the model
// text, the series and the date again from it.
#include "mainwindow/sysinfo_display.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <algorithm>

#include "commands/sysparam_window.h"
#include "common/backcolor.h"
#include "common/control_array.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "mainwindow/form1.h"
#include "mainwindow/serial_number.h"
#include "platform/dialogs.h"

namespace qlnf {

namespace {

const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kLightGrey(192, 192, 192);

// Selects entry `index` of a list as the operator would (its selection
// handler runs); an entry the list does not have is refused.
void selectEntry(QComboBox* list, int index) {
  if (!list || index < 0 || index >= list->count()) throw TrappedError::invalidPropertyValue();
  list->setCurrentIndex(index);
}

QString hex2(unsigned v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }

// A control's own enabled setting, whatever its frame's.
bool enabledItself(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

}  // namespace

std::vector<int> displayedChannels(int aiMaxIndex) {
  std::vector<int> channels;
  for (int k = 0; k < 16; ++k) {
    if (aiMaxIndex == 5 && (k == 6 || k == 7)) continue;
    if (aiMaxIndex == 11 && k == 12) continue;
    channels.push_back(k);
  }
  return channels;
}

void applySysInfoExtras(Form1& f, const SysInfoExtras& x) {
  if (x.bootCaption) f.lb_BookNo->setText(*x.bootCaption);
  if (x.noUserProgram) f.dialogs().messageOk(applicationTitle(), noUserProgramText());
  for (int k = 1; k < 3; ++k) {
    if (x.txtSubErr[k]) controlAt(f.txtSubErr, k)->setText(*x.txtSubErr[k]);
    if (x.txtSubcommIntv[k]) controlAt(f.txtSubcommIntv, k)->setText(*x.txtSubcommIntv[k]);
    if (x.txtSubWaitTime[k]) controlAt(f.txtSubWaitTime, k)->setText(*x.txtSubWaitTime[k]);
  }
  if (x.enableRamTest) f.bt_CheckRAM->setEnabled(true);
  if (x.flashRed)
    for (int i = 0; i < 8; ++i) setBackColor(controlAt(f.shpFlash, i), (*x.flashRed)[i] ? kRed : kGreen);
  if (x.parameterError) f.dialogs().messageOk(applicationTitle(), parameterErrorText());
}

void Form1::connectSystemInfoHandlers() {
  connect(lblNUM, &QLineEdit::textChanged, this, [this] { lblNUM_Change(); });
  // The production date takes every date a serial number can carry.
  datePicker->setDateRange(QDate(kProductionDateMinYear, 1, 1), QDate(kProductionDateMaxYear, 12, 31));
}

void Form1::ShowSysInfo() {
  trapErrors(QStringLiteral("ShowSysInfo(Form1)"), [&] {
    DeviceSystemInfo& s = device_.SysInfo;

    // 1. The model the device reports; the window is laid out for it.
    IdentifyDeviceModel();
    const int aiMax = device_.AiMaxIndex;

    txtSeries->setText(QString::number(s.SerialNumber));
    txtModuleAddr->setText(QString::number(s.ModuleAddress));
    for (int k = 0; k < 4; ++k) controlAt(txtIp, k)->setText(QString::number(s.IpAddress[k]));
    // The pause button keeps its caption: a pause holds the polling also
    // across this reply's completion, so "继续" still says what it does.

    // Channel rows: sensor type and enable button of each channel in use.
    for (const int k : displayedChannels(aiMax)) {
      QComboBox* sensor = controlAt(ChnlSensor, k);
      if (!enabledItself(sensor)) continue;
      selectEntry(sensor, s.SensorTypes[k]);
      QPushButton* enable = controlAt(cmdChnlEnable, k);
      const bool on = s.ChannelEnable[enablePosition(k, aiMax)] == 1;
      setBackColor(enable, on ? kGreen : buttonFaceColor());
      setBold(enable, false);
      enable->setText(on ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
    }

    setBackColor(Cmd_Wtite_Temprature, device_.IoProtection == 1 ? buttonFaceColor() : kGreen);
    setBold(Cmd_Wtite_Temprature, false);
    // "停止通信" disabled the calibration write with the rest of the AQ panel;
    // a device with AQ channels makes it usable again.
    if (device_.AqMaxIndex >= 0) bt_AQAdjust->setEnabled(true);

    // A/D filter, rate and cold-junction compensation, on a device with AI.
    if (aiMax >= 0) {
      if (Option1->isChecked()) Option1_Click();
      else Option1->setChecked(true);
      opSingle->setChecked(true);
      selectEntry(ComboADFilter, s.AdFilterRate > 15 ? 1 : 0);
      const int rate = s.AdFilterRate & 0x0F;
      const bool filtered = ComboADFilter->currentIndex() == 1;
      ComboADRate->setVisible(!filtered);
      ComboADRate1->setVisible(filtered);
      selectEntry(filtered ? ComboADRate1 : ComboADRate, rate);
      selectEntry(ComboCold, (s.ColdJunction & 0x44) == 0x44 ? 1 : 0);
    }

    // The debounce is kept as a 16-bit count of tenths, as the write stores it.
    txtDIPrevent->setText(DiDebounceText(s.DiDebounce));

    // Serial ports of the model.
    for (int i = 0; i < s.SerialPortCount; ++i) {
      if (i >= 3) throw TrappedError::subscript();
      uint16_t& word = s.PortConfig[i];
      if ((word >> 8) == 13) word = static_cast<uint16_t>((word & 0xFF) | (8 << 8));
      const PortLists lists = DecodeSerialPortWord(word);
      selectEntry(controlAt(Combo6, i), lists.parity);
      selectEntry(controlAt(Combo7, i), lists.dataBits);
      selectEntry(controlAt(Combo8, i), lists.stopBits);
      selectEntry(controlAt(Combo9, i), lists.baud);
      selectEntry(controlAt(Combo10, i), lists.protocol);
      if (s.MasterSlave[i] <= 1) selectEntry(controlAt(ComboMS, i), s.MasterSlave[i]);
    }

    controlAt(txtSubErr, 0)->setText(QString::number(s.Port1ErrorCount));
    controlAt(txtSubcommIntv, 0)->setText(QString::number(s.Port1Interval));
    controlAt(txtSubWaitTime, 0)->setText(QString::number(s.Port1WaitTime));

    // Packet intervals after the baud rates, whose handler puts a default
    // there. Port 3's is shown too on a device that has it: the parameter
    // write sends back what its box holds.
    controlAt(txt_RSDataTime, 0)->setText(QString::number(s.PacketInterval[0]));
    controlAt(txt_RSDataTime, 1)->setText(QString::number(s.PacketInterval[1]));
    if (s.SerialPortCount == 3) controlAt(txt_RSDataTime, 2)->setText(QString::number(s.PacketInterval[2]));

    ScanCtrl->setText(QString::number(s.ScanControl));
    ScanInterval->setText(QString::number(s.ScanInterval));
    lblVersion->setText(hex2(s.VersionByte).left(1) + QLatin1Char('.') + hex2(s.VersionByte).mid(1));

    // Production date and time: a field outside its range is replaced, and
    // the replacement kept in SysInfo.
    auto& t = s.ProductionTime;
    if (t.Year < 1900 || t.Year > 3000) t.Year = 1900;
    if (t.Month == 0 || t.Month > 12) t.Month = 1;
    if (t.Day == 0 || t.Day > 31) t.Day = 1;
    if (t.Hour > 23) t.Hour = 0;
    if (t.Minute > 59) t.Minute = 0;
    if (t.Second > 59) t.Second = 0;
    const QDate date(t.Year, t.Month, t.Day);  // 31 April is refused by the control
    if (!date.isValid() || date < datePicker->minimumDate() || date > datePicker->maximumDate())
      throw TrappedError::invalidPropertyValue();
    datePicker->setDate(date);
    timePicker->setTime(QTime(t.Hour, t.Minute, t.Second));

    // Serial number and device ID. A changed number runs its decoder at once.
    const QDate shown = datePicker->date();
    lblNUM->setText(SerialNumberText(device_.ModelId, shown.year(), shown.month(), shown.day(),
                                     txtSeries->text()));
    txtDevID->setText(DeviceIdText(lblNUM->text()));

    uPortTxt->setText(QString::number(s.UdpPort));
    cpuTxt->setText(QString::number(s.CpuType));

    const QString high = hex2(s.FirmwareVersion >> 8);
    const QString low = hex2(s.FirmwareVersion & 0xFF);
    txtInnerVersion->setText(high.left(1) + QLatin1Char('.') + high.mid(1) + low);
    s.MainVersionText = high + low;

    setBackColor(bt_RunStop, s.RunFlag == 1 ? kGreen : kLightGrey);

    if (ophandornot[1]->isChecked()) ophandornot_Click(1);
    else ophandornot[1]->setChecked(true);  // the manual option goes off

    Text2->setText(QStringLiteral("取系统信息成功"));
  });
}

void Form1::lblNUM_Change() {
  trapErrors(QStringLiteral("lblNUM_Change(Form1)"), [&] {
    const SerialNumberFields f = lblNUM_ChangeCore(lblNUM->text(), txtPD_Tag->text());
    if (!f.applies) return;
    txtDeviceType->setEditText(f.modelText);
    txtSeries->setText(f.series);
    // The date parts that the decoder accepted, set at once: a day that the
    // control's month would not hold never stands in between.
    if (f.year) {
      const QDate current = datePicker->date();
      const int month = f.month.value_or(current.month());
      const int day = f.day.value_or(std::min(current.day(), QDate(*f.year, month, 1).daysInMonth()));
      const QDate date(*f.year, month, day);
      if (!date.isValid()) throw TrappedError::invalidPropertyValue();
      datePicker->setDate(date);
    }
  }, LogFile::System);
}

void Form1::showSysInfoRecord(const SysInfoExtras& extras) {
  applySysInfoExtras(*this, extras);
  // A record that ended before its end is not shown.
  if (!extras.complete) return;
  ShowSysInfo();
  // A record without the version byte (the network's) leaves no other
  // device's version on show.
  if (!extras.versionRead) lblVersion->clear();
  // The network's record carries the AQ engineering calibration, which the
  // serial type read brings: the boxes show the device's values, so that a
  // parameter write sends them back unchanged.
  if (extras.aqCalibrationRead) {
    const int aqMax = std::min<int>(device_.AqMaxIndex, static_cast<int>(txt_AQjust.size()) - 1);
    for (int i = 0; i <= aqMax; ++i)
      txt_AQjust[i]->setText(QString::number(device_.SysInfo.AqCalibration[static_cast<size_t>(i)]));
  }
}

}  // namespace qlnf
