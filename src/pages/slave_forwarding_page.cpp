/*
 * Page window for the slave forwarding map. Its read button pushes command 77 and its write button
 * pushes 78; the base window then asks writeBlock for the bytes to send and hands each reply to
 * showReply. The boxes built by load hold the map as decimal text, one row per slave. writeBlock
 * parses those boxes into a ForwardingMap and encodes it, and showReply decodes a reply's block
 * back into them.
 */
#include "pages/slave_forwarding_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/numbers.h"
#include "common/trap.h"
#include "pages/block_page_window.h"
#include "pages/slave_forwarding_page_block.h"

namespace qlnf {

namespace {
constexpr int16_t kReadSlaveForwardingMap = 77;
constexpr int16_t kWriteSlaveForwardingMap = 78;
}  // namespace

class SlaveForwardingPage : public BlockPageWindow {
 public:
  explicit SlaveForwardingPage(WindowContext& context)
      : BlockPageWindow(context, PageId::SlaveForwarding, QStringLiteral("从设备转发映射表")) {}

  // Returns false when the push was not taken, and readSlaveForwardingMap passes that result on.
  bool bt_readSlave_Click() {
    return push(kReadSlaveForwardingMap, QStringLiteral("bt_readSlave_Click(Form_Resend_Slave)"));
  }
  void bt_writeSlave_Click() {
    pushWrite(kWriteSlaveForwardingMap, kReadSlaveForwardingMap,
              QStringLiteral("bt_writeSlave_Click(Form_Resend_Slave)"));
  }

  std::optional<QByteArray> writeBlock(Transport, int16_t) override {
    if (!loaded()) return std::nullopt;
    std::optional<QByteArray> block;
    // An address outside 0..65535 is refused, never sent wrapped.
    trapErrors(QStringLiteral("WriteSlave(Form_Resend_Slave)"), [&] {
      ForwardingMap map{};
      for (int i = 0; i < kForwardingMapSlaves; ++i)
        map[i] = {toUInt16(strictNumber(txt_start[i]->text())), toUInt16(strictNumber(txt_end[i]->text()))};
      block = encodeForwardingMap(map);
    });
    return block;
  }

  bool showReply(Transport transport, int16_t, const QByteArray& reply, const NetRequestWords&) override {
    bool shown = false;
    trapErrors(QStringLiteral("OnReadSlave(Form_Resend_Slave)"), [&] {
      // When replyBlock yields no block, the boxes keep what they showed and false is returned.
      const auto block = replyBlock(transport, reply, 7 + kForwardingMapLength, kForwardingMapLength);
      if (!block) return;
      const ForwardingMap map = decodeForwardingMap(*block);
      window();
      for (int i = 0; i < kForwardingMapSlaves; ++i) {
        txt_start[i]->setText(QString::number(map[i].start));
        txt_end[i]->setText(QString::number(map[i].end));
      }
      // Set only after every box is filled, so an error thrown partway reports the reply as not
      // shown.
      shown = true;
    });
    return shown;
  }

 protected:
  // Row i sits at grid row i + 1, below the header labels. Its boxes go to index i of txt_start
  // and txt_end, which writeBlock and showReply index by slave.
  void load(QWidget& w) override {
    w.setObjectName(QStringLiteral("Form_Resend_Slave"));
    auto* outer = new QVBoxLayout(&w);
    auto* buttons = new QHBoxLayout;
    auto* read = new QPushButton(QStringLiteral("读取"), &w);
    auto* write = new QPushButton(QStringLiteral("写入"), &w);
    read->setObjectName(QStringLiteral("bt_readSlave"));
    write->setObjectName(QStringLiteral("bt_writeSlave"));
    QObject::connect(read, &QPushButton::clicked, &w, [this] { bt_readSlave_Click(); });
    QObject::connect(write, &QPushButton::clicked, &w, [this] { bt_writeSlave_Click(); });
    buttons->addWidget(read);
    buttons->addWidget(write);
    buttons->addStretch();
    outer->addLayout(buttons);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    grid->addWidget(new QLabel(QStringLiteral("起始地址"), &w), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("结束地址"), &w), 0, 2);
    for (int i = 0; i < kForwardingMapSlaves; ++i) {
      auto* label = new QLabel(QStringLiteral("从设备%1").arg(i), &w);
      label->setObjectName(QStringLiteral("Label3(%1)").arg(i));
      auto* start = new QLineEdit(&w);
      auto* end = new QLineEdit(&w);
      start->setObjectName(QStringLiteral("txt_start(%1)").arg(i));
      end->setObjectName(QStringLiteral("txt_end(%1)").arg(i));
      grid->addWidget(label, i + 1, 0);
      grid->addWidget(start, i + 1, 1);
      grid->addWidget(end, i + 1, 2);
      txt_start.append(start);
      txt_end.append(end);
    }
  }

  // load appends to these lists, so they are emptied here. Otherwise a later load would add 16
  // more boxes after the old ones, and index i would still reach the old boxes.
  void discard() override {
    txt_start.clear();
    txt_end.clear();
  }

 private:
  QList<QLineEdit*> txt_start;
  QList<QLineEdit*> txt_end;
};

std::shared_ptr<SlaveForwardingPage> makeSlaveForwardingPage(WindowContext& context) {
  return std::make_shared<SlaveForwardingPage>(context);
}
bool readSlaveForwardingMap(SlaveForwardingPage& page) { return page.bt_readSlave_Click(); }
void showSlaveForwardingPage(SlaveForwardingPage& page) { page.show(); }
void unloadSlaveForwardingPage(SlaveForwardingPage& page) { page.unload(); }

}  // namespace qlnf
