// The designed layout (every control present, in its frame, no overlaps,
// every caption readable) and the proportional layout on resizing.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTimeEdit>

#include "common/backcolor.h"
#include "mainwindow/design_layout.h"
#include "mainwindow/proportional_layout.h"
#include "window_fixture.h"

namespace qlnf::test {
namespace {

using Layout = WindowTest;

// Maps a control to the kind name used in the inventory by testing its class. QLabel is derived
// from QFrame, so the label test must come before the QFrame test, or every label would come out
// as "shape". Only a plain QFrame reaches "shape", and any other class gives "?", which no
// inventory entry expects.
QString kindOf(const QWidget* w) {
  if (qobject_cast<const QGroupBox*>(w)) return QStringLiteral("frame");
  if (qobject_cast<const QPushButton*>(w)) return QStringLiteral("button");
  if (qobject_cast<const QRadioButton*>(w)) return QStringLiteral("option");
  if (qobject_cast<const QCheckBox*>(w)) return QStringLiteral("check");
  if (qobject_cast<const QComboBox*>(w)) return QStringLiteral("list");
  if (qobject_cast<const QLineEdit*>(w)) return QStringLiteral("text");
  if (qobject_cast<const QDateEdit*>(w)) return QStringLiteral("date");
  if (qobject_cast<const QTimeEdit*>(w)) return QStringLiteral("time");
  if (qobject_cast<const QProgressBar*>(w)) return QStringLiteral("progress");
  if (qobject_cast<const QLabel*>(w)) return QStringLiteral("label");
  if (qobject_cast<const QFrame*>(w)) return QStringLiteral("shape");
  return QStringLiteral("?");
}

// The controls that the other parts of the program address by name.
TEST_F(Layout, EveryNamedControlExistsWithItsKind) {
  // open() is the fixture's way of getting the built window; every TEST_F here starts from it.
  Form1& f = open();
  struct Item {
    const char* name;
    int count;  // 0: a single control
    const char* kind;
  };
  const Item inventory[] = {
      {"StartRun", 0, "button"}, {"optComm", 2, "option"}, {"ComPort", 0, "list"}, {"cmbDevice", 0, "list"},
      {"txtDeviceType", 0, "list"}, {"cmdStop", 0, "button"}, {"cmdPause", 0, "button"}, {"cmdESC", 0, "button"},
      {"cmdGetSys", 0, "button"}, {"cmdSetPara", 0, "button"}, {"cmdClearCode", 0, "button"},
      {"bt_RunStop", 0, "button"}, {"btSlaveShow", 0, "button"}, {"Text2", 0, "text"}, {"Text3", 0, "text"},
      {"Text4", 0, "text"}, {"ProgressBar", 0, "progress"}, {"lb_ProgProc", 0, "label"}, {"NowDis", 0, "label"},
      {"lblNUM", 0, "text"}, {"txtSeries", 0, "text"}, {"txtDevID", 0, "text"}, {"txtPD_Tag", 0, "text"},
      {"txthardwarenum", 0, "text"}, {"lblVersion", 0, "label"}, {"txtInnerVersion", 0, "text"},
      {"lb_BookNo", 0, "label"}, {"txtModuleAddr", 0, "text"}, {"txt_HardAddr", 0, "text"},
      {"txtCellPressure", 0, "text"}, {"uPortTxt", 0, "text"}, {"cpuTxt", 0, "text"}, {"txtPallTime", 0, "text"},
      {"ScanCtrl", 0, "text"}, {"ScanInterval", 0, "text"}, {"txtDIPrevent", 0, "text"}, {"shpFlash", 8, "shape"},
      {"txtSDtest", 0, "text"}, {"SDtest", 0, "button"}, {"datePicker", 0, "date"}, {"timePicker", 0, "time"},
      {"ophandornot", 2, "option"}, {"txt_MAC", 6, "text"}, {"txtIp", 4, "text"}, {"txtGate", 4, "text"},
      {"txtSubNet", 4, "text"}, {"bt_MAC", 0, "button"}, {"bt_NetGate", 0, "button"}, {"clkDate", 0, "date"},
      {"clkTime", 0, "time"}, {"Combo_WeekDay", 0, "list"}, {"cmdReclock", 0, "button"},
      {"cmdWrclock", 0, "button"}, {"cmdNowclock", 0, "button"}, {"Combo6", 3, "list"}, {"Combo7", 3, "list"},
      {"Combo8", 3, "list"}, {"Combo9", 3, "list"}, {"Combo10", 3, "list"}, {"ComboMS", 3, "list"},
      {"txtSubErr", 3, "text"}, {"txtSubcommIntv", 3, "text"}, {"txtSubWaitTime", 3, "text"},
      {"txt_RSDataTime", 3, "text"}, {"chanl", 16, "label"}, {"ChnlSensor", 16, "list"}, {"prjTxt", 16, "text"},
      {"cmdChnlEnable", 16, "button"}, {"txt_LeiCkeck", 13, "text"}, {"txt_AIUp", 13, "text"},
      {"txt_AIDown", 13, "text"}, {"sapAI", 13, "shape"}, {"ChnlDis", 48, "text"},
      {"Cmd_Wtite_Temprature", 0, "button"}, {"cmd_ReadAIWarning", 0, "button"},
      {"cmd_WriteAIWarning", 0, "button"}, {"opSingle", 0, "option"}, {"opUnion", 0, "option"},
      {"Command3", 0, "button"}, {"cmdWriteprj", 0, "button"}, {"Cmd_LeiCheck", 0, "button"},
      {"cmdSetZero", 0, "button"}, {"cmdSetFull", 0, "button"}, {"cmdZFSave", 0, "button"},
      {"cmdZFCancel", 0, "button"}, {"cmdEnter", 0, "button"}, {"Text_Average", 0, "text"},
      {"cmdLeft", 0, "button"}, {"cmdRight", 0, "button"}, {"Option1", 0, "option"}, {"Option2", 0, "option"},
      {"Option3", 0, "option"}, {"ComboADFilter", 0, "list"}, {"ComboADRate", 0, "list"},
      {"ComboADRate1", 0, "list"}, {"ComboCold", 0, "list"}, {"cmdFreshAI", 0, "button"},
      {"ComboType2", 8, "list"}, {"txt_AQM", 16, "text"}, {"txt_AQV", 16, "text"}, {"lbl_unit0", 16, "label"},
      {"bt_WriteOrOut", 4, "button"}, {"OpAqSingle", 0, "option"}, {"OpAqUnion", 0, "option"},
      {"bt_ReadAQZeroFull", 0, "button"}, {"bt_ReadAQType", 0, "button"}, {"bt_WriteAQType", 0, "button"},
      {"bt_AQAuto", 0, "button"}, {"bt_AQAdjust", 0, "button"}, {"txtAQ", 8, "text"}, {"txtAQ_Set", 8, "text"},
      {"cmdSetAO", 0, "button"}, {"Cmd_AQ_Unit", 0, "button"}, {"txt_AQjust", 8, "text"},
      {"cmdDQ3", 8, "button"}, {"bt_FreshDQ", 0, "button"}, {"ComdIO", 65, "button"},
      {"LightState", 18, "button"}, {"ram_sap", 8, "shape"}, {"bt_CheckRAM", 0, "button"},
      {"cmdCheckLight", 0, "button"}, {"cmdStopCheck", 0, "button"}, {"bt_Ctrl", 0, "button"},
      {"bt_SM", 0, "button"}, {"bt_Rongyu", 0, "button"}, {"bt_Resend", 0, "button"},
      {"bt_ElBoardAdjust", 0, "button"}, {"cmdSave", 0, "button"}, {"cmdRead", 0, "button"},
      {"ReadTxt", 0, "button"}, {"ReadTxtAndDown", 0, "button"}, {"txtISOAddr", 0, "text"},
      {"cmd_DownOrderInfo", 0, "button"}, {"cmd_DownOAPara", 0, "button"}, {"Cmd_TransPara", 0, "button"},
      {"Cmd_SetDefault", 0, "button"}, {"Cmd_ResumeParam", 0, "button"}, {"Check_SysParam", 7, "check"},
      {"txt_UpdataAddr", 0, "text"}, {"bt_FindUpdataFile", 0, "button"}, {"bt_Updata", 0, "button"},
      {"btReadProfibus", 0, "button"}, {"ckProfibus", 0, "check"},
  };
  // For each entry, build the exact set of names the window must hold. A single control keeps its
  // bare name, and an array of n controls uses name(0) to name(n-1).
  for (const Item& item : inventory) {
    const QString name = QString::fromLatin1(item.name);
    QStringList names;
    if (item.count == 0) names << name;
    // For example, {"optComm", 2} gives "optComm(0)" and "optComm(1)", and {"ChnlDis", 48} gives
    // 48 names ending at "ChnlDis(47)".
    for (int i = 0; i < item.count; ++i) names << QStringLiteral("%1(%2)").arg(name).arg(i);
    // The name one past the last index must be absent, so an array has exactly count members. For
    // a single control this checks name(0), so it is not also built as an array.
    EXPECT_EQ(f.control(QStringLiteral("%1(%2)").arg(name).arg(item.count)), nullptr) << item.name;
    for (const QString& n : names) {
      QWidget* w = f.control(n);
      // ASSERT ends the test at the first missing control, so kindOf is never handed a null
      // pointer.
      ASSERT_NE(w, nullptr) << n.toStdString();
      EXPECT_EQ(kindOf(w), QString::fromLatin1(item.kind)) << n.toStdString();
    }
  }

  // The frames, by the captions staff know them by.
  QStringList frames;
  // Collect the title of every group box among the controls, so an extra, missing or renamed frame
  // changes the list.
  for (QWidget* w : f.controls())
    if (auto* g = qobject_cast<QGroupBox*>(w)) frames << g->title();
  // Both lists are sorted, so creation order does not matter. Duplicate captions still count twice
  // and would make the lists differ.
  frames.sort();
  QStringList expected{QStringLiteral("命令区"), QStringLiteral("基本信息"), QStringLiteral("生产时间"),
                       QStringLiteral("以太网信息"), QStringLiteral("实时时钟"), QStringLiteral("串口1"),
                       QStringLiteral("串口2"), QStringLiteral("串口3"), QStringLiteral("AI通道参数"),
                       QStringLiteral("AQ通道参数"), QStringLiteral("AQ输出值"), QStringLiteral("AQ工程校准值"),
                       QStringLiteral("AQ转DQ"), QStringLiteral("灯板/IQ/RAM测试区"), QStringLiteral("Flash参数"),
                       QStringLiteral("参数及下载"), QStringLiteral("恢复选中参数"), QStringLiteral("升级")};
  expected.sort();
  EXPECT_EQ(frames, expected);
  // The progress display sits in the command area, the clock in the basic information.
  EXPECT_EQ(f.ProgressBar->parentWidget(), f.fraCommand);
  EXPECT_EQ(f.lb_ProgProc->parentWidget(), f.fraCommand);
  EXPECT_EQ(f.NowDis->parentWidget(), f.fraBasic);
  EXPECT_EQ(f.NowDis->text(), QStringLiteral("显示时间"));
}

// Controls that share one place and are never shown together.
bool alternates(const QWidget* a, const QWidget* b) {
  // Gives alternating controls a shared key and every other control an empty one. The two rate
  // lists share "rate", and the AQ current and voltage boxes pair up by index.
  auto pairOf = [](const QString& n) -> QString {
    if (n == QLatin1String("ComboADRate") || n == QLatin1String("ComboADRate1")) return QStringLiteral("rate");
    if (n.startsWith(QLatin1String("txt_AQM(")) || n.startsWith(QLatin1String("txt_AQV(")))
      return QStringLiteral("aq") + n.mid(7);
    return QString();
  };
  const QString pa = pairOf(a->objectName());
  // Without the empty check, any two unpaired controls would both yield an empty key and count as
  // alternates.
  return !pa.isEmpty() && pa == pairOf(b->objectName());
}

// Pixel width a control needs to show text whole. It is the font's advance for the text plus an
// allowance that depends on the control type. A button or line edit gets 6 px, a group box title
// 16 px, and a radio or check box gets the style's indicator width plus label spacing. For
// example, a 40 px caption on a button needs a width of 46.
int requiredWidth(const QWidget* w, const QString& text) {
  const QFontMetrics fm(w->font());
  const int textWidth = fm.horizontalAdvance(text);
  const QStyle* s = w->style();
  if (qobject_cast<const QPushButton*>(w)) return textWidth + 6;
  if (qobject_cast<const QRadioButton*>(w))
    return s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) +
           textWidth;
  if (qobject_cast<const QCheckBox*>(w))
    return s->pixelMetric(QStyle::PM_IndicatorWidth) + s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + textWidth;
  if (qobject_cast<const QGroupBox*>(w)) return textWidth + 16;
  if (qobject_cast<const QLineEdit*>(w)) return textWidth + 6;
  // Any other class, labels included, needs only the bare text width.
  return textWidth;  // label
}

// QAbstractButton covers push, radio and check buttons, which are tested before group boxes. Line
// edits yield an empty caption here, so they are checked only when a text is added for them by
// name.
QString captionOf(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  return QString();
}

// Width of the text part of a list, where its entry is shown.
int entryWidth(const QComboBox* list) {
  // initFrom copies the list's rect, font and state into the option, so the style computes the
  // edit field for this list's real size. The field excludes the drop-down arrow.
  QStyleOptionComboBox option;
  option.initFrom(list);
  return list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width();
}

TEST_F(Layout, DesignedPlacesNeitherOverlapNorCutACaption) {
  Form1& f = open();
  // Geometry is only checked at the designed client size; the size in pixels times kTwipsPerPixel
  // must equal the design size in twips.
  ASSERT_EQ(f.width() * kTwipsPerPixel, kDesignClientWidth);
  ASSERT_EQ(f.height() * kTwipsPerPixel, kDesignClientHeight);

  // Child geometry is relative to the parent, so containment and overlap are only meaningful among
  // controls with the same parent.
  QHash<QWidget*, QList<QWidget*>> byParent;
  for (QWidget* w : f.controls()) byParent[w->parentWidget()].append(w);

  for (auto it = byParent.cbegin(); it != byParent.cend(); ++it) {
    QWidget* parent = it.key();
    const QList<QWidget*>& siblings = it.value();
    // Inside the window, or inside the frame below its title.
    const int titleHeight = qobject_cast<QGroupBox*>(parent) ? 17 : 0;
    const QRect room(0, titleHeight, parent->width(), parent->height() - titleHeight);
    for (int i = 0; i < siblings.size(); ++i) {
      const QWidget* a = siblings[i];
      // The whole rectangle must lie inside the room; a control that only partly sticks out also
      // fails.
      EXPECT_TRUE(room.contains(a->geometry())) << a->objectName().toStdString() << " outside "
                                                << parent->objectName().toStdString();
      // Starting j at i + 1 tests each unordered pair of siblings once.
      for (int j = i + 1; j < siblings.size(); ++j) {
        const QWidget* b = siblings[j];
        // Alternating controls are placed at the same spot on purpose, so their overlap is
        // allowed.
        if (alternates(a, b)) continue;
        EXPECT_FALSE(a->geometry().intersects(b->geometry()))
            << a->objectName().toStdString() << " overlaps " << b->objectName().toStdString();
      }
    }
  }

  // Every caption as designed, and the captions the program writes later.
  QList<std::pair<QWidget*, QString>> captions;
  for (QWidget* w : f.controls())
    if (!captionOf(w).isEmpty()) captions.append({w, captionOf(w)});
  // Each added text is checked against the single control named with it, using the same width and
  // height rules as the designed captions.
  for (const char* io : {"Q23", "HQ11", "LD11", "HI15", "I30", "CP12", "PU13", "NE14"})
    captions.append({f.ComdIO[64], QString::fromLatin1(io)});
  for (const char* c : {"Enabled", "Disabled"}) captions.append({f.cmdChnlEnable[15], QString::fromLatin1(c)});
  captions.append({f.NowDis, QStringLiteral("2024年12月28日    23:58:59")});
  captions.append({f.cmdPause, QStringLiteral("继续")});
  captions.append({f.ckProfibus, QStringLiteral("开启")});
  captions.append({f.lbl_unit0[0], QStringLiteral("mA")});
  captions.append({f.lb_ProgProc, QStringLiteral(" 88.9%")});
  captions.append({f.lb_BookNo, QStringLiteral("BootVer： 15.15")});
  captions.append({f.lblVersion, QStringLiteral("F.F")});
  captions.append({f.Text2, QStringLiteral("确保接线无误后，选择通信方式，点击“开始”按钮")});
  captions.append({f.txtDevID, QStringLiteral("00000000000000000145202304152345")});
  captions.append({f.lblNUM, QStringLiteral("145202304152345")});
  // Width uses requiredWidth's allowance for the control's type. Height only needs one line of the
  // control's font.
  for (const auto& [w, text] : captions) {
    EXPECT_LE(requiredWidth(w, text), w->width()) << w->objectName().toStdString() << " cuts " << text.toStdString();
    EXPECT_LE(QFontMetrics(w->font()).height(), w->height()) << w->objectName().toStdString();
  }

  // Every entry of every list can be read in its closed list.
  QList<std::pair<QComboBox*, QStringList>> lists;
  // Every list contributes the entries it holds as built.
  for (QWidget* w : f.controls())
    if (auto* list = qobject_cast<QComboBox*>(w)) {
      QStringList entries;
      for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
      lists.append({list, entries});
    }
  // These entries are checked against two particular lists in addition to whatever those lists
  // already hold.
  lists.append({f.ComboType2[7], {QStringLiteral("电压输出"), QStringLiteral("电流输出"), QStringLiteral("开关量输出")}});
  lists.append({f.cmbDevice, {QStringLiteral("192.168.100.200")}});
  for (const auto& [list, entries] : lists)
    for (const QString& entry : entries)
      EXPECT_LE(QFontMetrics(list->font()).horizontalAdvance(entry), entryWidth(list))
          << list->objectName().toStdString() << " cuts " << entry.toStdString();
}

// The caption in front of a box: the nearest label on its line, to its left.
TEST_F(Layout, BoxesCarryTheirCaptions) {
  Form1& f = open();
  // Among labels that share the box's parent, keep those that end left of the box and whose
  // vertical span contains the box's centre line, then take the rightmost. The result is empty
  // when no label qualifies. This lambda hides the captionOf function above within this test.
  const auto captionOf = [](const QWidget* box) {
    const QLabel* nearest = nullptr;
    for (const QLabel* l : box->parentWidget()->findChildren<const QLabel*>(Qt::FindDirectChildrenOnly)) {
      const QRect g = l->geometry();
      // g.right() >= box->x() drops labels that reach into the box or lie to its right. The two
      // centre tests drop labels entirely above or below the box's middle.
      if (g.right() >= box->x() || g.bottom() < box->geometry().center().y() || g.top() > box->geometry().center().y())
        continue;
      // The label with the greatest x is nearest to the box on its left.
      if (!nearest || g.x() > nearest->x()) nearest = l;
    }
    return nearest ? nearest->text() : QString();
  };
  const struct {
    const QWidget* box;
    const char* caption;
  } cases[] = {
      {f.txtDevID, "DevID"},
      {f.txtPD_Tag, "PD_Tag"},
      {f.txthardwarenum, "硬板号"},
      {f.txtModuleAddr, "软地址"},
      {f.txt_RSDataTime[0], "数据包间隔ms"},
  };
  // Captions are compared as UTF-8 because several are Chinese text in the source.
  for (const auto& c : cases) EXPECT_EQ(captionOf(c.box), QString::fromUtf8(c.caption)) << c.caption;
}

// Port 1's boxes form one column, "数据包间隔ms" included, and every caption
// of the frame ends clear of its box.
TEST_F(Layout, PortOneBoxesLineUpAndTheirCaptionsEndBeforeThem) {
  Form1& f = open();
  // Element 0 of each array is port 1's member.
  const QList<QWidget*> boxes{f.Combo6[0],    f.Combo7[0],         f.Combo8[0],         f.Combo9[0],
                              f.Combo10[0],   f.ComboMS[0],        f.txtSubErr[0],      f.txtSubcommIntv[0],
                              f.txtSubWaitTime[0], f.txt_RSDataTime[0]};
  for (QWidget* box : boxes) {
    SCOPED_TRACE(box->objectName().toStdString());
    // Every box must share the first box's x and width to form one column.
    EXPECT_EQ(box->x(), boxes[0]->x());
    EXPECT_EQ(box->width(), boxes[0]->width());
    for (const QLabel* l : f.fraPort[0]->findChildren<const QLabel*>(Qt::FindDirectChildrenOnly)) {
      // Only labels whose centre lies within the box's vertical span are counted as on the box's
      // line.
      if (l->geometry().center().y() < box->y() || l->geometry().center().y() > box->geometry().bottom()) continue;
      // The label's text end plus a 4 px gap must not pass the box's left edge. For example, a
      // label at x 10 with 80 px of text needs the box at x 94 or more.
      EXPECT_LE(l->x() + QFontMetrics(l->font()).horizontalAdvance(l->text()) + 4, box->x()) << l->text().toStdString();
    }
  }
}

// A disabled button that shows a state in its colour (an input on bright
// green or off in light grey) keeps a caption dark enough to read there.
TEST_F(Layout, DisabledStateButtonsKeepAReadableCaption) {
  Form1& f = open();
  // The first I/O button is made visible, given a caption and disabled, so it is drawn as a
  // disabled state button.
  QPushButton* input = f.ComdIO[0];
  input->setText(QStringLiteral("I0"));
  input->setVisible(true);
  input->setEnabled(false);
  // Each background colour is checked separately; the trace names the colour when the check fails.
  for (const QColor& state : {QColor(0, 255, 0), QColor(192, 192, 192)}) {
    SCOPED_TRACE(state.name().toStdString());
    setBackColor(input, state);
    // grab() renders the button as it would appear, with the background set just before.
    const QImage shown = input->grab().toImage();
    int darkest = 255;
    // A 3 px margin is skipped so border and bevel pixels are not counted. darkest ends as the
    // lowest grey level inside, which the caption's text supplies.
    for (int y = 3; y < shown.height() - 3; ++y)
      for (int x = 3; x < shown.width() - 3; ++x) darkest = std::min(darkest, qGray(shown.pixel(x, y)));
    // A grey level under 110 (of 255) means some caption pixel stays dark against either
    // background.
    EXPECT_LT(darkest, 110);
  }
}

TEST(LayoutTag, WritesAndReadsFourValuesInTwips) {
  // Each of the four values is written followed by three spaces, the last one included.
  EXPECT_EQ(layoutTag(120, 240, 3000, 500), QStringLiteral("120   240   3000   500   "));
  struct Case {
    const char* tag;
    std::array<double, 4> values;
  };
  // Parsing fills the four values in order and leaves any value it cannot read as 0. With the
  // trailing separator missing, the last value comes out as 0, and an empty tag gives all zeros.
  const Case cases[] = {
      {"120   240   3000   500   ", {120, 240, 3000, 500}},
      {"  120   240   3000   500   ", {120, 240, 3000, 500}},  // leading blanks ignored
      {"120   240   3000   500", {120, 240, 3000, 0}},         // the last separator missing
      {"120   240", {120, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseLayoutTag(QString::fromLatin1(c.tag)), c.values) << c.tag;
}

TEST_F(Layout, EachAxisScalesByItsOwnRatioFromTheGeometryAtLoad) {
  Form1& f = open();
  QHash<QWidget*, QRect> atLoad;
  // Snapshot of every control at load, against which each resize is measured.
  for (QWidget* w : f.controls()) atLoad[w] = w->geometry();
  // The base client size is in twips; 16485 and 11145 are the 1099 by 743 pixels that the ratios
  // below divide by.
  EXPECT_EQ(f.LayoutBaseWidth, 16485);
  EXPECT_EQ(f.LayoutBaseHeight, 11145);
  // The layout tag holds a control's designed left, top, width and height in twips.
  EXPECT_EQ(f.cmdStop->property("Tag").toString(), layoutTag(1470, 1365, 1320, 255));

  // Twice as wide, one and a half times as high (as near as whole pixels go);
  // then a few other sizes, then back to the size at load.
  for (const QSize size : {QSize(2198, 1114), QSize(1500, 760), QSize(1920, 1080)}) {
    f.resize(size);
    f.Form_Resize();
    // Ratios are taken against the size at load. For example, 2198 / 1099 is exactly 2, and 1114 /
    // 743 is about 1.4993.
    const double rx = size.width() / 1099.0, ry = size.height() / 743.0;
    for (QWidget* w : f.controls()) {
      const QRect was = atLoad[w], now = w->geometry();
      // A tolerance of 0.51 allows for rounding each scaled value to a whole pixel.
      EXPECT_NEAR(now.x(), was.x() * rx, 0.51) << w->objectName().toStdString();
      EXPECT_NEAR(now.width(), was.width() * rx, 0.51) << w->objectName().toStdString();
      EXPECT_NEAR(now.y(), was.y() * ry, 0.51) << w->objectName().toStdString();
      EXPECT_NEAR(now.height(), was.height() * ry, 0.51) << w->objectName().toStdString();
    }
  }
  // Returning to the size at load must give exactly the starting geometry after several other
  // sizes. Scaling from the stored geometry leaves no rounding drift behind.
  f.resize(1099, 743);
  f.Form_Resize();
  for (QWidget* w : f.controls()) EXPECT_EQ(w->geometry(), atLoad[w]) << w->objectName().toStdString();
}

TEST(MinimumSize, AppliesToTheNormalWindowStateOnly) {
  struct Case {
    OuterSize outer;  // twips
    bool normal;
    OuterSize after;
  };
  // A side under 8400 twips is raised to its minimum, 16755 wide or 11730 high, and a side of
  // exactly 8400 stays. Each side is checked on its own: 7000 x 9000 grows only in width, and 8399
  // x 100 grows in both.
  const Case cases[] = {
      {{7000, 9000}, true, {16755, 9000}},
      {{9000, 8000}, true, {9000, 11730}},
      {{8400, 8400}, true, {8400, 8400}},
      {{8399, 100}, true, {16755, 11730}},
      {{6000, 5000}, false, {6000, 5000}},  // maximised (or minimised): never enlarged
  };
  for (const Case& c : cases) {
    // The second argument says whether the window is in its normal state; when it is false, the
    // size always comes back unchanged.
    const OuterSize after = minimumOuterSize(c.outer, c.normal);
    EXPECT_EQ(after.width, c.after.width) << c.outer.width << "x" << c.outer.height;
    EXPECT_EQ(after.height, c.after.height) << c.outer.width << "x" << c.outer.height;
  }
}

TEST_F(Layout, ANormalWindowDraggedTooSmallGrowsBack) {
  Form1& f = open();
  struct Case {
    QSize dragged;  // pixels, 15 twips each
    QSize after;
  };
  // 467 px is 7005 twips, under 8400, so the width grows to 16755 / 15 = 1117 px. 533 px is 7995
  // twips, so the height grows to 11730 / 15 = 782 px.
  const Case cases[] = {
      {{467, 600}, {1117, 600}},  // 7005 x 9000 twips -> 16755 wide
      {{600, 533}, {600, 782}},   // 9000 x 7995 twips -> 11730 high
      {{560, 560}, {560, 560}},   // exactly 8400 twips: large enough
  };
  for (const Case& c : cases) {
    f.resize(c.dragged);
    // The resize handler is called directly here rather than through a resize event.
    f.Form_Resize();
    EXPECT_EQ(f.size(), c.after) << c.dragged.width() << "x" << c.dragged.height();
  }
}

TEST_F(Layout, ResizingTheShownWindowLaysItOutAgain) {
  Form1& f = open();
  // Once the window is shown, a resize posts a resize event that runs the layout.
  f.show();
  const QRect stop = f.cmdStop->geometry();
  f.resize(2198, 743);
  // Processing events delivers that resize, which lays the window out again without a direct
  // Form_Resize call.
  QApplication::processEvents();
  // Only the width doubles (1099 to 2198 px), so x and width double while y and height stay as
  // they were.
  EXPECT_EQ(f.cmdStop->geometry(), QRect(stop.x() * 2, stop.y(), stop.width() * 2, stop.height()));
}

}  // namespace
}  // namespace qlnf::test
