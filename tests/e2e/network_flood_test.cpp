// The network road under floods and with a slow device, on the real Qt
// platform against the simulated device on 127.0.0.2: datagrams pile up
// while a box holds the event gate, announcements come from thousands of
// addresses, the event loop is held now and then, a device answers late,
// the last device ages out with a reply on its way. The window stays
// responsive, bounded in memory and log, and keeps polling its device.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <map>
#include <QPushButton>

#include "common/bytes.h"
#include "e2e/test_window.h"
#include "link/device_link.h"
#include "link/device_list.h"
#include "mainwindow/form1.h"
#include "platform/event_gate.h"
#include "platform/qt_platform.h"
#include "sim/simulator.h"
#include "support/heap_in_use.h"
#include "support/keeping_platform.h"
#include "support/link_faces.h"
#include "support/log_files.h"
#include "support/loopback.h"
#include "support/program_states.h"
#include "support/wait.h"

namespace qlnf::test {
namespace {

QString floodTestAddress() {
  static const std::map<std::string, QString> addresses = {
      {"HeldDatagramsStayBoundedAndTheWindowAnswersAtOnceAfterTheBox", processAddress(181)},
      {"AnnouncementsFromThousandsOfAddressesCapTheListAndThePollGoesOn", processAddress(182)},
      {"ALateTickNeverBringsTheNextPollRequestCloser", processAddress(183)},
      {"ADeviceAnswering400MsLateIsShown", processAddress(184)},
      {"AReplyAfterTheLastDeviceAgedOutLeavesTheStatus", processAddress(185)},
  };
  const auto it = addresses.find(::testing::UnitTest::GetInstance()->current_test_info()->name());
  return it == addresses.end() ? processAddress(189) : it->second;
}

bool isPollRead(const sim::LoggedRequest& r) {
  return r.code == 0x0C && r.net.service == 10003 && (r.net.item == 9 || r.net.item == 13);
}

std::vector<std::chrono::steady_clock::time_point> pollTimes(const sim::Simulator& sim, size_t from = 0) {
  std::vector<std::chrono::steady_clock::time_point> times;
  const auto log = sim.requests();
  for (size_t i = from; i < log.size(); ++i)
    if (isPollRead(log[i])) times.push_back(log[i].time);
  return times;
}

qint64 msBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
}

// The shortest and the longest gap between consecutive times, ms.
std::pair<qint64, qint64> gaps(const std::vector<std::chrono::steady_clock::time_point>& times) {
  qint64 shortest = std::numeric_limits<qint64>::max(), longest = 0;
  for (size_t i = 1; i < times.size(); ++i) {
    shortest = std::min(shortest, msBetween(times[i - 1], times[i]));
    longest = std::max(longest, msBetween(times[i - 1], times[i]));
  }
  return {shortest, longest};
}

}  // namespace

class NetworkFlood : public ::testing::Test, public ProgramStates {
 protected:
  void SetUp() override {
    removeLogs();
    listenAddress = floodTestAddress();
    qputenv("QLNF_BIND_ADDRESS", listenAddress.toLatin1());
    sim::DeviceModel& model = sim.model();
    model.sysInfo.deviceType = 0x20;
    model.sysInfo.serialNumber = 1234;
    model.sysInfo.moduleAddress = 5;
    model.identifyAs(193, 2, "HOL8A00");
    model.deviceId = "H193202405201234";
    QString error;
    ASSERT_TRUE(sim.start(&error)) << qPrintable(error);
  }
  void TearDown() override {
    if (form) form->cmdStop_Click();
    form.reset();
    sim.stop();
  }

  // "网络通信", "通信开始", the device announced and picked; returns once the
  // start-up reads are done and the poll has begun.
  Form1& pickDevice(int pollMs) {
    Form1& f = form.build(platform, *this);
    f.show();
    LinkFaces::setPollPace(f.link(), static_cast<int16_t>(pollMs));
    f.optComm[1]->click();
    f.StartRun->click();
    sim.sendAnnouncement(listenAddress, 12000);
    EXPECT_TRUE(waitUntil([&] { return f.cmbDevice->count() == 1; }));
    f.cmbDevice->setCurrentIndex(0);
    Q_EMIT f.cmbDevice->activated(0);
    EXPECT_TRUE(waitUntil([&] { return !pollTimes(sim).empty(); }, 10000));
    return f;
  }
  // The window's event loop answers: a zero timer posted now runs within ms.
  qint64 answerMs() {
    QElapsedTimer t;
    t.start();
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    waitUntil([&] { return ran; }, 5000);
    return t.elapsed();
  }

  QString listenAddress;
  sim::Simulator sim{sim::Simulator::Options{false, true, QStringLiteral("127.0.0.2")}};
  KeepingPlatform<QtPlatform> platform;
  TestWindow form;
};

TEST_F(NetworkFlood, HeldDatagramsStayBoundedAndTheWindowAnswersAtOnceAfterTheBox) {
  Form1& f = pickDevice(50);
  QUdpSocket foreign;
  ASSERT_TRUE(foreign.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
  const QHostAddress program(listenAddress);
  const quint16 programPort = sim.udpPort();
  QByteArray stale(12 + 66, '\0');
  put8(stale, 0, 0x4C);
  put16(stale, 6, 60000);  // a number no recent request carries
  pumpFor(200);
  // The bound is on what the flood leaves the program holding, not on the
  // resident size: a sanitizer's shadow memory and quarantine count there.
  const qint64 memoryBefore = heapInUse();
  {
    GateHold box;  // as an open message box holds the events
    for (int k = 0; k < 10000; ++k) {
      foreign.writeDatagram(stale, program, programPort);
      sim.sendDatagramRaw(stale, listenAddress, programPort);
      if (k % 200 == 199) pumpFor(5);
    }
    pumpFor(200);
    EXPECT_LE(EventGate::instance().pending(), UdpSocket::kHeldDatagrams + 8);
    EXPECT_LT(heapInUse() - memoryBefore, 10 * 1024 * 1024);
    RecordProperty("heldGrowthKiB", static_cast<int>((heapInUse() - memoryBefore) / 1024));
  }
  const qint64 afterBoxMs = answerMs();
  RecordProperty("answerAfterBoxMs", static_cast<int>(afterBoxMs));
  EXPECT_LT(afterBoxMs, 200);
  const size_t requests = sim.requestCount();
  EXPECT_TRUE(waitUntil([&] { return pollTimes(sim, requests).size() >= 3; }));
  EXPECT_TRUE(waitUntil([] { return EventGate::instance().pending() == 0; }));
  EXPECT_LT(heapInUse() - memoryBefore, 10 * 1024 * 1024);
  // The log: the foreign sender's first datagram, one line for the device's
  // datagrams dropped while held; no line per datagram.
  EXPECT_EQ(logCount(QStringLiteral("忽略非当前设备的数据报：127.0.0.3")), 1);
  EXPECT_EQ(logCount(QStringLiteral("等待期间设备的数据报过多")), 1);
  EXPECT_LE(logText().count(QLatin1Char('\n')), 5) << qPrintable(logText());
  EXPECT_EQ(f.cmbDevice->count(), 1);
}

TEST_F(NetworkFlood, AnnouncementsFromThousandsOfAddressesCapTheListAndThePollGoesOn) {
  Form1& f = pickDevice(50);
  // No device ages out while the flood lasts, however slowly a loaded
  // machine makes it: the device check's clock stands still.
  f.link().setClockNow([now = QDateTime::currentDateTimeUtc()] { return now; });
  pumpFor(200);
  const size_t from = sim.requestCount();
  QElapsedTimer t, sincePump;
  t.start();
  sincePump.start();
  for (int k = 0; k < 5000; ++k) {
    const uint8_t a = static_cast<uint8_t>(k / 250), b = static_cast<uint8_t>(1 + k % 250);
    QByteArray ann(91, '\0');
    put8(ann, 0, 4);
    const std::array<uint8_t, 4> ip{127, 1, a, b};
    for (int i = 0; i < 4; ++i) put8(ann, 72 + i, ip[i]);
    put16(ann, 87, 6000);
    QUdpSocket s;
    if (!s.bind(QHostAddress(deviceAddressText(ip)), 0)) continue;
    s.writeDatagram(ann, QHostAddress(listenAddress), 12000);
    // The window's event loop runs between the sends every 100 of them, and
    // at least every 20 ms however slowly a loaded machine makes them: the
    // gaps below are the program's, not this loop's.
    if (k % 100 == 99 || sincePump.elapsed() >= 20) {
      pumpFor(1);
      sincePump.restart();
    }
  }
  pumpFor(300);
  const qint64 floodMs = t.elapsed();
  EXPECT_EQ(f.cmbDevice->count(), DeviceLink::kMaxListedDevices);
  EXPECT_EQ(f.link().deviceList().size(), DeviceLink::kMaxListedDevices);
  // The poll of the picked device went on through the flood.
  const auto times = pollTimes(sim, from);
  ASSERT_GE(times.size(), 3u) << floodMs << " ms";
  EXPECT_LT(gaps(times).second, 500) << floodMs << " ms";
  RecordProperty("floodMs", static_cast<int>(floodMs));
  RecordProperty("longestPollGapMs", static_cast<int>(gaps(times).second));
  EXPECT_LT(answerMs(), 200);
  EXPECT_EQ(logCount(QStringLiteral("设备列表已满")), 1);
}

TEST_F(NetworkFlood, ALateTickNeverBringsTheNextPollRequestCloser) {
  Form1& f = pickDevice(50);
  LinkFaces::setPollPace(f.link(), 300);  // the start-up went quickly; the poll at its usual pace
  // A quick device check and announcements beside the poll; now and then
  // the event loop is held 180 ms.
  f.timCheckDevice->setInterval(200);
  sim.announceEvery(250, listenAddress, 12000);
  QTimer holder;
  QObject::connect(&holder, &QTimer::timeout, [] { QThread::msleep(180); });
  holder.start(700);
  const size_t from = sim.requestCount();
  pumpFor(3000);
  holder.stop();
  sim.announceEvery(0);
  const auto times = pollTimes(sim, from);
  ASSERT_GE(times.size(), 6u);
  EXPECT_GE(gaps(times).first, 290);
  EXPECT_EQ(f.cmbDevice->count(), 1);

  // What the device check and an announcement hold the loop for, at worst.
  qint64 checkMs = 0, announcementMs = 0;
  QByteArray ann(91, '\0');
  put8(ann, 0, 4);
  for (int i = 0; i < 4; ++i) put8(ann, 72 + i, static_cast<uint8_t>(i == 0 ? 127 : i == 3 ? 2 : 0));
  put16(ann, 87, sim.udpPort());
  for (int k = 0; k < 50; ++k) {
    QElapsedTimer t;
    t.start();
    f.timCheckDevice_Timer();
    checkMs = std::max(checkMs, t.elapsed());
    t.restart();
    f.link().wsckDeviceQuery_DataArrival(ann, QStringLiteral("127.0.0.2"));
    announcementMs = std::max(announcementMs, t.elapsed());
  }
  RecordProperty("deviceCheckMaxMs", static_cast<int>(checkMs));
  RecordProperty("announcementMaxMs", static_cast<int>(announcementMs));
  EXPECT_LT(checkMs, 20);
  EXPECT_LT(announcementMs, 20);
  EXPECT_EQ(f.cmbDevice->count(), 1);
}

TEST_F(NetworkFlood, ADeviceAnswering400MsLateIsShown) {
  // Every read the device knows is answered 400 ms late.
  const std::pair<uint16_t, uint16_t> reads[] = {{10003, 1}, {10003, 2}, {10003, 3}, {10003, 4}, {10003, 5},
                                                 {10003, 9}, {10003, 13}, {10003, 15}, {10003, 16}, {10003, 17},
                                                 {10003, 19}, {10003, 20}, {10003, 21}, {10010, 2}, {14000, 5}};
  for (const auto& [service, item] : reads)
    sim.faultForNet(0x0C, service, item, sim::Fault{sim::FaultKind::Delay, 400});
  Form1& f = pickDevice(50);
  EXPECT_TRUE(waitUntil([&] { return f.lblNUM->text() == QStringLiteral("193202405201234"); }, 8000));
  EXPECT_EQ(f.txtModuleAddr->text(), QStringLiteral("5"));
  EXPECT_TRUE(waitUntil([&] { return f.Text2->text() == QStringLiteral("读AO/DI/DO值成功"); }, 8000));
}

TEST_F(NetworkFlood, AReplyAfterTheLastDeviceAgedOutLeavesTheStatus) {
  QDateTime now(QDate(2024, 5, 20), QTime(12, 0, 0));
  Form1& f = pickDevice(50);
  f.link().setClockNow([&] { return now; });
  sim.sendAnnouncement(listenAddress, 12000);
  pumpFor(50);
  // The poll's replies now come 300 ms late: one is on its way when the
  // device ages out.
  sim.faultForNet(0x0C, 10003, 9, sim::Fault{sim::FaultKind::Delay, 300});
  sim.faultForNet(0x0C, 10003, 13, sim::Fault{sim::FaultKind::Delay, 300});
  const size_t from = sim.requestCount();
  ASSERT_TRUE(waitUntil([&] { return !pollTimes(sim, from).empty(); }));
  now = now.addSecs(11);
  f.timCheckDevice_Timer();
  EXPECT_EQ(f.Text2->text(), QStringLiteral("当前无在线设备,请检查设备状态"));
  const int32_t replies = sim.sentCount();
  ASSERT_TRUE(waitUntil([&] { return sim.sentCount() > static_cast<size_t>(replies); }));
  pumpFor(100);
  EXPECT_EQ(f.Text2->text(), QStringLiteral("当前无在线设备,请检查设备状态"));
  EXPECT_EQ(logCount(QStringLiteral("已下线，不再处理它的数据报")), 1);
}

}  // namespace qlnf::test
