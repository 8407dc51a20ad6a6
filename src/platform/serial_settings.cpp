/*
 * Converts between the settings text and SerialSettings. Parsing checks the four comma fields in
 * order and returns nothing at the first bad one. Writing rebuilds the canonical text, so a parsed
 * text written back comes out normalised: " 9600 , e ,8, 1 " gives "9600,E,8,1".
 */
#include "platform/serial_settings.h"

#include <QStringList>

namespace qlnf {

std::optional<SerialSettings> parseSerialSettings(const QString& text) {
  const QStringList f = text.split(QLatin1Char(','));
  if (f.size() != 4) return std::nullopt;
  SerialSettings s;

  bool ok = false;
  const QString baud = f[0].trimmed();
  // Only digits pass, so "+9600" is refused here even though toInt would accept the sign.
  for (QChar c : baud)
    if (!c.isDigit()) return std::nullopt;
  s.baud = baud.toInt(&ok);
  if (!ok || s.baud <= 0) return std::nullopt;

  const QString parity = f[1].trimmed().toUpper();
  if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity[0])) return std::nullopt;
  s.parity = parity[0].toLatin1();

  const QString data = f[2].trimmed();
  if (data.size() != 1 || data[0] < QLatin1Char('5') || data[0] > QLatin1Char('8')) return std::nullopt;
  s.dataBits = data[0].digitValue();

  const QString stop = f[3].trimmed();
  if (stop == QLatin1String("1"))
    s.stopHalves = 2;
  else if (stop == QLatin1String("1.5"))
    s.stopHalves = 3;
  else if (stop == QLatin1String("2"))
    s.stopHalves = 4;
  else
    return std::nullopt;
  return s;
}

QString serialSettingsText(const SerialSettings& s) {
  // stopHalves 2 gives "1" and 4 gives "2"; 3 is the only odd value and is written "1.5".
  const QString stop = s.stopHalves == 3 ? QStringLiteral("1.5") : QString::number(s.stopHalves / 2);
  return QStringLiteral("%1,%2,%3,%4").arg(s.baud).arg(QLatin1Char(s.parity)).arg(s.dataBits).arg(stop);
}

}  // namespace qlnf
