#include "panels/mac_gateway_panel.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

#include "commands/download_check.h"
#include "commands/sysparam_record.h"
#include "common/control_array.h"
#include "common/device_state.h"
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

std::array<QString, 6> MacGatewayPanel::datePartOfAddress() const {
  const QDate date = production_.datePicker->date();
  return {QStringLiteral("00"), s_.device.ModelMacByteText, hexText(date.year() % 100),
          hexText(date.month()), hexText(date.day()), QString()};
}

void MacGatewayPanel::putSeriesIntoAddress(std::array<QString, 6>& mac) const {
  const QDate date = production_.datePicker->date();
  const QString seriesText = basic_.txtSeries->text();
  const double leading = leadingNumber(seriesText);
  if (leading > 255) {
    // Above one byte the whole box must be a number; its low 16 bits spread
    // over the month, the day and the last byte (bit 15 is lost).
    const auto series = static_cast<uint32_t>(toInt32(strictNumber(seriesText.trimmed()))) & 0xFFFF;
    const uint32_t low = series & 0xFF, high = (series >> 8) & 0xFF;
    mac[5] = hexText(low);
    mac[3] = hexText((high & 0x0F) * 16 + static_cast<uint32_t>(date.month()));
    mac[4] = hexText(((high >> 4) & 0x07) * 32 + static_cast<uint32_t>(date.day()));
  } else {
    mac[5] = hexText(toInt32(leading));
  }
}

void MacGatewayPanel::fillAutomaticAddress() {
  std::array<QString, 6> mac = datePartOfAddress();
  auto put = [&](int first, int last) {
    for (int k = first; k <= last; ++k) controlAt(ethernet_.txt_MAC, k)->setText(mac[static_cast<size_t>(k)]);
  };
  // The date's bytes stay written when the series cannot be taken.
  put(0, 4);
  putSeriesIntoAddress(mac);
  put(3, 5);
}

std::optional<RefusedDownloadValue> MacGatewayPanel::refusedMac() const {
  if (!s_.transport.serial && !s_.transport.network) return std::nullopt;
  if (controlAt(ethernet_.ophandornot, 1)->isChecked()) {
    bool built = false;
    runTrapped(
        [&] {
          std::array<QString, 6> mac = datePartOfAddress();
          putSeriesIntoAddress(mac);
          built = true;
        },
        [](int, const QString&) {});
    if (!built) return RefusedDownloadValue{QStringLiteral("序列号"), basic_.txtSeries->text()};
    return std::nullopt;
  }
  // The long network parameter record takes the boxes too, and an empty
  // one is no byte to it.
  const bool longRecord = s_.transport.network && UsesLongSystemParameterRecord(s_.device.SysInfo);
  for (int k = 0; k < 6; ++k) {
    const QString text = controlAt(ethernet_.txt_MAC, k)->text();
    if (!isMacByte(text) || (longRecord && text.isEmpty()))
      return RefusedDownloadValue{numbered(k, u"段MAC地址"), text};
  }
  return std::nullopt;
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
