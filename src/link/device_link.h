#pragma once
// The device link: the serial port and the request/reply socket, the
// sequencer and its timers, the command stack, the sender and the serial
// receiver. It runs the operations of the catalogue (device_operation.h)
// and reaches the window it works for only through LinkHost and its
// WindowPort, so the AQ station and the pages can talk to the device
// through it as the main window does.
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>

#include "link/block_page.h"
#include "link/device_operation.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/reply_taker.h"
#include "link/window_port.h"
#include "platform/platform.h"

namespace qlnf {

struct DeviceState;
struct ProductionState;
struct AqStationState;

class DeviceLink {
 public:
  DeviceLink(Platform& platform, LinkHost& host, DeviceState& device, ProductionState& production,
             AqStationState& aqStation);
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  LinkState& state() { return state_; }
  const LinkState& state() const { return state_; }
  DeviceState& device() { return device_; }
  const DeviceState& device() const { return device_; }
  ProductionState& production() { return production_; }
  AqStationState& aqStation() { return aqStation_; }
  LinkHost& host() { return host_; }
  Dialogs& dialogs() { return platform_.dialogs(); }

  // Values the window provides to the operations, and displays of what the
  // decoders return.
  WindowPort window;

  // ---------------------------------------------------------------- transports and timers
  std::unique_ptr<SerialPort> Comm1;
  std::unique_ptr<UdpSocket> wsckR_W;     // network requests and replies
  std::unique_ptr<Timer> Timer1;          // sequencer
  std::unique_ptr<Timer> Timer2;          // reply time-out
  std::unique_ptr<Timer> timMscon;        // receive watchdog
  std::unique_ptr<Timer> Sleep_Timer;     // pause

  // ---------------------------------------------------------------- command stack
  // Slot 0 holds the cyclic poll and is never taken off; the stack is last
  // in, first out, so a handler that needs A before B pushes B first.
  // A full stack (top at slot 10000) refuses the push: one error-log line
  // naming `procedure`, and the stack stays as it was.
  bool pushCommand(int16_t command, const QString& procedure = QStringLiteral("PushCommand(Form1)"));
  // Replaces the whole stack: `slots` are written to slot 0 (the poll), 1,
  // 2, ... and the top becomes the last of them, which runs first. Slots
  // above keep what they hold. More than 10001 entries are refused and logged.
  bool replaceCommandStack(std::span<const int16_t> slots,
                           const QString& procedure = QStringLiteral("PushCommand(Form1)"));
  bool replaceCommandStack(std::initializer_list<int16_t> slots,
                           const QString& procedure = QStringLiteral("PushCommand(Form1)"));
  // Only the poll in slot 0 stays queued.
  void emptyCommandStack();
  // True when `command` waits on the stack above the poll slot.
  bool commandQueued(int16_t command) const;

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
  void completeStep();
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
  // One read request of RequestService, RequestItem and RequestIndex (a
  // read of item 14 then moves RequestIndex on to the next slave row); one
  // write request carrying NetWritePayload. Each records the words and block
  // it sent, numbers the request with its own counter and starts the
  // receive watchdog. False when nothing went out (logged as
  // ReadCmd(Form1) / WriteCmd(Form1)); a number taken stays taken.
  bool ReadCmd();
  bool WriteCmd();

  // ---------------------------------------------------------------- network receiver
  // One datagram on wsckR_W. Only the selected device's address and port are
  // heard; a read or write reply with the latest number of its kind is
  // handled on the words that request carried.
  void wsckR_W_DataArrival(const QByteArray& datagram, const QString& fromHost, quint16 fromPort);
  // Ends the wait of the reply being handled when it answers the request
  // the sequencer waits for; once only.
  void completeNetworkReply();
  // The network reply being handled answers the request in flight.
  bool netReplyExpected() const { return state_.NetReplyExpected; }

  // ---------------------------------------------------------------- time-outs and pause
  void Timer2_Timer();
  void timMscon_Timer();
  bool Sleeping(int32_t time_long);
  void Sleep_Timer_Timer();

  // ---------------------------------------------------------------- serial receiver
  void Comm1_OnComm();
  // Ends the wait of the reply being handled when it is the awaited one;
  // once only. Handlers call it where their operation completes first.
  void completeSerialReply();
  // The reply being handled answers the request in flight.
  bool replyExpected() const { return state_.ReplyExpected; }
  // The reply being handled does not end the wait after all (a record too
  // short to show): the reply time-out ends the step.
  void keepWaiting() { state_.ReplyExpected = false; }

  // ---------------------------------------------------------------- firmware upgrade
  // A block acknowledgement: advances the block index and the progress;
  // true when it was the last block of the image.
  bool acknowledgeUpgradeBlock();
  // The last block is in: back to the poll's speed and pace, then the
  // production run goes on by UpgradeState.
  void finishUpgrade();
  // Ends a download that the device stopped answering.
  void failUpgrade();
  // A download step that was not acknowledged (no reply in time, or a
  // failure reply): the same step runs again; the third in a row fails the
  // download.
  void retryUpgradeStep();
  // The last block is in over the network: back to the poll's pace, the
  // device check every 7 s, "升级成功！". Nothing follows.
  void finishNetworkUpgrade();

  // ---------------------------------------------------------------- a port that goes away
  // The device end of the serial line disappeared (an unplugged adapter):
  // the port has closed itself. The loss is logged and shown once and the
  // sequencer stops; "停止通信" and a new start take it from there.
  void Comm1_OnLost();

  void setStatus(const QString& text) { host_.setStatus(text); }

  // ---------------------------------------------------------------- pages and the AQ station
  // A page lends its write blocks and reads its replies through the rows
  // that name its id (block_page.h). One page per id; attaching another
  // replaces it. The link does not own it: a page detaches before it goes.
  void attachPage(PageId id, BlockPage* page) { pages_[id] = page; }
  void detachPage(PageId id) { pages_.erase(id); }
  // The page attached under `id`; null when none is.
  BlockPage* page(PageId id) const {
    const auto it = pages_.find(id);
    return it == pages_.end() ? nullptr : it->second;
  }

  // While a reply taker is attached (or the station's open flag is set, with
  // nobody to take them) the receivers hand every serial reply and every
  // datagram of a device with AQ channels to it, and the sequencer holds.
  // One at a time; the link does not own it.
  void attachReplyTaker(ReplyTaker* taker) { replyTaker_ = taker; }
  void detachReplyTaker() { replyTaker_ = nullptr; }
  // The taker's own requests, on the link's port and socket with its shared
  // buffers, selectors and sequence numbers, but outside the main window's
  // work: the receive watchdog is neither started nor changed, no reply is
  // awaited by the link, and a read of item 14 leaves RequestIndex alone.
  // False when nothing went out (logged).
  bool sendStationFrame(const SerialRequest& request);
  bool sendStationRead(const NetRequestWords& words);
  bool sendStationWrite(const NetRequestWords& words, const QByteArray& block);

 private:
  void runReplyHandler(const DeviceOperation& row);
  // The row's channel guard rules it out on this device.
  bool guarded(const DeviceOperation& row) const;
  void networkFailureReply(bool read);
  void dispatchNetworkReply(NetKind kind, const NetRequestWords& words);
  // The end of a download, failed or not, leaves the transport's plain poll
  // in slot 0, whatever device the image went to.
  void leavePlainPoll();
  // Loading or emptying the stack ends what was queued on it.
  void dropQueuedPairs();

  Platform& platform_;
  LinkHost& host_;
  DeviceState& device_;
  ProductionState& production_;
  AqStationState& aqStation_;
  LinkState state_;
  std::map<PageId, BlockPage*> pages_;
  ReplyTaker* replyTaker_ = nullptr;
};

}  // namespace qlnf
