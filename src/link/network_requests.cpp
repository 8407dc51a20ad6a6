// The two network senders: the request datagram (net_datagram.h) numbered
// by the link's own read and write counters, on the device's socket.
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_link.h"
#include "link/net_datagram.h"
#include "platform/timer.h"
#include "platform/udp_socket.h"

namespace qlnf {

namespace {

constexpr int32_t kSlaveRowItem = 14;

// Items whose writes make the device work long: the watchdog waits longer.
bool longWrite(int32_t item) { return item == 4 || item == 10 || item == 11; }

}  // namespace

int32_t DeviceLink::takeReadSequence() { return advanceSequence(state_.ReadSequenceNumber); }

int32_t DeviceLink::takeWriteSequence() { return advanceSequence(state_.WriteSequenceNumber); }

bool DeviceLink::ReadCmd(const QString& procedure) {
  const bool sent = trapErrors(procedure, [&] {
    const NetRequestWords words{state_.RequestService, state_.RequestItem, state_.RequestIndex};
    const QByteArray d = netReadDatagram(advanceSequence(state_.ReadSequenceNumber), words);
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
    const NetRequestWords words{state_.RequestService, state_.RequestItem, state_.RequestIndex};
    const QByteArray& block = state_.NetWritePayload;
    const QByteArray d = netWriteDatagram(advanceSequence(state_.WriteSequenceNumber), words, block);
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
