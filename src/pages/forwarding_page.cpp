/*
 * Provides the forwarding-table page. The read button queues command 70 and the write button
 * queues command 71. writeBlock collects as many entries as the count list names and encodes them.
 * showReply takes the table from a reply, decodes it, and fills the count list and each entry's
 * two sides. Entry i's controls sit in source[i] and destination[i]; load fills both lists and
 * discard empties them. The page owns the slave forwarding map page, and the window entry's unload
 * closes both pages together.
 */
#include "pages/forwarding_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/bytes.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/net_request_words.h"
#include "pages/block_page_window.h"
#include "pages/forwarding_page_block.h"
#include "pages/slave_forwarding_page.h"

namespace qlnf {

namespace {

// Command numbers sent to the device for reading and writing the table.
constexpr int16_t kReadForwardingTable = 70;
constexpr int16_t kWriteForwardingTable = 71;

// One side (source or destination) of one entry's frame.
struct ForwardingSideControls {
  // The position in this list is the stored protocol byte.
  QComboBox* protocol = nullptr;
  QComboBox* interface = nullptr;
  std::array<QLineEdit*, 4> ip{};
  // This box shares a row with the four IP boxes. Only one of the two is visible, depending on the
  // interface.
  QLineEdit* serialAddress = nullptr;
  QLineEdit* port = nullptr;
};

// The control pointers are valid only between load and discard. The page checks loaded() before
// reading them.
class ForwardingPage : public BlockPageWindow {
 public:
  explicit ForwardingPage(WindowContext& context)
      : BlockPageWindow(context, PageId::Forwarding, QStringLiteral("转发配置")),
        slavePage_(makeSlaveForwardingPage(context)) {}

  // The window entry also uses this as its open action, so opening the page reads the table.
  void bt_readResend_Click() { push(kReadForwardingTable, QStringLiteral("bt_readResend_Click(Form_Resend)")); }
  void bt_writeResend_Click() {
    // The read command is passed alongside the write command.
    pushWrite(kWriteForwardingTable, kReadForwardingTable, QStringLiteral("bt_writeResend_Click(Form_Resend)"));
  }
  void bt_resendSlave_Click() {
    // A full stack ends the click: the map opens only with its read queued.
    if (!readSlaveForwardingMap(*slavePage_)) return;
    showSlaveForwardingPage(*slavePage_);
  }
  // Unloads this page first and then the slave map page. makeForwardingPage installs this as the
  // entry's unload.
  void unloadBoth() {
    unload();
    unloadSlaveForwardingPage(*slavePage_);
  }

  std::optional<QByteArray> writeBlock(Transport, int16_t) override {
    // Before the controls are built there is nothing to collect, so no block is produced.
    if (!loaded()) return std::nullopt;
    std::optional<QByteArray> block;
    trapErrors(QStringLiteral("WriteResend(Form_Resend)"), [&] {
      // The list items are "0" to "20" in order, so the index is the count itself. An index of -1
      // means nothing is chosen and is rejected. Example: index 3 encodes entries 0-2 into 8 +
      // 3*24 = 80 bytes.
      const int n = cb_resendCount->currentIndex();
      if (n < 0) throw TrappedError::invalidCall();
      QList<ForwardingEntry> entries;
      // block is assigned only after every entry has been converted. An error in any entry's
      // number therefore leaves the result empty.
      for (int i = 0; i < n; ++i) entries.append({sideFrom(source[i]), sideFrom(destination[i])});
      block = encodeForwardingTable(entries);
    });
    return block;
  }

  bool showReply(Transport transport, int16_t, const QByteArray& reply, const NetRequestWords&) override {
    bool shown = false;
    trapErrors(QStringLiteral("OnReadResend(Form_Resend)"), [&] {
      // Returns nothing, and sets the status, when the reply is too short.
      const auto block = tableOf(transport, reply);
      if (!block) return;
      const ForwardingTable table = decodeForwardingTable(*block);
      window();
      // No table on the device: the count shows none chosen.
      if (table.count == -1) {
        cb_resendCount->setCurrentIndex(-1);
        shown = true;
        return;
      }
      // For a count outside 0..20 the decoder returns no entries. Such a value, for example 25, is
      // reported and raised instead of being shown.
      if (table.count < 0 || table.count > kForwardingEntries) {
        reportUnshownValue();
        throw TrappedError::invalidPropertyValue();
      }
      cb_resendCount->setCurrentIndex(table.count);
      // There are exactly count entries. The frames beyond that keep whatever they showed before.
      for (int i = 0; i < table.entries.size(); ++i) {
        // Fails when a stored protocol or interface byte has no item in its list, for example
        // protocol 7 against a list of seven. The sides filled before that failure keep their new
        // values.
        if (!showSide(source[i], table.entries[i].source) || !showSide(destination[i], table.entries[i].destination)) {
          reportUnshownValue();
          throw TrappedError::invalidPropertyValue();
        }
      }
      shown = true;
    });
    return shown;
  }

 protected:
  // The 20 frames go into a grid four wide, at row i/4 and column i%4. Example: entry 9 sits at
  // row 2, column 1.
  void load(QWidget& w) override {
    w.setObjectName(QStringLiteral("Form_Resend"));
    auto* outer = new QVBoxLayout(&w);
    auto* top = new QHBoxLayout;
    auto* read = new QPushButton(QStringLiteral("读取"), &w);
    auto* write = new QPushButton(QStringLiteral("写入"), &w);
    auto* slaves = new QPushButton(QStringLiteral("从设备转发映射表"), &w);
    read->setObjectName(QStringLiteral("bt_readResend"));
    write->setObjectName(QStringLiteral("bt_writeResend"));
    slaves->setObjectName(QStringLiteral("bt_resendSlave"));
    cb_resendCount = new QComboBox(&w);
    cb_resendCount->setObjectName(QStringLiteral("cb_resendCount"));
    QObject::connect(read, &QPushButton::clicked, &w, [this] { bt_readResend_Click(); });
    QObject::connect(write, &QPushButton::clicked, &w, [this] { bt_writeResend_Click(); });
    QObject::connect(slaves, &QPushButton::clicked, &w, [this] { bt_resendSlave_Click(); });
    top->addWidget(read);
    top->addWidget(write);
    top->addWidget(new QLabel(QStringLiteral("转发配置数"), &w));
    top->addWidget(cb_resendCount);
    top->addWidget(slaves);
    top->addStretch();
    outer->addLayout(top);

    auto* frames = new QGridLayout;
    outer->addLayout(frames);
    for (int i = 0; i < kForwardingEntries; ++i) {
      auto* frame = new QGroupBox(QStringLiteral("转发配置%1").arg(i + 1), &w);
      // Object names count from 0, while the captions count from 1.
      frame->setObjectName(QStringLiteral("Frame(%1)").arg(i));
      auto* grid = new QGridLayout(frame);
      grid->addWidget(new QLabel(QStringLiteral("源"), frame), 0, 1);
      grid->addWidget(new QLabel(QStringLiteral("目的"), frame), 0, 2);
      const char* rows[] = {"协议", "接口", "地址", "端口"};
      for (int r = 0; r < 4; ++r) grid->addWidget(new QLabel(QString::fromUtf8(rows[r]), frame), r + 1, 0);
      // Both sides are appended in the same order, so index i in either list belongs to frame i.
      // The interface handlers depend on this.
      source.append(buildSide(*frame, *grid, 1, i, QStringLiteral("S")));
      destination.append(buildSide(*frame, *grid, 2, i, QStringLiteral("D")));
      frames->addWidget(frame, i / 4, i % 4);
    }

    // Form_Load: the counts with none selected; every entry on its defaults.
    for (int n = 0; n <= kForwardingEntries; ++n) cb_resendCount->addItem(QString::number(n));
    // With items "0" to "20" in order, index n stands for count n. Index -1 leaves the count unset
    // until a read or a choice.
    cb_resendCount->setCurrentIndex(-1);
    for (int i = 0; i < kForwardingEntries; ++i) {
      for (ForwardingSideControls* side : {&source[i], &destination[i]}) {
        side->protocol->addItems(forwardingProtocols());
        side->protocol->setCurrentIndex(0);
        side->interface->addItems(forwardingInterfaces());
        // Sets the interface through selectInterface so the Ethernet layout is applied at once.
        selectInterface(*side, 0);
        for (QLineEdit* box : side->ip) box->setText(QStringLiteral("0"));
        side->serialAddress->setText(QStringLiteral("0"));
        side->port->setText(QStringLiteral("0"));
      }
    }
  }

  void discard() override {
    // Drops the pointers and lists, so nothing from a discarded window is reached. load builds
    // them again.
    cb_resendCount = nullptr;
    source.clear();
    destination.clear();
  }

 private:
  ForwardingSideControls buildSide(QWidget& frame, QGridLayout& grid, int column, int i, const QString& suffix) {
    ForwardingSideControls side;
    const auto named = [&](QWidget* widget, const QString& name) {
      // Example: name "cb_protocol", suffix "S" and entry 3 give "cb_protocolS(3)".
      widget->setObjectName(QStringLiteral("%1%2(%3)").arg(name, suffix).arg(i));
      return widget;
    };
    side.protocol = new QComboBox(&frame);
    side.interface = new QComboBox(&frame);
    named(side.protocol, QStringLiteral("cb_protocol"));
    named(side.interface, QStringLiteral("cb_inf"));
    auto* address = new QWidget(&frame);
    auto* row = new QHBoxLayout(address);
    row->setContentsMargins(0, 0, 0, 0);
    for (int k = 0; k < 4; ++k) {
      side.ip[k] = new QLineEdit(address);
      // Example: for source box k=2 of entry 5 the name is "txt_ipS2(5)".
      side.ip[k]->setObjectName(QStringLiteral("txt_ip%1%2(%3)").arg(suffix).arg(k).arg(i));
      side.ip[k]->setFixedWidth(30);
      row->addWidget(side.ip[k]);
    }
    side.serialAddress = new QLineEdit(address);
    named(side.serialAddress, QStringLiteral("txt_serial"));
    row->addWidget(side.serialAddress);
    side.port = new QLineEdit(&frame);
    named(side.port, QStringLiteral("txt_port"));
    grid.addWidget(side.protocol, 1, column);
    grid.addWidget(side.interface, 2, column);
    grid.addWidget(address, 3, column);
    grid.addWidget(side.port, 4, column);
    // The suffix decides which list the interface handler looks in.
    const bool isSource = suffix == QStringLiteral("S");
    // The side is looked up by index when the signal fires, because `side` here is a local that is
    // copied into the list. This fires only on the operator's choice, so code that sets the index
    // applies the rule itself.
    QObject::connect(side.interface, &QComboBox::activated, &frame, [this, i, isSource] {
      ForwardingSideControls& s = isSource ? source[i] : destination[i];
      applyInterfaceRule(s);
    });
    return side;
  }

  // cb_infS_Click / cb_infD_Click: an Ethernet side shows its IP address
  // and an enabled port; any other shows the serial address, port disabled.
  static void applyInterfaceRule(ForwardingSideControls& side) {
    // Interface index 0 is the first item of forwardingInterfaces, the Ethernet entry.
    const bool ethernet = side.interface->currentIndex() == 0;
    for (QLineEdit* box : side.ip) box->setVisible(ethernet);
    side.serialAddress->setVisible(!ethernet);
    side.port->setEnabled(ethernet);
  }
  // Setting the index from code does not emit activated, so the visibility rule is applied here
  // directly.
  static void selectInterface(ForwardingSideControls& side, int index) {
    side.interface->setCurrentIndex(index);
    applyInterfaceRule(side);
  }

  static bool showSide(ForwardingSideControls& side, const ForwardingSide& value) {
    // Rejects any stored byte that has no item in its list, before any control of this side is
    // changed.
    if (value.protocol >= side.protocol->count() || value.interface >= side.interface->count()) return false;
    side.protocol->setCurrentIndex(value.protocol);
    selectInterface(side, value.interface);
    // Every address box is filled. The serial box gets the first byte as well, so whichever box is
    // visible shows the value.
    for (int k = 0; k < 4; ++k) side.ip[k]->setText(QString::number(value.address[k]));
    side.serialAddress->setText(QString::number(value.address[0]));
    side.port->setText(QString::number(value.port));
    return true;
  }

  static ForwardingSide sideFrom(const ForwardingSideControls& side) {
    ForwardingSide value;
    value.protocol = static_cast<uint8_t>(side.protocol->currentIndex());
    value.interface = static_cast<uint8_t>(side.interface->currentIndex());
    // The IP boxes are read even when hidden. For a serial side, byte 0 is then replaced by the
    // serial address. Example: IP boxes 10, 0, 0, 5 and serial 3 give {3, 0, 0, 5}.
    for (int k = 0; k < 4; ++k) value.address[k] = toByte(strictNumber(side.ip[k]->text()));
    if (value.interface != 0) value.address[0] = toByte(strictNumber(side.serialAddress->text()));
    // The port is read even when its box is disabled for a serial side.
    value.port = toInt16(strictNumber(side.port->text()));
    return value;
  }

  // The table of a read reply: over the serial port the whole 495-byte
  // frame, CRC-checked; over the network as many entries as its count names.
  std::optional<QByteArray> tableOf(Transport transport, const QByteArray& reply) const {
    // Over the serial port the frame is the 488-byte data plus 7, which is 495 bytes.
    if (transport == Transport::Serial)
      return replyBlock(transport, reply, 7 + kForwardingReadLength, kForwardingReadLength);
    // At least the header must be present before the count can be read.
    if (reply.size() >= kNetworkDataAt + kForwardingHeaderLength) {
      const int n = i16(reply, kNetworkDataAt);
      // A count outside 0..20 needs only the header; showReply reports it later. Example: n=2
      // needs 8 + 48 = 56 bytes after the data offset.
      const int needed = n >= 0 && n <= kForwardingEntries ? kForwardingHeaderLength + n * kForwardingEntryLength
                                                           : kForwardingHeaderLength;
      // The rest of the reply is returned from the data offset onward, which may be more than
      // needed.
      if (reply.size() >= kNetworkDataAt + needed) return reply.mid(kNetworkDataAt);
    }
    // Both kinds of too-short reply reach this point.
    setStatus(replyTooShortText());
    return std::nullopt;
  }

  // Created in the constructor and kept for the life of this page. unloadBoth closes it together
  // with this page.
  std::shared_ptr<SlaveForwardingPage> slavePage_;
  QComboBox* cb_resendCount = nullptr;
  QList<ForwardingSideControls> source;
  QList<ForwardingSideControls> destination;
};

}  // namespace

// The entry's open action reads the table. Its unload is replaced so that the slave map page
// closes as well.
WindowEntry makeForwardingPage(WindowContext& context) {
  auto page = std::make_shared<ForwardingPage>(context);
  ForwardingPage* p = page.get();
  WindowEntry entry = blockPageEntry(page, [p] { p->bt_readResend_Click(); });
  entry.unload = [p] { p->unloadBoth(); };
  return entry;
}

}  // namespace qlnf
