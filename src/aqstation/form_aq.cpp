// The station's window. Every control is made once; refresh() sets only
// what changed.
#include "aqstation/form_aq.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/backcolor.h"

namespace qlnf {

namespace {

// Between rows, and above and below a frame's rows.
constexpr int kRowSpacing = 3, kFrameMargin = 4;

// Makes one channel box whose object name has the form name(index), so "AQZ_M" and 3 give
// "AQZ_M(3)". It is centred and 64 pixels wide so the eight columns of every frame line up, and
// adding it later to a frame's grid reparents it to that frame.
QLineEdit* stationBox(QWidget* parent, const QString& name, int index, bool readOnly) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
  box->setReadOnly(readOnly);
  box->setAlignment(Qt::AlignCenter);
  box->setFixedWidth(64);
  return box;
}

}  // namespace

// The table is indexed by the numeric value of r, so its twelve entries must stay in the order of
// aq::Row's values. refresh walks rows 0 to kRowCount-1 through it, and txt_AQOut is not among
// them.
std::array<QLineEdit*, 8>& Form_AQ::row(aq::Row r) {
  std::array<QLineEdit*, 8>* rows[aq::kRowCount] = {&AQZ_M, &AQF_M, &AQ_M_20, &AQ_M_10, &AQ_M_0, &AQZ_V,
                                                    &AQF_V, &AQ_V_20, &AQ_V_10, &AQ_V_5, &AQ_F_0, &AQ_T_0};
  return *rows[static_cast<size_t>(r)];
}

// Qt::Window keeps the form a top-level window even when it is given a parent.
Form_AQ::Form_AQ(aq::Station& station, QWidget* parent) : QWidget(parent, Qt::Window), station_(station) {
  setObjectName(QStringLiteral("Form_AQ"));
  setWindowTitle(QStringLiteral("AQ检测"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
  // The grid and the buttons side by side, the status line under both: a
  // failure that names its channel needs the whole width.
  auto* page = new QVBoxLayout(this);
  auto* outer = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QGridLayout;
  page->addLayout(outer);
  outer->addLayout(left);
  outer->addLayout(right);

  // Builds one group box. With a header, row 0 holds the channel numbers 0 to 7 in columns 1 to 8,
  // and box rows start at 1. The boxes must already exist, which is why the arrays are filled
  // before the first call.
  auto channelFrame = [&](const QString& caption, const std::vector<std::pair<QString, std::array<QLineEdit*, 8>*>>& rows,
                          bool withHeader) {
    auto* frame = new QGroupBox(caption, this);
    auto* grid = new QGridLayout(frame);
    if (withHeader)
      for (int k = 0; k < 8; ++k) grid->addWidget(new QLabel(QString::number(k), frame), 0, k + 1, Qt::AlignCenter);
    int r = withHeader ? 1 : 0;
    for (const auto& [label, boxes] : rows) {
      grid->addWidget(new QLabel(label, frame), r, 0);
      for (int k = 0; k < 8; ++k) grid->addWidget((*boxes)[static_cast<size_t>(k)], r, k + 1);
      ++r;
    }
    left->addWidget(frame);
  };

  // The type combos start empty and disabled; refresh adds their entries once the station lists a
  // channel.
  auto* typeFrame = new QGroupBox(QStringLiteral("AQ通道类型"), this);
  auto* typeRow = new QHBoxLayout(typeFrame);
  for (int k = 0; k < 8; ++k) {
    cbAQType[k] = new QComboBox(typeFrame);
    cbAQType[k]->setObjectName(QStringLiteral("cbAQType(%1)").arg(k));
    cbAQType[k]->setEnabled(false);
    typeRow->addWidget(cbAQType[k]);
  }
  left->addWidget(typeFrame);

  // Thirteen arrays of eight give 104 read-only boxes, all created before any frame places them;
  // only the output row is also disabled.
  const std::pair<const char*, std::array<QLineEdit*, 8>*> named[] = {
      {"txt_AQOut", &txt_AQOut}, {"AQZ_M", &AQZ_M},     {"AQF_M", &AQF_M},     {"AQ_M_20", &AQ_M_20},
      {"AQ_M_10", &AQ_M_10},     {"AQ_M_0", &AQ_M_0},   {"AQZ_V", &AQZ_V},     {"AQF_V", &AQF_V},
      {"AQ_V_20", &AQ_V_20},     {"AQ_V_10", &AQ_V_10}, {"AQ_V_5", &AQ_V_5},   {"AQ_F_0", &AQ_F_0},
      {"AQ_T_0", &AQ_T_0}};
  for (const auto& [name, boxes] : named)
    for (int k = 0; k < 8; ++k) (*boxes)[k] = stationBox(this, QLatin1String(name), k, true);
  for (QLineEdit* box : txt_AQOut) box->setEnabled(false);

  channelFrame(QStringLiteral("AQ输出值"), {{QString(), &txt_AQOut}}, true);
  channelFrame(QStringLiteral("AQ电流(mA)"),
               {{QStringLiteral("零"), &AQZ_M}, {QStringLiteral("满"), &AQF_M}, {QStringLiteral("20"), &AQ_M_20},
                {QStringLiteral("10"), &AQ_M_10}, {QStringLiteral("0"), &AQ_M_0}},
               false);
  channelFrame(QStringLiteral("AQ电压(V)"),
               {{QStringLiteral("零"), &AQZ_V}, {QStringLiteral("满"), &AQF_V}, {QStringLiteral("20"), &AQ_V_20},
                {QStringLiteral("10"), &AQ_V_10}, {QStringLiteral("0"), &AQ_V_5}},
               false);
  channelFrame(QStringLiteral("DQ高低电平"), {{QStringLiteral("高"), &AQ_F_0}, {QStringLiteral("低"), &AQ_T_0}}, false);

  auto* ipFrame = new QGroupBox(QStringLiteral("检测设备IP地址"), this);
  auto* ipRow = new QHBoxLayout(ipFrame);
  txtIpM = new QLineEdit(ipFrame);
  txtIpM->setObjectName(QStringLiteral("txtIpM"));
  txtIpV = new QLineEdit(ipFrame);
  txtIpV->setObjectName(QStringLiteral("txtIpV"));
  txtIpM->setEnabled(false);
  txtIpV->setEnabled(false);
  ipRow->addWidget(new QLabel(QStringLiteral("电流"), ipFrame));
  ipRow->addWidget(txtIpM);
  ipRow->addWidget(new QLabel(QStringLiteral("电压"), ipFrame));
  ipRow->addWidget(txtIpV);
  left->addWidget(ipFrame);

  // The buttons array is filled in enum order, so button(id) finds each control by its aq::Button
  // value. A click passes only the id to the station.
  for (int b = 0; b < aq::kButtonCount; ++b) {
    const auto id = static_cast<aq::Button>(b);
    auto* button = new QPushButton(aq::idleCaption(id), this);
    button->setObjectName(QLatin1String(aq::buttonName(id)));
    buttons[static_cast<size_t>(b)] = button;
    connect(button, &QPushButton::clicked, this, [this, id] { station_.click(id); });
  }
  SpecalDQ = new QCheckBox(QStringLiteral("专用DQ型"), this);
  SpecalDQ->setObjectName(QStringLiteral("SpecalDQ"));
  connect(SpecalDQ, &QCheckBox::clicked, this, [this](bool on) { station_.SpecalDQ_Click(on); });
  AutoManual[0] = new QRadioButton(QStringLiteral("自动"), this);
  AutoManual[1] = new QRadioButton(QStringLiteral("手动"), this);
  AutoManual[0]->setObjectName(QStringLiteral("AutoManual(0)"));
  AutoManual[1]->setObjectName(QStringLiteral("AutoManual(1)"));
  AutoManual[0]->setChecked(true);
  for (int i = 0; i < 2; ++i)
    connect(AutoManual[i], &QRadioButton::clicked, this, [this, i] { station_.AutoManual_Click(i); });

  // Two columns, grouped current, voltage and DQ, each with its set-up first.
  using B = aq::Button;
  const QString jumper = QStringLiteral("别忘了换跳线帽！");
  int r = 0;
  // Puts a in column 0 and b in column 1 of the current row, then moves to the next row; b is
  // skipped when it is the same control as a.
  auto place = [&](B a, B b) {
    right->addWidget(button(a), r, 0);
    if (button(b) != button(a)) right->addWidget(button(b), r, 1);
    ++r;
  };
  // Traced through, current takes rows 0 to 4, voltage rows 5 to 9, DQ rows 10 to 12 and the radio
  // pair row 13, fourteen rows in all.
  right->addWidget(button(B::SetMA), r, 0);
  right->addWidget(new QLabel(jumper, this), r++, 1);
  place(B::AutoAdjustM, B::AutoCheck);
  place(B::ManualAdjustM, B::ManualAdjustMF);
  place(B::ManualCheckM, B::ManualCheck10mA);
  place(B::ManualCheck20mA, B::WriteTFM);
  right->addWidget(button(B::SetVStyle), r, 0);
  right->addWidget(new QLabel(jumper, this), r++, 1);
  place(B::AutoAdjustV, B::SetVAutoCheck);
  place(B::ManualAdjustV, B::ManualAdjustVF);
  place(B::ManualCheckV, B::ManualCheck10V);
  place(B::ManualCheck20V, B::WriteTFV);
  right->addWidget(button(B::SetDQStyle), r, 0);
  right->addWidget(new QLabel(jumper, this), r++, 1);
  right->addWidget(SpecalDQ, r, 0);
  right->addWidget(button(B::DQAutoCheck), r++, 1);
  place(B::ManualCheckDQF, B::ManualCheckDQ);
  right->addWidget(AutoManual[0], r, 0);
  right->addWidget(AutoManual[1], r++, 1);
  // Added to the page rather than to a column, so the status line runs under both the grid and the
  // buttons.
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);
  page->addWidget(Text1);

  // Rows as close as the main window's, so that the whole station stands on
  // a laptop's screen: the grid, the buttons and the status line are worked
  // together during a run and must not scroll apart.
  for (QLayout* layout : findChildren<QLayout*>()) {
    // findChildren searches recursively, so the frames' grids are included. Vertical box layouts
    // (TopToBottom or BottomToTop) get 3 pixels between items, while horizontal rows keep theirs.
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) grid->setVerticalSpacing(kRowSpacing);
    else if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->direction() >= QBoxLayout::TopToBottom)
      box->setSpacing(kRowSpacing);
    // Only the top and bottom margins are capped, and one already smaller stays: a top margin of 9
    // becomes 4, a top margin of 2 remains 2.
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(m.left(), std::min(m.top(), kFrameMargin), m.right(), std::min(m.bottom(), kFrameMargin));
  }

  // Set last, so the hook never redraws a control not yet created; each new form replaces the hook
  // with its own.
  station_.changed = [this] { refresh(); };
}

}  // namespace qlnf
