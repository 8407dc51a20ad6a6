#include "panels/mac_gateway_panel.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

#include "common/control_array.h"
#include "common/device_configuration.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "controls/window_frames.h"
#include "link/link_control.h"
#include "panels/panel_services.h"
#include "panels/panel_support.h"
#include "platform/dialogs.h"

namespace qlnf {

namespace {

constexpr int16_t kWriteGateway = 76;  // the same number in both numberings

// Upper-case hexadecimal without leading zeros; a negative number as its
// 32-bit pattern.
QString hexText(int64_t v) { return QString::number(static_cast<uint32_t>(v), 16).toUpper(); }

// A MAC box holds one byte in hexadecimal; an empty box is the byte 0.
bool isMacByte(const QString& text) {
  uint32_t value = 0;
  for (const QChar c : text) {
    const bool hex = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    if (!hex) return false;
    value = value * 16 + static_cast<uint32_t>(QString(c).toUInt(nullptr, 16));
    if (value > 0xFF) return false;
  }
  return true;
}

// A gateway or mask box holds one byte in decimal digits.
bool isDecimalByte(const QString& text) {
  if (text.isEmpty() || text.size() > 3) return false;
  int value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value <= 255;
}

// The box takes the focus with its text selected, then the operator reads
// what is wrong with it.
void refuseBox(Dialogs& dialogs, QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  dialogs.messageOk(applicationTitle(), text);
}

}  // namespace

void MacGatewayPanel::fillAutomaticAddress() {
  const QDate date = production_.datePicker->date();
  const int year = date.year() % 100, month = date.month(), day = date.day();
  auto box = [&](int k) { return controlAt(ethernet_.txt_MAC, k); };
  box(0)->setText(QStringLiteral("00"));
  box(1)->setText(s_.device.deviceConfig.ModelMacByteText);
  box(2)->setText(hexText(year));
  box(3)->setText(hexText(month));
  box(4)->setText(hexText(day));
  const QString seriesText = basic_.txtSeries->text();
  const double leading = leadingNumber(seriesText);
  if (leading > 255) {
    // Above one byte the whole box must be a number; its low 16 bits spread
    // over the month, the day and the last byte (bit 15 is lost).
    const auto series = static_cast<uint32_t>(toInt32(strictNumber(seriesText.trimmed()))) & 0xFFFF;
    const uint32_t low = series & 0xFF, high = (series >> 8) & 0xFF;
    box(5)->setText(hexText(low));
    box(3)->setText(hexText((high & 0x0F) * 16 + static_cast<uint32_t>(month)));
    box(4)->setText(hexText(((high >> 4) & 0x07) * 32 + static_cast<uint32_t>(day)));
  } else {
    box(5)->setText(hexText(toInt32(leading)));
  }
}

void MacGatewayPanel::bt_MAC_Click() {
  trapErrors(QStringLiteral("bt_MAC_Click(Form1)"), [&] {
    if (controlAt(ethernet_.ophandornot, 1)->isChecked()) fillAutomaticAddress();
    for (int k = 0; k < 6; ++k) {
      QLineEdit* box = controlAt(ethernet_.txt_MAC, k);
      if (!isMacByte(box->text())) {
        refuseBox(s_.dialogs, box, QStringLiteral(" ") + numbered(k, u"号地址书写错误"));
        return;
      }
    }
    if (!s_.transport.serial && !s_.transport.network) return;
    pushWithArgument(s_, 36, 26, 0);
  });
}

void MacGatewayPanel::bt_NetGate_Click() {
  trapErrors(QStringLiteral("bt_NetGate_Click(Form1)"), [&] {
    for (int k = 0; k < 4; ++k) {
      QLineEdit* box = controlAt(ethernet_.txtGate, k);
      if (!isDecimalByte(box->text())) {
        refuseBox(s_.dialogs, box, QStringLiteral(" ") + numbered(k, u"号网关地址书写错误"));
        return;
      }
    }
    for (int k = 0; k < 4; ++k) {
      QLineEdit* box = controlAt(ethernet_.txtSubNet, k);
      if (!isDecimalByte(box->text())) {
        refuseBox(s_.dialogs, box, QStringLiteral(" ") + numbered(k, u"号子网掩码书写错误"));
        return;
      }
    }
    pushCommands(s_, {kWriteGateway});
  });
}

}  // namespace qlnf
