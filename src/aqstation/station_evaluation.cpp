// The evaluation of readings and the range check of the result grid.
#include "aqstation/station.h"

#include "aqstation/station_parts.h"
#include "common/bytes.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/station_port.h"
#include "platform/platform.h"

namespace qlnf::aq {

using namespace parts;

// ------------------------------------------------------------------ evaluation

void Station::ReadAIComplete(const std::array<int16_t, 8>& counts, uint8_t tag) {
  trapErrors(QStringLiteral("ReadAIComplete(Form_AQ)"), [&] {
    // StopReadAI sets AqStop to -1, so a reading that arrives after a stop changes nothing, not
    // even the range shading.
    if (s_.AqStop == -1) return;
    std::array<QString, 8> readings;
    // Only channels 0..maxIndex() get text; the rest stay empty and are never written below.
    for (int k = 0; k <= maxIndex(); ++k) readings[static_cast<size_t>(k)] = countText(counts[static_cast<size_t>(k)]);

    // At most one branch acts. An automatic verification comes first, then a calibration capture,
    // then a manual check, then a manual adjustment.
    if (s_.AqAutoOption != 0 && s_.AqAutoCalibrating == 0) {
      fileVerification(readings, tag);
    } else if (s_.AqAutoCalibrating != 0) {
      // Only the run's own readings are its captures.
      const bool mine = !calibration_.active || tag == kTagCalibration;
      for (int k = 0; mine && k <= maxIndex(); ++k) {
        // State 2 captures zero readings and state 3 full readings; in other states the reading is
        // dropped.
        if (s_.AqCalibrationState == 2) {
          s_.AqZeroMeasured[static_cast<size_t>(k)] = readings[static_cast<size_t>(k)];
          // One bit per channel records the capture, e.g. channel 3 sets 0x08.
          calibration_.zeroSeen |= static_cast<uint8_t>(1u << k);
        } else if (s_.AqCalibrationState == 3) {
          s_.AqFullMeasured[static_cast<size_t>(k)] = readings[static_cast<size_t>(k)];
          calibration_.fullSeen |= static_cast<uint8_t>(1u << k);
        }
      }
    } else if (s_.AqManualOption != 0 && s_.AqManualAdjusting == 0) {
      // The row can be absent (for example DQ point 2); then only the output boxes show the point.
      const auto row = resultRow(s_.AqVerifyKind, s_.AqManualPoint);
      AqVerifyTexts* saved = savedRow(s_, s_.AqVerifyKind, s_.AqManualPoint);
      for (int k = 0; k <= maxIndex(); ++k) {
        // The output box shows the point times ten, e.g. point 2 shows "20".
        display.outputs[static_cast<size_t>(k)] = QString::number(s_.AqManualPoint * 10);
        if (!row) continue;
        display.row(*row, k) = readings[static_cast<size_t>(k)];
        if (saved) (*saved)[static_cast<size_t>(k)] = readings[static_cast<size_t>(k)];
      }
      // Queuing the next meter read keeps the manual loop going until stopped. If the push fails,
      // the return also skips the range check.
      if (!push(kTaskReadMeter, kTagNone, QStringLiteral("ReadAIComplete(Form_AQ)"))) return;
    } else if (s_.AqManualAdjusting == -1) {
      std::optional<Row> row;
      // Adjust point 1 fills the zero row and point 2 the full row. Any other point, or a kind
      // other than 1 or 2, writes nothing.
      if (s_.AqCalibratedKind == 1) row = s_.AqAdjustPoint == 1 ? Row::AQZ_M : Row::AQF_M;
      if (s_.AqCalibratedKind == 2) row = s_.AqAdjustPoint == 1 ? Row::AQZ_V : Row::AQF_V;
      if (row && (s_.AqAdjustPoint == 1 || s_.AqAdjustPoint == 2))
        for (int k = 0; k <= maxIndex(); ++k) display.row(*row, k) = readings[static_cast<size_t>(k)];
      if (!push(kTaskReadMeter, kTagNone, QStringLiteral("ReadAIComplete(Form_AQ)"))) return;
    }
    CheckMVDQ();
  });
}

void Station::fileVerification(const std::array<QString, 8>& readings, uint8_t tag) {
  // While a run goes on, only its own readings are filed, and under its
  // own kind whatever was pressed meanwhile.
  if (verification_.active && tag != kTagVerification) return;
  const int kind = verification_.active ? verification_.kind : s_.AqVerifyKind;
  // A step of 3 or more has no row, so only the outputs are shown for it.
  const int step = s_.AqVerifyStep;
  const auto row = resultRow(kind, step);
  // Readings after an output write that failed belong to no known point.
  const bool show = !(verification_.active && verification_.pointFailed);
  if (!show) verification_.failed = true;
  for (int k = 0; show && k <= maxIndex(); ++k) {
    display.outputs[static_cast<size_t>(k)] = QString::number(step * 10);
    if (!row) continue;
    display.row(*row, k) = readings[static_cast<size_t>(k)];
    if (verification_.active && step >= 0 && step <= 2)
      verification_.texts[static_cast<size_t>(step)][static_cast<size_t>(k)] = readings[static_cast<size_t>(k)];
  }
  // The run ends on the step-0 reading that finds no reads left; each step-0 reading then counts
  // one down. With ExtraReadCount 2 and AqReadsLeft starting at 2: 2→1, 1→0, then 0 ends the run
  // and drops to -1. The clamp below brings it back to 0.
  if (step == 0 && s_.AqReadsLeft < 1 && verification_.active) endVerification(!verification_.failed);
  if (step == 0) --s_.AqReadsLeft;
  if (s_.AqReadsLeft > s_.ExtraReadCount + 1 || s_.AqReadsLeft < 0) s_.AqReadsLeft = 0;
}

void Station::endVerification(bool ok) {
  // The run is marked over and its buttons are released before the verdict, on failure as on
  // success.
  verification_.active = false;
  holdRunButtons(false);
  const int kind = verification_.kind;
  const int lastPoint = kind == 3 ? 1 : 2;
  QString outOfRange;
  if (ok) {
    // The kind's saved results are replaced together: they are the
    // device's record, also when a reading lies out of its range.
    for (int point = 0; point <= lastPoint; ++point) {
      AqVerifyTexts* saved = savedRow(s_, kind, point);
      for (int k = 0; saved && k <= maxIndex(); ++k)
        (*saved)[static_cast<size_t>(k)] = verification_.texts[static_cast<size_t>(point)][static_cast<size_t>(k)];
    }
    // The first channel out of its range, named for the operator.
    static const char16_t* points[3][3] = {
        {u"0mA", u"10mA", u"20mA"}, {u"0V", u"10V", u"20V"}, {u"低电平", u"高电平", nullptr}};
    // SpecalDQ_Click stores -1 when the dedicated DQ option is checked.
    const bool dedicated = s_.AqDedicatedDq == -1;
    // Channels are scanned first and points within a channel second, so the channel named is the
    // lowest one with any out-of-range point.
    for (int k = 0; outOfRange.isEmpty() && k <= maxIndex(); ++k) {
      for (int point = 0; point <= lastPoint; ++point) {
        const QString& text = verification_.texts[static_cast<size_t>(point)][static_cast<size_t>(k)];
        const auto row = resultRow(kind, point);
        // value_or(false) counts non-numeric text as out of range.
        if (!row || inRange(*row, text, dedicated).value_or(false)) continue;
        outOfRange = QStringLiteral("第%1通道的%2读数%3超出范围")
                         .arg(k)
                         .arg(QString::fromUtf16(points[kind - 1][point]))
                         .arg(text);
        break;
      }
    }
  }
  if (ok && outOfRange.isEmpty()) {
    setText(QStringLiteral("自动验证成功"));
  } else if (ok) {
    setText(QStringLiteral("自动验证失败：") + outOfRange);
    // Only the out-of-range verdict is logged here, with the full text just shown.
    appendErrorLog(display.Text1, QStringLiteral("ReadAIComplete(Form_AQ)"));
  } else {
    setText(QStringLiteral("自动验证失败"));
  }
  CheckMVDQ();
}

// Each non-empty box is shaded white when in range and red otherwise. A box whose text is not
// numeric is logged once per row, channel and text, so repeated checks do not log it again; the
// set of logged keys only grows.
void Station::CheckMVDQ() {
  const bool dedicated = s_.AqDedicatedDq == -1;
  for (int k = 0; k <= maxIndex(); ++k) {
    for (Row row : checkOrder()) {
      const QString& text = display.row(row, k);
      // An empty box keeps whatever shade it had.
      if (text.isEmpty()) continue;
      const auto inside = inRange(row, text, dedicated);
      Shade& shade = display.shades[static_cast<size_t>(row)][static_cast<size_t>(k)];
      shade = inside.value_or(false) ? Shade::White : Shade::Red;
      if (!inside) {
        const QString key = QStringLiteral("%1/%2/%3").arg(static_cast<int>(row)).arg(k).arg(text);
        if (!loggedBadBoxes_.contains(key)) {
          loggedBadBoxes_.insert(key);
          appendErrorLog(TrappedError::typeMismatch().description(), QStringLiteral("CheckMVDQ(Form_AQ)"));
        }
      }
    }
  }
}

}  // namespace qlnf::aq
