#include "panels/parameter_panel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <algorithm>
#include <vector>

#include "commands/sysparam_window.h"

#include "common/control_array.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/operator_message.h"
#include "common/serial_number_text.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "controls/window_frames.h"
#include "link/link_control.h"
#include "panels/panel_services.h"
#include "panels/panel_support.h"
#include "platform/dialogs.h"

namespace qlnf {

namespace {

const QString kSettingStatus = QStringLiteral("正在设置系统信息，请稍候");
// The identity write the network parameter write queues (cmdSetPara_Vk).
constexpr int16_t kNetworkIdentityWrite = 102;
constexpr int16_t kNetworkAqZeroFullRead = 15;

void refuse(Dialogs& dialogs, const QString& text) { dialogs.messageOk(QStringLiteral("提示"), text, MsgIcon::Warning); }

bool isVoltageOrCurrentRange(uint8_t code) { return code == 24 || code == 25; }

}  // namespace

void ParameterPanel::cmdGetSys_Click() {
  trapErrors(QStringLiteral("cmdGetSys_Click(Form1)"), [&] {
    DeviceState& d = s_.device;
    if (s_.transport.serial) {
      // Pushed so that the run starts with the calibration tables and the
      // identity, and ends with the AI reads.
      if (d.AiMaxIndex >= 0) pushCommands(s_, {8, 9, 62, 50});
      if (d.AqMaxIndex >= 0) pushCommands(s_, {35, 39});
      pushCommands(s_, {37, 75, 13, 1, 15});
      if (d.AiMaxIndex >= 0) pushCommands(s_, {3, 2});
    } else if (s_.transport.network) {
      // Each network read does nothing by itself on a device without the
      // channels it concerns.
      // While the parameter write's identity write waits, its own identity
      // read, flagged, is to fetch the block it sends back, and its
      // read-back after it shows the identity. A read of the identity now
      // would take that block or put the device's PD tag back into the box
      // the write sends.
      const bool identityWriteWaits = s_.link.commandQueued(kNetworkIdentityWrite);
      if (identityWriteWaits)
        pushCommands(s_, {8, 28, 25, 75, 3, 23, 12, 63, 181, 1});
      else
        pushCommands(s_, {8, 28, 25, 75, 3, 23, 12, 63, 181, 1, 101});
      // The AQ zero/full read asks for the whole table (index 0), whatever
      // the command before it leaves in RequestIndex: its reply fills the
      // boxes "写零点" and "写满度" send.
      if (s_.link.commandStackFull()) throw TrappedError::subscript();
      s_.link.pushCommand(kNetworkAqZeroFullRead, 0);
      pushCommands(s_, {50});
      // The identity read of this script shows the device's identity.
      if (!identityWriteWaits) d.PdTagToPayload = 0;
    }
  });
}

bool ParameterPanel::seriesWritable() {
  // The serial number pads the series with zeros on the left, so a typed
  // series without a number ("x12" becomes "0x12") would be read as 0 once
  // the number is rebuilt: it is refused before, as one out of range is.
  QLineEdit* series = basic_.txtSeries;
  if (!series->isModified()) return true;
  bool number = false;
  try {
    number = leadingNumberIfAny(series->text()).has_value();
  } catch (const TrappedError&) {
    number = true;  // too large: the range check names it
  }
  if (number) return true;
  const OperatorMessage m = fieldRefusal(QStringLiteral("序列号"), QStringLiteral("-65535～65535"));
  s_.dialogs.messageOk(m.title, m.text, m.icon);
  series->setFocus();
  return false;
}

void ParameterPanel::rebuildSerialNumberAndDeviceId() {
  const DeviceState& d = s_.device;
  if (d.SysInfo.DeviceTypeCode != 0) {
    // The new number runs its decoder, which rewrites the series box with
    // the number's last four digits; an edit of that box is still the
    // operator's and must reach the device.
    const bool seriesEdited = basic_.txtSeries->isModified();
    const QDate date = production_.datePicker->date();
    basic_.lblNUM->setText(
        SerialNumberText(d.ModelId, date.year(), date.month(), date.day(), basic_.txtSeries->text()));
    if (seriesEdited) basic_.txtSeries->setModified(true);
  }
  basic_.txtDevID->setText(DeviceIdText(basic_.lblNUM->text()));
}

bool ParameterPanel::takeChannelValues() {
  DeviceState& d = s_.device;
  if (d.AiMaxIndex >= 0) {
    // Every box is checked before a sensor type is taken: a refused box
    // leaves the tables as they were.
    for (int i = 0; i < 16; ++i) {
      if (!d.inChannelSet(i)) continue;
      const QString text = controlAt(ai_.prjTxt, i)->text();
      // Decimal only, as the calibration block's builder reads it.
      if (!isDecimalNumber(text)) {
        refuse(s_.dialogs, numbered(i, u"号工程校准值错误！"));
        return false;
      }
      const int32_t value = toInt32(strictDecimal(text));
      if (value < -32768 || value > 32767) {
        refuse(s_.dialogs, numbered(i, u"号工程校准值超出范围!"));
        return false;
      }
    }
    for (int i = 0; i < 16; ++i) {
      if (!d.inChannelSet(i)) continue;
      const int type = controlAt(ai_.ChnlSensor, i)->currentIndex();
      if (type >= 0) d.SysInfo.SensorTypes[i] = static_cast<uint8_t>(type);
    }
  }
  if (d.AqMaxIndex >= 0) {
    for (int i = 0; i <= d.AqMaxIndex && i < 8; ++i) {
      // An empty box is left to the required-field check, which names it.
      QLineEdit* box = controlAt(aqAdjust_.txt_AQjust, i);
      if (box->text().isEmpty()) continue;
      const auto value = aqCalibrationIn(s_, box, i);
      if (!value) return false;
      d.SysInfo.AqCalibration[i] = *value;
    }
  }
  return true;
}

bool ParameterPanel::alarmLimitsWritable() {
  const DeviceConfiguration& config = s_.device;
  if (config.AiMaxIndex < 0) return true;
  // The channels whose limits the device reports and the limit write sends
  // back (0..AiMaxIndex; the boxes stop at channel 12). A box with no
  // leading number would go out as 0, one out of range would stop the
  // write half way: both are refused before anything is queued.
  for (int i = 0; i <= std::min<int>(config.AiMaxIndex, 12); ++i) {
    for (const bool upper : {true, false}) {
      QLineEdit* box = controlAt(upper ? ai_.txt_AIUp : ai_.txt_AIDown, i);
      std::optional<double> value;
      try {
        value = leadingDecimalIfAny(box->text());
      } catch (const TrappedError&) {
        value.reset();
      }
      if (value && roundHalfEven(*value) >= -32768 && roundHalfEven(*value) <= 32767) continue;
      const OperatorMessage m =
          fieldRefusal(QStringLiteral("%1路AI报警%2").arg(i).arg(upper ? QStringLiteral("上限") : QStringLiteral("下限")),
                       QStringLiteral("-32768～32767"));
      s_.dialogs.messageOk(m.title, m.text, m.icon);
      box->setFocus();
      return false;
    }
  }
  return true;
}

void ParameterPanel::cmdSetPara_Click() {
  trapErrors(QStringLiteral("cmdSetPara_Click(Form1)"), [&] {
    DeviceState& d = s_.device;
    LinkControl& link = s_.link;
    const qsizetype hardwareDigits = basic_.txthardwarenum->text().size();
    if (hardwareDigits != 14 && hardwareDigits != 15) {
      s_.dialogs.messageOk(applicationTitle(), QStringLiteral("硬件版号位数不正确"));
      return;
    }
    if (!seriesWritable()) return;
    rebuildSerialNumberAndDeviceId();
    if (!takeChannelValues()) return;
    if (const std::optional<RequiredField> empty = firstEmptyField()) {
      // The operator is told which box it is and put into it.
      s_.dialogs.messageOk(applicationTitle(), QStringLiteral("部分参数为空，不能写入！请核查后再操作\n") +
                                                   empty->frame + QStringLiteral("：") + empty->label);
      if (empty->control->isVisible()) empty->control->setFocus();
      return;
    }
    if (!alarmLimitsWritable()) return;
    if (!changeParameter_()) return;

    // What the window holds now is what goes to the device: a read still on
    // the line (one of "取参数"'s, say) would put the device's old values
    // back into the window and SysInfo before the writes read them.
    link.supersedeRequestsInFlight();
    if (s_.transport.serial) {
      // Written from slot 0 up; the top (4) runs first: the parameters, the
      // identity, the alarm limits, the mixed zero/full points, then the
      // read-backs down to the poll.
      std::vector<int16_t> script{13, 1, 15};
      if (d.AiMaxIndex >= 0) {
        script.push_back(8);
        bool mixed = false;
        for (int i = 0; i <= d.AiMaxIndex && i < 16; ++i)
          mixed = mixed || isVoltageOrCurrentRange(d.SysInfo.SensorTypes[i]);
        if (mixed) script.push_back(90);
        script.push_back(51);
      }
      script.push_back(17);
      script.push_back(4);
      link.replaceCommandStack(script, QStringLiteral("cmdSetPara_Click(Form1)"));
      if (d.AqMaxIndex >= 0) parts_.writeAqTypes();
    } else if (s_.transport.network) {
      link.replaceCommandStack({100, 101, 4}, QStringLiteral("cmdSetPara_Click(Form1)"));
      parts_.writeAqTypes();
      pushCommands(s_, {51});
      // No identity write follows: the identity read at the end of the
      // script shows what the device holds after the write.
      d.PdTagToPayload = 0;
    }
    parts_.writeSensorTypes();
    parts_.writeGateway();
    s_.setStatus(kSettingStatus);
  });
}

bool ParameterPanel::cmdSetPara_Vk() {
  bool queued = false;
  trapErrors(QStringLiteral("cmdSetPara_Vk(Form1)"), [&] {
    DeviceState& d = s_.device;
    LinkControl& link = s_.link;
    if (!seriesWritable()) return;
    rebuildSerialNumberAndDeviceId();
    if (!alarmLimitsWritable()) return;
    if (!changeParameter_()) return;

    // The callers queue the AQ zero/full pair themselves; the flag makes the
    // first of it write the zero values and the second the full-scale ones.
    // Without AQ channels nothing would use it up, and a flag left set would
    // turn a later zero output into a stored write.
    //
    // What the window holds now is what goes to the device: a read still on
    // the line would put the device's old values back into the window and
    // SysInfo before the writes read them.
    link.supersedeRequestsInFlight();
    if (s_.transport.serial) {
      link.replaceCommandStack({13, 8, 7, 6, 4, 15, 17}, QStringLiteral("cmdSetPara_Vk(Form1)"));
      parts_.writeAqTypes();
      if (d.AqMaxIndex >= 0) d.AqZeroFullWritePending = -1;
      bool mixed = d.SysInfo.DeviceTypeCode == 23;
      for (int i = 0; i <= 12; ++i) mixed = mixed || isVoltageOrCurrentRange(d.SysInfo.SensorTypes[i]);
      if (mixed) pushCommands(s_, {90});
      pushCommands(s_, {51});
    } else if (s_.transport.network) {
      link.replaceCommandStack({100, 7, 6, 101, 4, 102, 101}, QStringLiteral("cmdSetPara_Vk(Form1)"));
      parts_.writeAqTypes();
      if (d.AqMaxIndex >= 0) d.AqZeroFullWritePending = -1;
      pushCommands(s_, {51});
      // The first identity read keeps the block for the identity write.
      d.PdTagToPayload = -1;
    }
    parts_.writeSensorTypes();
    parts_.writeMac();
    s_.setStatus(kSettingStatus);
    queued = true;
  });
  return queued;
}

bool ParameterPanel::CheckParam() { return !firstEmptyField(); }

std::optional<ParameterPanel::RequiredField> ParameterPanel::firstEmptyField() {
  const DeviceState& d = s_.device;
  // Each box with the frame it sits in and the caption the window shows
  // beside it (port 2 has none of its own: its rows are port 1's).
  std::vector<RequiredField> required;
  auto add = [&](QWidget* control, const QString& label) {
    const auto* frame = qobject_cast<const QGroupBox*>(control->parentWidget());
    required.push_back({control, frame ? frame->title() : QString(), label});
  };
  add(basic_.txtSeries, QStringLiteral("序列号"));
  add(basic_.txtModuleAddr, QStringLiteral("软地址"));
  add(basic_.uPortTxt, QStringLiteral("UDP端口"));
  add(basic_.cpuTxt, QStringLiteral("CPU类型"));
  add(basic_.txtDIPrevent, QStringLiteral("防抖时间"));
  add(basic_.ScanCtrl, QStringLiteral("扫描控制"));
  add(basic_.ScanInterval, QStringLiteral("扫描间隔"));
  add(controlAt(ports_.txtSubErr, 0), QStringLiteral("错误数"));
  if (d.AiMaxIndex >= 0) add(ai_.ComboCold, QStringLiteral("温度补偿"));
  // Ports 1 and 2; port 3's fields are not required.
  add(controlAt(ports_.txtSubcommIntv, 0), QStringLiteral("通讯间隔"));
  add(controlAt(ports_.txt_RSDataTime, 0), QStringLiteral("数据包间隔ms"));
  add(controlAt(ports_.txtSubWaitTime, 0), QStringLiteral("等待时间"));
  add(controlAt(ports_.txtSubErr, 1), QStringLiteral("错误数"));
  add(controlAt(ports_.txtSubcommIntv, 1), QStringLiteral("通讯间隔"));
  add(controlAt(ports_.txt_RSDataTime, 1), QStringLiteral("数据包间隔ms"));
  add(controlAt(ports_.txtSubWaitTime, 1), QStringLiteral("等待时间"));
  for (int i = 0; i <= d.AiMaxIndex; ++i) {
    const QString channel = QStringLiteral("通道%1").arg(i);
    add(controlAt(ai_.prjTxt, i), channel + QStringLiteral("工程校准"));
    add(controlAt(ai_.txt_AIUp, i), channel + QStringLiteral("报警上限"));
    add(controlAt(ai_.txt_AIDown, i), channel + QStringLiteral("报警下限"));
  }
  for (int i = 0; i <= d.AqMaxIndex; ++i)
    add(controlAt(aqAdjust_.txt_AQjust, i), QStringLiteral("AQ%1").arg(i));
  for (int k = 0; k < ethernet_.txt_MAC.size(); ++k)
    add(ethernet_.txt_MAC[k], QStringLiteral("MAC第%1段").arg(k + 1));
  for (int k = 0; k < ethernet_.txtIp.size(); ++k)
    add(ethernet_.txtIp[k], QStringLiteral("IP地址第%1段").arg(k + 1));

  for (const RequiredField& field : required) {
    const auto* list = qobject_cast<const QComboBox*>(field.control);
    const QString text = list ? list->currentText() : static_cast<const QLineEdit*>(field.control)->text();
    if (text.isEmpty()) return field;
  }
  return std::nullopt;
}

void ParameterPanel::Combo9_Click(int16_t Index) {
  QComboBox* baud = ports_.Combo9.value(Index);
  QLineEdit* interval = ports_.txt_RSDataTime.value(Index);
  if (!baud || !interval) return;
  // Default packet interval of the port's baud rate, in milliseconds.
  static const char* const kIntervals[] = {"32", "16", "8", "4"};
  const int position = baud->currentIndex();
  interval->setText(QString::fromLatin1(position >= 0 && position < 4 ? kIntervals[position] : "2"));
}

void ParameterPanel::ComboADFilter_Click() {
  trapErrors(QStringLiteral("ComboADFilter_Click(Form1)"), [&] {
    if (s_.device.AiMaxIndex < 0) return;
    const int choice = ai_.ComboADFilter->currentIndex();
    if (choice != 0 && choice != 1) return;
    // The filter lengthens the settling time: each choice has its own list.
    QComboBox* shown = choice == 0 ? ai_.ComboADRate : ai_.ComboADRate1;
    QComboBox* hidden = choice == 0 ? ai_.ComboADRate1 : ai_.ComboADRate;
    shown->setVisible(true);
    shown->setEnabled(true);
    hidden->setVisible(false);
    hidden->setEnabled(false);
  });
}

void ParameterPanel::RestoreParamAndGetSys() {
  trapErrors(QStringLiteral("RestoreParamAndGetSys(Form1)"), [&] {
    cmdGetSys_Click();
    // The restore runs first, the read-all after it.
    pushCommands(s_, {56});
  });
}

void ParameterPanel::SaveSysParam() {
  trapErrors(QStringLiteral("SaveSysParam(Form1)"), [&] { pushCommands(s_, {55}); });
}

}  // namespace qlnf
