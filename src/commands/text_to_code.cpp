#include "commands/text_to_code.h"

#include <QHash>
#include <initializer_list>

namespace qlnf {

uint8_t TextToCode(const QString& text) {
  // Besides the texts the lists show, the table keeps a few older spellings
  // that files written by earlier versions carry: "Mark验", "无滤波", "R200K",
  // "空" and the empty sensor text, and "0~10V" (code 26, no list entry).
  // The A/D rate group holds only the rates without filter; the rates with
  // filter fall through to 0.
  static const QHash<QString, uint8_t> table = [] {
    QHash<QString, uint8_t> t;
    auto add = [&t](std::initializer_list<const char16_t*> texts, int first) {
      int code = first;
      for (const char16_t* s : texts) t.insert(QString::fromUtf16(s), static_cast<uint8_t>(code++));
    };
    // parity
    add({u"无校验", u"奇校验", u"偶校验", u"Space校验", u"Mark校验"}, 0);
    t.insert(QStringLiteral("Mark验"), 4);
    // data bits, stop bits
    add({u"8位", u"7位"}, 0);
    add({u"1位", u"2位"}, 0);
    // baud rate
    add({u"1200bps", u"2400bps", u"4800bps", u"9600bps", u"19200bps", u"38400bps", u"57600bps", u"115200bps",
         u"500K bps", u"1M bps", u"2Mbps", u"3M bps", u"3.75M bps"},
        0);
    // protocol
    add({u"Debug", u"ModbusRTU", u"ModbusASII", u"Adam", u"Panasoic", u"S7-200", u"OMRON", u"MPI", u"IO"}, 0);
    // master/slave, cold-junction compensation
    add({u"从", u"主"}, 0);
    add({u"NO", u"YES"}, 0);
    // AI sensor types
    add({u"A/D", u"V", u"I", u"PT01", u"J", u"E", u"N", u"T", u"W", u"R", u"S", u"B", u"K", u"PT100", u"Cu50",
         u"Cu100", u"0~50mv", u"Ni120", u"R470K", u"BA1", u"EA", u"-10~10V", u"PT1000", u"NTC", u"0~5V", u"0~20mA",
         u"0~10V"},
        0);
    t.insert(QString(), 16);
    t.insert(QStringLiteral("R200K"), 17);
    t.insert(QStringLiteral("空"), 21);
    // A/D filter
    add({u"不滤波", u"滤波"}, 0);
    t.insert(QStringLiteral("无滤波"), 0);
    // A/D rate (without filter)
    add({u"101.1Hz 90/105ms", u"84.5Hz 106/125ms", u"61.6Hz 140/170ms", u"30Hz 300/350ms", u"15Hz 600/700ms",
         u"7.75Hz 1.2/1.4s", u"3.76Hz 2.4/2.8s", u"1.88Hz 4.8/5.6s"},
        0);
    // AQ channel type
    add({u"电压输出", u"电流输出", u"开关量输出"}, 0);
    return t;
  }();
  return table.value(text, 0);
}

}  // namespace qlnf
