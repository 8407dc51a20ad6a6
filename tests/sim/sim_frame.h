#pragma once
// The device's side of the serial frame and of the read/write-service
// datagrams: CRC, framing, the request and reply length of every function
// code the tool sends, and the reply header of the network protocol.
#include <QByteArray>
#include <cstdint>
#include <optional>

namespace qlnf::sim {

// CRC-16 of the Modbus kind (initial 0xFFFF, reflected polynomial 0xA001)
// over `data`: the program's crc16Modbus.
uint16_t crc16(const QByteArray& data);

// 0x55 0x55, code, payload, CRC low, CRC high, 0xAA 0xAA: the program's
// serialFrame, which a reply shares with a request.
QByteArray makeFrame(uint8_t code, const QByteArray& payload);

struct FrameLengths {
  int request;  // whole request frame; 0 when it depends on the payload (code 69)
  int reply;    // whole reply frame
};
// Lengths of a function code the tool sends; nullopt for an unknown code.
std::optional<FrameLengths> serialLengths(int code);

// The length of the request frame that starts at the beginning of `buffer`
// (which starts with 0x55 0x55 and holds at least the code): > 0 the length,
// -1 more bytes are needed to tell, 0 the code is unknown or its length
// field is impossible.
int requestLength(const QByteArray& buffer);

// Write codes whose payload the device keeps as it came, with the read code
// that returns it (the AI writes change the device model instead).
std::optional<int> readCodeForWrite(int code);

// ---- network
constexpr uint8_t kReadKind = 0x0C;
constexpr uint8_t kWriteKind = 0x0D;
constexpr uint8_t kSuccess = 0x40;  // status bits 7..6 = 01

struct NetRequest {
  uint8_t kind = 0;  // 0x0C read, 0x0D write
  uint16_t length = 0;
  uint16_t sequence = 0;
  uint16_t service = 0, item = 0, index = 0;
  QByteArray payload;  // write data
};
// Parses a request datagram; nullopt when it is not one (too short, unknown
// kind, length field not the datagram's length).
std::optional<NetRequest> parseNetRequest(const QByteArray& datagram);

// The reply datagram: byte 0 kind | status, length, the sequence number at
// bytes 6..7, service and item at 8..11, read data from byte 12.
QByteArray makeNetReply(const NetRequest& request, uint8_t status, const QByteArray& data);

// Key under which reads are answered: service 107 reads are told apart by
// their index, every other service by its item.
inline uint16_t netReadKey(uint16_t service, uint16_t item, uint16_t index) {
  return service == 107 ? index : item;
}
// Network writes whose data the device keeps, with the read that returns it
// (service, read key).
std::optional<std::pair<uint16_t, uint16_t>> readForNetWrite(uint16_t service, uint16_t item);
// Length of the data of a read reply.
int netReadDataLength(uint16_t service, uint16_t key);

}  // namespace qlnf::sim
