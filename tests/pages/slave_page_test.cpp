// The slave-device table: the record and type-code table as a table of
// cases, where a read reply lands, and what "写入" sends, over the serial
// port and over the network, through the link's real sequencer and
// receivers.
#include "common/device_state.h"
#include "common/transport_choice.h"
#include "pages/slave_page.h"

#include <algorithm>

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/backcolor.h"
#include "common/bytes.h"
#include "link/link_control.h"
#include "link/net_request_words.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "link/station_port.h"
#include "pages/page_fixture.h"
#include "support/fake_dialogs.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/fake_udp_socket.h"
#include "support/link_faces.h"
#include "support/log_files.h"

namespace qlnf::test {

namespace {

struct RecordCase {
  const char* what;
  SlaveRowTexts texts;
  std::optional<uint16_t> readType;
  const char* record;      // the 12 bytes written; null: refused
  const char* faultField;  // the column named when refused
};

}  // namespace

TEST(SlaveInfoRecordTable, RowsEncodeOrAreRefusedByTheirField) {
  const RecordCase cases[] = {
      {"listed type", {"5", 0, "RMV3300", "1000", "7"}, {}, "02 01 00 00 05 01 0B 00 E8 03 07 00", nullptr},
      {"typed-only name", {"5", 1, "RMV3A00", "1000", "7"}, {}, "02 01 00 00 05 02 1C 00 E8 03 07 00", nullptr},
      {"unshown code kept", {"5", 0, "错误！", "1000", "7"}, 28, "02 01 00 00 05 01 1C 00 E8 03 07 00", nullptr},
      {"no format, halves to even",
       {" 12.5 ", -1, "未配置设备", "65535", "255"},
       {},
       "02 01 00 00 0C 00 FF 00 FF FF FF 00",
       nullptr},
      {"unknown typed name", {"5", 0, "RMV9999", "1000", "7"}, {}, nullptr, "从设备类型"},
      {"错误！ without a code read", {"5", 0, "错误！", "1000", "7"}, {}, nullptr, "从设备类型"},
      {"address 256", {"256", 0, "RMV3300", "1000", "7"}, {}, nullptr, "设备地址"},
      {"empty address", {"", 0, "RMV3300", "1000", "7"}, {}, nullptr, "设备地址"},
      {"scan period 65536", {"5", 0, "RMV3300", "65536", "7"}, {}, nullptr, "扫描周期"},
      {"scan period -1", {"5", 0, "RMV3300", "-1", "7"}, {}, nullptr, "扫描周期"},
      {"function abc", {"5", 0, "RMV3300", "1000", "abc"}, {}, nullptr, "扫描功能号"},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = slaveRecordFromRow(2, c.texts, c.readType);
    if (c.record) {
      ASSERT_TRUE(std::holds_alternative<SlaveInfoRecord>(result));
      EXPECT_EQ(encodeSlaveInfoRecord(std::get<SlaveInfoRecord>(result)).toHex(' '), hex(c.record).toHex(' '));
    } else {
      ASSERT_TRUE(std::holds_alternative<SlaveRowFault>(result));
      EXPECT_EQ(std::get<SlaveRowFault>(result).field, QString::fromUtf8(c.faultField));
    }
  }
}

TEST(SlaveInfoRecordTable, TheListShowsTwentyOneCodesAndTheTableKnowsThirtyFour) {
  EXPECT_EQ(SlaveTypeCodes().size(), 34u);
  const QStringList listed = listedSlaveTypes();
  ASSERT_EQ(listed.size(), 21);
  struct Case {
    const char16_t* name;
    uint16_t code;
    int listIndex;
  };
  for (const Case& c : {Case{u"ORV6000", 1, 0}, Case{u"RMV3300", 11, 10}, Case{u"其它设备", 254, 15},
                        Case{u"RMV5AAQ", 29, 20}, Case{u"RMV3A00", 28, -1}, Case{u"BVF200", 80, -1}}) {
    const QString name = QString::fromUtf16(c.name);
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(slaveTypeCode(name), std::optional<uint16_t>(c.code));
    EXPECT_EQ(slaveTypeListIndex(c.code), c.listIndex);
    if (c.listIndex >= 0) { EXPECT_EQ(listed[c.listIndex], name); }
  }
  EXPECT_EQ(slaveTypeListIndex(0), -1);
  EXPECT_FALSE(slaveTypeCode(QStringLiteral("rmv3300")));  // case counts
  const auto record = decodeSlaveInfoRecord(hex("03 01 00 00 09 02 0B 00 E8 03 04 00"), 0);
  ASSERT_TRUE(record);
  EXPECT_EQ(*record, (SlaveInfoRecord{3, 9, 2, 11, 1000, 4}));
  EXPECT_FALSE(decodeSlaveInfoRecord(QByteArray(11, '\0'), 0));
}

class SlavePageTest : public PageLinkTest {
 public:
  void SetUp() override {
    PageLinkTest::SetUp();
    device.AiMaxIndex = -1;
    entry = makeSlavePage(*context).entry;
    page = static_cast<SlaveInfoForm*>(entry.window.get());
  }

  // What "查看从设备" does (the main window's handler): the reads queued,
  // the watchdog armed, "写入" off, the page shown and disabled.
  void openPage() {
    const int reads = choice.serial ? slaveRowCount(device.SysInfo.DeviceTypeCode) : 16;
    for (int k = reads - 1; k >= 0; --k) linkControl().pushCommand(choice.serial ? 32 : 19, (choice.serial ? 0 : 256) + k);
    page->startCheckTimer(5000);
    page->enableWriteButton(false);
    entry.show();
    page->enablePage(false);
  }
  static QByteArray record(int slave, int address) {
    return encodeSlaveInfoRecord({static_cast<uint8_t>(slave), static_cast<uint8_t>(address), 1, 11, 1000, 3});
  }
  // One serial read runs and the device answers it (or not).
  void serialRead(std::optional<int> address) {
    tick();
    ASSERT_EQ(u8(lastWritten(), 2), 32);
    const int slave = u8(lastWritten(), 3);
    if (address)
      reply(32, record(slave, *address));
    else
      timeOut();
  }
  void networkRead(std::optional<int> address) {
    tick();
    const int index = u16(lastDatagram(), 14);
    if (address) readReply(record(index - 256, *address));
  }
  std::vector<int> serialWrittenRows() const {
    std::vector<int> rows;
    for (const QByteArray& frame : port->written)
      if (u8(frame, 2) == 33) rows.push_back(u8(frame, 3));
    return rows;
  }
  std::vector<int> networkWrittenRows() {
    std::vector<int> rows;
    for (const auto& sent : socket().sent)
      if (u8(sent.data, 0) == 0x0D && u16(sent.data, 12) == 17) rows.push_back(u8(sent.data, 18));
    return rows;
  }
  void fillAll() {
    openPage();
    const int reads = choice.serial ? slaveRowCount(device.SysInfo.DeviceTypeCode) : 16;
    for (int k = 0; k < reads; ++k) choice.serial ? serialRead(10 + k) : networkRead(10 + k);
  }

  SlaveInfoForm* page = nullptr;
};

TEST_F(SlavePageTest, ASerialReplyLostLeavesItsRowEmptyAndTheNextFillsItsOwnRow) {
  useSerial();
  openPage();
  EXPECT_FALSE(page->isEnabled());
  for (int slave = 0; slave < 16; ++slave) serialRead(slave == 1 ? std::nullopt : std::optional<int>(20 + slave));
  EXPECT_EQ(page->txtAddr[0]->text(), QStringLiteral("20"));
  EXPECT_EQ(page->txtAddr[1]->text(), QString());
  EXPECT_FALSE(page->txtAddr[1]->isEnabled());
  EXPECT_EQ(page->txtAddr[2]->text(), QStringLiteral("22"));
  EXPECT_EQ(page->ComboSlave[2]->currentText(), QStringLiteral("RMV3300"));
  EXPECT_EQ(page->txtScanTime[2]->text(), QStringLiteral("1000"));
  EXPECT_EQ(page->txtAddr[15]->text(), QStringLiteral("35"));
  EXPECT_TRUE(page->isEnabled());
  EXPECT_FALSE(page->CheckTimer->isEnabled());
  EXPECT_EQ(status(), QStringLiteral("读从设备信息成功"));
  EXPECT_FALSE(std::any_of(page->SlaveRowChanged.begin(), page->SlaveRowChanged.end(), [](bool m) { return m; }));
}

TEST_F(SlavePageTest, ATwoRowDeviceIsReadTwiceAndTheSecondReplyEnablesThePage) {
  useSerial();
  device.SysInfo.DeviceTypeCode = 84;
  openPage();
  serialRead(7);
  EXPECT_FALSE(page->isEnabled());
  serialRead(8);
  EXPECT_TRUE(page->isEnabled());
  EXPECT_EQ(port->written.size(), 2);
  EXPECT_EQ(page->txtAddr[1]->text(), QStringLiteral("8"));
  EXPECT_FALSE(page->txtAddr[2]->isEnabled());
  EXPECT_EQ(pagePort().commandStackTop(), 0);
}

TEST_F(SlavePageTest, TheLastSerialReadTimedOutEndsTheSequence) {
  useSerial();
  device.SysInfo.DeviceTypeCode = 84;
  openPage();
  serialRead(7);
  serialRead(std::nullopt);
  EXPECT_FALSE(page->isEnabled());
  page->settleTimer_Timer();
  EXPECT_TRUE(page->isEnabled());
}

TEST_F(SlavePageTest, NetworkRepliesFillTheRowsTheirIndexesName) {
  openPage();
  for (int slave = 0; slave < 16; ++slave) {
    networkRead(slave == 14 || slave == 15 ? std::nullopt : std::optional<int>(40 + slave));
    EXPECT_EQ(u16(lastDatagram(), 14), 256 + slave);
    if (slave == 0) { EXPECT_EQ(status(), QStringLiteral("读从设备配置信息成功")); }
  }
  EXPECT_EQ(page->txtAddr[13]->text(), QStringLiteral("53"));
  EXPECT_EQ(page->txtAddr[14]->text(), QString());
  // A second after the last read the page is usable, its last rows missing.
  EXPECT_FALSE(page->isEnabled());
  page->settleTimer_Timer();
  EXPECT_FALSE(page->isEnabled());
  page->settleTimer_Timer();
  EXPECT_TRUE(page->isEnabled());

  // A reply for a filled row, a short one, one out of range: logged, dropped;
  // the short one also says so in the status line.
  removeLogs();
  openPage();
  networkRead(99);
  EXPECT_EQ(page->txtAddr[0]->text(), QStringLiteral("40"));
  tick();
  readReply(record(1, 98).left(11));
  EXPECT_EQ(status(), QStringLiteral("回复数据不完整，未显示"));
  // A read of a row beyond the table, as another road may ask one.
  LinkFaces::station(*link).sendStationRead({10003, 14, 300});
  readReply(record(1, 97));
  EXPECT_EQ(page->txtAddr[14]->text(), QString());
  EXPECT_EQ(logCount(QStringLiteral("DistributeSlaveInfo(Form1)")), 3);
  EXPECT_EQ(logCount(QStringLiteral("wsckR_W_DataArrival(Form1)")), 0);
}

// The network reads go out one per tick without waiting: a device that
// answers late answers after later reads, and after the poll's, have left.
// Each reply carries the number of its own request and fills that request's
// row, whatever the order.
TEST_F(SlavePageTest, LateNetworkRepliesFillTheRowsOfTheirOwnRequests) {
  operations().setCommandAt(0, kNetworkPoll);
  openPage();
  std::vector<QByteArray> reads;
  for (int k = 0; k < 16; ++k) {
    tick();
    reads.push_back(lastDatagram());
    ASSERT_EQ(u16(reads.back(), 14), 256 + k);
  }
  tick();  // the poll's own read
  ASSERT_NE(pagePort().lastReadWords().item, 14);
  const auto answer = [&](int k, int address) {
    QByteArray d = replyDatagram(0x4C, 0, record(k, address));
    d.replace(6, 2, reads[static_cast<size_t>(k)].mid(6, 2));
    deliver(d);
  };
  // Pairs swapped, so the last row's reply comes before the one of the row
  // before it; row 15 is the sixteenth, after the poll's read.
  for (int k = 0; k < 16; k += 2) {
    answer(k + 1, 60 + k + 1);
    if (k + 1 == 15) {
      EXPECT_TRUE(page->isEnabled()) << "the last row's reply makes the page usable";
    }
    answer(k, 60 + k);
  }
  for (int k = 0; k < 16; ++k) EXPECT_EQ(page->txtAddr[k]->text(), QString::number(60 + k)) << k;
  EXPECT_TRUE(page->isEnabled());
  EXPECT_FALSE(page->reading());
  EXPECT_EQ(logCount(QStringLiteral("DistributeSlaveInfo(Form1)")), 0);

  // "写入" of row 1 writes row 1's own record under its own index.
  socket().sent.clear();
  page->txtScanNo[1]->setText(QStringLiteral("9"));
  page->Command1_Click();
  tick();
  ASSERT_EQ(networkWrittenRows(), std::vector<int>{1});
  EXPECT_EQ(u8(lastDatagram(), 18 + 4), 61);
}

TEST_F(SlavePageTest, TheWatchdogLeavesThePageWithItsMessage) {
  useSerial();
  openPage();
  EXPECT_TRUE(page->isVisible());
  static_cast<FakeTimer&>(*page->CheckTimer).fire();
  EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("读取从设备信息失败")});
  EXPECT_EQ(dialogs().transcript.back().title, QStringLiteral("系统提示"));
  EXPECT_FALSE(page->isVisible());
  EXPECT_FALSE(page->CheckTimer->isEnabled());
  // A reply after that fills nothing.
  serialRead(5);
  EXPECT_EQ(page->txtAddr[0]->text(), QString());
}

TEST_F(SlavePageTest, AFillMarksNothingAndAnEditMarksItsRowOnce) {
  useSerial();
  fillAll();
  EXPECT_FALSE(page->Command1->isEnabled());
  page->txtScanTime[3]->setText(QStringLiteral("2000"));
  page->txtScanTime[3]->setText(QStringLiteral("2500"));
  EXPECT_TRUE(page->SlaveRowChanged[3]);
  EXPECT_TRUE(page->Command1->isEnabled());
  EXPECT_EQ(backColor(page->Label6[3]), QColor(0, 255, 0));
  EXPECT_EQ(std::count(page->SlaveRowChanged.begin(), page->SlaveRowChanged.end(), true), 1);
}

TEST_F(SlavePageTest, MarkedRowsAreWrittenOnceEachInAscendingOrderOnEitherTransport) {
  for (const bool serial : {true, false}) {
    SCOPED_TRACE(serial ? "serial" : "network");
    if (serial)
      useSerial();
    else
      useNetwork();
    page->Command2_Click();
    timeOut();  // whatever the other transport left waiting
    operations().setCommandAt(0, serial ? 13 : 100);
    fillAll();
    port->written.clear();
    socket().sent.clear();
    for (int row : {5, 0, 3}) page->txtScanNo[row]->setText(QString::number(row + 1));
    page->Command1_Click();
    EXPECT_FALSE(page->isEnabled());
    for (int k = 0; k < 3; ++k) {
      tick();
      EXPECT_TRUE(page->isEnabled());
      if (serial)
        reply(33, QByteArray(12, '\0'));
      else
        writeReply();
      EXPECT_EQ(status(), QStringLiteral("写从设备信息成功"));
    }
    EXPECT_EQ(pagePort().commandStackTop(), 0);
    EXPECT_EQ(serial ? serialWrittenRows() : networkWrittenRows(), (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(page->iHandle, 5);
    EXPECT_EQ(std::count(page->SlaveRowChanged.begin(), page->SlaveRowChanged.end(), true), 0);
    // The poll goes on, and nothing more is written.
    tick();
    EXPECT_EQ(serial ? serialWrittenRows().size() : networkWrittenRows().size(), 3u);
    if (serial) { EXPECT_EQ(u8(lastWritten(), 2), 13); }
  }
}

// The row's record is built at the click: a row that cannot be encoded is
// named there, queues nothing and keeps its mark; the others go.
TEST_F(SlavePageTest, AnUnencodableRowIsRefusedAtTheClickStillMarked) {
  for (const bool serial : {true, false}) {
    SCOPED_TRACE(serial ? "serial" : "network");
    removeLogs();
    if (serial)
      useSerial();
    else
      useNetwork();
    page->Command2_Click();
    fillAll();
    port->written.clear();
    socket().sent.clear();
    page->txtScanTime[1]->setText(QStringLiteral("65536"));
    page->txtAddr[4]->setText(QStringLiteral("9"));
    page->Command1_Click();
    EXPECT_FALSE(waiting());
    EXPECT_TRUE(page->SlaveRowChanged[1]);
    EXPECT_EQ(status(), QStringLiteral("1号从设备的扫描周期不是0到65535的整数，未写入"));
    EXPECT_EQ(logCount(serial ? QStringLiteral("WriteSlaveInfo(Form1)") : QStringLiteral("StoreSlaveInfo(Form1)")), 1);
    EXPECT_EQ(pagePort().commandStackTop(), 1);
    tick();
    if (serial)
      reply(33, QByteArray(12, '\0'));
    else
      writeReply();
    EXPECT_EQ(pagePort().commandStackTop(), 0);
    EXPECT_EQ(serial ? serialWrittenRows() : networkWrittenRows(), std::vector<int>{4});
    EXPECT_TRUE(page->SlaveRowChanged[1]);
  }
}

// Each row write carries the record its click took, and a later click's
// writes would run before those still waiting: "写入" waits until the last
// of them has gone, so a row edited again goes out after its older record.
TEST_F(SlavePageTest, ARowEditedAgainWhileItsWriteWaitsIsWrittenAfterIt) {
  useSerial();
  fillAll();
  port->written.clear();
  page->txtScanNo[0]->setText(QStringLiteral("1"));
  page->txtScanNo[3]->setText(QStringLiteral("4"));
  page->Command1_Click();
  tick();
  EXPECT_TRUE(page->isEnabled());
  page->txtScanNo[3]->setText(QStringLiteral("7"));
  EXPECT_FALSE(page->Command1->isEnabled());
  reply(33, QByteArray(12, '\0'));
  tick();
  EXPECT_TRUE(page->Command1->isEnabled());
  reply(33, QByteArray(12, '\0'));
  page->Command1->click();
  tick();
  EXPECT_EQ(serialWrittenRows(), (std::vector<int>{0, 3, 3}));
  EXPECT_EQ(u8(lastWritten(), 3 + 10), 7);
}

TEST_F(SlavePageTest, AWriteThatFindsNoRowSendsNothingAndDoesNotWait) {
  useSerial();
  fillAll();
  port->written.clear();
  linkControl().pushCommand(33);
  tick();
  EXPECT_TRUE(port->written.isEmpty());
  EXPECT_FALSE(waiting());
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_EQ(page->iHandle, -1);
}

TEST_F(SlavePageTest, AnUnshownTypeIsWrittenBackAndAnUnknownTypedNameIsRefused) {
  useSerial();
  openPage();
  tick();
  reply(32, encodeSlaveInfoRecord({0, 5, 1, 28, 1000, 3}));
  tick();
  reply(32, record(1, 6));
  for (int k = 2; k < 16; ++k) serialRead(10 + k);
  EXPECT_EQ(page->ComboSlave[0]->currentText(), QStringLiteral("错误！"));
  EXPECT_FALSE(page->ComboSlave[0]->isEnabled());
  port->written.clear();
  page->txtScanTime[0]->setText(QStringLiteral("500"));
  page->Command1_Click();
  tick();
  ASSERT_EQ(port->written.size(), 1);
  EXPECT_EQ(lastWritten().mid(3, 12).toHex(' '), QByteArray("00 01 00 00 05 01 1c 00 f4 01 03 00"));
  reply(33, QByteArray(12, '\0'));

  // A name the table does not know: refused at the button, the mark kept.
  removeLogs();
  page->ComboSlave[1]->setEditText(QStringLiteral("ABC123"));
  page->txtAddr[1]->setText(QStringLiteral("8"));
  page->Command1_Click();
  EXPECT_EQ(dialogs().texts().size(), 1);
  EXPECT_TRUE(dialogs().texts().back().contains(QStringLiteral("ABC123")));
  EXPECT_EQ(logCount(QStringLiteral("Command1_Click(SlaveInfoForm)")), 1);
  EXPECT_TRUE(page->SlaveRowChanged[1]);
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_TRUE(page->isEnabled());
}

TEST_F(SlavePageTest, RowsBeyondATwoRowDeviceAreNamedAsNotWritten) {
  device.SysInfo.DeviceTypeCode = 48;
  fillAll();  // over the network all sixteen rows come
  page->txtAddr[1]->setText(QStringLiteral("3"));
  page->txtAddr[7]->setText(QStringLiteral("3"));
  page->Command1_Click();
  EXPECT_EQ(status(), QStringLiteral("7号从设备超出本设备的从设备数，未写入"));
  EXPECT_EQ(pagePort().commandStackTop(), 1);
  // Only row 7 marked: nothing queued, the page usable at once.
  tick();
  writeReply();
  page->Command1_Click();
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_TRUE(page->isEnabled());
  EXPECT_TRUE(page->Command1->isEnabled());
}

TEST_F(SlavePageTest, LeavingEmptiesUnmarksAndDisablesEveryRow) {
  useSerial();
  fillAll();
  page->txtAddr[2]->setText(QStringLiteral("77"));
  page->Command2_Click();
  EXPECT_FALSE(page->isVisible());
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(page->txtAddr[i]->text(), QString());
    EXPECT_FALSE(page->txtAddr[i]->isEnabled());
    EXPECT_FALSE(page->SlaveRowChanged[static_cast<size_t>(i)]);
    EXPECT_EQ(page->Label6[i]->text(), QString::number(i) + QStringLiteral("号从设备"));
  }
}

}  // namespace qlnf::test
