/*
 * These are the device-side helpers shared by the simulator and the meters. Serial framing is
 * delegated to the program's own routines, so replies match its requests byte for byte.
 * Function-local tables, each built once on first use, give the frame lengths per function code,
 * the write-to-read pairs for serial codes and network items, and read reply sizes.
 * parseNetRequest and makeNetReply turn read/write-service datagrams into NetRequest and back.
 */
#include "sim/sim_frame.h"

#include <map>

#include "common/bytes.h"
#include "link/serial_frame.h"

namespace qlnf::sim {

// The device frames its replies as the program frames its requests.
uint16_t crc16(const QByteArray& data) { return crc16Modbus(data, 0, data.size() - 1); }

QByteArray makeFrame(uint8_t code, const QByteArray& payload) { return serialFrame(code, payload); }

namespace {

// Every function code the tool sends, with its request and reply frame
// lengths (frame = payload + 7).
const std::map<int, FrameLengths>& lengthTable() {
  // Each entry maps a code to its {request, reply} frame lengths, and the payload is the length
  // minus 7. For code 1, the 7-byte request carries no payload and the 111-byte reply carries 104.
  // A request length of 0 marks a length that requestLength reads from the frame itself.
  static const std::map<int, FrameLengths> t = {
      {1, {7, 111}},   {2, {7, 71}},    {3, {7, 71}},    {4, {67, 67}},   {5, {23, 23}},   {6, {71, 71}},
      {7, {71, 71}},   {8, {7, 71}},    {9, {7, 39}},    {10, {39, 39}},  {11, {8, 14}},   {12, {7, 71}},
      {13, {7, 69}},   {14, {13, 13}},  {16, {39, 39}},  {17, {51, 51}},  {18, {7, 55}},   {19, {7, 15}},
      {20, {15, 15}},  {21, {7, 71}},   {22, {71, 71}},  {23, {7, 25}},   {24, {25, 25}},  {32, {9, 19}},
      {33, {19, 19}},  {34, {72, 72}},  {35, {7, 134}},  {36, {13, 13}},  {37, {7, 13}},   {38, {23, 23}},
      {39, {7, 55}},   {40, {7, 8}},    {41, {9, 9}},    {42, {7, 9}},    {43, {7, 7}},    {44, {8, 8}},
      {45, {7, 7}},    {46, {9, 9}},    {47, {519, 7}},  {49, {8, 8}},    {50, {7, 73}},   {51, {71, 71}},
      {52, {7, 7}},    {55, {7, 7}},    {56, {10, 7}},   {57, {7, 41}},   {60, {11, 11}},  {61, {39, 39}},
      {62, {7, 39}},   {64, {41, 41}},  {65, {7, 9}},    {66, {7, 71}},   {67, {71, 7}},   {68, {7, 495}},
      {69, {0, 7}},    {70, {7, 227}},  {71, {227, 7}},  {73, {7, 519}},  {74, {519, 7}},  {75, {7, 249}},
      {76, {249, 7}},  {77, {7, 15}},   {78, {15, 7}},   {79, {7, 8}},    {80, {8, 8}},    {81, {8, 8}},
      {82, {7, 13}},   {83, {8, 8}},    {84, {7, 163}},  {85, {163, 163}}, {86, {8, 11}},  {87, {16, 16}},
      {88, {7, 127}},  {89, {7, 267}},  {90, {267, 267}}, {99, {7, 8}},   {100, {9, 9}},
  };
  return t;
}

}  // namespace

std::optional<FrameLengths> serialLengths(int code) {
  const auto it = lengthTable().find(code);
  if (it == lengthTable().end()) return std::nullopt;
  return it->second;
}

int requestLength(const QByteArray& buffer) {
  // The code at byte 2 has not arrived yet.
  if (buffer.size() < 3) return -1;
  const int code = u8(buffer, 2);
  const auto lengths = serialLengths(code);
  if (!lengths) return 0;
  if (lengths->request > 0) return lengths->request;
  // Code 69, the forwarding table: a count n (0..20) and 8 + 24n bytes.
  if (buffer.size() < 5) return -1;
  // The count is read from bytes 3..4 as signed 16 bits. For n = 2 the frame is 24*2 + 15 = 63
  // bytes: 7 of framing plus 8 + 48 of payload.
  const int n = i16(buffer, 3);
  // An impossible count returns 0, which parseSerial treats like an unknown code.
  if (n < 0 || n > 20) return 0;
  return 24 * n + 15;
}

std::optional<int> readCodeForWrite(int code) {
  // Each key is a write code and its value is the read code. Codes not listed return nullopt.
  static const std::map<int, int> pairs = {
      {20, 19}, {22, 21}, {24, 23}, {36, 37}, {38, 39}, {41, 42}, {64, 57},
      {67, 66}, {69, 68}, {71, 70}, {74, 73}, {76, 75}, {78, 77}, {80, 79}, {85, 84},
  };
  const auto it = pairs.find(code);
  if (it == pairs.end()) return std::nullopt;
  return it->second;
}

std::optional<NetRequest> parseNetRequest(const QByteArray& d) {
  // 16 bytes is the smallest request, running from byte 0 to the index at bytes 14..15.
  if (d.size() < 16) return std::nullopt;
  NetRequest r;
  r.kind = u8(d, 0);
  if (r.kind != kReadKind && r.kind != kWriteKind) return std::nullopt;
  r.length = u16(d, 4);
  // The length field must equal the datagram's size exactly, so a truncated or padded datagram is
  // rejected.
  if (r.length != d.size()) return std::nullopt;
  r.sequence = u16(d, 6);
  r.service = u16(d, 10);
  r.item = u16(d, 12);
  r.index = u16(d, 14);
  if (r.kind == kWriteKind) {
    // Service 107 writes carry data right after the 16-byte header. For other services, the two
    // bytes at 16..17 are skipped unread.
    const int header = r.service == 107 ? 16 : 18;
    if (d.size() < header) return std::nullopt;
    r.payload = d.mid(header);
  } else if (d.size() != 16) {
    return std::nullopt;
  }
  return r;
}

QByteArray makeNetReply(const NetRequest& request, uint8_t status, const QByteArray& data) {
  QByteArray d(12, '\0');
  // For example, read kind 0x0C with kSuccess gives 0x4C. Bytes 1..3 stay zero.
  put8(d, 0, static_cast<uint8_t>((request.kind & 0x3F) | status));
  // The length counts the 12-byte header, so a 64-byte read answer gives 76.
  put16(d, 4, static_cast<uint16_t>(12 + data.size()));
  put16(d, 6, request.sequence);
  put16(d, 8, request.service);
  put16(d, 10, request.item);
  d.append(data);
  return d;
}

std::optional<std::pair<uint16_t, uint16_t>> readForNetWrite(uint16_t service, uint16_t item) {
  // Each (service, write item) maps to (service, read key). A write may map to the same item it
  // writes, as 11008/0 and 15000/0 do.
  static const std::map<std::pair<uint16_t, uint16_t>, std::pair<uint16_t, uint16_t>> pairs = {
      {{10003, 6}, {10003, 2}},    {{10003, 7}, {10003, 3}},    {{10003, 8}, {10003, 4}},
      {{10003, 9}, {10003, 5}},    {{10003, 12}, {10003, 10}},  {{10003, 19}, {10003, 16}},
      {{10003, 20}, {10003, 17}},  {{10003, 21}, {10003, 19}},  {{10003, 27}, {10003, 21}},
      {{107, 257}, {107, 256}},    {{10010, 1}, {10010, 2}},    {{11008, 0}, {11008, 0}},
      {{14000, 1}, {14000, 1}},    {{14000, 5}, {14000, 3}},    {{14000, 6}, {14000, 4}},
      {{14000, 7}, {14000, 5}},    {{15000, 0}, {15000, 0}},
  };
  const auto it = pairs.find({service, item});
  if (it == pairs.end()) return std::nullopt;
  return it->second;
}

int netReadDataLength(uint16_t service, uint16_t key) {
  static const std::map<std::pair<uint16_t, uint16_t>, int> sizes = {
      {{10003, 1}, 102},  {{10003, 2}, 64},   {{10003, 3}, 64},   {{10003, 4}, 32},   {{10003, 5}, 7},
      {{10003, 8}, 64},   {{10003, 9}, 32},   {{10003, 10}, 18},  {{10003, 12}, 64},  {{10003, 13}, 64},
      {{10003, 14}, 12},  {{10003, 15}, 131}, {{10003, 16}, 6},   {{10003, 17}, 48},  {{10003, 18}, 1},
      {{10003, 19}, 2},   {{10003, 20}, 66},  {{10003, 21}, 26},  {{107, 0}, 118},    {{107, 256}, 512},
      {{10010, 2}, 82},   {{11008, 0}, 242},  {{14000, 1}, 34},   {{14000, 3}, 64},   {{14000, 4}, 488},
      {{14000, 5}, 8},    {{15000, 0}, 220},
  };
  const auto it = sizes.find({service, key});
  // Any pair not listed answers 64 data bytes.
  return it == sizes.end() ? 64 : it->second;
}

}  // namespace qlnf::sim
