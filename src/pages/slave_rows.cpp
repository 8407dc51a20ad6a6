/*
 * Keeps the slave table's logic apart from its widgets: a fixed name-to-code table whose first 21
 * entries feed the type box's list, the 12-byte record encoder and decoder, the conversion of one
 * row's box texts into a record or a fault, and the mapping of a read reply's request index to a
 * row. slaveRecordFromRow relies on slaveWholeNumber for every number box and on slaveTypeCode for
 * the type box. When the type box shows kUnshownSlaveType, it falls back to the code the row was
 * read with. No function here keeps state between calls.
 */
#include "pages/slave_rows.h"

#include <cmath>

#include "common/bytes.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "link/device_operation.h"

namespace qlnf {

namespace {

// Order matters. listedSlaveTypes and slaveTypeListIndex scan only the first kListedSlaveTypes
// entries, so an entry moved past position 20 leaves the type box's list but still resolves
// through slaveTypeCode. Codes are not in ascending order, so every lookup scans.
constexpr SlaveTypeEntry kSlaveTypes[] = {
    {u"ORV6000", 1},
    {u"FJS2000", 2},
    {u"ZUM6000", 3},
    {u"FJS1000", 4},
    {u"TPL2000", 5},
    {u"FJS3000", 6},
    {u"RMV3000", 7},
    {u"RMV7000", 8},
    {u"RMV8000", 9},
    {u"RMV3400", 10},
    {u"RMV3300", 11},
    {u"RMV5000", 12},
    {u"GZH5000", 13},
    {u"FJS3400", 14},
    {u"YRD2000", 15},
    {u"其它设备", 254},
    {u"未配置设备", 255},
    {u"WBN50DQ", 21},
    {u"RMV4000", 27},
    {u"RMV5ADQ", 33},
    {u"RMV5AAQ", 29},
    // typed only
    {u"RMV3A00", 28},
    {u"RMV8A00", 30},
    {u"HOL8A00", 32},
    {u"HOL5ADQ", 37},
    {u"HOL5AAQ", 38},
    {u"HOL3A00", 39},
    {u"HOL3A10", 40},
    {u"NYT1000", 46},
    {u"NYT1100", 58},
    {u"KTZ110", 59},
    {u"NYT310", 60},
    {u"BVF100", 79},
    {u"BVF200", 80},
};

// A box's text as a whole number lo..hi; nullopt for empty or other text.
std::optional<int64_t> slaveWholeNumber(const QString& text, int64_t lo, int64_t hi) {
  // Stays empty unless the trapped body finds a value in range; whatever strictNumber raises on
  // non-numeric or empty text is swallowed by the empty handler.
  std::optional<int64_t> value;
  runTrapped(
      [&] {
        // Rounding comes before the range check: "255.4" rounds to 255 and passes, "255.6" rounds
        // to 256 and fails, and "2.5" becomes 2.
        const double v = roundHalfEven(strictNumber(text));
        if (std::isfinite(v) && v >= static_cast<double>(lo) && v <= static_cast<double>(hi))
          value = static_cast<int64_t>(v);
      },
      [](int, const QString&) {});
  return value;
}

}  // namespace

// Only these four device type codes get two rows; any other code, unknown ones included, gets all
// sixteen.
int slaveRowCount(uint8_t deviceTypeCode) {
  switch (deviceTypeCode) {
    case 48:
    case 49:
    case 62:
    case 84:
      return 2;
    default:
      return kSlaveRowsMax;
  }
}

std::span<const SlaveTypeEntry> SlaveTypeCodes() { return kSlaveTypes; }

QStringList listedSlaveTypes() {
  QStringList names;
  // List position equals table index, which is what slaveTypeListIndex returns for a code.
  for (int i = 0; i < kListedSlaveTypes; ++i) names.append(QString::fromUtf16(kSlaveTypes[i].name));
  return names;
}

// Exact comparison against every entry, listed or typed-only, so " RMV3000" with a space gives
// nullopt.
std::optional<uint16_t> slaveTypeCode(const QString& name) {
  for (const SlaveTypeEntry& e : kSlaveTypes)
    if (name == QString::fromUtf16(e.name)) return e.code;
  return std::nullopt;
}

// Searches only the listed entries, so a typed-only code such as 28 gives -1 and the row shows
// kUnshownSlaveType.
int slaveTypeListIndex(uint16_t code) {
  for (int i = 0; i < kListedSlaveTypes; ++i)
    if (kSlaveTypes[i].code == code) return i;
  return -1;
}

QByteArray encodeSlaveInfoRecord(const SlaveInfoRecord& r) {
  // Zero-filled, so bytes 2, 3 and 11 stay zero; byte 1 is always written as 1.
  QByteArray b(kSlaveRecordLength, '\0');
  put8(b, 0, r.row);
  put8(b, 1, 1);
  put8(b, 4, r.address);
  put8(b, 5, r.format);
  put16(b, 6, r.type);
  put16(b, 8, r.scanPeriod);
  put8(b, 10, r.scanFunction);
  return b;
}

std::optional<SlaveInfoRecord> decodeSlaveInfoRecord(const QByteArray& bytes, qsizetype base) {
  // A 19-byte buffer holds a record at base 7 (7 + 12 = 19) but not at base 8. Bytes 1, 2, 3 and
  // 11 are not read back.
  if (base < 0 || bytes.size() < base + kSlaveRecordLength) return std::nullopt;
  return SlaveInfoRecord{u8(bytes, base),      u8(bytes, base + 4),  u8(bytes, base + 5),
                         u16(bytes, base + 6), u16(bytes, base + 8), u8(bytes, base + 10)};
}

std::variant<SlaveInfoRecord, SlaveRowFault> slaveRecordFromRow(int row, const SlaveRowTexts& texts,
                                                                std::optional<uint16_t> readType) {
  // Boxes are checked in the order address, type, scan period, scan function, and the first
  // failing one decides the fault; the format never fails.
  SlaveInfoRecord r;
  r.row = static_cast<uint8_t>(row);
  const auto address = slaveWholeNumber(texts.address, 0, 255);
  if (!address) return SlaveRowFault{QStringLiteral("设备地址"), QStringLiteral("不是0到255的整数")};
  r.address = static_cast<uint8_t>(*address);
  // Format positions 0 and 1 become codes 1 and 2; -1 (nothing chosen) or any position past the
  // list becomes 0.
  r.format = texts.format >= 0 && texts.format < kSlaveFormats.size() ? static_cast<uint8_t>(texts.format + 1) : 0;
  if (const auto code = slaveTypeCode(texts.type)) {
    r.type = *code;
  } else if (texts.type == kUnshownSlaveType && readType) {
    // A code the list cannot show goes back as the device gave it.
    r.type = *readType;
  } else {
    return SlaveRowFault{QStringLiteral("从设备类型"), QStringLiteral("不是已知的从设备类型")};
  }
  const auto period = slaveWholeNumber(texts.scanPeriod, 0, 65535);
  if (!period) return SlaveRowFault{QStringLiteral("扫描周期"), QStringLiteral("不是0到65535的整数")};
  r.scanPeriod = static_cast<uint16_t>(*period);
  const auto function = slaveWholeNumber(texts.scanFunction, 0, 255);
  if (!function) return SlaveRowFault{QStringLiteral("扫描功能号"), QStringLiteral("不是0到255的整数")};
  r.scanFunction = static_cast<uint8_t>(*function);
  return r;
}

// Serial: with rowCount 2, index 1 gives row 1 and index 3 gives nullopt. Network: index 259 gives
// row 3 whatever rowCount is, while 255 and 272 give nullopt.
std::optional<int> slaveReplyRow(Transport transport, int32_t requestIndex, int rowCount) {
  const int32_t row = transport == Transport::Serial ? requestIndex : requestIndex - kNetworkSlaveIndexBase;
  const int32_t rows = transport == Transport::Serial ? rowCount : kSlaveRowsMax;
  if (row < 0 || row >= rows) return std::nullopt;
  return static_cast<int>(row);
}

}  // namespace qlnf
