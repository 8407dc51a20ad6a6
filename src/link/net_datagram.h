#pragma once
// The request datagrams of the read/write service and their numbering: the
// link sends them to the device, the AQ station to its meters as well (the
// meters speak the same protocol). Every field goes low byte first, only the
// low 16 bits of each word. Reads and writes are numbered by counters of
// their own, advanced before each request: 1 to 65535, then 0 again.
#include <QByteArray>
#include <cstdint>

#include "link/net_request_words.h"

namespace qlnf {

constexpr qsizetype kNetReadRequestLength = 16;

// The counter's next number, kept in the counter.
int32_t advanceSequence(int32_t& counter);

// A read request: 16 bytes.
QByteArray netReadDatagram(int32_t sequence, const NetRequestWords& words);
// A write request: an 18-byte header (16 bytes for the indexed-read
// service) and the block. TrappedError (overflow) when the length does not
// fit the header's signed 16-bit field.
QByteArray netWriteDatagram(int32_t sequence, const NetRequestWords& words, const QByteArray& block);

}  // namespace qlnf
