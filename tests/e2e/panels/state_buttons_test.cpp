// The buttons whose writes send the window's copy of the device's values
// back whole: a DO output, an AQ channel used as a switching output, the
// clock's "设置" and the alarm limits' "写入". On the first connection, and
// when another device is connected behind the same port (a stop and a
// start) or picked over the network, each button stays disabled until the
// reply that brings the values of the device now connected: a click before
// then sends nothing, and a click after sends that device's values with the
// operator's change. A clock the device answers with a date that does not
// exist leaves "设置" disabled. On the fake platform, each device answering
// from its simulated model.
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <functional>
#include <set>
#include <string>

#include "common/device_state.h"
#include "e2e/panels/panel_fixture.h"
#include "e2e/window/network_window_fixture.h"
#include "link/link_control.h"
#include "link/page_port.h"
#include "sim/device_model.h"
#include "sim/sim_frame.h"
#include "support/fake_dialogs.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/link_faces.h"

namespace qlnf::test {
namespace {

// A HOL8A00 (AI 0..5, AQ 0..1, 23 outputs) with both AQ channels switching
// outputs. Device A has outputs Q2, Q5 and Q7 and both AQ outputs on, its
// clock at 2021-03-04 05:06; device B has Q1 on and its AQ outputs off,
// other alarm limits, and a clock reading 30 February.
sim::DeviceModel hol8a00(bool first) {
  sim::DeviceModel m;
  m.sysInfo.deviceType = 0x20;
  m.identifyAs(193, 2, "HOL8A00");
  m.channels.aqTypes = {2, 2};
  m.channels.aqDqBits = first ? 0x03 : 0x00;
  m.channels.dqBits = first ? 0xA4 : 0x02;
  for (int i = 0; i < 16; ++i) {
    m.channels.alarmHigh[static_cast<size_t>(i)] = static_cast<int16_t>((first ? 100 : 200) + i);
    m.channels.alarmLow[static_cast<size_t>(i)] = static_cast<int16_t>((first ? -10 : -20) - i);
  }
  m.clock = first ? sim::DeviceClock{2021, 3, 4, 5, 6, 0, 4} : sim::DeviceClock{2023, 2, 30, 7, 8, 9, 4};
  return m;
}

// The buttons and the read whose reply makes each usable, by what the read
// asks for: a serial function code, a network item of service 10003.
struct StateButton {
  const char* name;
  std::function<QPushButton*(Form1&)> button;
  int serialCode;
  int networkItem;
  bool clock = false;  // a refused clock makes it usable by no reply
};

const StateButton kStateButtons[] = {
    {"Q0", [](Form1& f) { return f.ComdIO[0]; }, 13, 13},
    {"DQ1", [](Form1& f) { return f.cmdDQ3[1]; }, 42, 19},
    {"设置", [](Form1& f) { return f.cmdWrclock; }, 19, 5, true},
    {"写入", [](Form1& f) { return f.cmd_WriteAIWarning; }, 50, 20},
};

// Clicks every button and changes the alarm limit and the time the
// operator would: Q0 and DQ1 switched on, channel 0's upper limit 777, the
// time 11:12:13.
void clickEveryButton(Form1& f) {
  f.txt_AIUp[0]->setText(QStringLiteral("777"));
  f.clkTime->setTime(QTime(11, 12, 13));
  for (const StateButton& b : kStateButtons) b.button(f)->click();
}

// After each step of a device's start-up, given what its replies brought so
// far (serial function codes or network items): each button is usable only
// once its values came, and where the buttons used to become usable, right
// after the system information, a click queues nothing.
class StepCheck {
 public:
  StepCheck(Form1& f, bool serial, bool clockRefused, std::function<int()> queued)
      : f_(f), serial_(serial), clockRefused_(clockRefused), queued_(std::move(queued)) {}
  void operator()(const std::set<int>& came) {
    for (const StateButton& s : kStateButtons) {
      const bool due = came.count(serial_ ? s.serialCode : s.networkItem) > 0 && !(s.clock && clockRefused_);
      EXPECT_EQ(s.button(f_)->isEnabled(), due) << s.name << ", " << came.size() << " replies in";
    }
    if (came.count(1) && !clickedAtTheSystemInformation) {
      clickedAtTheSystemInformation = true;
      const int before = queued_();
      clickEveryButton(f_);
      EXPECT_EQ(queued_(), before);
    }
  }
  bool clickedAtTheSystemInformation = false;

 private:
  Form1& f_;
  bool serial_, clockRefused_;
  std::function<int()> queued_;
};

// Device B holds its own values with the operator's changes.
void expectTheChangesOnTopOfTheDevicesValues(const sim::DeviceModel& b) {
  EXPECT_EQ(b.channels.dqBits, 0x03u);     // Q0 with B's Q1, none of A's outputs
  EXPECT_EQ(b.channels.aqDqBits, 0x02);    // DQ1 alone, not A's DQ0
  EXPECT_EQ(b.channels.alarmHigh[0], 777);
  EXPECT_EQ(b.channels.alarmHigh[1], 201);  // B's limits, not A's
  EXPECT_EQ(b.channels.alarmLow[3], -23);
  EXPECT_EQ(b.clock.year, 2023);            // B's corrected date, the operator's time
  EXPECT_EQ(b.clock.month, 2);
  EXPECT_EQ(b.clock.day, 28);
  EXPECT_EQ(b.clock.hour, 11);
  EXPECT_EQ(b.clock.minute, 12);
}

// ---------------------------------------------------------------- serial

class SerialStateButtons : public PanelTest {
 public:
  void SetUp() override {
    PanelTest::SetUp();
    form->txtDeviceType->setEditText(QString());
  }

  // "通信开始" and the start-up reads answered by `device`, down to the
  // poll's first I/O-state reply; after each step `check` is told the
  // function codes answered so far.
  void start(sim::DeviceModel& device, const std::function<void(const std::set<int>&)>& check = {}) {
    form->StartRun_Click();
    std::set<int> answered;
    for (int n = 0; n < 80 && !answered.count(13); ++n) {
      const QByteArray frame = answerTop(device);
      if (frame.isEmpty()) continue;
      answered.insert(static_cast<uint8_t>(frame[2]));
      if (check) check(answered);
    }
    ASSERT_TRUE(answered.count(13));
  }

  sim::DeviceModel a = hol8a00(true);
  sim::DeviceModel b = hol8a00(false);
};

TEST_F(SerialStateButtons, EachWaitsForTheReplyThatBringsTheValuesOfTheDeviceNowConnected) {
  const auto queued = [this] { return pagePort().commandStackTop(); };
  StepCheck first(*form, true, false, queued);
  start(a, std::ref(first));
  EXPECT_TRUE(first.clickedAtTheSystemInformation);
  EXPECT_EQ(a.channels.dqBits, 0xA4u);  // the clicks before the replies changed nothing
  EXPECT_EQ(a.channels.aqDqBits, 0x03);

  form->cmdStop_Click();
  StepCheck second(*form, true, true, queued);
  start(b, std::ref(second));
  EXPECT_TRUE(second.clickedAtTheSystemInformation);
  // B's refused clock shows nothing of A's: the pickers hold what a loaded
  // window holds, and "设置" stays off.
  EXPECT_EQ(form->clkDate->date(), QDate(2000, 1, 1));

  // B's clock is set right and read: "设置" is usable.
  b.clock.day = 28;
  form->cmdReclock->click();
  ASSERT_TRUE(runStack(b));
  ASSERT_TRUE(form->cmdWrclock->isEnabled());
  EXPECT_EQ(form->clkDate->date(), QDate(2023, 2, 28));

  clickEveryButton(*form);
  ASSERT_TRUE(runStack(b));
  expectTheChangesOnTopOfTheDevicesValues(b);
}

// ---------------------------------------------------------------- network

constexpr std::array<uint8_t, 4> kDeviceA{127, 0, 0, 2};
constexpr std::array<uint8_t, 4> kDeviceB{127, 0, 0, 3};
constexpr uint16_t kPortA = 5000, kPortB = 5001;  // the fake socket binds nothing

class NetworkStateButtons : public NetworkWindowTest {
 public:
  void SetUp() override {
    NetworkWindowTest::SetUp();
    a.sysInfo.ip = kDeviceA;
    b.sysInfo.ip = kDeviceB;
    announce(kDeviceA, kPortA);
    announce(kDeviceB, kPortB);
  }

  bool waiting() { return !timer1().isEnabled() && timer2().isEnabled(); }

  // One tick, each request it sent answered by `device` at `ip`; the
  // requests, as "service/item".
  std::set<std::string> tickAnswered(sim::DeviceModel& device, const std::array<uint8_t, 4>& ip, uint16_t port) {
    std::set<std::string> asked;
    const qsizetype from = readWrite().sent.size();
    timer1().fire();
    for (qsizetype k = from; k < readWrite().sent.size(); ++k) {
      const std::optional<sim::NetRequest> r = sim::parseNetRequest(readWrite().sent[k].data);
      if (!r) continue;
      asked.insert(std::to_string(r->service) + "/" + std::to_string(r->item));
      if (const auto answer = device.netAnswer(*r))
        readWrite().deliver(sim::makeNetReply(*r, answer->status, answer->data), address(ip), port);
    }
    if (waiting()) timer2().fire();
    return asked;
  }

  // The pick of item `item` and the start-up reads answered by `device`,
  // then the poll's I/O read; after each step `check` is told the items of
  // service 10003 read so far.
  void pickAndRead(int item, sim::DeviceModel& device, const std::array<uint8_t, 4>& ip, uint16_t port,
                   const std::function<void(const std::set<int>&)>& check = {}) {
    pick(item);
    std::set<int> read;
    auto step = [&] {
      for (const std::string& words : tickAnswered(device, ip, port))
        if (words.rfind("10003/", 0) == 0) read.insert(std::stoi(words.substr(6)));
      if (check) check(read);
    };
    for (int n = 0; n < 60 && pagePort().commandStackTop() > 0; ++n) step();
    ASSERT_EQ(pagePort().commandStackTop(), 0);
    LinkFaces::control(f().link()).pushCommand(13);
    step();
    ASSERT_TRUE(read.count(13));
  }

  // Runs what the operator's clicks queued, `device` answering.
  void runClicks(sim::DeviceModel& device, const std::array<uint8_t, 4>& ip, uint16_t port) {
    for (int n = 0; n < 60 && (pagePort().commandStackTop() > 0 || waiting()); ++n) tickAnswered(device, ip, port);
    ASSERT_EQ(pagePort().commandStackTop(), 0);
  }

  sim::DeviceModel a = hol8a00(true);
  sim::DeviceModel b = hol8a00(false);
};

TEST_F(NetworkStateButtons, EachWaitsForTheReplyThatBringsThePickedDevicesValuesAndGoesWithTheDevice) {
  const auto queued = [this] { return pagePort().commandStackTop(); };
  StepCheck first(f(), false, false, queued);
  pickAndRead(0, a, kDeviceA, kPortA, std::ref(first));
  EXPECT_TRUE(first.clickedAtTheSystemInformation);
  ASSERT_EQ(f().txtGate[0]->text(), QStringLiteral("127"));
  ASSERT_EQ(f().txt_AIUp[1]->text(), QStringLiteral("101"));

  StepCheck second(f(), false, true, queued);
  bool emptiedAtThePick = false;
  pickAndRead(1, b, kDeviceB, kPortB, [&](const std::set<int>& read) {
    // Right after the system information, before B's gateway and alarm
    // reads, the boxes hold nothing of A's: "下载网关信息" refuses the empty
    // boxes and sends nothing.
    if (read.count(1) && !emptiedAtThePick) {
      emptiedAtThePick = true;
      for (QLineEdit* box : f().txt_AIUp) EXPECT_TRUE(box->text().isEmpty());
      for (QLineEdit* box : f().txtGate) EXPECT_TRUE(box->text().isEmpty());
      const int top = queued();
      platform.fakeDialogs().transcript.clear();
      f().bt_NetGate->click();
      EXPECT_EQ(queued(), top);
      EXPECT_EQ(platform.fakeDialogs().texts(), QStringList{QStringLiteral(" 0号网关地址书写错误")});
    }
    second(read);
  });
  EXPECT_TRUE(second.clickedAtTheSystemInformation);
  EXPECT_TRUE(emptiedAtThePick);

  b.clock.day = 28;
  f().cmdReclock->click();
  runClicks(b, kDeviceB, kPortB);
  ASSERT_TRUE(f().cmdWrclock->isEnabled());

  clickEveryButton(f());
  runClicks(b, kDeviceB, kPortB);
  expectTheChangesOnTopOfTheDevicesValues(b);

  // B goes silent: its buttons are disabled with the rest of its controls.
  now = now.addSecs(11);
  announce(kDeviceA, kPortA);
  f().timCheckDevice_Timer();
  ASSERT_EQ(f().Text2->text(), QStringLiteral("当前设备下线"));
  for (const StateButton& s : kStateButtons) EXPECT_FALSE(s.button(f())->isEnabled()) << s.name;
}

}  // namespace
}  // namespace qlnf::test
