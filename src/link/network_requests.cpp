// The two network senders. A request is 16 bytes (a read) or an 18-byte
// header and the write block (a 16-byte header for service 107); every
// field goes low byte first, only the low 16 bits of each word. Reads and
// writes are numbered by counters of their own, 1 to 65535 and then 0 again.
#include "common/bytes.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_link.h"
#include "link/link_helpers.h"

namespace qlnf {

namespace {

constexpr qsizetype kReadRequestLength = 16;
constexpr int32_t kSlaveRowItem = 14;

int32_t advance(int32_t& counter) {
  counter = counter >= 65535 ? 0 : counter + 1;
  return counter;
}

// A 16-bit field at `offset`: the low 16 bits of `value`, assembled low byte
// first and copied through ChangeDataOrder, which keeps that order.
void putField(QByteArray& datagram, qsizetype offset, int32_t value) {
  QByteArray field(2, '\0');
  put16(field, 0, static_cast<uint16_t>(value & 0xFFFF));
  putBytes(datagram, offset, ChangeDataOrder(field));
}

void putWords(QByteArray& datagram, const NetRequestWords& w) {
  putField(datagram, 10, w.service);
  putField(datagram, 12, w.item);
  putField(datagram, 14, w.index);
}

// Items whose writes make the device work long: the watchdog waits longer.
bool longWrite(int32_t item) { return item == 4 || item == 10 || item == 11; }

}  // namespace

int32_t DeviceLink::takeReadSequence() { return advance(state_.ReadSequenceNumber); }

int32_t DeviceLink::takeWriteSequence() { return advance(state_.WriteSequenceNumber); }

bool DeviceLink::ReadCmd(const QString& procedure) {
  const bool sent = trapErrors(procedure, [&] {
    QByteArray d(kReadRequestLength, '\0');
    put8(d, 0, kNetReadKind);
    putField(d, 4, kReadRequestLength);
    putField(d, 6, advance(state_.ReadSequenceNumber));
    const NetRequestWords words{state_.RequestService, state_.RequestItem, state_.RequestIndex};
    putWords(d, words);
    state_.LastReadWords = words;
    recordRequest(true, state_.ReadSequenceNumber, words);
    // The next read of the slave table asks for the next row.
    if (state_.RequestItem == kSlaveRowItem) ++state_.RequestIndex;
    if (!wsckR_W->send(d)) throw TrappedError(wsckR_W->errorNumber(), wsckR_W->errorText());
    timMscon->setEnabled(true);
  });
  state_.OperationName.clear();
  return sent;
}

bool DeviceLink::WriteCmd(const QString& procedure) {
  const bool sent = trapErrors(procedure, [&] {
    const qsizetype header = state_.RequestService == kIndexedReadService ? 16 : 18;
    QByteArray d(header, '\0');
    put8(d, 0, kNetWriteKind);
    putField(d, 6, advance(state_.WriteSequenceNumber));
    const NetRequestWords words{state_.RequestService, state_.RequestItem, state_.RequestIndex};
    putWords(d, words);
    const QByteArray& block = state_.NetWritePayload;
    // The length field is a signed 16-bit quantity.
    if (block.size() > 32767 - header) throw TrappedError::overflow();
    putField(d, 4, static_cast<int32_t>(header + block.size()));
    d.append(block);
    state_.LastWriteWords = words;
    recordRequest(false, state_.WriteSequenceNumber, words);
    state_.LastWritePayload = block;
    if (longWrite(state_.RequestItem)) timMscon->setInterval(10000);
    if (!wsckR_W->send(d)) throw TrappedError(wsckR_W->errorNumber(), wsckR_W->errorText());
    timMscon->setEnabled(true);
  });
  state_.OperationName.clear();
  return sent;
}

}  // namespace qlnf
