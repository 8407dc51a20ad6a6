#pragma once
// The device's parameter set as the main window shows it and the shared
// state holds it: what the mirror file and the upload text are written
// from. The window side fills it; the writers read nothing else, so they
// are tested without a window.
#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>
#include <optional>

#include "common/aq_verify_texts.h"

namespace qlnf {

// A list box as shown: its position (-1 none) and its text.
struct ShownEntry {
  int index = -1;
  QString text;
};

struct PortParameters {
  QString parity, dataBits, stopBits, baudRate, protocol, masterSlave;  // shown entries
  QString errorCount, commInterval, waitTime, packetInterval;          // box texts
};

struct ParameterSnapshot {
  // Identity: lblNUM, txthardwarenum, txtSeries, lblVersion, txtModuleAddr,
  // txt_HardAddr, txtInnerVersion, txtDevID, txtPD_Tag; txtDeviceType.
  QString serialNumber, hardwareNumber, series, version, moduleAddress, hardAddress, innerVersion;
  QString deviceId, pdTag;
  QString modelText;
  uint8_t deviceTypeCode = 0;
  QString mainVersionText, bootVersionText;  // the device's, as the upload reports them

  std::array<QString, 4> ip;   // txtIp
  std::array<QString, 6> mac;  // txt_MAC

  int serialPortCount = 0;            // 0 to 3
  std::array<PortParameters, 3> ports;

  // General settings: txtCellPressure, txtPallTime, ComboCold, ComboADFilter,
  // txtDIPrevent. conversionRate is the shown entry of whichever rate box is
  // visible, none when neither is.
  QString batteryVoltage, stbWidth, coldJunction, adFilter, diDebounce;
  std::optional<QString> conversionRate;
  int16_t ioProtection = 0;

  QDate productionDate;  // datePicker
  QTime productionTime;  // timePicker

  QString udpPort, scanControl, scanInterval;  // uPortTxt, ScanCtrl, ScanInterval

  // Device configuration.
  int aiMaxIndex = -1, extraAiStart = 0, extraAiCount = 0, aqMaxIndex = -1;

  // AI channels: prjTxt, txt_LeiCkeck, ChnlDis(n), ChnlDis(16+n),
  // ChnlDis(32+n), ChnlSensor, the captions of cmdChnlEnable, txt_AIUp,
  // txt_AIDown; the mixed-kind tables and the reference.
  std::array<QString, 16> aiEngineering, aiLive, aiZero, aiFull, aiEnabled;
  std::array<QString, 13> aiInternal, aiUpperAlarm, aiLowerAlarm;
  std::array<ShownEntry, 16> sensor;
  std::array<int32_t, 16> voltageZero{}, voltageFull{}, currentZero{}, currentFull{};
  int32_t aiZeroFullReference = 0;

  // AQ channels: ComboType2, txt_AQM (zero 0-7, full 8-15), txt_AQV (same),
  // txt_AQjust, and the station's verification results in the order
  // 0mA, 10mA, 20mA, 0V, 10V, 20V, DQ low, DQ high.
  std::array<QString, 8> aqType, aqEngineering;
  std::array<QString, 16> aqCurrent, aqVoltage;
  std::array<AqVerifyTexts, 8> aqVerify;

  // AI channel n takes part in the channel loops.
  bool inChannelSet(int n) const {
    return n <= aiMaxIndex || (n >= extraAiStart && n < extraAiStart + extraAiCount);
  }
};

}  // namespace qlnf
