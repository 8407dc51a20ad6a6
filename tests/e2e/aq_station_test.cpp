// The AQ calibration station as staff use it: the program's main window on
// the real Qt platform, a simulated four-channel device (WQ170) on a
// pseudo-terminal or on UDP, and the two meters on their own loopback
// addresses. The station is opened through the main window's registry
// entry, as "自动校准AQ" opens it.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "aqstation/form_aq.h"
#include "common/backcolor.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/window_registry.h"
#include "e2e/sim_window_fixture.h"
#include "link/device_operation.h"
#include "mainwindow/main_window.h"
#include "platform/qt_platform.h"
#include "sim/meter.h"
#include "support/keeping_platform.h"
#include "support/link_faces.h"
#include "support/log_files.h"
#include "support/loopback.h"

namespace qlnf::test {
namespace {

using aq::Button;

// Answers the station's questions with "是" and every other box with its
// default button, noting each text.
class StationBoxAnswers {
 public:
  StationBoxAnswers() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      texts << box->text();
      QAbstractButton* yes = box->button(QMessageBox::Yes);
      (yes ? yes : static_cast<QAbstractButton*>(box->defaultButton()))->click();
    });
    timer_.start();
  }
  QStringList texts;

 private:
  QTimer timer_;
};

// Requests of the device on the serial line, from log entry `from` on.
QList<int> stationCodes(const sim::Simulator& sim, size_t from) {
  QList<int> codes;
  const auto log = sim.requests();
  for (size_t i = from; i < log.size(); ++i)
    if (log[i].ok() && log[i].transport == sim::Transport::Serial) codes << log[i].code;
  return codes;
}

void setUpFourCurrentChannels(sim::DeviceModel& m) {
  m.sysInfo.deviceType = 112;  // WQ170: four AI, four AQ
  m.identifyAs(174, 1, "WQ170");
  m.channels.aqTypes = {0, 0, 0, 0, 0, 0, 0, 0};
  // The raw points put out 5.1 and 15.3 mA (channel 2: 4.9 and 15.0) while
  // the device believes 4 and 20: every output is off until calibrated.
  for (int k = 0; k < 4; ++k) m.aqFixture.response[k] = {5.1, 15.3};
  m.aqFixture.response[2] = {4.9, 15.0};
}

class AqStation : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    bindProgramAtProcessAddress();  // the station's sockets to its meters
    boxWatch.stop();
    setUpFourCurrentChannels(sim.model());
    startDevice();
  }
  void TearDown() override {
    meterM.reset();
    meterV.reset();
    SimWindowTest::TearDown();
  }

  void startMeters(const QString& m, const QString& v) {
    meterM = std::make_unique<sim::Meter>(sim, sim::Meter::Kind::Current, m);
    meterV = std::make_unique<sim::Meter>(sim, sim::Meter::Kind::Voltage, v);
    QString error;
    ASSERT_TRUE(meterM->start(&error)) << qPrintable(error);
    ASSERT_TRUE(meterV->start(&error)) << qPrintable(error);
  }

  Form1& startSerial() {
    Form1& f = window();
    LinkFaces::setPollPace(f.link(), 50);
    f.ComPort->setCurrentIndex(f.ComPort->findText(QStringLiteral("COM1")));
    f.txtDeviceType->setCurrentIndex(f.txtDeviceType->findText(QStringLiteral("WQ170")));
    f.StartRun->click();
    sendModelCodeAlone(f);
    EXPECT_TRUE(waitUntil([&] { return device.AqMaxIndex == 3 && sim.requestCount() > 8; }, 10000));
    return f;
  }

  // "自动校准AQ": the registry entry's show, as the main window's button
  // calls it; returns the station's window.
  Form_AQ& openStation() {
    // The main window's start gave the meters its default addresses.
    aqStation.CurrentMeterIp = meterM->address();
    aqStation.VoltageMeterIp = meterV->address();
    stationTimersAt = platform.timersMade.size();
    form.root().windows()[WindowId::AqStation].show();
    quickenSequencer(stationTimersAt);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* station = dynamic_cast<Form_AQ*>(w)) return *station;
    ADD_FAILURE() << "no station window";
    throw std::runtime_error("no station window");
  }

  // The station's sequencer runs one task per tick, every 500 ms; the
  // simulated device and meters answer within milliseconds, so the tests
  // tick it every 20 ms and a run takes seconds, not half a minute.
  void quickenSequencer(size_t timersAt) {
    ASSERT_GT(platform.timersMade.size(), timersAt + 1);
    platform.timersMade.at(timersAt)->setInterval(20);
  }

  // The station's reply time-out, fired as if it had run out.
  void expireStationTimeout() {
    Timer* t = platform.timersMade.at(stationTimersAt + 1);
    ASSERT_TRUE(t->onTick);
    t->onTick();
  }

  bool textIs(Form_AQ& s, const char16_t* text, int ms = 15000) {
    return waitUntil([&] { return s.Text1->text() == QString::fromUtf16(text); }, ms);
  }

  // Runs the station until `done`; a wait that no answer ends within
  // `expireMs` is ended by the station's time-out handler, as if its time
  // had run out. The meters and the device answer in a few ms, but a busy
  // machine can hold an answer far longer: a test sets a short `expireMs`
  // only while nothing is to answer (a silent or unplugged device).
  bool runExpiring(const std::function<bool()>& done, int ms = 40000) {
    Timer* sequencer = platform.timersMade.at(stationTimersAt);
    Timer* timeout = platform.timersMade.at(stationTimersAt + 1);
    QElapsedTimer total, waiting;
    total.start();
    bool wasWaiting = false;
    while (!done()) {
      if (total.elapsed() > ms) return false;
      sim::pumpUntil([] { return false; }, 20);
      const bool isWaiting = timeout->isEnabled() && !sequencer->isEnabled();
      if (isWaiting && !wasWaiting) waiting.start();
      wasWaiting = isWaiting;
      if (isWaiting && waiting.elapsed() > expireMs) {
        timeout->onTick();
        wasWaiting = false;
      }
    }
    return true;
  }
  // Runs the station one tick at a time and looks at `done` after each: its
  // sequencer no longer ticks by itself, so a state that lasts a single tick
  // is not passed over however slowly the machine runs.
  bool stepUntil(const std::function<bool()>& done, int ms = 20000) {
    Timer* sequencer = platform.timersMade.at(stationTimersAt);
    sequencer->setInterval(0);
    QElapsedTimer total;
    total.start();
    while (!done()) {
      if (total.elapsed() > ms) return false;
      if (sequencer->isEnabled()) {
        sequencer->onTick();
      } else {
        sim::pumpUntil([&] { return done() || sequencer->isEnabled(); }, 20);
      }
    }
    return true;
  }
  // Opens the station on the started window, its start-up reads done.
  Form_AQ& openReady() {
    Form_AQ& s = openStation();
    EXPECT_TRUE(textIs(s, u"读AQ零点满度成功", 5000)) << qPrintable(s.Text1->text());
    return s;
  }
  // A set-up button, its question answered and its three steps done.
  void setUp(Form_AQ& s, Button b) {
    s.button(b)->click();
    EXPECT_TRUE(textIs(s, u"等待换跳线帽...")) << qPrintable(s.Text1->text());
  }
  bool verified(Form_AQ& s, Button b) {
    return runExpiring([&] { return s.button(b)->isEnabled(); });
  }
  template <class F>
  auto model(F&& f) {
    return sim.withModel(std::forward<F>(f));
  }

  int expireMs = 3000;
  std::unique_ptr<sim::Meter> meterM, meterV;
  StationBoxAnswers answers;
  size_t stationTimersAt = 0;
};

TEST_F(AqStation, FourCurrentChannelsAreSetUpCalibratedAndVerifiedOverTheLine) {
  startMeters(processAddress(51), processAddress(52));
  Form1& f = startSerial();

  const size_t before = sim.requestCount();
  Form_AQ& s = openStation();
  EXPECT_EQ(f.cmdPause->text(), QStringLiteral("继续"));
  EXPECT_FALSE(f.isEnabled());
  EXPECT_EQ(s.windowTitle(), QStringLiteral("AQ检测"));
  // The types first, then the zero/full table; the grid fills.
  ASSERT_TRUE(waitUntil([&] { return s.AQZ_M[3]->text() == QStringLiteral("4.000"); }, 5000));
  QList<int> codes = stationCodes(sim, before);
  while (!codes.isEmpty() && codes.front() != 39) codes.removeFirst();  // a poll still in flight
  EXPECT_EQ(codes.mid(0, 2), (QList<int>{39, 35}));
  EXPECT_EQ(s.AQF_M[0]->text(), QStringLiteral("20.000"));
  EXPECT_EQ(s.cbAQType[0]->currentText(), QStringLiteral("电压输出"));

  // Current set-up: the fixture byte 1 to the voltage meter over UDP, the
  // types written and read back over the line.
  const size_t setUpFrom = sim.requestCount();
  s.button(Button::SetMA)->click();
  ASSERT_TRUE(textIs(s, u"等待换跳线帽...")) << qPrintable(s.Text1->text());
  EXPECT_EQ(answers.texts.value(0), QStringLiteral("确定跳线帽已换为电流型？"));
  EXPECT_EQ(meterV->fixtureBytes(), (std::vector<uint8_t>{1}));
  EXPECT_EQ(stationCodes(sim, setUpFrom), (QList<int>{38, 39}));
  EXPECT_EQ(s.cbAQType[3]->currentText(), QStringLiteral("电流输出"));

  // Calibration: the zero and full points measured and written as twice
  // the raw counts; the read-back shows them. The set-ups and the other
  // runs are off while it goes on.
  s.button(Button::AutoAdjustM)->click();
  EXPECT_FALSE(s.button(Button::SetMA)->isEnabled());
  EXPECT_FALSE(s.button(Button::AutoCheck)->isEnabled());
  ASSERT_TRUE(textIs(s, u"自动校准成功", 20000)) << qPrintable(s.Text1->text());
  EXPECT_TRUE(s.button(Button::SetMA)->isEnabled());
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.aqZeroFullModes; }),
            (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.channels.aqCurrentZero[0]; }), 2 * 2550);
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.channels.aqCurrentFull[2]; }), 2 * 7500);
  EXPECT_EQ(s.AQZ_M[0]->text(), QStringLiteral("5.100"));
  EXPECT_EQ(s.AQF_M[2]->text(), QStringLiteral("15.000"));
  EXPECT_EQ(backColor(s.AQZ_M[0]), QColor(255, 255, 255));

  // Channel 3 drifts after its calibration: its outputs go out of range.
  sim.withModel([](sim::DeviceModel& m) { m.aqFixture.response[3].atFull = 16.0; });
  s.button(Button::AutoCheck)->click();
  EXPECT_FALSE(s.button(Button::AutoCheck)->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return s.button(Button::AutoCheck)->isEnabled(); }, 30000));
  // Its readings are the device's record, but the device did not pass, and
  // the first reading out of range is named.
  EXPECT_EQ(s.Text1->text(),
            QStringLiteral("自动验证失败：第3通道的0mA读数%1超出范围").arg(s.AQ_M_0[3]->text()));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(s.AQ_M_20[k]->text(), QStringLiteral("20.000")) << k;
    EXPECT_EQ(s.AQ_M_10[k]->text(), QStringLiteral("10.000")) << k;
    EXPECT_EQ(s.AQ_M_0[k]->text(), QStringLiteral("0.000")) << k;
    EXPECT_EQ(backColor(s.AQ_M_20[k]), QColor(255, 255, 255)) << k;
  }
  EXPECT_EQ(backColor(s.AQ_M_20[3]), QColor(255, 0, 0));
  EXPECT_EQ(aqStation.AqVerify20mA[0], QStringLiteral("20.000"));
  EXPECT_EQ(aqStation.AqVerify0mA[1], QStringLiteral("0.000"));
  EXPECT_EQ(aqStation.AqVerify20mA[3], s.AQ_M_20[3]->text());
  EXPECT_EQ(meterM->requests().size(), 6u + 15u);

  // Closing gives the device back: the main window polls again.
  s.close();
  EXPECT_TRUE(f.isEnabled());
  EXPECT_EQ(f.cmdPause->text(), QStringLiteral("暂停"));
  const size_t afterClose = sim.requestCount();
  EXPECT_TRUE(sim.waitForRequests(afterClose + 3, 5000));
}

TEST_F(AqStation, ALostAcknowledgementOfTheZeroOutputFailsTheCalibrationAndWritesNothing) {
  startMeters(processAddress(53), processAddress(54));
  startSerial();
  Form_AQ& s = openStation();
  ASSERT_TRUE(textIs(s, u"读AQ零点满度成功", 5000));
  aqStation.AqType = 1;  // set up before
  aqStation.AqCalibratedKind = 1;
  sim.withModel([](sim::DeviceModel& m) { m.channels.aqTypes = {1, 1, 1, 1, 0, 0, 0, 0}; });
  sim.faultForCode(34, {sim::FaultKind::Drop}, 1);
  const size_t from = sim.requestCount();
  s.button(Button::AutoAdjustM)->click();
  ASSERT_TRUE(sim.waitFor([&](const auto& log) { return log.size() > from && log.back().code == 34; }, 5000));
  sim::pumpUntil([] { return false; }, 50);
  expireStationTimeout();
  ASSERT_TRUE(textIs(s, u"自动校准失败", 20000));
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.aqZeroFullModes; }), (std::vector<int>{0, 1}));
  EXPECT_EQ(stationCodes(sim, from), (QList<int>{34, 34, 35}));
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.channels.aqCurrentZero[0]; }), 4000);
}

TEST_F(AqStation, FourVoltageChannelsAreCalibratedAndVerifiedOverTheLine) {
  sim.withModel([](sim::DeviceModel& m) {
    for (int k = 0; k < 4; ++k) m.aqFixture.response[k] = {5.5, 16.5};
  });
  startMeters(processAddress(61), processAddress(62));
  startSerial();
  Form_AQ& s = openReady();
  setUp(s, Button::SetVStyle);
  EXPECT_EQ(meterV->fixtureBytes(), (std::vector<uint8_t>{0}));

  s.button(Button::AutoAdjustV)->click();
  ASSERT_TRUE(textIs(s, u"自动校准成功", 20000)) << qPrintable(s.Text1->text());
  EXPECT_EQ(model([](sim::DeviceModel& m) { return m.aqZeroFullModes; }), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(model([](sim::DeviceModel& m) { return m.channels.aqVoltageZero[3]; }), 5500);
  EXPECT_EQ(model([](sim::DeviceModel& m) { return m.channels.aqVoltageFull[0]; }), 16500);
  EXPECT_EQ(s.AQZ_V[1]->text(), QStringLiteral("5.500"));
  EXPECT_EQ(backColor(s.AQF_V[1]), QColor(255, 255, 255));

  s.button(Button::SetVAutoCheck)->click();
  ASSERT_TRUE(verified(s, Button::SetVAutoCheck));
  EXPECT_EQ(s.Text1->text(), QStringLiteral("自动验证成功"));
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(aqStation.AqVerify20V[k], QStringLiteral("20.000")) << k;
    EXPECT_EQ(aqStation.AqVerify10V[k], QStringLiteral("10.000")) << k;
    EXPECT_EQ(aqStation.AqVerify0V[k], QStringLiteral("0.000")) << k;
  }
  EXPECT_EQ(s.AQ_V_5[2]->text(), QStringLiteral("0.000"));
  EXPECT_TRUE(meterM->requests().empty());
}

TEST_F(AqStation, AChannelThatCannotReachItsRangeFailsCalibrationAndVerification) {
  // Channel 2 at 60 % gain: 3.000 mA at zero, 9.300 at full, 14.400 at most.
  sim.withModel([](sim::DeviceModel& m) {
    m.aqFixture.response[2] = {3.0, 9.3, 14.4};
    m.channels.aqTypes = {1, 1, 1, 1, 0, 0, 0, 0};
    // Calibrated earlier as well as it goes.
    for (int k = 0; k < 4; ++k) {
      m.channels.aqCurrentZero[k] = k == 2 ? 3000 : 5100;
      m.channels.aqCurrentFull[k] = k == 2 ? 9300 : 15300;
    }
  });
  startMeters(processAddress(63), processAddress(64));
  startSerial();
  Form_AQ& s = openReady();
  setUp(s, Button::SetMA);

  s.button(Button::AutoAdjustM)->click();
  ASSERT_TRUE(textIs(s, u"自动校准失败：第2通道的零点读数3.000超出范围", 20000)) << qPrintable(s.Text1->text());
  EXPECT_EQ(model([](sim::DeviceModel& m) { return m.aqZeroFullModes; }), (std::vector<int>{0, 1}));
  EXPECT_EQ(model([](sim::DeviceModel& m) { return m.channels.aqCurrentZero[0]; }), 5100);
  EXPECT_EQ(logCount(QStringLiteral("第2通道的零点读数3.000超出范围")), 1);
  // The rows show what the run measured: the weak channel red, the rest white.
  EXPECT_EQ(s.AQZ_M[2]->text(), QStringLiteral("3.000"));
  EXPECT_EQ(backColor(s.AQZ_M[2]), QColor(255, 0, 0));
  EXPECT_EQ(backColor(s.AQF_M[2]), QColor(255, 0, 0));
  EXPECT_EQ(backColor(s.AQZ_M[0]), QColor(255, 255, 255));
  // Nor are they written by hand.
  s.AutoManual[1]->click();
  const size_t byHand = sim.requestCount();
  s.button(Button::WriteTFM)->click();
  EXPECT_EQ(answers.texts.back(), QStringLiteral("第2通道的零点值超出范围，未写入！"));
  sim::pumpUntil([] { return false; }, 300);
  EXPECT_FALSE(stationCodes(sim, byHand).contains(34));
  s.AutoManual[0]->click();

  s.button(Button::AutoCheck)->click();
  ASSERT_TRUE(verified(s, Button::AutoCheck));
  EXPECT_EQ(s.Text1->text(), QStringLiteral("自动验证失败：第2通道的20mA读数14.400超出范围"));
  EXPECT_EQ(s.AQ_M_20[2]->text(), QStringLiteral("14.400"));
  EXPECT_EQ(backColor(s.AQ_M_20[2]), QColor(255, 0, 0));
  EXPECT_EQ(backColor(s.AQ_M_20[0]), QColor(255, 255, 255));
  EXPECT_EQ(aqStation.AqVerify20mA[2], QStringLiteral("14.400"));
  EXPECT_EQ(aqStation.AqVerify10mA[0], QStringLiteral("10.000"));
}

TEST_F(AqStation, ADeviceThatGoesSilentOrAwayMidVerificationFailsItAndKeepsTheSavedResults) {
  sim.withModel([](sim::DeviceModel& m) {
    for (int k = 0; k < 4; ++k) m.aqFixture.response[k] = {5.5, 16.5};
    m.channels.aqVoltageZero.fill(5500);
    m.channels.aqVoltageFull.fill(16500);
  });
  startMeters(processAddress(65), processAddress(66));
  startSerial();
  Form_AQ& s = openReady();
  setUp(s, Button::SetVStyle);
  for (int k = 0; k < 4; ++k) {
    aqStation.AqVerify20V[k] = QStringLiteral("19.990");
    aqStation.AqVerify0V[k] = QStringLiteral("0.010");
  }

  // Silent from its first write on: the outputs stay where they were.
  sim.goSilent();
  expireMs = 300;
  s.button(Button::SetVAutoCheck)->click();
  ASSERT_TRUE(verified(s, Button::SetVAutoCheck));
  EXPECT_EQ(s.Text1->text(), QStringLiteral("自动验证失败"));
  EXPECT_EQ(aqStation.AqVerify20V[0], QStringLiteral("19.990"));
  EXPECT_EQ(aqStation.AqVerify0V[3], QStringLiteral("0.010"));
  EXPECT_TRUE(s.AQ_V_20[0]->text().isEmpty());

  // Back again: a good device still verifies.
  sim.goSilent(false);
  expireMs = 3000;
  s.button(Button::SetVAutoCheck)->click();
  ASSERT_TRUE(verified(s, Button::SetVAutoCheck));
  EXPECT_EQ(s.Text1->text(), QStringLiteral("自动验证成功"));
  EXPECT_EQ(aqStation.AqVerify20V[0], QStringLiteral("20.000"));
  for (int k = 0; k < 4; ++k) aqStation.AqVerify20V[k] = QStringLiteral("19.990");

  // The port goes away after the first point was written.
  const size_t from = sim.requestCount();
  s.button(Button::SetVAutoCheck)->click();
  ASSERT_TRUE(sim.waitFor([&](const auto& log) { return log.size() > from && log.back().code == 16; }, 5000));
  sim.stop();
  expireMs = 300;
  const size_t framesOut = sim.requestCount();
  ASSERT_TRUE(verified(s, Button::SetVAutoCheck));
  EXPECT_EQ(sim.requestCount(), framesOut);
  EXPECT_EQ(s.Text1->text(), QStringLiteral("自动验证失败"));
  EXPECT_EQ(aqStation.AqVerify20V[0], QStringLiteral("19.990"));
  EXPECT_EQ(aqStation.AqVerify0V[0], QStringLiteral("0.000"));  // from the good run
}

TEST_F(AqStation, ClosingAfterTheZeroWriteWarnsAndTheNextOpeningRunsNothingOfTheRun) {
  startMeters(processAddress(67), processAddress(68));
  Form1& f = startSerial();
  Form_AQ& s = openReady();
  setUp(s, Button::SetMA);
  s.button(Button::AutoAdjustM)->click();
  ASSERT_TRUE(stepUntil([&] {
    return model([](sim::DeviceModel& m) { return m.aqZeroFullModes.size(); }) == 3 &&
           s.Text1->text() == QStringLiteral("写AQ零点满度成功");
  }));
  s.close();
  EXPECT_TRUE(answers.texts.contains(QStringLiteral("AQ零点已写入、满度未写入，请重新校准")));
  EXPECT_EQ(logCount(QStringLiteral("AQ零点已写入、满度未写入，请重新校准")), 1);
  EXPECT_TRUE(f.isEnabled());

  const size_t from = sim.requestCount();
  Form_AQ& again = openReady();
  sim::pumpUntil([] { return false; }, 1500);
  QList<int> codes = stationCodes(sim, from);
  while (!codes.isEmpty() && codes.front() != 39) codes.removeFirst();  // a poll still in flight
  EXPECT_EQ(codes, (QList<int>{39, 35}));
  EXPECT_EQ(model([](sim::DeviceModel& m) { return m.aqZeroFullModes; }), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(aqStation.AqTaskStackTop, 0);
  again.close();
}

TEST_F(AqStation, WriteZeroFullSendsTheAdjustedValuesAndRefusesWhatCannotBeWritten) {
  startMeters(processAddress(69), processAddress(70));
  startSerial();
  // The start-up read of the table gets no answer: the value boxes stay empty.
  sim.faultForCode(35, {sim::FaultKind::Drop}, 1);
  Form_AQ& s = openStation();
  ASSERT_TRUE(runExpiring([&] { return s.Text1->text() == QStringLiteral("通讯超时"); }));
  s.AutoManual[1]->click();
  setUp(s, Button::SetVStyle);
  s.button(Button::WriteTFV)->click();
  EXPECT_EQ(answers.texts.back(), QStringLiteral("第0通道的零点值为空，未写入！"));

  // Voltage: the zero and full points adjusted by hand, then written; the
  // raw points lie within the voltage ranges.
  model([](sim::DeviceModel& m) {
    for (int k = 0; k < 4; ++k) m.aqFixture.response[k] = {5.5, 16.5};
    m.aqFixture.response[2] = {5.2, 16.2};
    return 0;
  });
  for (Button b : {Button::ManualAdjustV, Button::ManualAdjustVF}) {
    s.button(b)->click();
    QLineEdit* box = b == Button::ManualAdjustV ? s.AQZ_V[2] : s.AQF_V[2];
    ASSERT_TRUE(waitUntil([&] { return !box->text().isEmpty(); }, 10000));
    s.button(b)->click();
  }
  EXPECT_EQ(s.AQZ_V[2]->text(), QStringLiteral("5.200"));
  EXPECT_EQ(s.AQF_V[0]->text(), QStringLiteral("16.500"));
  ASSERT_TRUE(runExpiring([&] { return aqStation.AqTaskStackTop == 0; }));
  model([](sim::DeviceModel& m) {
    m.aqZeroFullModes.clear();
    return 0;
  });
  s.button(Button::WriteTFV)->click();
  ASSERT_TRUE(runExpiring([&] { return model([](sim::DeviceModel& m) { return m.aqZeroFullModes.size(); }) == 2; }));
  EXPECT_EQ(model([](sim::DeviceModel& m) { return m.aqZeroFullModes; }), (std::vector<int>{2, 3}));
  EXPECT_EQ(model([](sim::DeviceModel& m) { return m.channels.aqVoltageZero[2]; }), 5200);
  EXPECT_EQ(model([](sim::DeviceModel& m) { return m.channels.aqVoltageFull[0]; }), 16500);
  ASSERT_TRUE(textIs(s, u"写AQ零点满度成功"));

  // Current: the two writes of the adjusted values, then the table read back.
  model([](sim::DeviceModel& m) {
    for (int k = 0; k < 4; ++k) m.aqFixture.response[k] = {5.1, 15.3};
    m.aqFixture.response[2] = {4.9, 15.0};
    return 0;
  });
  setUp(s, Button::SetMA);
  // "写零满" needs both rows filled at the press.
  s.button(Button::ManualAdjustM)->click();
  ASSERT_TRUE(waitUntil([&] { return !s.AQZ_M[3]->text().isEmpty(); }, 10000));
  s.button(Button::ManualAdjustM)->click();
  s.button(Button::WriteTFM)->click();
  EXPECT_EQ(answers.texts.back(), QStringLiteral("第0通道的满度值为空，未写入！"));
  s.button(Button::ManualAdjustMF)->click();
  ASSERT_TRUE(waitUntil([&] { return !s.AQF_M[3]->text().isEmpty(); }, 10000));
  s.button(Button::ManualAdjustMF)->click();
  ASSERT_TRUE(runExpiring([&] { return aqStation.AqTaskStackTop == 0; }));
  model([](sim::DeviceModel& m) {
    m.aqZeroFullModes.clear();
    return 0;
  });
  size_t from = sim.requestCount();
  s.button(Button::WriteTFM)->click();
  ASSERT_TRUE(runExpiring([&] { return s.Text1->text() == QStringLiteral("写AQ零点满度成功"); }));
  EXPECT_EQ(stationCodes(sim, from), (QList<int>{34, 34, 35}));
  EXPECT_EQ(model([](sim::DeviceModel& m) { return m.aqZeroFullModes; }), (std::vector<int>{2, 3}));
  EXPECT_EQ(model([](sim::DeviceModel& m) { return m.channels.aqCurrentZero[2]; }), 4900);
  EXPECT_EQ(model([](sim::DeviceModel& m) { return m.channels.aqCurrentFull[1]; }), 15300);
  EXPECT_EQ(s.AQF_M[1]->text(), QStringLiteral("15.300"));

  // The wrong type only says so.
  from = sim.requestCount();
  s.button(Button::WriteTFV)->click();
  EXPECT_EQ(answers.texts.back(), QStringLiteral("请先设置电压型!"));
  sim::pumpUntil([] { return false; }, 700);
  EXPECT_TRUE(stationCodes(sim, from).isEmpty());
}

TEST_F(AqStation, TheMainWindowUnloadingEndsARunningVerificationAndGivesTheDeviceBack) {
  startMeters(processAddress(71), processAddress(72));
  Form1& f = startSerial();
  Form_AQ& s = openReady();
  setUp(s, Button::SetMA);
  aqStation.AqVerify20mA[0] = QStringLiteral("19.990");
  s.button(Button::AutoCheck)->click();
  ASSERT_TRUE(waitUntil([&] { return !s.AQ_M_20[0]->text().isEmpty(); }, 10000));
  f.Form_Unload();
  EXPECT_EQ(aqStation.AqStationOpen, 0);
  EXPECT_FALSE(s.isVisible());
  EXPECT_TRUE(f.isEnabled());
  EXPECT_EQ(aqStation.AqTaskStackTop, 0);
  EXPECT_EQ(aqStation.AqVerify20mA[0], QStringLiteral("19.990"));
  EXPECT_EQ(logCount(QStringLiteral("自动验证失败")), 1);
}

// A device that acknowledges its zero and full values and keeps none of
// them, and one whose zero write is left unanswered (it keeps the zero
// values, the station cannot know): neither is calibrated, and the second
// is named as half written.
TEST_F(AqStation, ADeviceThatKeepsNothingOrLeavesTheZeroWriteUnansweredIsNotCalibrated) {
  struct Case {
    const char* what;
    bool keeps, dropZeroWrite;
    std::vector<int> modes;
    int16_t zero0, full0;  // what the device holds afterwards
    bool warned;
  };
  const Case cases[] = {
      {"keeps nothing", false, false, {0, 1, 2, 3}, 4000, 20000, false},
      {"zero write unanswered", true, true, {0, 1, 2}, 5100, 20000, true},
  };
  const QString warning = QStringLiteral("AQ零点已写入、满度未写入，请重新校准");
  startMeters(processAddress(75), processAddress(76));
  startSerial();
  Form_AQ& s = openReady();
  setUp(s, Button::SetMA);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    removeLogs();
    answers.texts.clear();
    model([&](sim::DeviceModel& m) {
      m.aqZeroFullModes.clear();
      m.channels.aqCurrentZero.fill(4000);
      m.channels.aqCurrentFull.fill(20000);
      m.aqFixture.keepsZeroFull = c.keeps;
      return 0;
    });
    const size_t from = sim.requestCount();
    if (c.dropZeroWrite) sim.faultForCode(34, {sim::FaultKind::Drop}, 1, 2);
    s.button(Button::AutoAdjustM)->click();
    if (c.dropZeroWrite) {
      ASSERT_TRUE(sim.waitFor([&](const auto&) { return stationCodes(sim, from).count(34) == 3; }, 10000));
      sim::pumpUntil([] { return false; }, 50);
      expireStationTimeout();
    }
    ASSERT_TRUE(textIs(s, u"自动校准失败", 20000)) << qPrintable(s.Text1->text());
    EXPECT_EQ(model([](sim::DeviceModel& m) { return m.aqZeroFullModes; }), c.modes);
    EXPECT_EQ(model([](sim::DeviceModel& m) { return m.channels.aqCurrentZero[0]; }), c.zero0);
    EXPECT_EQ(model([](sim::DeviceModel& m) { return m.channels.aqCurrentFull[0]; }), c.full0);
    EXPECT_EQ(stationCodes(sim, from).back(), 35);  // the table read back, and shown
    EXPECT_EQ(s.AQZ_M[0]->text(), QString::number(c.zero0 / 1000.0, 'f', 3));
    EXPECT_EQ(answers.texts.contains(warning), c.warned);
    EXPECT_EQ(logCount(warning), c.warned ? 1 : 0);
    EXPECT_EQ(logCount(QStringLiteral("第0通道读回的零点值4.000与写入的5.100不符")), c.keeps ? 0 : 1);
  }
}

// "写零满" whose zero write is lost: the full values do not follow, the
// operator reads the failure and the warning, and the device keeps its full
// values.
TEST_F(AqStation, WriteZeroFullWithALostZeroWriteFailsAndWarns) {
  startMeters(processAddress(77), processAddress(78));
  startSerial();
  Form_AQ& s = openReady();
  s.AutoManual[1]->click();
  setUp(s, Button::SetMA);
  for (Button b : {Button::ManualAdjustM, Button::ManualAdjustMF}) {
    s.button(b)->click();
    QLineEdit* box = b == Button::ManualAdjustM ? s.AQZ_M[0] : s.AQF_M[0];
    const QString reading = b == Button::ManualAdjustM ? QStringLiteral("5.100") : QStringLiteral("15.300");
    ASSERT_TRUE(waitUntil([&] { return box->text() == reading; }, 10000));
    s.button(b)->click();
  }
  ASSERT_TRUE(runExpiring([&] { return aqStation.AqTaskStackTop == 0; }));
  model([](sim::DeviceModel& m) {
    m.aqZeroFullModes.clear();
    return 0;
  });
  const size_t from = sim.requestCount();
  sim.faultForCode(34, {sim::FaultKind::Drop}, 1);
  s.button(Button::WriteTFM)->click();
  EXPECT_FALSE(s.button(Button::WriteTFM)->isEnabled());
  ASSERT_TRUE(sim.waitFor([&](const auto&) { return stationCodes(sim, from).contains(34); }, 5000));
  sim::pumpUntil([] { return false; }, 50);
  expireStationTimeout();
  ASSERT_TRUE(runExpiring([&] { return s.Text1->text() == QStringLiteral("写AQ零点满度失败"); }));
  EXPECT_TRUE(answers.texts.contains(QStringLiteral("AQ零点已写入、满度未写入，请重新校准")));
  EXPECT_EQ(stationCodes(sim, from), (QList<int>{34, 35}));
  EXPECT_EQ(model([](sim::DeviceModel& m) { return m.aqZeroFullModes; }), (std::vector<int>{2}));
  EXPECT_EQ(model([](sim::DeviceModel& m) { return m.channels.aqCurrentZero[0]; }), 5100);
  EXPECT_EQ(model([](sim::DeviceModel& m) { return m.channels.aqCurrentFull[0]; }), 20000);
  EXPECT_TRUE(s.button(Button::WriteTFM)->isEnabled());
}

// A set-up pressed while a manual check reads: the check stops first, and
// nothing it measured is filed under the new kind.
TEST_F(AqStation, ASetUpDuringAManualCheckStopsItAndSavesNothingUnderTheNewKind) {
  startMeters(processAddress(79), processAddress(80));
  startSerial();
  Form_AQ& s = openReady();
  s.AutoManual[1]->click();
  setUp(s, Button::SetMA);
  s.button(Button::ManualCheck20mA)->click();
  ASSERT_TRUE(waitUntil([&] { return !s.AQ_M_20[0]->text().isEmpty(); }, 10000));
  setUp(s, Button::SetVStyle);
  EXPECT_EQ(s.button(Button::ManualCheck20mA)->text(), QStringLiteral("验证20"));
  ASSERT_TRUE(runExpiring([&] { return aqStation.AqTaskStackTop == 0; }));
  sim::pumpUntil([] { return false; }, 300);
  for (const AqVerifyTexts* saved : {&aqStation.AqVerify0V, &aqStation.AqVerify10V, &aqStation.AqVerify20V})
    for (int k = 0; k < 4; ++k) EXPECT_TRUE((*saved)[static_cast<size_t>(k)].isEmpty()) << k;
  EXPECT_TRUE(s.AQ_V_5[0]->text().isEmpty());
  EXPECT_FALSE(aqStation.AqVerify20mA[0].isEmpty());
}

// The same device reached over the network. Each test binds loopback
// addresses of its own in the process's block (the program's listening
// address, the two meters): the shards of the suite, and a second run of
// it, run side by side.
class AqStationNetwork : public ::testing::Test, public ProgramStates {
 protected:
  struct Addresses {
    QString listen, meterM, meterV;
  };
  explicit AqStationNetwork(const Addresses& a = {processAddress(45), processAddress(55),
                                                  processAddress(56)})
      : kListen(a.listen),
        meterM{sim, sim::Meter::Kind::Current, a.meterM},
        meterV{sim, sim::Meter::Kind::Voltage, a.meterV} {}

  void SetUp() override {
    qputenv("QLNF_BIND_ADDRESS", kListen.toLatin1());
    setUpFourCurrentChannels(sim.model());
    QString error;
    ASSERT_TRUE(sim.start(&error)) << qPrintable(error);
    ASSERT_TRUE(meterM.start(&error)) << qPrintable(error);
    ASSERT_TRUE(meterV.start(&error)) << qPrintable(error);
  }
  void TearDown() override {
    if (form) form->cmdStop_Click();
    form.reset();
    sim.stop();
  }

  const QString kListen;
  sim::Simulator sim{sim::Simulator::Options{false, true, QStringLiteral("127.0.0.2")}};
  sim::Meter meterM;
  sim::Meter meterV;
  KeepingPlatform<QtPlatform> platform;
  TestWindow form;
  StationBoxAnswers answers;

  // The network started, the device picked, the station opened and its
  // start-up reads shown; null on a failure (reported).
  Form_AQ* openOnTheNetwork() {
    Form1& f = form.build(platform, *this);
    f.show();
    LinkFaces::setPollPace(f.link(), 50);
    f.optComm[1]->click();
    f.StartRun->click();
    sim.announceEvery(1000, kListen, 12000);
    EXPECT_TRUE(waitUntil([&] { return f.cmbDevice->count() == 1; }, 10000));
    if (f.cmbDevice->count() != 1) return nullptr;
    f.cmbDevice->setCurrentIndex(0);
    Q_EMIT f.cmbDevice->activated(0);
    EXPECT_TRUE(waitUntil([&] { return device.AqMaxIndex == 3; }, 10000));
    sim.announceEvery(0);

    aqStation.CurrentMeterIp = meterM.address();
    aqStation.VoltageMeterIp = meterV.address();
    const size_t stationTimersAt = platform.timersMade.size();
    form.root().windows()[WindowId::AqStation].show();
    // One task per 20 ms tick instead of 500 ms, as in the serial tests.
    if (platform.timersMade.size() <= stationTimersAt + 1) {
      ADD_FAILURE() << "no station timers";
      return nullptr;
    }
    platform.timersMade.at(stationTimersAt)->setInterval(20);
    Form_AQ* s = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* station = dynamic_cast<Form_AQ*>(w)) s = station;
    EXPECT_TRUE(s);
    if (s) {
      EXPECT_TRUE(waitUntil([&] { return s->AQZ_M[3]->text() == QStringLiteral("4.000"); }, 5000));
    }
    return s;
  }
};

TEST_F(AqStationNetwork, OneCalibrationOverTheNetwork) {
  Form_AQ* s = openOnTheNetwork();
  ASSERT_TRUE(s);
  Form1& f = *form;

  s->button(Button::SetMA)->click();
  ASSERT_TRUE(waitUntil([&] { return s->Text1->text() == QStringLiteral("等待换跳线帽..."); }, 10000));
  EXPECT_EQ(meterV.fixtureBytes(), (std::vector<uint8_t>{1}));

  const size_t from = sim.requestCount();
  s->button(Button::AutoAdjustM)->click();
  ASSERT_TRUE(waitUntil([&] { return s->Text1->text() == QStringLiteral("自动校准成功"); }, 20000))
      << qPrintable(s->Text1->text());
  std::vector<std::pair<int, int>> writes;  // item and mode word of each zero/full write
  const auto log = sim.requests();
  for (size_t i = from; i < log.size(); ++i)
    if (log[i].net.kind == sim::kWriteKind && log[i].net.item == 18) writes.push_back({log[i].net.item, log[i].net.index});
  EXPECT_EQ(writes.size(), 4u);
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.aqZeroFullModes; }), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.channels.aqCurrentFull[1]; }), 2 * 7650);
  EXPECT_EQ(s->AQF_M[1]->text(), QStringLiteral("15.300"));
  EXPECT_EQ(meterM.requests().size(), 6u);
  s->close();
  EXPECT_TRUE(f.isEnabled());
}

class AqStationNetworkDq : public AqStationNetwork {
 protected:
  AqStationNetworkDq()
      : AqStationNetwork({processAddress(46), processAddress(57), processAddress(58)}) {}
};

// The DQ verification over the network: the device's digital outputs and
// its AQ-as-DQ states switched high, then low, by network writes, each level
// read on the voltage meter and saved.
TEST_F(AqStationNetworkDq, TheDqVerificationOverTheNetwork) {
  Form_AQ* s = openOnTheNetwork();
  ASSERT_TRUE(s);
  s->button(Button::SetDQStyle)->click();
  ASSERT_TRUE(waitUntil([&] { return s->Text1->text() == QStringLiteral("等待换跳线帽..."); }, 10000));
  EXPECT_EQ(meterV.fixtureBytes(), (std::vector<uint8_t>{0}));
  EXPECT_EQ(sim.withModel([](sim::DeviceModel& m) { return m.channels.aqTypes[3]; }), 2);

  const size_t from = sim.requestCount();
  s->button(Button::DQAutoCheck)->click();
  ASSERT_TRUE(waitUntil([&] { return s->button(Button::DQAutoCheck)->isEnabled(); }, 20000));
  EXPECT_EQ(s->Text1->text(), QStringLiteral("自动验证成功"));
  std::vector<std::pair<int, int>> writes;  // item and byte of each DQ write
  const auto log = sim.requests();
  for (size_t i = from; i < log.size(); ++i)
    if (log[i].net.kind == sim::kWriteKind && (log[i].net.item == 14 || log[i].net.item == 21))
      writes.push_back({log[i].net.item, u8(log[i].net.payload, 0)});
  EXPECT_EQ(writes, (std::vector<std::pair<int, int>>{{14, 0xFF}, {21, 0xFF}, {14, 0}, {21, 0}}));
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(aqStation.AqVerifyDqHigh[k], QStringLiteral("21.000")) << k;
    EXPECT_EQ(aqStation.AqVerifyDqLow[k], QStringLiteral("-2.000")) << k;
    EXPECT_EQ(backColor(s->AQ_F_0[k]), QColor(255, 255, 255)) << k;
  }
  EXPECT_EQ(meterV.requests().size(), 1u + 10u);  // the fixture byte, then five readings per level
  EXPECT_TRUE(meterM.requests().empty());
  s->close();
}

}  // namespace
}  // namespace qlnf::test
