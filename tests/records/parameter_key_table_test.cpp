/*
 * Tests the table that maps mirror-file keys to snapshot fields. matchParameterKey finds a row and
 * channel number for a key, readParameterKey parses a value into a ParameterRead, a row's write
 * turns values back into text, and keyTaken uses a KeyDevice to decide whether a key applies. The
 * round-trip test sends every line mirrorFileLines produces for a fully filled snapshot through
 * match, read and write. The other tests fix the order of filled fields, the refusal numbers, and
 * the channel and device limits on taking a key.
 */
#include <gtest/gtest.h>

#include "common/list_texts.h"
#include "records/mirror_content.h"
#include "records/parameter_key_table.h"
#include "records/texts.h"

using namespace qlnf;

using qlnf::test::u;

namespace {

// Three ports, AI with an extra range and mixed kinds, two AQ channels with
// results: every group of the file, each value distinct where it can be.
ParameterSnapshot everyGroup() {
  ParameterSnapshot s;
  s.serialNumber = u("WQ10012030500123");
  s.hardwareNumber = u("H2");
  s.series = u("0123");
  s.version = u("V2.1");
  s.moduleAddress = u("1");
  s.hardAddress = u(" 3 ");
  s.innerVersion = u("9");
  s.deviceId = u("7");
  s.pdTag = u("WQ1001-A");
  s.modelText = u("WQ1001");
  s.deviceTypeCode = 5;
  s.ip = {u("192"), u("168"), u("8"), u("20")};
  s.mac = {u("0"), u("1A"), u("2B"), u("3C"), u("4D"), u("E3")};
  s.serialPortCount = 3;
  for (int p = 0; p < 3; ++p) {
    const QString n = QString::number(p);
    s.ports[p] = {u("无校验") + n, u("8位") + n, u("1位") + n, u("9600bps") + n, u("IO") + n, u("从") + n,
                  u("e") + n,      u("c") + n,   u("w") + n,   u("k") + n};
  }
  s.batteryVoltage = u("3.3");
  s.stbWidth = u("4");
  s.coldJunction = u("NO");
  s.adFilter = u("不滤波");
  s.conversionRate = u("101.1Hz 90/105ms");
  s.diDebounce = u("10");
  s.ioProtection = 1;
  s.productionDate = QDate(2012, 3, 5);
  s.productionTime = QTime(9, 5, 30);
  s.udpPort = u("12000");
  s.scanControl = u("5");
  s.scanInterval = u("6");
  // With the highest AI index at 12, an extra range starting at 13 with three channels covers
  // channels 13 to 15. These are the channels whose by-kind keys keyTaken rejects below.
  s.aiMaxIndex = 12;
  s.extraAiStart = 13;
  s.extraAiCount = 3;
  for (int n = 0; n < 16; ++n) {
    const QString t = QString::number(n);
    s.sensor[n] = {n == 0 ? 13 : 1, sensorTypeList().at(n == 0 ? 13 : 1)};  // PT100, then voltage kinds
    s.aiEngineering[n] = u("e") + t;
    s.aiLive[n] = u("l") + t;
    s.aiZero[n] = QString::number(1000 + n);  // read as numbers too
    s.aiFull[n] = QString::number(2000 + n);
    s.aiEnabled[n] = n % 2 ? u("Disabled") : u("Enabled");
    // The four by-kind tables get different numbers per channel, from 100+n to 400+n, so a by-kind
    // row that writes from the wrong table changes the text.
    s.voltageZero[n] = 100 + n, s.voltageFull[n] = 200 + n, s.currentZero[n] = 300 + n, s.currentFull[n] = 400 + n;
    s.aqCurrent[n] = u("a") + t;
    s.aqVoltage[n] = u("v") + t;
  }
  // The internal, upper-alarm and lower-alarm tables hold 13 entries each, for channels 0 to 12.
  for (int n = 0; n < 13; ++n) {
    s.aiInternal[n] = u("i") + QString::number(n);
    s.aiUpperAlarm[n] = u("u") + QString::number(n);
    s.aiLowerAlarm[n] = u("d") + QString::number(n);
  }
  s.aiZeroFullReference = 11056;
  s.aqMaxIndex = 1;
  s.aqType = {u("电流输出"), u("开关量输出")};
  s.aqEngineering = {u("1"), u("2")};
  // Point p gets a result only on channel p % 2, for example point 3 on channel 1 as "3.5". This
  // gives both AQ channels results and gives each point exactly one.
  for (int point = 0; point < 8; ++point) s.aqVerify[point][point % 2] = QString::number(point) + u(".5");
  return s;
}

}  // namespace

// Each line the mirror file writes reads back through the same row, and
// that row writes the value it read exactly as it stood: a row that reads
// into one field and writes from another shows here. The by-kind tables are
// written for the extra channels 13 to 15, which no import takes.
TEST(ParameterKeyTable, EveryWrittenLineReadsBackThroughItsRowToTheSameValue) {
  const ParameterSnapshot s = everyGroup();
  // KeyDevice takes the port count, the highest AI index and the highest AQ index, in that order.
  const KeyDevice device{s.serialPortCount, s.aiMaxIndex, s.aqMaxIndex};
  int lines = 0, untaken = 0;
  for (const ParameterRecord& line : mirrorFileLines(s)) {
    // Group lines carry no field, so they are skipped before counting.
    if (line.key == u("换行符")) continue;
    SCOPED_TRACE(line.key.toStdString() + " = " + line.value.toStdString());
    ++lines;
    const KeyMatch match = matchParameterKey(line.key);
    ASSERT_NE(match.row, nullptr);
    // The only lines allowed to go untaken are by-kind keys for channels 13 and up. Every other
    // written line must apply to this device.
    if (!keyTaken(match, device)) {
      ++untaken;
      EXPECT_GE(match.n, 13);
      EXPECT_TRUE(line.key.contains(u("型")));
    }
    EXPECT_FALSE(match.row->commandLineOnly);
    const ParameterRead read = readParameterKey(match, line.value);
    EXPECT_FALSE(read.refusal.has_value());
    EXPECT_FALSE(read.filled.empty());
    ASSERT_TRUE(match.row->write);
    // Writing back the values the read produced, for the same channel, must give exactly the text
    // that was read.
    EXPECT_EQ(match.row->write(read.values, match.n), line.value);
  }
  EXPECT_GT(lines, 300);
  // Three extra channels times six by-kind keys each give the 18 untaken lines.
  EXPECT_EQ(untaken, 3 * 6);
}

struct ReadCase {
  const char* key;
  const char* value;
  std::vector<KeySlot> filled;
  int refusal;  // the error number, 0 for none
  // Optional extra assertions on the ParameterRead. An empty function is skipped.
  std::function<void(const ParameterRead&)> check = {};
};

// A read fills its fields in order and keeps those filled before a refusal,
// which the window then still shows.
TEST(ParameterKeyTable, AReadFillsItsFieldsInOrderAndKeepsThoseBeforeARefusal) {
  using F = KeyField;
  // A refusal keeps the slots filled before it. The short IP fills three octets and then gives
  // error 9, and the non-numeric AI full scale fills its slot and then gives 13. A date or time
  // refusal fills nothing. MAC parts beyond six are ignored without a refusal.
  const std::vector<ReadCase> cases = {
      {"IP地址", "10.1.2.3", {{F::Ip, 0}, {F::Ip, 1}, {F::Ip, 2}, {F::Ip, 3}}, 0,
       [](const ParameterRead& r) { EXPECT_EQ(r.values.ip[3], u("3")); }},
      {"IP地址", "10.1.7", {{F::Ip, 0}, {F::Ip, 1}, {F::Ip, 2}}, 9},
      {"MAC地址", "a-b-c-d-e-f-g", {{F::Mac, 0}, {F::Mac, 1}, {F::Mac, 2}, {F::Mac, 3}, {F::Mac, 4}, {F::Mac, 5}}, 0},
      {"3路AI通道满度", "abc", {{F::AiFull, 3}}, 13},
      {"3路AI通道零点", "1234", {{F::AiZero, 3}, {F::AiZeroBothKinds, 3}}, 0,
       [](const ParameterRead& r) {
         // One zero value fills both the voltage and the current zero tables for the channel,
         // which is why the AiZeroBothKinds slot follows.
         EXPECT_EQ(r.values.voltageZero[3], 1234);
         EXPECT_EQ(r.values.currentZero[3], 1234);
       }},
      {"1号AQ通道满度的电流值", "20", {{F::AqCurrent, 9}}, 0},
      {"生产时间 年月日", "2024-2-30", {}, 380},
      {"生产时间 时分秒", "9-5", {}, 13},
      {"IO保护值", "true", {{F::IoProtection, 0}}, 0,
       [](const ParameterRead& r) { EXPECT_EQ(r.values.ioProtection, 0); }},
      {"3路AI通道是否有效", "disabled", {{F::AiEnabled, 3}}, 0,
       [](const ParameterRead& r) { EXPECT_EQ(r.values.aiEnabled[3], u("Enabled")); }},
      {"部门编号", "010", {{F::DepartmentNumber, 0}}, 0,
       [](const ParameterRead& r) { EXPECT_EQ(r.order.departmentNumber, u("10")); }},
      {"从设备最大等待时间", "50", {{F::PortWaitTime, 0}}, 0},
      {"1号AI通道自动验证10V电压值", "9.99", {{F::AqVerify10V, 1}}, 0,
       [](const ParameterRead& r) { EXPECT_EQ(r.values.aqVerify[4][1], u("9.99")); }},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    const KeyMatch match = matchParameterKey(u(c.key));
    ASSERT_NE(match.row, nullptr);
    const ParameterRead read = readParameterKey(match, u(c.value));
    // Sizes are compared first so the loop below cannot index past either vector.
    ASSERT_EQ(read.filled.size(), c.filled.size());
    for (size_t i = 0; i < c.filled.size(); ++i) {
      EXPECT_EQ(read.filled[i].field, c.filled[i].field);
      EXPECT_EQ(read.filled[i].index, c.filled[i].index);
    }
    // number() gives the refusal's error number, and 0 stands for no refusal in these cases.
    EXPECT_EQ(read.refusal ? read.refusal->number() : 0, c.refusal);
    if (c.check) c.check(read);
  }
}

struct TakenCase {
  const char* key;
  KeyDevice device;
  bool taken;
};

TEST(ParameterKeyTable, AKeyIsTakenOnlyWithinItsNumbersAndWhatTheDeviceHas) {
  // none has no ports and no AI or AQ, shown by -1 as the highest index. full has three ports, AI
  // 0 to 12 and AQ 0 to 7.
  const KeyDevice none{0, -1, -1}, full{3, 12, 7};
  // Port numbers start at 0, so 1号 needs two ports and 3号 is out of range with three. 电池电压 needs
  // some AI, while DI防抖时间 and 从设备最大错误次数 are taken with none. By-kind keys are taken up to channel
  // 12 whatever the device, but not at 13 or for the PT100 kind. A leading zero, an out-of-range
  // number, a missing number and an unknown key are not taken.
  const std::vector<TakenCase> cases = {
      {"1号串口波特率", {1, -1, -1}, false},
      {"1号串口波特率", {2, -1, -1}, true},
      {"3号串口波特率", full, false},
      {"电池电压", none, false},
      {"电池电压", {0, 0, -1}, true},
      {"DI防抖时间", none, true},
      {"从设备最大错误次数", none, true},
      {"13路AI通道0~5V型零点", full, false},
      {"12路AI通道0~5V型零点", none, true},
      {"2路AI通道PT100型零点", full, false},
      {"15路AI通道类型", none, true},
      {"13路AI内部校准值", full, false},
      {"2号AQ通道自动验证10V电压值", {0, -1, 1}, false},
      {"1号AI通道自动验证10V电压值", {0, -1, 1}, true},
      {"8号AQ通道类型", full, false},
      {"03路AI实时值", full, false},
      {"100路AI实时值", full, false},
      {"路AI实时值", full, false},
      {"no such key", full, false},
  };
  for (const TakenCase& c : cases) {
    SCOPED_TRACE(c.key);
    // A failed match is passed straight in, and keyTaken must answer false for it.
    EXPECT_EQ(keyTaken(matchParameterKey(u(c.key)), c.device), c.taken);
  }
}
