// The main window's writes over the serial line after a change of device.
// Each row connects device A, puts A's values into the window as the
// operator's clicks and A's reads put them there, takes a road to device B
// behind the same port ("通信停止" then "通信开始"; or "通信开始" again
// while A's connection runs, as the restart after a firmware upgrade does),
// answers B's start-up and first poll, then makes one click with nothing
// typed. A second, fresh window connects only B and makes the same click.
// B must receive the same requests, byte for byte, in both runs, and the
// operator the same boxes: nothing of A's may reach B. A and B differ in
// every value the click's write carries. On the fake platform, each device
// answering from its simulated model.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/panels/device_change_serial_fixture.h"
#include "e2e/panels/window_values.h"
#include "link/upgrade_step.h"
#include "mainwindow/main_window.h"
#include "panels/device_test_panel.h"
#include "panels/production_run.h"
#include "support/every_device_field.h"

namespace qlnf::test::device_change_serial {
namespace {

// ---------------------------------------------------------------- devices

// Every value a write of the main window carries, different for each
// `seed`: outputs, sensor types, calibrations, points, alarm limits, AQ
// types and values, clock, MAC, gateway, Profibus, lamps and the system
// parameters.
void giveOwnValues(sim::DeviceModel& m, int seed) {
  sim::SystemInfo& s = m.sysInfo;
  s.serialNumber = 1000 * seed + 234;
  s.ip = {static_cast<uint8_t>(10 * seed), 0, static_cast<uint8_t>(seed), static_cast<uint8_t>(20 + seed)};
  s.moduleAddress = static_cast<uint8_t>(10 + seed);
  const uint16_t port = seed % 2 ? 0x0103 : 0x0245;  // protocol 1, 9600 8N1 / protocol 2, odd parity, baud 5
  s.portConfig = {port, port, port};
  s.adFilterRate = seed % 2 ? 0x04 : 0x13;
  s.diDebounce = static_cast<uint16_t>(10 + 5 * seed);
  s.coldJunction = seed % 2 ? 0x44 : 0x00;
  s.scanControl = static_cast<uint16_t>(seed % 2);
  s.scanInterval = static_cast<uint16_t>(100 + 50 * seed);
  s.firmwareVersion = static_cast<uint16_t>(0x1200 + seed);
  s.production = {static_cast<uint16_t>(2020 + seed), static_cast<uint8_t>(seed + 2), static_cast<uint8_t>(seed + 10),
                  static_cast<uint8_t>(seed + 5), static_cast<uint8_t>(seed + 20), static_cast<uint8_t>(seed + 30)};
  s.masterSlave = seed % 2 ? std::array<uint8_t, 3>{1, 0, 1} : std::array<uint8_t, 3>{0, 1, 0};
  s.channelEnable = seed % 2 ? 0xFFFF : 0xF3CF;
  s.udpPort = static_cast<uint16_t>(5000 + seed);
  s.cpuType = static_cast<uint16_t>(seed);
  for (size_t k = 0; k < 3; ++k) {
    s.portErrorCount[k] = static_cast<uint8_t>(3 + seed + k);
    s.portInterval[k] = static_cast<uint16_t>(100 + 10 * seed + k);
    s.portWaitTime[k] = static_cast<uint16_t>(1000 + 100 * seed + k);
    s.packetInterval[k] = static_cast<uint8_t>(10 + seed + k);
  }
  s.ioProtection = 1;  // the operator's click turns A's off
  s.runFlag = 1;       // the operator's click stops A
  for (size_t i = 0; i < 8; ++i) s.aqCalibration[i] = static_cast<int16_t>(seed % 2 ? 11 + i : -21 - i);
  // Sensor types: neither a voltage nor a current range (no mixed points).
  for (size_t i = 0; i < 16; ++i) s.sensorTypes[i] = static_cast<uint8_t>(seed % 2 ? 3 + i % 10 : 13 + i % 9);

  sim::ChannelData& c = m.channels;
  for (size_t i = 0; i < 16; ++i) {
    c.zeroPoints[i] = static_cast<int32_t>(1000 * seed + 10 * i);
    c.fullPoints[i] = static_cast<int32_t>(60000 + 1000 * seed + 10 * i);
    c.engineering[i] = static_cast<int16_t>(10000 * seed + i);
    c.internal[i] = static_cast<int16_t>(300 * seed + i);
    c.alarmHigh[i] = static_cast<int16_t>(500 * seed + i);
    c.alarmLow[i] = static_cast<int16_t>(-50 * seed - static_cast<int>(i));
    c.aqValues[i] = static_cast<int16_t>(1000 * seed + i);
    c.voltageZero[i] = static_cast<int32_t>(100 * seed + i);
    c.voltageFull[i] = static_cast<int32_t>(9000 + 100 * seed + i);
    c.currentZero[i] = static_cast<int32_t>(4000 + 100 * seed + i);
    c.currentFull[i] = static_cast<int32_t>(19000 + 100 * seed + i);
  }
  c.zeroFullReference = 77 * seed;
  for (size_t i = 0; i < 8; ++i) {
    c.aqVoltageZero[i] = static_cast<int16_t>(100 * seed + i);
    c.aqVoltageFull[i] = static_cast<int16_t>(9000 + 100 * seed + i);
    c.aqCurrentZero[i] = static_cast<int16_t>(4000 + 100 * seed + i);
    c.aqCurrentFull[i] = static_cast<int16_t>(19000 + 100 * seed + i);
  }
  c.aqTypes =
      seed % 2 ? std::array<uint8_t, 8>{1, 0, 2, 1, 0, 2, 1, 0} : std::array<uint8_t, 8>{0, 1, 1, 0, 2, 2, 0, 1};
  c.aqDqBits = seed % 2 ? 0xC0 : 0x09;
  c.dqBits = seed % 2 ? 0x01 : 0x0A;
  c.diBits = static_cast<uint64_t>(seed);
  c.profibus = 0;  // the operator's click turns A's on
  for (size_t k = 0; k < 18; ++k) c.lamps[k] = static_cast<uint8_t>((k + seed) % 3 == 0);
  m.clock = seed % 2 ? sim::DeviceClock{2021, 3, 4, 5, 6, 7, 4} : sim::DeviceClock{2023, 6, 15, 16, 17, 18, 2};
  const auto byte = [seed](int base) { return static_cast<uint8_t>(base + seed); };
  m.mac = {0x00, byte(0xE0), 0x15, byte(0), 0x14, byte(0x20)};
  m.gateway = {byte(180), 168, byte(0), 1, 255, 255, byte(240), 0};
}

sim::DeviceModel deviceOf(uint8_t type, int modelId, int ports, const char* name, int seed) {
  sim::DeviceModel m;
  m.sysInfo.deviceType = type;
  giveOwnValues(m, seed);
  m.identifyAs(modelId, ports, name);
  return m;
}

// AI 0..8, AQ 0..7, 2 outputs, two ports.
sim::DeviceModel hol5aaq(int seed) { return deviceOf(38, 154, 2, "HOL5AAQ", seed); }
// AI 0..5 and 8..10, AQ 0..1, 8 outputs, three ports.
sim::DeviceModel nyt1800(int seed) { return deviceOf(53, 161, 3, "NYT1800", seed); }
// AI 0..5 and 8..10, AQ 0..1, 23 outputs, two ports.
sim::DeviceModel hol8a00(int seed) { return deviceOf(32, 193, 2, "HOL8A00", seed); }
// No AI, no AQ: 24 inputs, 20 outputs.
sim::DeviceModel hol3a00(int seed) { return deviceOf(39, 155, 2, "HOL3A00", seed); }
// No AI, no AQ: 16 inputs, 12 outputs, three ports. Its identity reply
// cuts port 3's rate list to the eight rates up to 115200 and a blank.
sim::DeviceModel ktz200(int seed) { return deviceOf(49, 146, 3, "KTZ200", seed); }
// AI 0..7 without AQ, and AQ 0..7 without AI; one port each.
sim::DeviceModel wq130(int seed) { return deviceOf(107, 149, 1, "WQ130", seed); }
sim::DeviceModel wq150(int seed) { return deviceOf(105, 147, 1, "WQ150", seed); }

// A device whose channels 1 and 4 are a voltage and a current range: its
// mixed zero/full points are read at start-up and written by "置参数".
sim::DeviceModel withMixedInputs(sim::DeviceModel m) {
  m.sysInfo.sensorTypes[1] = 24;
  m.sysInfo.sensorTypes[4] = 25;
  return m;
}

sim::DeviceModel withAqTypes(sim::DeviceModel m, std::array<uint8_t, 8> types) {
  m.channels.aqTypes = types;
  return m;
}

// Port 3 at 1M bps, a rate a KTZ200's list of port 3 does not hold.
sim::DeviceModel withPort3At1M(sim::DeviceModel m) {
  m.sysInfo.portConfig[2] = 0x0109;
  return m;
}

sim::DeviceModel withClock(sim::DeviceModel m, sim::DeviceClock clock) {
  m.clock = clock;
  return m;
}

// A and B: which devices, and how they differ.
struct DevicePair {
  const char* name;
  std::function<sim::DeviceModel()> a, b;
};

// B with fewer AI, AQ and switching channels than A.
const DevicePair kFewerChannels{"HOL5AAQtoNYT1800", [] { return hol5aaq(1); }, [] { return nyt1800(2); }};
// The same model, as a firmware upgrade leaves it behind the port.
const DevicePair kSameModel{"NYT1800toNYT1800", [] { return nyt1800(1); }, [] { return nyt1800(2); }};

// ---------------------------------------------------------------- rows

using Step = std::function<void(SerialChangeWindow&)>;

enum class Road {
  StopAndStart,  // "通信停止", B behind the port, "通信开始"
  // The end of a firmware upgrade: its last step presses "通信开始" while
  // A's connection runs, without a stop; B is now behind the port.
  UpgradeRestart,
};

const char* roadName(Road road) { return road == Road::StopAndStart ? "StopStart" : "UpgradeRestart"; }

// One write button, its road and its pair.
struct ChangeRow {
  const char* write;
  DevicePair pair;
  // The operator's typing and clicks on A; their writes run before the road.
  Step onA;
  // The row's click on B, nothing typed.
  Step click;
  // The function code the click's write sends: A must have received it from
  // `onA`, and B receives it in the run that saw only B unless `refused`.
  int code;
  // In B's run alone the click's write does not go (a box, or nothing at
  // all); a read-back it queues may.
  bool refused = false;
  // A read B leaves unanswered in both runs (its function code; 0: none).
  int silentRead = 0;
  // The road is taken while the write of `code` that `onA` queued is on
  // the line, before A has answered it (and what was queued after it is
  // dropped with the stack).
  bool interrupted = false;
  Road road = Road::StopAndStart;

  std::string name() const {
    std::string n = std::string(write) + "_" + roadName(road) + "_" + pair.name;
    if (silentRead) n += "_Silent" + std::to_string(silentRead);
    if (interrupted) n += "_Interrupted";
    return n;
  }
};

void PrintTo(const ChangeRow& row, std::ostream* os) { *os << row.name(); }

// ---- the operator's hand

void typeInto(QLineEdit* box, const QString& text) {
  box->setText(text);
  box->setModified(true);
}
void typeInto(QLineEdit* box, int value) { typeInto(box, QString::number(value)); }

// A button or option of the window (a member of one of its frames).
template <class Frame, class Button>
Step clicking(Button* Frame::*button) {
  return [button](SerialChangeWindow& w) { (w.f().*button)->click(); };
}
template <class Frame, class Button>
Step clicking(QList<Button*> Frame::*buttons, int k) {
  return [buttons, k](SerialChangeWindow& w) { (w.f().*buttons)[k]->click(); };
}
Step then(Step first, Step second) {
  return [first, second](SerialChangeWindow& w) {
    first(w);
    second(w);
  };
}

// The Profibus box acts on the mouse's release, once it has taken its new
// value: the click, then what the release runs.
void clickProfibus(SerialChangeWindow& w) {
  w.f().ckProfibus->click();
  w.root().deviceTestPanel().ckProfibus_MouseUp();
}

// A zero or full-scale point saved with the keys: F8 (zero) or F9 (full
// scale) enters the mode, F2 saves it after the question, answered Yes.
constexpr int16_t kSaveKey = 113, kZeroKey = 119, kFullKey = 120;
Step savingPointWithKeys(int16_t modeKey) {
  return [modeKey](SerialChangeWindow& w) {
    w.f().Form_KeyUp(modeKey, 0);
    w.f().Form_KeyUp(kSaveKey, 0);
  };
}

// "存盘" of A's window into a mirror file, "浏览镜像" to it and "导入并下载":
// the download's writes are queued, none sent yet.
void importAndDownload(SerialChangeWindow& w) {
  const QString file = QDir::current().absoluteFilePath(QStringLiteral("device_a.txt"));
  w.dialogs().fileNames = {file, file};  // the save's, then the browse's
  w.f().cmdSave->click();
  w.f().cmdRead->click();
  w.f().ReadTxtAndDown->click();
}

// ---- the rows

std::vector<ChangeRow> writesOnTheSerialLine() {
  using F = Form1;
  std::vector<ChangeRow> rows;

  // DO outputs: A's Q9 switched on by a click; B (8 outputs) holds Q1 and
  // Q3. The write sends every output.
  rows.push_back({"Outputs", {"HOL8A00toNYT1800", [] { return hol8a00(1); }, [] { return nyt1800(2); }},
                  clicking(&F::ComdIO, 9), clicking(&F::ComdIO, 0), 14});

  // Sensor types one channel's list by one, then all from the first list:
  // A's chosen types reach the sensor-type table for every channel of A's,
  // among them channels 6 and 7 that B lacks; the write sends all 16.
  rows.push_back({"SensorTypesOneByOne", kFewerChannels,
                  [](SerialChangeWindow& w) {
                    w.f().opSingle->click();
                    for (int i = 0; i <= 8; ++i) w.f().ChnlSensor[i]->setCurrentIndex(5 + i);
                    w.f().Command3->click();
                  },
                  then(clicking(&F::opSingle), clicking(&F::Command3)), 5});
  rows.push_back({"SensorTypesTogether", kFewerChannels,
                  [](SerialChangeWindow& w) {
                    w.f().opUnion->click();
                    w.f().ChnlSensor[0]->setCurrentIndex(12);
                    w.f().Command3->click();
                  },
                  then(clicking(&F::opUnion), clicking(&F::Command3)), 5});

  // "置参数" with each of its scripts: AI with mixed points or without, and
  // AQ (HOL5AAQ, NYT1800), AI alone (WQ130), AQ alone (WQ150), neither
  // (HOL3A00). A's module address is typed first.
  const Step setParameters = [](SerialChangeWindow& w) {
    typeInto(w.f().txtModuleAddr, 77);
    w.f().cmdSetPara->click();
  };
  rows.push_back({"SetParameters", {"HOL5AAQmixedToNYT1800", [] { return withMixedInputs(hol5aaq(1)); },
                                    [] { return nyt1800(2); }},
                  setParameters, clicking(&F::cmdSetPara), 4});
  rows.push_back({"SetParameters", {"NYT1800toHOL5AAQmixed", [] { return nyt1800(1); },
                                    [] { return withMixedInputs(hol5aaq(2)); }},
                  setParameters, clicking(&F::cmdSetPara), 4});
  rows.push_back({"SetParameters", {"HOL5AAQtoHOL3A00", [] { return hol5aaq(1); }, [] { return hol3a00(2); }},
                  setParameters, clicking(&F::cmdSetPara), 4});
  rows.push_back({"SetParameters", {"HOL5AAQtoWQ130", [] { return hol5aaq(1); }, [] { return wq130(2); }},
                  setParameters, clicking(&F::cmdSetPara), 4});
  rows.push_back({"SetParameters", {"HOL5AAQtoWQ150", [] { return hol5aaq(1); }, [] { return wq150(2); }},
                  setParameters, clicking(&F::cmdSetPara), 4});
  // B silent on a read that fills what the script sends: the identity
  // (hardware number and PD tag), the MAC, the gateway, the alarm limits
  // and the engineering values. An empty required box refuses the write
  // with a box; the gateway's own check refuses only the gateway write.
  for (const int silent : {21, 37, 50, 18})
    rows.push_back({"SetParameters", kFewerChannels, setParameters, clicking(&F::cmdSetPara), 4, true, silent});
  rows.push_back({"SetParameters", kFewerChannels, setParameters, clicking(&F::cmdSetPara), 4, false, 77});
  // After a KTZ200, whose identity cut port 3's lists, a device whose port
  // 3 runs at 1M bps: its system information is shown whole and written.
  rows.push_back({"SetParameters",
                  {"KTZ200toNYT1800port3At1M", [] { return ktz200(1); }, [] { return withPort3At1M(nyt1800(2)); }},
                  setParameters, clicking(&F::cmdSetPara), 4});

  // A channel's enable button writes the parameters with that channel
  // switched: A's channel 2 switched off, B's channel 0.
  rows.push_back({"ChannelEnable", kFewerChannels, clicking(&F::cmdChnlEnable, 2), clicking(&F::cmdChnlEnable, 0), 4});

  // AQ channels as switching outputs: A's eight all switch, DQ6 and DQ7 on
  // and DQ5 switched on by a click; B's two switch, DQ0 on, and B's DQ1 is
  // clicked. The write sends every channel's state.
  rows.push_back({"AqAsDq",
                  {"HOL5AAQtoNYT1800", [] { return withAqTypes(hol5aaq(1), {2, 2, 2, 2, 2, 2, 2, 2}); },
                   [] { return withAqTypes(nyt1800(2), {2, 2}); }},
                  clicking(&F::cmdDQ3, 5), clicking(&F::cmdDQ3, 1), 41});

  // Lamps: A's lamps 2 and 5 switched on; the write sends every lamp.
  rows.push_back({"Lamps", kFewerChannels, then(clicking(&F::LightState, 2), clicking(&F::LightState, 5)),
                  clicking(&F::LightState, 0), 24});

  // The clock: A's time changed and set; B's own clock, one B refuses (30
  // February: "设置" stays off, a refusal) and one B does not answer (a
  // refusal too).
  const Step setClock = [](SerialChangeWindow& w) {
    w.f().clkTime->setTime(QTime(11, 12, 13));
    w.f().cmdWrclock->click();
  };
  rows.push_back({"Clock", kFewerChannels, setClock, clicking(&F::cmdWrclock), 20});
  rows.push_back({"Clock",
                  {"HOL5AAQtoNYT1800refusedDate", [] { return hol5aaq(1); },
                   [] { return withClock(nyt1800(2), {2023, 2, 30, 7, 8, 9, 4}); }},
                  setClock, clicking(&F::cmdWrclock), 20, true});
  rows.push_back({"Clock", kFewerChannels, setClock, clicking(&F::cmdWrclock), 20, true, 19});
  // B's weekday alone is one the list has no entry for: the date and time
  // are shown and "设置" is usable, and the weekday it sends is no day of A's.
  rows.push_back({"Clock",
                  {"HOL5AAQtoNYT1800refusedWeekday", [] { return hol5aaq(1); },
                   [] { return withClock(nyt1800(2), {2023, 6, 15, 16, 17, 18, 9}); }},
                  setClock, clicking(&F::cmdWrclock), 20});

  // Alarm limits: A's channel 0 upper limit typed. B silent: "写入" stays off.
  const Step setAlarm = [](SerialChangeWindow& w) {
    typeInto(w.f().txt_AIUp[0], 777);
    w.f().cmd_WriteAIWarning->click();
  };
  rows.push_back({"AlarmLimits", kFewerChannels, setAlarm, clicking(&F::cmd_WriteAIWarning), 51});
  rows.push_back({"AlarmLimits", kFewerChannels, setAlarm, clicking(&F::cmd_WriteAIWarning), 51, true, 50});

  // Gateway: A's typed. B silent: the empty boxes are refused with a box.
  const Step setGateway = [](SerialChangeWindow& w) {
    const int gate[] = {172, 16, 5, 254};
    for (int k = 0; k < 4; ++k) typeInto(w.f().txtGate[k], gate[k]);
    w.f().bt_NetGate->click();
  };
  rows.push_back({"Gateway", kFewerChannels, setGateway, clicking(&F::bt_NetGate), 78});
  rows.push_back({"Gateway", kFewerChannels, setGateway, clicking(&F::bt_NetGate), 78, true, 77});

  // MAC: A's typed in the manual mode. B's click as the window leaves the
  // option (the automatic address), and after choosing the manual one; B
  // silent: the manual boxes go as they stand (empty: zeros).
  const Step setMac = [](SerialChangeWindow& w) {
    w.f().ophandornot[0]->click();
    const int mac[] = {0x02, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4};
    for (int k = 0; k < 6; ++k) typeInto(w.f().txt_MAC[k], QString::number(mac[k], 16).toUpper());
    w.f().bt_MAC->click();
  };
  const Step manualMac = then(clicking(&F::ophandornot, 0), clicking(&F::bt_MAC));
  rows.push_back({"MacAutomatic", kFewerChannels, setMac, clicking(&F::bt_MAC), 36});
  rows.push_back({"MacAutomatic", kFewerChannels, setMac, clicking(&F::bt_MAC), 36, false, 37});
  rows.push_back({"MacManual", kFewerChannels, setMac, manualMac, 36});
  rows.push_back({"MacManual", kFewerChannels, setMac, manualMac, 36, false, 37});

  // Engineering calibration "校准": A's channel 0 typed. B silent: its
  // boxes hold nothing, the write refuses them.
  const Step setEngineering = [](SerialChangeWindow& w) {
    typeInto(w.f().prjTxt[0], 12345);
    w.f().cmdWriteprj->click();
  };
  rows.push_back({"Engineering", kFewerChannels, setEngineering, clicking(&F::cmdWriteprj), 17});
  rows.push_back({"Engineering", kFewerChannels, setEngineering, clicking(&F::cmdWriteprj), 17, true, 18});

  // AQ calibration "校准设置": A's eight channels typed; the write sends
  // all of them, B's two among them. B silent (its type read): refused.
  const Step setAqCalibration = [](SerialChangeWindow& w) {
    for (int i = 0; i < 8; ++i) typeInto(w.f().txt_AQjust[i], 500 + i);
    w.f().bt_AQAdjust->click();
  };
  rows.push_back({"AqCalibration", kFewerChannels, setAqCalibration, clicking(&F::bt_AQAdjust), 10});
  rows.push_back({"AqCalibration", kFewerChannels, setAqCalibration, clicking(&F::bt_AQAdjust), 10, true, 39});

  // AQ types "写AQ类型": A's lists chosen. B silent: no list chosen, nothing sent.
  const Step setAqTypes = [](SerialChangeWindow& w) {
    w.f().OpAqSingle->click();
    for (int i = 0; i < 8; ++i) w.f().ComboType2[i]->setCurrentIndex(i % 2 ? 0 : 2);
    w.f().bt_WriteAQType->click();
  };
  rows.push_back({"AqTypes", kFewerChannels, setAqTypes, clicking(&F::bt_WriteAQType), 38});
  rows.push_back({"AqTypes", kFewerChannels, setAqTypes, clicking(&F::bt_WriteAQType), 38, true, 39});
  // "导入并下载" of a mirror file saved from A, the road taken while A's AQ
  // type write of the download waits for A's reply: what that reply would
  // have ended on A must not change what B's own type write is followed by.
  rows.push_back({"AqTypes", kFewerChannels, importAndDownload, clicking(&F::bt_WriteAQType), 38, false, 0, true});

  // AQ outputs (the hidden "设置" of the AQ values): A's set values typed.
  // B's boxes were never typed into: refused with a box.
  rows.push_back({"AqOutputs", kFewerChannels,
                  [](SerialChangeWindow& w) {
                    for (int i = 0; i < 8; ++i) typeInto(w.f().txtAQ_Set[i], QString::number(1.5 + i));
                    w.f().cmdSetAO->click();
                  },
                  clicking(&F::cmdSetAO), 16, true});
  rows.push_back({"AqOutputsTogether", kFewerChannels,
                  [](SerialChangeWindow& w) {
                    typeInto(w.f().txtAQ_Set[0], QStringLiteral("7.25"));
                    w.f().Cmd_AQ_Unit->click();
                  },
                  clicking(&F::Cmd_AQ_Unit), 16, true});

  // AI zero and full-scale points saved with F8/F9 and F2: A's channel 0
  // point typed into its box.
  rows.push_back({"AiZeroPoints", kFewerChannels,
                  [](SerialChangeWindow& w) {
                    w.f().Form_KeyUp(kZeroKey, 0);
                    typeInto(w.f().ChnlDis[16], 4321);
                    w.f().Form_KeyUp(kSaveKey, 0);
                  },
                  savingPointWithKeys(kZeroKey), 6});
  rows.push_back({"AiFullPoints", kFewerChannels,
                  [](SerialChangeWindow& w) {
                    w.f().Form_KeyUp(kFullKey, 0);
                    typeInto(w.f().ChnlDis[32], 65432);
                    w.f().Form_KeyUp(kSaveKey, 0);
                  },
                  savingPointWithKeys(kFullKey), 7});

  // Internal calibration (hidden "内部校准"): A's channel 0 typed. B silent:
  // its boxes hold nothing, the write refuses them.
  const Step setInternal = [](SerialChangeWindow& w) {
    typeInto(w.f().txt_LeiCkeck[0], 333);
    w.f().Cmd_LeiCheck->click();
  };
  rows.push_back({"InternalCalibration", kFewerChannels, setInternal, clicking(&F::Cmd_LeiCheck), 61});
  rows.push_back({"InternalCalibration", kFewerChannels, setInternal, clicking(&F::Cmd_LeiCheck), 61, true, 62});

  // IO protection and run/stop: A's switched by a click, B's as it reports them.
  rows.push_back({"IoProtection", kFewerChannels, clicking(&F::Cmd_Wtite_Temprature),
                  clicking(&F::Cmd_Wtite_Temprature), 60});
  rows.push_back({"RunStop", kFewerChannels, clicking(&F::bt_RunStop), clicking(&F::bt_RunStop), 49});

  // Profibus: A's switched on by a click. B silent: the box shows nothing
  // of B's.
  rows.push_back({"Profibus", kFewerChannels, clickProfibus, clickProfibus, 80});
  rows.push_back({"Profibus", kFewerChannels, clickProfibus, clickProfibus, 80, false, 79});

  // Writes between two devices of one model, as the restart after a
  // firmware upgrade finds them.
  rows.push_back({"SetParameters", kSameModel, setParameters, clicking(&F::cmdSetPara), 4});
  rows.push_back({"AqCalibration", kSameModel, setAqCalibration, clicking(&F::bt_AQAdjust), 10});
  rows.push_back({"AqAsDq",
                  {"NYT1800toNYT1800", [] { return withAqTypes(nyt1800(1), {2, 2}); },
                   [] { return withAqTypes(nyt1800(2), {2, 2}); }},
                  clicking(&F::cmdDQ3, 1), clicking(&F::cmdDQ3, 1), 41});
  rows.push_back({"Engineering", kSameModel, setEngineering, clicking(&F::cmdWriteprj), 17, true, 18});
  rows.push_back({"MacManual", kSameModel, setMac, manualMac, 36, false, 37});

  // B's system information unanswered: no model of B's is applied, and
  // no write may go in the layout of A's model, which the restart after an
  // upgrade would otherwise keep. The clock B reported, the IO protection
  // and Profibus go without a model, as in a program that only saw B.
  const size_t withModel = rows.size();
  for (size_t k = 0; k < withModel; ++k) {
    const ChangeRow& row = rows[k];
    if (row.pair.name != kFewerChannels.name || row.silentRead || row.interrupted) continue;
    ChangeRow unknown = row;
    unknown.silentRead = 1;
    const std::string write = row.write;
    unknown.refused = write != "Clock" && write != "IoProtection" && write != "Profibus";
    rows.push_back(unknown);
  }

  // Each row on both roads.
  std::vector<ChangeRow> both;
  for (const ChangeRow& row : rows)
    for (const Road road : {Road::StopAndStart, Road::UpgradeRestart}) {
      both.push_back(row);
      both.back().road = road;
    }
  return both;
}

// ---------------------------------------------------------------- runs

// What B received for the click, and the boxes the operator read.
struct Received {
  QList<QByteArray> frames;
  QStringList boxes;
};

QString codesOf(const QList<QByteArray>& frames) {
  QStringList codes;
  for (const QByteArray& f : frames) codes << QString::number(f.size() > 2 ? static_cast<uint8_t>(f[2]) : -1);
  return codes.join(QLatin1Char(' '));
}

bool sends(const QList<QByteArray>& frames, int code) {
  for (const QByteArray& f : frames)
    if (f.size() > 2 && static_cast<uint8_t>(f[2]) == code) return true;
  return false;
}

// The road from A's connection to a new start: "通信停止" and "通信开始", or
// the upgrade's restart of communication.
void takeRoad(SerialChangeWindow& w, Road road) {
  if (road == Road::StopAndStart) {
    w.f().cmdStop_Click();
    w.f().StartRun_Click();
  } else {
    w.root().productionRun().continueUpgrade(UpgradeStep::RestartCommunication);
  }
}

class SerialDeviceChange : public ::testing::TestWithParam<ChangeRow> {
 public:
  // B as the row makes it, leaving its silent read unanswered.
  sim::DeviceModel deviceB() {
    sim::DeviceModel b = GetParam().pair.b();
    if (const int code = GetParam().silentRead)
      b.setSerialHandler(code, [](sim::DeviceModel&, const QByteArray&) { return std::optional<QByteArray>(); });
    return b;
  }

  // The click on B, its writes run with B answering.
  static Received clickOn(SerialChangeWindow& w, sim::DeviceModel& b, const Step& click) {
    const qsizetype from = w.port->written.size();
    w.dialogs().transcript.clear();
    click(w);
    EXPECT_TRUE(w.runStack(b));
    return {w.port->written.mid(from), w.dialogs().texts()};
  }

  // Run 1: A, its values put in by the operator, the road, B.
  void acrossTheChange(Received& received) {
    const ChangeRow& row = GetParam();
    SerialChangeWindow w;
    sim::DeviceModel a = row.pair.a();
    ASSERT_TRUE(w.start(a));
    const qsizetype from = w.port->written.size();
    row.onA(w);
    if (row.interrupted) {
      ASSERT_TRUE(w.runUntilSent(a, row.code)) << "A received " << codesOf(w.port->written.mid(from)).toStdString();
    } else {
      ASSERT_TRUE(w.runStack(a));
      ASSERT_TRUE(sends(w.port->written.mid(from), row.code))
          << "A received " << codesOf(w.port->written.mid(from)).toStdString();
      // A's connection runs: one poll more.
      w.answerTop(a);
    }

    sim::DeviceModel b = deviceB();
    takeRoad(w, row.road);
    ASSERT_TRUE(w.firstPoll(b));
    received = clickOn(w, b, row.click);
  }

  // Run 2: only B.
  void onlyB(Received& received) {
    SerialChangeWindow w;
    sim::DeviceModel b = deviceB();
    ASSERT_TRUE(w.start(b));
    received = clickOn(w, b, GetParam().click);
  }
};

::testing::AssertionResult sameRequests(const Received& changed, const Received& only) {
  const qsizetype n = std::max(changed.frames.size(), only.frames.size());
  for (qsizetype k = 0; k < n; ++k) {
    const QByteArray one = changed.frames.value(k), two = only.frames.value(k);
    if (one == two) continue;
    return ::testing::AssertionFailure()
           << "request " << k << " differs\n  after the change: " << one.toHex(' ').toStdString()
           << "\n  B only:           " << two.toHex(' ').toStdString() << "\n  codes after the change: "
           << codesOf(changed.frames).toStdString() << "\n  codes B only:           "
           << codesOf(only.frames).toStdString();
  }
  return ::testing::AssertionSuccess();
}

TEST_P(SerialDeviceChange, BReceivesWhatItReceivesWhenItIsTheOnlyDeviceConnected) {
  Received changed, only;
  ASSERT_NO_FATAL_FAILURE(onlyB(only));
  // The reference run does what the row says of it.
  EXPECT_EQ(sends(only.frames, GetParam().code), !GetParam().refused) << codesOf(only.frames).toStdString();
  ASSERT_NO_FATAL_FAILURE(acrossTheChange(changed));
  EXPECT_TRUE(sameRequests(changed, only));
  EXPECT_EQ(changed.boxes.join(QLatin1Char('\n')).toStdString(), only.boxes.join(QLatin1Char('\n')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Writes, SerialDeviceChange, ::testing::ValuesIn(writesOnTheSerialLine()),
                         [](const ::testing::TestParamInfo<ChangeRow>& info) { return info.param.name(); });

// ---------------------------------------------------------------- the window a road leaves

// Device A (fewer-channel pair) with the operator's values of every write
// above put into the window and written, then the operator's own choices
// (port, model text, files, restore selection, modes); then every device
// value of the window and every field of the device's state is given one
// the loaded program does not hold, and one step of a road is taken:
// "通信停止"; "通信停止" and "通信开始"; or "通信开始" again while A's
// connection runs. Compared, before anything answers, with a window fresh
// from its load that started with nothing answering and took the same
// step: the window's device values and
// the device's state are the same, the model applied among them; the
// operator's choices are those made before the step, but for what the
// step sets itself (the stop empties the model text, shows the
// temperatures and hides the progress; every step writes the status line
// and the counters).
struct RoadStep {
  const char* name;
  bool stop;
  bool start;
};

const RoadStep kRoadSteps[] = {{"Stop", true, false}, {"StopStart", true, true}, {"UpgradeRestart", false, true}};

void PrintTo(const RoadStep& step, std::ostream* os) { *os << step.name; }

QString operatorsControlsTheStepSets(const RoadStep& step) {
  const QString every = QStringLiteral("^(Text2|Text3|Text4|NowDis)$");
  return step.stop ? QStringLiteral("^(Text2|Text3|Text4|NowDis|txtDeviceType|Option[123]|ProgressBar|lb_ProgProc)$")
                   : every;
}

struct WindowAfterStep {
  WindowValues values;
  WindowValues operators;
  DeviceState device;
};

WindowAfterStep takeStep(SerialChangeWindow& w, const RoadStep& step) {
  if (step.stop) w.f().cmdStop_Click();
  if (step.start && step.stop) w.f().StartRun_Click();
  if (step.start && !step.stop) w.root().productionRun().continueUpgrade(UpgradeStep::RestartCommunication);
  return {windowValues(w.f()), operatorsValues(w.f()), w.device};
}

class SerialRoadForgets : public ::testing::TestWithParam<RoadStep> {};

TEST_P(SerialRoadForgets, NothingOfTheDeviceBeforeStaysInTheWindowOrTheStateAndTheOperatorsChoicesDo) {
  const RoadStep& step = GetParam();
  WindowAfterStep afterA;
  WindowValues chosen;
  DeviceState before;
  {
    SerialChangeWindow w;
    sim::DeviceModel a = kFewerChannels.a();
    ASSERT_TRUE(w.start(a));
    for (const ChangeRow& row : writesOnTheSerialLine()) {
      if (row.pair.name != kFewerChannels.name || row.road != Road::StopAndStart || row.silentRead ||
          row.interrupted)
        continue;
      row.onA(w);
      ASSERT_TRUE(w.runStack(a)) << row.name();
    }
    makeTheOperatorsChoices(w.f());
    // A model without a code of its own: the start sends the code last set.
    w.f().txtDeviceType->setEditText(QStringLiteral("WQ170"));
    ASSERT_TRUE(w.runStack(a));
    giveEveryDeviceControlAValue(w.f());
    giveEveryFieldAValue(w.device);
    chosen = operatorsValues(w.f());
    before = w.device;
    afterA = takeStep(w, step);
  }
  SerialChangeWindow fresh;
  fresh.f().StartRun_Click();
  const WindowAfterStep loaded = takeStep(fresh, step);
  EXPECT_EQ(valuesLeft(afterA.values, loaded.values), "");
  EXPECT_EQ(valuesLeft(afterA.operators, chosen, operatorsControlsTheStepSets(step)), "");
  EXPECT_EQ(areasLeft(afterA.device, loadedStateKeeping(loaded.device, before, step.stop)), "");
}

INSTANTIATE_TEST_SUITE_P(Roads, SerialRoadForgets, ::testing::ValuesIn(kRoadSteps),
                         [](const ::testing::TestParamInfo<RoadStep>& info) { return info.param.name; });

// A zero calibration begun on A (F8) and left open calibrates A's channels:
// on B after either road, F2 saves nothing and asks nothing, as on a
// program that only saw B.
TEST(SerialZeroCalibration, ACalibrationBegunOnTheDeviceBeforeEndsWithIt) {
  for (const RoadStep& step : kRoadSteps) {
    if (!step.start) continue;  // F2 needs a device connected
    SCOPED_TRACE(step.name);
    SerialChangeWindow w;
    sim::DeviceModel a = kFewerChannels.a();
    sim::DeviceModel b = kFewerChannels.b();
    ASSERT_TRUE(w.start(a));
    w.f().Form_KeyUp(kZeroKey, 0);
    ASSERT_EQ(w.device.ZfMode, 1);
    if (step.stop) w.f().cmdStop_Click();
    if (step.stop)
      w.f().StartRun_Click();
    else
      w.root().productionRun().continueUpgrade(UpgradeStep::RestartCommunication);
    ASSERT_TRUE(w.firstPoll(b));
    const qsizetype from = w.port->written.size();
    w.dialogs().transcript.clear();
    w.f().Form_KeyUp(kSaveKey, 0);
    EXPECT_TRUE(w.runStack(b));
    EXPECT_FALSE(sends(w.port->written.mid(from), 6)) << codesOf(w.port->written.mid(from)).toStdString();
    EXPECT_EQ(w.dialogs().texts(), QStringList());
  }
}

}  // namespace
}  // namespace qlnf::test::device_change_serial

