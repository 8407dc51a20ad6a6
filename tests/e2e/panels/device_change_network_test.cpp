// A change of network device forgets the device before. The operator works
// on device A (picks it, reads it, puts values of their own into the window
// and writes them), then the window moves to device B: B is picked while A
// is, or A goes silent, is dropped from the list after 11 s and B, announcing
// at A's address and port, is picked. Each of the main window's writes,
// clicked on B with nothing typed, must send B the same datagrams as the
// same click in a program that only ever saw B; where both refuse it, the
// boxes shown must be the same. A and B differ in every value the writes
// carry, and A's values are the operator's own, so a value of A left in the
// window or in the device state shows as a difference.
//
// Each run is a fresh program on the fake platform; each device answers from
// its simulated model. A read that B leaves unanswered (the second variant
// of the writes whose boxes a read refills) ends by its time-out handler.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/panels/window_values.h"
#include "e2e/test_window.h"
#include "link/link_control.h"
#include "link/page_port.h"
#include "mainwindow/form1.h"
#include "mainwindow/main_window.h"
#include "panels/aq_output_panel.h"
#include "panels/device_test_panel.h"
#include "records/mirror_line.h"
#include "sim/device_model.h"
#include "sim/sim_frame.h"
#include "support/announcement.h"
#include "support/every_device_field.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/link_faces.h"
#include "support/link_parts.h"
#include "support/operator_input.h"
#include "support/program_states.h"

namespace qlnf::test::device_change_network {
namespace {

using Address = std::array<uint8_t, 4>;

constexpr Address kAddressA{127, 0, 0, 2};
constexpr Address kAddressB{127, 0, 0, 3};
constexpr Address kAddressOther{127, 0, 0, 9};  // a third device, listed throughout
constexpr uint16_t kPortA = 5000, kPortB = 5001, kPortOther = 5009;  // the fake socket binds nothing

constexpr int16_t kKeyF2 = 113, kKeyF8 = 119, kKeyF9 = 120;

QString addressText(const Address& ip) {
  return QStringLiteral("%1.%2.%3.%4").arg(ip[0]).arg(ip[1]).arg(ip[2]).arg(ip[3]);
}

// ---------------------------------------------------------------- devices

// A row of the model table, as the simulated device reports it.
struct Model {
  const char* name;
  QByteArray pdTag;
  uint8_t type;
  int modelId;
  int serialPorts;
};

const Model kHol8a00{"Hol8a00", "HOL8A00", 0x20, 193, 2};  // AI 0..5 and 8..10, AQ 0..1, 10 DI, 23 DO
const Model kNyt1800{"Nyt1800", "NYT1800", 53, 161, 3};    // AI 0..5 and 8..10, AQ 0..1, 8 DI, 8 DO
const Model kHol5aaq{"Hol5aaq", "HOL5AAQ", 38, 154, 2};    // AI 0..8, AQ 0..7, 3 DI, 2 DO
const Model kNyt1000{"Nyt1000", "NYT1000", 46, 158, 2};    // 24 DI, 16 DO, no AI or AQ

// The firmware decides which system-parameter record the parameter write
// sends: the short one, or the long one with the MAC, engineering values,
// alarm limits and identity.
constexpr uint16_t kShortRecordFirmware = 0x1234;
constexpr uint16_t kLongRecordFirmware = 0x2600;

struct DevicePair {
  const char* name;
  const Model* a;
  const Model* b;
  uint16_t firmware = kShortRecordFirmware;
};

// A HOL8A00 each, or B with fewer outputs, fewer AI and AQ channels, or
// none at all.
const DevicePair kSameModel{"Hol8a00s", &kHol8a00, &kHol8a00};
const DevicePair kLongRecords{"Hol8a00sLongRecord", &kHol8a00, &kHol8a00, kLongRecordFirmware};
const DevicePair kFewerOutputs{"Hol8a00ToNyt1800", &kHol8a00, &kNyt1800};
const DevicePair kFewerChannels{"Hol5aaqToNyt1800", &kHol5aaq, &kNyt1800};
const DevicePair kNoAnalog{"Hol8a00ToNyt1000", &kHol8a00, &kNyt1000};
// Fewer AI and AQ channels on a device of two serial ports, for the
// parameter writes (kFewerChannels has three).
const DevicePair kFewerChannelsTwoPorts{"Hol5aaqToHol8a00", &kHol5aaq, &kHol8a00};

enum class Role { A, B };

struct Device {
  sim::DeviceModel model;
  Address ip;
  uint16_t port;
  QByteArray announcedId;  // the device ID its announcement carries
};

// Device A or B of a model: they differ in every value a write of the main
// window carries or a read brings to the window.
Device makeDevice(const Model& model, Role role, uint16_t firmware, const Address& ip, uint16_t port) {
  const bool a = role == Role::A;
  Device d{{}, ip, port, QByteArray("0") + QByteArray::number(model.modelId) + (a ? "202103040001" : "202306070002")};
  sim::DeviceModel& m = d.model;
  sim::SystemInfo& s = m.sysInfo;
  s.deviceType = model.type;
  s.serialNumber = a ? 2345 : 6789;
  s.production = a ? sim::ProductionTime{2021, 3, 4, 5, 6, 7} : sim::ProductionTime{2023, 6, 7, 8, 9, 10};
  m.identifyAs(model.modelId, model.serialPorts, model.pdTag);
  m.identityTail = QByteArray(18, a ? 'a' : 'b');
  s.ip = ip;
  s.firmwareVersion = firmware;
  s.moduleAddress = a ? 3 : 7;
  s.portConfig = a ? std::array<uint16_t, 3>{0x0103, 0x0103, 0x0103} : std::array<uint16_t, 3>{0x0245, 0x0146, 0x0302};
  s.adFilterRate = a ? 0x04 : 0x13;
  s.diDebounce = a ? 10 : 30;
  s.ioProtection = a ? 0 : 1;
  s.coldJunction = a ? 0x44 : 0x00;
  s.scanControl = a ? 0 : 1;
  s.scanInterval = a ? 100 : 250;
  s.udpPort = a ? 6000 : 6001;
  s.cpuType = a ? 1 : 2;
  s.portErrorCount = a ? std::array<uint8_t, 3>{3, 3, 3} : std::array<uint8_t, 3>{5, 6, 7};
  s.portInterval = a ? std::array<uint16_t, 3>{100, 100, 100} : std::array<uint16_t, 3>{150, 160, 170};
  s.portWaitTime = a ? std::array<uint16_t, 3>{1000, 1000, 1000} : std::array<uint16_t, 3>{1500, 1600, 1700};
  s.packetInterval = a ? std::array<uint8_t, 3>{10, 10, 10} : std::array<uint8_t, 3>{12, 14, 16};
  s.masterSlave = a ? std::array<uint8_t, 3>{1, 0, 0} : std::array<uint8_t, 3>{0, 1, 0};
  s.runFlag = a ? 1 : 0;
  for (int i = 0; i < 16; ++i) s.sensorTypes[i] = static_cast<uint8_t>(a ? 1 + i % 3 : 4 + i % 3);
  for (int i = 0; i < 8; ++i) s.aqCalibration[i] = static_cast<int16_t>(a ? 11 + i : -21 - i);

  sim::ChannelData& c = m.channels;
  for (int i = 0; i < 16; ++i) {
    const auto k = static_cast<size_t>(i);
    c.engineering[k] = static_cast<int16_t>(a ? 10000 + i : 20000 + 3 * i);
    c.internal[k] = static_cast<int16_t>(a ? 300 + i : 400 + 2 * i);
    c.zeroPoints[k] = a ? 1200 + 10 * i : 2200 + 7 * i;
    c.fullPoints[k] = a ? 61000 + 10 * i : 62000 + 7 * i;
    c.alarmHigh[k] = static_cast<int16_t>(a ? 100 + i : 200 + i);
    c.alarmLow[k] = static_cast<int16_t>(a ? -10 - i : -20 - i);
  }
  // A: AQ 0, 1, 4 and 6 switching outputs, 1 and 4 on (the operator
  // switches 0 on); B: AQ 0 a voltage output, AQ 1 a switching one, off.
  c.aqTypes = a ? std::array<uint8_t, 8>{2, 2, 1, 0, 2, 1, 2, 0} : std::array<uint8_t, 8>{0, 2, 1, 0, 1, 0, 1, 0};
  c.aqDqBits = a ? 0x12 : 0x00;
  for (int i = 0; i < 8; ++i) {
    const auto k = static_cast<size_t>(i);
    c.aqVoltageZero[k] = static_cast<int16_t>(a ? 10 + i : 30 + i);
    c.aqVoltageFull[k] = static_cast<int16_t>(a ? 9990 - i : 9950 - i);
    c.aqCurrentZero[k] = static_cast<int16_t>(a ? 4010 + i : 4030 + i);
    c.aqCurrentFull[k] = static_cast<int16_t>(a ? 19990 - i : 19950 - i);
  }
  for (int i = 0; i < 16; ++i) c.aqValues[static_cast<size_t>(i)] = static_cast<int16_t>(a ? 1000 + i : 2000 + i);
  c.dqBits = a ? 0xA4 : 0x202;  // A: Q2, Q5, Q7; B: Q1 and Q9
  c.diBits = a ? 0x5 : 0xA;
  for (int k = 0; k < 18; ++k) c.lamps[static_cast<size_t>(k)] = static_cast<uint8_t>(a ? (k % 3 == 0) : (k % 4 == 1));
  m.mac = a ? std::array<uint8_t, 6>{0x00, 0xF7, 0x11, 0x22, 0x33, 0x44}
            : std::array<uint8_t, 6>{0x00, 0xE9, 0x55, 0x66, 0x77, 0x88};
  m.gateway = a ? std::array<uint8_t, 8>{10, 0, 0, 1, 255, 255, 255, 0} : std::array<uint8_t, 8>{192, 168, 1, 1, 255, 255, 0, 0};
  m.clock = a ? sim::DeviceClock{2021, 3, 4, 5, 6, 7, 4} : sim::DeviceClock{2023, 6, 7, 8, 9, 10, 3};
  return d;
}

// ---------------------------------------------------------------- a program

// One run: a program started afresh on the fake platform (its window over
// fresh states), communication started on the network, the clock the list
// is aged by the run's own.
class NetProgram {
 public:
  // `modelText`: what the operator leaves in the model list before the start.
  explicit NetProgram(const QString& modelText = {}) {
    platform.existingPorts = {1, 3};
    const FakePlatform::Mark before = platform.mark();
    window.build(platform, states);
    parts = platform.linkPartsAfter(before);
    LinkFaces::setClockNow(f().link(), [this] { return now; });
    f().optComm[1]->setChecked(true);
    f().txtDeviceType->setEditText(modelText);
    f().StartRun_Click();
  }

  Form1& f() { return *window; }
  MainWindow& root() { return window.root(); }
  FakeDialogs& dialogs() { return platform.fakeDialogs(); }
  FakeUdpSocket& readWrite() { return *parts.wsckR_W; }
  int stackTop() { return LinkFaces::pages(f().link()).commandStackTop(); }
  bool waiting() { return !parts.Timer1->isEnabled() && parts.Timer2->isEnabled(); }

  void announce(const QByteArray& deviceId, const QByteArray& pdTag, const Address& ip, uint16_t port) {
    parts.wsckDeviceQuery->deliver(announcementDatagram(ip, port, deviceId, pdTag), addressText(ip), port);
  }
  void announce(const Device& d) { announce(d.announcedId, d.model.pdTag, d.ip, d.port); }
  void announceOther() { announce("0158202001010009", "NYT1000", kAddressOther, kPortOther); }

  // The operator picks the device listed at `ip`.
  void pick(const Address& ip) {
    const int item = f().cmbDevice->findText(addressText(ip));
    ASSERT_GE(item, 0) << qPrintable(addressText(ip));
    f().cmbDevice->setCurrentIndex(item);
    f().cmbDevice_Click();
  }

  // One tick of the sequencer, each request it sent answered by `d`; a
  // request `d` leaves unanswered ends by its time-out.
  void tick(Device& d) {
    const qsizetype from = readWrite().sent.size();
    parts.Timer1->fire();
    for (qsizetype k = from; k < readWrite().sent.size(); ++k) {
      const std::optional<sim::NetRequest> r = sim::parseNetRequest(readWrite().sent[k].data);
      if (!r) continue;
      if (const auto answer = d.model.netAnswer(*r))
        readWrite().deliver(sim::makeNetReply(*r, answer->status, answer->data), addressText(d.ip), d.port);
    }
    if (waiting()) parts.Timer2->fire();
  }

  // Runs what is queued above the poll, `d` answering.
  void runStack(Device& d) {
    for (int n = 0; n < 100 && (stackTop() > 0 || waiting()); ++n) tick(d);
    EXPECT_EQ(stackTop(), 0);
    EXPECT_FALSE(waiting());
  }

  // The reads a pick queues, then the poll's first I/O read.
  void startUp(Device& d) {
    runStack(d);
    LinkFaces::control(f().link()).pushCommand(13);
    tick(d);
    runStack(d);
  }

  // Whether a write went out since `from` requests had been sent.
  bool wroteSince(qsizetype from) {
    for (qsizetype k = from; k < readWrite().sent.size(); ++k)
      if (const auto r = sim::parseNetRequest(readWrite().sent[k].data); r && r->kind == sim::kWriteKind) return true;
    return false;
  }

  // Made first, so that they outlive the window built on them.
  FakePlatform platform;
  ProgramStates states;
  TestWindow window;
  LinkParts parts;
  QDateTime now{QDate(2024, 5, 20), QTime(10, 0, 0), Qt::UTC};
};

// A button as the operator reaches it: clicked, or, where this edition
// hides it, its handler as the window's wiring calls it.
void press(QPushButton* button, const std::function<void()>& handler) {
  if (button->isHidden())
    handler();
  else
    button->click();
}

using Step = std::function<void(NetProgram&)>;

// A click of the window's `button`, nothing typed.
Step clicking(QPushButton* Form1::*button) {
  return [button](NetProgram& p) { (p.f().*button)->click(); };
}

// The operator's values put in by `typed`, then a click of `button`.
Step typedThenClicking(Step typed, QPushButton* Form1::*button) {
  return [typed = std::move(typed), button](NetProgram& p) {
    typed(p);
    (p.f().*button)->click();
  };
}

// Types `text(i)` into each box of `boxes` the window shows.
void typeShown(const QList<QLineEdit*>& boxes, const std::function<QString(int)>& text) {
  for (int i = 0; i < boxes.size(); ++i)
    if (!boxes[i]->isHidden() && boxes[i]->isEnabled()) type(boxes[i], text(i));
}

// Chooses `position(i)` in each list of `lists` that the operator can use.
void chooseEnabled(const QList<QComboBox*>& lists, const std::function<int(int)>& position) {
  for (int i = 0; i < lists.size(); ++i)
    if (!lists[i]->isHidden() && lists[i]->isEnabled()) lists[i]->setCurrentIndex(position(i));
}

// ---------------------------------------------------------------- the writes

// A read that device B leaves unanswered, by its words.
struct Silence {
  const char* name;
  uint16_t service;
  uint16_t key;  // the item; the index for service 107
  bool sends;    // whether the click sends anything then
};

// One write button of the main window.
struct Write {
  const char* name;
  std::vector<const DevicePair*> pairs;
  // The operator's values for device A and the click that writes them
  // (the run then lets A answer).
  Step operatorSetsA;
  // The same click on B, nothing typed: what the test records.
  Step click;
  bool sends = true;  // whether the click on B sends anything
  std::vector<Silence> silences = {};
  // Whether the click's write goes to B in the two timings where B's model
  // is not known: clicked at once after the pick, before B's first reply;
  // and after a start-up whose system information B left unanswered.
  bool writesAtOnce = false;
  bool writesWithoutModel = false;
  // The operator's reads before the values are typed or the click made,
  // on either device; what they send is not recorded.
  std::function<void(NetProgram&, Device&)> read = {};
  // What sets device B apart for this write besides its values.
  std::function<void(sim::DeviceModel&)> deviceB = {};
};

// The zero or full points of the AI channels: the calibration key, the
// operator's points typed into the column starting at box `column` (on A
// only), then F2; B's read of them (network item `readItem`) may go
// unanswered (`unread`).
Write pointsWrite(const char* name, const char* unread, int key, int column, int firstPoint, uint16_t readItem) {
  auto save = [key](NetProgram& p) {
    p.f().Form_KeyUp(static_cast<int16_t>(key), 0);
    p.f().Form_KeyUp(kKeyF2, 0);
  };
  return {.name = name,
          .pairs = {&kSameModel, &kFewerChannels},
          .operatorSetsA =
              [key, column, firstPoint](NetProgram& p) {
                p.f().Form_KeyUp(static_cast<int16_t>(key), 0);
                for (int i = 0; i < 16; ++i)
                  if (!p.f().ChnlDis[column + i]->isHidden())
                    type(p.f().ChnlDis[column + i], QString::number(firstPoint + i));
                p.f().Form_KeyUp(kKeyF2, 0);
              },
          .click = save,
          .silences = {{unread, 10003, readItem, false}}};
}

// The operator's date, time and weekday for the clock's "设置".
void clockTyped(NetProgram& p) {
  p.f().clkDate->setDate(QDate(2025, 3, 14));
  p.f().clkTime->setTime(QTime(8, 9, 10));
  p.f().Combo_WeekDay->setCurrentIndex(4);
}

void sensorTypesEach(NetProgram& p) {
  p.f().opSingle->click();
  chooseEnabled(p.f().ChnlSensor, [](int i) { return 7 + i % 4; });
}

void aqTypesEach(NetProgram& p) {
  p.f().OpAqSingle->click();
  chooseEnabled(p.f().ComboType2, [](int i) { return (i + 1) % 2; });
}

void alarmLimitsTyped(NetProgram& p) {
  typeShown(p.f().txt_AIUp, [](int i) { return QString::number(700 + i); });
  typeShown(p.f().txt_AIDown, [](int i) { return QString::number(-70 - i); });
}

void gatewayTyped(NetProgram& p) {
  const char* gate[] = {"10", "1", "2", "254"};
  const char* mask[] = {"255", "255", "240", "0"};
  for (int k = 0; k < 4; ++k) {
    type(p.f().txtGate[k], QString::fromLatin1(gate[k]));
    type(p.f().txtSubNet[k], QString::fromLatin1(mask[k]));
  }
}

// What the operator sets before a parameter write: sensor and AQ types,
// alarm limits, the gateway and two system parameters.
void parametersSet(NetProgram& p) {
  sensorTypesEach(p);
  aqTypesEach(p);
  alarmLimitsTyped(p);
  gatewayTyped(p);
  type(p.f().txtModuleAddr, QStringLiteral("9"));
  type(p.f().ScanInterval, QStringLiteral("300"));
}

// The operator reads the internal calibration: the start-up asks for it
// before the system information has told the AI channels.
void readInternalCalibration(NetProgram& p, Device& d) {
  LinkFaces::control(p.f().link()).pushCommand(181);
  p.runStack(d);
}

void writeAqZeroPoints(NetProgram& p) {
  press(p.f().bt_WriteOrOut[2], [&p] { p.root().aqOutputPanel().bt_WriteOrOut_Click(2); });
}

// "导入并下载" of a mirror file that holds the module address and the AQ
// zero and full-scale values (boxes the operator cannot type in, which a
// switching output leaves empty): every other value the download sends is
// the window's.
void importAndDownload(NetProgram& p) {
  QByteArray bytes;
  Atlas_Write(bytes, QStringLiteral("模块地址"), QStringLiteral("5"));
  for (int n = 0; n < 8; ++n) {
    Atlas_Write(bytes, QStringLiteral("%1号AQ通道零点的电压值").arg(n), QStringLiteral("0.25"));
    Atlas_Write(bytes, QStringLiteral("%1号AQ通道满度的电压值").arg(n), QStringLiteral("9.75"));
    Atlas_Write(bytes, QStringLiteral("%1号AQ通道零点的电流值").arg(n), QStringLiteral("4.5"));
    Atlas_Write(bytes, QStringLiteral("%1号AQ通道满度的电流值").arg(n), QStringLiteral("19.5"));
  }
  const QString path = QDir::current().filePath(QStringLiteral("module_address.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
  file.close();
  p.f().txtISOAddr->setText(path);
  p.f().ReadTxtAndDown->click();
}

// The main window's writes over the network. "IO保护" is refused over the
// network and the Profibus box writes over the serial line only: neither
// sends anything here, so neither has a row.
const std::vector<Write>& writes() {
  static const std::vector<Write> table = {
      // Q8 is switched on on A by a click; the network I/O read reports
      // only Q0..Q7, so B's Q9 is never shown and Q8..Q47 go out as the
      // window holds them.
      {.name = "DigitalOutput",
       .pairs = {&kSameModel, &kFewerOutputs, &kNoAnalog},
       .operatorSetsA = [](NetProgram& p) { p.f().ComdIO[8]->click(); },
       .click = [](NetProgram& p) { p.f().ComdIO[0]->click(); }},
      // One list per channel, then "设置". The network system information
      // brings no sensor types on these models: the write sends what the
      // window holds.
      {.name = "SensorTypesEach",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA =
           [](NetProgram& p) {
             sensorTypesEach(p);
             p.f().Command3->click();
           },
       .click =
           [](NetProgram& p) {
             p.f().opSingle->click();
             p.f().Command3->click();
           }},
      {.name = "SensorTypesAll",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA =
           [](NetProgram& p) {
             p.f().opUnion->click();
             p.f().ChnlSensor[0]->setCurrentIndex(9);
             p.f().Command3->click();
           },
       .click =
           [](NetProgram& p) {
             p.f().opUnion->click();
             p.f().Command3->click();
           }},
      // "置参数": the system parameters (the short record, or the long one on
      // newer firmware), the AQ types, the alarm limits, the sensor types and
      // the gateway; without AI or AQ channels only the record, the limits'
      // write and the gateway.
      {.name = "SetParameters",
       .pairs = {&kSameModel, &kLongRecords, &kFewerChannelsTwoPorts, &kFewerChannels, &kNoAnalog},
       .operatorSetsA =
           [](NetProgram& p) {
             parametersSet(p);
             p.f().cmdSetPara->click();
           },
       .click =
           [](NetProgram& p) {
             p.f().opSingle->click();
             p.f().OpAqSingle->click();
             p.f().cmdSetPara->click();
           }},
      // The download's own script: the channel writes (AQ calibration, AQ
      // zero and full points, AQ types, internal calibration, sensor types)
      // and the parameter write script with the MAC, the limits and the
      // identity.
      {.name = "ImportAndDownload",
       .pairs = {&kSameModel, &kLongRecords, &kFewerChannelsTwoPorts, &kFewerChannels},
       .operatorSetsA =
           [](NetProgram& p) {
             parametersSet(p);
             typeShown(p.f().prjTxt, [](int i) { return QString::number(12000 + 11 * i); });
             typeShown(p.f().txt_AQjust, [](int i) { return QString::number(-50 - 3 * i); });
             typeShown(p.f().txt_LeiCkeck, [](int i) { return QString::number(321 + i); });
             const char* mac[] = {"2", "F7", "AB", "CD", "EF", "1"};
             for (int k = 0; k < 6; ++k) type(p.f().txt_MAC[k], QString::fromLatin1(mac[k]));
             importAndDownload(p);
           },
       .click =
           [](NetProgram& p) {
             p.f().opSingle->click();
             p.f().OpAqSingle->click();
             importAndDownload(p);
           },
       .read = readInternalCalibration},
      // A channel's enable button writes the parameters as "置参数" does.
      {.name = "ChannelEnable",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA =
           [](NetProgram& p) {
             parametersSet(p);
             p.f().cmdChnlEnable[1]->click();
           },
       .click =
           [](NetProgram& p) {
             p.f().opSingle->click();
             p.f().OpAqSingle->click();
             p.f().cmdChnlEnable[0]->click();
           }},
      // A's AQ 0 is a switching output the operator switches on, B's a
      // voltage output: B's state read takes no bit of it.
      {.name = "AqAsDq",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA = [](NetProgram& p) { p.f().cmdDQ3[0]->click(); },
       .click = [](NetProgram& p) { p.f().cmdDQ3[1]->click(); }},
      {.name = "Lamp",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA = [](NetProgram& p) { p.f().LightState[2]->click(); },
       .click = [](NetProgram& p) { p.f().LightState[5]->click(); }},
      // "设置" of the clock: the date, the time and the weekday. With B's
      // weekday unread, the weekday list is what the window holds.
      {.name = "Clock",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA = typedThenClicking(clockTyped, &Form1::cmdWrclock),
       .click = clicking(&Form1::cmdWrclock),
       .silences = {{"WeekdayUnread", 107, 0, true}},
       // The clock B reported is shown, with or without its model.
       .writesWithoutModel = true},
      // B's clock reads 30 February: "设置" stays disabled, nothing is sent.
      {.name = "ClockRefusedDate",
       .pairs = {&kSameModel},
       .operatorSetsA = typedThenClicking(clockTyped, &Form1::cmdWrclock),
       .click = clicking(&Form1::cmdWrclock),
       .sends = false,
       .deviceB =
           [](sim::DeviceModel& m) {
             m.clock.month = 2;
             m.clock.day = 30;
           }},
      // "写入": every channel's limits. Unread, the button stays disabled.
      {.name = "AlarmLimits",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA = typedThenClicking(alarmLimitsTyped, &Form1::cmd_WriteAIWarning),
       .click = clicking(&Form1::cmd_WriteAIWarning),
       .silences = {{"AlarmLimitsUnread", 10003, 20, false}}},
      // "下载网关信息". Unread, the boxes stay empty and the click is refused.
      {.name = "Gateway",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA = typedThenClicking(gatewayTyped, &Form1::bt_NetGate),
       .click = clicking(&Form1::bt_NetGate),
       .silences = {{"GatewayUnread", 14000, 5, false}}},
      // The MAC address typed by hand. Unread, the empty boxes go out as
      // zeros.
      {.name = "Mac",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA =
           [](NetProgram& p) {
             p.f().ophandornot[0]->click();
             const char* mac[] = {"2", "F7", "AB", "CD", "EF", "1"};
             for (int k = 0; k < 6; ++k) type(p.f().txt_MAC[k], QString::fromLatin1(mac[k]));
             p.f().bt_MAC->click();
           },
       .click =
           [](NetProgram& p) {
             p.f().ophandornot[0]->click();
             p.f().bt_MAC->click();
           },
       .silences = {{"MacUnread", 10003, 16, true}}},
      // "校准": the engineering calibration. Unread, the write refuses the
      // empty boxes when its turn comes and only the read-back goes.
      {.name = "Engineering",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA = typedThenClicking(
           [](NetProgram& p) { typeShown(p.f().prjTxt, [](int i) { return QString::number(12000 + 11 * i); }); },
           &Form1::cmdWriteprj),
       .click = clicking(&Form1::cmdWriteprj),
       .silences = {{"EngineeringUnread", 10003, 4, true}}},
      // "校准设置": the AQ calibration, which the network system information
      // brings (the AQ type read brings none over the network). Unread, no
      // model is applied to B and the button stays unusable: nothing is
      // sent and no box is shown.
      {.name = "AqCalibration",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA = typedThenClicking(
           [](NetProgram& p) { typeShown(p.f().txt_AQjust, [](int i) { return QString::number(-50 - 3 * i); }); },
           &Form1::bt_AQAdjust),
       .click = clicking(&Form1::bt_AQAdjust),
       .silences = {{"SystemInformationUnread", 10003, 1, false}}},
      // "写AQ类型", each channel's list. Unread, the lists choose nothing
      // and the click queues nothing.
      {.name = "AqTypes",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA =
           [](NetProgram& p) {
             aqTypesEach(p);
             p.f().bt_WriteAQType->click();
           },
       .click =
           [](NetProgram& p) {
             p.f().OpAqSingle->click();
             p.f().bt_WriteAQType->click();
           },
       .silences = {{"AqTypesUnread", 10003, 17, false}}},
      // The AQ outputs' "设置", hidden in this edition: its handler. A
      // program that only saw B shows the set-point boxes empty and
      // refuses the click.
      {.name = "AqOutputs",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA =
           [](NetProgram& p) {
             typeShown(p.f().txtAQ_Set, [](int i) { return QString::number(1.5 + i); });
             press(p.f().cmdSetAO, [&p] { p.root().aqOutputPanel().cmdSetAO_Click(); });
           },
       .click = [](NetProgram& p) { press(p.f().cmdSetAO, [&p] { p.root().aqOutputPanel().cmdSetAO_Click(); }); },
       .sends = false},
      // "写零点" of the AQ channels, hidden in this edition: the zero
      // points the AQ zero/full read shows (the type read queues it).
      // Unread, the boxes are empty and nothing is sent.
      {.name = "AqZeroPoints",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA = writeAqZeroPoints,
       .click = writeAqZeroPoints,
       .silences = {{"AqZeroFullUnread", 10003, 15, false}}},
      // F8, then F2 saves the zero points the boxes show (F9: the full
      // points). Unread, the empty boxes are refused after the question.
      pointsWrite("ZeroPoints", "ZeroPointsUnread", kKeyF8, 16, 1500, 2),
      pointsWrite("FullPoints", "FullPointsUnread", kKeyF9, 32, 60500, 3),
      // "内部校准", hidden in this edition: its handler, after the read.
      // Unread, the empty boxes are refused.
      {.name = "InternalCalibration",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA =
           [](NetProgram& p) {
             typeShown(p.f().txt_LeiCkeck, [](int i) { return QString::number(321 + i); });
             press(p.f().Cmd_LeiCheck, [&p] { p.root().deviceTestPanel().Cmd_LeiCheck_Click(); });
           },
       .click =
           [](NetProgram& p) { press(p.f().Cmd_LeiCheck, [&p] { p.root().deviceTestPanel().Cmd_LeiCheck_Click(); }); },
       .silences = {{"InternalCalibrationUnread", 10003, 21, false}},
       .read = readInternalCalibration},
      // Run or stop, by what the button shows: A runs and is stopped, B
      // is stopped.
      {.name = "RunStop",
       .pairs = {&kSameModel, &kFewerChannels},
       .operatorSetsA =
           [](NetProgram& p) { press(p.f().bt_RunStop, [&p] { p.root().deviceTestPanel().bt_RunStop_Click(); }); },
       .click =
           [](NetProgram& p) { press(p.f().bt_RunStop, [&p] { p.root().deviceTestPanel().bt_RunStop_Click(); }); },
       // The handler, reached past the hidden button, sends the run byte
       // whatever the window shows.
       .writesAtOnce = true,
       .writesWithoutModel = true},
  };
  return table;
}

// ---------------------------------------------------------------- roads

// The loss of A alone, with B listed all along, is the second road's first
// half: the window it leaves is compared whole below (NetworkRoadForgets).
enum class Road {
  Pick,                 // B picked while A is
  LostThenPickedAgain,  // A silent, dropped after 11 s; B announces at A's address and port, picked
};

const char* roadName(Road road) {
  switch (road) {
    case Road::Pick: return "Pick";
    case Road::LostThenPickedAgain: return "LostThenPickedAgain";
  }
  return "";
}

// Where B announces itself on a road.
Address addressOfB(Road road) { return road == Road::LostThenPickedAgain ? kAddressA : kAddressB; }
uint16_t portOfB(Road road) { return road == Road::LostThenPickedAgain ? kPortA : kPortB; }

// ---------------------------------------------------------------- rows

// When the row's click comes on B. Until B's system information has
// applied B's model the window is laid out for no model, and no write may
// be built in the layout of A's.
enum class Timing {
  AfterStartUp,  // B's start-up and first poll answered (but for the row's silence)
  AtOncePicked,  // at once after the pick, before B's first reply; B's start-up follows
  WithoutModel,  // after B's start-up, B's system information left unanswered
};

const Silence kSystemInformationUnread{"SystemInformationUnread", 10003, 1, false};

struct Row {
  const Write* write;
  const DevicePair* pair;
  Road road;
  const Silence* silence = nullptr;  // a read B leaves unanswered in both runs
  Timing timing = Timing::AfterStartUp;

  std::string name() const {
    std::string n = std::string(write->name) + "_" + pair->name + "_" + roadName(road);
    if (timing == Timing::AtOncePicked) n += "_AtOncePicked";
    if (silence) n += std::string("_") + silence->name;
    return n;
  }
  // What the row expects of the run that only saw B: for a row after B's
  // start-up, whether the click sent anything; for the timings without a
  // model, whether a write went out.
  bool sends() const {
    if (timing == Timing::AtOncePicked) return write->writesAtOnce;
    if (timing == Timing::WithoutModel) return write->writesWithoutModel;
    return silence ? silence->sends : write->sends;
  }
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name(); }

bool silencesSystemInformation(const Write& w) {
  return std::any_of(w.silences.begin(), w.silences.end(), [](const Silence& s) {
    return s.service == kSystemInformationUnread.service && s.key == kSystemInformationUnread.key;
  });
}

// The pair a write's timings without a model take: the first whose A and
// B are of different models, where A's layout shows most.
const DevicePair* modelsApart(const Write& w) {
  for (const DevicePair* pair : w.pairs)
    if (pair->a != pair->b) return pair;
  return w.pairs.front();
}

std::vector<Row> rows() {
  std::vector<Row> all;
  for (const Write& w : writes())
    for (const Road road : {Road::Pick, Road::LostThenPickedAgain}) {
      for (const DevicePair* pair : w.pairs) all.push_back({&w, pair, road});
      for (const Silence& s : w.silences) all.push_back({&w, w.pairs.front(), road, &s});
      all.push_back({&w, modelsApart(w), road, nullptr, Timing::AtOncePicked});
      if (!silencesSystemInformation(w))
        all.push_back({&w, modelsApart(w), road, &kSystemInformationUnread, Timing::WithoutModel});
    }
  return all;
}

// What B received for the click: each request datagram with the address it
// went to, the sequence number left out (each run numbers its own requests),
// and the texts of the boxes the click showed.
struct Received {
  QStringList requests;
  QStringList boxes;
  bool wrote = false;  // a write among the requests
};

Device deviceB(const Row& row) {
  Device b = makeDevice(*row.pair->b, Role::B, row.pair->firmware, addressOfB(row.road), portOfB(row.road));
  if (row.write->deviceB) row.write->deviceB(b.model);
  if (const Silence* s = row.silence)
    b.model.setNetHandler(sim::kReadKind, s->service, s->key,
                          [](sim::DeviceModel&, const sim::NetRequest&) -> std::optional<sim::DeviceModel::NetAnswer> {
                            return std::nullopt;
                          });
  return b;
}

// B's start-up and first poll, the operator's reads, then the row's click;
// what B received for the click.
Received clickOnB(NetProgram& p, Device& b, const Row& row) {
  const bool atOnce = row.timing == Timing::AtOncePicked;
  if (!atOnce) {
    p.startUp(b);
    if (row.write->read) row.write->read(p, b);
  }
  p.dialogs().transcript.clear();
  const qsizetype from = p.readWrite().sent.size();
  row.write->click(p);
  if (atOnce) p.startUp(b);
  p.runStack(b);
  Received r;
  r.wrote = p.wroteSince(from);
  for (qsizetype k = from; k < p.readWrite().sent.size(); ++k) {
    const FakeUdpSocket::Sent& s = p.readWrite().sent[k];
    QByteArray d = s.data;
    if (d.size() >= 8) d[6] = d[7] = '\0';
    r.requests << QStringLiteral("%1:%2 %3").arg(s.host).arg(s.port).arg(QString::fromLatin1(d.toHex()));
  }
  r.boxes = p.dialogs().texts();
  return r;
}

// Run 1: A connected, its values put into the window and written, the
// road's change of device, then B.
Received afterDeviceA(const Row& row) {
  NetProgram p;
  Device a = makeDevice(*row.pair->a, Role::A, row.pair->firmware, kAddressA, kPortA);
  Device b = deviceB(row);
  p.announce(a);
  if (row.road == Road::LostThenPickedAgain)
    p.announceOther();
  else
    p.announce(b);
  p.pick(a.ip);
  p.startUp(a);
  if (row.write->read) row.write->read(p, a);
  const qsizetype before = p.readWrite().sent.size();
  row.write->operatorSetsA(p);
  p.runStack(a);
  EXPECT_TRUE(p.wroteSince(before)) << "the operator's values were not written to A: "
                                    << qPrintable(p.dialogs().texts().join(u'|'));

  if (row.road == Road::Pick) {
    p.pick(b.ip);
  } else {
    // A stops announcing; the other device goes on.
    p.now = p.now.addSecs(11);
    p.announceOther();
    p.f().timCheckDevice_Timer();
    EXPECT_EQ(p.f().Text2->text(), QStringLiteral("当前设备下线"));
    p.announce(b);
    p.pick(b.ip);
  }
  return clickOnB(p, b, row);
}

// Run 2: a program that only ever saw B.
Received onlyDeviceB(const Row& row) {
  NetProgram p;
  Device b = deviceB(row);
  p.announce(b);
  p.pick(b.ip);
  return clickOnB(p, b, row);
}

class NetworkDeviceChange : public ::testing::TestWithParam<Row> {};

TEST_P(NetworkDeviceChange, TheWriteSendsDeviceBWhatAProgramThatOnlySawBSends) {
  const Row& row = GetParam();
  const Received afterA = afterDeviceA(row);
  const Received onlyB = onlyDeviceB(row);

  // The row does what it is for: the click sends, or is refused, in the
  // program that only saw B.
  const bool sent = row.timing == Timing::AfterStartUp ? !onlyB.requests.isEmpty() : onlyB.wrote;
  EXPECT_EQ(sent, row.sends()) << qPrintable(onlyB.boxes.join(u'|'));
  EXPECT_EQ(afterA.boxes.join(u'|').toStdString(), onlyB.boxes.join(u'|').toStdString());
  // The first request that differs, then all of both.
  const qsizetype n = std::max(afterA.requests.size(), onlyB.requests.size());
  for (qsizetype k = 0; k < n; ++k) {
    const QString first = afterA.requests.value(k, QStringLiteral("(none)"));
    const QString second = onlyB.requests.value(k, QStringLiteral("(none)"));
    if (first == second) continue;
    const QString separator = QStringLiteral("\n  ");
    ADD_FAILURE() << "request " << k << " differs\n  after A: " << qPrintable(first) << "\n  only B:  "
                  << qPrintable(second) << "\nafter A:" << qPrintable(separator + afterA.requests.join(separator))
                  << "\nonly B:" << qPrintable(separator + onlyB.requests.join(separator));
    break;
  }
}

INSTANTIATE_TEST_SUITE_P(Writes, NetworkDeviceChange, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name(); });

// The network records carry no field of port 3: on a three-port device
// "置参数" writes with port 3's boxes as a pick leaves them (empty), and
// what it writes is what it writes with any values typed there.
TEST(NetworkSetParameters, PortThreesBoxesNeitherStopNorChangeTheWrite) {
  const auto setParameters = [](const std::vector<QString>& port3) {
    NetProgram p;
    Device b = makeDevice(kNyt1800, Role::B, kShortRecordFirmware, kAddressB, kPortB);
    p.announce(b);
    p.pick(b.ip);
    p.startUp(b);
    if (!port3.empty()) {
      type(p.f().txtSubErr[2], port3[0]);
      type(p.f().txtSubcommIntv[2], port3[1]);
      type(p.f().txtSubWaitTime[2], port3[2]);
    }
    p.dialogs().transcript.clear();
    const qsizetype from = p.readWrite().sent.size();
    p.f().cmdSetPara->click();
    p.runStack(b);
    EXPECT_EQ(p.dialogs().texts(), QStringList());
    QStringList writes;
    for (qsizetype k = from; k < p.readWrite().sent.size(); ++k) {
      const auto r = sim::parseNetRequest(p.readWrite().sent[k].data);
      if (r && r->kind == sim::kWriteKind) writes << QString::fromLatin1(p.readWrite().sent[k].data.mid(8).toHex());
    }
    return writes;
  };
  const QStringList asPicked = setParameters({});
  ASSERT_FALSE(asPicked.isEmpty());
  EXPECT_EQ(setParameters({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}), asPicked);
  EXPECT_EQ(setParameters({QStringLiteral("200"), QStringLiteral("60000"), QStringLiteral("61000")}), asPicked);
}

// ---------------------------------------------------------------- a read the model decides

// A pick's start-up asks for the internal calibration first, before any
// model is known: it is read once the picked device's system information
// has applied a model with AI channels, at a first pick and at a later one
// alike, and not at all without AI channels. A system information left
// unanswered leaves it to the next one that comes.
TEST(NetworkPick, TheInternalCalibrationIsReadOnceThePickedDevicesModelIsKnown) {
  // The reads a pick's start-up (or a click) sends, by item of service 10003:
  // 1 the system information, 21 the internal calibration.
  const auto itemsRead = [](NetProgram& p, qsizetype from) {
    QList<int> items;
    for (qsizetype k = from; k < p.readWrite().sent.size(); ++k)
      if (const auto r = sim::parseNetRequest(p.readWrite().sent[k].data);
          r && r->kind == sim::kReadKind && r->service == 10003 && (r->item == 1 || r->item == 21))
        items << r->item;
    return items;
  };
  struct Case {
    const char* what;
    const Model* first;   // picked and read first, or none
    const Model* picked;  // the device whose start-up is looked at
    QList<int> reads;
  };
  const Case cases[] = {
      {"AI channels, first pick", nullptr, &kHol8a00, {1, 21}},
      {"AI channels after a device without", &kNyt1000, &kHol8a00, {1, 21}},
      {"no AI channels, first pick", nullptr, &kNyt1000, {1}},
      {"no AI channels after a device with", &kHol8a00, &kNyt1000, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NetProgram p;
    Device b = makeDevice(*c.picked, Role::B, kShortRecordFirmware, kAddressB, kPortB);
    if (c.first) {
      Device a = makeDevice(*c.first, Role::A, kShortRecordFirmware, kAddressA, kPortA);
      p.announce(a);
      p.pick(a.ip);
      p.startUp(a);
    }
    p.announce(b);
    const qsizetype from = p.readWrite().sent.size();
    p.pick(b.ip);
    p.startUp(b);
    EXPECT_EQ(itemsRead(p, from), c.reads);
  }

  // The system information unanswered at the pick: the operator's "取参数"
  // brings it, and the internal calibration follows.
  NetProgram p;
  Device silent = makeDevice(kHol8a00, Role::B, kShortRecordFirmware, kAddressB, kPortB);
  silent.model.setNetHandler(
      sim::kReadKind, 10003, 1,
      [](sim::DeviceModel&, const sim::NetRequest&) -> std::optional<sim::DeviceModel::NetAnswer> {
        return std::nullopt;
      });
  p.announce(silent);
  const qsizetype from = p.readWrite().sent.size();
  p.pick(silent.ip);
  p.startUp(silent);
  EXPECT_EQ(itemsRead(p, from), (QList<int>{1}));
  Device b = makeDevice(kHol8a00, Role::B, kShortRecordFirmware, kAddressB, kPortB);  // answering now
  const qsizetype clicked = p.readWrite().sent.size();
  p.f().cmdGetSys->click();
  p.runStack(b);
  EXPECT_EQ(itemsRead(p, clicked).mid(0, 2), (QList<int>{1, 21}));
}

// ---------------------------------------------------------------- the window a road leaves

// Device A with the operator's values of every write above put into the
// window and written, and the operator's own choices (port, files, restore
// selection, modes; the model text before the start); then every device
// value of the window and every field of the device's state is given one
// the loaded program does not hold, and the road's last step is taken: a
// pick of B; A lost with B still listed; or A, the only device listed,
// lost. Compared, before B has answered anything, with a program that
// took the same step without A's replies or the operator's values (a pick
// of B in a program that only heard B; A picked, never answering, then
// lost): the window's device values and the device's state are the same,
// the model applied among them. The operator's choices are those made
// before the step, the model text the one the start found; the step sets
// the status line, the counters and the device list itself.
struct RoadStep {
  const char* name;
  bool lost;
  bool onlyDevice;  // A is the only device listed
};

const RoadStep kRoadSteps[] = {
    {"Pick", false, false},
    {"Lost", true, false},
    {"LastLost", true, true},
};

void PrintTo(const RoadStep& step, std::ostream* os) { *os << step.name; }

struct ProgramAfterRoad {
  WindowValues window;
  WindowValues operators;
  DeviceState device;
};

ProgramAfterRoad takeRoad(NetProgram& p, const RoadStep& step, Device& b) {
  if (step.lost) {
    p.now = p.now.addSecs(11);
    if (!step.onlyDevice) p.announce(b);
    p.f().timCheckDevice_Timer();
    EXPECT_EQ(p.f().Text2->text(), step.onlyDevice ? QStringLiteral("当前无在线设备,请检查设备状态")
                                                   : QStringLiteral("当前设备下线"));
  } else {
    p.pick(b.ip);
  }
  return {windowValues(p.f()), operatorsValues(p.f()), p.states.device};
}

class NetworkRoadForgets : public ::testing::TestWithParam<RoadStep> {};

TEST_P(NetworkRoadForgets, NothingOfTheDeviceBeforeStaysInTheWindowOrTheStateAndTheOperatorsChoicesDo) {
  const RoadStep& step = GetParam();
  const QString modelText = QStringLiteral("WQ170");
  ProgramAfterRoad afterA;
  WindowValues chosen;
  DeviceState before;
  {
    NetProgram p(modelText);
    Device a = makeDevice(kHol5aaq, Role::A, kShortRecordFirmware, kAddressA, kPortA);
    Device b = makeDevice(kNyt1800, Role::B, kShortRecordFirmware, kAddressB, kPortB);
    p.announce(a);
    if (!step.onlyDevice) p.announce(b);
    p.pick(a.ip);
    p.startUp(a);
    for (const Write& w : writes()) {
      if (w.read) w.read(p, a);
      w.operatorSetsA(p);
      p.runStack(a);
    }
    ASSERT_EQ(p.f().txtDeviceType->currentText(), QStringLiteral("HOL5AAQ"));  // A's, from its serial number
    makeTheOperatorsChoices(p.f());
    p.runStack(a);
    // The loss knows the device worked on by the address its boxes show.
    giveEveryDeviceControlAValue(p.f(), QStringLiteral("^txtIp\\(\\d\\)$"));
    giveEveryFieldAValue(p.states.device);
    chosen = operatorsValues(p.f());
    before = p.states.device;
    p.dialogs().transcript.clear();
    afterA = takeRoad(p, step, b);
    EXPECT_EQ(p.f().txtDeviceType->currentText(), modelText);
  }
  ProgramAfterRoad withoutA;
  {
    NetProgram p;
    Device a = makeDevice(kHol5aaq, Role::A, kShortRecordFirmware, kAddressA, kPortA);
    Device b = makeDevice(kNyt1800, Role::B, kShortRecordFirmware, kAddressB, kPortB);
    if (step.lost) {
      p.announce(a);
      if (!step.onlyDevice) p.announce(b);
      p.pick(a.ip);
    } else {
      p.announce(b);
    }
    withoutA = takeRoad(p, step, b);
  }
  EXPECT_EQ(valuesLeft(afterA.window, withoutA.window), "");
  EXPECT_EQ(valuesLeft(afterA.operators, chosen, QStringLiteral("^(Text2|Text3|Text4|NowDis|cmbDevice|txtDeviceType)$")),
            "");
  EXPECT_EQ(areasLeft(afterA.device, loadedStateKeeping(withoutA.device, before)), "");
}

INSTANTIATE_TEST_SUITE_P(Roads, NetworkRoadForgets, ::testing::ValuesIn(kRoadSteps),
                         [](const ::testing::TestParamInfo<RoadStep>& info) { return info.param.name; });

}  // namespace
}  // namespace qlnf::test::device_change_network
