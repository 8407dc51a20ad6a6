/*
 * Builds the mirror file from a ParameterSnapshot and reads one back. mirrorFileLines lists every
 * key in a fixed order and takes each value from that key's row in the parameter key table, so a
 * written line parses back through the same row. mirrorFileBytes checks every value with
 * valueSurvivesMirrorLine and refuses the whole file at the first failure; only then does it join
 * the lines and encode them in code page 936. readMirrorFile bounds the size both before and after
 * reading, then decodes the bytes and hands the text to splitParameterText.
 */
#include "records/mirror_content.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "common/codec.h"
#include "records/parameter_key_table.h"

namespace qlnf {

namespace {

// This pseudo-key becomes the "~" group line in mirrorLineText, and mirrorFileBytes skips it when
// checking values.
const QString kGroup = QStringLiteral("换行符");

// Every line's value comes from its key's row, so a key is written as it is
// read back.
class Lines {
 public:
  Lines(std::vector<ParameterRecord>& out, const ParameterSnapshot& s) : out_(out), s_(s) {}
  void add(const QString& key) { out_.push_back({key, parameterKeyRow(key).write(s_, 0)}); }
  void add(int n, const QString& tail) {
    // A numbered key is the number followed by the tail: 2 and "段IP地址" give "2段IP地址". The row is
    // looked up by the tail alone, and its writer receives 2.
    out_.push_back({QString::number(n) + tail, parameterKeyRow(tail).write(s_, n)});
  }
  void group() { out_.push_back({kGroup, QString()}); }

 private:
  std::vector<ParameterRecord>& out_;
  const ParameterSnapshot& s_;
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
  // Looks at no channel beyond 15, whatever aiMaxIndex says. A negative aiMaxIndex looks at no
  // channel and returns false.
  for (int n = 0; n <= std::min(s.aiMaxIndex, 15); ++n) {
    const int kind = s.sensor[n].index;
    if (kind == 1 || kind == 2 || kind == 24 || kind == 25 || kind == 26 || (wq100 && kind == 0)) return true;
  }
  return false;
}

std::vector<ParameterRecord> mirrorFileLines(const ParameterSnapshot& s) {
  std::vector<ParameterRecord> out;
  out.reserve(640);
  Lines l(out, s);

  l.add(QStringLiteral("设备序列号"));
  l.add(QStringLiteral("硬件版号"));
  l.add(QStringLiteral("序列号"));
  l.add(QStringLiteral("版本号"));
  l.add(QStringLiteral("模块地址"));
  l.add(QStringLiteral("硬地址"));
  l.add(QStringLiteral("内部版本号"));
  l.add(QStringLiteral("DeviceID号"));
  l.add(QStringLiteral("PD_Tag标识"));
  l.group();
  for (int n = 0; n < 4; ++n) l.add(n, QStringLiteral("段IP地址"));
  l.group();
  for (int n = 0; n < 6; ++n) l.add(n, QStringLiteral("段MAC地址"));
  l.group();

  // Writes ports 0..serialPortCount-1, clamped to three ports to match the port rows' range of
  // 0..2. A count of 0 or less writes no port lines and no port groups.
  for (int p = 0; p < std::clamp(s.serialPortCount, 0, 3); ++p) {
    l.add(p, QStringLiteral("号串口检验位"));
    l.add(p, QStringLiteral("号串口数据位"));
    l.add(p, QStringLiteral("号串口停止位"));
    l.add(p, QStringLiteral("号串口波特率"));
    l.add(p, QStringLiteral("号串口通讯协议"));
    l.add(p, QStringLiteral("号串口主从模式"));
    l.add(p, QStringLiteral("号串口错误数"));
    l.add(p, QStringLiteral("号串口通讯间隔"));
    l.add(p, QStringLiteral("号串口等待时间"));
    l.add(p, QStringLiteral("号串口数据包间隔"));
    l.group();
  }

  l.add(QStringLiteral("电池电压"));
  l.add(QStringLiteral("STB宽度"));
  l.add(QStringLiteral("温度补偿"));
  l.add(QStringLiteral("IO保护值"));
  l.add(QStringLiteral("滤波方式"));
  if (s.conversionRate) l.add(QStringLiteral("转换速率"));
  l.add(QStringLiteral("DI防抖时间"));
  l.group();
  l.add(QStringLiteral("生产时间 年月日"));
  l.add(QStringLiteral("生产时间 时分秒"));
  l.group();
  l.add(QStringLiteral("UDP端口"));
  l.add(QStringLiteral("从设备自恢复扫描控制字"));
  l.add(QStringLiteral("从设备自恢复扫描时间间隔"));
  l.group();

  // A negative aiMaxIndex writes none of the AI tables, not even their group lines.
  if (s.aiMaxIndex >= 0) {
    // One group per table, over the channel set within 0..last.
    auto aiGroup = [&](int last, auto&& line) {
      // Some tables stop at channel 12 and others at 15, as their key rows' last numbers do, so
      // every key written here is one the table takes back.
      for (int n = 0; n <= last; ++n)
        if (s.inChannelSet(n)) line(n);
      l.group();
    };
    aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI工程校准值")); });
    aiGroup(12, [&](int n) { l.add(n, QStringLiteral("路AI内部校准值")); });
    aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI实时值")); });
    aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道零点")); });
    aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道满度")); });
    // The by-kind zero and full tables are written only when mixedKindsPresent holds, and the
    // reference value closes their group.
    if (mixedKindsPresent(s)) {
      // A PT100 channel's voltage table goes under its own kind's name.
      auto byKind = [&](int n, const char* pt100, const char* other) {
        // A channel whose kind text is "PT100" gets the PT100 key and any other channel gets the
        // 0~5V key; channel 0 of kind PT100 writes "0路AI通道PT100型零点".
        return s.sensor[n].text == QStringLiteral("PT100") ? QString::fromUtf8(pt100) : QString::fromUtf8(other);
      };
      aiGroup(15, [&](int n) { l.add(n, byKind(n, "路AI通道PT100型零点", "路AI通道0~5V型零点")); });
      aiGroup(15, [&](int n) { l.add(n, byKind(n, "路AI通道PT100型满度", "路AI通道0~5V型满度")); });
      // For every device type code except 23, the 0~10V and 0~20mA tables follow.
      if (s.deviceTypeCode != 23) {
        aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道0~10V型零点")); });
        aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道0~10V型满度")); });
        aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道0~20mA型零点")); });
        aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道0~20mA型满度")); });
      }
      l.add(QStringLiteral("AI零点满度基准值"));
      l.group();
    }
    aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道类型")); });
    aiGroup(15, [&](int n) { l.add(n, QStringLiteral("路AI通道是否有效")); });
    aiGroup(12, [&](int n) { l.add(n, QStringLiteral("路AI上限报警值")); });
    aiGroup(12, [&](int n) { l.add(n, QStringLiteral("路AI下限报警值")); });
  }

  if (s.aqMaxIndex >= 0) {
    // AQ channels are written up to aqMaxIndex, capped at 7 to match the AQ rows' last number.
    const int last = std::min(s.aqMaxIndex, 7);
    auto aqGroup = [&](const char* tail) {
      const QString key = QString::fromUtf8(tail);
      for (int n = 0; n <= last; ++n) l.add(n, key);
      l.group();
    };
    for (const char* tail : {"号AQ通道类型", "号AQ通道零点的电流值", "号AQ通道满度的电流值", "号AQ通道零点的电压值",
                             "号AQ通道满度的电压值", "号AQ通道工程校准值"})
      aqGroup(tail);
    // Writes a verification result only for channels whose result is non-empty. A point with no
    // result on any channel writes no group line either, so it leaves no trace in the file.
    for (int point = 0; point < 8; ++point) {
      bool wrote = false;
      for (int n = 0; n <= last; ++n) {
        if (s.aqVerify[point][n].isEmpty()) continue;
        l.add(n, mirrorVerifyKeyTails()[point]);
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
    // These characters belong to the line format itself, so a value holding any of them is
    // refused.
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
    // Checks each value as it will be written, so a blank value is checked as "0". The first
    // failing key is reported and no bytes are built.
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

MirrorFileRead readMirrorFile(const QString& path) {
  using Refusal = MirrorFileRead::Refusal;
  MirrorFileRead read;
  const QFileInfo info(path);
  if (!info.isFile()) {
    read.refusal = Refusal::NotAFile;
    return read;
  }
  // Sized before it is read: a huge file would hold the window while it is
  // read and cut.
  if (info.size() > kMaxMirrorFileBytes) {
    read.refusal = Refusal::TooLarge;
    return read;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    read.refusal = Refusal::OpenFailed;
    read.error = file.errorString();
    return read;
  }
  // Reading one byte past the limit shows whether the file grew after it was sized, without
  // reading the whole of a larger file.
  const QByteArray bytes = file.read(kMaxMirrorFileBytes + 1);
  if (file.error() != QFileDevice::NoError) {
    read.refusal = Refusal::ReadFailed;
    read.error = file.errorString();
    return read;
  }
  if (bytes.size() > kMaxMirrorFileBytes) {  // it grew since it was sized
    read.refusal = Refusal::TooLarge;
    return read;
  }
  // A read that passed every check keeps refusal None; where the cutting stopped is left in
  // split.end for the caller.
  read.split = splitParameterText(fromAnsi(bytes));
  return read;
}

QString mirrorFileName(const QString& chosen) {
  // Only a missing suffix adds ".txt": "a" becomes "a.txt", while "a.bak" stays as it is.
  return QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".txt") : chosen;
}

QString refusedValueMessage(const QString& key) {
  return QStringLiteral("“%1”的值含有无法存入镜像文件的字符，未保存镜像！").arg(key);
}

}  // namespace qlnf
