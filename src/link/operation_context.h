#pragma once
// What an operation row (device_operation.h) may do while the sequencer runs
// it or a receiver hands it its reply: read and fill the device's state, set
// the request's selectors, keep its own alternations and two-pass steps,
// queue commands, tell the window through the status line, the progress and
// the window port, and end or keep the wait. The link implements it; a row
// never sees the link's ports, timers or the rest of its state.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace qlnf {

class Dialogs;
class WindowPort;
struct AqFullScalePass;
struct DeviceState;
struct ProductionState;
struct TransportChoice;
enum class UpgradeStep;

class OperationContext {
 public:
  virtual ~OperationContext() = default;

  // Values the window provides to the operations, and displays of what the
  // decoders return.
  virtual WindowPort& window() = 0;

  // ---- the state a row reads or fills
  virtual DeviceState& device() = 0;
  virtual const DeviceState& device() const = 0;
  virtual ProductionState& production() = 0;
  virtual const TransportChoice& transport() const = 0;
  virtual Dialogs& dialogs() = 0;

  // ---- what the window shows
  virtual void setStatus(const QString& text) = 0;
  virtual void startProgress(int16_t maximum, int16_t timed) = 0;
  virtual void stepProgress(int16_t step) = 0;
  virtual void continueUpgrade(UpgradeStep next) = 0;

  // ---- the request's selectors and the row's own state on the link
  // The sub-parameter of a request (AQ zero/full mode, lamp check, slave row).
  virtual int32_t requestIndex() const = 0;
  virtual void setRequestIndex(int32_t index) = 0;
  // The service, item and index of the next network read.
  virtual void selectRead(int32_t service, int32_t item, int32_t index) = 0;
  // The name the operation is logged by, where its row's text does not say it.
  virtual void setOperationName(const QString& name) = 0;
  // The alternations of the serial measurement poll and of the network poll.
  virtual int16_t& readDataToggle() = 0;
  virtual int16_t& circularReadToggle() = 0;
  virtual AqFullScalePass& aqFullScalePass() = 0;
  // The device's firmware version word as the current tick found it.
  virtual uint16_t tickFirmwareVersion() const = 0;

  // ---- the command stack
  virtual bool pushCommand(int16_t command, const QString& procedure) = 0;
  bool pushCommand(int16_t command) { return pushCommand(command, QStringLiteral("PushCommand(Form1)")); }
  // The same with the argument the sequencer puts into RequestIndex just
  // before the command runs.
  virtual bool pushCommand(int16_t command, int32_t argument, const QString& procedure) = 0;
  bool pushCommand(int16_t command, int32_t argument) {
    return pushCommand(command, argument, QStringLiteral("PushCommand(Form1)"));
  }
  virtual bool commandQueued(int16_t command) const = 0;
  virtual int16_t commandStackTop() const = 0;
  // Slot `slot` of the stack and its argument; a slot outside it raises
  // subscript. A slot set here carries no argument.
  virtual int16_t commandAt(int slot) const = 0;
  virtual std::optional<int32_t> commandArgumentAt(int slot) const = 0;
  virtual void setCommandAt(int slot, int16_t command) = 0;

  // ---- the wait and the pace
  // End the wait of the reply being handled (once only), tell whether it
  // answers the request in flight, or leave the wait to the reply time-out.
  virtual void completeSerialReply() = 0;
  virtual bool replyExpected() const = 0;
  virtual void keepWaiting() = 0;
  virtual void completeNetworkReply() = 0;
  virtual bool netReplyExpected() const = 0;
  virtual int16_t pollInterval() const = 0;
  virtual void setPollInterval(int milliseconds) = 0;
  virtual void armWatchdog(int milliseconds) = 0;
  virtual void setWatchdogInterval(int milliseconds) = 0;
  virtual void stopSequencer() = 0;
  virtual bool Sleeping(int32_t time_long) = 0;
  virtual void reopenPortAt(const QString& settings) = 0;

  // ---- a firmware download
  virtual bool acknowledgeUpgradeBlock() = 0;
  virtual void finishUpgrade() = 0;
  virtual void finishNetworkUpgrade() = 0;
  // An upgrade step was answered: the count of its time-outs starts again.
  virtual void resetUpgradeStepTimeouts() = 0;
};

}  // namespace qlnf
