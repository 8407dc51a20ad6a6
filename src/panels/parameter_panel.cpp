#include "panels/parameter_panel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <vector>

#include "common/control_array.h"
#include "common/device_configuration.h"
#include "common/device_record.h"
#include "common/device_system_info.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/operator_modes.h"
#include "common/serial_number_text.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "controls/window_frames.h"
#include "link/link_control.h"
#include "panels/aq_type_panel.h"
#include "panels/mac_gateway_panel.h"
#include "panels/panel_services.h"
#include "panels/panel_support.h"
#include "panels/sensor_panel.h"
#include "platform/dialogs.h"

namespace qlnf {

namespace {

const QString kSettingStatus = QStringLiteral("正在设置系统信息，请稍候");

void refuse(Dialogs& dialogs, const QString& text) { dialogs.messageOk(QStringLiteral("提示"), text, MsgIcon::Warning); }

bool isVoltageOrCurrentRange(uint8_t code) { return code == 24 || code == 25; }

}  // namespace

void ParameterPanel::cmdGetSys_Click() {
  trapErrors(QStringLiteral("cmdGetSys_Click(Form1)"), [&] {
    const DeviceAreas& d = s_.device;
    if (s_.transport.serial) {
      // Pushed so that the run starts with the calibration tables and the
      // identity, and ends with the AI reads.
      if (d.deviceConfig.AiMaxIndex >= 0) pushCommands(s_, {8, 9, 62, 50});
      if (d.deviceConfig.AqMaxIndex >= 0) pushCommands(s_, {35, 39});
      pushCommands(s_, {37, 75, 13, 1, 15});
      if (d.deviceConfig.AiMaxIndex >= 0) pushCommands(s_, {3, 2});
    } else if (s_.transport.network) {
      // Each network read does nothing by itself on a device without the
      // channels it concerns.
      pushCommands(s_, {8, 28, 25, 75, 3, 23, 12, 63, 181, 1, 101, 15, 50});
      // The identity read of this script shows the device's identity.
      d.deviceRecord.PdTagToPayload = 0;
    }
  });
}

void ParameterPanel::rebuildSerialNumberAndDeviceId() {
  const DeviceAreas& d = s_.device;
  if (d.deviceInfo.DeviceTypeCode != 0) {
    // The new number runs its decoder, which rewrites the series box with
    // the number's last four digits; an edit of that box is still the
    // operator's and must reach the device.
    const bool seriesEdited = basic_.txtSeries->isModified();
    const QDate date = production_.datePicker->date();
    basic_.lblNUM->setText(
        SerialNumberText(d.deviceConfig.ModelId, date.year(), date.month(), date.day(), basic_.txtSeries->text()));
    if (seriesEdited) basic_.txtSeries->setModified(true);
  }
  basic_.txtDevID->setText(DeviceIdText(basic_.lblNUM->text()));
}

bool ParameterPanel::takeChannelValues() {
  const DeviceAreas& d = s_.device;
  if (d.deviceConfig.AiMaxIndex >= 0) {
    // Every box is checked before a sensor type is taken: a refused box
    // leaves the tables as they were.
    for (int i = 0; i < 16; ++i) {
      if (!d.deviceConfig.inChannelSet(i)) continue;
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
      if (!d.deviceConfig.inChannelSet(i)) continue;
      const int type = controlAt(ai_.ChnlSensor, i)->currentIndex();
      if (type >= 0) d.deviceInfo.SensorTypes[i] = static_cast<uint8_t>(type);
    }
  }
  if (d.deviceConfig.AqMaxIndex >= 0) {
    for (int i = 0; i <= d.deviceConfig.AqMaxIndex && i < 8; ++i) {
      // The leading number of the box; a value that does not fit the
      // device's 16-bit field is refused rather than cut to its low bits.
      const double value = roundHalfEven(leadingNumber(controlAt(aqAdjust_.txt_AQjust, i)->text().trimmed()));
      if (!(value >= -32768 && value <= 32767)) {
        refuse(s_.dialogs, numbered(i, u"号AQ工程校准值超出范围!"));
        return false;
      }
      d.deviceInfo.AqCalibration[i] = static_cast<int16_t>(value);
    }
  }
  return true;
}

void ParameterPanel::cmdSetPara_Click() {
  trapErrors(QStringLiteral("cmdSetPara_Click(Form1)"), [&] {
    const DeviceAreas& d = s_.device;
    LinkControl& link = s_.link;
    const qsizetype hardwareDigits = basic_.txthardwarenum->text().size();
    if (hardwareDigits != 14 && hardwareDigits != 15) {
      s_.dialogs.messageOk(applicationTitle(), QStringLiteral("硬件版号位数不正确"));
      return;
    }
    rebuildSerialNumberAndDeviceId();
    if (!takeChannelValues()) return;
    if (!CheckParam()) {
      s_.dialogs.messageOk(applicationTitle(), QStringLiteral("部分参数为空，不能写入！请核查后再操作"));
      return;
    }
    if (!changeParameter_()) return;

    if (s_.transport.serial) {
      // Written from slot 0 up; the top (4) runs first: the parameters, the
      // identity, the alarm limits, the mixed zero/full points, then the
      // read-backs down to the poll.
      std::vector<int16_t> script{13, 1, 15};
      if (d.deviceConfig.AiMaxIndex >= 0) {
        script.push_back(8);
        bool mixed = false;
        for (int i = 0; i <= d.deviceConfig.AiMaxIndex && i < 16; ++i)
          mixed = mixed || isVoltageOrCurrentRange(d.deviceInfo.SensorTypes[i]);
        if (mixed) script.push_back(90);
        script.push_back(51);
      }
      script.push_back(17);
      script.push_back(4);
      link.replaceCommandStack(script, QStringLiteral("cmdSetPara_Click(Form1)"));
      if (d.deviceConfig.AqMaxIndex >= 0) aqType_.bt_WriteAQType_Click();
    } else if (s_.transport.network) {
      link.replaceCommandStack({100, 101, 4}, QStringLiteral("cmdSetPara_Click(Form1)"));
      aqType_.bt_WriteAQType_Click();
      pushCommands(s_, {51});
      // No identity write follows: the identity read at the end of the
      // script shows what the device holds after the write.
      d.deviceRecord.PdTagToPayload = 0;
    }
    sensor_.Command3_Click();
    macGateway_.bt_NetGate_Click();
    s_.setStatus(kSettingStatus);
  });
}

bool ParameterPanel::cmdSetPara_Vk() {
  bool queued = false;
  trapErrors(QStringLiteral("cmdSetPara_Vk(Form1)"), [&] {
    const DeviceAreas& d = s_.device;
    LinkControl& link = s_.link;
    rebuildSerialNumberAndDeviceId();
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
      aqType_.bt_WriteAQType_Click();
      if (d.deviceConfig.AqMaxIndex >= 0) d.operatorModes.AqZeroFullWritePending = -1;
      bool mixed = d.deviceInfo.DeviceTypeCode == 23;
      for (int i = 0; i <= 12; ++i) mixed = mixed || isVoltageOrCurrentRange(d.deviceInfo.SensorTypes[i]);
      if (mixed) pushCommands(s_, {90});
      pushCommands(s_, {51});
    } else if (s_.transport.network) {
      link.replaceCommandStack({100, 7, 6, 101, 4, 102, 101}, QStringLiteral("cmdSetPara_Vk(Form1)"));
      aqType_.bt_WriteAQType_Click();
      if (d.deviceConfig.AqMaxIndex >= 0) d.operatorModes.AqZeroFullWritePending = -1;
      pushCommands(s_, {51});
      // The first identity read keeps the block for the identity write.
      d.deviceRecord.PdTagToPayload = -1;
    }
    sensor_.Command3_Click();
    macGateway_.bt_MAC_Click();
    s_.setStatus(kSettingStatus);
    queued = true;
  });
  return queued;
}

bool ParameterPanel::CheckParam() {
  const DeviceAreas& d = s_.device;
  std::vector<const QLineEdit*> required{basic_.txtSeries,    basic_.txtModuleAddr,          basic_.uPortTxt,
                                         basic_.cpuTxt,       basic_.txtDIPrevent,           basic_.ScanCtrl,
                                         basic_.ScanInterval, controlAt(ports_.txtSubErr, 0)};
  auto empty = [](const std::vector<const QLineEdit*>& boxes) {
    for (const QLineEdit* box : boxes)
      if (box->text().isEmpty()) return true;
    return false;
  };
  if (empty(required)) return false;
  if (d.deviceConfig.AiMaxIndex >= 0 && ai_.ComboCold->currentText().isEmpty()) return false;

  // Ports 1 and 2; port 3's fields are not required.
  required = {controlAt(ports_.txtSubcommIntv, 0), controlAt(ports_.txt_RSDataTime, 0),
              controlAt(ports_.txtSubWaitTime, 0), controlAt(ports_.txtSubErr, 1),
              controlAt(ports_.txtSubcommIntv, 1), controlAt(ports_.txt_RSDataTime, 1),
              controlAt(ports_.txtSubWaitTime, 1)};
  for (int i = 0; i <= d.deviceConfig.AiMaxIndex; ++i) {
    required.push_back(controlAt(ai_.prjTxt, i));
    required.push_back(controlAt(ai_.txt_AIUp, i));
    required.push_back(controlAt(ai_.txt_AIDown, i));
  }
  for (int i = 0; i <= d.deviceConfig.AqMaxIndex; ++i) required.push_back(controlAt(aqAdjust_.txt_AQjust, i));
  for (QLineEdit* box : ethernet_.txt_MAC) required.push_back(box);
  for (QLineEdit* box : ethernet_.txtIp) required.push_back(box);
  return !empty(required);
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
    if (s_.device.deviceConfig.AiMaxIndex < 0) return;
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
