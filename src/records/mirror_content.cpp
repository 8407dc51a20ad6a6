#include "records/mirror_content.h"

#include <QFileInfo>
#include <algorithm>

#include "common/codec.h"

namespace qlnf {

namespace {

const QString kGroup = QStringLiteral("换行符");

// "2012-3-5", "9-5-30": no leading zeros, as the key application reads them.
QString dashed(int a, int b, int c) { return QStringLiteral("%1-%2-%3").arg(a).arg(b).arg(c); }

class Lines {
 public:
  explicit Lines(std::vector<ParameterRecord>& out) : out_(out) {}
  void add(const QString& key, const QString& value) { out_.push_back({key, value}); }
  void add(int n, const QString& tail, const QString& value) { add(QString::number(n) + tail, value); }
  void group() { out_.push_back({kGroup, QString()}); }

 private:
  std::vector<ParameterRecord>& out_;
};

}  // namespace

const std::array<QString, 8>& mirrorVerifyKeyTails() {
  static const std::array<QString, 8> tails = {
      QStringLiteral("号AQ通道自动验证0mA电流值"), QStringLiteral("号AQ通道自动验证10mA电流值"),
      QStringLiteral("号AQ通道自动验证20mA电流值"), QStringLiteral("号AQ通道自动验证0V电压值"),
      QStringLiteral("号AQ通道自动验证10V电压值"), QStringLiteral("号AQ通道自动验证20V电压值"),
      QStringLiteral("号AQ通道自动验证DQ低值"),    QStringLiteral("号AQ通道自动验证DQ高值")};
  return tails;
}

bool mixedKindsPresent(const ParameterSnapshot& s) {
  const bool wq100 = s.modelText == QStringLiteral("WQ100");
  for (int n = 0; n <= std::min(s.aiMaxIndex, 15); ++n) {
    const int kind = s.sensor[n].index;
    if (kind == 1 || kind == 2 || kind == 24 || kind == 25 || kind == 26 || (wq100 && kind == 0)) return true;
  }
  return false;
}

std::vector<ParameterRecord> mirrorFileLines(const ParameterSnapshot& s) {
  std::vector<ParameterRecord> out;
  out.reserve(640);
  Lines l(out);

  l.add(QStringLiteral("设备序列号"), s.serialNumber);
  l.add(QStringLiteral("硬件版号"), s.hardwareNumber);
  l.add(QStringLiteral("序列号"), s.series);
  l.add(QStringLiteral("版本号"), s.version);
  l.add(QStringLiteral("模块地址"), s.moduleAddress);
  l.add(QStringLiteral("硬地址"), s.hardAddress);
  l.add(QStringLiteral("内部版本号"), s.innerVersion);
  l.add(QStringLiteral("DeviceID号"), s.deviceId);
  l.add(QStringLiteral("PD_Tag标识"), s.pdTag);
  l.group();
  for (int n = 0; n < 4; ++n) l.add(n, QStringLiteral("段IP地址"), s.ip[n]);
  l.group();
  for (int n = 0; n < 6; ++n) l.add(n, QStringLiteral("段MAC地址"), s.mac[n]);
  l.group();

  for (int p = 0; p < std::clamp(s.serialPortCount, 0, 3); ++p) {
    const PortParameters& port = s.ports[p];
    l.add(p, QStringLiteral("号串口检验位"), port.parity);
    l.add(p, QStringLiteral("号串口数据位"), port.dataBits);
    l.add(p, QStringLiteral("号串口停止位"), port.stopBits);
    l.add(p, QStringLiteral("号串口波特率"), port.baudRate);
    l.add(p, QStringLiteral("号串口通讯协议"), port.protocol);
    l.add(p, QStringLiteral("号串口主从模式"), port.masterSlave);
    l.add(p, QStringLiteral("号串口错误数"), port.errorCount);
    l.add(p, QStringLiteral("号串口通讯间隔"), port.commInterval);
    l.add(p, QStringLiteral("号串口等待时间"), port.waitTime);
    l.add(p, QStringLiteral("号串口数据包间隔"), port.packetInterval);
    l.group();
  }

  l.add(QStringLiteral("电池电压"), s.batteryVoltage);
  l.add(QStringLiteral("STB宽度"), s.stbWidth);
  l.add(QStringLiteral("温度补偿"), s.coldJunction);
  l.add(QStringLiteral("IO保护值"), QString::number(s.ioProtection));
  l.add(QStringLiteral("滤波方式"), s.adFilter);
  if (s.conversionRate) l.add(QStringLiteral("转换速率"), *s.conversionRate);
  l.add(QStringLiteral("DI防抖时间"), s.diDebounce);
  l.group();
  const QDate& d = s.productionDate;
  const QTime& t = s.productionTime;
  l.add(QStringLiteral("生产时间 年月日"), dashed(d.year(), d.month(), d.day()));
  l.add(QStringLiteral("生产时间 时分秒"), dashed(t.hour(), t.minute(), t.second()));
  l.group();
  l.add(QStringLiteral("UDP端口"), s.udpPort);
  l.add(QStringLiteral("从设备自恢复扫描控制字"), s.scanControl);
  l.add(QStringLiteral("从设备自恢复扫描时间间隔"), s.scanInterval);
  l.group();

  if (s.aiMaxIndex >= 0) {
    // One group per table, over the channel set within 0..last.
    auto aiGroup = [&](int last, auto&& line) {
      for (int n = 0; n <= last; ++n)
        if (s.inChannelSet(n)) line(n);
      l.group();
    };
    aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI工程校准值"), s.aiEngineering[n]); });
    aiGroup(12, [&](int n) { l.add(n, QStringLiteral("路AI内部校准值"), s.aiInternal[n]); });
    aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI实时值"), trimBlanks(s.aiLive[n]).toString()); });
    aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道零点"), s.aiZero[n]); });
    aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道满度"), s.aiFull[n]); });
    if (mixedKindsPresent(s)) {
      auto byKind = [&](int n, const char* pt100, const char* other) {
        return QString::number(n) +
               (s.sensor[n].text == QStringLiteral("PT100") ? QString::fromUtf8(pt100) : QString::fromUtf8(other));
      };
      aiGroup(15, [&](int n) {
        l.add(byKind(n, "路AI通道PT100型零点", "路AI通道0~5V型零点"), QString::number(s.voltageZero[n]));
      });
      aiGroup(15, [&](int n) {
        l.add(byKind(n, "路AI通道PT100型满度", "路AI通道0~5V型满度"), QString::number(s.voltageFull[n]));
      });
      if (s.deviceTypeCode != 23) {
        aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道0~10V型零点"), QString::number(s.voltageZero[n])); });
        aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道0~10V型满度"), QString::number(s.voltageFull[n])); });
        aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道0~20mA型零点"), QString::number(s.currentZero[n])); });
        aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道0~20mA型满度"), QString::number(s.currentFull[n])); });
      }
      l.add(QStringLiteral("AI零点满度基准值"), QString::number(s.aiZeroFullReference));
      l.group();
    }
    aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道类型"), s.sensor[n].text); });
    aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道是否有效"), s.aiEnabled[n]); });
    aiGroup(12, [&](int n) { l.add(n, QStringLiteral("路AI上限报警值"), s.aiUpperAlarm[n]); });
    aiGroup(12, [&](int n) { l.add(n, QStringLiteral("路AI下限报警值"), s.aiLowerAlarm[n]); });
  }

  if (s.aqMaxIndex >= 0) {
    const int last = std::min(s.aqMaxIndex, 7);
    auto aqGroup = [&](const char* tail, auto&& value) {
      for (int n = 0; n <= last; ++n) l.add(n, QString::fromUtf8(tail), value(n));
      l.group();
    };
    aqGroup("号AQ通道类型", [&](int n) { return s.aqType[n]; });
    aqGroup("号AQ通道零点的电流值", [&](int n) { return s.aqCurrent[n]; });
    aqGroup("号AQ通道满度的电流值", [&](int n) { return s.aqCurrent[8 + n]; });
    aqGroup("号AQ通道零点的电压值", [&](int n) { return s.aqVoltage[n]; });
    aqGroup("号AQ通道满度的电压值", [&](int n) { return s.aqVoltage[8 + n]; });
    aqGroup("号AQ通道工程校准值", [&](int n) { return s.aqEngineering[n]; });
    for (int point = 0; point < 8; ++point) {
      bool wrote = false;
      for (int n = 0; n <= last; ++n) {
        const QString& result = s.aqVerify[point][n];
        if (result.isEmpty()) continue;
        l.add(n, mirrorVerifyKeyTails()[point], result);
        wrote = true;
      }
      if (wrote) l.group();
    }
  }
  return out;
}

bool valueSurvivesMirrorLine(const QString& value) {
  bool ascii = true;
  for (QChar c : value) {
    if (c == QLatin1Char('|') || c == mirrorSeparator() || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
      return false;
    ascii = ascii && c.unicode() < 0x80;
  }
  // Code page 936 is ASCII below 0x80; only other texts need the round trip.
  return ascii || fromAnsi(toAnsi(value)) == value;
}

MirrorFileBytes mirrorFileBytes(const ParameterSnapshot& s) {
  const std::vector<ParameterRecord> lines = mirrorFileLines(s);
  MirrorFileBytes file;
  for (const ParameterRecord& line : lines) {
    if (line.key == kGroup) continue;
    if (!valueSurvivesMirrorLine(writtenValue(line.value))) {
      file.refusedKey = line.key;
      return file;
    }
  }
  QString text;
  text.reserve(static_cast<qsizetype>(lines.size()) * 24);
  for (const ParameterRecord& line : lines) text += mirrorLineText(line.key, line.value);
  file.bytes = toAnsi(text);
  return file;
}

QString mirrorFileName(const QString& chosen) {
  return QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".txt") : chosen;
}

QString refusedValueMessage(const QString& key) {
  return QStringLiteral("“%1”的值含有无法存入镜像文件的字符，未保存镜像！").arg(key);
}

}  // namespace qlnf
