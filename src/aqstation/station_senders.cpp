// The station's senders: device requests through the link, the readings
// and the fixture byte on the meters' sockets, and the zero/full block.
#include "aqstation/station.h"

#include <cstdlib>
#include <tuple>

#include "aqstation/station_parts.h"
#include "common/bytes.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_operation.h"
#include "link/net_datagram.h"
#include "link/net_request_words.h"
#include "link/station_port.h"
#include "platform/platform.h"
#include "platform/udp_socket.h"

namespace qlnf::aq {

using namespace parts;

// ------------------------------------------------------------------ senders

// A request that went out makes its peer the one whose answer ends the task.
void Station::sendSerial(const SerialRequest& request, int16_t code, uint8_t tag) {
  if (link_.sendStationFrame(request)) pending_ = {Peer::Serial, code, tag, request.code, {}, {}, -1};
}

void Station::sendDeviceRead(int32_t item, int32_t index, int16_t code, uint8_t tag) {
  const NetRequestWords words{kDeviceService, item, index};
  if (const auto sequence = link_.sendStationRead(words))
    pending_ = {Peer::Device, code, tag, 0, {0x0C, static_cast<uint16_t>(*sequence)}, words, -1};
}

void Station::sendDeviceWrite(int32_t item, int32_t index, const QByteArray& block, int16_t code, uint8_t tag,
                              int mode) {
  const NetRequestWords words{kDeviceService, item, index};
  if (const auto sequence = link_.sendStationWrite(words, block))
    pending_ = {Peer::Device, code, tag, 0, {0x0D, static_cast<uint16_t>(*sequence)}, words, mode};
}

void Station::readAI(uint8_t tag) {
  trapErrors(QStringLiteral("ReadAI(Form_AQ)"), [&] {
    const uint16_t sequence = static_cast<uint16_t>(link_.takeReadSequence());
    const NetRequestWords words{kMeterService, 0, 0};
    const QByteArray request = netReadDatagram(sequence, words);
    UdpSocket* socket = nullptr;
    Peer peer = Peer::None;
    if (s_.AqType == 1 && (s_.AqVerifyKind == 1 || s_.AqCalibratedKind == 1)) {
      socket = SocketM.get();
      peer = Peer::CurrentMeter;
    } else if ((s_.AqType == 2 && (s_.AqVerifyKind == 2 || s_.AqCalibratedKind == 2)) ||
               (s_.AqType == 3 && s_.AqVerifyKind == 3)) {
      socket = SocketV.get();
      peer = Peer::VoltageMeter;
    }
    if (!socket) return;  // the time-out ends the task
    if (!socket->send(request)) throw TrappedError(socket->errorNumber(), socket->errorText());
    pending_ = {peer, kTaskReadMeter, tag, 0, {0x0C, sequence}, words, -1};
  });
}

void Station::fixtureWrite(uint8_t tag) {
  trapErrors(QStringLiteral("WriteCmd(Form_AQ)"), [&] {
    const uint16_t sequence = static_cast<uint16_t>(link_.takeWriteSequence());
    const NetRequestWords words{kDeviceService, kItemDq, 0};
    if (!SocketV->send(netWriteDatagram(sequence, words, QByteArray(1, static_cast<char>(s_.DqByte)))))
      throw TrappedError(SocketV->errorNumber(), SocketV->errorText());
    pending_ = {Peer::VoltageMeter, kTaskDq, tag, 0, {0x0D, sequence}, words, -1};
  });
}

AqVerifyTexts Station::zeroFullSlots(uint8_t mode, uint8_t tag) const {
  AqVerifyTexts slots;
  // A pair writes what its press checked, whatever the boxes show since.
  if (tag == kTagZeroFull) return mode == 2 ? pair_.zero : pair_.full;
  const int kind = s_.AqCalibratedKind;
  if (s_.AqAutoCalibrating != 0 && (mode == 2 || mode == 3)) return mode == 2 ? s_.AqZeroMeasured : s_.AqFullMeasured;
  const Row zero = kind == 2 ? Row::AQZ_V : Row::AQZ_M;
  const Row full = kind == 2 ? Row::AQF_V : Row::AQF_M;
  const Row source = (mode == 0 || mode == 2) ? zero : full;
  if (kind != 1 && kind != 2) return slots;
  for (int k = 0; k < 8; ++k) slots[static_cast<size_t>(k)] = display.rows[static_cast<size_t>(source)][static_cast<size_t>(k)];
  return slots;
}

QString Station::capturedOutOfRange() const {
  const bool voltage = s_.AqCalibratedKind == 2;
  const std::pair<Row, const AqVerifyTexts*> captured[] = {{voltage ? Row::AQZ_V : Row::AQZ_M, &s_.AqZeroMeasured},
                                                          {voltage ? Row::AQF_V : Row::AQF_M, &s_.AqFullMeasured}};
  for (int k = 0; k <= maxIndex(); ++k) {
    for (const auto& [row, texts] : captured) {
      const QString& text = (*texts)[static_cast<size_t>(k)];
      if (!inRange(row, text, false).value_or(false))
        return QStringLiteral("第%1通道的%2读数%3超出范围")
            .arg(k)
            .arg(texts == &s_.AqZeroMeasured ? QStringLiteral("零点") : QStringLiteral("满度"))
            .arg(text);
    }
  }
  return {};
}

QString Station::readBackMismatch(const ZeroFullTable& table, int kind, const SlotValues& zero,
                                  const SlotValues& full) const {
  const auto& readZero = kind == 2 ? table.voltageZero : table.currentZero;
  const auto& readFull = kind == 2 ? table.voltageFull : table.currentFull;
  for (int k = 0; k <= maxIndex(); ++k) {
    const auto j = static_cast<size_t>(k);
    for (const auto& [read, written, name] : {std::tuple(readZero[j], zero[j], QStringLiteral("零点")),
                                              std::tuple(readFull[j], full[j], QStringLiteral("满度"))}) {
      if (std::abs(read - written) <= 1) continue;
      return QStringLiteral("第%1通道读回的%2值%3与写入的%4不符")
          .arg(k)
          .arg(name)
          .arg(thousandthsText(read))
          .arg(thousandthsText(written));
    }
  }
  return {};
}

bool Station::calibrationMayWrite(uint8_t mode) {
  // The values are written only when both points were output and each
  // channel has a reading of this run at both of them.
  const uint8_t all = maxIndex() < 0 ? 0 : static_cast<uint8_t>((1u << (maxIndex() + 1)) - 1);
  const bool complete = calibration_.zeroAcked && calibration_.fullAcked && (calibration_.zeroSeen & all) == all &&
                        (calibration_.fullSeen & all) == all;
  if (complete) {
    // A channel that cannot reach its range would be calibrated onto a
    // wrong scale: then no channel is written, and the run ends here with
    // its readings in the zero and full rows, the bad one red.
    const QString outOfRange = capturedOutOfRange();
    if (!outOfRange.isEmpty()) {
      const QString failure = QStringLiteral("自动校准失败：") + outOfRange;
      appendErrorLog(failure, QStringLiteral("WriteOutAQ(Form_AQ)"));
      const bool voltage = s_.AqCalibratedKind == 2;
      for (int k = 0; k <= maxIndex(); ++k) {
        display.row(voltage ? Row::AQZ_V : Row::AQZ_M, k) = s_.AqZeroMeasured[static_cast<size_t>(k)];
        display.row(voltage ? Row::AQF_V : Row::AQF_M, k) = s_.AqFullMeasured[static_cast<size_t>(k)];
      }
      endCalibration(failure, QStringLiteral("WriteOutAQ(Form_AQ)"));
      CheckMVDQ();
      return false;
    }
  }
  // The full values only follow zero values the device took.
  if (complete && (mode == 2 || calibration_.zeroWritten)) return true;
  if (s_.AqCalibrationState == 0) s_.AqAutoCalibrating = 0;
  return false;
}

Station::Built Station::writeOutAQ(bool serial, int16_t code, uint8_t tag) {
  const bool calibrating = s_.AqAutoCalibrating != 0;
  const int stateBefore = s_.AqCalibrationState;
  Built built = Built::Sent;
  trapErrors(QStringLiteral("WriteOutAQ(Form_AQ)"), [&] {
    uint8_t mode = takeZeroFullMode(s_);
    if (tag == kTagZeroFull) {
      // The pair writes its zero values, then its full values, whatever
      // else changed the mode word meanwhile; the full values only after
      // the device took the zero values.
      mode = pair_.zeroBuilt ? 3 : 2;
      if (mode == 3 && !pair_.zeroAcked) {
        built = Built::Skipped;
        return;
      }
      pair_.zeroBuilt = true;
    } else if (calibrating && (mode == 2 || mode == 3) && (stateBefore == 3 || stateBefore == 4) &&
               !calibrationMayWrite(mode)) {
      built = Built::Skipped;
      return;
    }
    // Outputs carry the point's boxes where they hold a value; written
    // values must all be there.
    const QByteArray block = zeroFullBlock(mode, zeroFullSlots(mode, tag), maxIndex(), mode == 0 || mode == 1);
    if (serial) {
      sendSerial({34, block, 72}, code, tag);
    } else {
      sendDeviceWrite(kItemZeroFull, s_.AqModeWord, block.left(33), code, tag, mode);
    }
    pending_.mode = mode;
    if (pending_.peer == Peer::None || (mode != 2 && mode != 3)) return;
    // Values that left the port may be in the device, answered or not.
    SlotValues values{};
    for (int j = 0; j <= maxIndex(); ++j) values[static_cast<size_t>(j)] = i16(block, 1 + 2 * j);
    if (tag == kTagCalibration && calibration_.active) {
      (mode == 2 ? calibration_.zeroValues : calibration_.fullValues) = values;
      if (mode == 2) calibration_.zeroSent = true;
    } else if (tag == kTagZeroFull) {
      (mode == 2 ? pair_.zeroValues : pair_.fullValues) = values;
      if (mode == 2) pair_.zeroSent = true;
    }
  });
  return built;
}

}  // namespace qlnf::aq
