// The simulated device's slave table and ZigBee radio: the slave rows read
// one by one (serial code 32 by the index in the request, network 10003/14
// by index 256 + n) and written one by one under the row their record names
// (code 33, network write 10003/17, which the read of the same item does not
// mean); one ZigBee block behind both transports' reads and writes; a link
// test whose result the test sets.
#include "common/bytes.h"
#include "sim/device_model.h"

namespace qlnf::sim {

namespace {

constexpr int kSimSlaveRecordLength = 12;
constexpr int kSimZigbeeBlockLength = 34;

int simSlaveRows(uint8_t deviceType) {
  return deviceType == 48 || deviceType == 49 || deviceType == 62 || deviceType == 84 ? 2 : 16;
}

// Row n: address n + 1, ModbusRTU, type 11, scan period 1000, function 3.
QByteArray defaultSlaveRecord(int n) {
  QByteArray r(kSimSlaveRecordLength, '\0');
  put8(r, 0, static_cast<uint8_t>(n));
  put8(r, 1, 1);
  put8(r, 4, static_cast<uint8_t>(n + 1));
  put8(r, 5, 1);
  put16(r, 6, 11);
  put16(r, 8, 1000);
  put8(r, 10, 3);
  return r;
}

QByteArray defaultZigbeeBlock() {
  QByteArray b(kSimZigbeeBlockLength, '\0');
  put8(b, 0, 1);            // router
  put8(b, 1, 5);            // mesh
  put16(b, 2, 0x1234);      // device number
  put32(b, 4, 0x00001800);  // channels 11 and 12
  for (int k = 0; k < 8; ++k) {
    put8(b, 8 + k, static_cast<uint8_t>(0x10 + k));
    put8(b, 16 + k, static_cast<uint8_t>(0xA0 + k));
  }
  put8(b, 24, 1);
  put8(b, 25, 7);
  put16(b, 26, 100);
  put16(b, 28, 100);
  put16(b, 30, 3000);
  put16(b, 32, 60);
  return b;
}

}  // namespace

DeviceModel::DeviceModel() : zigbeeBlock(defaultZigbeeBlock()) {
  for (int n = 0; n < 16; ++n) slaveRecords[static_cast<size_t>(n)] = defaultSlaveRecord(n);
}

bool DeviceModel::pageSerialReply(int code, const QByteArray& payload, std::optional<QByteArray>& reply) {
  switch (code) {
    case 32: {
      const int n = payload.isEmpty() ? -1 : u8(payload, 0);
      if (n < 0 || n >= simSlaveRows(sysInfo.deviceType))
        reply.reset();
      else
        reply = slaveRecords[static_cast<size_t>(n)];
      return true;
    }
    case 33: {
      const int n = payload.isEmpty() ? -1 : u8(payload, 0);
      if (n >= 0 && n < 16 && payload.size() == kSimSlaveRecordLength) slaveRecords[static_cast<size_t>(n)] = payload;
      reply = payload;
      return true;
    }
    case 57:
      reply = zigbeeBlock;
      return true;
    case 64:
      if (payload.size() == kSimZigbeeBlockLength) zigbeeBlock = payload;
      reply = payload;
      return true;
    case 65:
      reply = QByteArray(1, static_cast<char>(zigbeeTestResult)) + QByteArray(1, '\0');
      return true;
    default:
      return false;
  }
}

bool DeviceModel::pageNetAnswer(const NetRequest& r, std::optional<NetAnswer>& answer) {
  if (r.kind == kReadKind && r.service == 10003 && r.item == 14) {
    const int n = r.index - 256;
    if (n < 0 || n >= 16)
      answer = NetAnswer{0x80, {}};
    else
      answer = NetAnswer{kSuccess, slaveRecords[static_cast<size_t>(n)]};
    return true;
  }
  if (r.kind == kWriteKind && r.service == 10003 && r.item == 17) {
    const int n = r.payload.isEmpty() ? -1 : u8(r.payload, 0);
    if (n >= 0 && n < 16 && r.payload.size() == kSimSlaveRecordLength) slaveRecords[static_cast<size_t>(n)] = r.payload;
    answer = NetAnswer{};
    return true;
  }
  if (r.service == 14000 && r.item == 1) {
    if (r.kind == kReadKind) {
      answer = NetAnswer{kSuccess, zigbeeBlock};
    } else {
      if (r.payload.size() >= kSimZigbeeBlockLength) zigbeeBlock = r.payload.left(kSimZigbeeBlockLength);
      answer = NetAnswer{};
    }
    return true;
  }
  return false;
}

}  // namespace qlnf::sim
