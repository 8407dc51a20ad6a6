/*
 * Packs the I/O tables into request payloads and decodes replies back into the tables and into
 * what the window shows. Writes read the tables as they stand, while lamp replies store into
 * LampStates before anything is displayed. The run/stop byte is a handshake: WriteRunStop records
 * what was sent and RunStopReply consumes it once. The user block is appended to a file per
 * device, named from the DeviceID.
 */
#include "commands/io_records.h"

#include <QFile>

#include "common/bytes.h"
#include "common/device_record.h"
#include "common/errorlog.h"
#include "common/io_tables.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"
#include "link/serial_frame.h"

namespace qlnf {

namespace {

constexpr int kLampCount = 18;

LampsShown storeLamps(const QByteArray& reply, qsizetype at, IoTables& device) {
  // The whole block first: a short one stores no lamp at all.
  const QByteArray block = bytesAt(reply, at, kLampCount);
  LampsShown shown;
  for (int k = 0; k < kLampCount; ++k) {
    device.LampStates[static_cast<size_t>(k)] = u8(block, k);
    shown.states[static_cast<size_t>(k)] = u8(block, k);
  }
  return shown;
}

}  // namespace

// Packs 48 DO states into 6 bytes, least significant bit first: DoStates[8k+j] sets bit j of byte
// k. For example, with only DoStates[9] on, the bytes are 00 02 00 00 00 00.
QByteArray DigitalOutputBits(const IoTables& device) {
  QByteArray bits(6, '\0');
  for (int k = 0; k < 6; ++k) {
    uint8_t byte = 0;
    for (int j = 0; j < 8; ++j)
      if (device.DoStates[static_cast<size_t>(8 * k + j)] != 0) byte |= static_cast<uint8_t>(1u << j);
    put8(bits, k, byte);
  }
  return bits;
}

SerialRequest WriteDo(const IoTables& device) { return {14, DigitalOutputBits(device), 13}; }

DoButtonsShown DoButtonsFromStates(const IoTables& device, int16_t dqMaxIndex) {
  DoButtonsShown shown;
  // Shows states 0..dqMaxIndex inclusive, cut off at the table's size; a negative index shows no
  // button.
  for (int k = 0; k <= dqMaxIndex && k < static_cast<int>(device.DoStates.size()); ++k)
    shown.on.push_back(device.DoStates[static_cast<size_t>(k)] != 0);
  return shown;
}

QByteArray LampStateBlock(const IoTables& device) {
  QByteArray block(kLampCount, '\0');
  for (int k = 0; k < kLampCount; ++k) put8(block, k, device.LampStates[static_cast<size_t>(k)]);
  return block;
}

SerialRequest WriteLightState(const IoTables& device) { return {24, LampStateBlock(device), 25}; }

QByteArray WriteCheckLightBlock(int32_t requestIndex) {
  // Only the low byte of the index is sent, e.g. 257 sends 1.
  return QByteArray(1, static_cast<char>(requestIndex & 0xFF));
}

LampsShown ReadLightStateReply(const QByteArray& frame, IoTables& device) {
  return storeLamps(serialPayload(frame), 0, device);
}

std::optional<LampsShown> DistributeLightState(const QByteArray& datagram, IoTables& device) {
  std::optional<LampsShown> shown;
  trapErrors(QStringLiteral("DistributeLightState(Form1)"),
             [&] { shown = storeLamps(datagram, kNetworkDataAt, device); });
  return shown;
}

std::optional<RamTestShown> DistributeRamTest(const QByteArray& bytes, qsizetype at) {
  std::optional<RamTestShown> shown;
  trapErrors(QStringLiteral("DistributeRamTest(Form1)"), [&] {
    const uint8_t result = u8(bytes, at);
    RamTestShown s;
    // Bit i of the result byte flags area i as failed, e.g. 0x05 marks areas 0 and 2. A missing
    // byte is trapped and logged, and nothing is shown.
    for (int i = 0; i < 8; ++i) s.failed[static_cast<size_t>(i)] = (result >> i) & 1;
    shown = s;
  });
  return shown;
}

uint8_t WriteRunStop(const RunButtonState& button, DeviceRecord& device) {
  // A grey button sends 1, otherwise 0. The value is kept in RunStopSent so the reply can paint
  // it.
  const uint8_t run = button.grey ? 1 : 0;
  device.RunStopSent = run;
  return run;
}

std::optional<RunButtonShown> RunStopReply(DeviceRecord& device) {
  // RunStopSent below 0 means no run write is pending. Each sent value is shown once and then
  // reset to -1.
  if (device.RunStopSent < 0) return std::nullopt;
  const RunButtonShown shown{device.RunStopSent == 1};
  device.RunStopSent = -1;
  return shown;
}

QByteArray RestoreSelection(uint8_t groupMask) {
  QByteArray b(3, '\0');
  put8(b, 0, 0x55);
  put8(b, 1, 0xAA);
  put8(b, 2, groupMask);
  return b;
}

QByteArray ResumeParam_E(const DeviceRecord& device) { return RestoreSelection(device.RestoreGroupMask); }

SdTestShown GetSDReply(const QByteArray& frame) { return {QString::number(u8(serialPayload(frame), 0))}; }

QString UserBlockFileName(const QString& devId) {
  QString base;
  base.reserve(devId.size());
  for (const QChar c : devId) {
    const char16_t u = c.unicode();
    // Only ASCII letters, digits, '-', '_' and '.' are kept, so path separators become '_', e.g.
    // "A/B:1" becomes "A_B_1".
    const bool kept = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                      u == u'-' || u == u'_' || u == u'.';
    base.append(kept ? c : QChar(u'_'));
  }
  // Names the system reserves for devices, also with an extension after them.
  const QString stem = base.section(QLatin1Char('.'), 0, 0).toUpper();
  static const QStringList reserved = [] {
    QStringList names{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
    for (int n = 1; n <= 9; ++n) names << QStringLiteral("COM%1").arg(n) << QStringLiteral("LPT%1").arg(n);
    return names;
  }();
  // The stem before the first dot is compared without regard to case, e.g. "com1.x" becomes
  // "_com1.x.DAT".
  if (reserved.contains(stem)) base.prepend(QLatin1Char('_'));
  return base + QStringLiteral(".DAT");
}

bool AppendUserBlock(const QByteArray& datagram, const QString& devId, const QString& procedure) {
  return trapErrors(procedure, [&] {
    // The first two data bytes are not part of the block.
    constexpr qsizetype kBlockAt = 14;
    // A datagram shorter than 14 bytes raises subscript; one of exactly 14 still opens or creates
    // the file and appends nothing.
    if (datagram.size() < kBlockAt) throw TrappedError::subscript();
    const QByteArray block = bytesAt(datagram, kBlockAt, datagram.size() - kBlockAt);
    QFile file(UserBlockFileName(devId));
    // Append mode never truncates, so every datagram of every read adds to the same file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
      throw TrappedError(75, QStringLiteral("路径/文件访问错误"));
    // A short write raises error 57; trapErrors handles any error raised here under the caller's
    // procedure name.
    if (file.write(block) != block.size()) throw TrappedError(57, QStringLiteral("设备 I/O 错误"));
  });
}

}  // namespace qlnf
