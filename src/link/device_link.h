#pragma once
// The device link: the serial port, the request/reply socket and the
// socket the devices announce themselves on, the sequencer and its timers,
// the command stack, the sender and the serial receiver. It runs the
// operations of the catalogue (device_operation.h) and reaches the window it
// works for only through LinkHost's faces and its WindowPort, so the AQ station and
// the pages can talk to the device through it as the main window does. Its
// port, sockets, timers and state are its own: each caller gets a narrow
// face of it (LinkControl to start, stop and pace the work, OperationContext
// for the rows, PagePort for a page, StationPort for the AQ station) and the
// main window the named methods below.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "common/log_throttle.h"
#include "link/device_list.h"
#include "link/link_control.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "link/station_port.h"
#include "link/window_port.h"

namespace qlnf {

class BlockPage;
class Platform;
class ReplyTaker;
class SerialPort;
class TaskStack;
class TaskStackView;
class Timer;
class UdpSocket;
class UpgradeStepTaker;
struct AqStationState;
struct DeviceOperation;
struct DeviceState;
struct NetRequestWords;
struct ProductionState;
struct SentNetRequest;
struct SerialRequest;
struct TransportChoice;
enum class NetKind : uint8_t;
enum class PageId : uint8_t;
enum class UpgradeStep;

class DeviceLink : public LinkControl, public OperationContext, public PagePort, public StationPort {
 public:
  // `transport` is the operator's choice of communication and pause, which
  // the window writes and the link only reads.
  DeviceLink(Platform& platform, LinkHost host, const TransportChoice& transport, DeviceState& device,
             ProductionState& production, AqStationState& aqStation);
  ~DeviceLink() override;
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // ---- what the main window resets and sets of the link's state
  // The counters it shows, each where the window sets its display back to 0.
  void resetSerialReplyCount();
  void resetNetReplyCount();
  void resetTimeoutCount();
  // The poll's own interval, which the sequencer goes back to after a
  // download or a long step (setPollInterval sets the running one only).
  void setPollPace(int16_t milliseconds);
  // The serial port chosen when the window has none (port number index + 1).
  void setComPortIndex(int16_t index);
  DeviceState& device() override { return device_; }
  const DeviceState& device() const override { return device_; }
  ProductionState& production() override { return production_; }
  AqStationState& aqStation() { return aqStation_; }
  const TransportChoice& transport() const override { return transport_; }
  Dialogs& dialogs() override;
  WindowPort& window() override { return window_; }

  // ---------------------------------------------------------------- starting, stopping, pacing
  // Serial: opens the chosen port at 9600,N,8,1 (raising TrappedError with
  // the port's error when it cannot), loads `startStack` and runs the
  // sequencer.
  void startSerial(std::span<const int16_t> startStack, const QString& procedure) override;
  // Network: listens for the announcements on UDP port 12000 (TrappedError
  // when the port is taken) with the device list emptied; the sequencer
  // waits for a pick.
  void startNetwork() override;
  // Sequencer, reply time-out and receive watchdog off, the stack emptied,
  // the port closed, or both sockets closed and the device list emptied.
  void stop() override;
  // The operator's pause and its end. The window keeps its device check
  // itself; over the network the sequencer goes on only once a device is
  // picked.
  void hold() override;
  void resume() override;
  // The sequencer's interval, ms.
  void setPollInterval(int milliseconds) override;
  // The receive watchdog restarted with `milliseconds`, or only given them
  // for its next start.
  void armWatchdog(int milliseconds) override;
  void setWatchdogInterval(int milliseconds) override;
  // The reply time-out and the sequencer off: a reply that hands the work
  // on itself (the last block, defaults restored).
  void stopSequencer() override;
  // Reopens the port with `settings` unless it is open with them already.
  void reopenPortAt(const QString& settings) override;
  // Whether COM`number` opens at 9600,N,8,1; the port is left closed.
  bool probePort(int16_t number);

  // ---------------------------------------------------------------- command stack
  // Slot 0 holds the cyclic poll and is never taken off; the stack is last
  // in, first out, so a handler that needs A before B pushes B first. A
  // read that feeds a write waiting on the stack goes beneath the lowest
  // such write instead, so that it runs after it (operator_writes.cpp).
  // A full stack (top at slot 10000) refuses the push: one error-log line
  // naming `procedure`, and the stack and the requests on the line stay as
  // they were.
  bool pushCommand(int16_t command, const QString& procedure = QStringLiteral("PushCommand(Form1)")) override;
  // The same with the command's argument, which the sequencer puts into
  // RequestIndex just before the command runs (each run of its slot).
  bool pushCommand(int16_t command, int32_t argument,
                   const QString& procedure = QStringLiteral("PushCommand(Form1)")) override;
  // Replaces the whole stack: `slots` are written to slot 0 (the poll), 1,
  // 2, ... and the top becomes the last of them, which runs first. Slots
  // above keep what they hold. More than 10001 entries are refused and logged.
  bool pushCommands(std::span<const int16_t> commands,
                    const QString& procedure = QStringLiteral("PushCommand(Form1)")) override;
  bool pushBlockWrite(int16_t command, std::optional<int32_t> argument, const QByteArray& block,
                      const QString& procedure) override;
  bool communicating() const override;
  bool replaceCommandStack(std::span<const int16_t> slots,
                           const QString& procedure = QStringLiteral("PushCommand(Form1)")) override;
  bool replaceCommandStack(std::initializer_list<int16_t> slots,
                           const QString& procedure = QStringLiteral("PushCommand(Form1)"));
  // The top set by number over what the slots hold, as the sequencer lowers
  // it after a step; the queued AQ pair stays. No caller of the program's
  // needs it: the tests that run a row's builder themselves stand in for the
  // sequencer with it (through their LinkFaces), and no face offers it.
  void setCommandStackTop(int16_t top);
  // Only the poll in slot 0 stays queued.
  void emptyCommandStack() override;
  // True when `command` (with `argument`) waits on the stack above the poll
  // slot.
  bool commandQueued(int16_t command) const override;
  bool commandQueued(int16_t command, int32_t argument) const override;
  bool commandStackFull() const override;
  // The requests on the line when a download replaces the stack: their
  // replies end their waits but are not handled (LinkControl).
  void supersedeRequestsInFlight() override;
  // The reads on the line whose replies would refill what `command` (a write
  // of the chosen transport's set) is built from, by its row's `fedBy`: the
  // same as above for them alone, and each is asked again beneath the write
  // unless the same read already waits there. A write whose own reply
  // refills what it is built from supersedes its earlier request on the
  // line too. Every push runs it; a command without feeding reads
  // supersedes nothing.
  void supersedeReadsFeeding(int16_t command);
  // A firmware download queued anew counts its steps' time-outs from none
  // (LinkControl; the rows' replies do it for each step answered).
  void resetUpgradeStepTimeouts() override;

  // ---------------------------------------------------------------- sequencer
  // One command of the top slot per tick. A command that waits for its
  // reply stops Timer1 and arms the reply time-out; the receiver or the
  // time-out restarts it.
  void Timer1_Timer();
  // Runs one command of the serial set (false: the set has no such number).
  bool runSerialCommand(int16_t number);
  // Runs one command of the network set (an unknown number shows "无此功能号");
  // false when the command stays on the stack.
  bool runNetworkCommand(int16_t number, uint16_t firmwareVersion);
  // Completion of the step that waits: reply time-out off, sequencer on,
  // unless the polling is held (paused, or the AQ station owns the device).
  void completeStep() override;
  bool sequencerHeld() const;

  // ---------------------------------------------------------------- serial sender
  // The one place a serial request enters FrameBuffer: lengths, code and
  // payload, then SendCommand.
  void send(const SerialRequest& request);
  // Completes the request in FrameBuffer (header, CRC, trailer), writes it
  // and arms the receive side so that one receive event brings the whole reply.
  void SendCommand();
  // Reopens Comm1 on the chosen port with `settings` (the serial start, and
  // the upgrade speed for firmware blocks). No trap of its own: a port that
  // cannot be chosen or opened is reported to the caller.
  void OpenComPort(const QString& settings);

  // ---------------------------------------------------------------- network requests
  // One read request of `words` (a read of item 14 then moves RequestIndex
  // on to the next slave row); one write request of `words` carrying
  // `block` (a write of a long-working item lengthens the watchdog). Each
  // numbers the request with its own counter, leaves its words in
  // RequestService, RequestItem and RequestIndex as the latest request's,
  // records them for the reply and starts the receive watchdog. False when
  // nothing went out (logged as ReadCmd(Form1) / WriteCmd(Form1)); a number
  // taken stays taken.
  bool ReadCmd(const NetRequestWords& words);
  bool WriteCmd(const NetRequestWords& words, const QByteArray& block);

  // ---------------------------------------------------------------- network receiver
  // One datagram on wsckR_W. Only the selected device's address and port are
  // heard, and nothing once it was dropped; a read or write reply with the
  // latest number of its kind, or that of one sent in the last three
  // seconds, is handled on the words that request carried.
  void wsckR_W_DataArrival(const QByteArray& datagram, const QString& fromHost, quint16 fromPort);
  // Ends the wait of the reply being handled when it answers the request
  // the sequencer waits for; once only.
  void completeNetworkReply() override;
  // The network reply being handled answers the request in flight.
  bool netReplyExpected() const override;

  // ---------------------------------------------------------------- time-outs and pause
  void Timer2_Timer();
  void timMscon_Timer();
  bool Sleeping(int32_t time_long) override;
  void Sleep_Timer_Timer();

  // ---------------------------------------------------------------- serial receiver
  void Comm1_OnComm();
  // Ends the wait of the reply being handled when it is the awaited one;
  // once only. Handlers call it where their operation completes first.
  void completeSerialReply() override;
  // The reply being handled answers the request in flight.
  bool replyExpected() const override;
  // The reply being handled does not end the wait after all (a record too
  // short to show): the reply time-out ends the step.
  void keepWaiting() override;

  // ---------------------------------------------------------------- network devices
  // Devices heard on the network, in the order first heard; entry i is
  // item i of the window's device list. An empty entry (0.0.0.0) stands in
  // for none.
  const QList<DeviceListEntry>& deviceList() const { return DeviceList; }
  // The clock devices are heard and aged by (one-second resolution).
  void setClockNow(std::function<QDateTime()> clock) { clockNow = std::move(clock); }
  // A monotonic clock in milliseconds: how old a network request is when its
  // reply comes, and the minute of the refusal summaries. Tests set it.
  void setClockMs(std::function<qint64()> clock) { clockMs = std::move(clock); }
  // At most this many devices are listed; announcements of others are
  // refused (counted, as foreign datagrams are).
  static constexpr int kMaxListedDevices = 256;
  // Writes the refusal summaries whose minute has passed (the sequencer and
  // the device check call it; stop() writes them all).
  void flushRefusalSummaries();
  // One datagram on the discovery socket: a valid announcement lists its
  // device or refreshes it, and the window hears of it; anything else is
  // logged and ignored.
  void wsckDeviceQuery_DataArrival(const QByteArray& datagram, const QString& fromHost);
  // Takes the devices silent for 11 s off the list, telling the window of
  // each; false when no device was listed (nothing checked).
  bool ageDeviceList();
  // The sequencer and the receive watchdog stop while the window makes way
  // for another device.
  void stopPolling();
  // The device worked on is gone: sequencer, watchdog and reply time-out
  // off, only the poll left queued, and nothing it still sends is handled
  // until the next pick.
  void dropDevice();
  // Requests go to entry `index` of DeviceList from the local port of its
  // own number; its start-up reads are queued and the sequencer runs.
  // TrappedError when that port cannot be bound.
  void pickDevice(int index);

  // ---------------------------------------------------------------- firmware upgrade
  // A block acknowledgement: advances the block index and the progress;
  // true when it was the last block of the image.
  bool acknowledgeUpgradeBlock() override;
  // The last block is in: back to the poll's speed and pace, then the
  // production run goes on by UpgradeState.
  void finishUpgrade() override;
  // Ends a download that the device stopped answering.
  void failUpgrade();
  // A download step that was not acknowledged (no reply in time, or a
  // failure reply): the same step runs again; the third in a row fails the
  // download.
  void retryUpgradeStep();
  // The last block is in over the network: back to the poll's pace, the
  // device check every 7 s, "升级成功！". Nothing follows.
  void finishNetworkUpgrade() override;

  // ---------------------------------------------------------------- a port that goes away
  // The device end of the serial line disappeared (an unplugged adapter):
  // the port has closed itself. The loss is logged and shown once and the
  // sequencer stops; "停止通信" and a new start take it from there.
  void Comm1_OnLost();

  void setStatus(const QString& text) override;

  // ---------------------------------------------------------------- the step after a download
  // Who takes the step that follows a finished download or a restore of
  // defaults (the production run). None attached: nothing follows. The link
  // does not own it.
  void attachUpgradeSteps(UpgradeStepTaker* taker) { upgradeSteps_ = taker; }
  void detachUpgradeSteps() { upgradeSteps_ = nullptr; }

  // ---------------------------------------------------------------- pages and the AQ station
  // A page lends its write blocks and reads its replies through the rows
  // that name its id (block_page.h). One page per id; attaching another
  // replaces it. The link does not own it: a page detaches before it goes.
  void attachPage(PageId id, BlockPage* page) override { pages_[id] = page; }
  void detachPage(PageId id) override { pages_.erase(id); }
  // The page attached under `id`; null when none is.
  BlockPage* page(PageId id) const {
    const auto it = pages_.find(id);
    return it == pages_.end() ? nullptr : it->second;
  }

  // While a reply taker is attached (or the station's open flag is set, with
  // nobody to take them) the receivers hand every serial reply and every
  // datagram of a device with AQ channels to it, and the sequencer holds.
  // One at a time; the link does not own it.
  void attachReplyTaker(ReplyTaker* taker) override { replyTaker_ = taker; }
  void detachReplyTaker() override { replyTaker_ = nullptr; }
  // The taker's own requests, on the link's port and socket with its shared
  // buffers, request words and sequence numbers, but outside the main
  // window's work: the receive watchdog is neither started nor changed, no
  // reply is awaited by the link, and a read of item 14 leaves RequestIndex
  // at the index it carried.
  // False, or no number, when nothing went out (logged; the network
  // requests under `procedure`, the station's own sender name); the network
  // sends give the sequence number their request carried.
  bool sendStationFrame(const SerialRequest& request) override;
  std::optional<int32_t> sendStationRead(const NetRequestWords& words,
                                         const QString& procedure = QStringLiteral("ReadCmd(Form_AQ)")) override;
  std::optional<int32_t> sendStationWrite(const NetRequestWords& words, const QByteArray& block,
                                          const QString& procedure = QStringLiteral("WriteCmd(Form_AQ)")) override;

 private:
  // Tests reach the state through their own door (tests/link/link_test_access.h).
  friend struct LinkTestAccess;
  LinkState& state() { return state_; }
  const LinkState& state() const { return state_; }

  // ---- what only the rows ask (OperationContext)
  void startProgress(int16_t maximum, int16_t timed) override;
  void stepProgress(int16_t step) override;
  void continueUpgrade(UpgradeStep next) override;
  int32_t requestIndex() const override;
  void setRequestIndex(int32_t index) override;
  void selectRead(int32_t service, int32_t item, int32_t index) override;
  void setOperationName(const QString& name) override;
  int16_t& readDataToggle() override;
  int16_t& circularReadToggle() override;
  AqFullScalePass& aqFullScalePass() override;
  uint16_t tickFirmwareVersion() const override;
  int16_t commandStackTop() const override;
  int16_t commandAt(int slot) const override;
  std::optional<int32_t> commandArgumentAt(int slot) const override;
  void setCommandAt(int slot, int16_t command) override;
  int16_t pollInterval() const override;
  // ---- what only a page asks (PagePort)
  int pendingReplyCode() const override;
  bool requestAwaited(int16_t command) const override;
  NetRequestWords lastReadWords() const override;
  // ---- what only the station asks (StationPort)
  int16_t awaitedReplyLength() const override;
  int32_t takeReadSequence() override;
  int32_t takeWriteSequence() override;
  void clearTimeoutMode() override;

  void runReplyHandler(const DeviceOperation& row);
  // The row's channel guard rules it out on this device.
  bool guarded(const DeviceOperation& row) const;
  void networkFailureReply(bool read);
  // The request sent lately of that kind with that number, none when it is
  // unknown or older than kNetReplyWindowMs.
  SentNetRequest* recentRequest(bool read, int32_t sequence);
  // The latest request of that kind when it carried that number, however
  // old.
  SentNetRequest* latestRequest(bool read, int32_t sequence);
  void recordRequest(bool read, int32_t sequence, const NetRequestWords& words, const AskedCommand& askedBy);
  // The words the sequencer's row selected (RequestService, RequestItem,
  // RequestIndex).
  NetRequestWords selectedWords() const;
  // A request's words stay in the selectors until the next request.
  void keepLatestWords(const NetRequestWords& words);
  // The datagram of a read, or of a write carrying `block`, numbered with the
  // counter of its kind; its words are kept as the latest request's and
  // recorded for its reply, with the command that asked (none for the AQ
  // station's). TrappedError when the block does not fit.
  QByteArray numberRead(const NetRequestWords& words, const AskedCommand& askedBy);
  QByteArray numberWrite(const NetRequestWords& words, const QByteArray& block, const AskedCommand& askedBy);
  // A request datagram out on wsckR_W; TrappedError when it cannot go.
  void sendRequestDatagram(const QByteArray& datagram);
  // Filters run on arrival, before a datagram waits anywhere: a datagram
  // from a host that is not the device, an announcement that cannot be
  // listed; each refusal counted through the throttles.
  bool acceptDeviceDatagram(const QString& fromHost, quint16 fromPort);
  bool acceptAnnouncement(const QByteArray& datagram, const QString& fromHost);
  // The position of the device at `ip` in DeviceList (-1: not listed).
  qsizetype listedIndex(const std::array<uint8_t, 4>& ip);
  void reindexDeviceList();
  void dispatchNetworkReply(NetKind kind, const NetRequestWords& words);
  // The end of a download, failed or not, leaves the transport's plain poll
  // in slot 0, whatever device the image went to.
  void leavePlainPoll();
  // Loading or emptying the stack ends what was queued on it.
  void dropQueuedPairs();
  // The attached pages with a write of theirs waiting on the stack.
  std::vector<BlockPage*> pagesWithQueuedWrites() const;
  // Tells every attached page that the device talked to has changed.
  void pagesDeviceChanged();
  // The command in the top slot is about to run: its argument, if it has
  // one, goes into RequestIndex.
  void takeTopArgument();
  // The block of the page write `row` in the top slot: the one its click
  // pushed with it, else the page's own as it stands now.
  std::optional<QByteArray> pageBlock(const DeviceOperation& row, BlockPage* page);
  // The command set of the transport chosen (the network's when none is).
  Transport commandSet() const;
  // A push: into the slot slotForPush gives, then the feeding reads it
  // supersedes.
  bool queueCommand(int16_t command, std::optional<int32_t> argument, const QString& procedure,
                    int16_t readBackOf = kNoCommand, std::optional<QByteArray> block = std::nullopt);
  // Beneath the lowest write waiting on the stack that `command` feeds and
  // that is still to be built (a waiting write numbered `readBackOf` aside:
  // `command` is the read-back of another such write, pushed next); the
  // slot above the top when there is none.
  int slotForPush(int16_t command, int16_t readBackOf = kNoCommand);
  // A read voided by a write's push, queued again where a push of it would
  // go, unless the same read with the same argument already waits beneath.
  void askAgain(const AskedCommand& read);
  // A reply whose request a parameter write or an operator's write
  // superseded: it ends the wait it ends, is logged (in words of `why`) and
  // goes no further.
  void dropSupersededReply(Supersession why, const QString& what, const QString& procedure);
  // The command stack over the state's slots; a const link only queries it.
  TaskStack commandStack();
  TaskStackView commandStack() const;

  Platform& platform_;
  LinkHost host_;
  UpgradeStepTaker* upgradeSteps_ = nullptr;
  const TransportChoice& transport_;
  DeviceState& device_;
  ProductionState& production_;
  AqStationState& aqStation_;
  LinkState state_;
  QList<DeviceListEntry> DeviceList;
  std::function<QDateTime()> clockNow;
  std::function<qint64()> clockMs;

  std::unique_ptr<SerialPort> Comm1;
  std::unique_ptr<UdpSocket> wsckR_W;          // network requests and replies
  std::unique_ptr<UdpSocket> wsckDeviceQuery;  // the devices' announcements
  std::unique_ptr<Timer> Timer1;               // sequencer
  std::unique_ptr<Timer> Timer2;               // reply time-out
  std::unique_ptr<Timer> timMscon;             // receive watchdog
  std::unique_ptr<Timer> Sleep_Timer;          // pause
  WindowPort window_;
  std::map<PageId, BlockPage*> pages_;
  ReplyTaker* replyTaker_ = nullptr;
  // DeviceList's positions by address (a.b.c.d as one number).
  QHash<quint32, qsizetype> deviceIndex_;
  LogThrottle datagramRefusals_;
  LogThrottle announcementRefusals_;
};

}  // namespace qlnf
