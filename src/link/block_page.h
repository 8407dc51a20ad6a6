#pragma once
// What an auxiliary page lends the device link: the blocks of its writes and
// the reading of its replies, for both transports. A page attaches itself
// under its PageId (DeviceLink::attachPage); the catalogue rows that name
// that id then reach it whenever the sequencer runs them or a receiver
// hands on their reply, so a page sees its serial and its network
// operations through the same calls. `operation` is the row's command
// number: one number serves both transports, except the slave table's
// (serial 32 and 33, network 19 and 20) and the ZigBee radio's (serial 57
// and 64, network 176 and 177).
#include <QByteArray>
#include <cstdint>
#include <optional>

#include "link/device_operation.h"

namespace qlnf {

struct NetRequestWords;

class BlockPage {
 public:
  virtual ~BlockPage() = default;

  // The block of a write as the page holds it now: the frame's payload over
  // the serial port (the row gives the function code and the reply length),
  // the request's data over the network. Nothing (nullopt) when there is
  // nothing to send; a block that failed has been logged by the page. The
  // command waits either way, so a write that sent nothing ends by its
  // reply time-out.
  virtual std::optional<QByteArray> writeBlock(Transport transport, int16_t operation) = 0;

  // The sequencer ran a write of the page and armed its wait, whether a
  // block went out or not (the slave page is enabled again here).
  virtual void afterWrite(Transport /*transport*/, int16_t /*operation*/) {}

  // A network write that went out stays on the command stack and runs again
  // on the next tick while this holds (slave rows still marked changed).
  virtual bool moreToWrite(int16_t /*operation*/) { return false; }

  // Writes of the page that waited on the command stack were dropped
  // unsent: the stack was replaced (a parameter write, a download) or
  // emptied (a stop, the device lost). Runs once the stack is the new one.
  virtual void writesDropped() {}

  // The device the page's values came from is no longer the one talked to:
  // communication was started or stopped, another device was picked, or the
  // picked one was lost. What the page shows is not the device's now.
  virtual void deviceChanged() {}

  // A reply of one of the page's reads, after the receiver has shown the
  // row's text and run the row's own decoding: the whole frame (payload
  // from byte 3) or the whole datagram (data from byte 12), as a copy of
  // its own. Over the network `answered` holds the words of the request
  // whose number the reply carries, which need not be the latest read (a
  // slow device answers after the next ones left); over the serial port,
  // where one request waits at a time, it is empty. Runs inside the
  // receiver's error trap.
  virtual void readReply(Transport transport, int16_t operation, const QByteArray& reply,
                         const NetRequestWords& answered) = 0;
};

}  // namespace qlnf
