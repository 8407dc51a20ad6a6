// The AQ station's hand-off of the device and its task stack. Only the
// reply to the pending station request, from the peer it went to and with
// its kind and number, ends a task; a run counts as done only when each of
// its steps did.
#include "aqstation/station.h"

#include "aqstation/station_parts.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/station_port.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/udp_socket.h"

namespace qlnf::aq {

using namespace parts;

const char* buttonName(Button b) { return kButtons[at(b)].name; }
QString idleCaption(Button b) { return QString::fromUtf16(kButtons[at(b)].caption); }

Station::Station(StationPort& link, Platform& platform, const DeviceState& device, AqStationState& state,
                 std::function<bool()> mainWindowPaused, std::function<void()> pauseMainWindow,
                 std::function<void(bool)> enableMainWindow)
    : link_(link),
      platform_(platform),
      device_(device),
      s_(state),
      mainWindowPaused_(std::move(mainWindowPaused)),
      pauseMainWindow_(std::move(pauseMainWindow)),
      enableMainWindow_(std::move(enableMainWindow)) {
  for (int b = 0; b < kButtonCount; ++b) {
    display.captions[static_cast<size_t>(b)] = idleCaption(static_cast<Button>(b));
    display.enabled[static_cast<size_t>(b)] = true;
  }
}

Station::~Station() {
  if (open_) link_.detachReplyTaker();
}

int Station::maxIndex() const { return std::min<int>(device_.AqMaxIndex, 7); }
bool Station::serialMode() const { return s_.SerialMode != 0; }

void Station::setText(const QString& text) { display.Text1 = text; }

void Station::notify() {
  if (changed) changed();
}

// ------------------------------------------------------------------ opening and closing

void Station::open() {
  if (open_) return;
  trapErrors(QStringLiteral("ShowSysInfo(Form_AQ::Form_Load)"), [&] {
    s_.AqStationOpen = -1;
    open_ = true;
    if (!mainWindowPaused_()) pauseMainWindow_();
    if (enableMainWindow_) enableMainWindow_(false);
    // A main-window request still in flight is abandoned: its time-out no
    // longer runs, and its reply, which the station did not ask for, is
    // dropped.
    link_.stopSequencer();
    link_.attachReplyTaker(this);
    pending_ = {};

    // A freshly loaded window: empty boxes, idle captions, "自动" selected.
    display = StationDisplay{};
    for (int b = 0; b < kButtonCount; ++b) {
      display.captions[static_cast<size_t>(b)] = idleCaption(static_cast<Button>(b));
      display.enabled[static_cast<size_t>(b)] = true;
    }
    display.txtIpM = s_.CurrentMeterIp;
    display.txtIpV = s_.VoltageMeterIp;
    s_.AqAutoOption = display.automatic ? -1 : 0;
    s_.AqManualOption = display.automatic ? 0 : -1;
    if (s_.AqAutoOption != 0) setButtons(false);
    display.dedicatedDq = s_.AqDedicatedDq != 0;

    Timer1 = platform_.createTimer();
    Timer2 = platform_.createTimer();
    Timer1->onTick = [this] { Timer1_Timer(); };
    Timer2->onTick = [this] { Timer2_Timer(); };
    SocketM = platform_.createUdpSocket();
    SocketV = platform_.createUdpSocket();
    SocketM->setRemote(s_.CurrentMeterIp, kMeterPort);
    SocketV->setRemote(s_.VoltageMeterIp, kMeterPort);
    SocketM->onDatagram = [this](const QByteArray& d, const QString& h, quint16 p) { SocketM_DataArrival(d, h, p); };
    SocketV->onDatagram = [this](const QByteArray& d, const QString& h, quint16 p) { SocketV_DataArrival(d, h, p); };

    for (int i = 0; i <= maxIndex(); ++i) {
      display.typeListed[static_cast<size_t>(i)] = true;
      if (s_.MirrorLoaded != -1) continue;
      const std::pair<Row, const AqVerifyTexts*> restored[] = {
          {Row::AQ_M_0, &s_.AqVerify0mA}, {Row::AQ_M_10, &s_.AqVerify10mA}, {Row::AQ_M_20, &s_.AqVerify20mA},
          {Row::AQ_V_5, &s_.AqVerify0V},  {Row::AQ_V_10, &s_.AqVerify10V},  {Row::AQ_V_20, &s_.AqVerify20V},
          {Row::AQ_T_0, &s_.AqVerifyDqLow}, {Row::AQ_F_0, &s_.AqVerifyDqHigh}};
      for (const auto& [row, saved] : restored) {
        const QString& text = (*saved)[static_cast<size_t>(i)];
        if (!text.isEmpty()) display.row(row, i) = text;
      }
    }
    s_.MirrorLoaded = 0;
    push(kTaskReadZeroFull, kTagNone, QStringLiteral("ShowSysInfo(Form_AQ::Form_Load)"));
    push(kTaskReadTypes, kTagNone, QStringLiteral("ShowSysInfo(Form_AQ::Form_Load)"));

    Timer1->setInterval(500);
    Timer2->setInterval(3000);
    Timer1->setEnabled(true);
    Timer2->setEnabled(true);
  });
  notify();
}

void Station::close() {
  if (!open_) return;
  trapErrors(QStringLiteral("ShowSysInfo(Form_AQ::Form_Unload)"), [&] {
    abandonRun(QStringLiteral("关闭了窗口"), QStringLiteral("ShowSysInfo(Form_AQ::Form_Unload)"));
    if (zeroFullPairRunning()) endZeroFullPair(writeZeroFullProcedure(pair_.kind));
    // Nothing queued by this opening runs at the next, on whatever device
    // is connected then: the tasks go, a manual operation stops, and the
    // mode word of a pair cut short is not taken by the next block.
    TaskStack stack = tasks();
    while (stack.top() != 0) stack.pop();
    s_.AqModeWord = 0;
    if (manualRunning()) {
      s_.AqStop = -1;
      s_.AqManualAdjusting = 0;
    }
    s_.AqStationOpen = 0;
    s_.AqDedicatedDq = 0;
    open_ = false;
    link_.detachReplyTaker();
    pending_ = {};
    Timer1.reset();
    Timer2.reset();
    SocketM.reset();
    SocketV.reset();
    if (mainWindowPaused_()) pauseMainWindow_();
    if (enableMainWindow_) enableMainWindow_(true);
    link_.resume();
  });
}

// ------------------------------------------------------------------ the task stack

namespace {
QString taskRefused(int16_t) { return TrappedError::subscript().description(); }
}  // namespace

TaskStack Station::tasks() {
  return TaskStack(s_.AqTaskStack, s_.AqTaskStackTop, &taskRefused, s_.AqTaskTag);
}

bool Station::push(int16_t task, uint8_t tag, const QString& procedure) { return tasks().push(task, procedure, tag); }

void Station::abandonRun(const QString& how, const QString& procedure) {
  // A run does not outlive its window or its mode: what is left of it would
  // otherwise go to whichever device the next opening finds, or write
  // values no calibration step asked for. Its request still on the line is
  // nobody's: a new run does not take its answer for one of its own steps.
  if (pending_.tag == kTagCalibration || pending_.tag == kTagVerification) orphanPending();
  if (calibration_.active) {
    endCalibration(QStringLiteral("自动校准失败"), procedure);
    appendErrorLog(QStringLiteral("自动校准失败：校准中") + how, procedure);
    s_.AqZeroMeasured = {};
    s_.AqFullMeasured = {};
  }
  if (verification_.active) {
    tasks().dropTagged(kTagVerification);
    verification_ = {};
    holdRunButtons(false);
    setText(QStringLiteral("自动验证失败"));
    appendErrorLog(QStringLiteral("自动验证失败：验证中") + how, procedure);
  }
}

void Station::orphanPending() {
  pending_.tag = kTagNone;
  pending_.mode = -1;
  pending_.orphaned = true;
}

void Station::warnHalfWritten(const QString& procedure) {
  const QString warning = QStringLiteral("AQ零点已写入、满度未写入，请重新校准");
  appendErrorLog(warning, procedure);
  platform_.dialogs().messageOk(applicationTitle(), warning);
}

void Station::endCalibration(const QString& failure, const QString& procedure) {
  // Zero values that left the port may be in the device, answered or not;
  // only acknowledged full values complete them.
  const bool halfWritten = calibration_.zeroSent && !calibration_.fullWritten;
  tasks().dropTagged(kTagCalibration);
  calibration_ = {};
  s_.AqAutoCalibrating = 0;
  s_.AqCalibrationState = 0;
  holdRunButtons(false);
  if (failure.isEmpty()) {
    setText(QStringLiteral("自动校准成功"));
    return;
  }
  setText(failure);
  if (halfWritten) warnHalfWritten(procedure);
}

void Station::holdRunButtons(bool hold) {
  static constexpr Button kSetUps[] = {Button::SetMA, Button::SetVStyle, Button::SetDQStyle};
  for (Button b : kSetUps) display.enabled[at(b)] = !hold;
  for (Button b : kAutoGroup) display.enabled[at(b)] = !hold && display.automatic;
}

bool Station::manualRunning() const {
  for (Button b : kManualGroup)
    if (display.captions[at(b)] != idleCaption(b)) return true;
  return false;
}

}  // namespace qlnf::aq
