// The network senders: the request datagram (net_datagram.h) numbered by
// the link's own read and write counters, on the device's socket. The main
// window's requests (ReadCmd, WriteCmd) start the receive watchdog; the AQ
// station's go out the same way but leave the watchdog to the main window.
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_link.h"
#include "link/link_state.h"
#include "link/net_datagram.h"
#include "link/net_request_words.h"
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

NetRequestWords DeviceLink::selectedWords() const {
  return {state_.RequestService, state_.RequestItem, state_.RequestIndex};
}

void DeviceLink::keepLatestWords(const NetRequestWords& words) {
  state_.RequestService = words.service;
  state_.RequestItem = words.item;
  state_.RequestIndex = words.index;
}

QByteArray DeviceLink::numberRead(const NetRequestWords& words, const AskedCommand& askedBy) {
  keepLatestWords(words);
  const QByteArray d = netReadDatagram(advanceSequence(state_.ReadSequenceNumber), words);
  state_.LastReadWords = words;
  recordRequest(true, state_.ReadSequenceNumber, words, askedBy);
  return d;
}

QByteArray DeviceLink::numberWrite(const NetRequestWords& words, const QByteArray& block,
                                   const AskedCommand& askedBy) {
  keepLatestWords(words);
  const QByteArray d = netWriteDatagram(advanceSequence(state_.WriteSequenceNumber), words, block);
  state_.LastWriteWords = words;
  recordRequest(false, state_.WriteSequenceNumber, words, askedBy);
  return d;
}

void DeviceLink::sendRequestDatagram(const QByteArray& datagram) {
  if (!wsckR_W->send(datagram)) throw TrappedError(wsckR_W->errorNumber(), wsckR_W->errorText());
}

bool DeviceLink::ReadCmd(const NetRequestWords& words) {
  const bool sent = trapErrors(QStringLiteral("ReadCmd(Form1)"), [&] {
    const QByteArray d = numberRead(words, state_.RunningCommand);
    // The next read of the slave table asks for the next row.
    if (words.item == kSlaveRowItem) state_.RequestIndex = words.index + 1;
    sendRequestDatagram(d);
    timMscon->setEnabled(true);
  });
  state_.OperationName.clear();
  return sent;
}

bool DeviceLink::WriteCmd(const NetRequestWords& words, const QByteArray& block) {
  const bool sent = trapErrors(QStringLiteral("WriteCmd(Form1)"), [&] {
    const QByteArray d = numberWrite(words, block, state_.RunningCommand);
    if (longWrite(words.item)) timMscon->setInterval(10000);
    sendRequestDatagram(d);
    timMscon->setEnabled(true);
  });
  state_.OperationName.clear();
  return sent;
}

std::optional<int32_t> DeviceLink::sendStationRead(const NetRequestWords& words, const QString& procedure) {
  const bool sent = trapErrors(procedure, [&] { sendRequestDatagram(numberRead(words, {})); });
  state_.OperationName.clear();
  if (!sent) return std::nullopt;
  return state_.ReadSequenceNumber;
}

std::optional<int32_t> DeviceLink::sendStationWrite(const NetRequestWords& words, const QByteArray& block,
                                                    const QString& procedure) {
  const bool sent = trapErrors(procedure, [&] { sendRequestDatagram(numberWrite(words, block, {})); });
  state_.OperationName.clear();
  if (!sent) return std::nullopt;
  return state_.WriteSequenceNumber;
}

}  // namespace qlnf
