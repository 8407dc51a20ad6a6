#pragma once
// The AQ calibration station apart from its window: the hand-off of the
// device, the task stack and its sequencer, the senders, the replies of the
// device and of the two meters, the evaluation of readings, the range check
// and the operator's commands. What the window shows is kept in `display`;
// the window draws it after every change (`changed`), so the whole station
// runs and is tested without a widget.
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "aqstation/station_requests.h"
#include "link/reply_taker.h"
#include "link/task_stack.h"

namespace qlnf {

class StationPort;
class Dialogs;
class Platform;
class Timer;
class UdpSocket;
struct DeviceState;

namespace aq {

// The station's buttons, by their control names.
enum class Button {
  SetMA, SetVStyle, SetDQStyle,
  AutoAdjustM, AutoAdjustV, WriteTFM, WriteTFV,
  AutoCheck, SetVAutoCheck, DQAutoCheck,
  ManualAdjustM, ManualAdjustMF, ManualAdjustV, ManualAdjustVF,
  ManualCheckM, ManualCheck10mA, ManualCheck20mA,
  ManualCheckV, ManualCheck10V, ManualCheck20V,
  ManualCheckDQ, ManualCheckDQF,
};
constexpr int kButtonCount = static_cast<int>(Button::ManualCheckDQF) + 1;
// The control name and the idle caption of a button.
const char* buttonName(Button b);
QString idleCaption(Button b);

enum class Shade { Default, White, Red };

struct StationDisplay {
  std::array<std::array<QString, 8>, kRowCount> rows;
  std::array<std::array<Shade, 8>, kRowCount> shades{};
  std::array<QString, 8> outputs;           // txt_AQOut
  std::array<int, 8> typeIndex{-1, -1, -1, -1, -1, -1, -1, -1};  // cbAQType selection, -1 none
  std::array<bool, 8> typeListed{};         // the three entries given
  std::array<bool, 8> typeEnabled{};
  std::array<bool, kButtonCount> enabled{};
  std::array<QString, kButtonCount> captions;
  QString Text1, txtIpM, txtIpV;
  bool automatic = true;                    // AutoManual(0) selected
  bool dedicatedDq = false;                 // SpecalDQ
  QString& row(Row r, int k) { return rows[static_cast<size_t>(r)][static_cast<size_t>(k)]; }
  Shade shade(Row r, int k) const { return shades[static_cast<size_t>(r)][static_cast<size_t>(k)]; }
};

// Whose the pending station request is.
enum class Peer { None, Serial, Device, CurrentMeter, VoltageMeter };

class Station : public ReplyTaker {
 public:
  Station(StationPort& link, Platform& platform, const DeviceState& device, AqStationState& state,
          std::function<bool()> mainWindowPaused, std::function<void()> pauseMainWindow,
          std::function<void(bool)> enableMainWindow);
  ~Station() override;

  StationDisplay display;
  std::function<void()> changed;

  // Opening (Form_Load) and closing (Form_Unload) with the hand-off.
  void open();
  void close();
  bool isOpen() const { return open_; }

  void Timer1_Timer();
  void Timer2_Timer();
  void takeSerialReply(const QByteArray& frame) override;
  void takeDatagram(const QByteArray& datagram) override;
  void SocketM_DataArrival(const QByteArray& datagram, const QString& fromHost, quint16 fromPort);
  void SocketV_DataArrival(const QByteArray& datagram, const QString& fromHost, quint16 fromPort);

  // The operator's commands.
  void click(Button b);
  void AutoManual_Click(int index);
  void SpecalDQ_Click(bool checked);
  void CheckMVDQ();

  // The station's own timers and sockets (null while closed).
  Timer* sequencer() const { return Timer1.get(); }
  Timer* replyTimeout() const { return Timer2.get(); }
  UdpSocket* currentMeterSocket() const { return SocketM.get(); }
  UdpSocket* voltageMeterSocket() const { return SocketV.get(); }

  // Pushes a task (slots 1..10000); false and a log line naming `procedure`
  // when the stack is full.
  bool push(int16_t task, uint8_t tag, const QString& procedure);

 private:
  struct Pending {
    Peer peer = Peer::None;
    int16_t task = 0;
    uint8_t tag = kTagNone;
    uint8_t serialCode = 0;
    PendingNet net;
    NetRequestWords words;
    int mode = -1;  // the zero/full block's mode byte
    // Left by a run that ended meanwhile: its answer (or time-out) only
    // frees the line, and counts for nobody.
    bool orphaned = false;
  };
  // The zero/full values a write carried, channel by channel.
  using SlotValues = std::array<int16_t, 8>;
  struct CalibrationRun {
    bool active = false;
    int stepsOk = 0;
    bool zeroAcked = false, fullAcked = false;
    // The zero values went out (the device may hold them, answered or not);
    // the device confirmed storing the zero values, the full values.
    bool zeroSent = false;
    bool zeroWritten = false, fullWritten = false;
    uint8_t zeroSeen = 0, fullSeen = 0;
    SlotValues zeroValues{}, fullValues{};
    // Why the table read back does not hold what was written; empty when
    // it does (or was not compared).
    QString readBackFault;
  };
  // "写零满": the values checked at the press, written as one pair.
  struct ZeroFullPair {
    int kind = 0;
    AqVerifyTexts zero, full;
    bool zeroBuilt = false;
    bool zeroSent = false, zeroAcked = false, fullAcked = false;
    SlotValues zeroValues{}, fullValues{};
    // The current kind reads its table back: why it does not hold what was
    // written, or that it was compared and does. A read-back lost or
    // refused leaves both empty and the pair unconfirmed.
    QString readBackFault;
    bool readBackMatched = false;
  };
  struct VerificationRun {
    bool active = false;
    bool failed = false;
    bool pointFailed = false;  // a write of the current point did not succeed
    int kind = 0;
    std::array<std::array<QString, 8>, 3> texts;  // by point
  };

  // One task of the stack (station_sequencer.cpp). A builder sends the task's
  // request, and the task then waits for its reply (or its time-out) as long
  // as its row says; or it sends nothing because its run no longer wants it,
  // and the task ends at once as a failed step. A reply that only ends its
  // task carries `doneText`.
  enum class Built { Sent, Skipped };
  struct TaskRow {
    using Builder = Built (*)(Station&, const TaskRow&, uint8_t tag);
    int16_t task = 0;
    const char16_t* text = nullptr;
    const char16_t* networkText = nullptr;  // when it differs from `text`
    bool countsDown = false;                // an output moves the automatic step on
    Builder serial = nullptr, network = nullptr;
    int serialWaitMs = 0, networkWaitMs = 0;
    // The network request waits only when a run or a pair queued it.
    bool networkWaitsInRunsOnly = false;
    // The reply awaited: the serial function code, the network item.
    uint8_t serialCode = 0;
    int32_t item = -1;
    const char16_t* doneText = nullptr;
    void (*onReply)(Station&, const QByteArray& reply, bool serial) = nullptr;
  };
  static const TaskRow* taskRow(int16_t task);
  // The device's reply to the pending task, by that task's row.
  void taskReplied(const QByteArray& reply, bool serial);

  int maxIndex() const;
  bool serialMode() const;
  void setText(const QString& text);
  void notify();
  void runTask(int16_t code, uint8_t tag);
  void countdown();
  void wait(int ms);
  void sendSerial(const SerialRequest& request, int16_t code, uint8_t tag);
  void sendDeviceRead(int32_t item, int32_t index, int16_t code, uint8_t tag);
  void sendDeviceWrite(int32_t item, int32_t index, const QByteArray& block, int16_t code, uint8_t tag, int mode = -1);
  void readAI(uint8_t tag);
  void fixtureWrite(uint8_t tag);
  // Skipped when a calibration's or a pair's write is not to go out.
  Built writeOutAQ(bool serial, int16_t code, uint8_t tag);
  AqVerifyTexts zeroFullSlots(uint8_t mode, uint8_t tag) const;
  // Whether the calibration's values of `mode` (2 or 3) may be written; a
  // refusal that ends the run ends it here.
  bool calibrationMayWrite(uint8_t mode);
  // The pending task ended: by its reply (`ok` = success) or its time-out.
  void finish(bool ok, bool byReply);
  void afterTask(const Pending& task, bool ok);
  void zeroFullAcknowledged(const Pending& task, bool serial);
  void showZeroFull(const QByteArray& reply, bool serial);
  void showTypes(const QByteArray& reply, bool serial);
  void ReadAIComplete(const std::array<int16_t, 8>& counts, uint8_t tag);
  void fileVerification(const std::array<QString, 8>& readings, uint8_t tag);
  void endVerification(bool ok);
  // The first channel whose captured zero or full reading lies outside its
  // range, as a text for the operator and the log; empty when all are inside.
  QString capturedOutOfRange() const;
  // The first channel whose read-back zero or full value of `kind` is not
  // the one written (one count either way is); empty when all are.
  QString readBackMismatch(const ZeroFullTable& table, int kind, const SlotValues& zero,
                           const SlotValues& full) const;
  // A calibration ends: success when `failure` is empty, otherwise that
  // text in Text1. Its tasks still queued go, and zero values that may have
  // reached the device without their full values are named in a box and
  // the log.
  void endCalibration(const QString& failure, const QString& procedure);
  // The pair of "写零满" ends: success only when both writes were
  // acknowledged and, for the current kind, the table read back holds them.
  void endZeroFullPair(const QString& procedure);
  bool zeroFullPairRunning() const;
  // The box and log line for zero values written without their full values.
  void warnHalfWritten(const QString& procedure);
  // The task stack over the station's state.
  TaskStack tasks();
  bool runActive() const { return calibration_.active || verification_.active; }
  // A calibration or verification still running when the window closes.
  // Ends a running calibration or verification as failed (its queued tasks
  // and unsaved readings go); `how` names what cut it short in the log.
  void abandonRun(const QString& how, const QString& procedure);
  // The pending request belongs to nobody any more.
  void orphanPending();
  // The set-ups and the automatic group while a run goes on: held (off)
  // for its length, given back when it ends.
  void holdRunButtons(bool hold);
  // A manual toggle shows "停止".
  bool manualRunning() const;
  void StopReadAI();
  void WriteZero();
  void setUp(int kind);
  void autoAdjust(int kind);
  void writeZeroFull(int kind);
  void autoVerify(int kind);
  void manualAdjust(Button b, int kind, int point);
  void manualCheck(Button b, int kind, int point);
  // What both manual buttons do first; true when `b` starts its work.
  bool startManual(Button b, int kind);
  void setButtons(bool manual);
  void meterReply(const QByteArray& datagram, bool voltage);

  StationPort& link_;
  Platform& platform_;
  const DeviceState& device_;
  AqStationState& s_;
  std::function<bool()> mainWindowPaused_;
  std::function<void()> pauseMainWindow_;
  std::function<void(bool)> enableMainWindow_;
  std::unique_ptr<Timer> Timer1, Timer2;
  std::unique_ptr<UdpSocket> SocketM, SocketV;
  bool open_ = false;
  Pending pending_;
  CalibrationRun calibration_;
  VerificationRun verification_;
  ZeroFullPair pair_;
  QSet<QString> loggedBadBoxes_;
};

}  // namespace aq
}  // namespace qlnf
