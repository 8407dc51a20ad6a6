// A page's "写入" (or the ZigBee page's "写入参数", or one of the conditioning
// board's write buttons) clicked while a read that feeds it is on the line:
// that read's reply, whenever it comes, carries the device's values from
// before the click. It ends the wait it ends but fills nothing, so the write
// sends what the operator typed and the page keeps showing it; the dropped
// reply is logged once. A read that brings more than the write's boxes (the
// board's standards table) is asked again beneath the write, so the page
// shows the device's whole table afterwards. A simulated device model
// answers on the fake platform: the reads with the blocks it holds, the
// writes by keeping them. Each row names the write and feeding read it
// covers (pageInFlightFeeds).
//
// Before any reply of the read its opening queued has reached a block page,
// the page shows its load step's values: a "写入" then, while that read is
// queued or awaited, queues nothing, tells the operator and logs one line,
// and the read goes on to show the device's block, which the next "写入"
// sends with the operator's change. A read that timed out leaves the write
// as it always was.
//
// The ZigBee write and the board's table and pair carry the block their
// click saw: a window closed, opened again or edited before the write goes
// out changes nothing it sends. A change of device closes those pages and
// ends the board's calibration; their writes send nothing of the device
// before, and none goes while communication is stopped. Every page, the
// block pages and the slave table too, stays refused after a change of
// device until a reply of the new device has been shown whole: a reply cut
// short, failing its CRC or holding a value the page cannot show lifts
// nothing, and once such replies are all that came and no read is on its
// way, the refusal says that the device's values could not be shown.
//
// The slave table's row writes, clicked while the line is busy, go out as
// clicked whatever happens to the table before they do, and a write dropped
// unsent or a change of device leaves nothing shown or sent as the device's
// that the device did not give.
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/backcolor.h"
#include "common/bytes.h"
#include "common/numbers.h"
#include "common/window_registry.h"
#include "e2e/pages/block_page_fixture.h"
#include "e2e/pages/page_windows.h"
#include "e2e/panels/feeding_coverage.h"
#include "e2e/panels/panel_fixture.h"
#include "e2e/window/network_window_fixture.h"
#include "link/device_operation.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "mainwindow/main_window.h"
#include "pages/block_page_window.h"
#include "pages/conditioning_board.h"
#include "pages/slave_page.h"
#include "pages/zigbee_page.h"
#include "panels/page_buttons.h"
#include "sim/device_model.h"
#include "sim/device_model_board.h"
#include "sim/sim_frame.h"
#include "support/fake_dialogs.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

// Where the read that fills the boxes is when the operator clicks the write.
enum class ReadAtClick {
  Answered,  // its reply came first: nothing is on the line
  Awaited,   // sent and still awaited; its reply comes after the click
  TimedOut,  // sent, its wait ended by the time-out; its reply comes late, after the click
};

QString droppedSerialLine(int code) {
  return QStringLiteral("写入操作员的值前发出的读请求（功能码%1）的应答已作废，未处理").arg(code);
}
QString droppedNetworkLine(const sim::NetRequest& read) {
  return QStringLiteral("写入操作员的值前发出的读请求（服务%1 项%2 索引%3）的应答已作废，未处理")
      .arg(read.service)
      .arg(read.item)
      .arg(read.index);
}
// Any reply dropped as superseded, whatever superseded it.
const QString kAnyDroppedReply = QStringLiteral("的应答已作废");

// ---------------------------------------------------------------- the pages' blocks

// What the device holds (the read's block) and what the write must carry:
// the same block with the one value the operator typed. Every other byte
// goes back as it was read.
QByteArray controlHeld() {
  QByteArray b(242, '\0');
  put8(b, 0, 1);
  put8(b, 2, 0x5A);
  for (int k = 0; k < 10; ++k) put8(b, 4 + k, static_cast<uint8_t>(0x10 + k));
  for (int k = 0; k < 8; ++k) put8(b, 16 + k, static_cast<uint8_t>(0xF0 + k));
  put32(b, 24, 12);
  put16(b, 30, 5);  // run delay: the operator's box
  for (int i = 0; i < 16; ++i) put32(b, 116 + 4 * i, static_cast<uint32_t>(100 + i));
  put16(b, 184, 0xFFFF);
  put16(b, 206, 5);
  put8(b, 216, 0x21);
  put16(b, 230, 3);
  return b;
}
QByteArray controlTyped() {
  QByteArray b = controlHeld();
  put16(b, 30, 300);
  return b;
}

QByteArray smHeld() {
  QByteArray b(512, '\0');
  put32(b, 0, 0xFFFFFFFF);
  put32(b, 4, 77);  // SMD258: the operator's box
  put32(b, 508, 123456);
  return b;
}
QByteArray smTyped() {
  QByteArray b = smHeld();
  put32(b, 4, static_cast<uint32_t>(-5));
  return b;
}

// One entry: a serial source (address 9, port 40000 stored as -25536) to an
// Ethernet destination 192.168.0.7:502.
QByteArray forwardingHeld() {
  QByteArray b(488, '\0');
  put16(b, 0, 1);
  putBytes(b, 8, QByteArray::fromHex("05 02 00 00 09 01 02 03 40 9C 00 00 01 00 00 00 C0 A8 00 07 F6 01 00 00"));
  return b;
}
QByteArray forwardingTyped() {
  QByteArray b = forwardingHeld().left(8 + 24);  // the write carries the entries the count names
  put16(b, 28, 8080);                             // the destination's port
  return b;
}

QByteArray redundancyHeld() {
  QByteArray b(220, '\0');
  put8(b, 0, 2);
  put32(b, 4, 0x00000001);
  put8(b, 16 + 12 * 3, 0x0B);
  put16(b, 16 + 12 * 3 + 2, 0xFFFF);  // slave 3's error count: the operator's box
  put8(b, 209, 0x0A);
  return b;
}
QByteArray redundancyTyped() {
  QByteArray b = redundancyHeld();
  put16(b, 16 + 12 * 3 + 2, 12);
  return b;
}

QByteArray slaveMapHeld() {
  QByteArray b(64, '\0');
  put16(b, 0, 65535);
  put16(b, 2, 3);
  put16(b, 4, 10);  // slave 1's start: the operator's box
  put16(b, 6, 20);
  return b;
}
QByteArray slaveMapTyped() {
  QByteArray b = slaveMapHeld();
  put16(b, 4, 200);
  return b;
}

// One block page as the operator reaches it, and its read and write on
// either transport.
struct InFlightPage {
  WindowId entry;  // the main window's button, which opens `opener` with its read
  const char* opener;
  const char* via;  // the button on `opener` that opens `form` with its read; null: `form` is `opener`
  const char* form;
  const char* readButton;   // "读取"
  const char* writeButton;  // "写入"
  const char* box;          // the box the operator types into
  const char* typed;
  QByteArray (*held)();     // what the device holds: the read's block
  QByteArray (*written)();  // what the write carries
  uint8_t readCode, writeCode;           // serial function codes
  uint16_t service, readKey, writeItem;  // network; the read's key is its item (service 107: its index)
  int16_t readNumber, writeNumber;       // the catalogue's, the same in both sets
};

const InFlightPage kControlInFlight{WindowId::ControlPage, "Form_Ctrl", nullptr, "Form_Ctrl",
                                    "bt_readCtrl", "bt_writeCtrl", "txt_delayTime", "300",
                                    controlHeld, controlTyped, 75, 76, 11008, 0, 0, 66, 67};
const InFlightPage kSmInFlight{WindowId::SmAreaPage, "Form_SM", nullptr, "Form_SM", "bt_readSM", "bt_writeSM",
                               "txt_sm(1)", "-5", smHeld, smTyped, 73, 74, 107, 256, 257, 68, 69};
const InFlightPage kForwardingInFlight{WindowId::ForwardingPage, "Form_Resend", nullptr, "Form_Resend",
                                       "bt_readResend", "bt_writeResend", "txt_portD(0)", "8080",
                                       forwardingHeld, forwardingTyped, 68, 69, 14000, 4, 6, 70, 71};
const InFlightPage kRedundancyInFlight{WindowId::RedundancyPage, "Form_Rongyu", nullptr, "Form_Rongyu",
                                       "bt_readRongyu", "bt_writeRongyu", "txt_maxError(3)", "12",
                                       redundancyHeld, redundancyTyped, 70, 71, 15000, 0, 0, 73, 74};
const InFlightPage kSlaveMapInFlight{WindowId::ForwardingPage, "Form_Resend", "bt_resendSlave", "Form_Resend_Slave",
                                     "bt_readSlave", "bt_writeSlave", "txt_start(1)", "200",
                                     slaveMapHeld, slaveMapTyped, 66, 67, 14000, 3, 5, 77, 78};

struct InFlightRow {
  const char* name;
  const InFlightPage* page;
  ReadAtClick read;
};
void PrintTo(const InFlightRow& row, std::ostream* os) { *os << row.name; }

// Each page with its read awaited; one with nothing on the line, whose write
// must be the same bytes; one whose read timed out before the click.
const std::vector<InFlightRow> kInFlightRows{
    {"ControlNothingOnTheLine", &kControlInFlight, ReadAtClick::Answered},
    {"ControlReadAwaited", &kControlInFlight, ReadAtClick::Awaited},
    {"SmAreaReadAwaited", &kSmInFlight, ReadAtClick::Awaited},
    {"ForwardingReadAwaited", &kForwardingInFlight, ReadAtClick::Awaited},
    {"RedundancyReadTimedOut", &kRedundancyInFlight, ReadAtClick::TimedOut},
    {"SlaveMapReadAwaited", &kSlaveMapInFlight, ReadAtClick::Awaited},
};

std::string inFlightRowName(const ::testing::TestParamInfo<InFlightRow>& info) { return info.param.name; }

// The page's write and the read that feeds it, by their numbers in the set.
CoveredFeed pagePair(Transport transport, const InFlightPage& p) { return {transport, p.writeNumber, p.readNumber}; }

// What a row covers: the page's write clicked with the read that feeds it on
// the line, over each transport (both run every row). A row whose read has
// answered before the click covers nothing.
std::vector<CoveredFeed> coveredBy(const InFlightRow& row) {
  if (row.read == ReadAtClick::Answered) return {};
  return {pagePair(Transport::Serial, *row.page), pagePair(Transport::Network, *row.page)};
}

// The catalogue's rows behind what a row sends: the pair it says it covers
// is the pair that went over the line.
void expectSerialPair(const CoveredFeed& feed, uint8_t readCode, uint8_t writeCode) {
  const DeviceOperation* read = findSerialReply(readCode);
  const DeviceOperation* write = findCommand(Transport::Serial, feed.write);
  ASSERT_NE(read, nullptr);
  ASSERT_TRUE(write && write->pageWrite);
  EXPECT_EQ(read->number, feed.read);
  EXPECT_EQ(write->pageWrite->code, writeCode);
}
void expectNetworkPair(const CoveredFeed& feed, const sim::NetRequest& read, uint16_t service, uint16_t writeItem) {
  const DeviceOperation* row = findNetworkReply(NetKind::Read, read.service, read.item, read.index);
  const DeviceOperation* write = findCommand(Transport::Network, feed.write);
  ASSERT_NE(row, nullptr);
  ASSERT_NE(write, nullptr);
  EXPECT_EQ(row->number, feed.read);
  EXPECT_EQ(write->service, service);
  EXPECT_EQ(write->item, writeItem);
}

QPushButton* pageButton(const char* form, const char* name) {
  QWidget* w = pageWindow(form);
  return w ? w->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
}

// The page opened as the main window's button opens it (its read, then its
// show), its opening read next on the stack; a page opened from another
// one's button has that one's read answered first. `answerTop` answers the
// top command as the device.
void openPageWithOpeningRead(const WindowRegistry& windows, const std::function<void()>& answerTop,
                             const InFlightPage& p) {
  const WindowEntry& entry = windows[p.entry];
  entry.read();
  entry.show();
  if (p.via) {
    answerTop();
    QPushButton* via = pageButton(p.opener, p.via);
    ASSERT_NE(via, nullptr);
    via->click();
  }
}

// The page opened and filled by the device's reply, its "读取" clicked: the
// read is next on the stack.
void openPageWithReadQueued(const WindowRegistry& windows, const std::function<void()>& answerTop,
                            const InFlightPage& p) {
  openPageWithOpeningRead(windows, answerTop, p);
  answerTop();
  QPushButton* read = pageButton(p.form, p.readButton);
  ASSERT_NE(read, nullptr);
  read->click();
}
QLineEdit* pageBox(const char* form, const char* name) {
  QWidget* w = pageWindow(form);
  return w ? w->findChild<QLineEdit*>(QLatin1String(name)) : nullptr;
}

// ---------------------------------------------------------------- serial line

class SerialWritesInFlight : public BlockPageTest {
 protected:
  // Runs the top command; the frame it wrote, empty when none.
  QByteArray sendTop() {
    const qsizetype before = port->written.size();
    tick();
    return port->written.size() > before ? port->written.back() : QByteArray();
  }
  static int codeOf(const QByteArray& frame) { return frame.size() > 2 ? static_cast<uint8_t>(frame[2]) : -1; }
  // What the device answers to `frame`, as it is now.
  QByteArray deviceReply(const QByteArray& frame) {
    return simDevice.serialReplyPayload(codeOf(frame), serialPayload(frame)).value_or(QByteArray());
  }
  // Runs the top command and lets the device answer it.
  void answerTop() {
    const QByteArray frame = sendTop();
    if (!frame.isEmpty()) reply(static_cast<uint8_t>(codeOf(frame)), deviceReply(frame));
    if (waiting()) timeOut();
  }

  // The read on top of the stack goes out and, as `at` says, is answered or
  // left awaited or timed out; then the operator types and clicks
  // (`operatorsClick`); the read's reply, when it has not come, comes with
  // what the device held when it was sent; and the stack runs to its end.
  // The payloads of the frames of `writeCode` sent from the click on.
  QList<QByteArray> clickWithReadOnTheLine(ReadAtClick at, uint8_t readCode, uint8_t writeCode,
                                           const std::function<void()>& operatorsClick) {
    const QByteArray read = sendTop();
    EXPECT_EQ(codeOf(read), readCode);
    const QByteArray held = deviceReply(read);
    if (at == ReadAtClick::Answered) reply(readCode, held);
    if (at == ReadAtClick::TimedOut) timeOut();
    EXPECT_EQ(waiting(), at == ReadAtClick::Awaited);
    const qsizetype clicked = port->written.size();
    operatorsClick();
    if (at != ReadAtClick::Answered) {
      reply(readCode, held);
      EXPECT_FALSE(waiting());  // the reply ended the wait it ended
    }
    runStack();
    return writesSince(clicked, writeCode);
  }
  // Runs the stack down to the poll, the device answering.
  void runStack() {
    for (int n = 0; n < 10 && pagePort().commandStackTop() > 0; ++n) answerTop();
    EXPECT_EQ(pagePort().commandStackTop(), 0);
  }
  // A reply of `code` whose frame ends after `payload`, a right CRC at its
  // end: the port takes it as it is, waiting for no more bytes.
  void replyCutShort(uint8_t code, const QByteArray& payload) {
    port->setReceiveThreshold(static_cast<int>(payload.size()) + 7);
    reply(code, payload);
  }
  // The payloads of the frames of `writeCode` written from frame `from` on.
  QList<QByteArray> writesSince(qsizetype from, uint8_t writeCode) const {
    QList<QByteArray> writes;
    for (const QByteArray& frame : port->written.mid(from))
      if (codeOf(frame) == writeCode) writes << serialPayload(frame);
    return writes;
  }

  sim::DeviceModel simDevice;
};

class SerialPageWriteInFlight : public SerialWritesInFlight, public ::testing::WithParamInterface<InFlightRow> {
 protected:
  // The page opened and filled by the device's reply, its "读取" clicked:
  // the read is next on the stack.
  void openWithReadQueued(const InFlightPage& p) {
    openPageWithReadQueued(form.root().windows(), [this] { answerTop(); }, p);
  }
};

TEST_P(SerialPageWriteInFlight, TheWriteSendsAndThePageKeepsWhatTheOperatorTyped) {
  const InFlightRow& row = GetParam();
  const InFlightPage& p = *row.page;
  simDevice.serialStore[p.readCode] = p.held();
  openWithReadQueued(p);
  QLineEdit* box = pageBox(p.form, p.box);
  QPushButton* write = pageButton(p.form, p.writeButton);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(write, nullptr);
  const QString typed = QString::fromUtf8(p.typed);
  ASSERT_NE(box->text(), typed);

  expectSerialPair(pagePair(Transport::Serial, p), p.readCode, p.writeCode);
  const QList<QByteArray> writes = clickWithReadOnTheLine(row.read, p.readCode, p.writeCode, [&] {
    box->setText(typed);
    write->click();
  });
  EXPECT_EQ(writes, QList<QByteArray>{p.written()});
  EXPECT_EQ(box->text(), typed);
  const int dropped = row.read == ReadAtClick::Answered ? 0 : 1;
  EXPECT_EQ(logCount(droppedSerialLine(p.readCode)), dropped) << qPrintable(logText());
  EXPECT_EQ(logCount(kAnyDroppedReply), dropped);
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(BlockPages, SerialPageWriteInFlight, ::testing::ValuesIn(kInFlightRows), inFlightRowName);

// ---------------------------------------------------------------- the conditioning board

class BoardWriteInFlight;

struct BoardInFlightRow {
  const char* name;
  ReadAtClick read;
  uint8_t readCode, writeCode;
  // Opens the page, answers the reads before, and leaves the read of
  // `readCode` next on the stack.
  std::function<void(BoardWriteInFlight&)> queueRead;
  std::function<QList<QLineEdit*>(Form_ELAdjust&)> boxes;  // what the operator types into
  QStringList typed;
  std::function<void(Form_ELAdjust&)> click;
  std::function<QByteArray()> written;  // the write's payload
  // The table the page shows once the stack has run, and what it shows there.
  std::function<QList<QLineEdit*>(Form_ELAdjust&)> table;
  std::function<QStringList()> shown;
  // The write and the read on the line at the click; the board's codes are
  // its rows' numbers.
  CoveredFeed covers() const { return {Transport::Serial, writeCode, readCode}; }
};
void PrintTo(const BoardInFlightRow& row, std::ostream* os) { *os << row.name; }

// The device's standards and calibration items before the operator's write.
float boardStandardHeld(int i) { return static_cast<float>(i) + 0.5F; }
int32_t boardItemHeld(int i) { return i < 30 ? 100 + i : i; }

// The calibration table the operator writes: the device's with item 5 typed
// as 77; and what its boxes show.
constexpr int kTypedItem = 5;
QByteArray boardTableTyped() {
  QByteArray table(156, '\0');
  for (int i = 0; i < 30; ++i)
    put16(table, 2 * i, static_cast<uint16_t>(i == kTypedItem ? 77 : boardItemHeld(i)));
  for (int j = 0; j < 24; ++j) put32(table, 60 + 4 * j, static_cast<uint32_t>(boardItemHeld(30 + j)));
  return table;
}
QStringList boardItemsTyped() {
  QStringList items;
  for (int i = 0; i < 54; ++i) items << QString::number(i == kTypedItem ? 77 : boardItemHeld(i));
  return items;
}
// The standards table after pair 3 was set to 12.5 and -3.25.
QStringList boardStandardsAfterPair3() {
  QStringList standards;
  for (int i = 0; i < 30; ++i) standards << numTextSingle(boardStandardHeld(i));
  standards[6] = QStringLiteral("12.5");
  standards[7] = QStringLiteral("-3.25");
  return standards;
}

// A type-23 device with the board, holding its standards and items as
// before the operator's write.
class SerialBoardWrites : public SerialWritesInFlight {
 public:
  void SetUp() override {
    SerialWritesInFlight::SetUp();
    device.SysInfo.DeviceTypeCode = 23;
    simDevice.sysInfo.deviceType = 23;
    board = sim::addConditioningBoard(simDevice);
    for (int i = 0; i < 30; ++i) board->standards[i] = boardStandardHeld(i);
    for (int i = 0; i < 54; ++i) board->items[i] = boardItemHeld(i);
  }
  ConditioningBoard& page() {
    return *std::static_pointer_cast<ConditioningBoard>(form.root().windows()[WindowId::ConditioningBoard].window);
  }
  // Shows the page; its load queues the standards read.
  Form_ELAdjust& show() {
    form.root().windows()[WindowId::ConditioningBoard].show();
    return *page().form();
  }
  // The rows' steps answer the reads before theirs.
  using SerialWritesInFlight::answerTop;

  std::shared_ptr<sim::ConditioningBoard> board;
};

class BoardWriteInFlight : public SerialBoardWrites, public ::testing::WithParamInterface<BoardInFlightRow> {};

// The standards' read that the load queued, voided by "设置标定", is asked
// again beneath it: the whole table, not only the pair, shows the device's
// standards after the write. The table's own read voided by "写所有校准值"
// is not asked again (it brings only the boxes the write sent), nor is the
// running calibration's read that the board's poll queued.
std::vector<BoardInFlightRow> boardInFlightRows() {
  const auto items = [](Form_ELAdjust& f) { return f.txtAdjust; };
  const auto typedItem = [](Form_ELAdjust& f) { return QList<QLineEdit*>{f.txtAdjust[kTypedItem]}; };
  const auto writeAll = [](Form_ELAdjust& f) { f.btWriteAll->click(); };
  // The standards, then the table into the boxes.
  const auto tableRead = [](BoardWriteInFlight& t) -> Form_ELAdjust& {
    Form_ELAdjust& f = t.show();
    t.answerTop();
    f.btReadAll->click();
    t.answerTop();
    return f;
  };
  return {
      {"StandardPairWhileTheLoadsReadIsAwaited", ReadAtClick::Awaited, 88, 87,
       [](BoardWriteInFlight& t) { t.show(); },
       [](Form_ELAdjust& f) { return QList<QLineEdit*>{f.txtBD[6], f.txtBD[7]}; },
       {QStringLiteral("12.5"), QStringLiteral("-3.25")},
       [](Form_ELAdjust& f) { f.btWriteBD[3]->click(); },
       // the pair counted from 1, then its two singles
       [] { return QByteArray("\x04\x00\x00\x48\x41\x00\x00\x50\xC0", 9); },
       [](Form_ELAdjust& f) { return f.txtBD; }, boardStandardsAfterPair3},
      {"CalibrationTableWhileItsReadTimedOut", ReadAtClick::TimedOut, 84, 85,
       [tableRead](BoardWriteInFlight& t) { tableRead(t).btReadAll->click(); }, typedItem,
       {QStringLiteral("77")}, writeAll, boardTableTyped, items, boardItemsTyped},
      {"CalibrationTableWhileTheRunningValuesReadIsAwaited", ReadAtClick::Awaited, 82, 85,
       [tableRead](BoardWriteInFlight& t) {
         tableRead(t).btCmd[kTypedItem]->click();
         t.answerTop();            // the board calibrates the item
         t.page().Timer1_Timer();  // and its poll queues the read of the item's running value
       },
       typedItem, {QStringLiteral("77")}, writeAll, boardTableTyped, items, boardItemsTyped},
  };
}

TEST_P(BoardWriteInFlight, TheWriteSendsAndTheBoxesKeepWhatTheOperatorTyped) {
  const BoardInFlightRow& row = GetParam();
  expectSerialPair(row.covers(), row.readCode, row.writeCode);
  row.queueRead(*this);
  Form_ELAdjust& f = *page().form();
  const QList<QLineEdit*> boxes = row.boxes(f);
  for (qsizetype i = 0; i < boxes.size(); ++i) ASSERT_NE(boxes[i]->text(), row.typed[i]);

  const QList<QByteArray> writes = clickWithReadOnTheLine(row.read, row.readCode, row.writeCode, [&] {
    for (qsizetype i = 0; i < boxes.size(); ++i) boxes[i]->setText(row.typed[i]);
    row.click(f);
  });
  EXPECT_EQ(writes, QList<QByteArray>{row.written()});
  for (qsizetype i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->text(), row.typed[i]);
  QStringList shown;
  for (const QLineEdit* box : row.table(f)) shown << box->text();
  EXPECT_EQ(shown, row.shown());
  EXPECT_EQ(logCount(droppedSerialLine(row.readCode)), 1) << qPrintable(logText());
  EXPECT_EQ(logCount(kAnyDroppedReply), 1);
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Board, BoardWriteInFlight, ::testing::ValuesIn(boardInFlightRows()),
                         [](const ::testing::TestParamInfo<BoardInFlightRow>& info) { return info.param.name; });

// ---------------------------------------------------------------- the ZigBee page

// The ZigBee page's write buttons work only once a read's reply has shown
// the parameters, so the read on the line at its "写入参数" is a second
// "读取参数". The click moves the page's values into the ZigBee variables,
// which the write is built from and the read's reply fills.
constexpr CoveredFeed kZigbeeSerialPair{Transport::Serial, 64, 57};
constexpr CoveredFeed kZigbeeNetworkPair{Transport::Network, 177, 176};

// The device number the operator types, and the block the device holds
// with it.
const QString kZigbeeTypedNumber = QStringLiteral("258");
QByteArray zigbeeTyped(QByteArray held) {
  put16(held, 2, 258);
  return held;
}

// The page as ShowZigBeeForm opens it (shown, then its read), filled by the
// reply `answerTop` brings, its "读取参数" clicked again: that read is next on
// the stack.
ZigBee& openZigbeeWithSecondRead(const WindowRegistry& windows, const std::function<void()>& answerTop) {
  const WindowEntry& entry = windows[WindowId::ZigBeePage];
  entry.show();
  entry.read();
  answerTop();
  auto& page = *static_cast<ZigBee*>(entry.window.get());
  EXPECT_TRUE(page.Cmd_WritezParam->isEnabled());
  EXPECT_NE(page.Text_DNO->text(), kZigbeeTypedNumber);
  page.Cmd_ReadzParam->click();
  return page;
}
void typeAndWriteZigbee(ZigBee& page) {
  page.Text_DNO->setText(kZigbeeTypedNumber);
  page.Cmd_WritezParam->click();
}

using SerialZigBeeWriteInFlight = SerialWritesInFlight;

TEST_F(SerialZigBeeWriteInFlight, TheWriteSendsTheOperatorsParametersWhileASecondReadIsAwaited) {
  expectSerialPair(kZigbeeSerialPair, 57, 64);
  const QByteArray typed = zigbeeTyped(simDevice.zigbeeBlock);
  ZigBee& page = openZigbeeWithSecondRead(form.root().windows(), [this] { answerTop(); });
  const QList<QByteArray> writes =
      clickWithReadOnTheLine(ReadAtClick::Awaited, 57, 64, [&] { typeAndWriteZigbee(page); });
  EXPECT_EQ(writes, QList<QByteArray>{typed});
  EXPECT_EQ(simDevice.zigbeeBlock, typed);
  EXPECT_EQ(page.Text_DNO->text(), kZigbeeTypedNumber);
  EXPECT_EQ(logCount(droppedSerialLine(57)), 1) << qPrintable(logText());
  EXPECT_EQ(logCount(kAnyDroppedReply), 1);
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList());
}

// ---------------------------------------------------------------- the window before the write goes out

// What becomes of the page's window between the write's click, made while a
// read is on the line, and the write going out. The write carries what the
// click saw: a window closed, opened again or edited again before it goes
// sends nothing else, and shows no box.
enum class AfterTheClick {
  ClosedAndOpenedAgain,  // as the operator opens it, with the read that shows the device's values
  Closed,
  EditedAgain,  // the operator types another value into the page, not clicked
};

class SerialWriteOutlivesItsWindow;

// A write of the ZigBee page or the board as the operator makes it.
struct SerialPageWrite {
  uint8_t readCode;   // the read on the line at the click
  uint8_t writeCode;  // the write
  uint8_t showCode;   // the read that shows the device's values in the page opened again
  using Step = std::function<void(SerialWriteOutlivesItsWindow&)>;
  using Values = std::function<QStringList(SerialWriteOutlivesItsWindow&)>;
  Step open;  // the page filled from the device, the read of `readCode` next on the stack
  Step click;
  Step close;
  Step reopen;
  Step editAgain;
  std::function<QByteArray(SerialWriteOutlivesItsWindow&)> written;  // the click's block
  // The values the operator typed, as the device holds them and as the page
  // shows them, and those typed.
  Values deviceHolds;
  Values pageShows;
  std::function<QStringList()> typed;
};

struct OutlivingRow {
  const char* name;
  const SerialPageWrite* write;
  AfterTheClick after;
};
void PrintTo(const OutlivingRow& row, std::ostream* os) { *os << row.name; }

QStringList boxTexts(const QList<QLineEdit*>& boxes) {
  QStringList texts;
  for (const QLineEdit* box : boxes) texts << box->text();
  return texts;
}

class SerialWriteOutlivesItsWindow : public SerialBoardWrites, public ::testing::WithParamInterface<OutlivingRow> {
 public:
  const WindowEntry& zigbeeEntry() { return form.root().windows()[WindowId::ZigBeePage]; }
  ZigBee& zigbee() { return *static_cast<ZigBee*>(zigbeeEntry().window.get()); }
  Form_ELAdjust& boardForm() { return *page().form(); }
  const QByteArray& zigbeeKept() const { return simDevice.zigbeeBlock; }
  // The frame of `code` last written from frame `from` on; -1: none.
  qsizetype lastFrame(uint8_t code, qsizetype from = 0) const {
    for (qsizetype i = port->written.size() - 1; i >= from; --i)
      if (codeOf(port->written[i]) == code) return i;
    return -1;
  }

  const QByteArray zigbeeHeld = simDevice.zigbeeBlock;
};

const SerialPageWrite kZigbeeSerialWrite{
    57,
    64,
    57,
    [](auto& t) { openZigbeeWithSecondRead(t.form.root().windows(), [&t] { t.answerTop(); }); },
    [](auto& t) { typeAndWriteZigbee(t.zigbee()); },
    [](auto& t) { t.zigbee().close(); },
    // ShowZigBeeForm: shown, then its read.
    [](auto& t) {
      t.zigbeeEntry().show();
      t.zigbeeEntry().read();
    },
    // The chain address goes into the ZigBee variables as it is typed.
    [](auto& t) { t.zigbee().Text_ChainAddr->setText(QStringLiteral("9")); },
    [](auto& t) { return zigbeeTyped(t.zigbeeHeld); },
    [](auto& t) {
      const QByteArray& held = t.zigbeeKept();
      return QStringList{QString::number(u16(held, 2)), QString::number(u8(held, 25))};
    },
    [](auto& t) { return QStringList{t.zigbee().Text_DNO->text(), t.zigbee().Text_ChainAddr->text()}; },
    [] { return QStringList{kZigbeeTypedNumber, QStringLiteral("7")}; },
};

const SerialPageWrite kBoardTableWrite{
    84,
    85,
    84,
    // The standards, the table into the boxes, then "读所有校准值" again.
    [](auto& t) {
      Form_ELAdjust& f = t.show();
      t.answerTop();
      f.btReadAll->click();
      t.answerTop();
      f.btReadAll->click();
    },
    [](auto& t) {
      t.boardForm().txtAdjust[kTypedItem]->setText(QStringLiteral("77"));
      t.boardForm().btWriteAll->click();
    },
    [](auto& t) { t.page().unload(); },
    // Its load reads the standards; "读所有校准值" shows the table.
    [](auto& t) { t.show().btReadAll->click(); },
    [](auto& t) { t.boardForm().txtAdjust[kTypedItem]->setText(QStringLiteral("99")); },
    [](auto&) { return boardTableTyped(); },
    [](auto& t) {
      QStringList items;
      for (const int32_t item : t.board->items) items << QString::number(item);
      return items;
    },
    [](auto& t) { return boxTexts(t.boardForm().txtAdjust); },
    boardItemsTyped,
};

const SerialPageWrite kBoardPairWrite{
    88,
    87,
    88,
    [](auto& t) { t.show(); },
    [](auto& t) {
      t.boardForm().txtBD[6]->setText(QStringLiteral("12.5"));
      t.boardForm().txtBD[7]->setText(QStringLiteral("-3.25"));
      t.boardForm().btWriteBD[3]->click();
    },
    [](auto& t) { t.page().unload(); },
    // Its load reads the standards.
    [](auto& t) { t.show(); },
    [](auto& t) { t.boardForm().txtBD[7]->setText(QStringLiteral("1")); },
    [](auto&) { return QByteArray("\x04\x00\x00\x48\x41\x00\x00\x50\xC0", 9); },
    [](auto& t) {
      QStringList standards;
      for (const float standard : t.board->standards) standards << numTextSingle(standard);
      return standards;
    },
    [](auto& t) { return boxTexts(t.boardForm().txtBD); },
    boardStandardsAfterPair3,
};

const std::vector<OutlivingRow> kOutlivingRows{
    {"ZigBeeClosedAndOpenedAgain", &kZigbeeSerialWrite, AfterTheClick::ClosedAndOpenedAgain},
    {"ZigBeeClosed", &kZigbeeSerialWrite, AfterTheClick::Closed},
    {"ZigBeeChainAddressTypedAgain", &kZigbeeSerialWrite, AfterTheClick::EditedAgain},
    {"BoardTableClosedAndOpenedAgain", &kBoardTableWrite, AfterTheClick::ClosedAndOpenedAgain},
    {"BoardTableClosed", &kBoardTableWrite, AfterTheClick::Closed},
    {"BoardTableItemTypedAgain", &kBoardTableWrite, AfterTheClick::EditedAgain},
    {"BoardPairClosedAndOpenedAgain", &kBoardPairWrite, AfterTheClick::ClosedAndOpenedAgain},
    {"BoardPairClosed", &kBoardPairWrite, AfterTheClick::Closed},
    {"BoardPairStandardTypedAgain", &kBoardPairWrite, AfterTheClick::EditedAgain},
};

TEST_P(SerialWriteOutlivesItsWindow, TheWriteSendsWhatItsClickSaw) {
  const OutlivingRow& row = GetParam();
  const SerialPageWrite& w = *row.write;
  w.open(*this);
  const qsizetype from = port->written.size();
  const QList<QByteArray> writes = clickWithReadOnTheLine(ReadAtClick::Awaited, w.readCode, w.writeCode, [&] {
    w.click(*this);
    if (row.after == AfterTheClick::EditedAgain) return w.editAgain(*this);
    w.close(*this);
    if (row.after == AfterTheClick::ClosedAndOpenedAgain) w.reopen(*this);
  });
  EXPECT_EQ(writes, QList<QByteArray>{w.written(*this)});
  EXPECT_EQ(w.deviceHolds(*this), w.typed());
  if (row.after == AfterTheClick::ClosedAndOpenedAgain) {
    // The read of the page opened again went beneath the waiting write, and
    // shows what it wrote.
    EXPECT_LT(lastFrame(w.writeCode, from), lastFrame(w.showCode, from));
    EXPECT_EQ(w.pageShows(*this), w.typed());
  }
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Pages, SerialWriteOutlivesItsWindow, ::testing::ValuesIn(kOutlivingRows),
                         [](const ::testing::TestParamInfo<OutlivingRow>& info) { return info.param.name; });

// ---------------------------------------------------------------- a change of device

// Another device's ZigBee parameters: each field differs from the first's.
QByteArray otherZigbeeBlock() {
  QByteArray b(34, '\0');
  put8(b, 0, 2);
  put8(b, 1, 0);
  put16(b, 2, 3003);
  put32(b, 4, 0x00100000);  // channel 20
  for (int k = 0; k < 8; ++k) {
    put8(b, 8 + k, static_cast<uint8_t>(0x60 + k));
    put8(b, 16 + k, static_cast<uint8_t>(0x70 + k));
  }
  put8(b, 24, 2);
  put8(b, 25, 3);
  put16(b, 26, 200);
  put16(b, 28, 300);
  put16(b, 30, 1000);
  put16(b, 32, 30);
  return b;
}

// The pages as the operator left them on one device when communication
// stops and starts with another on the port: nothing shown or held for the
// first reaches the second, and a write that would have sent it is refused
// with the reason.
class SerialDeviceChange : public SerialBoardWrites {
 public:
  const WindowEntry& entry(WindowId id) { return form.root().windows()[id]; }
  ZigBee& zigbee() { return *static_cast<ZigBee*>(entry(WindowId::ZigBeePage).window.get()); }
  // "停止通信"; `becomeOther` makes the model the device now on the port;
  // "通信开始", the device answering the start's reads.
  void changeDevice(const std::function<void()>& becomeOther) {
    form->cmdStop_Click();
    becomeOther();
    form->StartRun_Click();
    ASSERT_TRUE(port->isOpen());
    for (int n = 0; n < 40 && pagePort().commandStackTop() > 0; ++n) answerTop();
    ASSERT_EQ(pagePort().commandStackTop(), 0);
    changedAt = port->written.size();
  }
  // The codes of the frames written since the change.
  QList<int> codesSinceTheChange() const {
    QList<int> codes;
    for (const QByteArray& frame : port->written.mid(changedAt)) codes << codeOf(frame);
    return codes;
  }

  qsizetype changedAt = 0;
};

TEST_F(SerialDeviceChange, TheZigBeePageClosesAndWritesOnlyWhatTheNewDeviceShowed) {
  const WindowEntry& page = entry(WindowId::ZigBeePage);
  page.show();
  page.read();
  answerTop();
  ZigBee& z = zigbee();
  ASSERT_TRUE(z.Cmd_WritezParam->isEnabled());
  z.Text_DNO->setText(kZigbeeTypedNumber);  // an edit of the first device's, not written

  const QByteArray other = otherZigbeeBlock();
  changeDevice([&] { simDevice.zigbeeBlock = other; });
  EXPECT_FALSE(z.isVisible());
  EXPECT_EQ(z.Text_DNO->text(), QString());
  for (const QPushButton* button : {z.Cmd_WritezParam, z.Cmd_Advance}) EXPECT_FALSE(button->isEnabled());
  // The buttons are off; the write's handler itself refuses too.
  z.Cmd_WritezParam_Click();
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList{blockNotReadText()});
  EXPECT_EQ(logCount(blockNotReadText()), 1);
  EXPECT_EQ(pagePort().commandStackTop(), 0);

  // Opened again, the new device answers with a logic no list entry stands
  // for: the page shows none of it, and its write stays refused.
  QByteArray unshown = other;
  put8(unshown, 0, 3);
  simDevice.zigbeeBlock = unshown;
  page.show();
  page.read();
  answerTop();
  EXPECT_EQ(status(), QStringLiteral("读取的zigbee参数无法显示：设备逻辑为3"));
  EXPECT_EQ(z.Text_DNO->text(), QString());
  for (const QPushButton* button : {z.Cmd_WritezParam, z.Cmd_Advance}) EXPECT_FALSE(button->isEnabled());
  z.Cmd_WritezParam_Click();
  EXPECT_EQ(platform.fakeDialogs().texts(), (QStringList{blockNotReadText(), blockNotReadText()}));
  EXPECT_EQ(logCount(blockNotReadText()), 2);
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  simDevice.zigbeeBlock = other;

  // Opened again: the new device's parameters, written back as they are.
  page.show();
  page.read();
  answerTop();
  EXPECT_EQ(z.Text_DNO->text(), QStringLiteral("3003"));
  z.Cmd_WritezParam->click();
  runStack();
  EXPECT_EQ(writesSince(changedAt, 64), QList<QByteArray>{other});
  EXPECT_EQ(simDevice.zigbeeBlock, other);
}

// The second device's board: its standards and items, none the first's.
float otherStandard(int i) { return static_cast<float>(i) + 100.25F; }
int32_t otherItem(int i) { return i < 30 ? -200 - i : 200 - i; }

// A calibration the board ran or was to run on the first device ends with
// it: its polls stop, and no start, stop or read of it goes to the second.
struct BoardCalibration {
  const char* name;
  std::function<void(SerialDeviceChange&, Form_ELAdjust&)> start;
};
void PrintTo(const BoardCalibration& row, std::ostream* os) { *os << row.name; }

class BoardCalibrationOnADeviceChange : public SerialDeviceChange,
                                        public ::testing::WithParamInterface<BoardCalibration> {};

TEST_P(BoardCalibrationOnADeviceChange, EndsWithTheDevice) {
  Form_ELAdjust& f = show();
  answerTop();  // the standards
  GetParam().start(*this, f);
  ASSERT_TRUE(page().Timer1().isEnabled());
  changeDevice([] {});
  EXPECT_EQ(page().form(), nullptr);
  FakeTimer& calibrationPoll = static_cast<FakeTimer&>(page().Timer1());
  EXPECT_FALSE(calibrationPoll.isEnabled());
  EXPECT_FALSE(page().Timer2().isEnabled());
  calibrationPoll.fire();
  runStack();
  EXPECT_EQ(codesSinceTheChange(), QList<int>());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, BoardCalibrationOnADeviceChange,
    ::testing::Values(BoardCalibration{"Running",
                                       [](SerialDeviceChange& t, Form_ELAdjust& f) {
                                         f.btCmd[5]->click();
                                         t.answerTop();
                                       }},
                      // Its stop waits for the start to go out.
                      BoardCalibration{"StoppedBeforeItsStartWentOut",
                                       [](SerialDeviceChange&, Form_ELAdjust& f) {
                                         f.btCmd[5]->click();
                                         f.btCmd[5]->click();
                                       }}),
    [](const ::testing::TestParamInfo<BoardCalibration>& info) { return info.param.name; });

TEST_F(SerialDeviceChange, TheBoardWritesOnlyOverWhatTheNewDeviceShowed) {
  Form_ELAdjust& f = show();
  answerTop();  // the standards
  f.btReadAll->click();
  answerTop();  // the table
  changeDevice([&] {
    for (int i = 0; i < 30; ++i) board->standards[i] = otherStandard(i);
    for (int i = 0; i < 54; ++i) board->items[i] = otherItem(i);
  });
  EXPECT_EQ(page().form(), nullptr);

  // Opened again on the new device, its load reads the standards. The pair
  // and the table, whose boxes showed the first device's, wait for the
  // reads that fill them.
  Form_ELAdjust& g = show();
  for (QLineEdit* box : g.txtAdjust) box->setText(QStringLiteral("1"));
  g.txtBD[6]->setText(QStringLiteral("12.5"));
  g.txtBD[7]->setText(QStringLiteral("-3.25"));
  g.btWriteBD[3]->click();
  g.btWriteAll->click();
  EXPECT_EQ(platform.fakeDialogs().texts(), (QStringList{blockNotReadText(), blockNotReadText()}));
  EXPECT_EQ(logCount(blockNotReadText() + QStringLiteral("\",\"btWriteBD_Click(Form_ELAdjust)\"")), 1);
  EXPECT_EQ(logCount(blockNotReadText() + QStringLiteral("\",\"btWriteAll_Click(Form_ELAdjust)\"")), 1);
  EXPECT_EQ(pagePort().commandStackTop(), 1);  // the load's read

  // The table's read answered cut short: the boxes show none of the new
  // device's table, and the table's write stays refused.
  g.btReadAll->click();
  const QByteArray tableRead = sendTop();
  ASSERT_EQ(codeOf(tableRead), 84);
  replyCutShort(84, deviceReply(tableRead).left(100));
  EXPECT_EQ(status(), QStringLiteral("调理板回复长度不符，未能显示"));
  g.btWriteAll->click();
  EXPECT_EQ(platform.fakeDialogs().texts(), (QStringList{blockNotReadText(), blockNotReadText(), blockUnshownText()}));
  EXPECT_EQ(logCount(blockNotReadText() + QStringLiteral("\",\"btWriteAll_Click(Form_ELAdjust)\"")), 1);
  EXPECT_EQ(logCount(blockUnshownText() + QStringLiteral("\",\"btWriteAll_Click(Form_ELAdjust)\"")), 1);
  EXPECT_EQ(pagePort().commandStackTop(), 1);

  answerTop();  // the new device's standards
  g.txtBD[6]->setText(QStringLiteral("12.5"));
  g.txtBD[7]->setText(QStringLiteral("-3.25"));
  g.btWriteBD[3]->click();
  g.btReadAll->click();
  runStack();
  g.txtAdjust[kTypedItem]->setText(QStringLiteral("77"));
  g.btWriteAll->click();
  runStack();
  EXPECT_EQ(codesSinceTheChange(), (QList<int>{84, 88, 84, 87, 85}));
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(board->standards[i], i == 6 ? 12.5F : i == 7 ? -3.25F : otherStandard(i)) << i;
  for (int i = 0; i < 54; ++i) EXPECT_EQ(board->items[i], i == kTypedItem ? 77 : otherItem(i)) << i;
  EXPECT_EQ(platform.fakeDialogs().texts().size(), 3);
}

// Each of the board's writes whose boxes showed device A, after a change of
// device: the new device's reply to the read that fills them comes cut
// short, and the write, refused, says that the device's values could not
// be shown; asked again, while that read is on its way, the write says they
// are still to come; once the read has shown them, the write goes.
struct BoardRefusedRow {
  const char* name;
  uint8_t readCode, writeCode;
  const char* procedure;
  std::function<void(SerialDeviceChange&)> showOnA;  // the write's boxes filled from A
  // The page opened on the new device, the read of `readCode` next on the
  // stack.
  std::function<void(SerialDeviceChange&)> openOnB;
  std::function<void(SerialDeviceChange&)> readAgain;
  std::function<void(Form_ELAdjust&)> typeAndClick;
};
void PrintTo(const BoardRefusedRow& row, std::ostream* os) { *os << row.name; }

class BoardWriteAfterARefusedReply : public SerialDeviceChange,
                                     public ::testing::WithParamInterface<BoardRefusedRow> {};

TEST_P(BoardWriteAfterARefusedReply, SaysWhyItWaits) {
  const BoardRefusedRow& row = GetParam();
  row.showOnA(*this);
  changeDevice([] {});
  row.openOnB(*this);
  const QByteArray read = sendTop();
  ASSERT_EQ(codeOf(read), row.readCode);
  replyCutShort(row.readCode, deviceReply(read).left(20));
  EXPECT_EQ(status(), QStringLiteral("调理板回复长度不符，未能显示"));
  const int16_t top = pagePort().commandStackTop();
  row.typeAndClick(*page().form());
  EXPECT_EQ(pagePort().commandStackTop(), top);
  row.readAgain(*this);
  row.typeAndClick(*page().form());
  EXPECT_EQ(pagePort().commandStackTop(), top + 1);
  EXPECT_EQ(platform.fakeDialogs().texts(), (QStringList{blockUnshownText(), blockNotReadText()}));
  const QString logged = QStringLiteral("\",\"%1\"").arg(QLatin1String(row.procedure));
  EXPECT_EQ(logCount(blockUnshownText() + logged), 1) << qPrintable(logText());
  EXPECT_EQ(logCount(blockNotReadText() + logged), 1);

  runStack();
  row.typeAndClick(*page().form());
  runStack();
  EXPECT_EQ(writesSince(changedAt, row.writeCode).size(), 1);
  EXPECT_EQ(platform.fakeDialogs().texts().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, BoardWriteAfterARefusedReply,
    ::testing::Values(
        BoardRefusedRow{"CalibrationTable", 84, 85, "btWriteAll_Click(Form_ELAdjust)",
                        [](SerialDeviceChange& t) {
                          Form_ELAdjust& f = t.show();
                          t.answerTop();  // the standards
                          f.btReadAll->click();
                          t.answerTop();
                        },
                        [](SerialDeviceChange& t) {
                          Form_ELAdjust& f = t.show();
                          t.answerTop();  // the standards
                          f.btReadAll->click();
                        },
                        [](SerialDeviceChange& t) { t.page().form()->btReadAll->click(); },
                        [](Form_ELAdjust& f) {
                          f.txtAdjust[kTypedItem]->setText(QStringLiteral("77"));
                          f.btWriteAll->click();
                        }},
        // The standards are read by the window's load.
        BoardRefusedRow{"StandardPair", 88, 87, "btWriteBD_Click(Form_ELAdjust)",
                        [](SerialDeviceChange& t) {
                          t.show();
                          t.answerTop();
                        },
                        [](SerialDeviceChange& t) { t.show(); },
                        [](SerialDeviceChange& t) {
                          t.page().unload();
                          t.show();
                        },
                        [](Form_ELAdjust& f) {
                          f.txtBD[6]->setText(QStringLiteral("12.5"));
                          f.txtBD[7]->setText(QStringLiteral("-3.25"));
                          f.btWriteBD[3]->click();
                        }}),
    [](const ::testing::TestParamInfo<BoardRefusedRow>& info) { return info.param.name; });

// Once communication has stopped, a page's write sends nothing and says so.
struct StoppedWrite {
  const char* name;
  std::function<void(SerialDeviceChange&)> openAndFill;
  std::function<void(SerialDeviceChange&)> click;  // after "停止通信"
  const char* procedure;
};
void PrintTo(const StoppedWrite& row, std::ostream* os) { *os << row.name; }

class PageWriteWhileStopped : public SerialDeviceChange, public ::testing::WithParamInterface<StoppedWrite> {};

TEST_P(PageWriteWhileStopped, NothingIsQueuedAndTheOperatorIsTold) {
  const StoppedWrite& row = GetParam();
  row.openAndFill(*this);
  form->cmdStop_Click();
  platform.fakeDialogs().transcript.clear();
  row.click(*this);
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList{communicationStoppedText()});
  EXPECT_EQ(logCount(communicationStoppedText() + QStringLiteral("\",\"%1\"").arg(QLatin1String(row.procedure))), 1)
      << qPrintable(logText());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageWriteWhileStopped,
    ::testing::Values(
        // The page closed with the stop; its handler runs as the advanced
        // dialog's "确定" runs it.
        StoppedWrite{"ZigBee",
                     [](SerialDeviceChange& t) {
                       t.entry(WindowId::ZigBeePage).show();
                       t.entry(WindowId::ZigBeePage).read();
                       t.answerTop();
                     },
                     [](SerialDeviceChange& t) { t.zigbee().Cmd_WritezParam_Click(); },
                     "Cmd_WritezParam_Click(ZigBee)"},
        // Opened after the stop, every item typed.
        StoppedWrite{"BoardTable", [](SerialDeviceChange&) {},
                     [](SerialDeviceChange& t) {
                       Form_ELAdjust& f = t.show();
                       for (QLineEdit* box : f.txtAdjust) box->setText(QStringLiteral("1"));
                       f.btWriteAll->click();
                     },
                     "btWriteAll_Click(Form_ELAdjust)"}),
    [](const ::testing::TestParamInfo<StoppedWrite>& info) { return info.param.name; });

// ---------------------------------------------------------------- network

constexpr std::array<uint8_t, 4> kInFlightDevice{127, 0, 0, 2};
constexpr std::array<uint8_t, 4> kOtherDevice{127, 0, 0, 3};

class NetworkWritesInFlight : public NetworkWindowTest {
 protected:
  void SetUp() override {
    NetworkWindowTest::SetUp();
    announce(kInFlightDevice);
    pickAndStart(0, kInFlightDevice);
  }
  // The device at `ip`, item `item` of the list, picked; it answers the
  // start's reads.
  void pickAndStart(int item, const std::array<uint8_t, 4>& ip) {
    picked = ip;
    pick(item);
    timer2().setEnabled(false);
    timer1().setEnabled(true);
    for (int n = 0; n < 40 && pagePort().commandStackTop() > 0; ++n) answerTop();
    ASSERT_EQ(pagePort().commandStackTop(), 0);
  }
  bool waiting() { return !timer1().isEnabled() && timer2().isEnabled(); }
  // Runs the top command; the datagrams it sent.
  QList<QByteArray> sendTop() {
    const qsizetype before = readWrite().sent.size();
    timer1().fire();
    QList<QByteArray> sent;
    for (qsizetype i = before; i < readWrite().sent.size(); ++i) sent << readWrite().sent[i].data;
    return sent;
  }
  // The device's reply to `datagram` as it is now; empty when it is silent.
  QByteArray deviceReply(const QByteArray& datagram) {
    const auto request = sim::parseNetRequest(datagram);
    const auto answer = request ? answering->netAnswer(*request) : std::nullopt;
    return answer ? sim::makeNetReply(*request, answer->status, answer->data) : QByteArray();
  }
  void deliver(const QByteArray& reply) {
    if (!reply.isEmpty()) readWrite().deliver(reply, address(picked), 5000);
  }
  void answerTop() {
    for (const QByteArray& datagram : sendTop()) deliver(deviceReply(datagram));
    if (waiting()) timer2().fire();
  }
  // Runs the stack down to the poll, the device answering.
  void runStack() {
    for (int n = 0; n < 10 && pagePort().commandStackTop() > 0; ++n) answerTop();
    EXPECT_EQ(pagePort().commandStackTop(), 0);
  }
  // As over the serial line: the read on top goes out and is answered, left
  // awaited or timed out as `at` says; the operator clicks; the read's reply,
  // when it has not come, comes with what the device held when it was
  // sent; the stack runs to its end. The read's request; none when the top
  // sent other than one request.
  std::optional<sim::NetRequest> clickWithReadOnTheLine(ReadAtClick at, const std::function<void()>& operatorsClick) {
    const QList<QByteArray> reads = sendTop();
    EXPECT_EQ(reads.size(), 1);
    const auto read = reads.size() == 1 ? sim::parseNetRequest(reads[0]) : std::nullopt;
    if (!read) return std::nullopt;
    const QByteArray held = deviceReply(reads[0]);
    if (at == ReadAtClick::Answered) deliver(held);
    if (at == ReadAtClick::TimedOut) timer2().fire();
    EXPECT_EQ(waiting(), at == ReadAtClick::Awaited);
    operatorsClick();
    if (at != ReadAtClick::Answered) {
      deliver(held);
      EXPECT_FALSE(waiting());  // the reply ended the wait it ended
    }
    runStack();
    return read;
  }
  // The data of the writes of `service` and `item` sent from datagram `from` on.
  QList<QByteArray> writesSince(qsizetype from, uint16_t service, uint16_t item) {
    QList<QByteArray> writes;
    for (qsizetype i = from; i < readWrite().sent.size(); ++i) {
      const auto request = sim::parseNetRequest(readWrite().sent[i].data);
      if (request && request->kind == sim::kWriteKind && request->service == service && request->item == item)
        writes << request->payload;
    }
    return writes;
  }
  QList<QByteArray> writesSince(qsizetype from, const InFlightPage& p) {
    return writesSince(from, p.service, p.writeItem);
  }

  sim::DeviceModel simDevice;
  // The device picked, which the model answers as.
  std::array<uint8_t, 4> picked = kInFlightDevice;
  // The model that answers: the one picked at the start unless a test
  // picks another.
  sim::DeviceModel* answering = &simDevice;
};

class NetworkPageWriteInFlight : public NetworkWritesInFlight, public ::testing::WithParamInterface<InFlightRow> {
 protected:
  void openWithReadQueued(const InFlightPage& p) {
    openPageWithReadQueued(form.root().windows(), [this] { answerTop(); }, p);
  }
};

TEST_P(NetworkPageWriteInFlight, TheWriteSendsAndThePageKeepsWhatTheOperatorTyped) {
  const InFlightRow& row = GetParam();
  const InFlightPage& p = *row.page;
  simDevice.netStore[{p.service, p.readKey}] = p.held();
  openWithReadQueued(p);
  QLineEdit* box = pageBox(p.form, p.box);
  QPushButton* write = pageButton(p.form, p.writeButton);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(write, nullptr);
  const QString typed = QString::fromUtf8(p.typed);
  ASSERT_NE(box->text(), typed);

  const qsizetype sent = readWrite().sent.size();
  const auto read = clickWithReadOnTheLine(row.read, [&] {
    box->setText(typed);
    write->click();
  });
  ASSERT_TRUE(read);
  ASSERT_EQ(sim::netReadKey(read->service, read->item, read->index), p.readKey);
  expectNetworkPair(pagePair(Transport::Network, p), *read, p.service, p.writeItem);
  EXPECT_EQ(writesSince(sent, p), QList<QByteArray>{p.written()});
  EXPECT_EQ(box->text(), typed);
  const int dropped = row.read == ReadAtClick::Answered ? 0 : 1;
  EXPECT_EQ(logCount(droppedNetworkLine(*read)), dropped) << qPrintable(logText());
  EXPECT_EQ(logCount(kAnyDroppedReply), dropped);
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(BlockPages, NetworkPageWriteInFlight, ::testing::ValuesIn(kInFlightRows), inFlightRowName);

using NetworkZigBeeWriteInFlight = NetworkWritesInFlight;

TEST_F(NetworkZigBeeWriteInFlight, TheWriteSendsTheOperatorsParametersWhileASecondReadIsAwaited) {
  const QByteArray typed = zigbeeTyped(simDevice.zigbeeBlock);
  ZigBee& page = openZigbeeWithSecondRead(form.root().windows(), [this] { answerTop(); });
  const qsizetype sent = readWrite().sent.size();
  const auto read = clickWithReadOnTheLine(ReadAtClick::Awaited, [&] { typeAndWriteZigbee(page); });
  ASSERT_TRUE(read);
  expectNetworkPair(kZigbeeNetworkPair, *read, 14000, 1);
  EXPECT_EQ(writesSince(sent, 14000, 1).size(), 1);
  EXPECT_EQ(simDevice.zigbeeBlock, typed);
  EXPECT_EQ(page.Text_DNO->text(), kZigbeeTypedNumber);
  EXPECT_EQ(logCount(droppedNetworkLine(*read)), 1) << qPrintable(logText());
  EXPECT_EQ(logCount(kAnyDroppedReply), 1);
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList());
}

// Over the network as over the serial line: the ZigBee write clicked while
// a read is on the line sends what its click saw, whatever becomes of the
// page before it goes out. A second click its checks refuse leaves that
// write be.
enum class ZigbeeAfterTheClick { ClosedAndOpenedAgain, Closed, ClickedAgainAndRefused, ChainAddressTypedAgain };

struct NetworkOutlivingRow {
  const char* name;
  ZigbeeAfterTheClick after;
};
void PrintTo(const NetworkOutlivingRow& row, std::ostream* os) { *os << row.name; }

class NetworkZigBeeWriteOutlivesItsWindow : public NetworkWritesInFlight,
                                            public ::testing::WithParamInterface<NetworkOutlivingRow> {};

// The second click's MAC box does not convert: its message names the box.
const QString kZigbeeMacRefused = QStringLiteral("zigbee参数中的 0号Mac地址书写错误");

TEST_P(NetworkZigBeeWriteOutlivesItsWindow, TheWriteSendsWhatItsClickSaw) {
  const ZigbeeAfterTheClick after = GetParam().after;
  const QByteArray typed = zigbeeTyped(simDevice.zigbeeBlock);
  const WindowEntry& entry = form.root().windows()[WindowId::ZigBeePage];
  ZigBee& page = openZigbeeWithSecondRead(form.root().windows(), [this] { answerTop(); });
  const qsizetype sent = readWrite().sent.size();
  clickWithReadOnTheLine(ReadAtClick::Awaited, [&] {
    typeAndWriteZigbee(page);
    if (after == ZigbeeAfterTheClick::ClickedAgainAndRefused) {
      page.Text_DNO->setText(QStringLiteral("999"));
      page.txt_AC[0]->setText(QStringLiteral("G"));
      page.Cmd_WritezParam->click();
      return;
    }
    if (after == ZigbeeAfterTheClick::ChainAddressTypedAgain) {
      // The box writes into the ZigBee variables as the operator types.
      page.Text_ChainAddr->setText(QStringLiteral("37"));
      return;
    }
    page.close();
    if (after == ZigbeeAfterTheClick::ClosedAndOpenedAgain) {
      entry.show();
      entry.read();
    }
  });
  EXPECT_EQ(writesSince(sent, 14000, 1), QList<QByteArray>{typed + QByteArray(8, '\0')});
  EXPECT_EQ(simDevice.zigbeeBlock, typed);
  if (after == ZigbeeAfterTheClick::ClosedAndOpenedAgain) {
    // The page's read went beneath the waiting write and shows what it wrote.
    qsizetype write = -1, read = -1;
    for (qsizetype i = sent; i < readWrite().sent.size(); ++i) {
      const auto request = sim::parseNetRequest(readWrite().sent[i].data);
      if (request && request->service == 14000 && request->item == 1)
        (request->kind == sim::kWriteKind ? write : read) = i;
    }
    EXPECT_LT(write, read);
    EXPECT_EQ(page.Text_DNO->text(), kZigbeeTypedNumber);
  }
  const QStringList boxes =
      after == ZigbeeAfterTheClick::ClickedAgainAndRefused ? QStringList{kZigbeeMacRefused} : QStringList();
  EXPECT_EQ(platform.fakeDialogs().texts(), boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, NetworkZigBeeWriteOutlivesItsWindow,
    ::testing::Values(NetworkOutlivingRow{"ClosedAndOpenedAgain", ZigbeeAfterTheClick::ClosedAndOpenedAgain},
                      NetworkOutlivingRow{"Closed", ZigbeeAfterTheClick::Closed},
                      NetworkOutlivingRow{"ClickedAgainAndRefused", ZigbeeAfterTheClick::ClickedAgainAndRefused},
                      NetworkOutlivingRow{"ChainAddressTypedAgain", ZigbeeAfterTheClick::ChainAddressTypedAgain}),
    [](const ::testing::TestParamInfo<NetworkOutlivingRow>& info) { return info.param.name; });

// Another device picked while the page shows the first one's parameters:
// the page closes, and what it writes afterwards is what the new device
// showed.

using NetworkZigBeeDeviceChange = NetworkWritesInFlight;

TEST_F(NetworkZigBeeDeviceChange, AnotherDevicePickedGetsNoneOfTheParametersShownBefore) {
  const WindowEntry& entry = form.root().windows()[WindowId::ZigBeePage];
  entry.show();
  entry.read();
  answerTop();
  ZigBee& page = *static_cast<ZigBee*>(entry.window.get());
  ASSERT_TRUE(page.Cmd_WritezParam->isEnabled());
  page.Text_DNO->setText(kZigbeeTypedNumber);  // an edit of the first device's, not written

  announce(kOtherDevice);
  ASSERT_EQ(items().value(1), address(kOtherDevice));
  const QByteArray other = otherZigbeeBlock();
  simDevice.zigbeeBlock = other;
  pickAndStart(1, kOtherDevice);
  EXPECT_FALSE(page.isVisible());
  EXPECT_FALSE(page.Cmd_WritezParam->isEnabled());
  const qsizetype picked = readWrite().sent.size();
  page.Cmd_WritezParam_Click();
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList{blockNotReadText()});
  EXPECT_EQ(pagePort().commandStackTop(), 0);

  // The new device's reply cut short is not shown: the write stays refused.
  entry.show();
  entry.read();
  const QList<QByteArray> read = sendTop();
  ASSERT_EQ(read.size(), 1);
  const auto request = sim::parseNetRequest(read[0]);
  ASSERT_TRUE(request);
  deliver(sim::makeNetReply(*request, sim::kSuccess, other.left(20)));
  EXPECT_FALSE(waiting());
  EXPECT_EQ(page.Text_DNO->text(), QString());
  EXPECT_FALSE(page.Cmd_WritezParam->isEnabled());
  page.Cmd_WritezParam_Click();
  EXPECT_EQ(platform.fakeDialogs().texts(), (QStringList{blockNotReadText(), blockNotReadText()}));
  EXPECT_EQ(pagePort().commandStackTop(), 0);

  entry.show();
  entry.read();
  answerTop();
  EXPECT_EQ(page.Text_DNO->text(), QStringLiteral("3003"));
  page.Cmd_WritezParam->click();
  runStack();
  EXPECT_EQ(writesSince(picked, 14000, 1), QList<QByteArray>{other + QByteArray(8, '\0')});
  EXPECT_EQ(simDevice.zigbeeBlock, other);
}

// ---------------------------------------------------------------- before the page's read has answered

// Where the read the page queued on opening is when the operator clicks
// "写入"; no reply of it has reached the page.
enum class OpeningRead {
  Queued,    // on the command stack, not sent yet
  Awaited,   // sent, its reply not come
  TimedOut,  // sent, its wait ended by the time-out
};

struct BeforeReadRow {
  const char* name;
  const InFlightPage* page;
  OpeningRead read;
};
void PrintTo(const BeforeReadRow& row, std::ostream* os) { *os << row.name; }

const std::vector<BeforeReadRow> kBeforeReadRows{
    {"ControlReadQueued", &kControlInFlight, OpeningRead::Queued},
    {"ControlReadAwaited", &kControlInFlight, OpeningRead::Awaited},
    {"ControlReadTimedOut", &kControlInFlight, OpeningRead::TimedOut},
    {"SmAreaReadQueued", &kSmInFlight, OpeningRead::Queued},
    {"SmAreaReadAwaited", &kSmInFlight, OpeningRead::Awaited},
    {"SmAreaReadTimedOut", &kSmInFlight, OpeningRead::TimedOut},
    {"ForwardingReadQueued", &kForwardingInFlight, OpeningRead::Queued},
    {"ForwardingReadAwaited", &kForwardingInFlight, OpeningRead::Awaited},
    {"ForwardingReadTimedOut", &kForwardingInFlight, OpeningRead::TimedOut},
    {"RedundancyReadQueued", &kRedundancyInFlight, OpeningRead::Queued},
    {"RedundancyReadAwaited", &kRedundancyInFlight, OpeningRead::Awaited},
    {"RedundancyReadTimedOut", &kRedundancyInFlight, OpeningRead::TimedOut},
    {"SlaveMapReadQueued", &kSlaveMapInFlight, OpeningRead::Queued},
    {"SlaveMapReadAwaited", &kSlaveMapInFlight, OpeningRead::Awaited},
    {"SlaveMapReadTimedOut", &kSlaveMapInFlight, OpeningRead::TimedOut},
};

std::string beforeReadRowName(const ::testing::TestParamInfo<BeforeReadRow>& info) { return info.param.name; }

// What "写入" sends once the opening read has timed out, as it always has:
// the redundancy page its loaded block (empty boxes as 0, every area
// unchecked) with the operator's change; the other pages refuse their empty
// boxes (the forwarding page its count, none chosen) and send nothing.
QList<QByteArray> writtenAsLoaded(const InFlightPage& p) {
  if (&p != &kRedundancyInFlight) return {};
  QByteArray b(220, '\0');
  put32(b, 4, 0x007FFFFF);
  put32(b, 8, 0x0001FFFF);
  put16(b, 16 + 12 * 3 + 2, 12);
  return {b};
}

// The refusal's log line, under the write button's handler.
QString refusalLogged(const InFlightPage& p, const QString& text = blockNotReadText()) {
  return text + QStringLiteral("\",\"%1_Click(%2)\"").arg(QLatin1String(p.writeButton), QLatin1String(p.form));
}

// The page's controls the test types into and clicks.
struct TypedWrite {
  QLineEdit* box = nullptr;
  QPushButton* write = nullptr;
  QString typed;
  void click() const {
    box->setText(typed);
    write->click();
  }
};
TypedWrite typedWrite(const InFlightPage& p) {
  return {pageBox(p.form, p.box), pageButton(p.form, p.writeButton), QString::fromUtf8(p.typed)};
}

class SerialPageWriteBeforeRead : public SerialWritesInFlight, public ::testing::WithParamInterface<BeforeReadRow> {};

TEST_P(SerialPageWriteBeforeRead, TheWriteWaitsForTheBlockUnlessTheReadTimedOut) {
  const BeforeReadRow& row = GetParam();
  const InFlightPage& p = *row.page;
  simDevice.serialStore[p.readCode] = p.held();
  openPageWithOpeningRead(form.root().windows(), [this] { answerTop(); }, p);
  const TypedWrite operatorWrite = typedWrite(p);
  ASSERT_NE(operatorWrite.box, nullptr);
  ASSERT_NE(operatorWrite.write, nullptr);
  QByteArray read;
  if (row.read != OpeningRead::Queued) {
    read = sendTop();
    ASSERT_EQ(codeOf(read), p.readCode);
  }
  if (row.read == OpeningRead::TimedOut) timeOut();
  EXPECT_EQ(waiting(), row.read == OpeningRead::Awaited);
  const int16_t top = pagePort().commandStackTop();
  const qsizetype clicked = port->written.size();
  operatorWrite.click();

  if (row.read == OpeningRead::TimedOut) {
    // A page whose loaded boxes its checks refuse queues nothing.
    EXPECT_EQ(pagePort().commandStackTop(), top + writtenAsLoaded(p).size());
    runStack();
    EXPECT_EQ(writesSince(clicked, p.writeCode), writtenAsLoaded(p));
    EXPECT_EQ(platform.fakeDialogs().texts(), QStringList());
    EXPECT_EQ(logCount(blockNotReadText()), 0);
    return;
  }
  // Nothing queued, nothing superseded: the operator is told once.
  EXPECT_EQ(pagePort().commandStackTop(), top);
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList{blockNotReadText()});
  EXPECT_EQ(logCount(refusalLogged(p)), 1) << qPrintable(logText());
  EXPECT_EQ(logCount(blockNotReadText()), 1);

  // The read shows the device's block; the same click then sends it with
  // the operator's change.
  if (row.read == OpeningRead::Queued) answerTop();
  else reply(p.readCode, deviceReply(read));
  EXPECT_FALSE(waiting());
  EXPECT_NE(operatorWrite.box->text(), operatorWrite.typed);
  const qsizetype shown = port->written.size();
  operatorWrite.click();
  runStack();
  EXPECT_EQ(port->written.size(), shown + 1);
  EXPECT_EQ(writesSince(clicked, p.writeCode), QList<QByteArray>{p.written()});
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList{blockNotReadText()});
  EXPECT_EQ(logCount(blockNotReadText()), 1);
  EXPECT_EQ(logCount(kAnyDroppedReply), 0);
}

INSTANTIATE_TEST_SUITE_P(BlockPages, SerialPageWriteBeforeRead, ::testing::ValuesIn(kBeforeReadRows),
                         beforeReadRowName);

// A page closed after showing a block goes with its controls: opened again,
// it waits for the block of its new read.
TEST_F(SerialWritesInFlight, APageOpenedAgainWaitsForItsNewRead) {
  const InFlightPage& p = kRedundancyInFlight;
  simDevice.serialStore[p.readCode] = p.held();
  const auto answer = [this] { answerTop(); };
  openPageWithOpeningRead(form.root().windows(), answer, p);
  answerTop();
  QWidget* shown = pageWindow(p.form);
  ASSERT_NE(shown, nullptr);
  shown->close();
  ASSERT_EQ(pageWindow(p.form), nullptr);

  openPageWithOpeningRead(form.root().windows(), answer, p);
  const qsizetype clicked = port->written.size();
  typedWrite(p).click();
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList{blockNotReadText()});
  answerTop();
  typedWrite(p).click();
  runStack();
  EXPECT_EQ(writesSince(clicked, p.writeCode), QList<QByteArray>{p.written()});
}

// ---------------------------------------------------------------- the block the click saw

// What becomes of the page's window between the click and the write's turn.
enum class WindowAfterClick { Closed, ClosedAndOpenedAgain };

struct CarriedRow {
  const char* name;
  const InFlightPage* page;
  WindowAfterClick window;
};
void PrintTo(const CarriedRow& row, std::ostream* os) { *os << row.name; }
std::string carriedRowName(const ::testing::TestParamInfo<CarriedRow>& info) { return info.param.name; }

const std::vector<CarriedRow> kCarriedRows{
    {"ControlClosed", &kControlInFlight, WindowAfterClick::Closed},
    {"ControlOpenedAgain", &kControlInFlight, WindowAfterClick::ClosedAndOpenedAgain},
    {"SmAreaClosed", &kSmInFlight, WindowAfterClick::Closed},
    {"SmAreaOpenedAgain", &kSmInFlight, WindowAfterClick::ClosedAndOpenedAgain},
    {"ForwardingClosed", &kForwardingInFlight, WindowAfterClick::Closed},
    {"ForwardingOpenedAgain", &kForwardingInFlight, WindowAfterClick::ClosedAndOpenedAgain},
    {"RedundancyClosed", &kRedundancyInFlight, WindowAfterClick::Closed},
    {"RedundancyOpenedAgain", &kRedundancyInFlight, WindowAfterClick::ClosedAndOpenedAgain},
    {"SlaveMapClosed", &kSlaveMapInFlight, WindowAfterClick::Closed},
    {"SlaveMapOpenedAgain", &kSlaveMapInFlight, WindowAfterClick::ClosedAndOpenedAgain},
};

// Closes the page (and the page it was opened from) as the operator would.
void closePage(const InFlightPage& p) {
  for (const char* name : {p.form, p.opener})
    if (QWidget* w = pageWindow(name)) w->close();
  ASSERT_EQ(pageWindow(p.form), nullptr);
}

class SerialPageWriteCarried : public SerialWritesInFlight, public ::testing::WithParamInterface<CarriedRow> {};

// The line is busy with the page's own "读取" when the operator clicks
// "写入"; the page is closed, and maybe opened again, before the write goes
// out. The write sends the block the click saw, and a page opened again
// reads it back after the write.
TEST_P(SerialPageWriteCarried, TheWriteSendsWhatTheClickSawWhateverBecomesOfTheWindow) {
  const CarriedRow& row = GetParam();
  const InFlightPage& p = *row.page;
  simDevice.serialStore[p.readCode] = p.held();
  const auto answer = [this] { answerTop(); };
  openPageWithReadQueued(form.root().windows(), answer, p);
  const QByteArray read = sendTop();
  ASSERT_EQ(codeOf(read), p.readCode);
  ASSERT_TRUE(waiting());
  const qsizetype clicked = port->written.size();
  typedWrite(p).click();
  closePage(p);
  if (row.window == WindowAfterClick::ClosedAndOpenedAgain) openPageWithOpeningRead(form.root().windows(), answer, p);
  timeOut();  // the read on the line
  runStack();

  EXPECT_EQ(writesSince(clicked, p.writeCode), QList<QByteArray>{p.written()});
  EXPECT_EQ(simDevice.serialStore[p.readCode].left(p.written().size()), p.written());
  if (row.window == WindowAfterClick::Closed) openPageWithOpeningRead(form.root().windows(), answer, p), runStack();
  QLineEdit* box = pageBox(p.form, p.box);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QString::fromUtf8(p.typed));
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(BlockPages, SerialPageWriteCarried, ::testing::ValuesIn(kCarriedRows), carriedRowName);

// Another device's block: the device's own with one value apart from the
// operator's box, so that a byte of the first device in a write to the
// second shows.
QByteArray otherDevicesBlock(const InFlightPage& p, QByteArray b) {
  if (&p == &kControlInFlight) put32(b, 116, 900);
  if (&p == &kSmInFlight) put32(b, 508, 654321);
  if (&p == &kForwardingInFlight) put8(b, 8 + 19, 0x08);  // the destination 192.168.0.8
  if (&p == &kRedundancyInFlight) put8(b, 209, 0x0B);
  if (&p == &kSlaveMapInFlight) put16(b, 6, 30);
  return b;
}

// How the new device's reply to the page's read is refused: the page shows
// none of its block whole, and the status line says why.
enum class RefusedReply {
  CutShort,
  UnshownValue,  // a value a control of the page cannot take
  WrongCrc,      // a serial frame long enough that the page checks its CRC
};

struct DeviceChangeRow {
  const char* name;
  const InFlightPage* page;
  RefusedReply refused;
  // An unshown value: puts it into the new device's block.
  void (*unshown)(QByteArray& block) = nullptr;
};
void PrintTo(const DeviceChangeRow& row, std::ostream* os) { *os << row.name; }
const std::vector<DeviceChangeRow> kDeviceChangeRows{
    {"ControlCutShort", &kControlInFlight, RefusedReply::CutShort},
    // Bandwidth 3: its list has no entry 3.
    {"ControlValueWithoutItsListEntry", &kControlInFlight, RefusedReply::UnshownValue,
     [](QByteArray& b) { put16(b, 206, 7); }},
    {"SmAreaCutShort", &kSmInFlight, RefusedReply::CutShort},
    {"ForwardingCutShort", &kForwardingInFlight, RefusedReply::CutShort},
    // The first source's protocol 9, of 0..6.
    {"ForwardingValueWithoutItsListEntry", &kForwardingInFlight, RefusedReply::UnshownValue,
     [](QByteArray& b) { put8(b, 8, 9); }},
    // Counts the count list (0..20, or -1 for no table) cannot show.
    {"ForwardingCountAbove20", &kForwardingInFlight, RefusedReply::UnshownValue, [](QByteArray& b) { put16(b, 0, 21); }},
    {"ForwardingCountBelowMinus1", &kForwardingInFlight, RefusedReply::UnshownValue,
     [](QByteArray& b) { put16(b, 0, static_cast<uint16_t>(-2)); }},
    {"RedundancyCutShort", &kRedundancyInFlight, RefusedReply::CutShort},
    // The start flag 3, of 0..2.
    {"RedundancyStartFlagAbove2", &kRedundancyInFlight, RefusedReply::UnshownValue,
     [](QByteArray& b) { put8(b, 0, 3); }},
    // A type, role or level past the end of its list.
    {"RedundancyTypeWithoutItsListEntry", &kRedundancyInFlight, RefusedReply::UnshownValue,
     [](QByteArray& b) { put8(b, 1, 3); }},
    {"RedundancyRoleWithoutItsListEntry", &kRedundancyInFlight, RefusedReply::UnshownValue,
     [](QByteArray& b) { put8(b, 2, 3); }},
    {"RedundancyLevelWithoutItsListEntry", &kRedundancyInFlight, RefusedReply::UnshownValue,
     [](QByteArray& b) { put8(b, 3, 5); }},
    {"SlaveMapCutShort", &kSlaveMapInFlight, RefusedReply::CutShort},
};
// The two pages whose serial frames are past the receiver's CRC check.
const std::vector<DeviceChangeRow> kSerialDeviceChangeRows = [] {
  std::vector<DeviceChangeRow> rows = kDeviceChangeRows;
  rows.push_back({"SmAreaWrongCrc", &kSmInFlight, RefusedReply::WrongCrc});
  rows.push_back({"ForwardingWrongCrc", &kForwardingInFlight, RefusedReply::WrongCrc});
  return rows;
}();
std::string deviceChangeRowName(const ::testing::TestParamInfo<DeviceChangeRow>& info) { return info.param.name; }

// The new device's block `b` as the refused reply carries it.
QByteArray refusedBlock(const DeviceChangeRow& row, QByteArray b) {
  switch (row.refused) {
    case RefusedReply::CutShort: return b.left(16);  // shorter than any page's block
    case RefusedReply::WrongCrc: return b;
    case RefusedReply::UnshownValue: row.unshown(b); return b;
  }
  return b;
}
QString refusalStatus(RefusedReply refused) {
  switch (refused) {
    case RefusedReply::CutShort: return replyTooShortText();
    case RefusedReply::UnshownValue: return replyUnshownText();
    case RefusedReply::WrongCrc: return replyCrcText();
  }
  return {};
}

class SerialPageDeviceChange : public SerialWritesInFlight, public ::testing::WithParamInterface<DeviceChangeRow> {
 protected:
  // The start's reads answered by the device, down to the poll.
  void runStart() {
    for (int n = 0; n < 60 && pagePort().commandStackTop() > 0; ++n) answerTop();
    ASSERT_EQ(pagePort().commandStackTop(), 0);
  }
  // The page's read on top goes out; the device's reply comes refused.
  void refuseTopRead(const DeviceChangeRow& row) {
    const QByteArray read = sendTop();
    ASSERT_EQ(codeOf(read), row.page->readCode);
    const QByteArray block = refusedBlock(row, deviceReply(read));
    if (row.refused == RefusedReply::CutShort) return replyCutShort(row.page->readCode, block);
    QByteArray frame = serialFrame(row.page->readCode, block);
    // The CRC's low byte, before the two closing bytes.
    if (row.refused == RefusedReply::WrongCrc) frame[frame.size() - 4] = static_cast<char>(~frame[frame.size() - 4]);
    port->deliver(frame);
  }
};

// A page read from device A, then "通信停止", device B behind the port and
// "通信开始": the page has closed; "写入" clicked while stopped, or on the
// page opened again before B's block has been shown (its read awaited or
// timed out, or its reply refused), sends nothing and says why: B's block
// is still to come, or, once B's reply came refused and no read of it is
// on its way, B's block could not be shown whole. Once B's block is shown
// the write carries B's block with the operator's change.
TEST_P(SerialPageDeviceChange, NothingOfTheFirstDeviceReachesTheNext) {
  const InFlightPage& p = *GetParam().page;
  simDevice.serialStore[p.readCode] = p.held();
  const auto answer = [this] { answerTop(); };
  openPageWithOpeningRead(form.root().windows(), answer, p);
  answerTop();
  ASSERT_NE(pageWindow(p.form), nullptr);

  form->cmdStop_Click();
  EXPECT_EQ(pageWindow(p.form), nullptr);
  const qsizetype stopped = port->written.size();
  openPageWithOpeningRead(form.root().windows(), [] {}, p);
  if (p.via) pageButton(p.opener, p.via)->click();
  typedWrite(p).click();
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList{communicationStoppedText()});
  closePage(p);

  simDevice.serialStore[p.readCode] = otherDevicesBlock(p, p.held());
  form->StartRun_Click();
  runStart();
  EXPECT_EQ(pageWindow(p.form), nullptr);
  openPageWithOpeningRead(form.root().windows(), answer, p);
  typedWrite(p).click();  // the read queued
  ASSERT_EQ(codeOf(sendTop()), p.readCode);
  typedWrite(p).click();  // the read awaited
  timeOut();
  typedWrite(p).click();  // the read timed out: the page shows no block of B
  pageButton(p.form, p.readButton)->click();
  refuseTopRead(GetParam());
  EXPECT_FALSE(waiting());
  EXPECT_EQ(status(), refusalStatus(GetParam().refused));
  typedWrite(p).click();  // B's reply refused: the page shows no block of B whole
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  pageButton(p.form, p.readButton)->click();
  typedWrite(p).click();  // read again, the read queued
  EXPECT_EQ(pagePort().commandStackTop(), 1);
  EXPECT_EQ(platform.fakeDialogs().texts(),
            (QStringList{communicationStoppedText(), blockNotReadText(), blockNotReadText(), blockNotReadText(),
                         blockUnshownText(), blockNotReadText()}));
  EXPECT_EQ(logCount(refusalLogged(p)), 4) << qPrintable(logText());
  EXPECT_EQ(logCount(refusalLogged(p, blockUnshownText())), 1);
  EXPECT_EQ(logCount(communicationStoppedText()), 1);

  answerTop();
  typedWrite(p).click();
  runStack();
  EXPECT_EQ(writesSince(stopped, p.writeCode), QList<QByteArray>{otherDevicesBlock(p, p.written())});
}

INSTANTIATE_TEST_SUITE_P(BlockPages, SerialPageDeviceChange, ::testing::ValuesIn(kSerialDeviceChangeRows),
                         deviceChangeRowName);

class NetworkPageWriteBeforeRead : public NetworkWritesInFlight,
                                   public ::testing::WithParamInterface<BeforeReadRow> {};

TEST_P(NetworkPageWriteBeforeRead, TheWriteWaitsForTheBlockUnlessTheReadTimedOut) {
  const BeforeReadRow& row = GetParam();
  const InFlightPage& p = *row.page;
  simDevice.netStore[{p.service, p.readKey}] = p.held();
  openPageWithOpeningRead(form.root().windows(), [this] { answerTop(); }, p);
  const TypedWrite operatorWrite = typedWrite(p);
  ASSERT_NE(operatorWrite.box, nullptr);
  ASSERT_NE(operatorWrite.write, nullptr);
  QByteArray read;
  if (row.read != OpeningRead::Queued) {
    const QList<QByteArray> sent = sendTop();
    ASSERT_EQ(sent.size(), 1);
    read = sent[0];
    const auto request = sim::parseNetRequest(read);
    ASSERT_TRUE(request);
    ASSERT_EQ(sim::netReadKey(request->service, request->item, request->index), p.readKey);
  }
  if (row.read == OpeningRead::TimedOut) timer2().fire();
  EXPECT_EQ(waiting(), row.read == OpeningRead::Awaited);
  const int16_t top = pagePort().commandStackTop();
  const qsizetype clicked = readWrite().sent.size();
  operatorWrite.click();

  if (row.read == OpeningRead::TimedOut) {
    // A page whose loaded boxes its checks refuse queues nothing.
    EXPECT_EQ(pagePort().commandStackTop(), top + writtenAsLoaded(p).size());
    runStack();
    EXPECT_EQ(writesSince(clicked, p), writtenAsLoaded(p));
    EXPECT_EQ(platform.fakeDialogs().texts(), QStringList());
    EXPECT_EQ(logCount(blockNotReadText()), 0);
    return;
  }
  EXPECT_EQ(pagePort().commandStackTop(), top);
  EXPECT_EQ(readWrite().sent.size(), clicked);
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList{blockNotReadText()});
  EXPECT_EQ(logCount(refusalLogged(p)), 1) << qPrintable(logText());
  EXPECT_EQ(logCount(blockNotReadText()), 1);

  if (row.read == OpeningRead::Queued) answerTop();
  else deliver(deviceReply(read));
  EXPECT_FALSE(waiting());
  EXPECT_NE(operatorWrite.box->text(), operatorWrite.typed);
  operatorWrite.click();
  runStack();
  EXPECT_EQ(writesSince(clicked, p), QList<QByteArray>{p.written()});
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList{blockNotReadText()});
  EXPECT_EQ(logCount(blockNotReadText()), 1);
  EXPECT_EQ(logCount(kAnyDroppedReply), 0);
}

INSTANTIATE_TEST_SUITE_P(BlockPages, NetworkPageWriteBeforeRead, ::testing::ValuesIn(kBeforeReadRows),
                         beforeReadRowName);


class NetworkPageWriteCarried : public NetworkWritesInFlight, public ::testing::WithParamInterface<CarriedRow> {};

// The page's own "读取" is awaited when the operator clicks "写入"; the page
// is closed, and maybe opened again, before the write goes out.
TEST_P(NetworkPageWriteCarried, TheWriteSendsWhatTheClickSawWhateverBecomesOfTheWindow) {
  const CarriedRow& row = GetParam();
  const InFlightPage& p = *row.page;
  simDevice.netStore[{p.service, p.readKey}] = p.held();
  const auto answer = [this] { answerTop(); };
  openPageWithReadQueued(form.root().windows(), answer, p);
  const QList<QByteArray> read = sendTop();
  ASSERT_EQ(read.size(), 1);
  ASSERT_TRUE(waiting());
  const qsizetype clicked = readWrite().sent.size();
  typedWrite(p).click();
  closePage(p);
  if (row.window == WindowAfterClick::ClosedAndOpenedAgain) openPageWithOpeningRead(form.root().windows(), answer, p);
  deliver(deviceReply(read[0]));
  runStack();

  EXPECT_EQ(writesSince(clicked, p), QList<QByteArray>{p.written()});
  if (row.window == WindowAfterClick::Closed) openPageWithOpeningRead(form.root().windows(), answer, p), runStack();
  QLineEdit* box = pageBox(p.form, p.box);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QString::fromUtf8(p.typed));
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(BlockPages, NetworkPageWriteCarried, ::testing::ValuesIn(kCarriedRows), carriedRowName);

class NetworkPageDeviceChange : public NetworkWritesInFlight,
                                public ::testing::WithParamInterface<DeviceChangeRow> {
 protected:
  QString status() const { return form->Text2->text(); }
  // The page's read on top goes out; the device's reply comes refused.
  void refuseTopRead(const DeviceChangeRow& row) {
    const QList<QByteArray> sent = sendTop();
    ASSERT_EQ(sent.size(), 1);
    const auto request = sim::parseNetRequest(sent[0]);
    ASSERT_TRUE(request);
    const auto answer = answering->netAnswer(*request);
    ASSERT_TRUE(answer);
    deliver(sim::makeNetReply(*request, answer->status, refusedBlock(row, answer->data)));
  }
};

// A page read from device A; device B picked and its start-up reads
// answered: the page has closed, and opened again it writes nothing until
// B's block has been shown: not after its read timed out, nor after a reply
// of it that the page refused, which the box says, nor while it reads again.
TEST_P(NetworkPageDeviceChange, NothingOfTheFirstDeviceReachesTheNext) {
  const InFlightPage& p = *GetParam().page;
  simDevice.netStore[{p.service, p.readKey}] = p.held();
  const auto answer = [this] { answerTop(); };
  openPageWithOpeningRead(form.root().windows(), answer, p);
  answerTop();
  ASSERT_NE(pageWindow(p.form), nullptr);

  simDevice.netStore[{p.service, p.readKey}] = otherDevicesBlock(p, p.held());
  announce(kOtherDevice);
  pick(1);
  picked = kOtherDevice;
  for (int n = 0; n < 40 && pagePort().commandStackTop() > 0; ++n) answerTop();
  ASSERT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_EQ(pageWindow(p.form), nullptr);

  const qsizetype picked = readWrite().sent.size();
  openPageWithOpeningRead(form.root().windows(), answer, p);
  typedWrite(p).click();  // the read queued
  ASSERT_EQ(sendTop().size(), 1);
  timer2().fire();
  typedWrite(p).click();  // the read timed out: the page shows no block of B
  pageButton(p.form, p.readButton)->click();
  refuseTopRead(GetParam());
  EXPECT_FALSE(waiting());
  EXPECT_EQ(status(), refusalStatus(GetParam().refused));
  typedWrite(p).click();  // B's reply refused: the page shows no block of B whole
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  pageButton(p.form, p.readButton)->click();
  typedWrite(p).click();  // read again, the read queued
  EXPECT_EQ(pagePort().commandStackTop(), 1);
  EXPECT_EQ(platform.fakeDialogs().texts(),
            (QStringList{blockNotReadText(), blockNotReadText(), blockUnshownText(), blockNotReadText()}));
  EXPECT_EQ(logCount(refusalLogged(p)), 3) << qPrintable(logText());
  EXPECT_EQ(logCount(refusalLogged(p, blockUnshownText())), 1);

  answerTop();
  typedWrite(p).click();
  runStack();
  EXPECT_EQ(writesSince(picked, p), QList<QByteArray>{otherDevicesBlock(p, p.written())});
}

INSTANTIATE_TEST_SUITE_P(BlockPages, NetworkPageDeviceChange, ::testing::ValuesIn(kDeviceChangeRows),
                         deviceChangeRowName);

// ---------------------------------------------------------------- the slave table

// The slave table's "写入" clicked while the line is busy with the write of
// an earlier row: the clicked row's write waits on the stack with the record
// its click took. Closing the table, or closing it and opening it again
// through "查看从设备", before the write goes out changes nothing of what it
// sends, and the reopened table's reads run after it, so it shows what was
// written. A write dropped unsent ("置参数" replaces the stack, "通信停止"
// empties it) leaves the table usable, and no row shows the operator's value
// as the device's: the row stays marked changed (or, on a stop, the table
// has closed empty), and a later "查看从设备" leaves it so.
enum class WhileTheRowWaits { ClosedAndOpenedAgain, Closed, SetParameters, Stopped };

struct SlaveRowWait {
  const char* name;
  WhileTheRowWaits action;
  bool written() const {
    return action == WhileTheRowWaits::ClosedAndOpenedAgain || action == WhileTheRowWaits::Closed;
  }
};
void PrintTo(const SlaveRowWait& row, std::ostream* os) { *os << row.name; }

const SlaveRowWait kSlaveClosedAndOpenedAgain{"ClosedAndOpenedAgain", WhileTheRowWaits::ClosedAndOpenedAgain};
const SlaveRowWait kSlaveClosed{"Closed", WhileTheRowWaits::Closed};
const SlaveRowWait kSlaveStopped{"DroppedByAStop", WhileTheRowWaits::Stopped};
// "置参数" over the network needs a device the panels' fixture does not make.
const std::vector<SlaveRowWait> kSerialSlaveRowWaits{
    kSlaveClosedAndOpenedAgain,
    kSlaveClosed,
    {"DroppedBySetParameters", WhileTheRowWaits::SetParameters},
    kSlaveStopped,
};
const std::vector<SlaveRowWait> kNetworkSlaveRowWaits{kSlaveClosedAndOpenedAgain, kSlaveClosed, kSlaveStopped};

std::string slaveRowWaitName(const ::testing::TestParamInfo<SlaveRowWait>& info) { return info.param.name; }

// Row 2's address: what the device holds (row n has address n + 1), and
// what the operator types.
constexpr int kSlaveTypedRow = 2;
constexpr uint8_t kSlaveHeldAddress = 3;
constexpr uint8_t kSlaveTypedAddress = 99;
// Row 1's scan function, typed and written first: its write is on the line.
constexpr int kSlaveBusyRow = 1;
constexpr uint8_t kSlaveBusyFunction = 9;

SlaveInfoForm& slaveTableOf(const WindowRegistry& windows) {
  return *static_cast<SlaveInfoForm*>(windows[WindowId::SlavePage].window.get());
}
uint8_t slaveAddressIn(const sim::DeviceModel& device, int row) {
  return u8(device.slaveRecords[static_cast<size_t>(row)], 4);
}

// The operator's side, the same over both transports; `Table` is the
// transport's fixture: its table, "查看从设备" with the device answering the
// rows, the top command sent with its reply held back, the stack run down.
template <class Table>
void clickWhileAnEarlierRowIsOnTheLine(Table& t, const SlaveRowWait& row) {
  t.openTable();
  SlaveInfoForm& page = t.table();
  ASSERT_TRUE(page.isEnabled());
  ASSERT_EQ(slaveAddressIn(t.device(), kSlaveTypedRow), kSlaveHeldAddress);
  page.txtScanNo[kSlaveBusyRow]->setText(QString::number(kSlaveBusyFunction));
  page.Command1->click();
  const std::function<void()> answerBusyRow = t.sendTopHeld();
  ASSERT_TRUE(t.waiting());
  page.txtAddr[kSlaveTypedRow]->setText(QString::number(kSlaveTypedAddress));
  ASSERT_TRUE(page.Command1->isEnabled());
  page.Command1->click();
  ASSERT_TRUE(t.pagePort().commandQueued(t.slaveWrite()));

  switch (row.action) {
    case WhileTheRowWaits::ClosedAndOpenedAgain:
      // The table is held while its write waits: its title bar closes it.
      page.close();
      t.form.root().pageButtons().btSlaveShow_Click();
      break;
    case WhileTheRowWaits::Closed: page.close(); break;
    case WhileTheRowWaits::SetParameters: t.form->cmdSetPara->click(); break;
    case WhileTheRowWaits::Stopped: t.form->cmdStop_Click(); break;
  }
  if (row.action != WhileTheRowWaits::Stopped) {
    answerBusyRow();
    t.runDown();
  }
  EXPECT_TRUE(page.isEnabled());

  if (row.written()) {
    EXPECT_EQ(slaveAddressIn(t.device(), kSlaveTypedRow), kSlaveTypedAddress);
    EXPECT_EQ(u8(t.device().slaveRecords[kSlaveBusyRow], 10), kSlaveBusyFunction);
    EXPECT_EQ(page.isVisible(), row.action == WhileTheRowWaits::ClosedAndOpenedAgain);
    if (row.action == WhileTheRowWaits::ClosedAndOpenedAgain) {
      EXPECT_EQ(page.txtAddr[kSlaveTypedRow]->text(), QString::number(kSlaveTypedAddress));
      EXPECT_EQ(page.txtScanNo[kSlaveBusyRow]->text(), QString::number(kSlaveBusyFunction));
      EXPECT_FALSE(page.SlaveRowChanged[kSlaveTypedRow]);
    }
    EXPECT_EQ(t.platform.fakeDialogs().texts(), QStringList());
    return;
  }

  EXPECT_EQ(slaveAddressIn(t.device(), kSlaveTypedRow), kSlaveHeldAddress);
  if (row.action == WhileTheRowWaits::Stopped) {
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(page.txtAddr[kSlaveTypedRow]->text(), QString());
    EXPECT_FALSE(page.SlaveRowChanged[kSlaveTypedRow]);
    return;
  }
  // The row shows the operator's value as typed, still to be written.
  const auto typedAndMarked = [&] {
    EXPECT_EQ(page.txtAddr[kSlaveTypedRow]->text(), QString::number(kSlaveTypedAddress));
    EXPECT_TRUE(page.SlaveRowChanged[kSlaveTypedRow]);
    EXPECT_EQ(backColor(page.Label6[kSlaveTypedRow]), QColor(0, 255, 0));
    EXPECT_TRUE(page.Command1->isEnabled());
  };
  EXPECT_TRUE(page.isVisible());
  typedAndMarked();
  // "查看从设备" again fills no filled row: row 2 stays the operator's.
  t.openTable();
  EXPECT_TRUE(page.isEnabled());
  typedAndMarked();
  page.Command1->click();
  t.runDown();
  EXPECT_EQ(slaveAddressIn(t.device(), kSlaveTypedRow), kSlaveTypedAddress);
  EXPECT_FALSE(page.SlaveRowChanged[kSlaveTypedRow]);
  EXPECT_EQ(t.platform.fakeDialogs().texts(), QStringList());
}

// After a change of device the table has closed empty: row 2's typed value
// and its mark are gone.
void expectTableForgotten(const SlaveInfoForm& page) {
  EXPECT_FALSE(page.isVisible());
  EXPECT_EQ(page.txtAddr[kSlaveTypedRow]->text(), QString());
  EXPECT_FALSE(page.SlaveRowChanged[kSlaveTypedRow]);
}

// The new device's rows all come with format 3, which the format list
// cannot show: each row shows its address only, none is shown whole, and
// "写入" of a row typed into stays refused, saying that the device's rows
// could not be shown; while "查看从设备" reads them again, that they are
// still to come. The table is closed again (emptied, so that the next
// "查看从设备" reads every row anew) and the device's rows get their format
// back.
template <class Fixture>
void rowsShownInPartLeaveTheWriteRefused(Fixture& t, SlaveInfoForm& page, sim::DeviceModel& device) {
  const std::array<QByteArray, 16> records = device.slaveRecords;
  for (QByteArray& record : device.slaveRecords) put8(record, 5, 3);
  t.runDown();
  const qsizetype boxes = t.platform.fakeDialogs().texts().size();
  t.openTable();
  EXPECT_EQ(page.txtAddr[3]->text(), QString::number(slaveAddressIn(device, 3)));
  EXPECT_FALSE(page.ComboCommType[3]->isEnabled());
  page.txtAddr[3]->setText(QStringLiteral("77"));
  ASSERT_TRUE(page.Command1->isEnabled());
  page.Command1->click();
  EXPECT_EQ(t.platform.fakeDialogs().texts().mid(boxes), QStringList{blockUnshownText()});
  EXPECT_FALSE(t.pagePort().commandQueued(t.slaveWrite()));
  t.form.root().pageButtons().btSlaveShow_Click();
  page.Command1_Click();  // the handler: the table is held while it reads
  EXPECT_EQ(t.platform.fakeDialogs().texts().mid(boxes), (QStringList{blockUnshownText(), blockNotReadText()}));
  EXPECT_EQ(logCount(blockUnshownText()), 1);
  EXPECT_FALSE(t.pagePort().commandQueued(t.slaveWrite()));
  t.runDown();
  page.close();
  device.slaveRecords = records;
}

// The new device's rows read and shown (row 2 at address 50), row 3 typed
// as 77 and written: the new device holds both.
template <class Fixture>
void writeRowThreeOnTheNewDevice(Fixture& t, SlaveInfoForm& page, const sim::DeviceModel& device) {
  t.runDown();
  t.openTable();
  EXPECT_EQ(page.txtAddr[kSlaveTypedRow]->text(), QStringLiteral("50"));
  page.txtAddr[3]->setText(QStringLiteral("77"));
  page.Command1->click();
  t.runDown();
  EXPECT_EQ(slaveAddressIn(device, 3), 77);
  EXPECT_EQ(slaveAddressIn(device, kSlaveTypedRow), 50);
}

// The serial line to an NYT1800 whose window passes the parameter write's
// checks ("置参数" goes), the device answering from its model.
class SerialSlaveTable : public PanelTest {
 public:
  void SetUp() override {
    PanelTest::SetUp();
    readyToWrite();
  }
  SlaveInfoForm& table() { return slaveTableOf(form.root().windows()); }
  sim::DeviceModel& device() { return held; }
  static int16_t slaveWrite() { return 33; }
  void runDown() { EXPECT_TRUE(runStack(held)); }
  // "查看从设备", its reads answered.
  void openTable() {
    form.root().pageButtons().btSlaveShow_Click();
    runDown();
  }
  // The top command goes out; the device answers it when the returned
  // function runs.
  std::function<void()> sendTopHeld() {
    tick();
    const QByteArray frame = lastWritten();
    return [this, frame] { answer(held, frame); };
  }
  // The rows of the slave writes written from frame `from` on.
  QList<int> rowsWrittenSince(qsizetype from) const {
    QList<int> rows;
    for (const QByteArray& frame : port->written.mid(from))
      if (u8(frame, 2) == 33) rows << u8(frame, 3);
    return rows;
  }

  sim::DeviceModel held = readyDevice();
};

class SerialSlaveRowWaits : public SerialSlaveTable, public ::testing::WithParamInterface<SlaveRowWait> {};

TEST_P(SerialSlaveRowWaits, TheClickedRowIsWhatGoesOutOrItStaysTheOperators) {
  clickWhileAnEarlierRowIsOnTheLine(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(SlaveTable, SerialSlaveRowWaits, ::testing::ValuesIn(kSerialSlaveRowWaits),
                         slaveRowWaitName);

// The table showed device A's rows with row 2 typed; the line is stopped
// and started on device B. The table has closed empty; "写入" reaching its
// handler sends nothing and says why, until B's rows have been shown whole.
TEST_F(SerialSlaveTable, NothingTheTableShowedOfOneDeviceReachesTheNext) {
  openTable();
  SlaveInfoForm& page = table();
  page.txtAddr[kSlaveTypedRow]->setText(QString::number(kSlaveTypedAddress));
  form->cmdStop_Click();
  expectTableForgotten(page);
  page.Command1_Click();
  EXPECT_EQ(dialogs().texts(), QStringList{communicationStoppedText()});

  // Device B: row 2 at address 50.
  put8(held.slaveRecords[kSlaveTypedRow], 4, 50);
  const qsizetype started = port->written.size();
  form->StartRun_Click();
  page.Command1_Click();
  EXPECT_EQ(dialogs().texts(), (QStringList{communicationStoppedText(), blockNotReadText()}));
  EXPECT_FALSE(pagePort().commandQueued(33));
  rowsShownInPartLeaveTheWriteRefused(*this, page, held);
  writeRowThreeOnTheNewDevice(*this, page, held);
  EXPECT_EQ(rowsWrittenSince(started), QList<int>{3});
  EXPECT_EQ(dialogs().texts().size(), 4);
}

// The same over the network.
class NetworkSlaveTable : public NetworkWritesInFlight {
 public:
  // What the operator's side above reaches.
  using NetworkWritesInFlight::form;
  using NetworkWritesInFlight::pagePort;
  using NetworkWritesInFlight::platform;
  using NetworkWritesInFlight::waiting;
  SlaveInfoForm& table() { return slaveTableOf(form.root().windows()); }
  sim::DeviceModel& device() { return *answering; }
  static int16_t slaveWrite() { return 20; }
  void runDown() {
    for (int n = 0; n < 60 && pagePort().commandStackTop() > 0; ++n) answerTop();
    EXPECT_EQ(pagePort().commandStackTop(), 0);
  }
  void openTable() {
    form.root().pageButtons().btSlaveShow_Click();
    runDown();
  }
  std::function<void()> sendTopHeld() {
    const QList<QByteArray> sent = sendTop();
    return [this, sent] {
      for (const QByteArray& datagram : sent) deliver(deviceReply(datagram));
    };
  }
  // The rows of the slave writes sent from datagram `from` on, and where to.
  QStringList rowsWrittenSince(qsizetype from) const {
    QStringList rows;
    for (const FakeUdpSocket::Sent& sent : parts.wsckR_W->sent.mid(from)) {
      const auto request = sim::parseNetRequest(sent.data);
      if (request && request->kind == sim::kWriteKind && request->service == 10003 && request->item == 17)
        rows << QStringLiteral("%1@%2").arg(u8(request->payload, 0)).arg(sent.host);
    }
    return rows;
  }
};

class NetworkSlaveRowWaits : public NetworkSlaveTable, public ::testing::WithParamInterface<SlaveRowWait> {};

TEST_P(NetworkSlaveRowWaits, TheClickedRowIsWhatGoesOutOrItStaysTheOperators) {
  clickWhileAnEarlierRowIsOnTheLine(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(SlaveTable, NetworkSlaveRowWaits, ::testing::ValuesIn(kNetworkSlaveRowWaits),
                         slaveRowWaitName);

// Device A's rows shown, row 2 typed, device B picked: the table has closed
// empty; "写入" sends nothing to B and says why until B's rows are shown
// whole.
TEST_F(NetworkSlaveTable, NothingTheTableShowedOfOneDeviceReachesTheNext) {
  constexpr std::array<uint8_t, 4> deviceB{127, 0, 0, 3};
  sim::DeviceModel b;
  put8(b.slaveRecords[kSlaveTypedRow], 4, 50);
  announce(deviceB);
  openTable();
  SlaveInfoForm& page = table();
  page.txtAddr[kSlaveTypedRow]->setText(QString::number(kSlaveTypedAddress));
  ASSERT_EQ(items().size(), 2);
  const qsizetype picked = readWrite().sent.size();
  pick(1);
  ASSERT_EQ(readWrite().remoteHost(), address(deviceB));
  answering = &b;
  this->picked = deviceB;
  expectTableForgotten(page);
  page.Command1_Click();
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList{blockNotReadText()});
  EXPECT_FALSE(pagePort().commandQueued(20));
  rowsShownInPartLeaveTheWriteRefused(*this, page, b);
  writeRowThreeOnTheNewDevice(*this, page, b);
  EXPECT_EQ(rowsWrittenSince(picked), QStringList{QStringLiteral("3@") + address(deviceB)});
  EXPECT_EQ(platform.fakeDialogs().texts().size(), 3);
}

}  // namespace

// The pairs the rows above name, each once.
std::vector<CoveredFeed> pageInFlightFeeds() {
  std::vector<CoveredFeed> feeds;
  const auto add = [&feeds](const CoveredFeed& feed) {
    if (std::find(feeds.begin(), feeds.end(), feed) == feeds.end()) feeds.push_back(feed);
  };
  for (const InFlightRow& row : kInFlightRows)
    for (const CoveredFeed& feed : coveredBy(row)) add(feed);
  for (const BoardInFlightRow& row : boardInFlightRows()) add(row.covers());
  add(kZigbeeSerialPair);
  add(kZigbeeNetworkPair);
  return feeds;
}
}  // namespace qlnf::test
