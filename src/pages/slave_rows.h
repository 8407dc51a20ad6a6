#pragma once
// The slave-device table without its widgets: the type-code table, the
// 12-byte record a row travels in, what a row's boxes encode to, and which
// row a read's reply fills, so that they can be checked without a window.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "link/net_request_words.h"

namespace qlnf {

enum class Transport;  // link/device_operation.h

constexpr int kSlaveRowsMax = 16;
constexpr qsizetype kSlaveRecordLength = 12;
// The network read asks for slave n under index 256 + n.
constexpr int32_t kNetworkSlaveIndexBase = 256;
// The whole serial reply of a slave read, and the network datagram that
// carries a record from byte 12.
constexpr qsizetype kSlaveSerialReplyLength = kSlaveRecordLength + 7;
constexpr qsizetype kSlaveDatagramLength = kNetworkDataAt + kSlaveRecordLength;

// Rows of the device's slave table: two on the models 48, 49, 62 and 84,
// sixteen on every other.
int slaveRowCount(uint8_t deviceTypeCode);

struct SlaveTypeEntry {
  const char16_t* name;
  uint16_t code;
};
// The 34 slave types by name; the first 21 are the type box's list, in
// list order; the others can only be typed.
std::span<const SlaveTypeEntry> SlaveTypeCodes();
inline constexpr int kListedSlaveTypes = 21;
QStringList listedSlaveTypes();
// The code of a type name (exact match); nullopt for any other text.
std::optional<uint16_t> slaveTypeCode(const QString& name);
// The list position that shows `code`; -1 when the list has none, and the
// box shows kUnshownSlaveType instead.
int slaveTypeListIndex(uint16_t code);
inline const QString kUnshownSlaveType = QStringLiteral("错误！");

inline const QStringList kSlaveFormats{QStringLiteral("ModbusRTU"), QStringLiteral("ModbusASCII")};

// Byte 0 row, byte 1 the value 1, 2..3 zero, 4 address, 5 format code
// (1 RTU, 2 ASCII, 0 none), 6..7 type code, 8..9 scan period, 10 scan
// function number, 11 zero.
struct SlaveInfoRecord {
  uint8_t row = 0;
  uint8_t address = 0;
  uint8_t format = 0;
  uint16_t type = 0;
  uint16_t scanPeriod = 0;
  uint8_t scanFunction = 0;
  bool operator==(const SlaveInfoRecord&) const = default;
};
QByteArray encodeSlaveInfoRecord(const SlaveInfoRecord& record);
// The record at `base`; nullopt when the bytes end before it does.
std::optional<SlaveInfoRecord> decodeSlaveInfoRecord(const QByteArray& bytes, qsizetype base);

// What a row's boxes hold.
struct SlaveRowTexts {
  QString address;
  int format = -1;  // list position of the format box; -1: nothing chosen
  QString type;
  QString scanPeriod;
  QString scanFunction;
};
// Why a row cannot be written: the column caption of the box at fault.
struct SlaveRowFault {
  QString field;
  QString reason;
};
// The record of row `row` from its boxes. `readType` is the code the row
// was read with: a type box still showing kUnshownSlaveType writes it back
// unchanged. A number box must hold a whole number (a fraction is rounded,
// halves to even) in its range; a type box a name of SlaveTypeCodes.
std::variant<SlaveInfoRecord, SlaveRowFault> slaveRecordFromRow(int row, const SlaveRowTexts& texts,
                                                                std::optional<uint16_t> readType);

// The row a slave read's reply belongs to: the slave its request asked for
// (serial: the index sent; network: the request's index - 256), within the
// device's rows (serial) or 0..15 (network). nullopt: out of range.
std::optional<int> slaveReplyRow(Transport transport, int32_t requestIndex, int rowCount);

}  // namespace qlnf
