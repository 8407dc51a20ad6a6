// The mirror file's commands, the key application and the upload on the
// whole main window (fake platform): what they show, ask, write and queue.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimeEdit>

#include "common/aq_station_state.h"
#include "common/backcolor.h"
#include "common/codec.h"
#include "common/device_state.h"
#include "common/pc_clock.h"
#include "common/production_state.h"
#include "e2e/panels/panel_fixture.h"
#include "link/page_port.h"
#include "mainwindow/main_window.h"
#include "panels/parameter_files.h"
#include "panels/production_run.h"
#include "platform/dialogs.h"
#include "records/mirror_content.h"
#include "records/mirror_line.h"
#include "support/fake_dialogs.h"
#include "support/fake_production_records.h"
#include "support/log_files.h"

namespace qlnf::test {

namespace {

// Turns the UTF-8 source literals into QString, for comparing with window texts and for toAnsi
// when a test writes a file.
QString mirrorText(const char* s) { return QString::fromUtf8(s); }

// A missing or unreadable file yields an empty array, so a comparison against expected bytes fails
// rather than the test stopping here.
QByteArray bytesOfFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// If the file cannot be opened, the ASSERT fails the test and returns from this helper before
// anything is written.
void putFileBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class ParameterFilesTest : public PanelTest {
 public:
  // Uploads go to the fake records held below, where the upload test sets the answers and reads
  // back the texts sent and the number of records created.
  ProductionRecordFactory recordFactory() override { return records.factory(); }

  // Every click and ApplyParameter call in these tests goes through this panel of the window's
  // root.
  ParameterFiles& files() { return form.root().parameterFiles(); }
  // The message boxes shown, without the file dialogs.
  QStringList boxes() {
    // The fake's transcript holds message boxes and file dialogs alike; dropping the "save" and
    // "open" kinds leaves the questions and errors that the expectations count.
    QStringList texts;
    for (const auto& shown : dialogs().transcript)
      if (shown.kind != QStringLiteral("save") && shown.kind != QStringLiteral("open")) texts << shown.text;
    return texts;
  }
  // The source defaults to MirrorFile; order keys are ignored from that source and taken only with
  // CommandLine, as the key cases show. The result is false when the record is refused.
  bool apply(const char* key, const char* value, KeySource source = KeySource::MirrorFile) {
    return files().ApplyParameter(mirrorText(key), mirrorText(value), source);
  }
  QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  // Queues the name the fake save dialog will return, clicks save, and counts success only by the
  // status text; a question answered No, a refusal or a failed write leaves another status.
  bool savedTo(const QString& file) {
    dialogs().fileNames.push_back(file);
    files().cmdSave_Click();
    return status() == mirrorText("信息存盘成功");
  }
  // A window that passes every save check without a question.
  void readyToSave() {
    // Each step below answers one of save's questions: AQ current and voltage boxes get 4..19 and
    // 0..15, internal calibration boxes 12, every sensor index 0, zero boxes 16..31 get 100 and
    // full-scale boxes 32..47 get 20000, the four calibration tables are zeroed and the PD tag
    // matches the device type. The transcript is cleared last so set-up boxes do not count.
    readyToWrite();
    for (int n = 0; n < 16; ++n) {
      form->txt_AQM[n]->setText(QString::number(4 + n));
      form->txt_AQV[n]->setText(QString::number(n));
    }
    for (QLineEdit* box : form->txt_LeiCkeck) box->setText(QStringLiteral("12"));
    for (QComboBox* kind : form->ChnlSensor) kind->setCurrentIndex(0);
    for (int n = 0; n < 16; ++n) {
      form->ChnlDis[16 + n]->setText(QStringLiteral("100"));
      form->ChnlDis[32 + n]->setText(QStringLiteral("20000"));
    }
    for (auto* table : {&device.VoltageZero, &device.VoltageFull, &device.CurrentZero, &device.CurrentFull})
      table->fill(0);
    form->txtPD_Tag->setText(form->txtDeviceType->currentText());
    dialogs().transcript.clear();
  }

  // Fake upload records: results are answered in order, and each upload's text and each creation
  // are counted.
  FakeProductionRecords records;
  // Saved and imported files live here and go with the fixture.
  QTemporaryDir dir;
};

// ---- key application

struct ApplyKeyCase {
  const char* key;
  const char* value;
  KeySource source;
  // Runs after the apply whatever it returned, so it also checks what a refused value left in its
  // target.
  std::function<void(Form1&, ProgramStates&)> check;
  // A refused case expects ApplyParameter to return false and exactly one error box naming key and
  // value.
  bool refused = false;
};

TEST_F(ParameterFilesTest, KeysSetTheirTargetsAndBadValuesTakeTheErrorPath) {
  connectDevice(53, 3);  // NYT1800: AI, two AQ channels (AqMaxIndex 1), three ports
  Form1& f = *form;
  // The fourth address box is preset to 99 so the first case proves it is overwritten with 3.
  f.txtIp[3]->setText(QStringLiteral("99"));
  const KeySource file = KeySource::MirrorFile, line = KeySource::CommandLine;
  // The cases run in order on one window and several rest on the ones before: the three-part
  // address, the repeated baud-rate record and the sensor kind that stays "-10~10V" after "no such
  // kind" all read what an earlier case left.
  const std::vector<ApplyKeyCase> cases = {
      {"IP地址", "10.1.2.3", file,
       [](Form1& f, ProgramStates&) { EXPECT_EQ(f.txtIp[3]->text(), QStringLiteral("3")); }},
      {"IP地址", "10.1.7", file,
       [](Form1& f, ProgramStates&) {
         // The three-part address is refused, yet the third box already shows 7 and the fourth
         // keeps the 3 from the first case.
         EXPECT_EQ(f.txtIp[2]->text(), QStringLiteral("7"));
         EXPECT_EQ(f.txtIp[3]->text(), QStringLiteral("3"));
       },
       true},
      {"MAC地址", "a-b-c-d-e-f-g", file,
       [](Form1& f, ProgramStates&) { EXPECT_EQ(f.txt_MAC[5]->text(), QStringLiteral("f")); }},
      {"IO保护值", "1", file, [](Form1&, ProgramStates& s) { EXPECT_EQ(s.device.IoProtection, 1); }},
      {"IO保护值", "true", file,
       [](Form1& f, ProgramStates& s) {
         // After the case before set 1, "true" ends at 0 without a refusal, and the temperature
         // write button is painted green.
         EXPECT_EQ(s.device.IoProtection, 0);
         EXPECT_EQ(backColor(f.Cmd_Wtite_Temprature), QColor(0, 255, 0));
       }},
      {"3路AI通道是否有效", "disabled", file,
       [](Form1& f, ProgramStates& s) {
         // Lowercase "disabled" does not match: channel 3 stays enabled at 1; only the exact
         // "Disabled" of the next case clears it to 0.
         EXPECT_EQ(s.device.SysInfo.ChannelEnable[3], 1);
         EXPECT_EQ(f.cmdChnlEnable[3]->text(), QStringLiteral("Enabled"));
       }},
      {"3路AI通道是否有效", "Disabled", file,
       [](Form1& f, ProgramStates& s) {
         EXPECT_EQ(s.device.SysInfo.ChannelEnable[3], 0);
         EXPECT_EQ(f.cmdChnlEnable[3]->text(), QStringLiteral("Disabled"));
       }},
      {"1号串口数据包间隔", "7", file,
       [](Form1& f, ProgramStates&) { EXPECT_EQ(f.txt_RSDataTime[1]->text(), QStringLiteral("7")); }},
      {"1号串口波特率", "2Mbps", file,
       [](Form1& f, ProgramStates&) {
         // "2Mbps" selects index 10 and also rewrites the same port's packet interval to 2,
         // replacing the 7 of the case before.
         EXPECT_EQ(f.Combo9[1]->currentIndex(), 10);
         EXPECT_EQ(f.txt_RSDataTime[1]->text(), QStringLiteral("2"));
       }},
      {"1号串口数据包间隔", "7", file, [](Form1&, ProgramStates&) {}},
      // The entry already shown: its change handling runs all the same.
      {"1号串口波特率", "2Mbps", file,
       [](Form1& f, ProgramStates&) { EXPECT_EQ(f.txt_RSDataTime[1]->text(), QStringLiteral("2")); }},
      {"0号串口通讯协议", "IO", file,
       [](Form1& f, ProgramStates&) { EXPECT_EQ(f.Combo10[0]->currentText(), QStringLiteral("IO")); }},
      {"0号串口通讯协议", "MPI", file,
       [](Form1& f, ProgramStates&) { EXPECT_EQ(f.Combo10[0]->currentText(), QStringLiteral("MPI")); }},
      {"0号串口检验位", "Mark验", file,
       [](Form1& f, ProgramStates&) { EXPECT_EQ(f.Combo6[0]->currentIndex(), 4); }},
      {"0号串口检验位", "0", file, [](Form1& f, ProgramStates&) { EXPECT_EQ(f.Combo6[0]->currentIndex(), 4); }},
      {"0号串口检验位", "YES", file, [](Form1& f, ProgramStates&) { EXPECT_EQ(f.Combo6[0]->currentIndex(), 4); },
       true},
      {"5路AI通道类型", "Ni120", file,
       [](Form1& f, ProgramStates&) { EXPECT_EQ(f.ChnlSensor[5]->currentText(), QStringLiteral("Ni120")); }},
      {"5路AI通道类型", "R200K", file,
       [](Form1& f, ProgramStates&) { EXPECT_EQ(f.ChnlSensor[5]->currentIndex(), 17); }},
      {"5路AI通道类型", "-10~10V", file,
       [](Form1& f, ProgramStates&) { EXPECT_EQ(f.ChnlSensor[5]->currentText(), QStringLiteral("-10~10V")); }},
      {"5路AI通道类型", "no such kind", file,
       [](Form1& f, ProgramStates&) { EXPECT_EQ(f.ChnlSensor[5]->currentText(), QStringLiteral("-10~10V")); },
       true},
      {"3路AI通道零点", "1234", file,
       [](Form1& f, ProgramStates& s) {
         // The generic zero key fills channel 3's zero box (16 + 3 = 19) and both the current and
         // the voltage zero tables.
         EXPECT_EQ(f.ChnlDis[19]->text(), QStringLiteral("1234"));
         EXPECT_EQ(s.device.CurrentZero[3], 1234);
         EXPECT_EQ(s.device.VoltageZero[3], 1234);
       }},
      {"3路AI通道0~20mA型零点", "1300", file,
       [](Form1&, ProgramStates& s) {
         // The 0~20mA zero updates only the current table; the voltage table keeps 1234 from the
         // case before.
         EXPECT_EQ(s.device.CurrentZero[3], 1300);
         EXPECT_EQ(s.device.VoltageZero[3], 1234);
       }},
      {"13路AI通道0~5V型零点", "1", file, [](Form1&, ProgramStates& s) { EXPECT_EQ(s.device.VoltageZero[13], 0); }},
      {"2路AI通道PT100型零点", "1", file, [](Form1&, ProgramStates& s) { EXPECT_EQ(s.device.VoltageZero[2], 0); }},
      {"03路AI实时值", "5", file, [](Form1& f, ProgramStates&) { EXPECT_NE(f.ChnlDis[3]->text(), QStringLiteral("5")); }},
      {"3路AI通道满度", "1.5e9", file, [](Form1&, ProgramStates&) {}},
      {"3路AI通道满度", "abc", file,
       [](Form1& f, ProgramStates&) { EXPECT_EQ(f.ChnlDis[35]->text(), QStringLiteral("abc")); }, true},
      {"转换速率", "30Hz 1.2/1.4s", file,
       [](Form1& f, ProgramStates&) {
         // The rate text selects index 3 in both rate combos, so the value holds whichever filter
         // list is shown.
         EXPECT_EQ(f.ComboADRate->currentIndex(), 3);
         EXPECT_EQ(f.ComboADRate1->currentIndex(), 3);
       }},
      {"生产时间 时分秒", "9-5-30", file,
       [](Form1& f, ProgramStates&) { EXPECT_EQ(f.timePicker->time(), QTime(9, 5, 30)); }},
      {"生产时间 年月日", "2024-2-30", file, [](Form1&, ProgramStates&) {}, true},
      {"1号AI通道自动验证10V电压值", "9.99", file,
       [](Form1&, ProgramStates& s) { EXPECT_EQ(s.aqStation.AqVerify10V[1], QStringLiteral("9.99")); }},
      {"2号AQ通道自动验证10V电压值", "9.98", file,
       [](Form1&, ProgramStates& s) { EXPECT_TRUE(s.aqStation.AqVerify10V[2].isEmpty()); }},
      // The order's keys come from the command line only.
      {"部门编号", "abc", file, [](Form1&, ProgramStates& s) { EXPECT_TRUE(s.production.DepartmentNumber.isEmpty()); }},
      {"员工编号", "A7", file, [](Form1&, ProgramStates& s) { EXPECT_TRUE(s.production.StaffNumber.isEmpty()); }},
      {"设备序列号", "S1", file,
       [](Form1& f, ProgramStates& s) {
         // From a mirror file the device number reaches only the label; production's DeviceNumber
         // is filled only from the CommandLine source, as the last case shows.
         EXPECT_EQ(f.lblNUM->text(), QStringLiteral("S1"));
         EXPECT_TRUE(s.production.DeviceNumber.isEmpty());
       }},
      {"部门编号", "010", line,
       [](Form1&, ProgramStates& s) { EXPECT_EQ(s.production.DepartmentNumber, QStringLiteral("10")); }},
      {"部门编号", "abc", line,
       [](Form1&, ProgramStates& s) { EXPECT_EQ(s.production.DepartmentNumber, QStringLiteral("10")); }, true},
      {"设备序列号", "S2", line,
       [](Form1&, ProgramStates& s) { EXPECT_EQ(s.production.DeviceNumber, QStringLiteral("S2")); }},
  };
  for (const ApplyKeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    dialogs().transcript.clear();
    // Accepted and ignored keys return true; only refusals return false.
    EXPECT_EQ(apply(c.key, c.value, c.source), !c.refused);
    c.check(f, *this);
    // A refusal shows exactly one box, "传入参数有错误: " then key, " 和 ", value; accepted and ignored
    // keys show none.
    if (c.refused)
      EXPECT_EQ(boxes(), QStringList{mirrorText("传入参数有错误: ") + mirrorText(c.key) + mirrorText(" 和 ") + mirrorText(c.value)});
    else
      EXPECT_TRUE(boxes().isEmpty());
  }
  EXPECT_EQ(logCount(QStringLiteral("ApplyParameter(Form1)")), 8);  // 5 refusals, 3 ignored order keys
}

TEST_F(ParameterFilesTest, PortKeysNeedThePortAndAiKeysNeedAiChannels) {
  // The same device with one port: port 1 does not exist, so its baud-rate key changes nothing.
  connectDevice(53, 1);
  const int before = form->Combo9[1]->currentIndex();
  apply("1号串口波特率", "9600bps");
  EXPECT_EQ(form->Combo9[1]->currentIndex(), before);
  // An AiMaxIndex of -1 leaves no AI channels, and the battery-voltage key is then ignored.
  device.AiMaxIndex = -1;
  form->txtCellPressure->setText(QStringLiteral("3.0"));
  apply("电池电压", "3.6");
  EXPECT_EQ(form->txtCellPressure->text(), QStringLiteral("3.0"));
  // Keys ignored for a missing port or missing channels are not refusals and raise no box.
  EXPECT_TRUE(boxes().isEmpty());
}

// ---- save

TEST_F(ParameterFilesTest, SaveAsksInOrderAndAnyNoWritesNothing) {
  readyToSave();
  // One empty current box and one empty voltage box give two questions, current first; Yes to the
  // first and No to the second ends the save.
  form->txt_AQM[0]->clear();
  form->txt_AQV[1]->clear();
  dialogs().answers = {MsgAnswer::Yes, MsgAnswer::No};
  files().cmdSave_Click();
  EXPECT_EQ(boxes(), (QStringList{mirrorText("“AQ零点满度”的“电流值”存在空值，是否确定保存？"),
                                       mirrorText("“AQ零点满度”的“电压值”存在空值，是否确定保存？")}));
  // No "save" entry is in the transcript: the file dialog does not open once a question is
  // answered No.
  for (const auto& shown : dialogs().transcript) EXPECT_NE(shown.kind, QStringLiteral("save"));
}

TEST_F(ParameterFilesTest, EachSignOfAnUnfinishedCalibrationAsksAndNoEndsTheSave) {
  const struct {
    const char* question;
    std::function<void(Form1&, ProgramStates&)> arrange;
  } cases[] = {
      {"内部校准值全为空，是否确定保存？",
       [](Form1& f, ProgramStates& s) {
         // Only channels in the device's channel set are touched: each gets sensor K and an
         // internal calibration of empty or, on odd channels, " 0", so a blank and a padded zero
         // both count as missing.
         for (int n = 0; n < 13; ++n) {
           if (!s.device.inChannelSet(n)) continue;
           f.ChnlSensor[n]->setCurrentText(QStringLiteral("K"));
           f.txt_LeiCkeck[n]->setText(n % 2 ? QStringLiteral(" 0 ") : QString());
         }
       }},
      {"通道零点存在未校准情况(PT100)，是否确定保存？",
       [](Form1& f, ProgramStates&) {
         // PT100 on channel 1 with its zero box (16 + 1 = 17) at " 0" counts as an uncalibrated
         // zero, the padding ignored.
         f.ChnlSensor[1]->setCurrentText(QStringLiteral("PT100"));
         f.ChnlDis[17]->setText(QStringLiteral(" 0"));
       }},
      {"通道满度存在未校准情况，是否确定保存？",
       [](Form1& f, ProgramStates&) { f.ChnlDis[40]->setText(QStringLiteral("11056 ")); }},  // extra channel 8
      {"AI通道的零点满度未全部校准（0~5V、0~10V、0~20mA），是否确定保存？",
       [](Form1& f, ProgramStates& s) {
         f.ChnlSensor[0]->setCurrentText(QStringLiteral("0~20mA"));
         s.device.CurrentFull[2] = -1;
       }},
      {"“PDTag”与“设备类型”不符，是否确定保存？",
       [](Form1& f, ProgramStates&) { f.txtPD_Tag->setText(QStringLiteral("NYT1100x")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    // readyToSave restores the passing state for each case, so each arrangement raises only its
    // own question.
    readyToSave();
    c.arrange(*form, *this);
    dialogs().answers = {MsgAnswer::No};
    form->Text2->clear();
    files().cmdSave_Click();
    EXPECT_EQ(boxes(), QStringList{mirrorText(c.question)});
    EXPECT_EQ(dialogs().transcript.size(), 1u);  // no file dialog
    // A No ends the save without any status text.
    EXPECT_TRUE(form->Text2->text().isEmpty());
  }
}

TEST_F(ParameterFilesTest, SaveWithoutAKnownDeviceTypeRefusesWithoutADialog) {
  readyToSave();
  // A device type code of 0 is refused with one OK box, before any question or file dialog.
  device.SysInfo.DeviceTypeCode = 0;
  files().cmdSave_Click();
  ASSERT_EQ(dialogs().transcript.size(), 1u);
  EXPECT_EQ(dialogs().transcript[0].kind, QStringLiteral("ok"));
  EXPECT_EQ(dialogs().transcript[0].text, mirrorText("“设备类型”不正确，无法保存镜像！"));
}

TEST_F(ParameterFilesTest, SaveAddsTxtAsksBeforeOverwritingAndKeepsTheOldFileOnAFailedWrite) {
  readyToSave();
  // The name chosen has no extension; save adds ".txt", so the target is the file that already
  // exists.
  const QString chosen = path("mirror"), target = path("mirror.txt");
  putFileBytes(target, "old file");
  // No to the overwrite question keeps the old bytes.
  dialogs().answers = {MsgAnswer::No};
  EXPECT_FALSE(savedTo(chosen));
  EXPECT_EQ(boxes(), QStringList{mirrorText("文件已存在，是否要覆盖？")});
  EXPECT_EQ(bytesOfFile(target), QByteArray("old file"));

  // The writer writes half and reports failure: the old file keeps its bytes, one log entry is
  // written and the folder holds only mirror.txt afterwards, with no partial file beside it.
  files().setSaveWriter([](QIODevice& out, const QByteArray& bytes) {
    out.write(bytes.left(bytes.size() / 2));
    return false;
  });
  EXPECT_FALSE(savedTo(chosen));
  EXPECT_EQ(bytesOfFile(target), QByteArray("old file"));
  EXPECT_EQ(logCount(QStringLiteral("cmdSave_Click(Form1)")), 1);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("mirror.txt")});

  // An empty writer puts the panel's own writer back.
  files().setSaveWriter({});
  EXPECT_TRUE(savedTo(chosen));
  // The saved file begins with the device-number key and its separator, in code-page bytes.
  EXPECT_TRUE(bytesOfFile(target).startsWith(toAnsi(mirrorText("设备序列号€"))));
}

TEST_F(ParameterFilesTest, ACancelledDialogOrAValueThatCannotComeBackEndsTheSave) {
  readyToSave();
  files().cmdSave_Click();  // no file name: cancelled
  EXPECT_EQ(logCount(QStringLiteral("cmdSave_Click(Form1)")), 1);
  // A '|' ends a record, so a value containing it could not be read back; save refuses with a box
  // naming the series field.
  form->txtSeries->setText(QStringLiteral("A|B"));
  dialogs().transcript.clear();
  files().cmdSave_Click();
  EXPECT_EQ(boxes(), QStringList{refusedValueMessage(mirrorText("序列号"))});
  // With no file name queued the browse dialog is cancelled too, and that cancel is logged once.
  files().cmdRead_Click();
  EXPECT_EQ(logCount(QStringLiteral("cmdRead_Click(Form1)")), 1);
}

// ---- round trip and import

TEST_F(ParameterFilesTest, ASavedFileImportedIntoAFreshWindowSavesByteIdentical) {
  readyToSave();
  Form1& f = *form;
  f.Combo9[0]->setCurrentIndex(10);        // "2Mbps"
  f.Combo10[1]->setCurrentText(QStringLiteral("IO"));
  f.ChnlSensor[2]->setCurrentText(QStringLiteral("Ni120"));
  f.ComboADFilter->setCurrentIndex(1);     // the filtered rates are shown
  f.ComboADRate1->setCurrentIndex(5);
  f.timePicker->setTime(QTime(14, 3, 9));
  aqStation.AqVerify20mA[1] = QStringLiteral("20.01");
  const QString first = path("first.txt"), second = path("second.txt");
  ASSERT_TRUE(savedTo(first));

  // Window, device and AQ station are rebuilt through SetUp, so nothing of the first window
  // survives except the saved file.
  form.reset();
  device = DeviceState{};
  aqStation = AqStationState{};
  SetUp();
  readyToWrite();
  // What the file must bring back differs in the fresh window.
  form->Combo9[0]->setCurrentIndex(3);
  form->Combo10[1]->setCurrentIndex(0);
  form->ChnlSensor[2]->setCurrentIndex(0);
  form->ComboADFilter->setCurrentIndex(0);
  form->timePicker->setTime(QTime(0, 0, 0));
  // The file must overwrite this stray "x" with its own AQ value.
  form->txt_AQM[3]->setText(QStringLiteral("x"));
  form->txtISOAddr->setText(first);
  // A successful import sets MirrorLoaded to -1 and selects the first option of ophandornot,
  // without any box.
  files().ReadTxt_Click();
  EXPECT_EQ(aqStation.MirrorLoaded, -1);
  EXPECT_TRUE(form->ophandornot[0]->isChecked());
  EXPECT_TRUE(boxes().isEmpty());
  ASSERT_TRUE(savedTo(second));
  // Byte-identical output shows each saved field is read back into the same widget and written out
  // again in the same form.
  EXPECT_EQ(bytesOfFile(second), bytesOfFile(first));
}

TEST_F(ParameterFilesTest, ImportAndDownloadQueuesTheWritesAboveTheWriteScript) {
  readyToSave();
  const QString file = path("device.txt");
  ASSERT_TRUE(savedTo(file));
  // Emptying the command stack first makes runOrder show only what this download queues.
  clearStack();
  form->txtISOAddr->setText(file);
  files().ReadTxtAndDown_Click();
  const QList<int> run = runOrder();
  ASSERT_GE(run.size(), 4);
  // The AQ engineering-calibration write runs first, then the zero and the
  // full-scale passes.
  EXPECT_EQ(run.mid(0, 3), (QList<int>{10, 34, 34}));
  EXPECT_TRUE(run.contains(5));
  // Queuing leaves the AQ/DQ change suppression flag at -1.
  EXPECT_EQ(device.SuppressAqDqChange, -1);
  // The zero pass and the full-scale pass each carry their step.
  EXPECT_EQ(runArguments().mid(1, 2), (QList<std::optional<int32_t>>{8, 9}));

  clearStack();
  // Over the network the same passes use command 18 where serial uses 34.
  useNetwork();
  files().ReadTxtAndDown_Click();
  EXPECT_EQ(runOrder().mid(0, 3), (QList<int>{10, 18, 18}));
}

// The whole script each download queues on a device with AI and AQ
// channels, as it runs (panels/download_script.h): the channel writes, then
// the write script down to slot 1, the poll in slot 0 left out. The import
// and the order download differ only in where the internal AI calibration
// runs.
TEST_F(ParameterFilesTest, BothDownloadsQueueTheWholeScriptEachInItsOrder) {
  readyToSave();
  const QString file = path("device.txt");
  ASSERT_TRUE(savedTo(file));
  form->txtISOAddr->setText(file);
  // The import reads the file named in the path box; the order download is DownOrder of the
  // production-run panel.
  auto importAndDownload = [this] { files().ReadTxtAndDown_Click(); };
  auto orderDownload = [this] { form.root().productionRun().DownOrder(); };
  const struct {
    const char* what;
    bool network;
    std::function<void()> download;
    QList<int> run;
  } cases[] = {
      {"import, serial", false, importAndDownload, {10, 34, 34, 38, 39, 61, 5, 36, 5, 51, 38, 39, 17, 15, 4, 6, 7, 8}},
      {"order, serial", false, orderDownload, {61, 10, 34, 34, 38, 39, 5, 36, 5, 51, 38, 39, 17, 15, 4, 6, 7, 8}},
      {"import, network", true, importAndDownload,
       {10, 18, 18, 29, 28, 180, 5, 26, 5, 51, 29, 28, 101, 102, 4, 101, 6, 7}},
      {"order, network", true, orderDownload, {180, 10, 18, 18, 29, 28, 5, 26, 5, 51, 29, 28, 101, 102, 4, 101, 6, 7}},
  };
  // The cases share one window and useNetwork is only switched on, so the serial cases have to
  // come first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.network) useNetwork();
    dialogs().transcript.clear();
    c.download();
    // runOrder lists the queued commands in the order they will run.
    EXPECT_EQ(runOrder(), c.run);
    EXPECT_TRUE(boxes().isEmpty()) << qPrintable(boxes().join(u'|'));
  }
}

TEST_F(ParameterFilesTest, ImportAndDownloadQueuesNothingWhenTheImportFails) {
  readyToSave();
  // The bad file is the good one plus a parity record that is refused, which fails the whole
  // import.
  const QString good = path("good.txt"), bad = path("bad.txt");
  ASSERT_TRUE(savedTo(good));
  QByteArray withBadRecord = bytesOfFile(good);
  withBadRecord += toAnsi(mirrorText("0号串口检验位€Nonsense|\r\n"));
  putFileBytes(bad, withBadRecord);
  const QString nothing = mirrorText("镜像文件未能导入并写入，没有下载任何参数。");
  const struct {
    QString path;
    QStringList boxes;
  } cases[] = {
      {QStringLiteral("  "), {mirrorText("镜像文件不能为空"), nothing}},
      {path("missing.txt"), {mirrorText("该镜像文件不存在"), nothing}},
      {bad, {mirrorText("传入参数有错误: 0号串口检验位 和 Nonsense"), nothing}},
  };
  // Each failing case shows its own reason, then the common nothing-downloaded box; the stack
  // stays empty and suppression stays 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(qPrintable(c.path));
    clearStack();
    dialogs().transcript.clear();
    form->txtISOAddr->setText(c.path);
    files().ReadTxtAndDown_Click();
    EXPECT_EQ(pagePort().commandStackTop(), 0);
    EXPECT_EQ(device.SuppressAqDqChange, 0);
    EXPECT_EQ(boxes(), c.boxes);
  }
}

// A download goes whole or not at all: a value a write cannot take, found
// before anything is queued, stops it with the value named. Over both
// transports.
TEST_F(ParameterFilesTest, ADownloadWithAValueAWriteCannotTakeQueuesNothingAndNamesIt) {
  readyToSave();  // an NYT1800: AI 0..5 and 8..10; AQ 0 voltage, AQ 1 current
  const QString good = path("good.txt");
  ASSERT_TRUE(savedTo(good));
  // Each record is appended after the file's own, so its value is the one taken; the MAC case
  // names the sixth part, "XY", by its part key.
  const struct {
    const char* record;  // appended: it replaces the file's own value
    const char* key;
    const char* value;
  } cases[] = {
      {"0号AQ通道零点的电压值€abc", "0号AQ通道零点的电压值", "abc"},
      {"0号AQ通道满度的电压值€40", "0号AQ通道满度的电压值", "40"},  // 40000 thousandths
      {"1号AQ通道满度的电流值€-33", "1号AQ通道满度的电流值", "-33"},
      {"1号AQ通道工程校准值€40000", "1号AQ通道工程校准值", "40000"},
      {"0号AQ通道工程校准值€abc", "0号AQ通道工程校准值", "abc"},  // no number: not sent as 0
      {"5路AI上限报警值€99999", "5路AI上限报警值", "99999"},
      {"3路AI内部校准值€x", "3路AI内部校准值", "x"},
      // 17 characters of two bytes each: 34 bytes in a 32-byte field.
      {"PD_Tag标识€测测测测测测测测测测测测测测测测测", "PD_Tag标识", "测测测测测测测测测测测测测测测测测"},
      {"MAC地址€00-E9-18-5-14-XY", "5段MAC地址", "XY"},
  };
  // Serial first, then network, which stays on for the check of the good file below.
  for (const bool network : {false, true}) {
    if (network) useNetwork();
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.key << (network ? " (network)" : ""));
      const QString file = path("refused.txt");
      putFileBytes(file, bytesOfFile(good) + toAnsi(mirrorText(c.record) + QStringLiteral("|\r\n")));
      form->txtISOAddr->setText(file);
      clearStack();
      // Both flags are reset before each case so any that a refused download set would show.
      device.SuppressAqDqChange = 0;
      device.AqZeroFullWritePending = 0;
      dialogs().transcript.clear();
      files().ReadTxtAndDown_Click();
      EXPECT_EQ(pagePort().commandStackTop(), 0);
      EXPECT_EQ(device.SuppressAqDqChange, 0);
      EXPECT_EQ(device.AqZeroFullWritePending, 0);
      EXPECT_EQ(boxes(), QStringList{mirrorText("镜像文件未能导入并写入，没有下载任何参数。\n“%1”的值“%2”无法写入设备")
                                         .arg(mirrorText(c.key), mirrorText(c.value))});
    }
    // The file as it was goes out.
    form->txtISOAddr->setText(good);
    dialogs().transcript.clear();
    files().ReadTxtAndDown_Click();
    // The unchanged file queues more than five commands, so the refusals came from the appended
    // records alone.
    EXPECT_GT(pagePort().commandStackTop(), 5);
    EXPECT_TRUE(boxes().isEmpty()) << qPrintable(boxes().join(u'|'));
  }
}

// Most records of a file not recognised (another encoding, damage): "导入参数"
// says how many, "导入并下载" asks first and sends nothing on "否". Order keys
// are recognised (ignored by design), and a file this program wrote is
// imported without a word.
TEST_F(ParameterFilesTest, AFileOfMostlyUnrecognisedRecordsIsToldOrAskedAbout) {
  readyToSave();
  const QString file = path("mixed.txt");
  // Four records: a module address, an unknown key, a key of control bytes, and an order key that
  // counts as recognised; two of four unrecognised is not most, so no box.
  putFileBytes(file, toAnsi(mirrorText("模块地址€9|\r\n不认识€1|\r\n\x01\x02€2|\r\n员工编号€A7|\r\n")));
  form->txtISOAddr->setText(file);
  files().ReadTxt_Click();
  EXPECT_EQ(form->txtModuleAddr->text(), QStringLiteral("9"));
  EXPECT_TRUE(boxes().isEmpty());  // two of four: not most

  // Three records, two unrecognised (one a key off by one character): two of three is most, so the
  // box tells the count.
  putFileBytes(file, toAnsi(mirrorText("模块地址€8|\r\n不认识€1|\r\n模块地圵€2|\r\n")));
  const QString told = mirrorText("镜像文件的3条参数中有2条无法识别，已忽略");
  files().ReadTxt_Click();
  EXPECT_EQ(form->txtModuleAddr->text(), QStringLiteral("8"));
  EXPECT_EQ(boxes(), QStringList{told + mirrorText("。")});

  // Import and download asks with the same count; No queues nothing, Yes queues the download.
  for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
    SCOPED_TRACE(answer == MsgAnswer::Yes ? "yes" : "no");
    clearStack();
    dialogs().transcript.clear();
    dialogs().answers = {answer};
    files().ReadTxtAndDown_Click();
    EXPECT_EQ(boxes(), QStringList{told + mirrorText("，是否仍要下载？")});
    EXPECT_EQ(pagePort().commandStackTop() > 0, answer == MsgAnswer::Yes);
  }
}

// A file whose every record is rejected is no import: neither the MAC
// option nor the AQ station's flag changes; one record taken is enough.
TEST_F(ParameterFilesTest, OnlyAnImportThatAppliedARecordSwitchesTheMacOptionAndFlagsTheStation) {
  readyToSave();
  const QString file = path("rejected.txt");
  for (const bool oneTaken : {false, true}) {
    SCOPED_TRACE(oneTaken ? "one record taken" : "all rejected");
    // A two-part address and a bad parity are both refused; only the second pass adds a module
    // address that is taken.
    QString text = mirrorText("IP地址€1.2|\r\n0号串口检验位€x|\r\n");
    if (oneTaken) text += mirrorText("模块地址€6|\r\n");
    putFileBytes(file, toAnsi(text));
    form->txtISOAddr->setText(file);
    // The second option and a 0 flag are set first so that a switch by the import is seen.
    form->ophandornot[1]->setChecked(true);
    aqStation.MirrorLoaded = 0;
    files().ReadTxt_Click();
    EXPECT_EQ(form->ophandornot[0]->isChecked(), oneTaken);
    EXPECT_EQ(aqStation.MirrorLoaded, oneTaken ? -1 : 0);
  }
}

// A text of many rejected records: one box, one append to the error log
// with the first 100 and a line that counts the rest. Over 32768 records:
// "导入参数" refuses the file with a box too.
TEST_F(ParameterFilesTest, ManyRejectedRecordsAreLoggedInOneAppendAndTooManyAreRefusedWithABox) {
  readyToSave();
  QString text;
  // kMaxParameterRecords records, each refused as a one-part address.
  for (int i = 0; i < kMaxParameterRecords; ++i) text += mirrorText("IP地址€1|");
  const QString file = path("rejected.txt");
  putFileBytes(file, toAnsi(text));
  form->txtISOAddr->setText(file);
  removeLogs();
  LogAppends appends;
  files().ReadTxt_Click();
  // All of it goes to the log in one append: 101 ApplyParameter entries and one line counting the
  // max − 100 not logged one by one, under 40000 characters.
  EXPECT_EQ(appends.count(), 1);
  EXPECT_EQ(boxes(), (QStringList{mirrorText("传入参数有错误: IP地址 和 1"),
                                  mirrorText("另有 %1 条参数有错误，没有逐条提示，已记入错误日志。")
                                      .arg(kMaxParameterRecords - 1)}));
  EXPECT_EQ(logCount(QStringLiteral("ApplyParameter(Form1)")), 101);
  EXPECT_EQ(logCount(mirrorText("另有 %1 条参数有错误，未逐条记录").arg(kMaxParameterRecords - 100)), 1);
  EXPECT_LT(logText().size(), 40000);

  // One record over the limit: the file is refused whole with a box and a log entry, and even its
  // valid module address 4 is not applied.
  putFileBytes(file, toAnsi(text + mirrorText("模块地址€4|")));
  dialogs().transcript.clear();
  removeLogs();
  files().ReadTxt_Click();
  EXPECT_EQ(boxes(), QStringList{mirrorText("镜像文件的记录超过32768条，没有导入任何参数。")});
  EXPECT_EQ(logCount(QStringLiteral("ReadTxt_Click(Form1)")), 1);
  EXPECT_NE(form->txtModuleAddr->text(), QStringLiteral("4"));
}

TEST_F(ParameterFilesTest, AFileThatGivesNoRecordImportsAndDownloadsNothing) {
  readyToSave();
  const QString good = path("good.txt");
  ASSERT_TRUE(savedTo(good));
  // The saved file as an editor re-saves it in UTF-8: no byte 0x80 is left
  // between key and value.
  const QByteArray utf8 = fromAnsi(bytesOfFile(good)).toUtf8();
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"no bar", toAnsi(mirrorText("模块地址€5\r\n序列号€77\r\n"))},
      {"utf-8", utf8},
      {"unknown keys only", toAnsi(mirrorText("不认识€1|\r\n~\r\n9号串口波特率€9600bps|\r\n"))},
      {"production keys only", toAnsi(mirrorText("员工编号€A7|\r\nBin版本号€2589|\r\n"))},
  };
  // Every case, whatever it holds, ends in this one box.
  const QString nothingImported = mirrorText("镜像文件中没有可导入的参数，没有导入任何参数。");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = path(c.name);
    putFileBytes(file, c.bytes);
    form->txtISOAddr->setText(file);
    // Markers the import would change: the option, the module address and the flag all must stay
    // as set.
    form->ophandornot[1]->setChecked(true);
    form->txtModuleAddr->setText(QStringLiteral("3"));
    aqStation.MirrorLoaded = 0;

    dialogs().transcript.clear();
    files().ReadTxt_Click();
    EXPECT_EQ(boxes(), QStringList{nothingImported});
    EXPECT_EQ(aqStation.MirrorLoaded, 0);
    EXPECT_TRUE(form->ophandornot[1]->isChecked());
    EXPECT_EQ(form->txtModuleAddr->text(), QStringLiteral("3"));

    clearStack();
    dialogs().transcript.clear();
    // Import and download shows the nothing-importable box, then the nothing-downloaded box, and
    // queues nothing.
    files().ReadTxtAndDown_Click();
    EXPECT_EQ(pagePort().commandStackTop(), 0);
    EXPECT_EQ(device.SuppressAqDqChange, 0);
    EXPECT_EQ(boxes(), (QStringList{nothingImported, mirrorText("镜像文件未能导入并写入，没有下载任何参数。")}));
  }
}

TEST_F(ParameterFilesTest, AnImportStoppedByAnEmptyKeyKeepsWhatCameBeforeAndDownloadsNothing) {
  readyToSave();
  const QString file = path("stopped.txt");
  // Module address 9, a "~" line, a record whose key is a single space, then DI debounce 44: the
  // import stops at the blank key.
  putFileBytes(file, toAnsi(mirrorText("模块地址€9|\r\n~\r\n €1|\r\nDI防抖时间€44|\r\n")));
  form->txtISOAddr->setText(file);
  form->txtDIPrevent->setText(QStringLiteral("10"));
  clearStack();
  files().ReadTxtAndDown_Click();
  // What came before the blank key stays applied and counts as an import, but the record after it
  // is not taken and nothing is downloaded.
  EXPECT_EQ(form->txtModuleAddr->text(), QStringLiteral("9"));
  EXPECT_EQ(form->txtDIPrevent->text(), QStringLiteral("10"));
  EXPECT_EQ(aqStation.MirrorLoaded, -1);
  EXPECT_EQ(logCount(QStringLiteral("ReadTxt_Click(Form1)")), 1);
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_EQ(boxes(), QStringList{mirrorText("镜像文件未能导入并写入，没有下载任何参数。")});
}

TEST_F(ParameterFilesTest, ASeriesNumberFromAnyTextCountsAsGivenAndTheDevicesOwnDoesNot) {
  connectDevice(53, 3);
  Form1& f = *form;
  const struct {
    const char* key;
    const char* value;
    KeySource source;
    const char* series;
  } cases[] = {
      {"序列号", "1234", KeySource::MirrorFile, "1234"},
      {"序列号", "1234", KeySource::FinalTuning, "1234"},
      {"设备序列号", "053202405201234", KeySource::MirrorFile, "1234"},
      {"设备序列号", "053202405201234", KeySource::FinalTuning, "1234"},
      {"设备序列号", "053202405201234", KeySource::CommandLine, "1234"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // As the device's read fills it: the device's own number, not given.
    f.lblNUM->clear();
    f.txtSeries->setText(QStringLiteral("5678"));
    // setText leaves the box unmodified, so the modified flag is what tells a given series from
    // the device's own.
    ASSERT_FALSE(f.txtSeries->isModified());
    EXPECT_TRUE(apply(c.key, c.value, c.source));
    // A 15-character device number yields its last four, "1234", from each source, and marks the
    // box as given.
    EXPECT_EQ(f.txtSeries->text(), mirrorText(c.series));
    EXPECT_TRUE(f.txtSeries->isModified());
  }
  // A number too short for the decoder leaves the series box as it was.
  f.txtSeries->setText(QStringLiteral("5678"));
  // "N1" is accepted but too short to decode: the series box keeps its text and stays unmodified.
  EXPECT_TRUE(apply("设备序列号", "N1"));
  EXPECT_FALSE(f.txtSeries->isModified());
}

TEST_F(ParameterFilesTest, HugeFilesAndLongValuesAreRefusedAndBadRecordsShowOneBoxEach) {
  readyToSave();
  // Sized before it is read: a file above 4 MB is refused by name.
  const QString huge = path("huge.txt");
  {
    // resize makes a file of 4 MB plus one byte without writing content; it is refused by size,
    // before it is read.
    QFile out(huge);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(out.resize(4 * 1024 * 1024 + 1));
  }
  form->txtISOAddr->setText(huge);
  clearStack();
  files().ReadTxtAndDown_Click();
  EXPECT_EQ(boxes(), (QStringList{mirrorText("镜像文件过大（超过4 MB），没有导入: ") + huge,
                                  mirrorText("镜像文件未能导入并写入，没有下载任何参数。")}));
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  // The refused file leaves the AQ station flag at 0.
  EXPECT_EQ(aqStation.MirrorLoaded, 0);

  // A value longer than 1,000 characters is a rejected record; the box
  // quotes its first 100. Three more bad records are logged and counted.
  const QString longValue(1001, QLatin1Char('7'));
  // The 1001-character version is refused, while the 1000-character hardware number is taken, so
  // 1000 is still allowed; address, MAC and parity add three more refusals.
  const QString text = mirrorText("模块地址€5|\r\n版本号€") + longValue + mirrorText("|\r\n") +
                       mirrorText("硬件版号€") + QString(1000, QLatin1Char('8')) + mirrorText("|\r\n") +
                       mirrorText("IP地址€1|\r\nMAC地址€2|\r\n0号串口检验位€x|\r\n");
  const QString bad = path("bad.txt");
  putFileBytes(bad, toAnsi(text));
  form->txtISOAddr->setText(bad);
  form->lblVersion->setText(QStringLiteral("V1"));
  dialogs().transcript.clear();
  files().ReadTxtAndDown_Click();
  EXPECT_EQ(boxes(), (QStringList{mirrorText("传入参数有错误: 版本号 和 ") + QString(100, QLatin1Char('7')) +
                                      mirrorText("…"),
                                  mirrorText("另有 3 条参数有错误，没有逐条提示，已记入错误日志。"),
                                  mirrorText("镜像文件未能导入并写入，没有下载任何参数。")}));
  // The refused version leaves the label as it was; the accepted records before and after it are
  // applied.
  EXPECT_EQ(form->lblVersion->text(), QStringLiteral("V1"));
  EXPECT_EQ(form->txthardwarenum->text(), QString(1000, QLatin1Char('8')));
  EXPECT_EQ(form->txtModuleAddr->text(), QStringLiteral("5"));
  EXPECT_EQ(logCount(QStringLiteral("ApplyParameter(Form1)")), 4);
  EXPECT_EQ(logCount(mirrorText("传入参数有错误: 0号串口检验位 和 x")), 1);
  EXPECT_EQ(pagePort().commandStackTop(), 0);

  // Outside a text, each bad record has its own box, its value quoted.
  dialogs().transcript.clear();
  // Outside a text the 5000-character value is quoted in its box as 100 characters plus the
  // ellipsis, 101 in all.
  EXPECT_FALSE(apply("版本号", QString(5000, QLatin1Char('9')).toUtf8().constData()));
  EXPECT_FALSE(apply("IP地址", "1"));
  ASSERT_EQ(boxes().size(), 2);
  EXPECT_EQ(boxes()[0].size(), mirrorText("传入参数有错误: 版本号 和 ").size() + 101);
}

TEST_F(ParameterFilesTest, BrowsePutsTheChosenPathInTheBoxAndACancelIsLogged) {
  readyToSave();
  const QString chosen = path("chosen.txt");
  dialogs().fileNames.push_back(chosen);
  files().cmdRead_Click();
  EXPECT_EQ(form->txtISOAddr->text(), chosen);
  ASSERT_EQ(dialogs().transcript.size(), 1u);
  EXPECT_EQ(dialogs().transcript[0].kind, QStringLiteral("open"));
  EXPECT_EQ(dialogs().transcript[0].text, mirrorText("镜像文件txt (*.txt)"));
  EXPECT_FALSE(QFile::exists(chosen));  // only named, not read or made

  // No name queued: the cancel keeps the previous path in the box and is logged.
  files().cmdRead_Click();
  EXPECT_EQ(form->txtISOAddr->text(), chosen);
  EXPECT_EQ(logCount(mirrorText("选定了“取消”")), 1);
}

// ---- upload

TEST_F(ParameterFilesTest, UploadAnswersAreShownAndEachTextStartsEmpty) {
  connectDevice(53, 3);
  // A fixed clock makes the upload time in the text known.
  setPcClock([] { return QDateTime(QDate(2026, 12, 15), QTime(3, 4, 5)); });
  production.DepartmentNumber = QStringLiteral("10");
  form->lblNUM->setText(QStringLiteral("N1"));
  // The fake answers 1, 2, 0 and 3 in turn, matching the four messages below in order.
  records.results = {1, 2, 0, 3};
  const char* messages[] = {"上传成功", "参数之前已经上传！", "参数上传失败！", "参数上传其它异常！"};
  for (const char* message : messages) {
    dialogs().transcript.clear();
    files().Cmd_TransPara_Click();
    EXPECT_EQ(boxes(), QStringList{mirrorText(message)});
    // The upload text is emptied after every try, whatever the answer.
    EXPECT_TRUE(production.UploadParameterText.isEmpty());
  }
  ASSERT_EQ(records.uploads.size(), 4);
  // Same window and clock give the same text for the first and fourth uploads; a record is created
  // for each of the four.
  EXPECT_EQ(records.uploads[0], records.uploads[3]);
  EXPECT_TRUE(records.uploads[0].contains(mirrorText("上传时间€2026-12-15 03:04:05|")));
  EXPECT_EQ(records.created, 4);

  // Department 5 lacks the right: a permission box and a failure box, and nothing is uploaded.
  production.DepartmentNumber = QStringLiteral("5");
  dialogs().transcript.clear();
  files().Cmd_TransPara_Click();
  EXPECT_EQ(boxes(), (QStringList{mirrorText("上传参数权限不够"), mirrorText("参数上传失败！")}));
  EXPECT_EQ(records.uploads.size(), 4);

  // Without an order text the department is empty, which is no number.
  production.DepartmentNumber.clear();
  dialogs().transcript.clear();
  files().Cmd_TransPara_Click();
  EXPECT_EQ(boxes(), QStringList{mirrorText("上传参数异常")});
  EXPECT_EQ(logCount(QStringLiteral("Cmd_TransPara_Click(Form1)")), 1);
  EXPECT_EQ(records.uploads.size(), 4);
  production.DepartmentNumber = QStringLiteral("10");

  // With creation refused the upload ends in the exception box and a second log entry, and the
  // text stays empty.
  records.refuseCreation = true;
  dialogs().transcript.clear();
  files().Cmd_TransPara_Click();
  EXPECT_EQ(boxes(), QStringList{mirrorText("上传参数异常")});
  EXPECT_EQ(logCount(QStringLiteral("Cmd_TransPara_Click(Form1)")), 2);
  EXPECT_TRUE(production.UploadParameterText.isEmpty());
  // The default clock is restored for the tests that follow.
  setPcClock({});
}

}  // namespace

}  // namespace qlnf::test
