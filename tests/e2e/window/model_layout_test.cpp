// The main window laid out for a device model.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include "common/device_state.h"
#include "window_fixture.h"

namespace qlnf::test {
namespace {

// The 65 I/O buttons as staff see them: caption, "*" for a disabled
// (input) button, "-" for a hidden one.
QString ioButtons(const Form1& f) {
  QStringList cells;
  for (QPushButton* b : f.ComdIO) cells << (shown(b) ? b->text() + (b->isEnabled() ? QString() : QStringLiteral("*")) : QStringLiteral("-"));
  return cells.join(QLatin1Char(','));
}

struct Io {
  QStringList cells;
  Io& out(const char* prefix, int from, int to) { return add(prefix, from, to, false); }
  Io& in(const char* prefix, int from, int to) { return add(prefix, from, to, true); }
  Io& gap(int n) {
    while (n-- > 0) cells << QStringLiteral("-");
    return *this;
  }
  Io& add(const char* prefix, int from, int to, bool input) {
    for (int n = from; n <= to; ++n)
      cells << QLatin1String(prefix) + QString::number(n) + (input ? QStringLiteral("*") : QString());
    return *this;
  }
  QString text() const {
    QStringList all = cells;
    while (all.size() < 65) all << QStringLiteral("-");
    return all.join(QLatin1Char(','));
  }
};

template <class W>
QString indexesWhere(const QList<W*>& list, auto pred, int from = 0, int to = -1) {
  QStringList out;
  if (to < 0) to = static_cast<int>(list.size()) - 1;
  for (int i = from; i <= to; ++i)
    if (pred(list[i])) out << QString::number(i);
  return out.join(QLatin1Char(','));
}

template <class W>
int countWhere(const QList<W*>& list, auto pred) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), pred));
}

class ModelLayout : public WindowTest {
 protected:
  void apply(int typeByte) {
    device.SysInfo.DeviceTypeCode = static_cast<uint8_t>(typeByte);
    form->IdentifyDeviceModel();
  }
};

TEST_F(ModelLayout, DeviceTypesLayTheWindowOut) {
  struct Case {
    int typeByte;
    QString io;
    const char* aiEnabled;      // sensor lists usable
    const char* engineering;    // engineering calibration boxes usable
    const char* upperShown;     // columns 8..15 shown
    int aqEnabled;
    int ports;
    bool recognised;
  };
  const Case cases[] = {
      {23, Io().out("Q", 0, 8).in("I", 0, 7).text(), "0,1,2,3,4,5,8", "0,1,2,3,4,5,8", "8", 2, 2, true},
      {50, Io().out("Q", 0, 11).out("HQ", 0, 3).in("I", 0, 15).in("HI", 0, 7).text(), "", "", "8,9,10,11,12,13,14,15", 0,
       2, true},
      {64, Io().out("Q", 0, 15).in("I", 0, 14).gap(1).in("I", 16, 23).text(), "", "", "8,9,10,11,12,13,14,15", 0, 2,
       true},
      {47, Io().out("Q", 0, 7).out("HQ", 0, 7).in("I", 0, 7).in("HI", 0, 7).text(), "", "", "8,9,10,11,12,13,14,15", 0,
       2, true},
      {78, Io().out("Q", 0, 23).in("I", 0, 30).gap(1).in("HI", 0, 3).text(), "", "", "8,9,10,11,12,13,14,15", 0, 2,
       true},
      {68, Io().out("Q", 0, 11).gap(4).out("LD", 0, 11).in("I", 0, 11).in("CP", 12, 12).in("PU", 13, 13).in("NE", 14, 14).text(),
       "", "", "8,9,10,11,12,13,14,15", 0, 1, true},
      {101, Io().out("Q", 0, 23).text(), "", "", "8,9,10,11,12,13,14,15", 0, 1, true},
      {100, Io().in("I", 0, 19).text(), "", "", "8,9,10,11,12,13,14,15", 0, 1, true},
      // No engineering calibration on this model; channel 12 is outside the set.
      {103, Io().text(), "0,1,2,3,4,5,6,7,8,9,10,11,13,14,15", "", "8,9,10,11,12,13,14,15", 0, 1, true},
      {112, Io().text(), "0,1,2,3,4,5", "0,1,2,3,4,5", "8,9,10,11,12,13,14,15", 4, 1, true},
      {105, Io().text(), "", "", "8,9,10,11,12,13,14,15", 8, 1, true},
      {200, Io().text(), "", "", "8,9,10,11,12,13,14,15", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.typeByte);
    Form1& f = open();
    // The device has reported its outputs' and switching outputs' states:
    // the model alone decides which of their buttons are usable.
    f.outputStatesReported();
    f.aqDqStatesReported();
    apply(c.typeByte);

    EXPECT_EQ(ioButtons(f), c.io);
    EXPECT_EQ(indexesWhere(f.ChnlSensor, [](QWidget* w) { return w->isEnabled(); }), QString::fromLatin1(c.aiEnabled));
    // The value boxes and the enable button of a channel go with its sensor list.
    for (int i = 0; i < 16; ++i) {
      const bool on = f.ChnlSensor[i]->isEnabled();
      for (QWidget* w : {static_cast<QWidget*>(f.ChnlDis[i]), static_cast<QWidget*>(f.ChnlDis[16 + i]),
                         static_cast<QWidget*>(f.ChnlDis[32 + i]), static_cast<QWidget*>(f.cmdChnlEnable[i])})
        EXPECT_EQ(w->isEnabled(), on) << w->objectName().toStdString();
    }
    EXPECT_EQ(indexesWhere(f.prjTxt, [](QWidget* w) { return w->isEnabled(); }), QString::fromLatin1(c.engineering));
    EXPECT_EQ(indexesWhere(f.chanl, [](QWidget* w) { return shown(w); }, 8, 15), QString::fromLatin1(c.upperShown));
    EXPECT_EQ(countWhere(f.ComboType2, [](QWidget* w) { return w->isEnabled(); }), c.aqEnabled);
    EXPECT_EQ(countWhere(f.cmdDQ3, [](QWidget* w) { return w->isEnabled(); }), c.aqEnabled);
    EXPECT_EQ(f.OpAqSingle->isChecked(), c.aqEnabled > 0);
    EXPECT_EQ(countWhere(f.Combo9, [](QWidget* w) { return shown(w); }), c.ports);
    EXPECT_EQ(shown(f.txt_RSDataTime[2]), c.ports == 3);

    // Device commands follow the recognition; the upgrade stays possible.
    for (QPushButton* b : {f.cmdSetPara, f.cmdRead, f.ReadTxt, f.bt_Ctrl, f.bt_MAC, f.cmdReclock, f.LightState[17]})
      EXPECT_EQ(b->isEnabled(), c.recognised) << b->objectName().toStdString();
    EXPECT_TRUE(f.bt_FindUpdataFile->isEnabled());
    EXPECT_TRUE(f.bt_Updata->isEnabled());
    EXPECT_TRUE(f.Cmd_Wtite_Temprature->isEnabled());
    EXPECT_EQ(f.cmdSetZero->isEnabled(), c.aiEnabled[0] != 0);
    // This edition hides the production commands on every application, and
    // the production data is read-only.
    for (QPushButton* b : {f.cmdSave, f.cmd_DownOrderInfo, f.Cmd_TransPara, f.cmd_DownOAPara, f.bt_FindUpdataFile,
                           f.Cmd_SetDefault, f.bt_Updata, f.cmdCheckLight, f.cmdStopCheck, f.cmdFreshAI, f.Cmd_LeiCheck,
                           f.cmdSetZero, f.cmdSetFull, f.cmdZFSave, f.cmdLeft, f.cmdRight, f.bt_CheckRAM,
                           f.Cmd_ResumeParam, f.bt_AQAuto, f.bt_WriteOrOut[0], f.bt_WriteOrOut[3], f.cmdSetAO})
      EXPECT_FALSE(shown(b)) << b->objectName().toStdString();
    EXPECT_TRUE(f.lblNUM->isReadOnly());
    EXPECT_TRUE(f.txtDevID->isReadOnly());
    EXPECT_FALSE(f.lblVersion->isEnabled());
    EXPECT_FALSE(f.datePicker->isEnabled());
    // The power-monitoring page belongs to one model only.
    EXPECT_EQ(shown(f.bt_ElBoardAdjust), c.typeByte == 23);
  }
}

// What of the upper AI columns 8..15 is on screen: for each column whether
// every control of it is shown ("C" shown, "-" hidden, "?" mixed), then the
// internal calibration boxes 8..12.
QString upperColumns(const Form1& f) {
  QString out;
  for (int j = 8; j <= 15; ++j) {
    QList<QWidget*> column{f.chanl[j], f.ChnlSensor[j], f.prjTxt[j], f.ChnlDis[j], f.ChnlDis[16 + j],
                           f.ChnlDis[32 + j], f.cmdChnlEnable[j]};
    if (j <= 12) column << f.txt_AIUp[j] << f.txt_AIDown[j];
    const int visible = countWhere(column, [](QWidget* w) { return shown(w); });
    out += visible == column.size() ? QLatin1Char('C') : visible == 0 ? QLatin1Char('-') : QLatin1Char('?');
  }
  out += QLatin1Char('/');
  for (int j = 8; j <= 12; ++j) out += shown(f.txt_LeiCkeck[j]) ? QLatin1Char('L') : QLatin1Char('-');
  return out;
}

TEST_F(ModelLayout, UpperColumnsFollowTheModelWhateverCameBefore) {
  // Production connects one device after another: the columns a model uses
  // are on screen whatever the previous model hid, and each model shows
  // what it shows in a fresh window.
  struct Case {
    int before, after;
    const char* columns;
  };
  const Case cases[] = {
      {23, 32, "CCC-----/-----"},    // WBN8000 (8 only), then HOL8A00 (8, 9, 10)
      {23, 114, "CCCC----/-----"},   // WBN8000, then WQ200 (8 to 11)
      {32, 114, "CCCC----/-----"},   // HOL8A00, then WQ200
      {23, 104, "CCC-----/-----"},   // WBN8000, then WQ100
      {23, 103, "CCCCCCCC/LLLLL"},   // WBN8000, then WQ120 (second range from 13)
      {104, 48, "CCCCCCCC/LLLLL"},   // WQ100, then KTZ100 without AI
      {103, 23, "C-------/-----"},   // WQ120, then WBN8000
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " then " << c.after);
    Form1& f = open();
    apply(c.after);
    const QString fresh = upperColumns(f);
    apply(c.before);
    apply(c.after);
    EXPECT_EQ(upperColumns(f), fresh);
    EXPECT_EQ(upperColumns(f), QString::fromLatin1(c.columns));
    // Every channel of the set has its column on screen.
    for (int i = 8; i < 16; ++i) {
      if (device.inChannelSet(i)) {
        EXPECT_TRUE(shown(f.chanl[i]) && shown(f.ChnlSensor[i])) << i;
      }
    }
  }
}

TEST_F(ModelLayout, FewerPortsHideTheLaterPortsAgainAndTheStopLeavesSomeThingsAlone) {
  Form1& f = open();
  apply(49);
  EXPECT_TRUE(shown(f.ComboMS[2]));
  apply(68);
  for (int k : {1, 2}) {
    EXPECT_FALSE(shown(f.ComboMS[k]));
    EXPECT_FALSE(shown(f.txtSubErr[k]));
  }
  EXPECT_TRUE(shown(f.Combo10[0]));

  apply(23);
  ASSERT_TRUE(f.OpAqSingle->isChecked());
  ASSERT_TRUE(f.Cmd_SetDefault->isEnabled());
  f.cmdStop_Click();
  // The unrecognised model: no channels, no ports, no I/O buttons ...
  EXPECT_EQ(ioButtons(f), Io().text());
  EXPECT_FALSE(shown(f.Combo6[0]));
  EXPECT_FALSE(f.ComboType2[0]->isEnabled());
  // ... but the AQ option keeps its choice and the restore of defaults its state.
  EXPECT_TRUE(f.OpAqSingle->isChecked());
  EXPECT_TRUE(f.Cmd_SetDefault->isEnabled());
  // A stopped window hides no AI column.
  EXPECT_EQ(upperColumns(f), QStringLiteral("CCCCCCCC/LLLLL"));
}

}  // namespace
}  // namespace qlnf::test
