/*
 * Builds and parses the simulated device's byte records. Writes arrive through serialReplyPayload
 * or netAnswer and go into the shared SystemInfo, ChannelData, clock, identity and upgrade state.
 * Reads encode that same state back into each transport's layout, so a value written over one
 * transport shows in the other's reads. Both entry points check in the same order: a registered
 * handler first, then the slave-table/ZigBee pages, then the built-in codes. Anything left is
 * handled by the kept-block stores, and then by a default answer. A firmware image only grows
 * between startUpgrade and the next start; refuseLastBlock undoes the most recent takeBlock.
 */
#include "sim/device_model.h"

#include "common/bytes.h"

namespace qlnf::sim {

namespace {

// The common part p0..p66 of both forms of the system-information record.
void putCommon(QByteArray& r, const SystemInfo& s) {
  // Callers must size r to at least 83 bytes, since byte 82 takes the high byte of channelEnable;
  // the serial record is 104 bytes and the network record 102.
  put32(r, 0, static_cast<uint32_t>(s.serialNumber));
  for (int k = 0; k < 4; ++k) put8(r, 4 + k, s.ip[k]);
  put8(r, 8, s.moduleAddress);
  put16(r, 16, s.portConfig[0]);
  put16(r, 18, s.portConfig[1]);
  put8(r, 20, s.adFilterRate);
  put16(r, 21, s.diDebounce);
  put16(r, 23, static_cast<uint16_t>(s.ioProtection));
  put8(r, 25, s.coldJunction);
  put16(r, 26, s.scanControl);
  put16(r, 28, s.scanInterval);
  put8(r, 30, s.deviceType);
  put16(r, 35, s.firmwareVersion);
  put16(r, 43, s.production.year);
  put8(r, 45, s.production.month);
  put8(r, 46, s.production.day);
  put8(r, 47, s.production.hour);
  put8(r, 48, s.production.minute);
  put8(r, 49, s.production.second);
  put8(r, 50, s.masterSlave[0]);
  put8(r, 51, s.masterSlave[1]);
  // channelEnable is split across the record: for 0x0F03, p52 gets 0x03 (channels 0..7) and p82
  // gets 0x0F (channels 8..15).
  put8(r, 52, static_cast<uint8_t>(s.channelEnable & 0xFF));
  put16(r, 53, s.udpPort);
  put16(r, 55, s.cpuType);
  put8(r, 57, s.portErrorCount[0]);
  put16(r, 58, s.portInterval[0]);
  put16(r, 60, s.portWaitTime[0]);
  put8(r, 62, s.packetInterval[0]);
  put8(r, 63, s.packetInterval[1]);
  put8(r, 64, s.noUserProgram);
  put8(r, 65, s.bootVersion);
  put8(r, 66, s.runFlag);
  put8(r, 82, static_cast<uint8_t>(s.channelEnable >> 8));
}

// Year (16 bits), month, day, hour, minute, second from byte 0.
void putClock(QByteArray& p, const DeviceClock& c) {
  put16(p, 0, c.year);
  put8(p, 2, c.month);
  put8(p, 3, c.day);
  put8(p, 4, c.hour);
  put8(p, 5, c.minute);
  put8(p, 6, c.second);
}

// Cuts text to size, then appends fill after it. For example, "QLNF-SIM" padded to 32 with blanks
// is 8 characters plus 24 blanks, and empty text gives size fill bytes.
QByteArray padded(const QByteArray& text, int size, char fill) {
  QByteArray b = text.left(size);
  b.append(QByteArray(size - b.size(), fill));
  return b;
}

}  // namespace

// Channel i gets zero point 1200+10i and full point 61000+10i. For channel 3 that is 1230 and
// 61030, so the code 8 read reports (1230+61030)/2 = 31130. The AQ voltage zero table stays 0, so
// the tables start at 0..10 V and 4..20 mA.
ChannelData::ChannelData() {
  for (int i = 0; i < 16; ++i) {
    zeroPoints[i] = 1200 + 10 * i;
    fullPoints[i] = 61000 + 10 * i;
    engineering[i] = static_cast<int16_t>(10000 + i);
    temperatures[i] = static_cast<int16_t>(251 + 3 * i);
    alarmHigh[i] = 1000;
    alarmLow[i] = -200;
  }
  aqTypes = {0, 1, 2, 0, 1, 2, 0, 1};
  aqDqBits = 0x04;
  aqVoltageFull.fill(10000);
  aqCurrentZero.fill(4000);
  aqCurrentFull.fill(20000);
  aqValues[0] = 5000;   // 5 V
  aqValues[1] = 12000;  // 12 mA
  diBits = 0x05;
  dqBits = 0x02;
}

void DeviceModel::identifyAs(int modelId, int serialPortCount, const QByteArray& pdTagText) {
  serialPorts = serialPortCount;
  const ProductionTime& t = sysInfo.production;
  // Keeps the last four digits of the serial number, zero-filled on the left: 1234 gives "1234",
  // and 7 gives "00007".right(4) = "0007".
  const QByteArray series = (QByteArray("0000") + QByteArray::number(sysInfo.serialNumber)).right(4);
  // Model id 193 with production 2024-05-20 and series "1234" gives "193202405201234". Padded to
  // 32 with '0' on the left, that is the default deviceId; rightJustified does not cut a longer
  // number.
  const QByteArray number = QByteArray::number(modelId) + QByteArray::number(t.year).rightJustified(4, '0') +
                            QByteArray::number(t.month).rightJustified(2, '0') +
                            QByteArray::number(t.day).rightJustified(2, '0') + series;
  deviceId = number.rightJustified(32, '0');
  pdTag = pdTagText;
}

// The write record's layout differs from the read record's: port config is at 9/11 here but at
// 16/18 in the read, and production is at 19 here but at 43. Fields the write does not carry
// (device type, firmware and boot versions, run flag, sensor types, AQ calibration, flash status)
// keep their values.
void DeviceModel::takeSystemParameters(const QByteArray& r) {
  SystemInfo& s = sysInfo;
  s.serialNumber = i32(r, 0);
  for (int k = 0; k < 4; ++k) s.ip[k] = u8(r, 4 + k);
  s.moduleAddress = u8(r, 8);
  s.portConfig[0] = u16(r, 9);
  s.portConfig[1] = u16(r, 11);
  s.adFilterRate = u8(r, 13);
  s.diDebounce = u16(r, 14);
  s.ioProtection = i16(r, 16);
  s.coldJunction = u8(r, 18);
  s.production = {u16(r, 19), u8(r, 21), u8(r, 22), u8(r, 23), u8(r, 24), u8(r, 25)};
  s.masterSlave[0] = u8(r, 26);
  s.masterSlave[1] = u8(r, 27);
  // Byte 28 holds channels 0..7 and byte 29 channels 8..15, so bytes 03 0F give 0x0F03.
  s.channelEnable = static_cast<uint16_t>(u8(r, 28) | (u8(r, 29) << 8));
  s.udpPort = u16(r, 31);
  s.cpuType = u16(r, 33);
  s.portErrorCount[0] = u8(r, 35);
  s.portInterval[0] = u16(r, 36);
  s.portWaitTime[0] = u16(r, 38);
  s.scanControl = u16(r, 40);
  s.scanInterval = u16(r, 42);
  s.packetInterval[0] = u8(r, 44);
  s.packetInterval[1] = u8(r, 45);
  s.portErrorCount[1] = u8(r, 46);
  s.portInterval[1] = u16(r, 47);
  s.portWaitTime[1] = u16(r, 49);
  // Port 3's fields are taken only on a three-port device; on others bytes 51..59 are ignored and
  // port 3 keeps its values.
  if (serialPorts >= 3) {
    s.portConfig[2] = u16(r, 51);
    s.masterSlave[2] = u8(r, 53);
    s.packetInterval[2] = u8(r, 54);
    s.portErrorCount[2] = u8(r, 55);
    s.portInterval[2] = u16(r, 56);
    s.portWaitTime[2] = u16(r, 58);
  }
}

bool DeviceModel::takeSerialWrite(int code, const QByteArray& p) {
  switch (code) {
    // dqBits is cleared first, so outputs 48..63 always end at 0; payload bytes 02 01 give dqBits
    // 0x0102.
    case 14:  // outputs 8k..8k+7 in byte k
      channels.dqBits = 0;
      for (int k = 0; k < 6; ++k) channels.dqBits |= static_cast<uint64_t>(u8(p, k)) << (8 * k);
      return true;
    case 20:
      // Unlike the network clock write, the serial one also carries the weekday, at byte 7.
      clock = {u16(p, 0), u8(p, 2), u8(p, 3), u8(p, 4), u8(p, 5), u8(p, 6), u8(p, 7)};
      return true;
    case 22:
      deviceId = p.mid(0, 32);
      pdTag = p.mid(32, 32);
      return true;
    case 24:
      for (int k = 0; k < 18; ++k) channels.lamps[k] = u8(p, k);
      return true;
    case 36:
      for (int k = 0; k < 6; ++k) mac[k] = u8(p, k);
      return true;
    case 49:
      sysInfo.runFlag = u8(p, 0);
      return true;
    case 78:
      for (int k = 0; k < 8; ++k) gateway[k] = u8(p, k);
      return true;
    case 80:
      channels.profibus = u8(p, 0);
      return true;
    default:
      // False lets serialReplyPayload try the test requests and the kept-block store for this
      // code.
      return false;
  }
}

QByteArray DeviceModel::serialSystemInfoRecord() const {
  QByteArray r(104, '\0');
  putCommon(r, sysInfo);
  // Only the serial record carries versionByte, port 3's fields (p67..p75) and port 2's at
  // p85..p89; flashStatus is at p90.
  put8(r, 38, sysInfo.versionByte);
  put16(r, 67, sysInfo.portConfig[2]);
  put8(r, 69, sysInfo.masterSlave[2]);
  put8(r, 70, sysInfo.portErrorCount[2]);
  put16(r, 71, sysInfo.portInterval[2]);
  put16(r, 73, sysInfo.portWaitTime[2]);
  // Port 3's packet interval follows its wait time (p73..p74).
  put8(r, 75, sysInfo.packetInterval[2]);
  put8(r, 85, sysInfo.portErrorCount[1]);
  put16(r, 86, sysInfo.portInterval[1]);
  put16(r, 88, sysInfo.portWaitTime[1]);
  put16(r, 90, sysInfo.flashStatus);
  return r;
}

QByteArray DeviceModel::netSystemInfoRecord() const {
  QByteArray r(102, '\0');
  putCommon(r, sysInfo);
  // The network record scatters sensor types: 0..6 at p9..p15, 7 at p37 and 8..10 at p67..p69.
  // Types 11..15 are not in it.
  for (int i = 0; i < 7; ++i) put8(r, 9 + i, sysInfo.sensorTypes[i]);
  put16(r, 31, static_cast<uint16_t>(sysInfo.aqCalibration[0]));
  put16(r, 33, static_cast<uint16_t>(sysInfo.aqCalibration[1]));
  put8(r, 37, sysInfo.sensorTypes[7]);
  for (int i = 0; i < 3; ++i) put8(r, 67 + i, sysInfo.sensorTypes[8 + i]);
  // AQ calibration of channels 2..7 sits at p70..p81, just below the high channel-enable byte at
  // p82 that putCommon wrote.
  for (int c = 2; c < 8; ++c) put16(r, 70 + 2 * (c - 2), static_cast<uint16_t>(sysInfo.aqCalibration[c]));
  put8(r, 87, sysInfo.portErrorCount[1]);
  put16(r, 88, sysInfo.portInterval[1]);
  put16(r, 90, sysInfo.portWaitTime[1]);
  put16(r, 100, sysInfo.flashStatus);
  return r;
}

// Each half is cut to 32 bytes and its fill is appended after the text, giving 64 bytes whatever
// the stored lengths are.
QByteArray DeviceModel::identityBlock() const { return padded(deviceId, 32, '0') + padded(pdTag, 32, ' '); }

QByteArray DeviceModel::announcement(const std::array<uint8_t, 4>& ip, uint16_t port) const {
  // Byte 0 is 4, the identity block fills bytes 8..71, the IP is at 72..75 and the port at 87..88.
  QByteArray a(91, '\0');
  put8(a, 0, 4);
  putBytes(a, 8, identityBlock());
  for (int k = 0; k < 4; ++k) put8(a, 72 + k, ip[k]);
  put16(a, 87, port);
  return a;
}

QByteArray DeviceModel::defaultSerialRead(int code, int length) const {
  // Every case below writes into this zeroed buffer of the reply length, except code 1. Code 1
  // replaces it with the 104-byte record whatever length was asked.
  QByteArray p(length, '\0');
  switch (code) {
    case 1:
      p = serialSystemInfoRecord();
      break;
    case 2:
    case 3:
      for (int i = 0; i < 16; ++i)
        put32(p, 4 * i, static_cast<uint32_t>(code == 2 ? channels.zeroPoints[i] : channels.fullPoints[i]));
      break;
    case 8:  // A/D codes: half way between zero and full scale
      for (int i = 0; i < 16; ++i)
        put32(p, 4 * i, static_cast<uint32_t>((channels.zeroPoints[i] + channels.fullPoints[i]) / 2));
      break;
    case 9:
      for (int i = 0; i < 16; ++i) put16(p, 2 * i, static_cast<uint16_t>(channels.temperatures[i]));
      break;
    case 12:  // volts, as IEEE singles
      // Channel i reads 2.5 + 0.1i volts, so channel 4 reads 2.9.
      for (int i = 0; i < 16; ++i) putF32(p, 4 * i, 2.5f + 0.1f * static_cast<float>(i));
      break;
    case 13:
      // Code 13 layout: DI bytes 0..5, DQ bytes 6..11, the 16 AQ values at 12..43, hardware
      // address at 60 and battery at 61. AQ channel 1 is at byte 14.
      for (int k = 0; k < 6; ++k) {
        put8(p, k, static_cast<uint8_t>(channels.diBits >> (8 * k)));
        put8(p, 6 + k, static_cast<uint8_t>(channels.dqBits >> (8 * k)));
      }
      for (int i = 0; i < 16; ++i) put16(p, 12 + 2 * i, static_cast<uint16_t>(channels.aqValues[i]));
      put8(p, 60, channels.hardwareAddress);
      put8(p, 61, channels.battery);
      break;
    case 18:
      for (int i = 0; i < 16; ++i) {
        put8(p, i, sysInfo.sensorTypes[i]);
        put16(p, 16 + 2 * i, static_cast<uint16_t>(channels.engineering[i]));
      }
      break;
    case 35:
      // The four tables take 131 bytes but are cut to the reply length, which can be shorter; the
      // AQ tests read 127.
      putBytes(p, 0, aqZeroFullTable().left(p.size()));
      break;
    case 39:
      putBytes(p, 0, aqTypeRecord());
      break;
    case 42:
      put8(p, 0, channels.aqDqBits);
      break;
    case 50:
      // Two alarm-bit bytes come first, then channel i's upper limit at 2+4i and lower at 4+4i.
      put8(p, 0, static_cast<uint8_t>(channels.alarmBits & 0xFF));
      put8(p, 1, static_cast<uint8_t>(channels.alarmBits >> 8));
      for (int i = 0; i < 16; ++i) {
        put16(p, 2 + 4 * i, static_cast<uint16_t>(channels.alarmHigh[i]));
        put16(p, 4 + 4 * i, static_cast<uint16_t>(channels.alarmLow[i]));
      }
      break;
    case 62:
      for (int i = 0; i < 16; ++i) put16(p, 2 * i, static_cast<uint16_t>(channels.internal[i]));
      break;
    case 89:
      putBytes(p, 0, mixedZeroFullRecord());
      break;
    case 79:
      put8(p, 0, channels.profibus);
      break;
    case 19:  // clock, then the weekday
      putClock(p, clock);
      put8(p, 7, clock.weekday);
      break;
    case 21:
      putBytes(p, 0, identityBlock());
      break;
    case 37:
      for (int k = 0; k < 6; ++k) put8(p, k, mac[k]);
      break;
    case 77:  // gateway and subnet mask
      for (int k = 0; k < 8; ++k) put8(p, k, gateway[k]);
      break;
    case 23:
      for (int k = 0; k < 18; ++k) put8(p, k, channels.lamps[k]);
      break;
    case 40:
      put8(p, 0, channels.ramResult);
      break;
    case 99:
      put8(p, 0, channels.sdResult);
      break;
    default:
      break;
  }
  return p;
}

QByteArray DeviceModel::aqZeroFullTable() const {
  // Four eight-value tables of 16-bit words at 0, 32, 64 and 96; channel 1's current full point is
  // at 98. Bytes 16..31 of each 32-byte span and bytes 128..130 stay zero.
  QByteArray t(131, '\0');
  for (int i = 0; i < 8; ++i) {
    put16(t, 2 * i, static_cast<uint16_t>(channels.aqVoltageZero[i]));
    put16(t, 32 + 2 * i, static_cast<uint16_t>(channels.aqVoltageFull[i]));
    put16(t, 64 + 2 * i, static_cast<uint16_t>(channels.aqCurrentZero[i]));
    put16(t, 96 + 2 * i, static_cast<uint16_t>(channels.aqCurrentFull[i]));
  }
  return t;
}

QByteArray DeviceModel::aqTypeRecord() const {
  // Types fill bytes 0..7 and bytes 8..15 stay zero; calibration of channel i is at 16+2i.
  QByteArray r(48, '\0');
  for (int i = 0; i < 8; ++i) {
    put8(r, i, channels.aqTypes[i]);
    put16(r, 16 + 2 * i, static_cast<uint16_t>(sysInfo.aqCalibration[i]));
  }
  return r;
}

void DeviceModel::takeAqZeroFull(const QByteArray& block) {
  if (block.isEmpty()) return;
  const int mode = u8(block, 0);
  // Every mode is recorded, even when no slot is stored or the mode is none of 0..3.
  aqZeroFullModes.push_back(mode);
  // Modes 0 and 1 make the device drive its raw zero or full point, and the slot values become the
  // outputs.
  if (mode == 0 || mode == 1) aqFixture.driveAll(mode == 0 ? AqFixture::Drive::Zero : AqFixture::Drive::Full);
  // Slot j needs bytes 1+2j and 2+2j, hence 2+2j < size. A 65-byte block covers all eight
  // channels.
  for (int j = 0; j < 8 && 2 + 2 * j < block.size(); ++j) {
    const uint16_t raw = u16(block, 1 + 2 * j);
    const uint8_t type = channels.aqTypes[j];
    // With types {0,1,2,0} and mode 2 values {1000,5000,7,-20}: channel 0 gets voltage zero 1000,
    // channel 1 current zero 5000, channel 2 is skipped, and channel 3 gets voltage zero -20.
    if (raw == 0xFFFF || type > 1) continue;  // not the tool's channel, or a switching output
    // Without keepsZeroFull, modes 2 and 3 store nothing, yet modes 0 and 1 still set the outputs.
    if ((mode == 2 || mode == 3) && !aqFixture.keepsZeroFull) continue;
    const auto v = static_cast<int16_t>(raw);
    if (mode == 0 || mode == 1) channels.aqValues[j] = v;  // the device outputs the point
    if (mode == 2) (type == 0 ? channels.aqVoltageZero : channels.aqCurrentZero)[j] = v;
    if (mode == 3) (type == 0 ? channels.aqVoltageFull : channels.aqCurrentFull)[j] = v;
  }
}

void DeviceModel::takeAqValues(const QByteArray& slots) {
  // The fixture switches to driving values before they change, and does so even for an empty
  // payload.
  aqFixture.driveAll(AqFixture::Drive::Value);
  // At most 16 slots; a trailing odd byte is ignored.
  for (int i = 0; i < slots.size() / 2 && i < 16; ++i) channels.aqValues[i] = i16(slots, 2 * i);
}

void DeviceModel::takeAqTypes(const QByteArray& types) {
  for (int i = 0; i < 8 && i < types.size(); ++i) channels.aqTypes[i] = u8(types, i);
}

void DeviceModel::takeAqCalibration(const QByteArray& values) {
  // A channel is taken only when both bytes of its word are present, so a 3-byte payload sets
  // channel 0 alone.
  for (int i = 0; i < 8 && 2 * i + 1 < values.size(); ++i) sysInfo.aqCalibration[i] = i16(values, 2 * i);
}

void DeviceModel::startUpgrade() {
  // Clearing the flag keeps a first block of the new image from being taken as a resend of the old
  // image's tail.
  unacknowledgedBlock = false;
  ++upgrade.starts;
  upgrade.announcedBlocks = -1;
  upgrade.blocksReceived = 0;
  upgrade.image.clear();
}

// Suppose silentBlockAcks = {2}. The third block is appended and false is returned. Sending it
// again matches the image's tail and returns true without appending, so blocksReceived stays 3.
bool DeviceModel::takeBlock(const QByteArray& block) {
  // The block it kept without acknowledging, sent again: the same block,
  // acknowledged this time.
  if (unacknowledgedBlock && block == upgrade.image.right(block.size())) {
    unacknowledgedBlock = false;
    return true;
  }
  const int n = upgrade.blocksReceived++;
  upgrade.image.append(block);
  // n counts from 0 since the last start, matching the block numbers in silentBlockAcks.
  unacknowledgedBlock = silentBlockAcks.count(n) > 0;
  return !unacknowledgedBlock;
}

void DeviceModel::refuseLastBlock() {
  // With no block received there is nothing to undo; otherwise the count drops by one and at most
  // 512 bytes leave the image.
  if (upgrade.blocksReceived == 0) return;
  --upgrade.blocksReceived;
  upgrade.image.chop(qMin<qsizetype>(512, upgrade.image.size()));
  unacknowledgedBlock = false;
}

std::optional<QByteArray> DeviceModel::serialReplyPayload(int code, const QByteArray& payload) {
  // A handler's nullopt makes the device silent for this code, with no fallback to the defaults.
  if (const auto h = serialHandlers_.find(code); h != serialHandlers_.end()) return h->second(*this, payload);
  if (std::optional<QByteArray> reply; pageSerialReply(code, payload, reply)) return reply;
  const auto lengths = serialLengths(code);
  // A code without known frame lengths gets no answer.
  if (!lengths) return std::nullopt;
  // The reply's total length minus the 7 frame bytes around the payload.
  const int replyPayload = lengths->reply - 7;

  switch (code) {
    case 45:
      startUpgrade();
      return QByteArray();
    case 46:
      upgrade.announcedBlocks = u16(payload, 0);
      return payload;
    case 47:
      // A block kept without acknowledgement leaves the device silent.
      if (!takeBlock(payload)) return std::nullopt;
      return QByteArray();
    case 4:  // system parameters: kept, and the record echoed
      takeSystemParameters(payload);
      return payload;
    case 5:  // sensor types: kept (read back with the engineering values), echoed
      for (int i = 0; i < 16; ++i) sysInfo.sensorTypes[i] = u8(payload, i);
      return payload;
    case 51:  // alarm limits, upper then lower per channel: kept (read back by code 50), echoed
      for (int i = 0; i < 16; ++i) {
        channels.alarmHigh[i] = i16(payload, 4 * i);
        channels.alarmLow[i] = i16(payload, 4 * i + 2);
      }
      return payload;
    case 10:
      takeAqCalibration(payload);
      return payload;
    case 16:
      takeAqValues(payload);
      return payload;
    case 34:
      takeAqZeroFull(payload);
      return payload;
    case 38:
      takeAqTypes(payload);
      return payload;
    case 41:
      channels.aqDqBits = u8(payload, 0);
      return payload;
    default:
      if (takeAiWrite(code, payload)) return payload;
      break;
  }
  // The write is echoed when the reply frame is exactly payload plus 7 bytes long; otherwise the
  // reply payload is empty.
  if (takeSerialWrite(code, payload)) return lengths->reply == payload.size() + 7 ? payload : QByteArray();
  if (takeTestRequest(code, payload))
    return lengths->reply == payload.size() + 7 ? payload : defaultSerialRead(code, replyPayload);

  // A write whose block is kept is stored under its read's code and then falls through to the
  // generic echo. A read with a kept block has those bytes laid over its default, cut to the reply
  // length.
  if (const auto read = readCodeForWrite(code)) {
    serialStore[*read] = payload;
  } else if (serialStore.count(code)) {
    QByteArray p = defaultSerialRead(code, replyPayload);
    const QByteArray& kept = serialStore[code];
    putBytes(p, 0, kept.left(replyPayload));
    return p;
  }
  // A request longer than the bare 7 frame bytes carries a payload; a request length of 0 counts
  // as a write too.
  const bool isWrite = lengths->request > 7 || lengths->request == 0;
  if (isWrite && lengths->reply == payload.size() + 7) return payload;
  return defaultSerialRead(code, replyPayload);
}

QByteArray DeviceModel::defaultNetRead(uint16_t service, uint16_t key) const {
  // The buffer has the read's data length; the system-information read below returns its own
  // 102-byte record instead.
  QByteArray d(netReadDataLength(service, key), '\0');
  if (service == 10003 && key == 1) return netSystemInfoRecord();
  if (service == 107) {
    // Data starts at datagram byte 12, so data offset 116 is datagram byte 128.
    if (key == 0) put16(d, 116, clock.weekday);  // the weekday at datagram byte 128
    return d;
  }
  if (service == 10010 && key == 2) {
    putBytes(d, 0, identityBlock());
    // The identity tail follows the 64-byte block, cut to what the read has room for.
    putBytes(d, 64, identityTail.left(d.size() - 64));
    return d;
  }
  if (service == 14000 && key == 5) {
    for (int k = 0; k < 8; ++k) put8(d, k, gateway[k]);
    return d;
  }
  if (service != 10003) return d;
  switch (key) {
    case 2:
    case 3:
    case 8:
    case 9:
    case 12:  // the same tables as over the serial line
      // The serial table is built at the network length and cut to it.
      putBytes(d, 0, defaultSerialRead(key, static_cast<int>(d.size())).left(d.size()));
      break;
    case 4:  // engineering calibration, channel i at 2i
      for (int i = 0; i < 16; ++i) put16(d, 2 * i, static_cast<uint16_t>(channels.engineering[i]));
      break;
    case 5:  // clock, without the weekday
      putClock(d, clock);
      break;
    case 10:
      for (int k = 0; k < 18; ++k) put8(d, k, channels.lamps[k]);
      break;
    case 13:  // inputs and outputs 0..7, AQ values of channels 0..7, hardware address, battery
      // The network I/O read carries only inputs and outputs 0..7 and AQ channels 0..7 at 2..17,
      // unlike the 6-byte bit fields of serial code 13.
      put8(d, 0, static_cast<uint8_t>(channels.diBits & 0xFF));
      put8(d, 1, static_cast<uint8_t>(channels.dqBits & 0xFF));
      for (int i = 0; i < 8; ++i) put16(d, 2 + 2 * i, static_cast<uint16_t>(channels.aqValues[i]));
      put8(d, 18, channels.hardwareAddress);
      put8(d, 19, channels.battery);
      break;
    case 15:
      putBytes(d, 0, aqZeroFullTable().left(d.size()));
      break;
    case 16:
      for (int k = 0; k < 6; ++k) put8(d, k, mac[k]);
      break;
    case 17:
      putBytes(d, 0, aqTypeRecord().left(d.size()));
      break;
    case 18:
      put8(d, 0, channels.ramResult);
      break;
    case 19:
      put8(d, 0, channels.aqDqBits);
      break;
    case 20:  // alarm bits of channels 0..7, then the limits
      // Only the low alarm-bit byte is sent; limits of channel i are at 1+4i (upper) and 3+4i
      // (lower).
      put8(d, 0, static_cast<uint8_t>(channels.alarmBits & 0xFF));
      for (int i = 0; i < 16; ++i) {
        put16(d, 1 + 4 * i, static_cast<uint16_t>(channels.alarmHigh[i]));
        put16(d, 3 + 4 * i, static_cast<uint16_t>(channels.alarmLow[i]));
      }
      break;
    case 21:  // internal calibration of channels 0..12
      for (int i = 0; i <= 12; ++i) put16(d, 2 * i, static_cast<uint16_t>(channels.internal[i]));
      break;
    default:
      break;
  }
  return d;
}

// Network writes the device takes into its own state, so that every read
// that shows them returns them; false for a write it only keeps as a block.
bool DeviceModel::takeNetWrite(uint16_t service, uint16_t item, const QByteArray& p) {
  if (service == 107 && item == 59) {
    clock.weekday = static_cast<uint8_t>(u16(p, 0));
    return true;
  }
  if (service == 10010 && item == 1) {  // the identity block: device ID, then PD tag
    deviceId = p.mid(0, 32);
    pdTag = p.mid(32, 32);
    // The tail changes only when the payload goes past 64 bytes; a 64-byte write leaves it as it
    // was.
    if (p.size() > 64) identityTail = p.mid(64, 18);
    return true;
  }
  if (service == 14000 && item == 7) {
    for (int k = 0; k < 8; ++k) gateway[k] = u8(p, k);
    return true;
  }
  if (service != 10003) return false;
  switch (item) {
    case 5:
      for (int i = 0; i < 16; ++i) sysInfo.sensorTypes[i] = u8(p, i);
      return true;
    case 9:  // the clock; the weekday has a write of its own
      // The weekday is carried over, since this write has no byte for it.
      clock = {u16(p, 0), u8(p, 2), u8(p, 3), u8(p, 4), u8(p, 5), u8(p, 6), clock.weekday};
      return true;
    case 12:
      for (int k = 0; k < 18; ++k) channels.lamps[k] = u8(p, k);
      return true;
    case 14:  // the main window writes six bytes, the AQ station one (outputs 0 to 7)
      channels.dqBits = 0;
      // Bits go only as far as the payload, and all bits are cleared first. The one-byte write
      // 0x05 sets dqBits to 0x05 and clears outputs 8 and up.
      for (int k = 0; k < 6 && k < p.size(); ++k) channels.dqBits |= static_cast<uint64_t>(u8(p, k)) << (8 * k);
      return true;
    case 19:
      for (int k = 0; k < 6; ++k) mac[k] = u8(p, k);
      return true;
    case 25:
      sysInfo.runFlag = u8(p, 0);
      return true;
    case 26:
      for (int i = 0; i < 16; ++i) {
        channels.alarmHigh[i] = i16(p, 4 * i);
        channels.alarmLow[i] = i16(p, 4 * i + 2);
      }
      return true;
    default:
      return false;
  }
}

std::optional<DeviceModel::NetAnswer> DeviceModel::netAnswer(const NetRequest& r) {
  // Writes are keyed by item; reads go through netReadKey, which for service 107 uses the index.
  const uint16_t key = r.kind == kReadKind ? netReadKey(r.service, r.item, r.index) : r.item;
  if (const auto h = netHandlers_.find({r.kind, r.service, key}); h != netHandlers_.end())
    return h->second(*this, r);
  if (std::optional<NetAnswer> answer; pageNetAnswer(r, answer)) return answer;

  if (r.kind == kReadKind) {
    QByteArray d = defaultNetRead(r.service, key);
    // Kept bytes overlay the start of the default data; a shorter kept block leaves the rest
    // default.
    if (const auto kept = netStore.find({r.service, key}); kept != netStore.end())
      putBytes(d, 0, kept->second.left(d.size()));
    return NetAnswer{kSuccess, d};
  }

  if (r.service == 10003 && r.item <= 2) {  // firmware upgrade: start, size, block
    if (r.item == 0) {
      startUpgrade();
    } else if (r.item == 1) {
      upgrade.announcedBlocks = u16(r.payload, 0);
    } else if (!takeBlock(r.payload)) {
      return std::nullopt;
    }
    return NetAnswer{};
  }
  if (r.service == 10003) {  // AQ writes
    switch (r.item) {
      case 10: takeAqCalibration(r.payload); return NetAnswer{};
      case 16: takeAqValues(r.payload); return NetAnswer{};
      case 18: takeAqZeroFull(r.payload); return NetAnswer{};
      case 20: takeAqTypes(r.payload); return NetAnswer{};
      // An empty payload clears every AQ switching bit.
      case 21: channels.aqDqBits = r.payload.isEmpty() ? 0 : u8(r.payload, 0); return NetAnswer{};
      default: break;
    }
  }
  // A write neither taken into state nor kept as a block still gets a success answer with no data.
  if (!takeNetWrite(r.service, r.item, r.payload))
    if (const auto read = readForNetWrite(r.service, r.item)) netStore[*read] = r.payload;
  return NetAnswer{};
}

}  // namespace qlnf::sim
