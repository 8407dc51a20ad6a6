// The parameter page: the read-all scripts, the checks and scripts of the
// parameter write and of its import form, the serial number and device ID
// they rebuild, and the two list handlers of the parameter fields.
#include <QRadioButton>
#include <functional>
#include <initializer_list>
#include <optional>

#include "common/device_state.h"
#include "common/errorlog.h"
#include "e2e/panels/panel_fixture.h"
#include "link/device_operation.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "panels/parameter_panel.h"
#include "support/fake_dialogs.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

// Passing writes show this status; every refusal case expects it to be absent.
const QString kSetting = QStringLiteral("正在设置系统信息，请稍候");

class ParameterPage : public PanelTest {
 public:
  ParameterPanel& page() { return form.root().parameterPanel(); }
};

// Each case sets the device's highest AI and AQ index (-1 for none) and the transport. It then
// checks what the read-all pushes, in run order, above an earlier command.
TEST_F(ParameterPage, ReadAllRunsItsScriptAboveWhatIsQueuedByDeviceAndTransport) {
  struct Case {
    const char* name;
    int16_t ai, aq;
    bool network;
    QList<int> run;
  };
  // All three network cases share this one list, so over the network the script does not depend on
  // the AI or AQ count.
  const QList<int> network = {50, 15, 101, 1, 181, 63, 12, 23, 3, 75, 25, 28, 8};
  // Serial scripts grow with the channels. AI adds 2 and 3 before 15 and adds 50, 62, 9, 8 at the
  // end, and AQ adds 39 and 35 after 37.
  const Case cases[] = {
      {"serial, no AI or AQ", -1, -1, false, {15, 1, 13, 75, 37}},
      {"serial, AI only", 7, -1, false, {2, 3, 15, 1, 13, 75, 37, 50, 62, 9, 8}},
      {"serial, AI and AQ", 7, 3, false, {2, 3, 15, 1, 13, 75, 37, 39, 35, 50, 62, 9, 8}},
      {"network, no AI or AQ", -1, -1, true, network},
      {"network, AI only", 7, -1, true, network},
      {"network, AI and AQ", 7, 3, true, network},
  };
  // useNetwork() is never undone within the loop, so the serial cases are listed before the
  // network ones.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.network) useNetwork();
    device.AiMaxIndex = c.ai;
    device.AqMaxIndex = c.aq;
    // -1 stands for "not yet shown". A network script leaves 0 here, and a serial one leaves it
    // untouched.
    device.PdTagToPayload = -1;
    clearStack();
    push({42});  // an operator command queued before: it stays, below the script
    page().cmdGetSys_Click();
    // Command 42 was pushed before the script, so it is the last to run.
    QList<int> expected = c.run;
    expected << 42;
    EXPECT_EQ(runOrder(), expected);
    // The network AQ zero/full read travels with index 0 (the whole table),
    // whatever the read before it leaves in RequestIndex; no other read of
    // the script carries an argument.
    const QList<std::optional<int32_t>> arguments = runArguments();
    // Only the network script's 15 carries an argument (0); every other entry, 42 included,
    // carries none.
    for (qsizetype i = 0; i < expected.size(); ++i)
      EXPECT_EQ(arguments.value(i), c.network && expected[i] == 15 ? std::optional<int32_t>(0) : std::nullopt)
          << expected[i];
    // The network identity read of this script shows its result.
    EXPECT_EQ(device.PdTagToPayload, c.network ? 0 : -1);
  }
}

// Each case spoils one field of a window that passes every check. It then expects exactly one box
// with the given text and title, an unchanged stack, and no setting status.
TEST_F(ParameterPage, RefusedWriteShowsWhyAndQueuesNothing) {
  struct Case {
    const char* name;
    std::function<void(Form1&)> spoil;
    QString text;
    const char16_t* title;  // null: the application title
  };
  // The empty-field refusal names the frame and the caption of the box.
  auto empty = [](const char16_t* box) {
    // The text is the fixed sentence, a newline, then the caption, for example
    // "...请核查后再操作\n基本信息：软地址".
    return QStringLiteral("部分参数为空，不能写入！请核查后再操作\n") + QString::fromUtf16(box);
  };
  // For example, field(u"模块地址", u"0～255") gives "模块地址应为0～255之间的数值，参数未写入".
  auto field = [](const char16_t* name, const char16_t* range) {
    return QString::fromUtf16(name) + QStringLiteral("应为") + QString::fromUtf16(range) +
           QStringLiteral("之间的数值，参数未写入");
  };
  // The hardware numbers of 13 and 16 digits lie either side of the 14 that readyToWrite() sets.
  // 32768 is one past the 32767 that passes in the edge test, and "&H10" is refused as an error
  // rather than read as hexadecimal.
  const Case cases[] = {
      {"hardware number of 13", [](Form1& f) { f.txthardwarenum->setText(QStringLiteral("1234567890123")); },
       QStringLiteral("硬件版号位数不正确"), nullptr},
      {"hardware number of 16", [](Form1& f) { f.txthardwarenum->setText(QStringLiteral("1234567890123456")); },
       QStringLiteral("硬件版号位数不正确"), nullptr},
      {"engineering value empty", [](Form1& f) { f.prjTxt[3]->clear(); }, QStringLiteral("3号工程校准值错误！"), u"提示"},
      {"engineering value 32768", [](Form1& f) { f.prjTxt[3]->setText(QStringLiteral("32768")); },
       QStringLiteral("3号工程校准值超出范围!"), u"提示"},
      {"engineering value in hexadecimal", [](Form1& f) { f.prjTxt[3]->setText(QStringLiteral("&H10")); },
       QStringLiteral("3号工程校准值错误！"), u"提示"},
      {"extra-range channel not a number", [](Form1& f) { f.prjTxt[9]->setText(QStringLiteral("12a")); },
       QStringLiteral("9号工程校准值错误！"), u"提示"},
      {"AQ engineering value 70000", [](Form1& f) { f.txt_AQjust[0]->setText(QStringLiteral("70000")); },
       QStringLiteral("0号AQ工程校准值超出范围!"), u"提示"},
      {"AQ engineering value without a number", [](Form1& f) { f.txt_AQjust[1]->setText(QStringLiteral("abc")); },
       QStringLiteral("1号AQ工程校准值错误！"), u"提示"},
      {"AQ engineering value of blanks", [](Form1& f) { f.txt_AQjust[0]->setText(QStringLiteral("  ")); },
       QStringLiteral("0号AQ工程校准值错误！"), u"提示"},
      {"module address empty", [](Form1& f) { f.txtModuleAddr->clear(); }, empty(u"基本信息：软地址"), nullptr},
      {"scan interval empty", [](Form1& f) { f.ScanInterval->clear(); }, empty(u"基本信息：扫描间隔"), nullptr},
      {"cold junction not chosen", [](Form1& f) { f.ComboCold->setCurrentIndex(-1); },
       empty(u"AI通道参数：温度补偿"), nullptr},
      {"port 1 packet interval empty", [](Form1& f) { f.txt_RSDataTime[0]->clear(); },
       empty(u"串口1：数据包间隔ms"), nullptr},
      {"port 1 wait time empty", [](Form1& f) { f.txtSubWaitTime[0]->clear(); }, empty(u"串口1：等待时间"), nullptr},
      {"port 2 wait time empty", [](Form1& f) { f.txtSubWaitTime[1]->clear(); }, empty(u"串口2：等待时间"), nullptr},
      {"alarm limit empty", [](Form1& f) { f.txt_AIUp[2]->clear(); }, empty(u"AI通道参数：通道2报警上限"), nullptr},
      {"AQ engineering value empty", [](Form1& f) { f.txt_AQjust[1]->clear(); }, empty(u"AQ工程校准值：AQ1"), nullptr},
      {"MAC box empty", [](Form1& f) { f.txt_MAC[4]->clear(); }, empty(u"以太网信息：MAC第5段"), nullptr},
      {"IP box empty", [](Form1& f) { f.txtIp[2]->clear(); }, empty(u"以太网信息：IP地址第3段"), nullptr},
      {"the first empty box is named",
       [](Form1& f) {
         // Both an IP box and the CPU box are emptied, but only the CPU type is named, so the
         // check stops at the first empty box it reaches.
         f.txtIp[0]->clear();
         f.cpuTxt->clear();
       },
       empty(u"基本信息：CPU类型"), nullptr},
      {"gathering refuses a field", [](Form1& f) { f.txtModuleAddr->setText(QStringLiteral("300")); },
       field(u"模块地址", u"0～255"), u"提示"},
      // A box that begins with no number would be written as 0.
      {"module address without a number", [](Form1& f) { f.txtModuleAddr->setText(QStringLiteral("abc")); },
       field(u"模块地址", u"0～255"), u"提示"},
      {"series typed without a number",
       [](Form1& f) {
         f.txtSeries->setText(QStringLiteral("x12"));
         // setText() clears the modified flag, so this line makes the series count as typed.
         f.txtSeries->setModified(true);
       },
       field(u"序列号", u"-65535～65535"), u"提示"},
      {"packet interval without a number", [](Form1& f) { f.txt_RSDataTime[1]->setText(QStringLiteral("ms")); },
       field(u"串口2数据包间隔", u"0～255"), u"提示"},
      {"alarm limit without a number", [](Form1& f) { f.txt_AIUp[2]->setText(QStringLiteral("abc")); },
       field(u"2路AI报警上限", u"-32768～32767"), u"提示"},
      {"alarm limit out of range", [](Form1& f) { f.txt_AIDown[5]->setText(QStringLiteral("-40000")); },
       field(u"5路AI报警下限", u"-32768～32767"), u"提示"},
  };
  // connectDevice() inside readyToWrite() clears the transcript, so each case's single box is
  // counted alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    readyToWrite();
    // A command above the poll makes any push by a refused write show in the stack comparison.
    push({42});
    const QList<int> before = stack();
    c.spoil(*form);
    page().cmdSetPara_Click();
    ASSERT_EQ(dialogs().transcript.size(), 1u);
    EXPECT_EQ(dialogs().transcript[0].text, c.text);
    // A null title stands for the application title.
    EXPECT_EQ(dialogs().transcript[0].title, c.title ? QString::fromUtf16(c.title) : applicationTitle());
    EXPECT_EQ(stack(), before);
    EXPECT_NE(status(), kSetting);
  }
}

// Channel 0's sensor type is moved to a different value before a refused write. The shared sensor
// types must stay as they were, so the refusal comes before they are copied.
TEST_F(ParameterPage, ARefusedEngineeringValueLeavesTheSensorTypesAsTheyWere) {
  readyToWrite();
  const auto types = device.SysInfo.SensorTypes;
  form->ChnlSensor[0]->setCurrentIndex(types[0] == 2 ? 3 : 2);
  form->prjTxt[5]->setText(QStringLiteral("&H10"));
  page().cmdSetPara_Click();
  ASSERT_EQ(dialogs().transcript.size(), 1u);
  EXPECT_EQ(dialogs().transcript[0].text, QStringLiteral("5号工程校准值错误！"));
  EXPECT_EQ(device.SysInfo.SensorTypes, types);
}

// -32768 and 32767 pass as engineering values. AQ values have their blanks trimmed and trailing
// text dropped, and halves round to the even neighbour: 12.5 stores 12 and 13.5V stores 14.
TEST_F(ParameterPage, ValuesAtTheEdgesPassAndPortThreeIsNotRequired) {
  readyToWrite();
  form->prjTxt[0]->setText(QStringLiteral("-32768"));
  form->prjTxt[1]->setText(QStringLiteral("32767"));
  form->txt_AQjust[0]->setText(QStringLiteral(" 12.5 "));
  form->txt_AQjust[1]->setText(QStringLiteral("13.5V"));
  form->txt_AQjust[2]->setText(QStringLiteral("junk"));  // beyond the device's AQ channels
  page().cmdSetPara_Click();
  // On failure, the texts of the boxes shown are printed, joined by '|'.
  EXPECT_TRUE(dialogs().transcript.empty()) << qPrintable(shownTexts().join(u'|'));
  EXPECT_EQ(status(), kSetting);
  EXPECT_EQ(device.SysInfo.AqCalibration[0], 12);
  EXPECT_EQ(device.SysInfo.AqCalibration[1], 14);

  // All four port-3 boxes may be empty, while an empty port-1 or port-2 wait time is refused.
  for (QLineEdit* box : {form->txtSubErr[2], form->txtSubcommIntv[2], form->txtSubWaitTime[2], form->txt_RSDataTime[2]})
    box->clear();
  EXPECT_TRUE(page().CheckParam());
}

// Sensor type 25 on channel 2 brings in command 90. stack() lists from slot 0 upward, so 76 runs
// first.
TEST_F(ParameterPage, SerialWriteScriptWithAMixedChannelAndTheTypeSensorAndGatewayWritesOnTop) {
  readyToWrite();
  form->ChnlSensor[2]->setCurrentIndex(25);
  page().cmdSetPara_Click();
  EXPECT_EQ(stack(), (QList<int>{13, 1, 15, 8, 90, 51, 17, 4, 39, 38, 5, 76}));
  // The write copies the window's sensor types into the shared state as it queues.
  EXPECT_EQ(device.SysInfo.SensorTypes[2], 25);
  EXPECT_EQ(status(), kSetting);

  // Without a 0~5V or 0~20mA channel there is no mixed zero/full write.
  form->ChnlSensor[2]->setCurrentIndex(3);
  page().cmdSetPara_Click();
  EXPECT_EQ(stack(), (QList<int>{13, 1, 15, 8, 51, 17, 4, 39, 38, 5, 76}));
}

// The network write script differs throughout. The identity read inside it leaves PdTagToPayload
// at 0, and the pending AQ zero/full write stays 0.
TEST_F(ParameterPage, NetworkWriteScriptReadsTheIdentityBackIntoTheWindow) {
  readyToWrite();
  useNetwork();
  form->ChnlSensor[2]->setCurrentIndex(25);
  device.PdTagToPayload = -1;
  page().cmdSetPara_Click();
  EXPECT_EQ(stack(), (QList<int>{100, 101, 4, 28, 29, 51, 5, 76}));
  EXPECT_EQ(device.PdTagToPayload, 0);
  EXPECT_EQ(device.AqZeroFullWritePending, 0);
}

TEST_F(ParameterPage, ImportWriteScriptsLeaveTheAqPairToTheirCallers) {
  readyToWrite();
  // Channel 12 is outside this device's channels and still counts.
  device.SysInfo.SensorTypes[12] = 24;
  // cmdSetPara_Vk() returns true once its script is queued. Type 24 on channel 12 brings in 90
  // here.
  EXPECT_TRUE(page().cmdSetPara_Vk());
  EXPECT_EQ(stack(), (QList<int>{13, 8, 7, 6, 4, 15, 17, 39, 38, 90, 51, 5, 36}));
  EXPECT_EQ(device.AqZeroFullWritePending, -1);
  EXPECT_EQ(status(), kSetting);

  device.SysInfo.SensorTypes[12] = 0;
  device.SysInfo.DeviceTypeCode = 23;  // the power-monitoring model always writes the mixed points
  EXPECT_TRUE(page().cmdSetPara_Vk());
  // The script is the same as with channel 12's type 24, so the model code alone is enough for 90.
  EXPECT_EQ(stack(), (QList<int>{13, 8, 7, 6, 4, 15, 17, 39, 38, 90, 51, 5, 36}));

  useNetwork();
  // Setting 0 first shows that the -1 after the call comes from this write.
  device.AqZeroFullWritePending = 0;
  EXPECT_TRUE(page().cmdSetPara_Vk());
  EXPECT_EQ(stack(), (QList<int>{100, 7, 6, 101, 4, 102, 101, 28, 29, 51, 5, 26}));
  // Unlike the network click write, the network import script leaves the identity result at -1.
  EXPECT_EQ(device.PdTagToPayload, -1);
  EXPECT_EQ(device.AqZeroFullWritePending, -1);
}

TEST_F(ParameterPage, ImportWriteOnADeviceWithoutAqSetsNoPendingAqWriteAndARefusalQueuesNothing) {
  // The import write checks the AI limits, so the six channels' boxes are filled before it.
  connectDevice(104);  // WQ100: AI only
  // The limits the device reports, as its alarm read leaves them.
  for (int i = 0; i <= 5; ++i) {
    form->txt_AIUp[i]->setText(QStringLiteral("100"));
    form->txt_AIDown[i]->setText(QStringLiteral("-10"));
  }
  EXPECT_TRUE(page().cmdSetPara_Vk());
  // With no AQ the pending zero/full write stays 0, where a device with AQ gets -1.
  EXPECT_EQ(device.AqZeroFullWritePending, 0);

  // A value from a mirror file that does not fit, or that has no number in
  // it and would go out as 0, is refused.
  for (const auto& spoil : std::initializer_list<std::function<void()>>{
           [&] { form->txtModuleAddr->setText(QStringLiteral("256")); },
           [&] { form->txtModuleAddr->setText(QStringLiteral("abc")); },
           [&] { form->txt_AIDown[3]->setText(QStringLiteral("low")); }}) {
    // Each spoil starts from a fresh connection and fresh limit boxes, so no refusal carries into
    // the next.
    connectDevice(104);
    for (int i = 0; i <= 5; ++i) {
      form->txt_AIUp[i]->setText(QStringLiteral("100"));
      form->txt_AIDown[i]->setText(QStringLiteral("-10"));
    }
    clearStack();
    form->Text2->clear();
    spoil();
    EXPECT_FALSE(page().cmdSetPara_Vk());
    // A refusal leaves only the poll on the stack and shows one box.
    EXPECT_EQ(stack(), QList<int>{13});
    EXPECT_NE(status(), kSetting);
    EXPECT_EQ(dialogs().transcript.size(), 1u);
  }
}

// The serial number is the model ID, the date as yyyyMMdd, and the series' last four digits
// zero-padded: 68, 2024-03-05 and series 7 give "68"+"20240305"+"0007". The device ID left-pads it
// with zeros to 32 characters.
TEST_F(ParameterPage, SerialNumberAndDeviceIdFromModelDateAndSeries) {
  struct Case {
    int16_t modelId;
    const char* series;
    const char* serialNumber;
    const char* deviceId;
  };
  const Case cases[] = {
      {68, "7", "68202403050007", "00000000000000000068202403050007"},
      {68, "123456", "68202403053456", "00000000000000000068202403053456"},
      {161, "7", "161202403050007", "00000000000000000161202403050007"},
      {0, "7", "0202403050007", "00000000000000000000202403050007"},
  };
  // A nonzero type code counts as system information read; with 0, further down, the serial number
  // is not rebuilt.
  device.SysInfo.DeviceTypeCode = 85;
  form->txthardwarenum->setText(QStringLiteral("123456789012345"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serialNumber);
    device.ModelId = c.modelId;
    form->datePicker->setDate(QDate(2024, 3, 5));
    form->txtSeries->setText(QString::fromLatin1(c.series));
    page().cmdSetPara_Click();  // refused later, at the empty engineering values
    EXPECT_EQ(form->lblNUM->text(), QString::fromLatin1(c.serialNumber));
    EXPECT_EQ(form->txtDevID->text(), QString::fromLatin1(c.deviceId));
  }

  // Before any system information the serial number stays; the device ID
  // follows it all the same.
  device.SysInfo.DeviceTypeCode = 0;
  form->lblNUM->setText(QStringLiteral("ABC"));
  page().cmdSetPara_Click();
  EXPECT_EQ(form->lblNUM->text(), QStringLiteral("ABC"));
  EXPECT_EQ(form->txtDevID->text(), QStringLiteral("ABC").rightJustified(32, u'0'));
}

// type() enters the series as an operator would. The device keeps 7 while the box is rewritten to
// "0007".
TEST_F(ParameterPage, ATypedSeriesReachesTheDeviceThoughTheSerialNumberRewritesItsBox) {
  readyToWrite();
  ASSERT_EQ(device.SysInfo.SerialNumber, 2345);
  type(form->txtSeries, QStringLiteral("7"));
  page().cmdSetPara_Click();
  EXPECT_EQ(form->txtSeries->text(), QStringLiteral("0007"));
  EXPECT_EQ(device.SysInfo.SerialNumber, 7);
  EXPECT_TRUE(form->lblNUM->text().endsWith(QStringLiteral("0007")));
}

TEST_F(ParameterPage, BaudRateSetsThePortsDefaultPacketIntervalAlsoWhenSetFromCode) {
  // Baud positions 0 to 4 halve the default interval from 32 down to 2. Position 7 and no choice
  // (-1) both give 2.
  const std::pair<int, const char*> cases[] = {{0, "32"}, {1, "16"}, {2, "8"}, {3, "4"}, {4, "2"}, {7, "2"}, {-1, "2"}};
  for (const auto& [position, interval] : cases) {
    SCOPED_TRACE(position);
    form->txt_RSDataTime[1]->setText(QStringLiteral("x"));
    // Setting the current position again emits no change, so the combo first moves to 12. The box
    // is then reset to "x" because that move rewrote it.
    if (form->Combo9[1]->currentIndex() == position) form->Combo9[1]->setCurrentIndex(12);
    form->txt_RSDataTime[1]->setText(QStringLiteral("x"));
    form->Combo9[1]->setCurrentIndex(position);
    EXPECT_EQ(form->txt_RSDataTime[1]->text(), QString::fromLatin1(interval));
  }
  // Only port 2's combo changed, so port 1's interval box stays empty.
  EXPECT_EQ(form->txt_RSDataTime[0]->text(), QString());
}

// Filter 1 shows and enables ComboADRate1 and hides and disables ComboADRate, and filter 0 does
// the reverse. Without AI, filter 1 keeps ComboADRate shown.
TEST_F(ParameterPage, FilterChoiceShowsItsRateListOnlyOnADeviceWithAi) {
  Form1& f = *form;
  f.ComboADFilter->setCurrentIndex(1);
  EXPECT_TRUE(shown(f.ComboADRate1) && f.ComboADRate1->isEnabled());
  EXPECT_FALSE(shown(f.ComboADRate) || f.ComboADRate->isEnabled());
  f.ComboADFilter->setCurrentIndex(0);
  EXPECT_TRUE(shown(f.ComboADRate) && f.ComboADRate->isEnabled());
  EXPECT_FALSE(shown(f.ComboADRate1) || f.ComboADRate1->isEnabled());

  device.AiMaxIndex = -1;
  f.ComboADFilter->setCurrentIndex(1);
  EXPECT_TRUE(shown(f.ComboADRate));
  EXPECT_FALSE(shown(f.ComboADRate1));
}

// The restore pushes 56 above a read-all whose serial script matches the AI-only one. Over the
// network it is 56 plus the 13-command network script, 14 in all.
TEST_F(ParameterPage, RestoreThenReadAllAndSaveQueueTheirCommandsWhateverTheTransport) {
  device.AqMaxIndex = -1;
  page().RestoreParamAndGetSys();
  EXPECT_EQ(runOrder(), (QList<int>{56, 2, 3, 15, 1, 13, 75, 37, 50, 62, 9, 8}));
  useNetwork();
  clearStack();
  page().RestoreParamAndGetSys();
  EXPECT_EQ(runOrder().first(), 56);
  EXPECT_EQ(runOrder().size(), 14);
  // The save is pushed above the restore's script without clearing, so 55 runs first.
  page().SaveSysParam();
  EXPECT_EQ(runOrder().first(), 55);
}

TEST_F(ParameterPage, AFullStackEndsTheReadAllWithOneLogLine) {
  // Three free slots are too few for the script. The stack fills to its last slot, and the handler
  // logs exactly one line under its own name.
  setCommandStackTop(kCommandStackSlots - 3);
  page().cmdGetSys_Click();
  EXPECT_EQ(pagePort().commandStackTop(), kCommandStackSlots - 1);
  EXPECT_EQ(logCount(QStringLiteral("cmdGetSys_Click(Form1)")), 1);
}

}  // namespace
}  // namespace qlnf::test
