/*
 * Shared helpers for the station's command, evaluation and reply files. It holds the fixed log
 * procedure texts, a per-button name and caption table indexed through at(), and the manual and
 * automatic button groups that setButtons and click test membership in. It also maps a kind (1
 * current, 2 voltage, 3 DQ) and a point to the operator's type message or to the saved-result row.
 * Everything is inline in the header, so each function-local static exists once for all files that
 * include it.
 */
#pragma once
// What the station's source files share: the buttons' names, captions and
// groups, the type messages, the saved-result rows and the log procedure
// texts of the entry points.
#include <QString>
#include <cstddef>

#include "aqstation/station.h"

namespace qlnf::aq::parts {

// Built once on the first call and handed out by reference, like the two texts below.
inline const QString& tickProcedure() {
  static const QString text = QStringLiteral("ShowSysInfo(Form_AQ::Timer1_Timer)");
  return text;
}
inline const QString& fromCommProcedure() {
  static const QString text = QStringLiteral("ShowSysInfo(Form_AQ::OnDevReturnFromComm)");
  return text;
}
inline const QString& fromSockProcedure() {
  static const QString text = QStringLiteral("ShowSysInfo(Form_AQ::OnDevReturnFromSock)");
  return text;
}

// The log procedure of "写零满" for the current (1) or voltage (2) kind.
inline QString writeZeroFullProcedure(int kind) {
  // Any kind other than 2 gets the current kind's text.
  return kind == 2 ? QStringLiteral("WriteTFV_Click(Form_AQ)") : QStringLiteral("WriteTFM_Click(Form_AQ)");
}

struct ButtonInfo {
  const char* name;
  const char16_t* caption;
};
// at(b) indexes this table by the enumerator's value, so the entries must keep the Button
// enumerators' order.
inline constexpr ButtonInfo kButtons[kButtonCount] = {
    {"SetMA", u"设置电流型"},       {"SetVStyle", u"设置电压型"},      {"SetDQStyle", u"设置DQ型"},
    {"AutoAdjustM", u"自动校准"},   {"AutoAdjustV", u"自动校准"},      {"WriteTFM", u"写零满"},
    {"WriteTFV", u"写零满"},        {"AutoCheck", u"自动验证"},        {"SetVAutoCheck", u"自动验证"},
    {"DQAutoCheck", u"自动验证"},   {"ManualAdjustM", u"校准零点"},    {"ManualAdjustMF", u"校准满度"},
    {"ManualAdjustV", u"校准零点"}, {"ManualAdjustVF", u"校准满度"},   {"ManualCheckM", u"验证0"},
    {"ManualCheck10mA", u"验证10"}, {"ManualCheck20mA", u"验证20"},    {"ManualCheckV", u"验证0"},
    {"ManualCheck10V", u"验证10"},  {"ManualCheck20V", u"验证20"},     {"ManualCheckDQ", u"低验证"},
    {"ManualCheckDQF", u"高验证"},
};

// Both "写零满" buttons are part of this group, so they turn on with manual mode and count as manual
// presses that click refuses while a run goes on.
inline constexpr Button kManualGroup[] = {Button::ManualCheckM,   Button::ManualCheck10mA, Button::ManualCheck20mA,
                                   Button::ManualCheckV,   Button::ManualCheck10V,  Button::ManualCheck20V,
                                   Button::ManualCheckDQ,  Button::ManualCheckDQF,  Button::ManualAdjustM,
                                   Button::ManualAdjustV,  Button::ManualAdjustMF,  Button::ManualAdjustVF,
                                   Button::WriteTFM,       Button::WriteTFV};
inline constexpr Button kAutoGroup[] = {Button::AutoCheck, Button::SetVAutoCheck, Button::DQAutoCheck, Button::AutoAdjustM,
                                 Button::AutoAdjustV};
inline constexpr Button kVerifyButtons[] = {Button::AutoCheck, Button::SetVAutoCheck, Button::DQAutoCheck};

inline size_t at(Button b) { return static_cast<size_t>(b); }

// Callers pass kind 1 to 3, and the text returned is the one for that kind.
inline const QString& typeMessage(int kind) {
  static const QString texts[3] = {QStringLiteral("请先设置电流型!"), QStringLiteral("请先设置电压型!"),
                                   QStringLiteral("请先设置DQ型!")};
  return texts[kind - 1];
}

// Built afresh on each call, so the pointers always point into the state passed in. DQ has only
// two points, and its third slot is nullptr. Example: (2, 1) gives &s.AqVerify10V, while (3, 2) or
// (0, 0) gives nullptr.
inline AqVerifyTexts* savedRow(AqStationState& s, int kind, int point) {
  AqVerifyTexts* rows[3][2 + 1] = {{&s.AqVerify0mA, &s.AqVerify10mA, &s.AqVerify20mA},
                                    {&s.AqVerify0V, &s.AqVerify10V, &s.AqVerify20V},
                                    {&s.AqVerifyDqLow, &s.AqVerifyDqHigh, nullptr}};
  if (kind < 1 || kind > 3 || point < 0 || point > 2) return nullptr;
  return rows[kind - 1][point];
}

}  // namespace qlnf::aq::parts
