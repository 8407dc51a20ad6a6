/*
 * Builds the serial-number and device-ID texts from zero-padded decimal fields.
 */
#include "common/serial_number_text.h"

namespace qlnf {

QString SerialNumberText(int modelId, int year, int month, int day, const QString& seriesText) {
  // Pads to at least two digits: 3 becomes "03", while 123 stays three digits.
  auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
  return QString::number(modelId) + QString::number(year).rightJustified(4, u'0') + two(month) + two(day) +
         (QStringLiteral("0000") + seriesText).right(4);
}

QString DeviceIdText(const QString& serialNumberText) { return serialNumberText.rightJustified(32, u'0'); }

}  // namespace qlnf
