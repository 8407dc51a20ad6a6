#pragma once
// One row per device operation, both ends: the command number the
// sequencer runs, its channel guard, reply time-out and status text, the
// request it sends, and the reply it handles with the handler and success
// text. Serial rows name a function code; network rows the kind (read or
// write), service, item and index of their request, and handle the reply
// to that request. Each catalogue file under commands/ registers its own
// rows; the sequencer finds a command by its number and the receivers a
// reply by its code or by the words of the request it answers, so adding an
// operation means adding its row and nothing here.
//
// A row whose work is not built yet says so by leaving its request or its
// handler empty: such a command sends nothing (its wait then ends by the
// reply time-out), such a reply keeps only its text and completion.
//
// A row that names a page (block_page.h) leaves to the page attached under
// that id what the row does not do itself: the block of its write, and the
// reading of its reply after the row's text and handler. While no page is
// attached under the id that part is left undone: the write sends nothing,
// the reply keeps the row's own text, handler and completion.
#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>

namespace qlnf {

class OperationContext;

constexpr int kCommandStackSlots = 10001;    // slots 0..10000; slot 0 is the cyclic poll

enum class Transport { Serial, Network };

// A command that concerns AI or AQ channels is skipped (no text, no request,
// no wait) on a device without such channels; it still leaves the stack.
enum class ChannelGuard { None, Ai, Aq };

// The auxiliary pages whose rows the catalogue names: the slave-device
// table, the ZigBee radio, the control block, the SM area, the forwarding
// table, the redundancy block, the slave forwarding map and the
// conditioning board.
enum class PageId : uint8_t {
  None,
  SlaveTable,
  Zigbee,
  Control,
  SmArea,
  Forwarding,
  Redundancy,
  SlaveForwarding,
  Conditioning,
};

// A serial request as a value: the frame is 0x55 0x55, code, payload, CRC,
// 0xAA 0xAA, so its length is the payload's plus 7. `replyLength` is the
// length of the whole reply the device sends back.
struct SerialRequest {
  uint8_t code = 0;
  QByteArray payload;
  int16_t replyLength = 0;
  int16_t frameLength() const { return static_cast<int16_t>(payload.size() + 7); }
  bool operator==(const SerialRequest&) const = default;
};

// A read without payload.
inline SerialRequest serialRead(uint8_t code, int16_t replyLength) { return {code, {}, replyLength}; }
// A page's write: the block the page writes is its payload.
inline SerialRequest blockWrite(uint8_t code, int16_t replyLength) { return {code, {}, replyLength}; }

// Builds the request from the link's state, the device's and the window's
// values; nothing (nullopt) when there is nothing to send: a builder that
// failed has logged why.
using SerialBuilder = std::optional<SerialRequest> (*)(OperationContext& link);
// Steps of a command around its request: `before` runs ahead of the
// builder, `after` once the request is sent and the wait armed.
using CommandStep = void (*)(OperationContext& link);
// Handles a reply that passed the receiver's checks; `reply` is the whole
// frame (payload from byte 3) or datagram (read data from byte 12).
using ReplyHandler = void (*)(OperationContext& link, const QByteArray& reply);

// A network request is a read (ReadCmd of the words the selectors hold) or
// a write (the row's payload builder makes the block, WriteCmd sends it); a
// network row handles the replies of its own kind to its own selectors.
enum class NetKind : uint8_t { None, Read, Write };

// When a handled network reply ends the wait: not at all, after the row's
// text and action, or before anything else (a failing action then still
// lets the sequence go on). Only the reply to the very request the
// sequencer waits for ends a wait; any other reply ends none.
enum class Completion : uint8_t { None, After, First };

// `index` of a command that sends the index its pusher left.
constexpr int32_t kKeptIndex = -1;
// `item` of a reply row that takes every item of its service that no other
// row names.
constexpr int32_t kAnyItem = std::numeric_limits<int32_t>::min();

// Makes the block of a network write from the row's state, the device's
// and the window's values; nothing (nullopt) when there is nothing to send:
// a builder that failed has logged why.
using PayloadBuilder = std::optional<QByteArray> (*)(OperationContext& link);
// A read whose selectors follow the state (the cyclic poll) sets them
// itself; false: nothing is sent this time.
using RequestSelector = bool (*)(OperationContext& link);
using LinkPredicate = bool (*)(OperationContext& link);
// Whether a command of the row waiting on the stack with `argument` has had
// its request built already.
using QueuedPredicate = bool (*)(OperationContext& link, std::optional<int32_t> argument);

// `number` of a row that handles a reply without a command of its own (the
// network set has a command 0).
constexpr int16_t kNoCommand = -1;

// The reads whose replies fill the boxes or the state a write is built
// from, named by their numbers in the write's own set. From the click until
// the write is built only the operator changes what it is built from
// (DeviceLink::pushCommand): pushing the write supersedes those reads still
// on the line and asks them again beneath it, and one of them pushed while
// the write waits goes beneath it. Either way it runs after the write, as a
// read-back, and a reply that carries the device's old values cannot put
// them back into what the operator set.
class FeedingReads {
 public:
  constexpr FeedingReads() = default;
  constexpr FeedingReads(std::initializer_list<int16_t> reads) {
    for (const int16_t number : reads) numbers_.at(static_cast<size_t>(count_++)) = number;
  }
  constexpr bool empty() const { return count_ == 0; }
  constexpr bool contains(int16_t number) const {
    return std::find(numbers_.begin(), numbers_.begin() + count_, number) != numbers_.begin() + count_;
  }
  constexpr const int16_t* begin() const { return numbers_.data(); }
  constexpr const int16_t* end() const { return numbers_.data() + count_; }

 private:
  std::array<int16_t, 6> numbers_{};
  int count_ = 0;
};

struct DeviceOperation {
  Transport transport = Transport::Serial;
  int16_t number = kNoCommand;         // on the command stack
  ChannelGuard guard = ChannelGuard::None;
  int waitMs = 0;                      // reply time-out; 0: the command does not wait
  const char16_t* status = nullptr;    // progress text; null: the status line stays empty
  // The operation's name (LinkState::OperationName) where it differs from
  // the progress text; null: the progress text names it.
  const char16_t* name = nullptr;

  // Request: the row's own data, or a builder; neither: not built yet.
  std::optional<SerialRequest> request;
  SerialBuilder build = nullptr;
  CommandStep before = nullptr;
  CommandStep after = nullptr;
  int timer1After = 0;                 // sequencer interval set once the wait is armed; 0: unchanged
  bool upgradeStep = false;            // a time-out repeats the step
  // In the poll slot (0), on a device the guard rules this command out, the
  // command that takes its place there; 0: none, the command is skipped.
  int16_t pollWithoutChannels = 0;

  // Reply: the serial function code it comes back with (-1: none handled
  // here), its success text and handler. With `completesFirst` the step is
  // completed before anything is decoded, so a failing decode still lets
  // the sequence go on.
  int replyCode = -1;
  const char16_t* successText = nullptr;
  bool completesFirst = false;
  ReplyHandler reply = nullptr;

  // Network columns. The request: its kind and the words it selects
  // (kKeptIndex: the index its pusher left), or a selector that sets them;
  // a write's payload builder. `staysOnTop`: once its request went out the
  // command stays on the stack while this holds, and runs again.
  NetKind net = NetKind::None;
  int32_t service = 0;
  int32_t item = 0;
  int32_t index = 0;
  RequestSelector select = nullptr;
  PayloadBuilder payload = nullptr;
  LinkPredicate staysOnTop = nullptr;
  // A command whose wait depends on the state waits (waitMs) only while
  // this holds; null: always.
  LinkPredicate waitsWhen = nullptr;
  // The reply: the datagram length the row's record needs (a shorter one is
  // logged and changes nothing), and when it ends the wait. Text and action
  // are `successText` and `reply`; the guard is the row's own.
  qsizetype replyLength = 0;
  Completion completion = Completion::None;

  // A write's feeding reads (see FeedingReads); none for a read, and for a
  // write built only from what its click pushed with it or from what no
  // read refills.
  FeedingReads fedBy;
  // Reads that feed nothing the write sends but show what it wrote (the
  // slave table's rows, which a filled row never takes again): one pushed
  // while the write waits goes beneath it, as a feeding read does, so that
  // a page opened again shows what the device holds after the write. One on
  // the line at the click is left to run.
  FeedingReads readBacks;
  // A read whose reply brings more than the boxes of the writes it feeds
  // (the system information, the engineering record with the sensor types,
  // the AQ types with the DQ layout and the reads they queue, the board's
  // standards): voided by a write's push while its reply could still come,
  // it is asked again beneath the write. A read that brings only those boxes
  // is not: the write puts into the device what they show, and reading them
  // back would throw away what the operator typed there for a later write.
  bool askedAgainWhenVoided = false;
  // The write's own reply puts the values it carried back into what it is
  // built from (the clock's pickers, the sensor types). Pushed again while
  // its earlier request is on the line, that request's reply is superseded:
  // the second write is built from the operator's second values, and the
  // window keeps them.
  bool refilledByOwnReply = false;
  // A queued command of the row whose request was built when an earlier
  // step ran (the full-scale step of an AQ zero/full pair, fixed by the zero
  // step): it reads nothing more, so its feeding reads need not wait beneath
  // it. Null: a queued command is built when it runs.
  QueuedPredicate builtAhead = nullptr;

  // The page whose blocks and replies these are. A network write without a
  // payload builder sends the page's block; a serial write of a page gives
  // the function code and reply length in `pageWrite`, and the page's block
  // is its payload.
  PageId page = PageId::None;
  std::optional<SerialRequest> pageWrite;

  // The request's block comes from the row's page.
  bool writesPageBlock() const {
    if (page == PageId::None) return false;
    return net == NetKind::Write ? payload == nullptr : net == NetKind::None && pageWrite.has_value();
  }
  // A write of a page: the page hears when it ran, and reads none of its replies.
  bool pageWriteRow() const { return page != PageId::None && (net == NetKind::Write || pageWrite.has_value()); }

  bool requestBuilt() const {
    switch (net) {
      case NetKind::Read: return select != nullptr || service != 0;
      case NetKind::Write: return payload != nullptr || writesPageBlock();
      case NetKind::None: break;
    }
    return request.has_value() || build != nullptr || writesPageBlock();
  }
};

// The cyclic poll each transport keeps in slot 0 when nothing else is asked
// of it: the serial I/O read (which turns itself into the measurement poll
// on a device with AI channels) and the network poll.
constexpr int16_t kSerialPoll = 13;
constexpr int16_t kNetworkPoll = 100;

// Adds rows to the catalogue; catalogue files call it from a static
// initialiser. Returns true so that it can initialise a constant.
bool registerOperations(std::initializer_list<DeviceOperation> rows);

// What the sequencer records in OperationName when it runs `row`.
QString operationName(const DeviceOperation& row);

// Every registered row, in registration order.
std::span<const DeviceOperation> registeredOperations();

// The command `number` of a transport's set; null when the set has none.
const DeviceOperation* findCommand(Transport transport, int16_t number);
// The writes of the transport's set that name `read` among their feeding
// reads (`fedBy`) or their read-backs (`readBacks`), by number: a push of
// `read` while one of them waits goes beneath it.
std::span<const int16_t> writesFedBy(Transport transport, int16_t read);
// The row that handles serial replies with function code `code`; null when
// no row does.
const DeviceOperation* findSerialReply(int code);
// The row that handles a network reply of `kind` to a request of these
// words: service and item (a read of service 107 by its index instead); a
// row of the service for any item when none names it; null when no row does.
const DeviceOperation* findNetworkReply(NetKind kind, int32_t service, int32_t item, int32_t index);

// The service whose reads are told apart by their index (clock weekday, SM area).
constexpr int32_t kIndexedReadService = 107;

}  // namespace qlnf
