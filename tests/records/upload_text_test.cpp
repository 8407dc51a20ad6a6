/*
 * Tests how TransInfo turns a ProductionState and a ParameterSnapshot into upload text appended to
 * UploadParameterText. Order and staff lines come first, then identity, addresses, three port
 * groups, settings, channel tables and per-point verification results, each group closed by a "~"
 * line. Unset snapshot texts appear as 0, and the upload time comes from the QDateTime argument.
 */
#include <gtest/gtest.h>

#include "common/production_state.h"
#include "records/parameter_snapshot.h"
#include "records/texts.h"
#include "records/upload_text.h"

using namespace qlnf;

using qlnf::test::u;

namespace {

// A fixed time keeps the 上传时间 line predictable, written as 2024-01-02 03:04:05.
const QDateTime kUploadTime(QDate(2024, 1, 2), QTime(3, 4, 5));

ParameterSnapshot benchWindow() {
  ParameterSnapshot s;
  s.serialNumber = u("WQ10012030500123");
  s.series = u("0123");
  s.version = u("V2.1");
  s.moduleAddress = u("1");
  s.deviceId = u("7");
  s.pdTag = u("WQ1001-A");
  s.mainVersionText = u("2589");
  s.ip = {u("192"), u("168"), u("8"), u("20")};
  s.mac = {u("0"), u("1A"), u("2B"), u("3C"), u("4D"), u("E3")};
  s.serialPortCount = 1;  // the upload writes three ports all the same
  s.ports[0] = {u("无校验"), u("8位"), u("1位"), u("9600bps"), u("ModbusRTU"), u("从"),
                u("5"),      u("20"),  u("100"), u("8")};
  s.coldJunction = u("NO");
  s.adFilter = u("滤波");
  s.conversionRate = u("1.88Hz 19.2/22.4s");
  s.productionDate = QDate(2012, 3, 5);
  s.productionTime = QTime(9, 5, 30);
  s.udpPort = u("12000");
  s.aiMaxIndex = 14;
  s.sensor[0] = {13, u("PT100")};
  // The blanks around the live value are trimmed in the upload, which gives 12.5.
  s.aiLive[0] = u("  12.5 ");
  s.aiEnabled[3] = u("Disabled");
  s.aqType[7] = u("电流输出");
  return s;
}

QStringList linesOf(const QString& text) {
  QStringList lines = text.split(u("\r\n"));
  // takeLast removes the empty piece after the final CR LF. Anything else there means the text did
  // not end with a line end.
  EXPECT_EQ(lines.takeLast(), QString());  // every line ends with CR LF
  return lines;
}

}  // namespace

TEST(UploadText, OrderKeysIdentityAddressesPortsAndSettingsComeFirst) {
  ProductionState production;
  production.StaffNumber = u("S01");
  production.OrderBinVersion = u("2589");  // BinFileName empty: no line; boot version empty: no line
  production.UploadParameterText = u("kept");
  // TransInfo appends, so the "kept" prefix survives and is cut off with mid(4) before splitting.
  TransInfo(production, benchWindow(), kUploadTime);
  const QStringList lines = linesOf(production.UploadParameterText.mid(4));
  ASSERT_TRUE(production.UploadParameterText.startsWith(u("kept员工编号€S01|")));
  // Port 0 comes from the snapshot, while ports 1 and 2 are written as all 0. The slave-device
  // lines carry port 0's values 5, 20 and 100, and the production time is written without zero
  // padding.
  const QStringList head = {
      u("员工编号€S01|"), u("设备编号€WQ10012030500123|"), u("上传时间€2024-01-02 03:04:05|"), u("Bin版本号€2589|"), u("~"),
      u("设备序列号€WQ10012030500123|"), u("序列号€0123|"), u("版本号€V2.1|"), u("模块地址€1|"), u("硬地址€0|"),
      u("内部版本号€0|"), u("DeviceID号€7|"), u("PD_Tag标识€WQ1001-A|"), u("~"),
      u("IP地址€192.168.8.20|"), u("MAC地址€0-1A-2B-3C-4D-E3|"), u("~"),
      u("0号串口检验位€无校验|"), u("0号串口数据位€8位|"), u("0号串口停止位€1位|"), u("0号串口波特率€9600bps|"),
      u("0号串口通讯协议€ModbusRTU|"), u("0号串口主从模式€从|"), u("~"),
      u("1号串口检验位€0|"), u("1号串口数据位€0|"), u("1号串口停止位€0|"), u("1号串口波特率€0|"),
      u("1号串口通讯协议€0|"), u("1号串口主从模式€0|"), u("~"),
      u("2号串口检验位€0|"), u("2号串口数据位€0|"), u("2号串口停止位€0|"), u("2号串口波特率€0|"),
      u("2号串口通讯协议€0|"), u("2号串口主从模式€0|"), u("~"),
      u("电池电压€0|"), u("STB宽度€0|"), u("温度补偿€NO|"), u("滤波方式€滤波|"), u("转换速率€1.88Hz 19.2/22.4s|"),
      u("DI防抖时间€0|"), u("~"),
      u("生产时间€2012-3-5-9-5-30|"), u("~"),
      u("UDP端口号€12000|"), u("从设备最大错误次数€5|"), u("从设备通讯时间间隔€20|"), u("从设备最大等待时间€100|"),
      u("从设备自恢复扫描控制字€0|"), u("从设备自恢复扫描时间间隔€0|"), u("~"),
  };
  ASSERT_GT(lines.size(), head.size());
  for (qsizetype i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i;

  // The channel tables: 16 AI, 13 internal, alarms up to channel 12, 8 AQ;
  // every table closed by its group line, no verification results.
  const QStringList groups = lines.mid(head.size()).join(u("\n")).split(u("\n~"));
  QList<qsizetype> sizes;
  for (const QString& g : groups) sizes << (g.isEmpty() ? 0 : g.split(u("\n"), Qt::SkipEmptyParts).size());
  // No verification results are set, so the list ends with the 8-line AQ tables and has no
  // per-point groups.
  EXPECT_EQ(sizes, (QList<qsizetype>{16, 16, 13, 16, 16, 16, 16, 13, 13, 8, 8, 8, 8, 8, 8, 0}));
  for (const char* expected : {"0路AI通道类型€PT100|", "15路AI工程校准值€0|", "0路AI实时值€12.5|", "3路AI通道是否有效€Disabled|",
                               "12路AI通道下限报警值€0|", "7路AQ通道类型€电流输出|", "0路AQ零点电流值€0|",
                               "7路AQ通道工程校准值€0|"})
    EXPECT_TRUE(lines.contains(u(expected))) << expected;
}

TEST(UploadText, WithoutAiTheAlarmTablesKeepOnlyTheirGroupLinesAndResultsAppearPerPoint) {
  ProductionState production;
  production.BinFileName = u("WQ1001.bin");
  production.OrderBootVersion = u("B1");  // the device's boot text is empty: "0"
  ParameterSnapshot s = benchWindow();
  // With aiMaxIndex -1 the two alarm tables write no lines, leaving their group lines back to back
  // after the enable table.
  s.aiMaxIndex = -1;
  s.aqVerify[1][6] = u("10.001");   // 10 mA, channel 6
  s.aqVerify[6][0] = u("0.000");    // DQ low, channel 0
  s.aqVerify[6][7] = u("0.001");
  TransInfo(production, s, kUploadTime);
  const QStringList lines = linesOf(production.UploadParameterText);
  // A set BinFileName writes Bin文件名称. A set OrderBootVersion writes Boot版本号 from the snapshot's
  // boot text, which is empty here and so becomes 0.
  EXPECT_EQ(lines.mid(2, 4), (QStringList{u("上传时间€2024-01-02 03:04:05|"), u("Bin文件名称€WQ1001.bin|"),
                                          u("Boot版本号€0|"), u("~")}));
  const qsizetype disabled = lines.indexOf(u("15路AI通道是否有效€0|"));
  ASSERT_GE(disabled, 0);
  EXPECT_EQ(lines.mid(disabled + 1, 4), (QStringList{u("~"), u("~"), u("~"), u("0路AQ通道类型€0|")}));
  // Each verification point that has any result forms its own group closed by "~" and lists only
  // the channels with a result. Here point 1 is written as 10mA and point 6 as DQ low.
  EXPECT_EQ(lines.mid(lines.size() - 7),
            (QStringList{u("7路AQ通道工程校准值€0|"), u("~"), u("6路AQ通道10mA验证值€10.001|"), u("~"),
                         u("0路DQ通道低电平验证值€0.000|"), u("7路DQ通道低电平验证值€0.001|"), u("~")}));
}
