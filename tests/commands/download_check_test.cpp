// The whole-download check over the window's values as the builders read
// them: the first value a write of the download would refuse, named by its
// parameter key and channel, on either transport; nothing when all convert.
#include <functional>

#include "commands/ai_alarm.h"
#include "commands/ai_calibration.h"
#include "commands/ai_points.h"
#include "commands/aq_panel.h"
#include "commands/download_check.h"
#include "commands/identity_records.h"
#include "commands/sysparam_window.h"
#include "common/device_state.h"
#include "link/link_fixture.h"
#include "link/operation_context.h"
#include "link/window_port.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

// Fixture that gives every window box a value that converts, so each case breaks at most one box
// and the check's answer comes from that box alone.
class DownloadCheck : public LinkTest {
 public:
  // The test loop calls this again before each case, so it must rebuild every box and device field
  // a case might change, including the link fixture's own state.
  void SetUp() override {
    LinkTest::SetUp();
    // AI channels 0 through 3 make up the set the check reads, which is why a bad zero point at
    // index 9 refuses nothing.
    device.AiMaxIndex = 3;
    device.AqMaxIndex = 1;
    // No extra-range channels by default; only the long-record cases add some.
    device.ExtraAiStart = device.ExtraAiCount = 0;
    device.SysInfo.DeviceTypeCode = 0;  // the short network record
    device.SysInfo.FirmwareVersion = 0;
    // Every default lies inside the ranges the cases break: "-40000" is refused as a lower limit,
    // while "-5" and "500" convert.
    points.zero.fill(QStringLiteral("100"));
    points.full.fill(QStringLiteral("20000"));
    limits.txt_AIUp.fill(QStringLiteral("500"));
    limits.txt_AIDown.fill(QStringLiteral("-5"));
    internal.txt_LeiCkeck.fill(QStringLiteral("12"));
    // Channel 0 takes a voltage type and channel 1 a current type, and -1 leaves the rest untyped,
    // so channel 0's current boxes are not read.
    aq.ComboType2 = {kAqVoltage, kAqCurrent, -1, -1, -1, -1, -1, -1};
    // All 16 boxes of each AQ kind get values that convert, so only the box a case changes can be
    // refused.
    for (int j = 0; j < 16; ++j) {
      aq.txt_AQV[static_cast<size_t>(j)] = QStringLiteral("1");
      aq.txt_AQM[static_cast<size_t>(j)] = QStringLiteral("4");
    }
    identity = {QStringLiteral("0000"), QStringLiteral("QLNF")};
    // The window keeps its own copies of the limits and AQ types for the long network record;
    // copying them here keeps both views agreeing until a case edits one.
    window.prjTxt.fill(QStringLiteral("0"));
    window.txt_AIUp = limits.txt_AIUp;
    window.txt_AIDown = limits.txt_AIDown;
    window.ComboType2 = aq.ComboType2;
    // Each provider captures this and returns the member when the check asks, so edits a case's
    // arrange makes after SetUp are the values the check sees.
    WindowPort& port = operations().window();
    port.provide<AiPointBoxes>([this] { return points; });
    port.provide<AlarmLimitBoxes>([this] { return limits; });
    port.provide<InternalCalibrationBoxes>([this] { return internal; });
    port.provide<AqPanelValues>([this] { return aq; });
    port.provide<IdentityTexts>([this] { return identity; });
    port.provide<SysParamWindow>([this] { return window; });
  }

  AiPointBoxes points;
  AlarmLimitBoxes limits;
  InternalCalibrationBoxes internal;
  AqPanelValues aq;
  IdentityTexts identity;
  SysParamWindow window;
};

// Each case starts from the SetUp defaults, picks its transport, changes one thing, and then
// expects either no refusal or the refused box's key and text.
TEST_F(DownloadCheck, TheFirstValueAWriteWouldRefuseIsNamedByItsKey) {
  struct Case {
    const char* name;
    bool network;
    std::function<void(DownloadCheck&)> arrange;
    const char* key;  // nullptr: nothing refused
    const char* value;
  };
  const Case cases[] = {
      {"all convert", false, {}, nullptr, nullptr},
      {"all convert over the network", true, {}, nullptr, nullptr},
      {"a zero point that is no number", false, [](DownloadCheck& t) { t.points.zero[2] = QStringLiteral("x"); },
       "2路AI通道零点", "x"},
      {"a full point beyond 32 bits", true,
       [](DownloadCheck& t) { t.points.full[1] = QStringLiteral("5000000000"); }, "1路AI通道满度", "5000000000"},
      {"a point of a channel outside the set", false,
       [](DownloadCheck& t) { t.points.zero[9] = QStringLiteral("x"); }, nullptr, nullptr},
      {"a lower limit beyond 16 bits", false, [](DownloadCheck& t) { t.limits.txt_AIDown[3] = QStringLiteral("-40000"); },
       "3路AI下限报警值", "-40000"},
      {"an internal value of channel 8 over the network (not sent)", true,
       [](DownloadCheck& t) {
         // Raising the last AI index to 8 puts channels 4 through 8 in the set, so their point
         // boxes must hold numbers too.
         t.device.AiMaxIndex = 8;
         t.internal.txt_LeiCkeck[8] = QStringLiteral("x");
         for (int i = 4; i <= 8; ++i) {
           t.points.zero[static_cast<size_t>(i)] = QStringLiteral("0");
           t.points.full[static_cast<size_t>(i)] = QStringLiteral("0");
         }
       },
       nullptr, nullptr},
      {"the same serially", false,
       [](DownloadCheck& t) {
         t.device.AiMaxIndex = 8;
         t.internal.txt_LeiCkeck[8] = QStringLiteral("x");
       },
       "8路AI内部校准值", "x"},
      {"an AQ full-scale current beyond 16 bits", false, [](DownloadCheck& t) { t.aq.txt_AQM[9] = QStringLiteral("33"); },
       "1号AQ通道满度的电流值", "33"},
      {"an AQ zero voltage that is no number", true, [](DownloadCheck& t) { t.aq.txt_AQV[0] = QStringLiteral("abc"); },
       "0号AQ通道零点的电压值", "abc"},
      {"an AQ box of the other kind is not read", false,
       [](DownloadCheck& t) { t.aq.txt_AQM[0] = QStringLiteral("abc"); }, nullptr, nullptr},
      {"a PD tag beyond its 32 bytes", false,
       [](DownloadCheck& t) { t.identity.txtPD_Tag = QString(17, QChar(0x6D4B)); }, "PD_Tag标识",
       "测测测测测测测测测测测测测测测测测"},
      {"the long network record: an AI engineering value", true,
       [](DownloadCheck& t) {
         // With this type code the network download uses the long record, which also reads the
         // engineering values and the window's AQ type list that the short record skips.
         t.device.SysInfo.DeviceTypeCode = 0x1D;
         t.window.prjTxt[1] = QStringLiteral("1e9");
       },
       "1路AI工程校准值", "1e9"},
      {"the long network record: an AQ type list without a choice", true,
       [](DownloadCheck& t) {
         t.device.SysInfo.DeviceTypeCode = 0x1D;
         // -1 means no type is chosen; the refusal reports an empty value.
         t.window.ComboType2[1] = -1;
       },
       "1号AQ通道类型", ""},
      {"the long network record: the upper limit of an extra-range channel (channels 4 and 5 of a WQ170)", true,
       [](DownloadCheck& t) {
         t.device.SysInfo.DeviceTypeCode = 0x1D;
         // Channels 4 and 5 join the channels whose limits the long record sends, so limit index 5
         // is read and index 6 is not.
         t.device.ExtraAiStart = 4;
         t.device.ExtraAiCount = 2;
         t.window.txt_AIUp[5] = QStringLiteral("40000");
       },
       "5路AI上限报警值", "40000"},
      {"the long network record: a limit of a channel beyond the set is not sent", true,
       [](DownloadCheck& t) {
         t.device.SysInfo.DeviceTypeCode = 0x1D;
         t.device.ExtraAiStart = 4;
         t.device.ExtraAiCount = 2;
         t.window.txt_AIDown[6] = QStringLiteral("-40000");
       },
       nullptr, nullptr},
      {"the short record takes neither", true,
       [](DownloadCheck& t) {
         t.window.prjTxt[1] = QStringLiteral("1e9");
         t.window.ComboType2[1] = -1;
       },
       nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Re-running SetUp keeps one case's arrange from reaching the next.
    SetUp();
    if (c.network) useNetwork();
    if (c.arrange) c.arrange(*this);
    // Logs are cleared just before the check so the empty-log expectation covers the check alone.
    removeLogs();
    const std::optional<RefusedDownloadValue> refused =
        refusedDownloadValue(operations(), QStringLiteral("ReadTxtAndDown_Click(Form1)"));
    if (!c.key) {
      EXPECT_FALSE(refused) << qPrintable(refused->key);
      continue;
    }
    // Asserted so that the two dereferences below never run on an empty result.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->key, QString::fromUtf8(c.key));
    EXPECT_EQ(refused->value, QString::fromUtf8(c.value));
    // Checking logs nothing.
    EXPECT_EQ(logText(), QString());
  }
  // refusedValueText quotes the key and the value inside a fixed message.
  EXPECT_EQ(refusedValueText({QStringLiteral("PD_Tag标识"), QStringLiteral("x")}),
            QString::fromUtf8("“PD_Tag标识”的值“x”无法写入设备"));
}

// With the AQ provider removed, the check cannot read that box, reports a refusal, and logs once
// under the caller name it was given.
TEST_F(DownloadCheck, AWindowValueNothingProvidesRefusesTheDownloadAndIsLogged) {
  operations().window().provide<AqPanelValues>(nullptr);
  removeLogs();
  const std::optional<RefusedDownloadValue> refused = refusedDownloadValue(operations(), QStringLiteral("DownOrder(Form1)"));
  ASSERT_TRUE(refused);
  EXPECT_EQ(logCount(QStringLiteral("DownOrder(Form1)")), 1);
}

}  // namespace
}  // namespace qlnf::test
