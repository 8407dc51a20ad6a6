#pragma once
// The system parameters as the main window holds them, and ChangeParameter:
// the window's texts and list positions gathered into SysInfo before a
// parameter write. The window glue fills SysParamWindow from its controls
// (member names are the controls' names; list positions are -1 when the
// list has no selection) and applies the result.
#include <QString>
#include <array>
#include <cstdint>

#include "common/device_record.h"
#include "common/device_system_info.h"
#include "common/operator_message.h"

namespace qlnf {

// List positions of one serial port's frame; -1 = no selection.
struct PortLists {
  int parity = -1;       // Combo6: 0 无校验, 1 奇校验, 2 偶校验, 3 Space校验, 4 Mark校验
  int dataBits = -1;     // Combo7: 0 8位, 1 7位
  int stopBits = -1;     // Combo8: 0 1位, 1 2位
  int baud = -1;         // Combo9: 0 1200bps .. 12 3.75M bps
  int protocol = -1;     // Combo10: 0 Debug .. 7 MPI, 8 IO
  int masterSlave = -1;  // ComboMS: 0 从, 1 主
};

// The serial-port word: low byte bits 7-6 parity (00 none, 01 odd, 10 even,
// 11 space or mark), bit 5 seven data bits, bit 4 two stop bits, bits 3-0
// baud position; high byte the protocol code (positions 0..7, "IO" as 13)
// plus 0x10 for Mark parity.
//
// With a parity chosen the configuration byte is built anew from the chosen
// lists. With none chosen the previous parity (and its Mark flag) stays and
// each chosen list replaces its own bits, so a changed baud rate or data
// width never mixes with the old one. A protocol list without selection
// keeps the previous protocol byte.
uint16_t EncodeSerialPortWord(uint16_t previous, const PortLists& lists);
// The reader of the system-information display: parity 3 with the Mark flag
// reads 4, protocol 13 reads 8 (other codes as they are); masterSlave -1.
PortLists DecodeSerialPortWord(uint16_t word);

struct ProductionPickers {  // datePicker and timePicker
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct SysParamWindow {
  // frame "基本信息" and the IP boxes
  QString txtModuleAddr, txtSeries;
  // The operator typed in the series box. The box shows only the last four
  // digits of the device's number, so an untouched box must not be written
  // back in place of a number above 9999 or below 0.
  bool txtSeriesEdited = true;
  std::array<QString, 4> txtIp;
  QString txtDIPrevent, uPortTxt, cpuTxt, ScanCtrl, ScanInterval;
  ProductionPickers production;
  // A/D and cold junction (list positions)
  int ComboADFilter = -1, ComboADRate = -1, ComboADRate1 = -1, ComboCold = -1;
  // serial ports 1..3 (index 0..2)
  std::array<PortLists, 3> ports;
  std::array<QString, 3> txtSubErr, txtSubcommIntv, txtSubWaitTime, txt_RSDataTime;
  // read only by the long record
  std::array<QString, 6> txt_MAC;
  std::array<QString, 16> prjTxt;
  std::array<QString, 13> txt_AIUp, txt_AIDown;
  std::array<int, 8> ComboType2{-1, -1, -1, -1, -1, -1, -1, -1};
  QString txtDevID, txtPD_Tag;
};

// The refusal of a value that does not fit its field: "<field>应为<range>之间
// 的数值，参数未写入", title "提示", exclamation icon.
OperatorMessage fieldRefusal(const QString& field, const QString& range);

struct ChangeParameterResult {
  bool ok = false;
  DeviceSystemInfo info;                  // the gathered record; apply it only when ok
  std::array<bool, 3> masterSlaveSetToSlave{};  // ComboMS(k) had no selection: select "从"
  QString field;                          // the refused field (when not ok)
  OperatorMessage message;                // to show (when not ok)
};

// The transport a parameter write goes over decides its record: the serial
// record of a three-port device carries port 3's packet interval and
// counters, the network records carry ports 1 and 2 only.
enum class ParameterRecordForm { Serial, Network };

// ChangeParameter without its window: the texts in, the gathered SysInfo or
// a refusal out. A refusal changes nothing; the caller shows the message and
// queues no write. Besides the fields that go into SysInfo it checks the
// port-2 boxes (and, in the serial record of a three-port device, port 3's)
// that the parameter records read, so that a write never fails later for
// one of them; a box the record does not carry is not checked.
// `aiMaxIndex` < 0: the A/D byte is not gathered.
ChangeParameterResult ChangeParameterCore(const SysParamWindow& window, const DeviceSystemInfo& current,
                                          int16_t aiMaxIndex, ParameterRecordForm record = ParameterRecordForm::Serial);

}  // namespace qlnf
