#pragma once
// The device's serial frame: 0x55 0x55, function code, payload, CRC-16 of
// the Modbus kind over code and payload (low byte first), 0xAA 0xAA.
// Pure functions over bytes, plus the shared CRC routine of the link.
#include <QByteArray>
#include <cstdint>

namespace qlnf {

struct LinkState;

constexpr uint8_t kFrameHead = 0x55;
constexpr uint8_t kFrameTail = 0xAA;
// Where a frame's payload starts: after the two header bytes and the code.
constexpr qsizetype kSerialPayloadAt = 3;
// Replies this long or longer are taken without a CRC check.
constexpr int kCrcCheckedBelow = 298;

// CRC-16/MODBUS (initial 0xFFFF, reflected polynomial 0xA001, no final XOR)
// over bytes [from, to] of `bytes`; an empty range gives 0xFFFF. Bounds-checked.
uint16_t crc16Modbus(const QByteArray& bytes, qsizetype from, qsizetype to);

// The shared routine: CRC of FrameBuffer offsets 2 .. CrcLength - 5 into
// CrcValue. With CrcLength = N + 2 over a received N-byte frame the result
// is 0 when the frame's CRC is right. Traps its errors.
void CrcCheck(LinkState& link);

// Completes a frame in place: header, CRC of code and payload, trailer.
// The frame must be at least 7 bytes (raises subscript otherwise).
void sealSerialFrame(QByteArray& frame);

// A whole request frame for `code` and `payload` (used by tests and tools).
QByteArray serialFrame(uint8_t code, const QByteArray& payload = {});

// Receiver checks on a received frame of N bytes.
// True when the frame's own CRC is right (code, payload and CRC give 0).
bool serialCrcOk(const QByteArray& frame);
// True when bytes 0, 1 are 0x55 and the last two bytes are 0xAA.
bool serialFramingOk(const QByteArray& frame);
// The payload of a received frame: the bytes between the code and the CRC
// (empty for a frame of 7 bytes or fewer), so that a decoder reading past a
// short reply's payload meets its bound, never the CRC or the trailer.
QByteArray serialPayload(const QByteArray& frame);

}  // namespace qlnf
