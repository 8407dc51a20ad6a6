/*
 * Builds, seals and checks the device's serial frames with one CRC routine: sealSerialFrame fills
 * header, CRC and trailer into a frame already sized, and the receiver checks run the same CRC
 * over code, payload and CRC.
 */
#include "link/serial_frame.h"

#include "common/bytes.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/link_state.h"

namespace qlnf {

uint16_t crc16Modbus(const QByteArray& bytes, qsizetype from, qsizetype to) {
  uint32_t crc = 0xFFFF;
  // The range is inclusive; when to is below from the loop never runs.
  for (qsizetype i = from; i <= to; ++i) {
    crc ^= u8(bytes, i);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return static_cast<uint16_t>(crc);
}

void CrcCheck(LinkState& link) {
  link.CrcValue = 0xFFFF;
  trapErrors(QStringLiteral("CrcCheck(Module1)"),
             [&] { link.CrcValue = crc16Modbus(link.FrameBuffer, 2, link.CrcLength - 5); });
}

void sealSerialFrame(QByteArray& frame) {
  const qsizetype n = frame.size();
  if (n < 7) throw TrappedError::subscript();
  put8(frame, 0, kFrameHead);
  put8(frame, 1, kFrameHead);
  put8(frame, n - 2, kFrameTail);
  put8(frame, n - 1, kFrameTail);
  // For a 7-byte frame the CRC covers only the code at offset 2 and lands at 3..4, low byte first.
  put16(frame, n - 4, crc16Modbus(frame, 2, n - 5));
}

QByteArray serialFrame(uint8_t code, const QByteArray& payload) {
  QByteArray f(payload.size() + 7, '\0');
  put8(f, 2, code);
  putBytes(f, 3, payload);
  sealSerialFrame(f);
  return f;
}

// A Modbus CRC appended low byte first makes the CRC over data and CRC come to zero.
bool serialCrcOk(const QByteArray& frame) {
  // Code, payload and the two CRC bytes: offsets 2 .. N - 3.
  return crc16Modbus(frame, 2, frame.size() - 3) == 0;
}

bool serialFramingOk(const QByteArray& frame) {
  const qsizetype n = frame.size();
  if (n < 4) return false;
  return u8(frame, 0) == kFrameHead && u8(frame, 1) == kFrameHead && u8(frame, n - 2) == kFrameTail &&
         u8(frame, n - 1) == kFrameTail;
}

QByteArray serialPayload(const QByteArray& frame) {
  return frame.size() > 7 ? frame.mid(kSerialPayloadAt, frame.size() - 7) : QByteArray();
}

}  // namespace qlnf
