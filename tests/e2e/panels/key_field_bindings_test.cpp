// The key fields' bindings on the real main window: one binding per field,
// and every value the mirror file carries put on a fresh window and
// gathered back from it unchanged.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimeEdit>

#include "common/aq_station_state.h"
#include "common/device_state.h"
#include "e2e/panels/panel_fixture.h"
#include "mainwindow/main_window.h"
#include "panels/key_field_bindings.h"
#include "panels/parameter_files.h"
#include "records/mirror_content.h"
#include "records/mirror_line.h"
#include "support/fake_dialogs.h"

namespace qlnf::test {

namespace {

// KeyField's last field.
constexpr int kLastKeyField = static_cast<int>(KeyField::BootVersion);

// A field without a binding would be read from its text and then dropped
// without a word; one with two would be put and gathered twice.
TEST(KeyFieldBindings, EachKeyFieldHasExactlyOneBinding) {
  std::vector<int> bound(kLastKeyField + 1, 0);
  for (const KeyBinding& row : keyFieldBindings()) {
    const int field = static_cast<int>(row.field);
    ASSERT_LE(field, kLastKeyField);
    ++bound[field];
    EXPECT_TRUE(row.put) << "field " << field;
  }
  for (int field = 0; field <= kLastKeyField; ++field) EXPECT_EQ(bound[field], 1) << "field " << field;
}

class KeyFieldRoundTrip : public PanelTest {
 public:
  ParameterFiles& files() { return form.root().parameterFiles(); }

  // NYT1800 with three ports, widened to every AI channel (0-12 and the
  // extra 13-15) and all eight AQ channels, so that the file carries
  // every index of every field.
  void widestDevice() {
    connectDevice(53, 3);
    device.AiMaxIndex = 12;
    device.ExtraAiStart = 13;
    device.ExtraAiCount = 3;
    device.AqMaxIndex = 7;
  }

  // Every index of every field holds a value of its own. Lists are chosen
  // first: their change handling rewrites boxes (the baud rate its packet
  // interval, a voltage or current kind its channel's zero and full scale
  // from the tables), which an import runs again in the file's order.
  void everyValueDistinct() {
    Form1& f = *form;
    auto pick = [](QComboBox* list, int position) { list->setCurrentIndex(position % list->count()); };
    for (int p = 0; p < 3; ++p)
      for (const QList<QComboBox*>* lists : {&f.Combo6, &f.Combo7, &f.Combo8, &f.Combo9, &f.Combo10, &f.ComboMS})
        pick((*lists)[p], p + 1);
    pick(f.ComboCold, 1);
    f.ComboADFilter->setCurrentIndex(1);  // the filtered rates are shown
    f.ComboADRate->setCurrentIndex(2);
    f.ComboADRate1->setCurrentIndex(5);
    for (int n = 0; n < 8; ++n) pick(f.ComboType2[n], n + 1);

    // The by-kind tables; the extra channels' come back from their zero
    // and full-scale points, which the by-kind keys do not reach.
    for (int n = 0; n < 16; ++n) {
      const bool extra = n >= 13;
      device.VoltageZero[n] = extra ? 1000 + n : 100 + n;
      device.CurrentZero[n] = extra ? 1000 + n : 300 + n;
      device.VoltageFull[n] = extra ? 2000 + n : 200 + n;
      device.CurrentFull[n] = extra ? 2000 + n : 400 + n;
    }
    device.SysInfo.AiZeroFullReference = 11056;
    device.IoProtection = 1;

    auto distinct = [this](QLineEdit* box) { box->setText(QStringLiteral("v%1").arg(++boxValues)); };
    f.lblNUM->setText(QStringLiteral("WQ10012030500123"));
    for (QLineEdit* box : {f.txtSeries, f.txthardwarenum, f.txtModuleAddr, f.txt_HardAddr, f.txtInnerVersion,
                           f.txtDevID, f.txtPD_Tag, f.txtCellPressure, f.txtPallTime, f.txtDIPrevent, f.uPortTxt,
                           f.ScanCtrl, f.ScanInterval})
      distinct(box);
    f.lblVersion->setText(QStringLiteral("V2.1"));
    for (const QList<QLineEdit*>* boxes :
         {&f.txtIp, &f.txt_MAC, &f.txtSubErr, &f.txtSubcommIntv, &f.txtSubWaitTime, &f.txt_RSDataTime, &f.prjTxt,
          &f.txt_LeiCkeck, &f.txt_AIUp, &f.txt_AIDown, &f.txt_AQM, &f.txt_AQV, &f.txt_AQjust})
      for (QLineEdit* box : *boxes) distinct(box);
    for (int n = 0; n < 16; ++n) {
      f.ChnlDis[n]->setText(QStringLiteral("l%1").arg(n));
      f.ChnlDis[16 + n]->setText(QString::number(1000 + n));  // read as numbers too
      f.ChnlDis[32 + n]->setText(QString::number(2000 + n));
      f.cmdChnlEnable[n]->setText(n % 2 ? QStringLiteral("Disabled") : QStringLiteral("Enabled"));
    }
    // Kinds of no table, but channel 1 a voltage kind (one beyond the first
    // 24 entries) and channel 2 a current kind: the file then has the
    // by-kind tables, and those channels show their tables' points.
    for (int n = 0; n < 16; ++n) pick(f.ChnlSensor[n], n == 1 ? 24 : n == 2 ? 2 : 3 + n);
    f.datePicker->setDate(QDate(2013, 4, 6));
    f.timePicker->setTime(QTime(10, 6, 31));
    AqVerifyTexts* const results[] = {&aqStation.AqVerify0mA, &aqStation.AqVerify10mA, &aqStation.AqVerify20mA,
                                      &aqStation.AqVerify0V,  &aqStation.AqVerify10V,  &aqStation.AqVerify20V,
                                      &aqStation.AqVerifyDqLow, &aqStation.AqVerifyDqHigh};
    for (int point = 0; point < 8; ++point)
      for (int n = 0; n < 8; ++n) (*results[point])[n] = QStringLiteral("%1.%2").arg(point).arg(n);
  }

  int boxValues = 0;  // the boxes given "v1", "v2", ...
};

// A binding that puts a field on one control and gathers it from another,
// or at another index, or from another frame's list, shows as a line that
// comes back with another value.
TEST_F(KeyFieldRoundTrip, EveryLineOfTheMirrorFilePutOnAFreshWindowIsGatheredBackAsItWas) {
  widestDevice();
  everyValueDistinct();
  const std::vector<ParameterRecord> lines = mirrorFileLines(files().snapshot());
  ASSERT_GT(lines.size(), 440u);  // every group, every index
  // Each box's value is in the file once: no two fields are gathered from
  // one box, and no field's box is left out.
  QSet<QString> boxesSaved;
  for (const ParameterRecord& line : lines)
    if (line.value.startsWith(QLatin1Char('v'))) {
      EXPECT_FALSE(boxesSaved.contains(line.value)) << line.value.toStdString();
      boxesSaved.insert(line.value);
    }
  EXPECT_EQ(boxesSaved.size(), boxValues);

  form.reset();
  device = DeviceState{};
  aqStation = AqStationState{};
  SetUp();
  widestDevice();
  for (const ParameterRecord& line : lines) {
    SCOPED_TRACE(line.key.toStdString() + " = " + line.value.toStdString());
    EXPECT_TRUE(files().ApplyParameter(line.key, line.value, KeySource::MirrorFile));
  }
  EXPECT_TRUE(dialogs().transcript.empty());

  const std::vector<ParameterRecord> again = mirrorFileLines(files().snapshot());
  ASSERT_EQ(again.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].key.toStdString());
    EXPECT_EQ(again[i].key.toStdString(), lines[i].key.toStdString());
    EXPECT_EQ(again[i].value.toStdString(), lines[i].value.toStdString());
  }
}

}  // namespace

}  // namespace qlnf::test
