/*
 * Applies the ZigBee page's rules without widgets. Typed numbers go through trapped conversions,
 * so a conversion error becomes nullopt instead of ending a click. checkZigbeeWrite writes logic,
 * net type, device number, enable and the mask into z before its checks run, so a refused write
 * still leaves z as those steps set it. zigbeeUnshowable guards the read side.
 */
#include "pages/zigbee_page_rules.h"

#include <cmath>

#include "common/numbers.h"
#include "common/trap.h"
#include "common/vberror.h"

namespace qlnf {

namespace {

// Returns true for an empty text, so an empty hex box passes and hexBoxValue reads it as 0.
bool allHexDigits(const QString& text) {
  for (const QChar c : text)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'))) return false;
  return true;
}

uint8_t hexBoxValue(const QString& text) { return text.isEmpty() ? 0 : static_cast<uint8_t>(text.toUInt(nullptr, 16)); }

}  // namespace

std::optional<int64_t> zigbeeWholeNumber(const QString& text) {
  std::optional<int64_t> value;
  runTrapped(
      [&] {
        // A trapped error from strictNumber leaves value empty. The 9.0e15 bound keeps the cast
        // inside int64 while doubles are still exact. For example, "2.5" rounds to 2.
        const double v = roundHalfEven(strictNumber(text));
        if (std::isfinite(v) && std::fabs(v) < 9.0e15) value = static_cast<int64_t>(v);
      },
      [](int, const QString&) {});
  return value;
}

std::optional<QString> zigbeeDeviceNumberText(const QString& text) {
  if (text.isEmpty()) return text;
  std::optional<QString> result;
  // A toInt32 overflow is trapped and leaves nullopt. For example, "70000" gives 70000 & 0xFFFF =
  // 4464.
  runTrapped([&] { result = QString::number(toInt32(leadingNumber(text)) & 0xFFFF); }, [](int, const QString&) {});
  return result;
}

std::optional<uint8_t> zigbeeChainAddress(const QString& text) {
  if (text.isEmpty()) return 0;
  const std::optional<int64_t> v = zigbeeWholeNumber(text);
  if (!v || *v < 0 || *v > 255) return std::nullopt;
  return static_cast<uint8_t>(*v);
}

AdvanceBoxRule advanceBoxRule(int box, const QString& typed) {
  // Only box 1 is trimmed before it is kept; the other boxes keep their blanks, which
  // zigbeeWholeNumber still accepts.
  const QString text = box == 1 ? typed.trimmed() : typed;
  if (text.isEmpty()) return {QStringLiteral("0"), {}};
  const std::optional<int64_t> v = zigbeeWholeNumber(text);
  if (v && *v >= 0 && *v <= 65535) return {text, {}};
  // Boxes 1 and 2 fall back to 50, the minimum that advanceDialogRefusal demands.
  if (box <= 2) return {QStringLiteral("50"), QStringLiteral("该数据不合法，请重新输入。该值至少为50")};
  return {QStringLiteral("0"), QStringLiteral("该数据不合法，请重新输入")};
}

std::optional<QString> advanceDialogRefusal(const std::array<QString, 4>& boxes) {
  // A box that is not a whole number counts as 0, so it fails the check for its box.
  const auto value = [&](int k) { return zigbeeWholeNumber(boxes[static_cast<size_t>(k)]).value_or(0); };
  if (value(0) < 50) return QStringLiteral("读时间间隔不合法，请重新输入。该值至少为50");
  if (value(1) < 50) return QStringLiteral("写时间间隔不合法，请重新输入。该值至少为50");
  if (value(2) == 0) return QStringLiteral("最大等待时间不能为0，请重新输入");
  if (value(3) == 0) return QStringLiteral("在线自检时间不能为0，请重新输入");
  return std::nullopt;
}

ZigbeeWriteCheck checkZigbeeWrite(const ZigbeePageInputs& in, uint32_t extraMaskBits, ZigbeeParameters& z) {
  // Throws before z is touched, so the trap ends the click with the variables unchanged.
  if (in.logic < 0 || in.netType < 0) throw TrappedError::subscript();
  z.ZigbeeLogic = static_cast<uint8_t>(in.logic);
  z.ZigbeeNetType = static_cast<uint8_t>(in.netType);
  z.ZigbeeDeviceNumber = toInt32(strictNumber(in.deviceNumber));
  z.ZigbeeEnable = static_cast<uint8_t>(in.enable);
  uint32_t boxes = 0;
  for (int j = 0; j < 16; ++j)
    if (in.channels[static_cast<size_t>(j)]) boxes |= 1u << j;
  z.ZigbeeChannelMask = static_cast<int32_t>(boxes);
  QString collected;
  bool refused = false;
  // Tested on the unshifted boxes. Enable 2 (greyed) never triggers this refusal.
  if (z.ZigbeeEnable == 1 && boxes == 0) {
    collected += QStringLiteral("至少选择一个通信信道\n\r");
    refused = true;
  }
  // Bits no box stands for go back as they were read.
  z.ZigbeeChannelMask = static_cast<int32_t>((boxes << kZigbeeFirstChannelBit) | (extraMaskBits & ~kZigbeeChannelBits));
  // A malformed box returns at once with its index for focus, dropping the collected lines and
  // leaving the MAC and ExtPanId variables unchanged.
  for (int g = 0; g < 8; ++g)
    if (!allHexDigits(in.mac[static_cast<size_t>(g)]))
      return {false, QStringLiteral("zigbee参数中的 %1号Mac地址书写错误").arg(g), g, -1};
  for (int h = 0; h < 8; ++h)
    if (!allHexDigits(in.extPanId[static_cast<size_t>(h)]))
      return {false, QStringLiteral(" %1号EXPANID地址书写错误").arg(h), -1, h};
  bool macZero = true;
  for (int g = 0; g < 8; ++g) {
    z.ZigbeeMac[static_cast<size_t>(g)] = hexBoxValue(in.mac[static_cast<size_t>(g)]);
    macZero = macZero && z.ZigbeeMac[static_cast<size_t>(g)] == 0;
  }
  if (macZero) {
    collected += QStringLiteral("MAC地址不能全为零\n\r");
    refused = true;
  }
  bool extZero = true;
  for (int h = 0; h < 8; ++h) {
    z.ZigbeeExtPanId[static_cast<size_t>(h)] = hexBoxValue(in.extPanId[static_cast<size_t>(h)]);
    extZero = extZero && z.ZigbeeExtPanId[static_cast<size_t>(h)] == 0;
  }
  if (extZero) {
    collected += QStringLiteral("EXPANID地址不能全为零");
    refused = true;
  }
  // All refusals found so far are reported together in one message.
  if (refused) return {false, collected};
  return {true, {}};
}

std::optional<QString> zigbeeUnshowable(const ZigbeeParameters& z) {
  // Values beyond the combo lists, or an enable above 2, cannot be shown on the page.
  if (z.ZigbeeLogic >= kZigbeeLogics.size()) return QStringLiteral("设备逻辑为%1").arg(z.ZigbeeLogic);
  if (z.ZigbeeNetType >= kZigbeeNetTypes.size()) return QStringLiteral("网络类型为%1").arg(z.ZigbeeNetType);
  if (z.ZigbeeEnable > 2) return QStringLiteral("ZigBee使能为%1").arg(z.ZigbeeEnable);
  return std::nullopt;
}

}  // namespace qlnf
