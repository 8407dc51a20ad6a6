// The ZigBee page: its block both ways through the link's real sequencer
// and receivers, the checks of "写入参数" and of the advanced dialog as
// tables, the box rules, and the link test's texts.
#include "common/device_state.h"
#include "common/transport_choice.h"
#include "pages/zigbee_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "commands/zigbee_block.h"
#include "common/bytes.h"
#include "common/vberror.h"
#include "link/page_port.h"
#include "pages/page_fixture.h"
#include "pages/zigbee_page_rules.h"
#include "support/fake_dialogs.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/log_files.h"

namespace qlnf::test {

namespace {

ZigbeePageInputs goodInputs() {
  ZigbeePageInputs in;
  in.logic = 1;
  in.netType = 5;
  in.deviceNumber = QStringLiteral("258");
  in.enable = 1;
  in.channels[0] = in.channels[15] = true;
  in.mac = {"1", "2", "3", "4", "5", "6", "7", "8"};
  in.extPanId = {"A", "b", "0", "0", "0", "0", "0", "FF"};
  return in;
}

}  // namespace

// Each case applies its edit to a fresh copy of the good inputs and checks the whole verdict. A
// null message means the block is pushed with no text. The focus fields name the MAC or EXPANID
// box that the check points back to, and -1 means none.
TEST(ZigbeeWriteChecks, TheWriteGoesOutOrSaysWhy) {
  struct Case {
    const char* what;
    std::function<void(ZigbeePageInputs&)> edit;
    const char16_t* message;  // null: pushed
    int focusMac = -1, focusExt = -1;
  };
  const Case cases[] = {
      {"all well", [](ZigbeePageInputs&) {}, nullptr},
      {"radio on, no channel, zero addresses",
       [](ZigbeePageInputs& in) {
         // With the radio on, all three faults are reported together, in this order, joined by
         // "\n\r". An empty EXPANID box counts as zero, so these boxes still read as all zero.
         in.channels = {};
         in.mac = {};
         in.extPanId = {"0", "0", "", "0", "0", "0", "0", "0"};
       },
       u"至少选择一个通信信道\n\rMAC地址不能全为零\n\rEXPANID地址不能全为零"},
      {"radio off, no channel",
       [](ZigbeePageInputs& in) {
         // With the radio off, an empty channel set is no fault, so the block is pushed.
         in.enable = 0;
         in.channels = {};
       },
       nullptr},
      {"G in a MAC box, before the zero checks",
       [](ZigbeePageInputs& in) {
         // A MAC box that is not hex is reported alone, ahead of the channel and zero checks, and
         // the number in the message is the box index.
         in.mac = {"", "", "G", "", "", "", "", ""};
         in.channels = {};
       },
       u"zigbee参数中的 2号Mac地址书写错误", 2},
      {"1x in an EXP box", [](ZigbeePageInputs& in) { in.extPanId[3] = QStringLiteral("1x"); },
       u" 3号EXPANID地址书写错误", -1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZigbeePageInputs in = goodInputs();
    c.edit(in);
    ZigbeeParameters z;
    // The 0 is the mask as read. Bits that no channel box stands for are taken from it unchanged,
    // as the check after the table shows.
    const ZigbeeWriteCheck check = checkZigbeeWrite(in, 0, z);
    EXPECT_EQ(check.push, c.message == nullptr);
    EXPECT_EQ(check.message, c.message ? QString::fromUtf16(c.message) : QString());
    EXPECT_EQ(check.focusMac, c.focusMac);
    EXPECT_EQ(check.focusExt, c.focusExt);
  }
  // What the boxes became: box 0 and 15 are channels 11 and 26; bits no box
  // stands for stay as read.
  ZigbeeParameters z;
  ASSERT_TRUE(checkZigbeeWrite(goodInputs(), 0x08000001u, z).push);
  // Bytes 2..3 are the device number 258 in little-endian order, 02 01. Bytes 4..7 are the mask
  // 0x0C000801: the read bits 0 and 27 (0x08000001), plus bit 11 for box 0 and bit 26 for box 15.
  EXPECT_EQ(zigbeeBlock(z).mid(2, 6).toHex(' '), QByteArray("02 01 01 08 00 0c"));
  // "b" parses as 0x0B, so the hex boxes ignore case.
  EXPECT_EQ(z.ZigbeeExtPanId[1], 0x0B);
  EXPECT_EQ(z.ZigbeeExtPanId[7], 0xFF);
  ZigbeePageInputs noList = goodInputs();
  // With no net-type entry chosen, the check throws TrappedError instead of returning a message.
  noList.netType = -1;
  EXPECT_THROW(checkZigbeeWrite(noList, 0, z), TrappedError);
}

// Device-number boxes wrap modulo 65536: 70000 - 65536 = 4464, and -1 shows as 65535. A fraction
// rounds, so 12.7 becomes 13. Text that is not a number shows 0, an empty box stays empty, and a
// number too long gives no text at all.
TEST(ZigbeeBoxRules, NumbersTheBoxesTake) {
  struct Dno {
    const char* typed;
    std::optional<QString> shown;
  };
  for (const Dno& c :
       {Dno{"70000", QStringLiteral("4464")}, Dno{"-1", QStringLiteral("65535")}, Dno{"12.7", QStringLiteral("13")},
        Dno{"abc", QStringLiteral("0")}, Dno{"", QString()}, Dno{"99999999999", std::nullopt}})
    EXPECT_EQ(zigbeeDeviceNumberText(QString::fromUtf8(c.typed)), c.shown) << c.typed;
  struct Chain {
    const char* typed;
    std::optional<uint8_t> stored;
  };
  // A chain address is stored only for 0..255, and an empty box stores 0. Negative, non-numeric
  // and out-of-range text store nothing.
  for (const Chain& c : {Chain{"255", 255}, Chain{"", 0}, Chain{"256", std::nullopt}, Chain{"-1", std::nullopt},
                         Chain{"abc", std::nullopt}, Chain{"70000", std::nullopt}})
    EXPECT_EQ(zigbeeChainAddress(QString::fromUtf8(c.typed)), c.stored) << c.typed;
  struct Box {
    int box;
    const char* typed;
    const char* text;
    bool message;
  };
  // Spaces are trimmed. An out-of-range or non-numeric value puts the box's fallback back and
  // raises a message: 50 for boxes 1 and 2, 0 for box 3. An empty box 4 becomes 0 silently, and
  // 65535 is accepted in box 4.
  for (const Box& c : {Box{1, " 60 ", "60", false}, Box{1, "70000", "50", true}, Box{2, "x", "50", true},
                       Box{3, "70000", "0", true}, Box{4, "", "0", false}, Box{4, "65535", "65535", false}}) {
    const AdvanceBoxRule rule = advanceBoxRule(c.box, QString::fromUtf8(c.typed));
    EXPECT_EQ(rule.text, QString::fromUtf8(c.text)) << c.box << c.typed;
    EXPECT_EQ(!rule.message.isEmpty(), c.message) << c.box << c.typed;
  }
  // The read interval must be at least 50 and the maximum wait must not be 0. The refusal names
  // the first rule broken, and a valid set gives nullopt.
  EXPECT_EQ(advanceDialogRefusal({"49", "50", "1", "1"}), QStringLiteral("读时间间隔不合法，请重新输入。该值至少为50"));
  EXPECT_EQ(advanceDialogRefusal({"50", "50", "0", "1"}), QStringLiteral("最大等待时间不能为0，请重新输入"));
  EXPECT_EQ(advanceDialogRefusal({"50", "50", "1", "1"}), std::nullopt);
}

// Pages here run on the serial port unless a test switches transports. The window is loaded at
// setup so its controls exist before the first show.
class ZigbeePageTest : public PageLinkTest {
 public:
  void SetUp() override {
    PageLinkTest::SetUp();
    useSerial();
    device.AiMaxIndex = -1;
    entry = makeZigBeePage(*context);
    page = static_cast<ZigBee*>(entry.window.get());
    // The controls a test looks at before the page is first shown.
    page->loadWindow();
  }
  // As the tests read this block: byte 0 is the logic (1, shown as "路由设备") and byte 1 the net type
  // ("链3"). Bytes 2..3 hold 0x1234 (4660). Bytes 4..7 hold the mask 0x04000800, bits 11 and 26,
  // which tick boxes 0 and 15. Bytes 8..15 are the MAC boxes txt_AC[0..7]. Byte 24 is the enable
  // flag and byte 25 the chain address (5). The last word, 0x0040, is what the advanced dialog
  // shows as 64.
  static QByteArray block() {
    return hex("01 03 34 12 00 08 00 04 0A 00 FF 0D 0E 0F 10 11 21 22 23 24 25 26 27 28 01 05 10 00 20 00 30 00 40 00");
  }
  // ShowZigBeeForm: the page shown, then its read.
  void openAndRead(const QByteArray& data) {
    entry.show();
    entry.read();
    tick();
    if (choice.serial)
      reply(57, data);
    else
      readReply(data);
  }

  ZigBee* page = nullptr;
};

// The write button stays off until a read has filled the page.
TEST_F(ZigbeePageTest, AReadIsShownAndEnablesThePage) {
  EXPECT_FALSE(page->Cmd_WritezParam->isEnabled());
  EXPECT_TRUE(page->Text_ChainAddr->isEnabled());
  openAndRead(block());
  EXPECT_EQ(status(), QStringLiteral("读取zigbee参数成功"));
  EXPECT_FALSE(waiting());
  EXPECT_EQ(page->Combo_zlogic->currentText(), QStringLiteral("路由设备"));
  EXPECT_EQ(page->Combo_Nettype->currentText(), QStringLiteral("链3"));
  EXPECT_EQ(page->Text_DNO->text(), QStringLiteral("4660"));
  EXPECT_EQ(page->txt_AC[0]->text(), QStringLiteral("A"));
  EXPECT_EQ(page->txt_AC[1]->text(), QStringLiteral("0"));
  EXPECT_EQ(page->txt_AC[2]->text(), QStringLiteral("FF"));
  EXPECT_TRUE(page->Check1[0]->isChecked());
  EXPECT_TRUE(page->Check1[15]->isChecked());
  EXPECT_FALSE(page->Check1[1]->isChecked());
  EXPECT_EQ(page->Zigbee_Enable->checkState(), Qt::Checked);
  EXPECT_EQ(page->Text_ChainAddr->text(), QStringLiteral("5"));
  EXPECT_TRUE(page->Cmd_WritezParam->isEnabled());
  EXPECT_TRUE(page->Check1[7]->isEnabled());
}

// Logic 3 has no combo entry. The read still ends and the device variables take the value, but the
// page is neither filled nor enabled, and the failure is logged once.
TEST_F(ZigbeePageTest, AValueNoControlTakesLeavesThePageAsItWas) {
  QByteArray logic3 = block();
  logic3[0] = 3;
  openAndRead(logic3);
  EXPECT_FALSE(waiting());
  EXPECT_EQ(status(), QStringLiteral("读取的zigbee参数无法显示：设备逻辑为3"));
  EXPECT_FALSE(page->Cmd_WritezParam->isEnabled());
  EXPECT_EQ(page->Text_DNO->text(), QString());
  EXPECT_EQ(logCount(QStringLiteral("ShowZigbeeParam(Form1)")), 1);
  EXPECT_EQ(device.Zigbee.ZigbeeLogic, 3);  // the variables hold what came

  // A block that is not all there: nothing stored, the read still ends.
  device.Zigbee.ZigbeeLogic = 0;
  tick();
  entry.read();
  tick();
  port->setReceiveThreshold(40);
  reply(57, block().left(33));
  EXPECT_FALSE(waiting());
  EXPECT_EQ(status(), QStringLiteral("读取的zigbee参数不完整，未显示"));
  EXPECT_EQ(device.Zigbee.ZigbeeLogic, 0);
  EXPECT_FALSE(page->Cmd_WritezParam->isEnabled());
}

TEST_F(ZigbeePageTest, EditsAreWrittenAsTheBlockOnEitherTransport) {
  openAndRead(block());
  page->Text_DNO->setText(QStringLiteral("258"));
  page->Check1[3]->setChecked(true);
  page->txt_AC[7]->setText(QStringLiteral("5E"));
  page->Cmd_WritezParam_Click();
  tick();
  // A serial write is command 64, with the 34-byte block starting at byte 3.
  const QByteArray serialBlock = lastWritten().mid(3, 34);
  EXPECT_EQ(u8(lastWritten(), 2), 64);
  // Ticking box 3 adds bit 14 (0x4000) to the read mask 0x04000800, giving 0x04004800, written
  // little-endian as 00 48 00 04 after the device number 258.
  EXPECT_EQ(serialBlock.mid(2, 6).toHex(' '), QByteArray("02 01 00 48 00 04"));
  EXPECT_EQ(u8(serialBlock, 15), 0x5E);
  reply(64, serialBlock);
  EXPECT_EQ(status(), QStringLiteral("写入zigbee参数成功"));

  useNetwork();
  page->Cmd_WritezParam_Click();
  tick();
  // The network write wraps the same block in a 60-byte datagram. The length word holds 60, the
  // block sits at bytes 18..51, and 8 zero bytes follow it.
  EXPECT_EQ(lastDatagram().size(), 60);
  EXPECT_EQ(u16(lastDatagram(), 4), 60);
  EXPECT_EQ(lastDatagram().mid(18, 34), serialBlock);
  EXPECT_EQ(lastDatagram().mid(52), QByteArray(8, '\0'));
  writeReply();
  EXPECT_EQ(status(), QStringLiteral("写入zigbee参数成功"));
}

TEST_F(ZigbeePageTest, MaskBitsNoBoxStandsForAreReportedAndWrittenBackAsRead) {
  QByteArray odd = block();
  // Only bit 11 has a box. The status reports the unboxed remainder, 0x08000001.
  put32(odd, 4, 0x08000801u);  // channel 11, and bits 0 and 27
  openAndRead(odd);
  EXPECT_TRUE(status().contains(QStringLiteral("0x08000001")));
  page->Check1[1]->setChecked(true);
  page->Cmd_WritezParam_Click();
  tick();
  // Ticking box 1 adds bit 12: 0x08000801 | 0x1000 = 0x08001801. Bits 0 and 27 are written back as
  // they were read.
  EXPECT_EQ(u32(lastWritten(), 3 + 4), 0x08001801u);
}

TEST_F(ZigbeePageTest, TheBoxesApplyTheirRulesAsTheyChange) {
  openAndRead(block());
  // These rules run on each text change, not only when the write is clicked.
  page->Text_DNO->setText(QStringLiteral("70000"));
  EXPECT_EQ(page->Text_DNO->text(), QStringLiteral("4464"));
  page->Text_ChainAddr->setText(QStringLiteral("255"));
  EXPECT_EQ(device.Zigbee.ZigbeeChainAddress, 255);
  page->Text_ChainAddr->setText(QStringLiteral("256"));
  // An address above 255 resets the box to 0, stores 0 and raises the dialog below.
  EXPECT_EQ(page->Text_ChainAddr->text(), QStringLiteral("0"));
  EXPECT_EQ(device.Zigbee.ZigbeeChainAddress, 0);
  EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("输入地址错，请重新输入")});
  page->txt_AC[2]->setText(QStringLiteral("ABC"));
  // A MAC box keeps only two characters.
  EXPECT_EQ(page->txt_AC[2]->text(), QStringLiteral("AB"));
  // A MAC box the write cannot read: its message, nothing queued.
  page->txt_AC[4]->setText(QStringLiteral("G"));
  page->Cmd_WritezParam_Click();
  EXPECT_EQ(dialogs().texts().back(), QStringLiteral("zigbee参数中的 4号Mac地址书写错误"));
  EXPECT_EQ(pagePort().commandStackTop(), 0);
}

TEST_F(ZigbeePageTest, TheAdvancedDialogWritesOnlyWhenConfirmed) {
  openAndRead(block());
  const ZigbeeParameters before = device.Zigbee;
  // The dialog hook stands in for running the modal dialog. Cancel leaves the parameters as read
  // and queues nothing.
  page->runAdvanceDialog = [](ZigbeeAdvanceParam& d) {
    d.Text1->setText(QStringLiteral("200"));
    d.Cmd_Cancel_Click();
  };
  page->Cmd_Advance_Click();
  EXPECT_EQ(device.Zigbee.ZigbeeReadInterval, before.ZigbeeReadInterval);
  EXPECT_EQ(pagePort().commandStackTop(), 0);

  page->runAdvanceDialog = [this](ZigbeeAdvanceParam& d) {
    EXPECT_EQ(d.Text4->text(), QStringLiteral("64"));
    // 49 is refused with its message, and box 5 then shows 0. The second OK passes, so its values
    // are stored and command 64 is queued.
    d.Text1->setText(QStringLiteral("49"));
    d.Cmd_Ok_Click();
    EXPECT_EQ(dialogs().texts().back(), QStringLiteral("读时间间隔不合法，请重新输入。该值至少为50"));
    EXPECT_EQ(d.Text5->text(), QStringLiteral("0"));
    d.Text1->setText(QStringLiteral("50"));
    d.Text2->setText(QStringLiteral("60"));
    d.Text3->setText(QStringLiteral("40000"));
    d.Cmd_Ok_Click();
  };
  page->Cmd_Advance_Click();
  EXPECT_EQ(device.Zigbee.ZigbeeReadInterval, 50);
  EXPECT_EQ(device.Zigbee.ZigbeeMaxWait, 40000);
  EXPECT_EQ(pagePort().commandStackTop(), 1);
  EXPECT_EQ(pagePort().commandAt(1), 64);
}

TEST_F(ZigbeePageTest, TheLinkTestSaysWhatTheDeviceAnsweredAndNeedsTheSerialLine) {
  const char16_t* texts[] = {u"测试zigbee成功", u"测试zigbee失败:  设备未上线", u"测试zigbee失败:  设备不通信",
                             u"测试zigbee失败:  未知错误"};
  openAndRead(block());
  int k = 0;
  // Results 0, 1 and 2 each have their own text, and any other value, such as 7, gets the
  // unknown-error text. Each test is command 65 with a 12000 ms timer.
  for (uint8_t result : {0, 1, 2, 7}) {
    page->Cmd_TestZigbee_Click();
    tick();
    EXPECT_EQ(u8(lastWritten(), 2), 65);
    EXPECT_EQ(timer2().interval(), 12000);
    reply(65, QByteArray(1, static_cast<char>(result)) + QByteArray(1, '\0'));
    EXPECT_EQ(status(), QString::fromUtf16(texts[k++]));
  }
  // Over the network the test is refused with a dialog and nothing is queued.
  useNetwork();
  page->Cmd_TestZigbee_Click();
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_EQ(dialogs().texts().back(), QStringLiteral("zigbee通信测试需要串行通信"));
}

}  // namespace qlnf::test
