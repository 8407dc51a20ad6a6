#pragma once
// The device link's own state: the serial frame being sent or the reply
// just received, the command stack, the network request selectors and
// sequence numbers, the counters the window shows and the state of the
// request that awaits its reply. The AQ station works with the same buffers
// while it owns the device.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "link/aq_full_scale_pass.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"

namespace qlnf {

// Why a request on the line no longer counts: a download (or "置参数")
// replaced the stack with the window's values, the operator's write of the
// values its reply would refill was queued, or the same write was clicked
// again and its reply would put the first click's values back. Its reply
// ends its wait but is not handled.
enum class Supersession : uint8_t { None, Download, OperatorWrite, RepeatedWrite };

// The command of the main window's stack that sent a request, and what it
// was asked with: a read voided by a write is asked again just so.
struct AskedCommand {
  int16_t number = kNoCommand;
  std::optional<int32_t> argument;
};

// A network request sent lately: a reply that carries its number is handled
// on its words for a while after (replies may come after the next request
// of their kind left).
struct SentNetRequest {
  int32_t sequence = -1;
  NetRequestWords words;
  qint64 sentAtMs = 0;
  Supersession superseded = Supersession::None;
  // None for the AQ station's requests.
  AskedCommand askedBy;
  // A reply with its number came (handled, dropped or a failure).
  bool answered = false;
};
constexpr int kRecentNetRequests = 64;       // per kind; the oldest is replaced
constexpr qint64 kNetReplyWindowMs = 3000;   // a reply older than this is refused
// A read voided by a write is asked again only while its reply could still
// have come: awaited, or sent over the network or timed out over the serial
// line at most this long ago.
constexpr qint64 kLateReplyWindowMs = kNetReplyWindowMs;

struct LinkState {
  // ---- serial frame being sent / reply just received
  QByteArray FrameBuffer;
  int16_t FrameLength = 0;
  int16_t ReplyLength = 0;
  // CRC work record shared by the sender, the receiver and the AQ station.
  int16_t CrcLength = 0;
  uint32_t CrcValue = 0;

  // ---- command stack and sequencer
  std::array<int16_t, kCommandStackSlots> CommandStack{};
  // What each slot's command was asked with (none: it runs on RequestIndex
  // as it finds it); the sequencer puts it into RequestIndex just before the
  // command runs.
  std::array<std::optional<int32_t>, kCommandStackSlots> CommandArguments{};
  // The block a page's write was clicked with, per slot (none: the command
  // builds its request when it runs).
  std::vector<std::optional<QByteArray>> CommandBlocks = std::vector<std::optional<QByteArray>>(kCommandStackSlots);
  int16_t CommandStackTop = 0;
  int16_t TimeoutMode = 0;                   // 1 while a firmware-upgrade step is pending
  // The operation being run: named by the sequencer before its request is
  // built, emptied by the sender once the request went (or failed to go).
  QString OperationName;
  // The command the sequencer runs, while it runs; the senders record it
  // with the request.
  AskedCommand RunningCommand;
  int16_t PollInterval = 300;                // ms

  // ---- network I/O state
  QByteArray NetReceiveBuffer;
  // The words a network row selects for its request; every request sent,
  // the station's too, leaves its words here until the next one.
  int32_t RequestService = 0;
  int32_t RequestItem = 0;
  int32_t RequestIndex = 0;                  // also the sub-parameter of some serial requests
  int32_t ReadSequenceNumber = 0;
  int32_t WriteSequenceNumber = 0;
  // What the latest request of each kind carried: a reply is handled on the
  // words of its own kind, whatever was sent of the other kind since.
  NetRequestWords LastReadWords;
  NetRequestWords LastWriteWords;
  // The requests of each kind sent in the last kNetReplyWindowMs (a ring;
  // Recent*Count counts all ever sent, the next slot is that modulo size).
  std::array<SentNetRequest, kRecentNetRequests> RecentReads{};
  std::array<SentNetRequest, kRecentNetRequests> RecentWrites{};
  int64_t RecentReadCount = 0;
  int64_t RecentWriteCount = 0;
  // The request of a kind with that number among those kept, newest first
  // (numbers come round again after 65536 requests); none when not kept.
  SentNetRequest* sentRequest(bool read, int32_t sequence) { return findSent(*this, read, sequence); }
  const SentNetRequest* sentRequest(bool read, int32_t sequence) const { return findSent(*this, read, sequence); }
  // The device worked on was dropped: what still arrives from it is not
  // handled (the first such datagram logged) until a device is picked.
  bool DeviceDropped = false;
  bool DroppedReplyLogged = false;
  // The device's firmware version word as the current tick found it (the
  // network parameter write chooses its record by it).
  uint16_t TickFirmwareVersion = 0;

  // ---- counters shown in the window
  int32_t SerialReplyCounter = 0;
  int32_t NetReplyCounter = 0;
  int32_t TimeoutCounter = 0;

  int16_t ComPortIndex = 0;                  // chosen serial port, port number = index + 1

  // ---- the request in flight
  // Function code the device must answer to end the current wait (-1: no
  // serial request awaits its reply). Set by SendCommand.
  int PendingReplyCode = -1;
  // The codes of the main window's serial requests whose replies have not
  // come (a time-out leaves its code here: the reply may still come), and
  // those superseded and why: a reply of a superseded code ends the wait it
  // may end but is not handled, until a new request of that code goes out.
  std::bitset<256> UnansweredCodes;
  std::array<Supersession, 256> SupersededCodes{};
  // The request that went out last with each code: the command that asked,
  // and when its wait ended by the reply time-out (none while awaited).
  struct SentSerialRequest {
    AskedCommand askedBy;
    std::optional<qint64> timedOutAtMs;
  };
  std::array<SentSerialRequest, 256> SerialRequests{};
  // While a serial reply is handled: its code is the one awaited, and the
  // wait has been ended.
  bool ReplyExpected = false;
  bool ReplyCompleted = false;
  // The network request the sequencer waits for: its kind (kNetReadKind,
  // kNetWriteKind; 0 when none) and sequence number. Set by a waiting
  // command that sent its request, cleared by its completion or time-out.
  uint8_t AwaitedNetKind = 0;
  int32_t AwaitedNetSequence = -1;
  // While a network reply is handled: it answers the awaited request, and
  // the wait has been ended.
  bool NetReplyExpected = false;
  bool NetReplyCompleted = false;
  // Alternation of the serial measurement poll (ReadData), 0 at first.
  int16_t ReadDataToggle = 0;
  // Alternation of the network poll (CircularRead), 0 at first.
  int16_t CircularReadToggle = 0;
  // Upgrade steps timed out in a row; three end the download as failed.
  int UpgradeStepTimeouts = 0;
  // The full-scale step of a two-pass AQ zero/full write.
  AqFullScalePass AqFullScale;

 private:
  template <class State>
  static auto findSent(State& s, bool read, int32_t sequence) -> decltype(&s.RecentReads[0]) {
    auto& ring = read ? s.RecentReads : s.RecentWrites;
    const int64_t count = read ? s.RecentReadCount : s.RecentWriteCount;
    for (int64_t k = count - 1; k >= 0 && k >= count - kRecentNetRequests; --k)
      if (ring[static_cast<size_t>(k % kRecentNetRequests)].sequence == sequence)
        return &ring[static_cast<size_t>(k % kRecentNetRequests)];
    return nullptr;
  }
};

}  // namespace qlnf
