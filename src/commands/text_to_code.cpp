#include "commands/text_to_code.h"

#include <QHash>

#include "common/list_texts.h"

namespace qlnf {

uint8_t TextToCode(const QString& text) {
  // The texts the window's lists show, each giving its position. Besides
  // them the table keeps a few older spellings that files written by earlier
  // versions carry: "Mark验", "无滤波", "R200K", "空" and the empty sensor
  // text, and "0~10V" (code 26, no list entry). The A/D rate group holds only
  // the rates without filter; the rates with filter fall through to 0.
  static const QHash<QString, uint8_t> table = [] {
    QHash<QString, uint8_t> t;
    auto add = [&t](const QStringList& texts) {
      for (qsizetype code = 0; code < texts.size(); ++code) t.insert(texts[code], static_cast<uint8_t>(code));
    };
    add(parityList());
    t.insert(QStringLiteral("Mark验"), 4);
    add(dataBitsList());
    add(stopBitsList());
    add(baudRateList());
    add(protocolList());
    add(masterSlaveList());
    add(coldJunctionList());
    add(sensorTypeList() << QStringLiteral("0~10V"));
    t.insert(QString(), 16);
    t.insert(QStringLiteral("R200K"), 17);
    t.insert(QStringLiteral("空"), 21);
    add(adFilterList());
    t.insert(QStringLiteral("无滤波"), 0);
    add(adRateList(false));
    add(aqTypeList());
    return t;
  }();
  return table.value(text, 0);
}

}  // namespace qlnf
