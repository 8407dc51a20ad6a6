#pragma once
// The texts the device's serial number and device ID are made of, shared by
// the system-information display and the parameter write.
#include <QString>

namespace qlnf {

// Serial-number text: model id in decimal, year (four digits), month and day
// (two digits each), then the series: the last four characters of "0000"
// followed by the series text (12345 gives 2345, 12 gives 0012).
QString SerialNumberText(int modelId, int year, int month, int day, const QString& seriesText);

// Device ID: the serial-number text left-filled with "0" to 32 characters.
QString DeviceIdText(const QString& serialNumberText);

}  // namespace qlnf
