#include "commands/sysparam_window.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/device_system_info.h"
#include "common/numbers.h"
#include "common/vberror.h"

namespace qlnf {

uint16_t EncodeSerialPortWord(uint16_t previous, const PortLists& l) {
  uint8_t config = static_cast<uint8_t>(previous & 0xFF);
  uint8_t protocol = static_cast<uint8_t>(previous >> 8);
  static constexpr uint8_t kParityBits[5] = {0x00, 0x40, 0x80, 0xC0, 0xC0};
  const bool parityChosen = l.parity >= 0 && l.parity <= 4;
  bool mark = false;
  if (parityChosen) {
    config = kParityBits[l.parity];
    mark = l.parity == 4;
  } else {
    mark = (config & 0xC0) == 0xC0 && (protocol & 0x10);
  }
  if (l.dataBits >= 0) config = static_cast<uint8_t>((config & ~0x20) | ((l.dataBits & 1) << 5));
  if (l.stopBits >= 0) config = static_cast<uint8_t>((config & ~0x10) | ((l.stopBits & 1) << 4));
  if (l.baud >= 0) config = static_cast<uint8_t>((config & ~0x0F) | (l.baud & 0x0F));
  if (l.protocol >= 0) {
    protocol = static_cast<uint8_t>(l.protocol == 8 ? 13 : l.protocol);
    if (mark) protocol = static_cast<uint8_t>(protocol + 16);
  }
  return static_cast<uint16_t>(config | (protocol << 8));
}

PortLists DecodeSerialPortWord(uint16_t word) {
  const uint8_t config = static_cast<uint8_t>(word & 0xFF);
  const uint8_t protocol = static_cast<uint8_t>(word >> 8);
  PortLists l;
  l.parity = config >> 6;
  if (l.parity == 3 && (protocol & 0x10)) l.parity = 4;
  l.dataBits = (config >> 5) & 1;
  l.stopBits = (config >> 4) & 1;
  l.baud = config & 0x0F;
  l.protocol = protocol & 0x0F;
  if (l.protocol == 13) l.protocol = 8;
  return l;
}

OperatorMessage fieldRefusal(const QString& field, const QString& range) {
  return {QStringLiteral("提示"), field + QStringLiteral("应为") + range + QStringLiteral("之间的数值，参数未写入"),
          MsgIcon::Warning};
}

namespace {

// Rounded value of the number a text begins with, or nothing when it begins
// with none (an empty box, "abc"): such a box is refused like a value out of
// range, never written as 0. A number too large for a double raises
// overflow in the conversion, so every value that comes back is finite.
std::optional<double> roundedLeading(const QString& text) {
  try {
    const std::optional<double> v = leadingNumberIfAny(text);
    if (!v) return std::nullopt;
    return roundHalfEven(*v);
  } catch (const TrappedError&) {
    return std::nullopt;
  }
}
std::optional<double> roundedStrict(const QString& text) {
  if (!isNumeric(text)) return std::nullopt;
  return roundHalfEven(strictNumber(text));
}
bool within(const std::optional<double>& v, double lo, double hi) { return v && *v >= lo && *v <= hi; }

QString portName(int k) { return QStringLiteral("串口%1").arg(k + 1); }

}  // namespace

ChangeParameterResult ChangeParameterCore(const SysParamWindow& w, const DeviceSystemInfo& current,
                                          int16_t aiMaxIndex, ParameterRecordForm record) {
  ChangeParameterResult r;
  DeviceSystemInfo info = current;
  auto refuse = [&r](const QString& field, const QString& range) {
    r.ok = false;
    r.field = field;
    r.message = fieldRefusal(field, range);
    return r;
  };

  // 1. Module address and serial number. Both are refused when they do not
  // fit, never wrapped into range. A series box the operator did not touch
  // leaves the device's own number as it is.
  const auto module = roundedLeading(w.txtModuleAddr);
  if (!within(module, 0, 255)) return refuse(QStringLiteral("模块地址"), QStringLiteral("0～255"));
  if (w.txtSeriesEdited) {
    const auto serial = roundedLeading(w.txtSeries);
    if (!within(serial, -65535, 65535)) return refuse(QStringLiteral("序列号"), QStringLiteral("-65535～65535"));
    info.SerialNumber = static_cast<int32_t>(*serial);
  }
  info.ModuleAddress = static_cast<uint8_t>(*module);

  // 2. IP address.
  for (int i = 0; i < 4; ++i) {
    const auto v = roundedStrict(w.txtIp[i]);
    if (!within(v, 0, 255)) return refuse(QStringLiteral("IP地址第%1段").arg(i + 1), QStringLiteral("0～255"));
    info.IpAddress[i] = static_cast<uint8_t>(*v);
  }

  // 3. Serial-port words.
  for (int k = 0; k < 3; ++k) info.PortConfig[k] = EncodeSerialPortWord(info.PortConfig[k], w.ports[k]);

  // 4. A/D filter and rate, only on a device with AI channels.
  if (aiMaxIndex >= 0) {
    if (w.ComboADFilter < 0) info.AdFilterRate = 0x14;
    else if (w.ComboADFilter == 0) info.AdFilterRate = static_cast<uint8_t>(w.ComboADRate < 0 ? 4 : w.ComboADRate);
    else info.AdFilterRate = static_cast<uint8_t>(0x10 + (w.ComboADRate1 < 0 ? 4 : w.ComboADRate1));
  }

  // 5. DI debounce: tenths of the window value in 16 bits.
  std::optional<double> debounce;
  if (isNumeric(w.txtDIPrevent)) {
    const double tenths = strictNumber(w.txtDIPrevent) * 10;
    if (std::isfinite(tenths)) debounce = roundHalfEven(tenths);
  }
  if (!within(debounce, 0, 65535)) return refuse(QStringLiteral("DI防抖时间"), QStringLiteral("0～6553.5"));
  info.DiDebounce = static_cast<uint16_t>(*debounce);

  // 6. Cold-junction compensation: bits 0x44 only, the device's other bits stay.
  if (w.ComboCold == 0) info.ColdJunction &= 0xBB;
  else if (w.ComboCold == 1) info.ColdJunction |= 0x44;

  // 7. Production date and time.
  const ProductionPickers& t = w.production;
  info.ProductionTime.Year = static_cast<uint16_t>(t.year < 1 || t.year > 3000 ? 1900 : t.year);
  info.ProductionTime.Month = static_cast<uint8_t>(t.month);
  info.ProductionTime.Day = static_cast<uint8_t>(t.day);
  info.ProductionTime.Hour = static_cast<uint8_t>(t.hour);
  info.ProductionTime.Minute = static_cast<uint8_t>(t.minute);
  info.ProductionTime.Second = static_cast<uint8_t>(t.second);

  // 8. Master or slave; a list without selection is set to "从".
  for (int k = 0; k < 3; ++k) {
    const int pos = w.ports[k].masterSlave;
    r.masterSlaveSetToSlave[k] = pos < 0;
    info.MasterSlave[k] = static_cast<uint8_t>(pos < 0 ? 0 : pos);
  }

  // 9. Tested texts: taken only when numeric and in range, else the field
  // keeps its value.
  auto tested = [](const QString& text, double hi, auto& field) {
    const auto v = roundedStrict(text);
    if (within(v, 0, hi)) field = static_cast<std::remove_reference_t<decltype(field)>>(*v);
  };
  tested(w.uPortTxt, 65535, info.UdpPort);
  tested(w.cpuTxt, 65535, info.CpuType);
  tested(w.txtSubErr[0], 255, info.Port1ErrorCount);
  tested(w.txtSubcommIntv[0], 65535, info.Port1Interval);
  tested(w.txtSubWaitTime[0], 65535, info.Port1WaitTime);
  tested(w.ScanCtrl, 65535, info.ScanControl);
  tested(w.ScanInterval, 65535, info.ScanInterval);

  // 10. Packet intervals. Port 3's box stays empty on a device without the
  // port; its field is not the device's concern then and keeps 0. The
  // network records carry ports 1 and 2 only: port 3's box is taken when
  // it fits and is not checked.
  const int lastPort = current.SerialPortCount == 3 ? 2 : 1;
  const int lastCarried = record == ParameterRecordForm::Network ? 1 : 2;
  for (int k = 0; k < 3; ++k) {
    const auto v = roundedLeading(w.txt_RSDataTime[k]);
    if (k > lastCarried) {
      if (within(v, 0, 255)) info.PacketInterval[k] = static_cast<uint8_t>(*v);
      else if (k > lastPort) info.PacketInterval[k] = 0;
      continue;
    }
    if (k > lastPort && !v) {
      info.PacketInterval[k] = 0;
      continue;
    }
    if (!within(v, 0, 255)) return refuse(portName(k) + QStringLiteral("数据包间隔"), QStringLiteral("0～255"));
    info.PacketInterval[k] = static_cast<uint8_t>(*v);
  }

  // The port-2 and port-3 counters go to the device from their boxes when
  // the write is built; check them now so that the operator learns at once.
  for (int k = 1; k <= std::min(lastPort, lastCarried); ++k) {
    if (!within(roundedStrict(w.txtSubErr[k]), 0, 255))
      return refuse(portName(k) + QStringLiteral("错误数"), QStringLiteral("0～255"));
    if (!within(roundedStrict(w.txtSubcommIntv[k]), 0, 65535))
      return refuse(portName(k) + QStringLiteral("通讯间隔"), QStringLiteral("0～65535"));
    if (!within(roundedStrict(w.txtSubWaitTime[k]), 0, 65535))
      return refuse(portName(k) + QStringLiteral("等待时间"), QStringLiteral("0～65535"));
  }

  r.ok = true;
  r.info = info;
  return r;
}

}  // namespace qlnf
