/*
 * Turns a progress position into its percentage label, and a date-time into the clock label.
 */
#include "mainwindow/display_text.h"

#include <cmath>

namespace qlnf {

QString progressPercentText(int value, int maximum) {
  if (maximum <= 0) return QStringLiteral(" 0%");
  // 1 of 8 gives 125 tenths and " 12.5%"; 4 of 8 gives 500 tenths, a multiple of ten, so the label
  // is " 50%".
  const long long tenths = std::llround(static_cast<double>(value) * 1000.0 / maximum);
  const QString number = tenths % 10 == 0 ? QString::number(tenths / 10)
                                          : QStringLiteral("%1.%2").arg(tenths / 10).arg(std::llabs(tenths % 10));
  return QLatin1Char(' ') + number + QLatin1Char('%');
}

QString clockText(const QDateTime& t) {
  return t.toString(QStringLiteral("yyyy年MM月dd日    HH:mm:ss"));
}

}  // namespace qlnf
