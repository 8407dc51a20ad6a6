// What a page may ask of the request on the line: whether the link still
// waits for the reply to a request of a given command. A page that queued
// its read tells by this (with the command stack) whether that read may
// still bring the device's block.
#include "link/device_link.h"
#include "link/device_operation.h"
#include "link/link_state.h"
#include "link/net_request_words.h"

namespace qlnf {

bool DeviceLink::requestAwaited(int16_t command) const {
  const LinkState& s = state();
  // Serial: one request waits at a time; a time-out or its reply clears
  // the code.
  if (s.PendingReplyCode >= 0) {
    const DeviceOperation* row = findSerialReply(s.PendingReplyCode);
    if (row && row->number == command) return true;
  }
  // Network: the request the sequencer waits for, by its number; its words
  // stay in the ring of its kind.
  if (s.AwaitedNetKind != kNetReadKind && s.AwaitedNetKind != kNetWriteKind) return false;
  const bool read = s.AwaitedNetKind == kNetReadKind;
  const SentNetRequest* request = s.sentRequest(read, s.AwaitedNetSequence);
  if (!request) return false;
  const NetRequestWords& w = request->words;
  const DeviceOperation* row = findNetworkReply(read ? NetKind::Read : NetKind::Write, w.service, w.item, w.index);
  return row && row->number == command;
}

}  // namespace qlnf
