// The whole-download check: each value class is first converted whole by
// its own builder (on copies of the tables a builder fills); only when that
// raises is the channel at fault looked for, by converting one channel at a
// time with the others standing at a value every builder takes.
#include "commands/download_check.h"

#include <algorithm>
#include <exception>

#include "commands/ai_alarm.h"
#include "commands/ai_calibration.h"
#include "commands/ai_channels.h"
#include "commands/ai_points.h"
#include "commands/aq_outputs.h"
#include "commands/identity_records.h"
#include "commands/sysparam_record.h"
#include "commands/sysparam_window.h"
#include "common/device_state.h"
#include "common/numbers.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_operation.h"
#include "link/operation_context.h"
#include "link/window_port.h"

namespace qlnf {

namespace {

const QString kTaken = QStringLiteral("0");

template <class F>
bool raises(F&& convert) {
  try {
    convert();
    return false;
  } catch (const TrappedError&) {
    return true;
  } catch (const std::exception&) {
    return true;
  }
}

QString channelKey(int n, const char16_t* tail) { return QString::number(n) + QString::fromUtf16(tail); }

std::optional<RefusedDownloadValue> refusedPoints(OperationContext& link, bool serial) {
  const AiPointBoxes boxes = link.window().get<AiPointBoxes>();
  const DeviceState& device = link.device();
  auto convert = [&](PointKind kind, const AiPointBoxes& b) {
    AiTables scratch = link.device();
    if (serial) pointWriteRequest(kind, b, scratch, device);
    else pointWriteBlock(kind, b, scratch, device);
  };
  const int last = serial ? kAiChannels - 1 : kLastNetPointChannel;
  for (const PointKind kind : {PointKind::Zero, PointKind::Full}) {
    if (!raises([&] { convert(kind, boxes); })) continue;
    const auto& texts = kind == PointKind::Zero ? boxes.zero : boxes.full;
    for (const int i : channelsInSet(device, 0, last)) {
      AiPointBoxes one;
      one.zero.fill(kTaken);
      one.full.fill(kTaken);
      (kind == PointKind::Zero ? one.zero : one.full)[static_cast<size_t>(i)] = texts[static_cast<size_t>(i)];
      if (raises([&] { convert(kind, one); }))
        return RefusedDownloadValue{channelKey(i, kind == PointKind::Zero ? u"路AI通道零点" : u"路AI通道满度"),
                                    texts[static_cast<size_t>(i)]};
    }
  }
  return std::nullopt;
}

std::optional<RefusedDownloadValue> refusedAlarmLimits(OperationContext& link) {
  const AlarmLimitBoxes boxes = link.window().get<AlarmLimitBoxes>();
  const DeviceState& device = link.device();
  if (!raises([&] { alarmLimitBlock(boxes, device); })) return std::nullopt;
  for (int i = 0; i <= std::min<int>(device.AiMaxIndex, 12); ++i) {
    for (const bool upper : {true, false}) {
      AlarmLimitBoxes one;
      one.txt_AIUp.fill(kTaken);
      one.txt_AIDown.fill(kTaken);
      const QString& text = (upper ? boxes.txt_AIUp : boxes.txt_AIDown)[static_cast<size_t>(i)];
      (upper ? one.txt_AIUp : one.txt_AIDown)[static_cast<size_t>(i)] = text;
      if (raises([&] { alarmLimitBlock(one, device); }))
        return RefusedDownloadValue{channelKey(i, upper ? u"路AI上限报警值" : u"路AI下限报警值"), text};
    }
  }
  return std::nullopt;
}

std::optional<RefusedDownloadValue> refusedInternalCalibration(OperationContext& link, bool serial) {
  const InternalCalibrationBoxes boxes = link.window().get<InternalCalibrationBoxes>();
  const CalibrationWrite write =
      serial ? internalPayload(boxes, link.device(), kSerialInternalSize, kLastSerialInternalChannel)
             : internalPayload(boxes, link.device(), kNetInternalSize, kLastNetInternalChannel);
  if (!write.refusal) return std::nullopt;
  const int n = write.refusal->channel;
  return RefusedDownloadValue{channelKey(n, u"路AI内部校准值"), boxes.txt_LeiCkeck[static_cast<size_t>(n)]};
}

// Both passes of the download's AQ zero/full pair.
std::optional<RefusedDownloadValue> refusedAqZeroFull(OperationContext& link) {
  const AqPanelValues panel = link.window().get<AqPanelValues>();
  const int aqMax = link.device().AqMaxIndex;
  const uint8_t type = link.device().SysInfo.DeviceTypeCode;
  for (const uint8_t mode : {uint8_t{2}, uint8_t{3}}) {
    if (!raises([&] { aqZeroFullBlock(mode, panel, aqMax, type); })) continue;
    for (int j = 0; j <= std::min(aqMax, kAqChannelLimit - 1); ++j) {
      AqPanelValues one = panel;
      one.ComboType2.fill(kAqNoType);
      one.ComboType2[static_cast<size_t>(j)] = panel.ComboType2[static_cast<size_t>(j)];
      if (!raises([&] { aqZeroFullBlock(mode, one, aqMax, type); })) continue;
      const bool voltage = panel.ComboType2[static_cast<size_t>(j)] == kAqVoltage;
      const auto box = static_cast<size_t>(mode == 3 ? j + 8 : j);
      const char16_t* tail = mode == 3 ? (voltage ? u"号AQ通道满度的电压值" : u"号AQ通道满度的电流值")
                                       : (voltage ? u"号AQ通道零点的电压值" : u"号AQ通道零点的电流值");
      return RefusedDownloadValue{channelKey(j, tail), voltage ? panel.txt_AQV[box] : panel.txt_AQM[box]};
    }
    // A whole block refused by none of its channels (more channels than the
    // block has): named by the pair itself.
    return RefusedDownloadValue{QStringLiteral("AQ零点满度"), QString()};
  }
  return std::nullopt;
}

// The window's parts of the long network record that its builder checks
// again when the parameter write runs: the AI engineering values, the alarm
// limits of every channel it sends them for, and the AQ type lists. (The
// MAC boxes are the MAC panel's check.)
std::optional<RefusedDownloadValue> refusedLongRecordValues(OperationContext& link) {
  if (!UsesLongSystemParameterRecord(link.device().SysInfo)) return std::nullopt;
  const SysParamWindow window = link.window().get<SysParamWindow>();
  const DeviceState& device = link.device();
  if (device.AiMaxIndex >= 0) {
    for (const int i : channelsInSet(device, 0, kAiChannels - 1)) {
      const QString& text = window.prjTxt[static_cast<size_t>(i)];
      const bool fits = isNumeric(text) && !raises([&] { toInt16(strictNumber(text)); });  // as calibrationValue
      if (!fits) return RefusedDownloadValue{channelKey(i, u"路AI工程校准值"), text};
    }
    // The limits of every channel the record sends, extra-range ones
    // included: the builder's own channel loop and test.
    for (const int i : channelsInSet(device, 0, kAiChannels - 1)) {
      if (!longRecordSendsAlarmLimits(device, i)) continue;
      for (const bool upper : {true, false}) {
        const QString& text = (upper ? window.txt_AIUp : window.txt_AIDown)[static_cast<size_t>(i)];
        if (raises([&] { toInt16(roundHalfEven(leadingNumber(text))); }))
          return RefusedDownloadValue{channelKey(i, upper ? u"路AI上限报警值" : u"路AI下限报警值"), text};
      }
    }
  }
  for (int j = 0; j <= std::min<int>(device.AqMaxIndex, kAqChannelLimit - 1); ++j)
    if (window.ComboType2[static_cast<size_t>(j)] < 0) return RefusedDownloadValue{channelKey(j, u"号AQ通道类型"), QString()};
  return std::nullopt;
}

}  // namespace

std::optional<RefusedDownloadValue> refusedDownloadValue(OperationContext& link, const QString& procedure) {
  std::optional<RefusedDownloadValue> refused;
  const bool serial = link.transport().serial;
  if (!serial && !link.transport().network) return refused;
  // A value the window cannot give at all is a refusal too: nothing of the
  // download could be built from it.
  const bool checked = trapErrors(procedure, [&] {
    const IdentityTexts identity = link.window().get<IdentityTexts>();
    if (!PdTagFits(identity.txtPD_Tag)) {
      refused = RefusedDownloadValue{QStringLiteral("PD_Tag标识"), identity.txtPD_Tag};
      return;
    }
    if (!serial && (refused = refusedLongRecordValues(link))) return;
    if (link.device().AiMaxIndex >= 0) {
      if ((refused = refusedPoints(link, serial))) return;
      if ((refused = refusedAlarmLimits(link))) return;
      if ((refused = refusedInternalCalibration(link, serial))) return;
    }
    if (link.device().AqMaxIndex >= 0) refused = refusedAqZeroFull(link);
  });
  if (!checked && !refused) refused = RefusedDownloadValue{QStringLiteral("窗口参数"), QString()};
  return refused;
}

QString refusedValueText(const RefusedDownloadValue& refused) {
  return QStringLiteral("“%1”的值“%2”无法写入设备").arg(refused.key, refused.value);
}

}  // namespace qlnf
