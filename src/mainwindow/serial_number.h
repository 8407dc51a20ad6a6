#pragma once
// The device serial number: a text of 14 or 15 digits that joins the model
// id of the device-model table (2 or 3 digits), the production date YYYYMMDD
// and a four-digit series. The system-information display builds it (and
// the 32-character device ID from it); the decoder splits it again into the
// model text, the series and the production date.
#include <QString>
#include <cstdint>
#include <optional>

#include "common/serial_number_text.h"

namespace qlnf {

// Range of the production-date control; a year outside it is refused.
constexpr int kProductionDateMinYear = 1601;
constexpr int kProductionDateMaxYear = 9999;

// What the decoder puts into the window. With `applies` false (a text that
// is neither 14 nor 15 characters long) nothing changes. Otherwise the model
// text and the series are set, then the date control takes the year, the
// month and the day in this order; the first part it refuses ends the decode
// (that part and the ones after it are absent) after one line in
// "QWSystem.ini" naming lblNUM_Change(Form1).
struct SerialNumberFields {
  bool applies = false;
  QString modelText;           // txtDeviceType
  QString series;              // txtSeries: the last four characters
  std::optional<int> year;     // datePicker, in this order
  std::optional<int> month;
  std::optional<int> day;
  bool refused = false;        // a date part was refused (and logged)
};

// The model text of a type code, compared as text: two-digit codes for
// 14-character numbers, three-digit codes for 15-character ones. Empty when
// the table has no such code.
QString ModelTextOfTypeCode(const QString& typeCode);

// The decoder (the change handler of lblNUM) as a pure function of the new
// text and the PD tag in txtPD_Tag.
SerialNumberFields lblNUM_ChangeCore(const QString& serialNumber, const QString& pdTag);

}  // namespace qlnf
