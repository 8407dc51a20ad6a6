#pragma once
// The forwarding table: a signed 16-bit count n (0..20) and n entries of 24
// bytes from offset 8, each joining a source to a destination: protocol and
// interface bytes, four address bytes (an IPv4 address, or for a serial
// interface the serial address in the first), a signed 16-bit port.
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <array>
#include <cstdint>

namespace qlnf {

constexpr int kForwardingEntries = 20;
constexpr int kForwardingEntryLength = 24;
constexpr int kForwardingHeaderLength = 8;
// What a read always carries: the count and room for every entry.
constexpr int kForwardingReadLength = kForwardingHeaderLength + kForwardingEntries * kForwardingEntryLength;

struct ForwardingSide {
  uint8_t protocol = 0;
  uint8_t interface = 0;
  std::array<uint8_t, 4> address{};
  int16_t port = 0;
  bool operator==(const ForwardingSide&) const = default;
};

struct ForwardingEntry {
  ForwardingSide source;
  ForwardingSide destination;
  bool operator==(const ForwardingEntry&) const = default;
};

struct ForwardingTable {
  int16_t count = 0;               // as stored; may lie outside 0..20
  QList<ForwardingEntry> entries;  // the first min(count, 20) entries, none for a count outside 0..20
};

// The count and the entries it names; raises subscript when `block` is
// shorter than the count says.
ForwardingTable decodeForwardingTable(const QByteArray& block);
// 8 + 24n bytes for n entries.
QByteArray encodeForwardingTable(const QList<ForwardingEntry>& entries);

const QStringList& forwardingProtocols();   // list index = the stored byte
const QStringList& forwardingInterfaces();  // 0 "以太网": an IP address; else a serial address

}  // namespace qlnf
