/*
 * Turns a ParameterSnapshot into the bytes of a mirror file and reads such files back.
 * mirrorFileBytes writes one "key€value|" line per parameter, with "~" lines between groups; the
 * expected bytes are built by fileOf. mirrorFileLines gives the records before encoding, and
 * mixedKindsPresent decides the by-kind calibration rows and the reference row. A value that could
 * not be read back refuses the whole file and names its key. mirrorFileName adds .txt when the
 * name has no extension, and readMirrorFile returns a file's records or the reason it read
 * nothing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/codec.h"
#include "common/list_texts.h"
#include "records/mirror_content.h"
#include "records/parameter_snapshot.h"
#include "records/texts.h"

using namespace qlnf;

using qlnf::test::u;

namespace {

// The file as the test expects it: one entry per line, "~" for a group line.
QByteArray fileOf(std::initializer_list<const char*> lines) {
  QString text;
  // Every line, the last one included, ends in CRLF, and toAnsi encodes the whole text at once.
  for (const char* l : lines) text += u(l) + u("\r\n");
  return toAnsi(text);
}

// Pairs an index with the text sensorTypeList shows at it; channel-type rows print that text, for
// example 13 as "PT100".
ShownEntry sensorEntry(int index) { return {index, sensorTypeList().at(index)}; }

// A device without AI and AQ channels and with one serial port.
ParameterSnapshot plainDevice() {
  // Rows the snapshot has no field for are expected as 0: hardware version, internal version, STB
  // width and both recovery-scan keys.
  ParameterSnapshot s;
  s.serialNumber = u("WQ10012030500123");
  s.series = u("0123");
  s.version = u("V2.1");
  s.moduleAddress = u("1");
  // The spaces of " 3 " stay in the file ("硬地址€ 3 |"), while the AI live value " 12.5 " of the
  // next test is written trimmed.
  s.hardAddress = u(" 3 ");
  s.deviceId = u("7");
  s.pdTag = u("WQ1001-A");
  s.modelText = u("WQ1001");
  s.deviceTypeCode = 5;
  s.ip = {u("192"), u("168"), u("8"), u("20")};
  s.mac = {u("0"), u("1A"), u("2B"), u("3C"), u("4D"), u("E3")};
  s.serialPortCount = 1;
  s.ports[0] = {u("无校验"), u("8位"), u("1位"), u("9600bps"), u("ModbusRTU"), u("从"),
                u("0"),      u("20"),  u("100"), u("8")};
  s.batteryVoltage = u("3.3");
  s.coldJunction = u("NO");
  s.adFilter = u("不滤波");
  s.conversionRate = u("101.1Hz 90/105ms");
  s.diDebounce = u("10");
  s.ioProtection = 1;
  // Date and time are written unpadded with dashes: 2012-3-5 and 9-5-30.
  s.productionDate = QDate(2012, 3, 5);
  s.productionTime = QTime(9, 5, 30);
  s.udpPort = u("12000");
  return s;
}

}  // namespace

TEST(MirrorContent, DeviceWithoutChannelsAndOnePortWritesRowsOneToThirtyThree) {
  const MirrorFileBytes file = mirrorFileBytes(plainDevice());
  ASSERT_FALSE(file.refused());
  EXPECT_EQ(file.bytes, fileOf({
      "设备序列号€WQ10012030500123|", "硬件版号€0|", "序列号€0123|", "版本号€V2.1|", "模块地址€1|", "硬地址€ 3 |",
      "内部版本号€0|", "DeviceID号€7|", "PD_Tag标识€WQ1001-A|", "~",
      "0段IP地址€192|", "1段IP地址€168|", "2段IP地址€8|", "3段IP地址€20|", "~",
      "0段MAC地址€0|", "1段MAC地址€1A|", "2段MAC地址€2B|", "3段MAC地址€3C|", "4段MAC地址€4D|", "5段MAC地址€E3|", "~",
      "0号串口检验位€无校验|", "0号串口数据位€8位|", "0号串口停止位€1位|", "0号串口波特率€9600bps|",
      "0号串口通讯协议€ModbusRTU|", "0号串口主从模式€从|", "0号串口错误数€0|", "0号串口通讯间隔€20|",
      "0号串口等待时间€100|", "0号串口数据包间隔€8|", "~",
      "电池电压€3.3|", "STB宽度€0|", "温度补偿€NO|", "IO保护值€1|", "滤波方式€不滤波|", "转换速率€101.1Hz 90/105ms|",
      "DI防抖时间€10|", "~",
      "生产时间 年月日€2012-3-5|", "生产时间 时分秒€9-5-30|", "~",
      "UDP端口€12000|", "从设备自恢复扫描控制字€0|", "从设备自恢复扫描时间间隔€0|", "~",
  }));
  // No BOM: the file begins with the serial-number key.
  EXPECT_EQ(file.bytes.left(2), QByteArray("\xC9\xE8"));
}

TEST(MirrorContent, AiWithExtraRangeMixedKindsAndPt100AqWithResultsThreePorts) {
  ParameterSnapshot s = plainDevice();
  s.serialPortCount = 3;
  s.ports[1] = {u("奇校验"), u("7位"), u("2位"), u("2Mbps"), u("IO"), u("主"), u("1"), u("2"), u("3"), u("2")};
  // Empty values of port 2 are written as 0, as in "2号串口错误数€0".
  s.ports[2] = {u("Mark校验"), u("8位"), u("1位"), u("1M bps"), u("MPI"), u("从"), u(""), u(""), u(""), u("")};
  // Without a conversion rate the 转换速率 row is left out of its group.
  s.conversionRate.reset();  // neither rate box visible
  // AI rows cover channels 0 and 1, plus the extra range starting at 13 with one channel, so
  // channel 13 follows channel 1.
  s.aiMaxIndex = 1;
  s.extraAiStart = 13;
  s.extraAiCount = 1;
  s.sensor[0] = sensorEntry(13);  // PT100
  s.sensor[1] = sensorEntry(1);   // V: a voltage kind, so mixed kinds
  s.sensor[13] = sensorEntry(12); // K
  s.aiEngineering[0] = u("e0"), s.aiEngineering[1] = u("e1"), s.aiEngineering[13] = u("e13");
  s.aiInternal[0] = u("i0"), s.aiInternal[1] = u("i1");
  // The live values are trimmed; channel 1 has none and is written as 0.
  s.aiLive[0] = u(" 12.5 "), s.aiLive[13] = u("-3");
  s.aiZero = {u("z0"), u("z1")}, s.aiZero[13] = u("z13");
  s.aiFull = {u("f0"), u("11056")}, s.aiFull[13] = u("f13");
  // The voltage rows follow each channel's kind: channel 0 (PT100) gets PT100 rows and channels 1
  // and 13 get 0~5V rows. The 0~10V rows then repeat the same numbers for all three, and -1 is
  // written as it is.
  s.voltageZero[0] = 100, s.voltageZero[1] = 200, s.voltageZero[13] = -1;
  s.voltageFull[0] = 300, s.voltageFull[1] = 400, s.voltageFull[13] = -1;
  s.currentZero[0] = 5, s.currentZero[1] = 6, s.currentZero[13] = 7;
  s.currentFull[0] = 8, s.currentFull[1] = 9, s.currentFull[13] = 10;
  // Mixed kinds are present, so the reference gets its own row.
  s.aiZeroFullReference = 11056;
  s.aiEnabled = {u("Enabled"), u("Disabled")}, s.aiEnabled[13] = u("Enabled");
  // Alarm rows cover only the plain range 0 to aiMaxIndex, and an empty alarm is written as 0.
  s.aiUpperAlarm = {u("90"), u("")};
  s.aiLowerAlarm = {u("-10"), u("")};
  s.aqMaxIndex = 1;
  s.aqType = {u("电流输出"), u("开关量输出")};
  // Indexes 8 and 9 hold the full-scale values of channels 0 and 1, after the zero values at 0 and
  // 1.
  s.aqCurrent = {u("4.000"), u("4.001")}, s.aqCurrent[8] = u("20.000"), s.aqCurrent[9] = u("20.001");
  s.aqVoltage = {u(""), u("0.002")}, s.aqVoltage[8] = u("10.000"), s.aqVoltage[9] = u("10.001");
  s.aqEngineering = {u("1"), u("2")};
  // aqVerify is indexed by check, then channel. Each non-empty result up to aqMaxIndex becomes a
  // group of its own, in order of check.
  s.aqVerify[0][1] = u("0.012");    // 0 mA, channel 1
  s.aqVerify[7][0] = u("23.998");   // DQ high, channel 0
  s.aqVerify[3][2] = u("9.999");    // beyond AqMaxIndex: not written

  const MirrorFileBytes file = mirrorFileBytes(s);
  ASSERT_FALSE(file.refused());
  EXPECT_EQ(file.bytes, fileOf({
      "设备序列号€WQ10012030500123|", "硬件版号€0|", "序列号€0123|", "版本号€V2.1|", "模块地址€1|", "硬地址€ 3 |",
      "内部版本号€0|", "DeviceID号€7|", "PD_Tag标识€WQ1001-A|", "~",
      "0段IP地址€192|", "1段IP地址€168|", "2段IP地址€8|", "3段IP地址€20|", "~",
      "0段MAC地址€0|", "1段MAC地址€1A|", "2段MAC地址€2B|", "3段MAC地址€3C|", "4段MAC地址€4D|", "5段MAC地址€E3|", "~",
      "0号串口检验位€无校验|", "0号串口数据位€8位|", "0号串口停止位€1位|", "0号串口波特率€9600bps|",
      "0号串口通讯协议€ModbusRTU|", "0号串口主从模式€从|", "0号串口错误数€0|", "0号串口通讯间隔€20|",
      "0号串口等待时间€100|", "0号串口数据包间隔€8|", "~",
      "1号串口检验位€奇校验|", "1号串口数据位€7位|", "1号串口停止位€2位|", "1号串口波特率€2Mbps|",
      "1号串口通讯协议€IO|", "1号串口主从模式€主|", "1号串口错误数€1|", "1号串口通讯间隔€2|",
      "1号串口等待时间€3|", "1号串口数据包间隔€2|", "~",
      "2号串口检验位€Mark校验|", "2号串口数据位€8位|", "2号串口停止位€1位|", "2号串口波特率€1M bps|",
      "2号串口通讯协议€MPI|", "2号串口主从模式€从|", "2号串口错误数€0|", "2号串口通讯间隔€0|",
      "2号串口等待时间€0|", "2号串口数据包间隔€0|", "~",
      "电池电压€3.3|", "STB宽度€0|", "温度补偿€NO|", "IO保护值€1|", "滤波方式€不滤波|", "DI防抖时间€10|", "~",
      "生产时间 年月日€2012-3-5|", "生产时间 时分秒€9-5-30|", "~",
      "UDP端口€12000|", "从设备自恢复扫描控制字€0|", "从设备自恢复扫描时间间隔€0|", "~",
      "0路AI工程校准值€e0|", "1路AI工程校准值€e1|", "13路AI工程校准值€e13|", "~",
      "0路AI内部校准值€i0|", "1路AI内部校准值€i1|", "~",
      "0路AI实时值€12.5|", "1路AI实时值€0|", "13路AI实时值€-3|", "~",
      "0路AI通道零点€z0|", "1路AI通道零点€z1|", "13路AI通道零点€z13|", "~",
      "0路AI通道满度€f0|", "1路AI通道满度€11056|", "13路AI通道满度€f13|", "~",
      "0路AI通道PT100型零点€100|", "1路AI通道0~5V型零点€200|", "13路AI通道0~5V型零点€-1|", "~",
      "0路AI通道PT100型满度€300|", "1路AI通道0~5V型满度€400|", "13路AI通道0~5V型满度€-1|", "~",
      "0路AI通道0~10V型零点€100|", "1路AI通道0~10V型零点€200|", "13路AI通道0~10V型零点€-1|", "~",
      "0路AI通道0~10V型满度€300|", "1路AI通道0~10V型满度€400|", "13路AI通道0~10V型满度€-1|", "~",
      "0路AI通道0~20mA型零点€5|", "1路AI通道0~20mA型零点€6|", "13路AI通道0~20mA型零点€7|", "~",
      "0路AI通道0~20mA型满度€8|", "1路AI通道0~20mA型满度€9|", "13路AI通道0~20mA型满度€10|", "~",
      "AI零点满度基准值€11056|", "~",
      "0路AI通道类型€PT100|", "1路AI通道类型€V|", "13路AI通道类型€K|", "~",
      "0路AI通道是否有效€Enabled|", "1路AI通道是否有效€Disabled|", "13路AI通道是否有效€Enabled|", "~",
      "0路AI上限报警值€90|", "1路AI上限报警值€0|", "~",
      "0路AI下限报警值€-10|", "1路AI下限报警值€0|", "~",
      "0号AQ通道类型€电流输出|", "1号AQ通道类型€开关量输出|", "~",
      "0号AQ通道零点的电流值€4.000|", "1号AQ通道零点的电流值€4.001|", "~",
      "0号AQ通道满度的电流值€20.000|", "1号AQ通道满度的电流值€20.001|", "~",
      "0号AQ通道零点的电压值€0|", "1号AQ通道零点的电压值€0.002|", "~",
      "0号AQ通道满度的电压值€10.000|", "1号AQ通道满度的电压值€10.001|", "~",
      "0号AQ通道工程校准值€1|", "1号AQ通道工程校准值€2|", "~",
      "1号AQ通道自动验证0mA电流值€0.012|", "~",
      "0号AQ通道自动验证DQ高值€23.998|", "~",
  }));
}

TEST(MirrorContent, MixedKindBlockFollowsTheSensorTypesModelAndDeviceType) {
  const struct {
    const char* name;
    const char* model;
    int deviceType;
    // The tails are channel 0's by-kind keys without the leading digit, in the order written.
    // reference tells whether AI零点满度基准值 is written.
    std::vector<int> sensors;  // channels 0.. of the plain range (AiMaxIndex = size - 1)
    int extraSensor;           // sensor of extra channel 12, -1 none
    std::vector<const char*> tails;  // the by-kind keys of channel 0, then whether the reference is written
    bool reference;
  } cases[] = {
      {"PT100 and thermocouples only", "WQ1001", 5, {13, 12}, -1, {}, false},
      {"a current kind", "WQ1001", 5, {13, 25}, -1,
       {"路AI通道PT100型零点", "路AI通道PT100型满度", "路AI通道0~10V型零点", "路AI通道0~10V型满度",
        "路AI通道0~20mA型零点", "路AI通道0~20mA型满度"}, true},
      {"device type 23 keeps rows 39, 40 and 45", "WQ1001", 23, {2, 12}, -1,
       {"路AI通道0~5V型零点", "路AI通道0~5V型满度"}, true},
      {"A/D alone on WQ100", "WQ100", 5, {0}, -1, {"路AI通道0~5V型零点", "路AI通道0~5V型满度", "路AI通道0~10V型零点",
        "路AI通道0~10V型满度", "路AI通道0~20mA型零点", "路AI通道0~20mA型满度"}, true},
      {"A/D elsewhere", "WQ1001", 5, {0}, -1, {}, false},
      {"a voltage kind in the extra range only", "WQ1001", 5, {12}, 1, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParameterSnapshot s = plainDevice();
    s.modelText = u(c.model);
    s.deviceTypeCode = static_cast<uint8_t>(c.deviceType);
    s.aiMaxIndex = static_cast<int>(c.sensors.size()) - 1;
    for (std::size_t n = 0; n < c.sensors.size(); ++n) s.sensor[n] = sensorEntry(c.sensors[n]);
    if (c.extraSensor >= 0) {
      s.extraAiStart = 12, s.extraAiCount = 1;
      s.sensor[12] = sensorEntry(c.extraSensor);
    }
    // mixedKindsPresent must agree with whether the reference row appears in the lines.
    EXPECT_EQ(mixedKindsPresent(s), c.reference);
    QStringList byKind;
    bool reference = false;
    for (const ParameterRecord& r : mirrorFileLines(s)) {
      // mid(1) drops the channel digit "0" so the key matches the expected tails.
      if (r.key.startsWith(u("0路AI通道")) && (r.key.contains(u("型零点")) || r.key.contains(u("型满度")))) byKind << r.key.mid(1);
      reference = reference || r.key == u("AI零点满度基准值");
    }
    QStringList expected;
    for (const char* t : c.tails) expected << u(t);
    EXPECT_EQ(byKind, expected);
    EXPECT_EQ(reference, c.reference);
  }
}

TEST(MirrorContent, AValueThatCannotComeBackRefusesTheWholeFile) {
  const struct {
    const char* value;
    bool refused;
  } cases[] = {
      {"a|b", true}, {"€", true}, {"1\r", true}, {"\n1", true}, {"😀", true}, {"ก", true},
      {"億亊個", false}, {"  ", false}, {"~x", false}, {"\t", false},
  };
  // Refused values contain the field or line separators, or characters the file's encoding cannot
  // hold; CJK text, blanks, a leading "~" and a tab pass.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ParameterSnapshot s = plainDevice();
    s.ports[0].waitTime = u(c.value);
    const MirrorFileBytes file = mirrorFileBytes(s);
    EXPECT_EQ(file.refused(), c.refused);
    // A refused file has no bytes, names the key of the offending value, and refusedValueMessage
    // quotes that key.
    if (c.refused) {
      EXPECT_EQ(file.refusedKey, u("0号串口等待时间"));
      EXPECT_TRUE(file.bytes.isEmpty());
      EXPECT_TRUE(refusedValueMessage(file.refusedKey).contains(file.refusedKey));
    } else {
      EXPECT_FALSE(file.bytes.isEmpty());
    }
  }
  // Keys of a group line carry no value to check; a verification result is checked as well.
  ParameterSnapshot s = plainDevice();
  // With aqMaxIndex 0, channel 0's verification results are written, so this one is checked and
  // its key named.
  s.aqMaxIndex = 0;
  s.aqVerify[5][0] = u("1|2");
  EXPECT_EQ(mirrorFileBytes(s).refusedKey, u("0号AQ通道自动验证20V电压值"));
}

TEST(MirrorContent, ANameWithoutExtensionGetsTxt) {
  const struct {
    const char* chosen;
    const char* file;
  } cases[] = {
      {"/m/WQ10012030500123", "/m/WQ10012030500123.txt"}, {"/m/a.txt", "/m/a.txt"}, {"/m/a.TXT", "/m/a.TXT"},
      {"/m/a.dat", "/m/a.dat"}, {"/m.d/a", "/m.d/a.txt"},
  };
  // Only a name without an extension gets .txt, keeping an existing extension's case. A dot in a
  // folder name such as "/m.d" does not count.
  for (const auto& c : cases) EXPECT_EQ(mirrorFileName(u(c.chosen)), u(c.file)) << c.chosen;
}

// A file is sized before it is read, decoded from code page 936 and cut into
// records; what is no file or too large is named, with nothing read.
TEST(MirrorContent, ReadingAFileGivesItsRecordsOrWhyNot) {
  auto put = [](const char* name, const QByteArray& bytes, qint64 size = -1) {
    QFile file(QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Resizing without writing gives a file of exactly the bound, or one byte above, without
    // building its content in memory.
    if (size >= 0) {
      EXPECT_TRUE(file.resize(size));
    }
    return file.fileName();
  };
  // A folder with a .txt name must still be reported as no file.
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("folder.txt")));
  using Refusal = MirrorFileRead::Refusal;
  const struct {
    const char* what;
    QString path;
    Refusal refusal;
    std::vector<ParameterRecord> records;
  } cases[] = {
      {"records", put("a.txt", fileOf({"模块地址€9|", "~", "DI防抖时间€44|"})), Refusal::None,
       {{u("模块地址"), u("9")}, {u("DI防抖时间"), u("44")}}},
      {"empty", put("empty.txt", {}), Refusal::None, {}},
      {"at the bound", put("bound.txt", {}, kMaxMirrorFileBytes), Refusal::None, {}},
      {"above the bound", put("huge.txt", {}, kMaxMirrorFileBytes + 1), Refusal::TooLarge, {}},
      {"missing", QStringLiteral("missing.txt"), Refusal::NotAFile, {}},
      {"a folder", QStringLiteral("folder.txt"), Refusal::NotAFile, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MirrorFileRead read = readMirrorFile(c.path);
    EXPECT_EQ(read.refusal, c.refusal);
    EXPECT_EQ(read.split.records, c.records);
    // Every case, refused ones and empty files included, reports a complete split.
    EXPECT_EQ(read.split.end, SplitEnd::Complete);
  }
}
