#pragma once
// The ZigBee page without its widgets: the rules its boxes apply to what
// is typed, the checks of "写入参数" and of the advanced dialog, and which
// read values the page can show, so that each can be checked without a
// window.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "common/zigbee_parameters.h"

namespace qlnf {

inline const QStringList kZigbeeLogics{QStringLiteral("协调器"), QStringLiteral("路由设备"),
                                       QStringLiteral("端点设备")};
inline const QStringList kZigbeeNetTypes{QStringLiteral("星型"), QStringLiteral("链1"), QStringLiteral("链2"),
                                         QStringLiteral("链3"),  QStringLiteral("链4"), QStringLiteral("网型")};
// The 16 channel boxes stand for mask bits 11 to 26 (channels 11 to 26).
constexpr int kZigbeeFirstChannelBit = 11;
constexpr uint32_t kZigbeeChannelBits = 0xFFFFu << kZigbeeFirstChannelBit;

// A box's text taken as a whole number (blanks around it allowed, a
// fraction rounded, halves to even); nullopt for any other text.
std::optional<int64_t> zigbeeWholeNumber(const QString& text);

// "设备编号": a non-empty text becomes the decimal of its leading number
// (0 when it has none), rounded, keeping the low 16 bits; an empty one
// stays. nullopt: the number is beyond 32 bits and the text stays as typed.
std::optional<QString> zigbeeDeviceNumberText(const QString& text);

// "链路地址": the value to store, or nullopt when the box must show the
// message and become "0" (a value outside 0..255, or not a whole number).
// An empty text is "0".
std::optional<uint8_t> zigbeeChainAddress(const QString& text);

// The advanced dialog's four boxes: what a box's rule does with its text.
struct AdvanceBoxRule {
  QString text;     // the box's text afterwards
  QString message;  // shown first when not empty
};
// `box` 1..4 (Text1..Text4).
AdvanceBoxRule advanceBoxRule(int box, const QString& text);
// "确定": the first failing check's message; nullopt when all pass.
std::optional<QString> advanceDialogRefusal(const std::array<QString, 4>& boxes);

// What "写入参数" takes from the page.
struct ZigbeePageInputs {
  int logic = -1;
  int netType = -1;
  QString deviceNumber;
  int enable = 0;                   // 0, 1, 2 (greyed)
  std::array<bool, 16> channels{};  // Check1(0..15)
  std::array<QString, 8> mac;
  std::array<QString, 8> extPanId;
};
// The write's outcome: the variables as the steps left them; pushed when
// the write goes out; else the message (a box's own at `focusMac` /
// `focusExt`, or the collected lines). `extraMaskBits`: the bits of the
// mask as last read that no box stands for, kept as read.
struct ZigbeeWriteCheck {
  bool push = false;
  QString message;
  int focusMac = -1;
  int focusExt = -1;
};
// Raises a trapped error (a list without a choice, a device number that is
// not one) before any variable is changed by the failing step.
ZigbeeWriteCheck checkZigbeeWrite(const ZigbeePageInputs& in, uint32_t extraMaskBits, ZigbeeParameters& z);

// Why a read block cannot be shown (a logic, net-type or enable value no
// control takes); nullopt when it can.
std::optional<QString> zigbeeUnshowable(const ZigbeeParameters& z);

// Upper-case hexadecimal without leading zeros.
inline QString zigbeeHexByte(uint8_t b) { return QString::number(b, 16).toUpper(); }

}  // namespace qlnf
