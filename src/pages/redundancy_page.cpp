/*
 * Provides the redundancy page. The read button queues command 73 and the write button queues
 * command 74. show fills the controls from a decoded block, and fromControls builds a block from
 * the controls for writing. The per-slave controls are kept in parallel lists indexed by slave
 * number, built as two grids of eight slaves. A keep-area box is checked when its mask bit is
 * clear, and both directions follow that rule. Each control pointer and list is set by load and
 * cleared by discard.
 */
#include "pages/redundancy_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/numbers.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "pages/block_page_window.h"
#include "pages/page_window.h"
#include "pages/redundancy_page_block.h"

namespace qlnf {

namespace {

constexpr int16_t kReadRedundancyBlock = 73;
constexpr int16_t kWriteRedundancyBlock = 74;

class RedundancyPage : public BlockPageWindow {
 public:
  explicit RedundancyPage(WindowContext& context)
      : BlockPageWindow(context, PageId::Redundancy, QStringLiteral("冗余信息")) {}

  // The window entry also uses this as its open action.
  void bt_readRongyu_Click() { push(kReadRedundancyBlock, QStringLiteral("bt_readRongyu_Click(Form_Rongyu)")); }
  void bt_writeRongyu_Click() {
    pushWrite(kWriteRedundancyBlock, kReadRedundancyBlock, QStringLiteral("bt_writeRongyu_Click(Form_Rongyu)"));
  }
  // Used by the select-all and select-none buttons, and by load to start with nothing checked.
  void checkAllAreas(bool checked) {
    for (QCheckBox* box : ch_keepArea0) box->setChecked(checked);
    for (QCheckBox* box : ch_keepArea1) box->setChecked(checked);
  }

  std::optional<QByteArray> writeBlock(Transport, int16_t) override {
    // Without built controls there is nothing to encode.
    if (!loaded()) return std::nullopt;
    std::optional<QByteArray> block;
    // A MAC or number that cannot be converted raises inside fromControls. The block then stays
    // empty and nothing is written.
    trapErrors(QStringLiteral("WriteRongyu(Form_Rongyu)"), [&] { block = encodeRedundancyBlock(fromControls()); });
    return block;
  }

  bool showReply(Transport transport, int16_t, const QByteArray& reply, const NetRequestWords&) override {
    bool shown = false;
    trapErrors(QStringLiteral("OnReadRongyu(Form_Rongyu)"), [&] {
      const auto block = replyBlock(transport, reply, 7 + kRedundancyBlockLength, kRedundancyBlockLength);
      if (!block) return;
      window();
      // show can stop partway. The controls it reached keep the new values even though the reply
      // is reported.
      if (!show(decodeRedundancyBlock(*block))) {
        reportUnshownValue();
        throw TrappedError::invalidPropertyValue();
      }
      shown = true;
    });
    return shown;
  }

 protected:
  // The window as designed; its controls scroll where it is smaller.
  QSize designSize() const override { return twipsSize(14070, 10935); }

  void load(QWidget& w) override {
    w.setObjectName(QStringLiteral("Form_Rongyu"));
    auto* outer = new QVBoxLayout(&w);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    auto* read = button(w, "bt_readRongyu", "读取");
    auto* write = button(w, "bt_writeRongyu", "写入");
    QObject::connect(read, &QPushButton::clicked, &w, [this] { bt_readRongyu_Click(); });
    QObject::connect(write, &QPushButton::clicked, &w, [this] { bt_writeRongyu_Click(); });
    top->addWidget(read);
    top->addWidget(write);

    auto* basics = new QGroupBox(QStringLiteral("基本信息"), &w);
    auto* basicsRow = new QHBoxLayout(basics);
    ck_rongyu = new QCheckBox(QStringLiteral("冗余启动"), basics);
    ck_rongyu->setObjectName(QStringLiteral("ck_rongyu"));
    // The three states stand for the stored values 0, 1 and 2; see show and fromControls.
    ck_rongyu->setTristate(true);
    basicsRow->addWidget(ck_rongyu);
    cb_rongyuType = list(*basics, *basicsRow, "cb_rongyuType", "冗余类型");
    cb_rongyuRole = list(*basics, *basicsRow, "cb_rongyuRole", "设备角色");
    cb_rongyuLevel = list(*basics, *basicsRow, "cb_rongyuLevel", "容错级别");
    top->addWidget(basics);
    top->addStretch();

    auto* macs = new QGroupBox(QStringLiteral("设备MAC"), &w);
    auto* macRow = new QHBoxLayout(macs);
    macRow->addWidget(new QLabel(QStringLiteral("活动设备MAC"), macs));
    // These are line edits, despite the cb_ names.
    for (int j = 0; j < 6; ++j) cb_MAC.append(macBox(*macs, *macRow, QStringLiteral("cb_MAC(%1)").arg(j)));
    macRow->addWidget(new QLabel(QStringLiteral("备份设备MAC"), macs));
    for (int j = 0; j < 6; ++j) cb_MACb.append(macBox(*macs, *macRow, QStringLiteral("cb_MACb(%1)").arg(j)));
    // The object name stands as written.
    auto* all = button(*macs, "by_selAll", "全选");
    auto* none = button(*macs, "bt_selNone", "全否");
    QObject::connect(all, &QPushButton::clicked, &w, [this] { checkAllAreas(true); });
    QObject::connect(none, &QPushButton::clicked, &w, [this] { checkAllAreas(false); });
    macRow->addWidget(all);
    macRow->addWidget(none);
    outer->addWidget(macs);

    auto* areas = new QGroupBox(QStringLiteral("冗余备份区配置"), &w);
    auto* areaGrid = new QGridLayout(areas);
    const QStringList captions0 = keepArea0Captions();
    const QStringList captions1 = keepArea1Captions();
    // The boxes run seven to a row, the first group and then the second group, continuing the
    // count. Example: k=8 lands at row 1, column 1.
    for (int k = 0; k < kKeepAreas0 + kKeepAreas1; ++k) {
      const bool first = k < kKeepAreas0;
      const int index = first ? k : k - kKeepAreas0;
      auto* box = new QCheckBox(first ? captions0[index] : captions1[index], areas);
      box->setObjectName(QStringLiteral("%1(%2)").arg(first ? "ch_keepArea0" : "ch_keepArea1").arg(index));
      areaGrid->addWidget(box, k / 7, k % 7);
      (first ? ch_keepArea0 : ch_keepArea1).append(box);
    }
    outer->addWidget(areas);

    const char* rows[] = {"冗余系统启动标志", "1号串口启动使能", "2号串口启动使能", "从设备冗余类型",
                          "最大容错次数",     "切换时间",        "冗余系统通讯地址"};
    // Half 0 holds slaves 0-7 and half 1 holds slaves 8-15. Slaves are appended in number order,
    // so list index equals slave number.
    for (int half = 0; half < 2; ++half) {
      auto* grid = new QGridLayout;
      outer->addLayout(grid);
      for (int r = 0; r < 7; ++r) grid->addWidget(new QLabel(QString::fromUtf8(rows[r]), &w), r + 1, 0);
      for (int c = 0; c < 8; ++c) {
        const int i = 8 * half + c;
        // Slave captions count from 0.
        grid->addWidget(new QLabel(QStringLiteral("%1号从设备").arg(i), &w), 0, c + 1);
        const auto slaveList = [&](const char* name, int row) {
          auto* box = new QComboBox(&w);
          box->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
          grid->addWidget(box, row, c + 1);
          return box;
        };
        const auto slaveBox = [&](const char* name, int row) {
          auto* box = new QLineEdit(&w);
          box->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
          box->setFixedWidth(70);
          grid->addWidget(box, row, c + 1);
          return box;
        };
        cb_enabled.append(slaveList("cb_enabled", 1));
        cb_aliveS.append(slaveList("cb_aliveS", 2));
        cb_aliveZ.append(slaveList("cb_aliveZ", 3));
        cb_deadS.append(slaveList("cb_deadS", 4));
        txt_maxError.append(slaveBox("txt_maxError", 5));
        txt_switchTime.append(slaveBox("txt_switchTime", 6));
        txt_rongyuAddr.append(slaveBox("txt_rongyuAddr", 7));
      }
    }

    // The load step: the lists filled and on their first entry, no area checked.
    const auto fill = [](QComboBox* box, const QStringList& entries) {
      // Cleared first, so the box holds only these items and index n maps to item n.
      box->clear();
      box->addItems(entries);
      box->setCurrentIndex(0);
    };
    fill(cb_rongyuType, {QStringLiteral("未定义"), QStringLiteral("串口冗余系统"), QStringLiteral("以太网冗余系统")});
    fill(cb_rongyuRole, {QStringLiteral("未定义"), QStringLiteral("活动设备"), QStringLiteral("备份设备")});
    fill(cb_rongyuLevel, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4")});
    const QStringList enable = {QStringLiteral("不使能"), QStringLiteral("使能")};
    for (int i = 0; i < kRedundancySlaves; ++i) {
      fill(cb_enabled[i], enable);
      fill(cb_aliveS[i], enable);
      fill(cb_aliveZ[i], enable);
      fill(cb_deadS[i], {QStringLiteral("串行设备冗余"), QStringLiteral("串行网络冗余")});
    }
    // With nothing checked, fromControls sets every mask bit.
    checkAllAreas(false);
  }

  void discard() override {
    ck_rongyu = nullptr;
    cb_rongyuType = cb_rongyuRole = cb_rongyuLevel = nullptr;
    for (auto* list : {&cb_MAC, &cb_MACb, &txt_maxError, &txt_switchTime, &txt_rongyuAddr}) list->clear();
    for (auto* list : {&cb_enabled, &cb_aliveS, &cb_aliveZ, &cb_deadS}) list->clear();
    ch_keepArea0.clear();
    ch_keepArea1.clear();
  }

 private:
  static QPushButton* button(QWidget& parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), &parent);
    b->setObjectName(QLatin1String(name));
    return b;
  }
  static QComboBox* list(QWidget& parent, QHBoxLayout& row, const char* name, const char* caption) {
    row.addWidget(new QLabel(QString::fromUtf8(caption), &parent));
    auto* box = new QComboBox(&parent);
    box->setObjectName(QLatin1String(name));
    row.addWidget(box);
    return box;
  }
  static QLineEdit* macBox(QWidget& parent, QHBoxLayout& row, const QString& name) {
    auto* box = new QLineEdit(&parent);
    box->setObjectName(name);
    box->setFixedWidth(32);
    row.addWidget(box);
    return box;
  }

  // Fills the controls in the page's order; false at the first value a
  // control cannot take, the controls before it showing the new values.
  bool show(const RedundancyBlock& v) {
    // Rejected before any control changes, because the check box has only three states.
    if (v.started > 2) return false;
    ck_rongyu->setCheckState(static_cast<Qt::CheckState>(v.started == 2 ? Qt::PartiallyChecked
                                                         : v.started == 1 ? Qt::Checked
                                                                          : Qt::Unchecked));
    const auto select = [](QComboBox* box, int index) {
      // Rejects an index beyond the list. Example: level 5 against the five items "0" to "4"
      // fails.
      if (index >= box->count()) return false;
      box->setCurrentIndex(index);
      return true;
    };
    if (!select(cb_rongyuType, v.type) || !select(cb_rongyuRole, v.role) || !select(cb_rongyuLevel, v.level))
      return false;
    // A box is checked when its bit is clear. Example: a mask of 0b101 leaves boxes 0 and 2
    // unchecked and checks box 1.
    for (int i = 0; i < kKeepAreas0; ++i) ch_keepArea0[i]->setChecked(!(v.keepMask0 >> i & 1u));
    for (int i = 0; i < kKeepAreas1; ++i) ch_keepArea1[i]->setChecked(!(v.keepMask1 >> i & 1u));
    for (int i = 0; i < kRedundancySlaves; ++i) {
      const RedundancySlave& s = v.slaves[i];
      // Flag bits 0-3 go to the four lists in turn. Each list has two items, so a single bit is
      // always a valid index.
      cb_enabled[i]->setCurrentIndex(s.flags & 1);
      cb_aliveS[i]->setCurrentIndex(s.flags >> 1 & 1);
      cb_aliveZ[i]->setCurrentIndex(s.flags >> 2 & 1);
      cb_deadS[i]->setCurrentIndex(s.flags >> 3 & 1);
      txt_maxError[i]->setText(QString::number(s.maxError));
      txt_switchTime[i]->setText(QString::number(s.switchTime));
      txt_rongyuAddr[i]->setText(QString::number(s.address));
    }
    for (int j = 0; j < 6; ++j) cb_MAC[j]->setText(macByteText(v.mac[j]));
    for (int j = 0; j < 6; ++j) cb_MACb[j]->setText(macByteText(v.backupMac[j]));
    return true;
  }

  RedundancyBlock fromControls() const {
    RedundancyBlock v;
    // The reverse of the check-state mapping in show.
    v.started = static_cast<uint8_t>(ck_rongyu->checkState() == Qt::PartiallyChecked ? 2
                                     : ck_rongyu->checkState() == Qt::Checked      ? 1
                                                                                   : 0);
    v.type = static_cast<uint8_t>(cb_rongyuType->currentIndex());
    v.role = static_cast<uint8_t>(cb_rongyuRole->currentIndex());
    v.level = static_cast<uint8_t>(cb_rongyuLevel->currentIndex());
    // An unchecked box sets its bit, matching show.
    for (int i = 0; i < kKeepAreas0; ++i)
      if (!ch_keepArea0[i]->isChecked()) v.keepMask0 |= 1u << i;
    for (int i = 0; i < kKeepAreas1; ++i)
      if (!ch_keepArea1[i]->isChecked()) v.keepMask1 |= 1u << i;
    const auto number = [](const QLineEdit* box) -> int16_t {
      const QString text = box->text();
      // A blank box counts as 0. Any other text must convert strictly to a 16-bit number, or an
      // error is raised.
      return text.trimmed().isEmpty() ? int16_t{0} : toInt16(strictNumber(text));
    };
    for (int i = 0; i < kRedundancySlaves; ++i) {
      RedundancySlave& s = v.slaves[i];
      // Only index 1 sets a bit. Example: 使能 for enabled and 串行网络冗余 for the last list give 1 | 8 =
      // 9.
      s.flags = static_cast<uint8_t>((cb_enabled[i]->currentIndex() == 1 ? 1 : 0) |
                                     (cb_aliveS[i]->currentIndex() == 1 ? 2 : 0) |
                                     (cb_aliveZ[i]->currentIndex() == 1 ? 4 : 0) |
                                     (cb_deadS[i]->currentIndex() == 1 ? 8 : 0));
      s.maxError = number(txt_maxError[i]);
      s.switchTime = number(txt_switchTime[i]);
      s.address = number(txt_rongyuAddr[i]);
    }
    const auto mac = [](const QLineEdit* box) {
      const auto byte = macByteFromText(box->text());
      // Text that macByteFromText cannot turn into a byte raises an overflow, which ends the whole
      // conversion.
      if (!byte) throw TrappedError::overflow();
      return *byte;
    };
    for (int j = 0; j < 6; ++j) v.mac[j] = mac(cb_MAC[j]);
    for (int j = 0; j < 6; ++j) v.backupMac[j] = mac(cb_MACb[j]);
    return v;
  }

  QCheckBox* ck_rongyu = nullptr;
  QComboBox* cb_rongyuType = nullptr;
  QComboBox* cb_rongyuRole = nullptr;
  QComboBox* cb_rongyuLevel = nullptr;
  // The active device's six MAC bytes come first, then the backup device's six.
  QList<QLineEdit*> cb_MAC, cb_MACb;
  QList<QCheckBox*> ch_keepArea0, ch_keepArea1;
  QList<QComboBox*> cb_enabled, cb_aliveS, cb_aliveZ, cb_deadS;
  QList<QLineEdit*> txt_maxError, txt_switchTime, txt_rongyuAddr;
};

}  // namespace

WindowEntry makeRedundancyPage(WindowContext& context) {
  auto page = std::make_shared<RedundancyPage>(context);
  RedundancyPage* p = page.get();
  // The entry's open action reads the block.
  return blockPageEntry(std::move(page), [p] { p->bt_readRongyu_Click(); });
}

}  // namespace qlnf
