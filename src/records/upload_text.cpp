/*
 * Builds the upload text by appending key/value lines through Trans_Param to
 * production.UploadParameterText. Nothing here clears that text, so lines already in it stay ahead
 * of the new ones. The order's keys come first, then identity, addresses, ports, general settings,
 * production time, slave-device settings and the channel tables. "换行符" lines with empty values
 * separate the groups. "设备编号" carries the serial number, and SaveParameters names the stored file
 * by it.
 */
#include "records/upload_text.h"

#include <algorithm>

#include "common/production_state.h"
#include "records/mirror_line.h"
#include "records/parameter_snapshot.h"

namespace qlnf {

namespace {

// Empty parts still get their separator: {"192","168","","1"} joined by '.' gives "192.168..1".
template <std::size_t N>
QString joined(const std::array<QString, N>& parts, QChar by) {
  QStringList list(parts.begin(), parts.end());
  return list.join(by);
}

}  // namespace

void TransInfo(ProductionState& production, const ParameterSnapshot& s, const QDateTime& uploadTime) {
  QString& out = production.UploadParameterText;
  auto line = [&](const QString& key, const QString& value) { Trans_Param(out, key, value); };
  // The index leads the key: numbered(2, "号串口波特率", v) writes the key "2号串口波特率".
  auto numbered = [&](int n, const char* tail, const QString& value) {
    line(QString::number(n) + QString::fromUtf8(tail), value);
  };
  auto group = [&] { line(QStringLiteral("换行符"), QString()); };

  line(QStringLiteral("员工编号"), production.StaffNumber);
  line(QStringLiteral("设备编号"), s.serialNumber);
  line(QStringLiteral("上传时间"), uploadTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  // These lines appear only when the order names a file or version. The version lines carry the
  // device's reported text, not the order's.
  if (!production.BinFileName.isEmpty()) line(QStringLiteral("Bin文件名称"), production.BinFileName);
  if (!production.OrderBinVersion.isEmpty()) line(QStringLiteral("Bin版本号"), s.mainVersionText);
  if (!production.OrderBootVersion.isEmpty()) line(QStringLiteral("Boot版本号"), s.bootVersionText);
  group();
  // The serial number is written a second time here, under the device-serial key.
  line(QStringLiteral("设备序列号"), s.serialNumber);
  line(QStringLiteral("序列号"), s.series);
  line(QStringLiteral("版本号"), s.version);
  line(QStringLiteral("模块地址"), s.moduleAddress);
  line(QStringLiteral("硬地址"), s.hardAddress);
  line(QStringLiteral("内部版本号"), s.innerVersion);
  line(QStringLiteral("DeviceID号"), s.deviceId);
  line(QStringLiteral("PD_Tag标识"), s.pdTag);
  group();
  line(QStringLiteral("IP地址"), joined(s.ip, QLatin1Char('.')));
  line(QStringLiteral("MAC地址"), joined(s.mac, QLatin1Char('-')));
  group();
  // All three ports, whatever the device has.
  for (int p = 0; p < 3; ++p) {
    // All three ports are read from `ports`, whatever serialPortCount says.
    const PortParameters& port = s.ports[p];
    numbered(p, "号串口检验位", port.parity);
    numbered(p, "号串口数据位", port.dataBits);
    numbered(p, "号串口停止位", port.stopBits);
    numbered(p, "号串口波特率", port.baudRate);
    numbered(p, "号串口通讯协议", port.protocol);
    numbered(p, "号串口主从模式", port.masterSlave);
    group();
  }
  line(QStringLiteral("电池电压"), s.batteryVoltage);
  line(QStringLiteral("STB宽度"), s.stbWidth);
  line(QStringLiteral("温度补偿"), s.coldJunction);
  line(QStringLiteral("滤波方式"), s.adFilter);
  // When neither rate box is visible the key is left out entirely, not written empty.
  if (s.conversionRate) line(QStringLiteral("转换速率"), *s.conversionRate);
  line(QStringLiteral("DI防抖时间"), s.diDebounce);
  group();
  const QDate& d = s.productionDate;
  const QTime& t = s.productionTime;
  // The parts are not zero-padded: March 7 at 9:05:03 ends in "-3-7-9-5-3".
  line(QStringLiteral("生产时间"), QStringLiteral("%1-%2-%3-%4-%5-%6")
                                       .arg(d.year()).arg(d.month()).arg(d.day())
                                       .arg(t.hour()).arg(t.minute()).arg(t.second()));
  group();
  line(QStringLiteral("UDP端口号"), s.udpPort);
  // These three slave-device values are taken from port 0 only.
  line(QStringLiteral("从设备最大错误次数"), s.ports[0].errorCount);
  line(QStringLiteral("从设备通讯时间间隔"), s.ports[0].commInterval);
  line(QStringLiteral("从设备最大等待时间"), s.ports[0].waitTime);
  line(QStringLiteral("从设备自恢复扫描控制字"), s.scanControl);
  line(QStringLiteral("从设备自恢复扫描时间间隔"), s.scanInterval);
  group();

  // Channel tables cover every channel the window has, each closed by a
  // group line even when it wrote nothing.
  auto table = [&](int last, const char* tail, auto&& value) {
    // A `last` of -1 writes no channel lines but still closes the table with a group line.
    for (int i = 0; i <= last; ++i) numbered(i, tail, value(i));
    group();
  };
  table(15, "路AI通道类型", [&](int i) { return s.sensor[i].text; });
  table(15, "路AI工程校准值", [&](int i) { return s.aiEngineering[i]; });
  table(12, "路AI内部校准值", [&](int i) { return s.aiInternal[i]; });
  // Live values go through trimBlanks before they are written; the other tables pass their texts
  // unchanged.
  table(15, "路AI实时值", [&](int i) { return trimBlanks(s.aiLive[i]).toString(); });
  table(15, "路AI通道零点值", [&](int i) { return s.aiZero[i]; });
  table(15, "路AI通道满度值", [&](int i) { return s.aiFull[i]; });
  table(15, "路AI通道是否有效", [&](int i) { return s.aiEnabled[i]; });
  // The alarm arrays hold 13 entries, so the tables stop at 12. An aiMaxIndex of -1 leaves both
  // tables empty apart from their group lines.
  const int lastAlarm = std::min(s.aiMaxIndex, 12);
  table(lastAlarm, "路AI通道上限报警值", [&](int i) { return s.aiUpperAlarm[i]; });
  table(lastAlarm, "路AI通道下限报警值", [&](int i) { return s.aiLowerAlarm[i]; });
  table(7, "路AQ通道类型", [&](int i) { return s.aqType[i]; });
  table(7, "路AQ零点电流值", [&](int i) { return s.aqCurrent[i]; });
  // The full-scale values sit at 8 to 15 of the same 16-entry array that holds the zero values at
  // 0 to 7.
  table(7, "路AQ满度电流值", [&](int i) { return s.aqCurrent[8 + i]; });
  table(7, "路AQ零点电压值", [&](int i) { return s.aqVoltage[i]; });
  table(7, "路AQ满度电压值", [&](int i) { return s.aqVoltage[8 + i]; });
  table(7, "路AQ通道工程校准值", [&](int i) { return s.aqEngineering[i]; });

  static const char* const verifyTails[8] = {
      "路AQ通道0mA验证值", "路AQ通道10mA验证值", "路AQ通道20mA验证值",  "路AQ通道0V验证值",
      "路AQ通道10V验证值", "路AQ通道20V验证值",  "路DQ通道低电平验证值", "路DQ通道高电平验证值"};
  // Unlike the tables above, verification points skip empty results. A point with no results
  // writes nothing, not even its group line.
  for (int point = 0; point < 8; ++point) {
    bool wrote = false;
    for (int i = 0; i < 8; ++i) {
      if (s.aqVerify[point][i].isEmpty()) continue;
      numbered(i, verifyTails[point], s.aqVerify[point][i]);
      wrote = true;
    }
    if (wrote) group();
  }
}

}  // namespace qlnf
