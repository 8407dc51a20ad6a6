/*
 * Builds the control-parameter window and moves its values to and from the device's control block.
 * The read button pushes command 66; showReply checks the reply's length, decodes it into a
 * ControlBlock and fills the widgets through show. The write button pushes command 67, and
 * writeBlock rebuilds a ControlBlock from the widgets through fromControls before encoding it. The
 * check code, output mask and byte 2 never come from widgets: show stores them from each reply,
 * fromControls copies them back, and forgetDevice zeroes them. Widget pointers are valid only
 * between load and discard.
 */
#include "pages/control_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/numbers.h"
#include "common/trap.h"
#include "pages/block_page_window.h"
#include "pages/control_page_block.h"
#include "pages/page_window.h"

namespace qlnf {

namespace {

// Command 66 reads the block and 67 writes it; pushWrite is given the read command as well as the
// write command.
constexpr int16_t kReadControlBlock = 66;
constexpr int16_t kWriteControlBlock = 67;

// The option lists of "选择项": name, caption, entries, entry at start.
struct ControlListDef {
  const char* name;
  const char* caption;
  std::initializer_list<const char*> entries;
  int start;
};
// Rows must stay in the order of the ControlList enum, because load stores row k's combo box in
// lists_[k] and show and fromControls look it up by enum value.
const ControlListDef kControlLists[] = {
    {"cb_Run", "指令运行标志", {"停止", "运行"}, 0},
    {"cb_sm", "SM区有数据保存", {"无数据保存", "有数据保存"}, 0},
    {"cb_runType", "指令强制运行状态", {"正常运行", "强制运行"}, 0},
    {"cb_DQAQ", "DQ、AQ屏蔽使能", {"不使能", "使能"}, 1},
    {"cb_resendEnabled", "转发缓冲使能", {"不使能", "使能"}, 1},
    {"cb_AQOut", "AQ输出兼容标志", {"1:1000", "1:800"}, 1},
    {"cb_bandWidth", "以太网带宽", {"10M", "100M", "自适应"}, 0},
    {"cb_workType", "以太网工作模式", {"半双工", "全双工"}, 0},
    {"cb_writeFBD", "以太网写指令", {"直接写入", "写入前读取", "写入前判断相同"}, 0},
};
// These values index both kControlLists and lists_; kControlListCount (9) sizes the array and the
// loops in load.
enum ControlList {
  kListRun,
  kListSm,
  kListRunType,
  kListDqAq,
  kListResendEnabled,
  kListAqOut,
  kListBandWidth,
  kListWorkType,
  kListWriteFbd,
  kControlListCount
};

// The number boxes of "信息项", left column then right.
const char* const kControlBoxes[][2] = {
    {"txt_QAQ", "输出屏蔽字"},
    {"txt_fbdCount", "指令个数"},
    {"txt_delayTime", "运行延迟时间 s"},
    {"txt_WPC", "WPC第二个指令头顶参数使用偏移"},
    {"txt_PS", "PS第二个指令头顶参数使用偏移"},
    {"txt_resendKeepTime", "转发命令缓冲区保留时间 s"},
    {"txt_resendFreshTime", "转发命令刷新时间 s"},
    {"txt_netWrongTime", "以太网错误时间"},
    {"txt_netOverTime", "网络通讯读指令超时时间"},
    {"txt_netRMinTime", "网络通讯读指令最小时间间隔"},
    {"txt_netWMinTime", "网络写指令最小通讯间隔时间"},
    {"txt_outFre", "高速输出计频方式分隔频率值"},
    {"txt_clockSync", "时钟同步报文发送间隔"},
    {"txt_errorCheck", "故障检测报文发送间隔"},
    {"txt_ryMaxError", "冗余系统最大允许出错次数"},
    {"txt_ryDataSync", "冗余系统启动过程数据同步间隔"},
    {"txt_ryDataSend", "冗余通讯数据发送间隔"},
    {"txt_rySlave", "指令通信间隔"},
};
// Must follow the row order of kControlBoxes, since load puts row k's box into boxes_[k].
enum ControlBox {
  kBoxQAQ,
  kBoxFbdCount,
  kBoxDelayTime,
  kBoxWPC,
  kBoxPS,
  kBoxResendKeepTime,
  kBoxResendFreshTime,
  kBoxNetWrongTime,
  kBoxNetOverTime,
  kBoxNetRMinTime,
  kBoxNetWMinTime,
  kBoxOutFre,
  kBoxClockSync,
  kBoxErrorCheck,
  kBoxRyMaxError,
  kBoxRyDataSync,
  kBoxRyDataSend,
  kBoxRySlave,
  kControlBoxCount,
};

// Checkbox j stands for bit j of zigbeeOptions, both in show and in fromControls.
const char* const kControlZigbeeOptions[] = {"ZigBee路由发现", "ZigBee硬件初始", "ZigBee忽略高信道", "ZigBee报告状态",
                                      "ZigBee报告从设备"};

// Writes each byte as two uppercase hex digits with no separator, so {0x0A, 0xFF} becomes "0AFF".
QString controlHexText(const uint8_t* bytes, int n) {
  QString text;
  for (int k = 0; k < n; ++k) text += QStringLiteral("%1").arg(bytes[k], 2, 16, QLatin1Char('0')).toUpper();
  return text;
}

class ControlPage : public BlockPageWindow {
 public:
  explicit ControlPage(WindowContext& context)
      : BlockPageWindow(context, PageId::Control, QStringLiteral("控制信息")) {}

  void bt_readCtrl_Click() { push(kReadControlBlock, QStringLiteral("bt_readCtrl_Click(Form_Ctrl)")); }
  void bt_writeCtrl_Click() {
    pushWrite(kWriteControlBlock, kReadControlBlock, QStringLiteral("bt_writeCtrl_Click(Form_Ctrl)"));
  }

  // Returns nullopt until load has built the widgets. block keeps its nullopt unless the lambda
  // under trapErrors gets as far as assigning it.
  std::optional<QByteArray> writeBlock(Transport, int16_t) override {
    if (!loaded()) return std::nullopt;
    std::optional<QByteArray> block;
    trapErrors(QStringLiteral("WriteCtrl(Form_Ctrl)"), [&] { block = encodeControlBlock(fromControls()); });
    return block;
  }

  bool showReply(Transport transport, int16_t, const QByteArray& reply, const NetRequestWords&) override {
    bool shown = false;
    trapErrors(QStringLiteral("OnReadCtrl(Form_Ctrl)"), [&] {
      // The whole frame must be 7 + kControlBlockLength bytes long; any other length leaves shown
      // false and nothing on the page changes.
      const auto block = replyBlock(transport, reply, 7 + kControlBlockLength, kControlBlockLength);
      if (!block) return;
      const ControlBlock v = decodeControlBlock(*block);
      window();
      // A value without its list entry leaves the list as it was; the
      // status line then says that not everything could be shown.
      shown = show(v);
      if (!shown) reportUnshownValue();
    });
    return shown;
  }

 protected:
  // The window as designed; its controls scroll where it is smaller.
  QSize designSize() const override { return twipsSize(13740, 8625); }

  void load(QWidget& w) override {
    w.setObjectName(QStringLiteral("Form_Ctrl"));
    auto* outer = new QHBoxLayout(&w);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    outer->addLayout(left);
    outer->addLayout(right);

    auto* buttons = new QHBoxLayout;
    auto* read = new QPushButton(QStringLiteral("读取"), &w);
    auto* write = new QPushButton(QStringLiteral("写入"), &w);
    read->setObjectName(QStringLiteral("bt_readCtrl"));
    write->setObjectName(QStringLiteral("bt_writeCtrl"));
    QObject::connect(read, &QPushButton::clicked, &w, [this] { bt_readCtrl_Click(); });
    QObject::connect(write, &QPushButton::clicked, &w, [this] { bt_writeCtrl_Click(); });
    buttons->addWidget(read);
    buttons->addWidget(write);
    buttons->addStretch();
    left->addLayout(buttons);

    auto* choices = new QGroupBox(QStringLiteral("选择项"), &w);
    auto* choiceGrid = new QGridLayout(choices);
    for (int k = 0; k < kControlListCount; ++k) {
      const ControlListDef& def = kControlLists[k];
      auto* box = new QComboBox(choices);
      box->setObjectName(QLatin1String(def.name));
      // Lists go five to a column pair: k = 7 goes to row 2, with its label in column 2 and its
      // box in column 3. The ZigBee checkboxes below take column 4.
      choiceGrid->addWidget(new QLabel(QString::fromUtf8(def.caption), choices), k % 5, 2 * (k / 5));
      choiceGrid->addWidget(box, k % 5, 2 * (k / 5) + 1);
      lists_[k] = box;
    }
    for (int j = 0; j < 5; ++j) {
      auto* box = new QCheckBox(QString::fromUtf8(kControlZigbeeOptions[j]), choices);
      box->setObjectName(QStringLiteral("ck_zigbee(%1)").arg(j));
      choiceGrid->addWidget(box, j, 4);
      ck_zigbee.append(box);
    }
    left->addWidget(choices);

    auto* info = new QGroupBox(QStringLiteral("信息项"), &w);
    auto* infoGrid = new QGridLayout(info);
    for (int k = 0; k < kControlBoxCount; ++k) {
      auto* box = new QLineEdit(info);
      box->setObjectName(QLatin1String(kControlBoxes[k][0]));
      // The eighteen boxes fill nine rows in two column pairs, so k = 10 goes to row 1, columns 2
      // and 3.
      infoGrid->addWidget(new QLabel(QString::fromUtf8(kControlBoxes[k][1]), info), k % 9, 2 * (k / 9));
      infoGrid->addWidget(box, k % 9, 2 * (k / 9) + 1);
      boxes_[k] = box;
    }
    left->addWidget(info);

    auto* freeze = new QGroupBox(QStringLiteral("输出冻结与输出保持"), &w);
    auto* freezeGrid = new QGridLayout(freeze);
    freezeGrid->addWidget(new QLabel(QStringLiteral("冻结值"), freeze), 1, 0);
    for (int i = 0; i < 10; ++i) {
      // Boxes 0 and 1 are captioned Q0 and Q1, and boxes 2..9 are captioned AQ0..AQ7. Box i holds
      // freezeValues[i].
      const QString caption = i < 2 ? QStringLiteral("Q%1").arg(i) : QStringLiteral("AQ%1").arg(i - 2);
      freezeGrid->addWidget(new QLabel(caption, freeze), 0, i + 1);
      auto* box = new QLineEdit(freeze);
      box->setObjectName(QStringLiteral("txt_freeze(%1)").arg(i));
      box->setFixedWidth(48);
      freezeGrid->addWidget(box, 1, i + 1);
      txt_freeze.append(box);
    }
    left->addWidget(freeze);

    auto* vArea = new QGroupBox(QStringLiteral("V区保持"), &w);
    auto* vGrid = new QGridLayout(vArea);
    vGrid->addWidget(new QLabel(QStringLiteral("偏移地址"), vArea), 1, 0);
    vGrid->addWidget(new QLabel(QStringLiteral("保持长度"), vArea), 2, 0);
    for (int k = 0; k < 10; ++k) {
      vGrid->addWidget(new QLabel(QStringLiteral("%1段").arg(k), vArea), 0, k + 1);
      auto* address = new QLineEdit(vArea);
      auto* length = new QLineEdit(vArea);
      address->setObjectName(QStringLiteral("txt_VKeepAddr(%1)").arg(k));
      length->setObjectName(QStringLiteral("txt_VKeepLen(%1)").arg(k));
      for (QLineEdit* box : {address, length}) {
        // The V-area boxes are for display only: show fills them and fromControls never reads
        // them.
        box->setEnabled(false);
        box->setFixedWidth(48);
      }
      vGrid->addWidget(address, 1, k + 1);
      vGrid->addWidget(length, 2, k + 1);
      txt_VKeepAddr.append(address);
      txt_VKeepLen.append(length);
    }
    left->addWidget(vArea);

    auto* slaves = new QGroupBox(QStringLiteral("AQ、DQ扫描时间 与 资源单独命令映射配置"), &w);
    auto* slaveGrid = new QGridLayout(slaves);
    const char* columns[] = {"AQDQ扫描时间", "AI", "AQ", "DI", "DQ"};
    for (int c = 0; c < 5; ++c) slaveGrid->addWidget(new QLabel(QString::fromUtf8(columns[c]), slaves), 0, c + 1);
    const char* flagNames[] = {"ck_ai", "ck_aq", "ck_di", "ck_dq"};
    // Each slave gets a row with its scan time followed by four flags, where resourceFlags_[f][i]
    // is bit f of slaveResources[i].
    for (int i = 0; i < kControlSlaves; ++i) {
      slaveGrid->addWidget(new QLabel(QStringLiteral("%1从设备").arg(i), slaves), i + 1, 0);
      auto* time = new QLineEdit(slaves);
      time->setObjectName(QStringLiteral("txt_SlaveADQ(%1)").arg(i));
      slaveGrid->addWidget(time, i + 1, 1);
      txt_SlaveADQ.append(time);
      for (int f = 0; f < 4; ++f) {
        auto* box = new QCheckBox(slaves);
        box->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(flagNames[f])).arg(i));
        slaveGrid->addWidget(box, i + 1, f + 2);
        resourceFlags_[f].append(box);
      }
    }
    right->addWidget(slaves);

    auto* check = new QGroupBox(QStringLiteral("指令校验码"), &w);
    auto* checkRow = new QVBoxLayout(check);
    txt_fbdCheck = new QPlainTextEdit(check);
    txt_fbdCheck->setObjectName(QStringLiteral("txt_fbdCheck"));
    // The disabled box only displays the check code; the code that is written comes from
    // checkCode_.
    txt_fbdCheck->setEnabled(false);
    txt_fbdCheck->setFixedHeight(40);
    checkRow->addWidget(txt_fbdCheck);
    right->addWidget(check);
    right->addStretch();

    // Form_Load: every list filled and on its start entry.
    for (int k = 0; k < kControlListCount; ++k) {
      // Clearing first means entries cannot be doubled if the box already has items.
      lists_[k]->clear();
      for (const char* entry : kControlLists[k].entries) lists_[k]->addItem(QString::fromUtf8(entry));
      lists_[k]->setCurrentIndex(kControlLists[k].start);
    }
  }

  // The kept codes are the device's before: a write to the device now
  // connected sends its own codes once a reply has brought them, zeros
  // until then, as a program that never saw the device before would.
  void forgetDevice() override {
    checkCode_ = {};
    outputMask_ = {};
    byte2_ = 0;
  }

  void discard() override {
    lists_ = {};
    boxes_ = {};
    for (auto& flags : resourceFlags_) flags.clear();
    ck_zigbee.clear();
    txt_freeze.clear();
    txt_VKeepAddr.clear();
    txt_VKeepLen.clear();
    txt_SlaveADQ.clear();
    txt_fbdCheck = nullptr;
  }

 private:
  // Fills the page in the order of the block; false when a list had no
  // entry for its value (it keeps its entry, the filling goes on).
  bool show(const ControlBlock& v) {
    bool allShown = true;
    // A value at or beyond the list's count leaves the current entry in place. For example,
    // bandwidth 3 against three entries marks the page as not fully shown.
    const auto select = [&](ControlList k, int value) {
      if (value < lists_[k]->count()) lists_[k]->setCurrentIndex(value);
      else allShown = false;
    };
    const auto number = [&](ControlBox k, int value) { boxes_[k]->setText(QString::number(value)); };
    select(kListRun, v.runFlag);
    select(kListSm, v.smDataSaved);
    // The 10-byte check code shows as 20 hex digits, and the 8-byte output mask in txt_QAQ shows
    // as 16.
    txt_fbdCheck->setPlainText(controlHexText(v.checkCode.data(), 10));
    checkCode_ = v.checkCode;
    outputMask_ = v.outputMask;
    byte2_ = v.byte2;
    boxes_[kBoxQAQ]->setText(controlHexText(v.outputMask.data(), 8));
    number(kBoxFbdCount, v.instructionCount);
    select(kListRunType, v.forcedRun);
    select(kListDqAq, v.dqAqMask);
    number(kBoxDelayTime, v.runDelay);
    number(kBoxWPC, v.wpcOffset);
    number(kBoxPS, v.psOffset);
    for (int k = 0; k < 10; ++k) {
      txt_VKeepAddr[k]->setText(QString::number(v.vKeepAddress[k]));
      txt_VKeepLen[k]->setText(QString::number(v.vKeepLength[k]));
    }
    for (int i = 0; i < kControlSlaves; ++i) txt_SlaveADQ[i]->setText(QString::number(v.slaveScanTime[i]));
    number(kBoxResendKeepTime, v.forwardKeepTime);
    number(kBoxResendFreshTime, v.forwardRefreshTime);
    select(kListResendEnabled, v.forwardBufferEnable);
    for (int i = 0; i < 10; ++i) txt_freeze[i]->setText(QString::number(v.freezeValues[i]));
    select(kListAqOut, v.aqCompatibility);
    select(kListWriteFbd, v.ethernetWriteMode);
    // The order 半双工, 全双工 makes false select entry 0 and true select entry 1.
    select(kListWorkType, v.fullDuplex ? 1 : 0);
    select(kListBandWidth, v.bandwidth);
    number(kBoxNetWrongTime, v.ethernetErrorTime);
    number(kBoxNetOverTime, v.netReadTimeout);
    number(kBoxNetRMinTime, v.netReadMinInterval);
    number(kBoxNetWMinTime, v.netWriteMinInterval);
    for (int i = 0; i < kControlSlaves; ++i)
      for (int f = 0; f < 4; ++f) resourceFlags_[f][i]->setChecked(v.slaveResources[i] >> f & 1);
    for (int j = 0; j < 5; ++j) ck_zigbee[j]->setChecked(v.zigbeeOptions >> j & 1);
    number(kBoxOutFre, v.splitFrequency);
    number(kBoxRyMaxError, v.redundancyMaxError);
    number(kBoxClockSync, v.clockSyncInterval);
    number(kBoxRyDataSync, v.redundancySyncInterval);
    number(kBoxRyDataSend, v.redundancySendInterval);
    number(kBoxErrorCheck, v.faultCheckInterval);
    number(kBoxRySlave, v.instructionCommInterval);
    return allShown;
  }

  // Reverses show. Lists give their current index as a byte. Text boxes convert through
  // strictNumber and a width-specific converter: 32-bit for the instruction count and scan times,
  // a byte for the refresh time, and 16-bit for the rest.
  ControlBlock fromControls() const {
    ControlBlock v;
    const auto index = [&](ControlList k) { return static_cast<uint8_t>(lists_[k]->currentIndex()); };
    const auto int16 = [&](ControlBox k) { return toInt16(strictNumber(boxes_[k]->text())); };
    v.runFlag = index(kListRun);
    v.smDataSaved = index(kListSm);
    // These three come from the kept members, so editing txt_QAQ does not change what is written.
    v.byte2 = byte2_;
    v.checkCode = checkCode_;
    v.outputMask = outputMask_;
    v.instructionCount = toInt32(strictNumber(boxes_[kBoxFbdCount]->text()));
    v.forcedRun = index(kListRunType);
    v.dqAqMask = index(kListDqAq);
    v.runDelay = int16(kBoxDelayTime);
    v.wpcOffset = int16(kBoxWPC);
    v.psOffset = int16(kBoxPS);
    for (int i = 0; i < kControlSlaves; ++i) v.slaveScanTime[i] = toInt32(strictNumber(txt_SlaveADQ[i]->text()));
    v.forwardKeepTime = int16(kBoxResendKeepTime);
    v.forwardRefreshTime = toByte(strictNumber(boxes_[kBoxResendFreshTime]->text()));
    v.forwardBufferEnable = index(kListResendEnabled);
    for (int i = 0; i < 10; ++i) v.freezeValues[i] = toInt16(strictNumber(txt_freeze[i]->text()));
    v.aqCompatibility = index(kListAqOut);
    v.ethernetWriteMode = index(kListWriteFbd);
    // Compared with 1 because the block field is a flag rather than a list index.
    v.fullDuplex = lists_[kListWorkType]->currentIndex() == 1;
    v.bandwidth = index(kListBandWidth);
    v.ethernetErrorTime = int16(kBoxNetWrongTime);
    v.netReadTimeout = int16(kBoxNetOverTime);
    v.netReadMinInterval = int16(kBoxNetRMinTime);
    v.netWriteMinInterval = int16(kBoxNetWMinTime);
    for (int i = 0; i < kControlSlaves; ++i)
      for (int f = 0; f < 4; ++f)
        if (resourceFlags_[f][i]->isChecked()) v.slaveResources[i] |= static_cast<uint8_t>(1 << f);
    for (int j = 0; j < 5; ++j)
      if (ck_zigbee[j]->isChecked()) v.zigbeeOptions |= static_cast<uint8_t>(1 << j);
    v.splitFrequency = int16(kBoxOutFre);
    v.redundancyMaxError = int16(kBoxRyMaxError);
    v.clockSyncInterval = int16(kBoxClockSync);
    v.redundancySyncInterval = int16(kBoxRyDataSync);
    v.redundancySendInterval = int16(kBoxRyDataSend);
    v.faultCheckInterval = int16(kBoxErrorCheck);
    v.instructionCommInterval = int16(kBoxRySlave);
    return v;
  }

  // Kept while the device stays the same: the last read's check code,
  // output mask and byte 2, written back unchanged (zeros before any read
  // of the device now connected). A reply refused for a value the page
  // cannot show still brings them: they are that device's own.
  std::array<uint8_t, 10> checkCode_{};
  std::array<uint8_t, 8> outputMask_{};
  uint8_t byte2_ = 0;

  // Both arrays are indexed by their enums. They are filled by load and reset to nulls by discard.
  std::array<QComboBox*, kControlListCount> lists_{};
  std::array<QLineEdit*, kControlBoxCount> boxes_{};
  // The outer index is the flag bit f, and the inner index is the slave i.
  std::array<QList<QCheckBox*>, 4> resourceFlags_;  // ck_ai, ck_aq, ck_di, ck_dq
  QList<QCheckBox*> ck_zigbee;
  QList<QLineEdit*> txt_freeze, txt_VKeepAddr, txt_VKeepLen, txt_SlaveADQ;
  QPlainTextEdit* txt_fbdCheck = nullptr;
};

}  // namespace

WindowEntry makeControlPage(WindowContext& context) {
  auto page = std::make_shared<ControlPage>(context);
  ControlPage* p = page.get();
  // p is taken before page is moved into the entry, and the callback runs a read just as the read
  // button does.
  return blockPageEntry(std::move(page), [p] { p->bt_readCtrl_Click(); });
}

}  // namespace qlnf
