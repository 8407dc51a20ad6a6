/*
 * Converts between the conditioning board's bytes and the texts of its boxes and export files.
 * Typed text goes through boardNumber and then one of three range-checked converters, and
 * encodeCalibrationTable or encodeStandardPair lays the results into fixed-size blocks. The
 * decoders work the other way, reading the payload that boardPayload cuts from a whole frame of
 * known length. The key builders and the caption functions share kPhases and kBoardInputs, so a
 * box's caption and its export key name the same phase and input.
 */
#include "pages/conditioning_board_records.h"

#include <cmath>
#include <limits>

#include "common/bytes.h"
#include "common/numbers.h"
#include "records/mirror_line.h"

namespace qlnf {

namespace {

// A group index picks a phase here, and phaseOf and itemGroupCaption index this table directly, so
// the group must stay in 0..2.
const char16_t* const kPhases[] = {u"A", u"B", u"C"};
// The inputs of a phase: its voltage, then currents 0..3.
const char16_t* const kBoardInputs[] = {u"电压", u"电流0", u"电流1", u"电流2", u"电流3"};

// Blank or non-numeric text returns nullopt before strictNumber is called, so every converter
// below refuses an empty box in the same way.
std::optional<double> boardNumber(const QString& text) {
  if (trimBlanks(text).isEmpty() || !isNumeric(text)) return std::nullopt;
  return strictNumber(text);
}

QString phaseOf(int group) { return QString::fromUtf16(kPhases[group]) + QStringLiteral("相"); }

// Even columns are zero points and odd columns are full scale: column 3 gives 满度 and column 4
// gives 零点.
QString zeroOrFull(int column) { return column % 2 ? QStringLiteral("满度") : QStringLiteral("零点"); }

// Key of item i in the zero/full file.
QString itemKey(int item) {
  // Items 0..29 come ten to a phase and items 30..53 eight to a phase. For example, item 37 gives
  // j = 7, phase A and the key A相功率因数3满度.
  if (item < kBoardShortItems) return phaseOf(item / 10) + itemColumnCaption(item);
  const int j = item - kBoardShortItems;
  return phaseOf(j / 8) + QStringLiteral("功率因数") + itemColumnCaption(item);
}

QString standardKey(int i) {
  const int column = i % 10;
  return phaseOf(i / 10) + QString::fromUtf16(kBoardInputs[column / 2]) + QStringLiteral("标定标准") +
         zeroOrFull(column);
}

QString watchedKey(int i) {
  // Values 0..14 are five inputs per phase and 15..26 are four power factors per phase. For
  // example, i = 20 gives j = 5, phase B and factor 1.
  if (i < 15) return phaseOf(i / 5) + QString::fromUtf16(kBoardInputs[i % 5]) + QStringLiteral("当前值");
  const int j = i - 15;
  return phaseOf(j / 4) + QStringLiteral("功率因数%1当前值").arg(j % 4);
}

}  // namespace

std::optional<int16_t> boardShortValue(const QString& text) {
  const auto v = boardNumber(text);
  if (!v) return std::nullopt;
  const double r = roundHalfEven(*v);
  // The negated range test also refuses NaN. For example, 32767.5 rounds to 32768 and is refused,
  // while 2.5 rounds to 2.
  if (!(r >= -32768 && r <= 32767)) return std::nullopt;
  return static_cast<int16_t>(r);
}

std::optional<uint8_t> boardByteValue(const QString& text) {
  const auto v = boardNumber(text);
  // The value must fit a single and is narrowed to float before rounding. So 255.4 gives 255,
  // while 255.5 rounds to 256 and is refused.
  if (!v || !(std::fabs(*v) <= std::numeric_limits<float>::max())) return std::nullopt;
  const double r = roundHalfEven(static_cast<float>(*v));
  if (!(r >= 0 && r <= 255)) return std::nullopt;
  return static_cast<uint8_t>(r);
}

std::optional<float> boardStandardValue(const QString& text) {
  const auto v = boardNumber(text);
  if (!v || !(std::fabs(*v) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(*v);
}

std::optional<QByteArray> encodeCalibrationTable(const QStringList& items) {
  if (items.size() != kBoardItems) return std::nullopt;
  // The table has thirty 16-bit items at bytes 0..59 and then twenty-four 32-bit fields at bytes
  // 60..155, which is why the loop below starts at offset 60.
  QByteArray table(kCalibrationTableBytes, '\0');
  for (int i = 0; i < kBoardShortItems; ++i) {
    const auto v = boardShortValue(items[i]);
    // The first text that fails to convert discards the whole table, so no partly filled table is
    // ever returned.
    if (!v) return std::nullopt;
    put16(table, 2 * i, static_cast<uint16_t>(*v));
  }
  for (int j = 0; j < kBoardItems - kBoardShortItems; ++j) {
    const auto v = boardByteValue(items[kBoardShortItems + j]);
    if (!v) return std::nullopt;
    put32(table, 60 + 4 * j, *v);
  }
  return table;
}

std::optional<QStringList> decodeCalibrationTable(const QByteArray& table) {
  if (table.size() != kCalibrationTableBytes) return std::nullopt;
  QStringList items;
  for (int i = 0; i < kBoardShortItems; ++i) items << QString::number(i16(table, 2 * i));
  for (int j = 0; j < kBoardItems - kBoardShortItems; ++j) items << QString::number(u32(table, 60 + 4 * j));
  return items;
}

std::optional<QByteArray> encodeStandardPair(int pair, const QString& zero, const QString& full) {
  if (pair < 0 || pair >= kBoardPairs) return std::nullopt;
  const auto z = boardStandardValue(zero);
  if (!z) return std::nullopt;
  const auto f = boardStandardValue(full);
  if (!f) return std::nullopt;
  QByteArray block(kStandardPairBytes, '\0');
  // Byte 0 holds the pair number counted from 1 (pair 14 is written as 15). The zero standard
  // follows at bytes 1..4 and the full-scale standard at bytes 5..8.
  put8(block, 0, static_cast<uint8_t>(pair + 1));
  putF32(block, 1, *z);
  putF32(block, 5, *f);
  return block;
}

std::optional<QStringList> decodeStandardTable(const QByteArray& table) {
  if (table.size() != kStandardTableBytes) return std::nullopt;
  QStringList standards;
  // Standard i is the single at offset 4·i, and thirty of them fill the 120 bytes.
  for (int i = 0; i < kBoardStandards; ++i) standards << numTextSingle(f32(table, 4 * i));
  return standards;
}

std::optional<QByteArray> boardPayload(const QByteArray& frame, int length) {
  if (frame.size() != length) return std::nullopt;
  // The payload is the frame without its first three and last four bytes. A 163-byte frame yields
  // 156 bytes, the size of the calibration table, and a 127-byte frame yields 120.
  return bytesAt(frame, 3, length - 7);
}

std::optional<QString> runningValueText(int item, const QByteArray& frame) {
  const auto p = boardPayload(frame, kRunningValueFrame);
  if (!p || item < 0 || item >= kBoardItems) return std::nullopt;
  // A 13-byte frame gives a 6-byte payload. Short items read the signed 16-bit value at offset 0,
  // and power-factor items read the byte at offset 2.
  return item < kBoardShortItems ? QString::number(i16(*p, 0)) : QString::number(u8(*p, 2));
}

std::optional<QString> presentValueText(const QByteArray& frame) {
  const auto p = boardPayload(frame, kPresentValueFrame);
  if (!p) return std::nullopt;
  return QString::number(u8(*p, 0));
}

QByteArray zeroFullExport(const QString& serialNo, const QStringList& items, const QStringList* standards) {
  QByteArray out;
  Atlas_Write(out, QStringLiteral("调理板序列号"), serialNo);
  // items.value returns empty text past the end of the list, so a short list still writes all 54
  // keys.
  for (int i = 0; i < kBoardItems; ++i) Atlas_Write(out, itemKey(i), items.value(i));
  if (standards)
    for (int i = 0; i < kBoardStandards; ++i) Atlas_Write(out, standardKey(i), standards->value(i));
  return out;
}

QByteArray watchExport(const QString& serialNo, const QStringList& watched) {
  QByteArray out;
  const QString separator = QStringLiteral("换行符");
  Atlas_Write(out, QStringLiteral("调理板序列号"), serialNo);
  Atlas_Write(out, separator, QString());
  // Only non-blank values get a numbered line. The next loop then writes all 27 values under their
  // named keys, blank or not, and the separator key with an empty value comes before and after
  // both loops.
  for (int i = 0; i < kBoardWatched; ++i)
    if (!trimBlanks(watched.value(i)).isEmpty())
      Atlas_Write(out, QStringLiteral("%1号调理板当前值(一共0~26号)").arg(i), watched.value(i));
  for (int i = 0; i < kBoardWatched; ++i) Atlas_Write(out, watchedKey(i), watched.value(i));
  Atlas_Write(out, separator, QString());
  return out;
}

QString itemColumnCaption(int item) {
  if (item < kBoardShortItems) {
    const int column = item % 10;
    return QString::fromUtf16(kBoardInputs[column / 2]) + zeroOrFull(column);
  }
  // Power-factor columns are numbered 0..3 by column / 2. For example, item 45 gives (45 − 30) % 8
  // = 7, which is 3满度.
  const int column = (item - kBoardShortItems) % 8;
  return QString::number(column / 2) + zeroOrFull(column);
}

QString itemGroupCaption(int group) {
  // Groups 0..2 caption the calibration rows, and groups 3..5 caption the power-factor rows of the
  // same phases.
  if (group < 3) return QString::fromUtf16(kPhases[group]) + QStringLiteral(" 相校准值");
  return QString::fromUtf16(kPhases[group - 3]) + QStringLiteral(" 相功率因数");
}

}  // namespace qlnf
