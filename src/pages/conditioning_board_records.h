#pragma once
// The conditioning board's records and export files as values: the whole
// calibration table, one standard pair, the standards table, the running
// and present values, and the two export texts. Nothing here touches a
// widget, so every rule of the board's bytes is tested on its own.
//
// The 4-byte fields: a standard is an IEEE single, little-endian, both ways;
// a power-factor item (30..53) is a whole number 0..255 in a little-endian
// 32-bit field, read back the same way.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace qlnf {

inline constexpr int kBoardItems = 54;         // txtAdjust / btCmd
inline constexpr int kBoardShortItems = 30;    // items 0..29: signed 16-bit
inline constexpr int kBoardWatched = 27;       // txtRTValue / btReadRT
inline constexpr int kBoardStandards = 30;     // txtBD
inline constexpr int kBoardPairs = 15;         // btWriteBD

inline constexpr int kCalibrationTableBytes = 156;
inline constexpr int kStandardPairBytes = 9;
inline constexpr int kStandardTableBytes = 120;

// Whole serial reply frames of the board's reads (payload from byte 3).
inline constexpr int kRunningValueFrame = 13;
inline constexpr int kCalibrationTableFrame = 163;
inline constexpr int kPresentValueFrame = 11;
inline constexpr int kStandardTableFrame = 127;

// Typed text to a field; nullopt when the text is blank, not a number or out
// of the field's range (fractions round to the nearest, halves to even).
std::optional<int16_t> boardShortValue(const QString& text);
std::optional<uint8_t> boardByteValue(const QString& text);  // read as a single first
std::optional<float> boardStandardValue(const QString& text);

// The table of items 0..53 from the boxes' texts; nullopt at the first
// text that does not convert.
std::optional<QByteArray> encodeCalibrationTable(const QStringList& items);
// The boxes' texts from a 156-byte table; nullopt for another length.
std::optional<QStringList> decodeCalibrationTable(const QByteArray& table);

// Pair `pair` (0..14) with its zero and full-scale standard.
std::optional<QByteArray> encodeStandardPair(int pair, const QString& zero, const QString& full);
// The 30 standards' texts from a 120-byte table; nullopt for another length.
std::optional<QStringList> decodeStandardTable(const QByteArray& table);

// The running value of item `item` from the reply frame of its read, and the
// present value from its frame; nullopt when the frame is not that long.
std::optional<QString> runningValueText(int item, const QByteArray& frame);
std::optional<QString> presentValueText(const QByteArray& frame);

// The payload of a whole serial frame of `length` bytes; nullopt when the
// frame has another length.
std::optional<QByteArray> boardPayload(const QByteArray& frame, int length);

// The export files as bytes (code page 936, 0x80 between key and value).
// `standards` null: the device is not of the board's type, no standards.
QByteArray zeroFullExport(const QString& serialNo, const QStringList& items, const QStringList* standards);
QByteArray watchExport(const QString& serialNo, const QStringList& watched);

// The captions a box belongs to: calibration item i, watched value i,
// standard i, as the windows and the files name them.
QString itemColumnCaption(int item);
QString itemGroupCaption(int group);  // 0..5

}  // namespace qlnf
