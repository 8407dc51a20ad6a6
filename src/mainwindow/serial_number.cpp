/*
 * Turns a device serial number into the texts and date the window shows. A static table maps the
 * leading type code to a model text, and some prefixes of the PD tag can replace that text with a
 * more specific one. The decoder takes the code, the eight date digits and the four-digit series
 * from fixed positions, which depend only on the total length. The date is read one part at a
 * time, and the first part that fails the checks ends the reading through trapErrors, which logs
 * it to the system log file.
 */
#include "mainwindow/serial_number.h"

#include <QDate>
#include <QHash>

#include "common/errorlog.h"
#include "common/model_table.h"
#include "common/trap.h"
#include "common/vberror.h"

namespace qlnf {

// The code is compared as text, so "067" does not find the entry for "67".
QString ModelTextOfTypeCode(const QString& typeCode) {
  static const QHash<QString, QString> table = {
      // two-digit codes (14-character serial numbers)
      {QStringLiteral("67"), QStringLiteral("BVF200")},   {QStringLiteral("68"), QStringLiteral("BVF100")},
      {QStringLiteral("71"), QStringLiteral("NYT1700")},  {QStringLiteral("72"), QStringLiteral("NYT1620")},
      {QStringLiteral("73"), QStringLiteral("NYT1132")},  {QStringLiteral("75"), QStringLiteral("NYT1630")},
      {QStringLiteral("78"), QStringLiteral("TPL2040")},
      // three-digit codes (15-character serial numbers)
      {QStringLiteral("105"), QStringLiteral("WBN8000")}, {QStringLiteral("124"), QStringLiteral("NYT1613")},
      {QStringLiteral("127"), QStringLiteral("RMV2000")}, {QStringLiteral("132"), QStringLiteral("RMV6300")},
      {QStringLiteral("133"), QStringLiteral("RMV6800")}, {QStringLiteral("134"), QStringLiteral("RMV6600")},
      {QStringLiteral("135"), QStringLiteral("RMV6680")}, {QStringLiteral("136"), QStringLiteral("RMV6900")},
      {QStringLiteral("137"), QStringLiteral("NYT1601")}, {QStringLiteral("138"), QStringLiteral("NYT1603")},
      {QStringLiteral("139"), QStringLiteral("NYT1133")}, {QStringLiteral("140"), QStringLiteral("WUX100")},
      {QStringLiteral("141"), QStringLiteral("WUX150")},  {QStringLiteral("142"), QStringLiteral("WUX170")},
      {QStringLiteral("143"), QStringLiteral("WQ120")},   {QStringLiteral("144"), QStringLiteral("WQ100")},
      {QStringLiteral("145"), QStringLiteral("KTZ100")},  {QStringLiteral("146"), QStringLiteral("KTZ200")},
      {QStringLiteral("147"), QStringLiteral("WQ150")},   {QStringLiteral("148"), QStringLiteral("WQ160")},
      {QStringLiteral("149"), QStringLiteral("WQ130")},   {QStringLiteral("151"), QStringLiteral("HOL3A10")},
      {QStringLiteral("152"), QStringLiteral("NYT1A00")}, {QStringLiteral("153"), QStringLiteral("HOL5ADQ")},
      {QStringLiteral("154"), QStringLiteral("HOL5AAQ")}, {QStringLiteral("155"), QStringLiteral("HOL3A00")},
      {QStringLiteral("156"), QStringLiteral("HOL4A00")}, {QStringLiteral("157"), QStringLiteral("HOL2A00")},
      {QStringLiteral("158"), QStringLiteral("NYT1000")}, {QStringLiteral("159"), QStringLiteral("NYT300")},
      {QStringLiteral("160"), QStringLiteral("NYT1600")}, {QStringLiteral("161"), QStringLiteral("NYT1800")},
      {QStringLiteral("162"), QStringLiteral("XKP1000")}, {QStringLiteral("163"), QStringLiteral("NYT1200")},
      {QStringLiteral("164"), QStringLiteral("NYT1100")}, {QStringLiteral("165"), QStringLiteral("NYT310")},
      {QStringLiteral("166"), QStringLiteral("NYT1610")}, {QStringLiteral("167"), QStringLiteral("NYT1110")},
      {QStringLiteral("168"), QStringLiteral("NYT1120")}, {QStringLiteral("169"), QStringLiteral("NYT1130")},
      {QStringLiteral("170"), QStringLiteral("WUX160")},  {QStringLiteral("171"), QStringLiteral("WQ110")},
      {QStringLiteral("172"), QStringLiteral("WQ155")},   {QStringLiteral("173"), QStringLiteral("WQ165")},
      {QStringLiteral("174"), QStringLiteral("WQ170")},   {QStringLiteral("175"), QStringLiteral("WQ167")},
      {QStringLiteral("176"), QStringLiteral("WQ200")},   {QStringLiteral("177"), QStringLiteral("WQ210")},
      {QStringLiteral("180"), QStringLiteral("KTZ110")},  {QStringLiteral("193"), QStringLiteral("HOL8A00")},
  };
  // QHash::value returns an empty QString for a code the table lacks.
  return table.value(typeCode);
}

namespace {
// The number that a run of digits gives; anything else is refused as the
// date control refuses a text that is no number.
int digitsValue(const QString& part) {
  // Only the digits 0 to 9 are accepted; a sign, a blank or an empty part is a type mismatch.
  if (part.isEmpty()) throw TrappedError::typeMismatch();
  int v = 0;
  for (const QChar c : part) {
    if (c < u'0' || c > u'9') throw TrappedError::typeMismatch();
    // Example: "2023" builds up as 2, 20, 202, 2023. Parts are at most four digits long, so the
    // value cannot overflow.
    v = v * 10 + (c.unicode() - u'0');
  }
  return v;
}
}  // namespace

SerialNumberFields lblNUM_ChangeCore(const QString& serialNumber, const QString& pdTag) {
  SerialNumberFields f;
  const qsizetype len = serialNumber.size();
  if (len != 14 && len != 15) return f;  // also the empty box and the unrecognised model's 13 characters
  f.applies = true;
  // The layout is code, then YYYYMMDD, then the series. For "67202301150001" the code is 67, the
  // date is 2023-01-15 and the series is 0001; a 15-character number only has one more code digit.
  const int codeLen = len == 14 ? 2 : 3;

  // Model text: the table's, then the PD tag's leading characters where
  // they name the variant more precisely.
  f.modelText = ModelTextOfTypeCode(serialNumber.left(codeLen));
  // An unknown code still gets a model text, from the name for an unrecognised model.
  if (f.modelText.isEmpty()) f.modelText = unrecognisedModelName();
  if (len == 14) {
    // A PD tag shorter than six characters is used whole, because left() stops at the end of the
    // text.
    if (pdTag.startsWith(QStringLiteral("KTZ"))) f.modelText = pdTag.left(6);
  } else {
    const QString head = pdTag.left(2);
    if (head == QStringLiteral("WQ")) f.modelText = pdTag.left(5);
    else if (head == QStringLiteral("WU")) f.modelText = pdTag.left(6);
  }

  // The series is the last four characters, whatever the code length.
  f.series = serialNumber.right(4);

  // Production date, one part after the other, as the date control takes them.
  const bool dateTaken = trapErrors(QStringLiteral("lblNUM_Change(Form1)"), [&] {
    // Each part is stored only after it passes its checks, so the refused part and every part
    // after it stay empty.
    const int year = digitsValue(serialNumber.mid(codeLen, 4));
    if (year < kProductionDateMinYear || year > kProductionDateMaxYear) throw TrappedError::invalidPropertyValue();
    f.year = year;
    const int month = digitsValue(serialNumber.mid(codeLen + 4, 2));
    if (month < 1 || month > 12) throw TrappedError::invalidPropertyValue();
    f.month = month;
    const int day = digitsValue(serialNumber.mid(codeLen + 6, 2));
    // The day's upper limit depends on the month and year: February 2024 allows 29 days, so a day
    // of 30 is refused.
    if (day < 1 || day > QDate(year, month, 1).daysInMonth()) throw TrappedError::invalidPropertyValue();
    f.day = day;
  }, LogFile::System);
  // When trapErrors reports a failure, the error has already been logged; the fields already
  // filled are still returned.
  f.refused = !dateTaken;
  return f;
}

}  // namespace qlnf
