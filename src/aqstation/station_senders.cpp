// The station's senders: device requests through the link, the readings
// and the fixture byte on the meters' sockets, and the zero/full block.
#include "aqstation/station.h"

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

AqVerifyTexts Station::zeroFullSlots(uint8_t mode) const {
  AqVerifyTexts slots;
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

bool Station::writeOutAQ(bool serial, int16_t code, uint8_t tag) {
  const bool calibrating = s_.AqAutoCalibrating != 0;
  const int stateBefore = s_.AqCalibrationState;
  bool skip = false;
  trapErrors(QStringLiteral("WriteOutAQ(Form_AQ)"), [&] {
    const uint8_t mode = takeZeroFullMode(s_);
    if (calibrating && (mode == 2 || mode == 3) && (stateBefore == 3 || stateBefore == 4)) {
      // The values are written only when both points were output and each
      // channel has a reading of this run at both of them.
      const uint8_t all = maxIndex() < 0 ? 0 : static_cast<uint8_t>((1u << (maxIndex() + 1)) - 1);
      const bool complete = calibration_.zeroAcked && calibration_.fullAcked &&
                            (calibration_.zeroSeen & all) == all && (calibration_.fullSeen & all) == all;
      // A channel that cannot reach its range would be calibrated onto a
      // wrong scale: then no channel is written.
      const QString outOfRange = complete ? capturedOutOfRange() : QString();
      if (!complete || !outOfRange.isEmpty()) {
        if (mode == 2 && !outOfRange.isEmpty())
          appendErrorLog(QStringLiteral("自动校准失败：") + outOfRange, QStringLiteral("WriteOutAQ(Form_AQ)"));
        if (s_.AqCalibrationState == 0) s_.AqAutoCalibrating = 0;
        skip = true;
        return;
      }
    }
    // Outputs carry the point's boxes where they hold a value; written
    // values must all be there.
    const QByteArray block = zeroFullBlock(mode, zeroFullSlots(mode), maxIndex(), mode == 0 || mode == 1);
    if (serial) {
      sendSerial({34, block, 72}, code, tag);
    } else {
      sendDeviceWrite(kItemZeroFull, s_.AqModeWord, block.left(33), code, tag, mode);
    }
    pending_.mode = mode;
  });
  return !skip;
}

}  // namespace qlnf::aq
