#pragma once
// What the AQ station may ask of the device link while it owns the device:
// to take every reply (attach, detach its reply taker), to send its requests
// on the link's port and socket, the numbers of the link's request counters
// for what it sends on the meters' sockets, and to hold or free the link's
// sequencer. The link's ports, timers and the rest of its state stay its own.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace qlnf {

class ReplyTaker;
struct NetRequestWords;
struct SerialRequest;

class StationPort {
 public:
  virtual ~StationPort() = default;

  // While a reply taker is attached the receivers hand it every serial reply
  // and every datagram of a device with AQ channels, and the sequencer
  // holds. One at a time; the link does not own it.
  virtual void attachReplyTaker(ReplyTaker* taker) = 0;
  virtual void detachReplyTaker() = 0;

  // The station's requests, outside the main window's work: the receive
  // watchdog is neither started nor changed, no reply is awaited by the
  // link, and a read of item 14 leaves the request index at the index it
  // carried (the network requests share the link's counters and request
  // words). False or nothing when nothing went out (logged under
  // `procedure`); the network sends give the sequence number the request
  // carried.
  virtual bool sendStationFrame(const SerialRequest& request) = 0;
  virtual std::optional<int32_t> sendStationRead(const NetRequestWords& words,
                                                 const QString& procedure = QStringLiteral("ReadCmd(Form_AQ)")) = 0;
  virtual std::optional<int32_t> sendStationWrite(const NetRequestWords& words, const QByteArray& block,
                                                  const QString& procedure = QStringLiteral("WriteCmd(Form_AQ)")) = 0;
  // The length of the whole reply the last serial frame sent awaits.
  virtual int16_t awaitedReplyLength() const = 0;

  // The next number of the link's read or write counter, for a request the
  // station sends on a socket of its own; the link's next request takes the
  // number after it.
  virtual int32_t takeReadSequence() = 0;
  virtual int32_t takeWriteSequence() = 0;

  // A tick of the station's sequencer: no firmware-upgrade step is pending.
  virtual void clearTimeoutMode() = 0;
  // The link's reply time-out and sequencer off while the station opens,
  // and its poll going on again when the station closes.
  virtual void stopSequencer() = 0;
  virtual void resume() = 0;
};

}  // namespace qlnf
