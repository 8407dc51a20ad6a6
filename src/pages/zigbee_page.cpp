/*
 * Implements the ZigBee parameter page and its modal advanced-parameter dialog. Reading pushes a
 * command chosen by transport, and each matching reply runs ShowZigbeeParam. That copies the
 * shared ctx_.device.Zigbee variables into the controls, and only then enables them and sets
 * parametersShown_. A write collects the controls, checks them into a copy of the variables, and
 * stores the copy back only when the write is pushed with its block or no transport is selected.
 * The advanced dialog edits four intervals in the same variables and then runs the ordinary write.
 * A device change or close resets the controls through Form_Load, while the variables keep their
 * values.
 */
#include "pages/zigbee_page.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "commands/zigbee_block.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "common/window_context.h"
#include "common/window_registry.h"
#include "link/device_operation.h"
#include "link/link_control.h"
#include "link/net_request_words.h"
#include "link/page_port.h"
#include "pages/block_page_window.h"
#include "pages/zigbee_page_rules.h"
#include "platform/dialogs.h"
#include "platform/platform.h"

namespace qlnf {

namespace {

// Serial and network use their own read and write numbers; the test command exists only for
// serial.
constexpr int16_t kSerialZigbeeRead = 57;
constexpr int16_t kNetworkZigbeeRead = 176;
constexpr int16_t kSerialZigbeeWrite = 64;
constexpr int16_t kNetworkZigbeeWrite = 177;
constexpr int16_t kSerialZigbeeTest = 65;

// The tristate enable box shows 1 as checked and 2 as partial; enableValue maps back, so a read
// value of 5 is shown unchecked and written back as 0.
Qt::CheckState enableState(uint8_t value) {
  return value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}
int enableValue(Qt::CheckState state) { return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0; }

}  // namespace

// ---------------------------------------------------------------- advanced dialog

ZigbeeAdvanceParam::ZigbeeAdvanceParam(Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
  setWindowTitle(QStringLiteral("Zigbee高级参数配置"));
  setModal(true);
  auto* frame = new QGroupBox(QStringLiteral("高级参数"));
  auto* grid = new QGridLayout(frame);
  // Boxes are numbered 1..4 for advanceBoxRule and laid out two per row: k = 3 puts its label at
  // row 1, column 2 and its box at column 3.
  const char16_t* captions[] = {u"读时间间隔", u"写时间间隔", u"最大等待时间", u"在线自检时间"};
  QLineEdit** boxes[] = {&Text1, &Text2, &Text3, &Text4};
  for (int k = 0; k < 4; ++k) {
    *boxes[k] = new QLineEdit;
    grid->addWidget(new QLabel(QString::fromUtf16(captions[k])), k / 2, (k % 2) * 2);
    grid->addWidget(*boxes[k], k / 2, (k % 2) * 2 + 1);
    QLineEdit* edit = *boxes[k];
    connect(edit, &QLineEdit::textChanged, this, [this, k, edit] { boxChanged(k + 1, edit); });
  }
  // A hidden result flag: "1" after an accepted OK, "0" after cancel or close; Cmd_Advance_Click
  // reads it once the dialog returns.
  Text5 = new QLineEdit(QStringLiteral("0"), this);
  Text5->hide();
  Cmd_Ok = new QPushButton(QStringLiteral("确定"));
  Cmd_Cancel = new QPushButton(QStringLiteral("取消"));
  connect(Cmd_Ok, &QPushButton::clicked, this, [this] { Cmd_Ok_Click(); });
  connect(Cmd_Cancel, &QPushButton::clicked, this, [this] { Cmd_Cancel_Click(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Cmd_Ok);
  buttons->addWidget(Cmd_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(buttons);
}

void ZigbeeAdvanceParam::boxChanged(int box, QLineEdit* edit) {
  const AdvanceBoxRule rule = advanceBoxRule(box, edit->text());
  if (!rule.message.isEmpty()) dialogs_.messageOk(applicationTitle(), rule.message);
  // The rewrite fires textChanged again, so the corrected text is checked once more; writing only
  // on a difference ends the loop when the rule returns the text unchanged.
  if (rule.text != edit->text()) edit->setText(rule.text);
}

void ZigbeeAdvanceParam::Cmd_Ok_Click() {
  // A refusal keeps the dialog open and Text5 at "0".
  if (const auto refusal = advanceDialogRefusal({Text1->text(), Text2->text(), Text3->text(), Text4->text()})) {
    dialogs_.messageOk(applicationTitle(), *refusal);
    return;
  }
  Text5->setText(QStringLiteral("1"));
  hide();
}

void ZigbeeAdvanceParam::Cmd_Cancel_Click() {
  Text5->setText(QStringLiteral("0"));
  hide();
}

// Closing through the title bar counts as cancel.
void ZigbeeAdvanceParam::closeEvent(QCloseEvent* event) {
  Text5->setText(QStringLiteral("0"));
  QDialog::closeEvent(event);
}

// ---------------------------------------------------------------- page

ZigBee::ZigBee(WindowContext& context)
    : PageWindow(QStringLiteral("ZigBee参数配置"), Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
                 twipsSize(6375, 2565)),
      ctx_(context) {
  // A member hook: by default the dialog runs modally, and the caller reads its result from Text5
  // afterwards.
  runAdvanceDialog = [](ZigbeeAdvanceParam& dialog) { dialog.exec(); };
  // Paired with the detach in the destructor, both under PageId::Zigbee.
  context.link.attachPage(PageId::Zigbee, this);
}

ZigBee::~ZigBee() { ctx_.link.detachPage(PageId::Zigbee); }

void ZigBee::load() {
  auto* frame = new QGroupBox(QStringLiteral("ZigBee参数"));
  auto* left = new QGridLayout;
  Combo_zlogic = new QComboBox;
  Combo_Nettype = new QComboBox;
  for (QComboBox* box : {Combo_zlogic, Combo_Nettype}) {
    // Typed text is not added to the list; the write reads only currentIndex.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
  }
  Text_DNO = new QLineEdit;
  Text_ChainAddr = new QLineEdit;
  const std::pair<const char16_t*, QWidget*> rows[] = {{u"设备逻辑", Combo_zlogic},
                                                       {u"网络类型", Combo_Nettype},
                                                       {u"设备编号", Text_DNO},
                                                       {u"链路地址", Text_ChainAddr}};
  for (int r = 0; r < 4; ++r) {
    left->addWidget(new QLabel(QString::fromUtf16(rows[r].first)), r, 0);
    left->addWidget(rows[r].second, r, 1);
    // Narrow enough for the page's designed width.
    rows[r].second->setMaximumWidth(80);
  }

  auto* middle = new QGridLayout;
  for (int k = 0; k < 8; ++k) {
    txt_AC.append(new QLineEdit);
    txt_EXPAN.append(new QLineEdit);
  }
  middle->addWidget(new QLabel(QStringLiteral("MAC")), 0, 0);
  middle->addWidget(new QLabel(QStringLiteral("EXP")), 2, 0);
  for (int k = 0; k < 8; ++k) {
    // k = 5 sits at row 1, column 3 with a dash at column 2, and its EXP box two rows lower at row
    // 3.
    const int row = k / 4, col = 1 + (k % 4) * 2;
    if (k % 4 != 0) {
      middle->addWidget(new QLabel(QStringLiteral("-")), row, col - 1);
      middle->addWidget(new QLabel(QStringLiteral("-")), row + 2, col - 1);
    }
    middle->addWidget(txt_AC[k], row, col);
    middle->addWidget(txt_EXPAN[k], row + 2, col);
    txt_AC[k]->setMaximumWidth(28);
    txt_EXPAN[k]->setMaximumWidth(28);
    connect(txt_AC[k], &QLineEdit::textChanged, this, [this, k] { hexBoxChange(txt_AC, k); });
    connect(txt_EXPAN[k], &QLineEdit::textChanged, this, [this, k] { hexBoxChange(txt_EXPAN, k); });
  }

  auto* right = new QGridLayout;
  Zigbee_Enable = new QCheckBox(QStringLiteral("ZigBee使能"));
  Zigbee_Enable->setTristate(true);
  right->addWidget(Zigbee_Enable, 0, 0, 1, 5);
  const char16_t* channelRows[] = {u"0-3号", u"4-7号", u"8-11号", u"12-15号"};
  for (int r = 0; r < 4; ++r) {
    right->addWidget(new QLabel(QString::fromUtf16(channelRows[r])), r + 1, 0);
    for (int c = 0; c < 4; ++c) {
      auto* box = new QCheckBox;
      Check1.append(box);
      right->addWidget(box, r + 1, c + 1);
    }
  }

  Cmd_ReadzParam = new QPushButton(QStringLiteral("读取参数"));
  Cmd_WritezParam = new QPushButton(QStringLiteral("写入参数"));
  Cmd_Advance = new QPushButton(QStringLiteral("高级参数"));
  Cmd_TestZigbee = new QPushButton(QStringLiteral("开始测试"));
  connect(Cmd_ReadzParam, &QPushButton::clicked, this, [this] { Cmd_ReadzParam_Click(); });
  connect(Cmd_WritezParam, &QPushButton::clicked, this, [this] { Cmd_WritezParam_Click(); });
  connect(Cmd_Advance, &QPushButton::clicked, this, [this] { Cmd_Advance_Click(); });
  connect(Cmd_TestZigbee, &QPushButton::clicked, this, [this] { Cmd_TestZigbee_Click(); });
  connect(Text_ChainAddr, &QLineEdit::textChanged, this, [this] { Text_ChainAddr_Change(); });
  connect(Text_DNO, &QLineEdit::textChanged, this, [this] { Text_DNO_Change(); });

  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(middle);
  columns->addLayout(right);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {Cmd_ReadzParam, Cmd_WritezParam, Cmd_Advance, Cmd_TestZigbee}) buttons->addWidget(b);
  auto* inside = new QVBoxLayout(frame);
  inside->addLayout(columns);
  inside->addLayout(buttons);
  auto* layout = new QVBoxLayout(&content());
  layout->addWidget(frame);

  Form_Load();
}

QString ZigBee::procedure(const char* name) const { return QString::fromLatin1(name) + QStringLiteral("(ZigBee)"); }

void ZigBee::Form_Load() {
  // The load step builds the controls and comes back here.
  if (!windowLoaded()) return loadWindow();
  // A fresh page shows nothing: its boxes' rules do not run on the clearing.
  std::vector<std::unique_ptr<QSignalBlocker>> quiet;
  // The blockers stay in `quiet` until Form_Load returns, so every clear below is silent. With
  // Text_ChainAddr blocked, its clearing does not run Text_ChainAddr_Change, which would put "0"
  // back.
  for (QObject* o : std::initializer_list<QObject*>{Combo_zlogic, Combo_Nettype, Text_DNO, Text_ChainAddr})
    quiet.push_back(std::make_unique<QSignalBlocker>(o));
  for (QLineEdit* box : txt_AC + txt_EXPAN) {
    quiet.push_back(std::make_unique<QSignalBlocker>(box));
    box->clear();
  }
  Combo_zlogic->clear();
  Combo_zlogic->addItems(kZigbeeLogics);
  Combo_zlogic->setCurrentIndex(-1);
  Combo_Nettype->clear();
  Combo_Nettype->addItems(kZigbeeNetTypes);
  Combo_Nettype->setCurrentIndex(-1);
  Text_DNO->clear();
  Text_ChainAddr->clear();
  Zigbee_Enable->setCheckState(Qt::Unchecked);
  for (QCheckBox* box : Check1) box->setChecked(false);
  extraMaskBits_ = 0;
  // Writes are refused until a reply is shown again.
  parametersShown_ = false;
  enableControls(false);
  // On an empty page only the chain address stays editable; everything else waits for a reply.
  Text_ChainAddr->setEnabled(true);
}

void ZigBee::enableControls(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{Combo_zlogic, Combo_Nettype, Text_DNO, Zigbee_Enable,
                                                    Cmd_ReadzParam, Cmd_WritezParam, Cmd_TestZigbee, Cmd_Advance})
    w->setEnabled(on);
  for (QWidget* w : txt_AC + txt_EXPAN) w->setEnabled(on);
  for (QCheckBox* w : Check1) w->setEnabled(on);
}

// ---------------------------------------------------------------- box rules

void ZigBee::Text_ChainAddr_Change() {
  if (Text_ChainAddr->text().isEmpty()) {
    // This setText runs the handler again with "0".
    Text_ChainAddr->setText(QStringLiteral("0"));
    return;
  }
  if (const std::optional<uint8_t> value = zigbeeChainAddress(Text_ChainAddr->text())) {
    // A valid address goes into the shared variables at once, without any write.
    ctx_.device.Zigbee.ZigbeeChainAddress = *value;
    return;
  }
  ctx_.platform.dialogs().messageOk(applicationTitle(), QStringLiteral("输入地址错，请重新输入"));
  Text_ChainAddr->setText(QStringLiteral("0"));
}

void ZigBee::Text_DNO_Change() {
  const std::optional<QString> text = zigbeeDeviceNumberText(Text_DNO->text());
  // An out-of-range number is only logged; the box keeps its text.
  if (!text) {
    appendErrorLog(QStringLiteral("设备编号超出范围：%1").arg(Text_DNO->text()), procedure("Text_DNO_Change"));
    return;
  }
  if (*text != Text_DNO->text()) Text_DNO->setText(*text);
}

void ZigBee::hexBoxChange(QList<QLineEdit*>& boxes, int index) {
  QLineEdit* box = boxes[index];
  // Typing a third character cuts the box to its first two and moves focus to the next box, or to
  // "写入参数" after the eighth.
  if (box->text().size() <= 2) return;
  box->setText(box->text().left(2));
  if (index + 1 < boxes.size())
    boxes[index + 1]->setFocus();
  else
    Cmd_WritezParam->setFocus();
}

// ---------------------------------------------------------------- buttons

void ZigBee::Cmd_ReadzParam_Click() {
  // With neither transport selected, nothing is pushed.
  if (ctx_.transport.serial)
    ctx_.link.pushCommand(kSerialZigbeeRead, procedure("Cmd_ReadzParam_Click"));
  else if (ctx_.transport.network)
    ctx_.link.pushCommand(kNetworkZigbeeRead, procedure("Cmd_ReadzParam_Click"));
}

// Raises a subscript error when a transport is selected and the command stack is full. Callers run
// it inside trapErrors, so a full stack ends the click before any variable changes.
void ZigBee::refuseWhenStackFull() const {
  if ((ctx_.transport.serial || ctx_.transport.network) && ctx_.linkControl.commandStackFull())
    throw TrappedError::subscript();
}

void ZigBee::Cmd_WritezParam_Click() {
  loadWindow();
  const QString proc = procedure("Cmd_WritezParam_Click");
  trapErrors(proc, [&] {
    const bool linked = ctx_.transport.serial || ctx_.transport.network;
    if (linked && !ctx_.link.communicating()) return refusePageWrite(ctx_, communicationStoppedText(), proc);
    // The boxes hold the device's parameters only once a reply has shown
    // them (the buttons are off until then; the advanced dialog may end
    // after a change of device closed the page).
    if (!parametersShown_) return refusePageWrite(ctx_, blockNotReadText(), proc);
    // A write that cannot be queued leaves the ZigBee variables as they are.
    refuseWhenStackFull();
    ZigbeePageInputs in;
    in.logic = Combo_zlogic->currentIndex();
    in.netType = Combo_Nettype->currentIndex();
    in.deviceNumber = Text_DNO->text();
    in.enable = enableValue(Zigbee_Enable->checkState());
    for (int j = 0; j < 16; ++j) in.channels[static_cast<size_t>(j)] = Check1[j]->isChecked();
    for (int k = 0; k < 8; ++k) {
      in.mac[static_cast<size_t>(k)] = txt_AC[k]->text();
      in.extPanId[static_cast<size_t>(k)] = txt_EXPAN[k]->text();
    }
    // The checks fill a copy: the variables take the page's values only
    // with a write that goes, so a refused click leaves what an earlier
    // write still waiting on the stack was clicked with.
    ZigbeeParameters clicked = ctx_.device.Zigbee;
    // extraMaskBits_ goes in so that mask bits outside the 16 channel boxes are kept in `clicked`.
    const ZigbeeWriteCheck check = checkZigbeeWrite(in, extraMaskBits_, clicked);
    // A faulty MAC box is chosen before an EXP box, and the box is focused and selected whether or
    // not the write goes.
    QLineEdit* wrong = check.focusMac >= 0   ? txt_AC[check.focusMac]
                       : check.focusExt >= 0 ? txt_EXPAN[check.focusExt]
                                             : nullptr;
    if (wrong) {
      wrong->setFocus();
      wrong->selectAll();
    }
    if (!check.push) {
      ctx_.platform.dialogs().messageOk(applicationTitle(), check.message);
      return;
    }
    // No transport: the copy becomes the variables, and nothing is sent.
    if (!linked) {
      ctx_.device.Zigbee = clicked;
      return;
    }
    const Transport transport = ctx_.transport.serial ? Transport::Serial : Transport::Network;
    const std::optional<QByteArray> block = parameterBlock(clicked, transport);
    // If encoding fails, the variables stay as they were, as for a refused click.
    if (!block) return;
    ctx_.device.Zigbee = clicked;
    // Pushed with its block, so what goes out is the parameters at the click even if the variables
    // change before it is sent.
    ctx_.link.pushBlockWrite(transport == Transport::Serial ? kSerialZigbeeWrite : kNetworkZigbeeWrite, std::nullopt,
                             *block, proc);
  });
}

void ZigBee::Cmd_Advance_Click() {
  // Created once, parented to the page and reused on later clicks.
  if (!advance) advance = std::make_unique<ZigbeeAdvanceParam>(ctx_.platform.dialogs(), this);
  ZigbeeParameters& z = ctx_.device.Zigbee;
  advance->Text1->setText(QString::number(z.ZigbeeReadInterval));
  advance->Text2->setText(QString::number(z.ZigbeeWriteInterval));
  advance->Text3->setText(QString::number(z.ZigbeeMaxWait));
  advance->Text4->setText(QString::number(z.ZigbeeSelfCheckTime));
  advance->Text5->setText(QStringLiteral("0"));
  runAdvanceDialog(*advance);
  // Anything but "1" (cancel, close, or a hook that never shows the dialog) leaves the variables
  // untouched.
  if (advance->Text5->text() != QStringLiteral("1")) return;
  // Nor do the intervals change for a write that cannot be queued.
  if (!trapErrors(procedure("Cmd_Advance_Click"), [&] { refuseWhenStackFull(); })) return;
  // Text that gives no number becomes 0; other numbers keep their low 16 bits: 70000 becomes 4464
  // and -1 becomes 65535.
  const auto low16 = [](const QLineEdit* box) {
    return static_cast<uint16_t>(static_cast<uint64_t>(zigbeeWholeNumber(box->text()).value_or(0)) & 0xFFFF);
  };
  z.ZigbeeReadInterval = low16(advance->Text1);
  z.ZigbeeWriteInterval = low16(advance->Text2);
  z.ZigbeeMaxWait = low16(advance->Text3);
  z.ZigbeeSelfCheckTime = low16(advance->Text4);
  // The intervals are stored before the write runs; if it then refuses (no parameters shown,
  // communication stopped, a bad box), the new intervals remain in the variables unsent.
  Cmd_WritezParam_Click();
}

void ZigBee::Cmd_TestZigbee_Click() {
  trapErrors(procedure("Cmd_TestZigbee_Click"), [&] {
    if (ctx_.transport.serial) {
      ctx_.link.pushCommand(kSerialZigbeeTest, procedure("Cmd_TestZigbee_Click"));
    } else if (ctx_.transport.network) {
      // Over the network the test is not queued; only the message shows.
      ctx_.platform.dialogs().messageOk(applicationTitle(), QStringLiteral("zigbee通信测试需要串行通信"));
    }
  });
}

// ---------------------------------------------------------------- what the link hands the page

void ZigBee::ShowZigbeeParam() {
  // A reply loads the window hidden when it was not loaded.
  loadWindow();
  const QString proc = QStringLiteral("ShowZigbeeParam(Form1)");
  trapErrors(proc, [&] {
    const ZigbeeParameters& z = ctx_.device.Zigbee;
    // A block with a value no control takes is shown not at all.
    if (const std::optional<QString> why = zigbeeUnshowable(z)) {
      appendErrorLog(QStringLiteral("无法显示的zigbee参数：%1").arg(*why), proc);
      ctx_.setStatus(QStringLiteral("读取的zigbee参数无法显示：%1").arg(*why));
      return;
    }
    // The indices come straight from the variables once zigbeeUnshowable has let them through.
    Combo_zlogic->setCurrentIndex(z.ZigbeeLogic);
    Combo_Nettype->setCurrentIndex(z.ZigbeeNetType);
    Text_DNO->setText(QString::number(z.ZigbeeDeviceNumber));
    for (int k = 0; k < 8; ++k) {
      txt_AC[k]->setText(zigbeeHexByte(z.ZigbeeMac[static_cast<size_t>(k)]));
      txt_EXPAN[k]->setText(zigbeeHexByte(z.ZigbeeExtPanId[static_cast<size_t>(k)]));
    }
    Zigbee_Enable->setCheckState(enableState(z.ZigbeeEnable));
    const auto mask = static_cast<uint32_t>(z.ZigbeeChannelMask);
    // Per the status text, channel bits are 11 to 26: box 0 shows bit 11 and box 15 shows bit 26.
    for (int j = 0; j < 16; ++j) Check1[j]->setChecked((mask >> (kZigbeeFirstChannelBit + j)) & 1u);
    // The remaining bits are kept so that a later write sends them back unchanged.
    extraMaskBits_ = mask & ~kZigbeeChannelBits;
    if (extraMaskBits_ != 0)
      ctx_.setStatus(QStringLiteral("读取zigbee参数成功；信道掩码中11到26以外的位0x%1无对应信道，写入时保持不变")
                         .arg(QStringLiteral("%1").arg(extraMaskBits_, 8, 16, QLatin1Char('0')).toUpper()));
    enableControls(true);
    parametersShown_ = true;
    // This setText runs Text_ChainAddr_Change, which stores the parsed value back into the
    // variables.
    Text_ChainAddr->setText(QString::number(z.ZigbeeChainAddress));
  });
}

// Replies to writes and to the test show nothing here.
void ZigBee::readReply(Transport, int16_t operation, const QByteArray&, const NetRequestWords&) {
  if (operation == kSerialZigbeeRead || operation == kNetworkZigbeeRead) ShowZigbeeParam();
}

std::optional<QByteArray> ZigBee::parameterBlock(const ZigbeeParameters& z, Transport transport) {
  std::optional<QByteArray> block;
  trapErrors(QStringLiteral("WriteZigbeeParam(Form1)"), [&] {
    block = zigbeeBlock(z);
    // The network block is padded with zeros up to kZigbeeWriteBlockLength; if zigbeeBlock raises,
    // block stays empty and nothing is sent.
    if (transport == Transport::Network) *block += QByteArray(kZigbeeWriteBlockLength - kZigbeeBlockLength, '\0');
  });
  return block;
}

std::optional<QByteArray> ZigBee::writeBlock(Transport transport, int16_t) {
  // A write pushed without the block of its click: the variables as they
  // stand now.
  return parameterBlock(ctx_.device.Zigbee, transport);
}

void ZigBee::deviceChanged() {
  // What the page shows is the device's before: the window closes, its
  // boxes empty and its write buttons go off until a reply of the device
  // now connected is shown.
  if (isVisible()) close();
  else closed();
}

void ZigBee::closed() {
  // Closing discards the page's contents; the ZigBee variables stay.
  if (advance) advance->hide();
  // Without this check, Form_Load would build the window only to reset it.
  if (windowLoaded()) Form_Load();
}

void ZigBee::showPage() { showWindow(); }

WindowEntry makeZigBeePage(WindowContext& context) {
  auto page = std::make_shared<ZigBee>(context);
  ZigBee* p = page.get();
  WindowEntry entry;
  entry.window = page;
  entry.show = [p] { p->showPage(); };
  entry.read = [p] { p->Cmd_ReadzParam_Click(); };
  // Only a visible page is closed; a page loaded hidden by a reply stays loaded.
  entry.unload = [p] {
    if (p->isVisible()) p->close();
  };
  return entry;
}

}  // namespace qlnf
