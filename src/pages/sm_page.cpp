/*
 * Builds the SM-area page on BlockPageWindow: a button row over a grid of 128 labelled boxes in
 * columns of 20. Reading pushes command 68 and writing pushes 69 through the base class. The link
 * later asks writeBlock for the bytes to send, and hands replies to showReply, which fills the
 * boxes through the SM block codec. The box lists are filled by load and emptied by discard, so
 * writeBlock checks loaded() before touching them.
 */
#include "pages/sm_page.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/numbers.h"
#include "common/trap.h"
#include "pages/block_page_window.h"
#include "pages/sm_page_block.h"

namespace qlnf {

namespace {

constexpr int16_t kReadSmArea = 68;
constexpr int16_t kWriteSmArea = 69;
// 128 values at 20 per column make seven columns, the last holding 8.
constexpr int kSmRowsPerColumn = 20;

class SmPage : public BlockPageWindow {
 public:
  explicit SmPage(WindowContext& context) : BlockPageWindow(context, PageId::SmArea, QStringLiteral("SM区信息")) {}

  void bt_readSM_Click() { push(kReadSmArea, QStringLiteral("bt_readSM_Click(Form_SM)")); }
  void bt_writeSM_Click() { pushWrite(kWriteSmArea, kReadSmArea, QStringLiteral("bt_writeSM_Click(Form_SM)")); }
  // Only rewrites the boxes; nothing reaches the device until "写入".
  void bt_Clear_Click() {
    for (QLineEdit* box : txt_sm) box->setText(QStringLiteral("0"));
  }

  // Runs when the queued write is about to go out, so it sends the boxes as they stand then, not
  // as they stood at the click.
  std::optional<QByteArray> writeBlock(Transport, int16_t) override {
    // An unloaded page holds no values of the device's: nothing goes out.
    if (!loaded()) return std::nullopt;
    std::optional<QByteArray> block;
    // A box that is not a number makes strictNumber raise. trapErrors takes it under
    // "WriteSM(Form_SM)" and block stays empty, so no partial block is sent.
    trapErrors(QStringLiteral("WriteSM(Form_SM)"), [&] {
      SmValues values{};
      for (int i = 0; i < kSmValueCount; ++i) values[i] = toInt32(strictNumber(txt_sm[i]->text().trimmed()));
      block = encodeSmArea(values);
    });
    return block;
  }

  bool showReply(Transport transport, int16_t, const QByteArray& reply, const NetRequestWords&) override {
    bool shown = false;
    trapErrors(QStringLiteral("OnReadSM(Form_SM)"), [&] {
      // Passes 7 + 512 = 519 and 512 to replyBlock; a reply it cannot cut a block from returns
      // early, leaving the boxes unchanged and shown false.
      const auto block = replyBlock(transport, reply, 7 + kSmBlockLength, kSmBlockLength);
      if (!block) return;
      const SmValues values = decodeSmArea(*block);
      window();
      for (int i = 0; i < kSmValueCount; ++i) txt_sm[i]->setText(QString::number(values[i]));
      // Set only after all 128 boxes were written.
      shown = true;
    });
    return shown;
  }

 protected:
  void load(QWidget& w) override {
    w.setObjectName(QStringLiteral("Form_SM"));
    auto* outer = new QVBoxLayout(&w);
    auto* buttons = new QHBoxLayout;
    auto* read = new QPushButton(QStringLiteral("读取"), &w);
    auto* write = new QPushButton(QStringLiteral("写入"), &w);
    auto* clear = new QPushButton(QStringLiteral("清0"), &w);
    read->setObjectName(QStringLiteral("bt_readSM"));
    write->setObjectName(QStringLiteral("bt_writeSM"));
    clear->setObjectName(QStringLiteral("bt_Clear"));
    QObject::connect(read, &QPushButton::clicked, &w, [this] { bt_readSM_Click(); });
    QObject::connect(write, &QPushButton::clicked, &w, [this] { bt_writeSM_Click(); });
    QObject::connect(clear, &QPushButton::clicked, &w, [this] { bt_Clear_Click(); });
    buttons->addWidget(read);
    buttons->addWidget(write);
    buttons->addWidget(clear);
    buttons->addStretch();
    outer->addLayout(buttons);

    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    for (int i = 0; i < kSmValueCount; ++i) {
      // Value 45 lands in SM column 2, row 5: label at grid column 6, box at grid column 7.
      const int column = i / kSmRowsPerColumn;
      const int row = i % kSmRowsPerColumn;
      auto* label = new QLabel(smCaption(i), &w);
      auto* box = new QLineEdit(&w);
      label->setObjectName(QStringLiteral("lb_sm(%1)").arg(i));
      box->setObjectName(QStringLiteral("txt_sm(%1)").arg(i));
      box->setFixedWidth(80);
      // Two grid columns per SM column and a vertical line between them.
      grid->addWidget(label, row, 3 * column);
      grid->addWidget(box, row, 3 * column + 1);
      // Each SM column after the first puts a 20-row vertical line in the grid column left free
      // before it; value 20 (column 1) places it at grid column 2.
      if (row == 0 && column > 0) {
        auto* line = new QFrame(&w);
        line->setFrameShape(QFrame::VLine);
        grid->addWidget(line, 0, 3 * column - 1, kSmRowsPerColumn, 1);
      }
      lb_sm.append(label);
      txt_sm.append(box);
    }
  }

  // Empties both lists so nothing later reaches a box through a stale pointer.
  void discard() override {
    lb_sm.clear();
    txt_sm.clear();
  }

 private:
  QList<QLabel*> lb_sm;
  QList<QLineEdit*> txt_sm;
};

}  // namespace

// The entry's read action is the read button's click; the lambda holds a raw pointer to the page
// handed over in `page`.
WindowEntry makeSmAreaPage(WindowContext& context) {
  auto page = std::make_shared<SmPage>(context);
  SmPage* p = page.get();
  return blockPageEntry(std::move(page), [p] { p->bt_readSM_Click(); });
}

}  // namespace qlnf
