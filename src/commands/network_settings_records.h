#pragma once
// The device's Ethernet settings besides its IP address, as values: the
// MAC address (6 bytes) and the gateway with its subnet mask (8 bytes), the
// same blocks on both transports. Builders take the texts of the window's
// boxes and return the block, or nothing when a box holds no byte (logged
// naming the builder); decoders take the reply and return the box texts.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace qlnf {

// Window values: txt_MAC(0..5); txtGate(0..3) and txtSubNet(0..3).
struct MacBoxes {
  std::array<QString, 6> txt_MAC;
};
struct GatewayBoxes {
  std::array<QString, 4> txtGate, txtSubNet;
};

// A MAC box read as a hexadecimal number: its leading hexadecimal digits,
// either case (none, the empty text included, gives 0); above FF raises
// overflow.
uint8_t MacByte(const QString& text);
// Serial command 36 (function code 36, reply 13) and the network write
// 10003/19: byte i from box i. Nothing when a box is above FF; logged as
// WriteMAC(Form1).
std::optional<QByteArray> WriteMAC(const MacBoxes& boxes);
// Serial command 76 (function code 78, reply 7) and the network write
// 14000/7: gateway a.b.c.d then mask, each box a number 0..255 (a fraction
// rounded, a half to the even neighbour). Nothing when a box is empty, not
// a number or out of range; logged as WriteGateway(Form1).
std::optional<QByteArray> WriteGateway(const GatewayBoxes& boxes);

// Box texts: MAC bytes in hexadecimal, capitals, no leading zero ("0", "A",
// "B0"); gateway and mask bytes in decimal.
struct MacShown {
  std::array<QString, 6> txt_MAC;
};
struct GatewayShown {
  std::array<QString, 4> txtGate, txtSubNet;
};
// The block at `at` of `bytes`: the payload of serial replies 37 and 77
// (serialPayload, at 0) or the datagram of the network reads 10003/16 and
// 14000/5 (at 12). A reply too short for the whole block is logged as
// DistributeMAC(Form1) or DistributeGateway(Form1) and changes no box.
std::optional<MacShown> DistributeMAC(const QByteArray& bytes, qsizetype at);
std::optional<GatewayShown> DistributeGateway(const QByteArray& bytes, qsizetype at);

}  // namespace qlnf
