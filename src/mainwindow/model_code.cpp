/*
 * Turns a model text into the two-byte code a serial start sends, through a fixed table built once
 * on first use, and decides whether that start sends a code at all: only texts of the W or KTZ3
 * families that have a row do.
 */
#include "mainwindow/model_code.h"

#include <QHash>

namespace qlnf {

std::optional<uint16_t> modelCodeOf(const QString& modelText) {
  // Two pairs share a code: WQ122/WQ123 and WQ131/WQ132.
  static const QHash<QString, uint16_t> table = {
      {QStringLiteral("WUX101"), 0x0101}, {QStringLiteral("WUX102"), 0x0102}, {QStringLiteral("WUX103"), 0x0103},
      {QStringLiteral("WUX171"), 0x0301}, {QStringLiteral("WUX172"), 0x0302}, {QStringLiteral("WQ100"), 0x0400},
      {QStringLiteral("WQ120"), 0x0500},  {QStringLiteral("WQ121"), 0x0501},  {QStringLiteral("WQ122"), 0x0503},
      {QStringLiteral("WQ123"), 0x0503},  {QStringLiteral("WQ130"), 0x0800},  {QStringLiteral("WQ131"), 0x0802},
      {QStringLiteral("WQ132"), 0x0802},  {QStringLiteral("WQ151"), 0x0601},  {QStringLiteral("WQ152"), 0x0602},
      {QStringLiteral("WQ161"), 0x0701},  {QStringLiteral("WQ162"), 0x0702},  {QStringLiteral("WUX161"), 0x0901},
      {QStringLiteral("WUX162"), 0x0902}, {QStringLiteral("WUX163"), 0x0903}, {QStringLiteral("WQ110"), 0x0A00},
      {QStringLiteral("WQ155"), 0x0B01},  {QStringLiteral("WQ156"), 0x0B02},  {QStringLiteral("WQ165"), 0x0C01},
      {QStringLiteral("WQ166"), 0x0C02},  {QStringLiteral("WQ167"), 0x0E01},  {QStringLiteral("WQ168"), 0x0E02},
      {QStringLiteral("KTZ301"), 0x0201}, {QStringLiteral("KTZ302"), 0x0202}, {QStringLiteral("KTZ303"), 0x0203},
      {QStringLiteral("KTZ304"), 0x0204}, {QStringLiteral("KTZ311"), 0x0401}, {QStringLiteral("KTZ312"), 0x0402},
      {QStringLiteral("KTZ313"), 0x0403}, {QStringLiteral("KTZ314"), 0x0404},
  };
  const auto it = table.constFind(modelText);
  // Any text without an exact row, including a lower-case one such as "wq120" or an empty one,
  // gives no code rather than a default.
  if (it == table.constEnd()) return std::nullopt;
  return *it;
}

bool startSendsModelCode(const QString& modelText) {
  // For example, "WUX151" passes the family test but has no row, so this returns false, while
  // "KTZ301" passes both tests and sends 0x0201.
  const bool family = modelText.startsWith(QLatin1Char('W')) || modelText.startsWith(QLatin1String("KTZ3"));
  return family && modelCodeOf(modelText).has_value();
}

}  // namespace qlnf
