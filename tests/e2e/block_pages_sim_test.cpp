// The block pages as a user meets them: the main window on the real Qt
// platform, the simulated device on a pseudo-terminal standing for COM1
// (and, for the control, SM and redundancy pages, on loopback UDP). Each
// page is opened the way its button opens it, shows what the device holds,
// writes an edit, and a new read shows the edit the device now holds.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/bytes.h"
#include "common/device_state.h"
#include "common/window_registry.h"
#include "e2e/net_sim_window_fixture.h"
#include "e2e/pages/page_windows.h"
#include "e2e/sim_window_fixture.h"
#include "mainwindow/main_window.h"
#include "pages/conditioning_board.h"
#include "pages/slave_page.h"
#include "pages/zigbee_page.h"
#include "panels/page_buttons.h"
#include "sim/device_model_board.h"
#include "support/log_files.h"
#include "support/loopback.h"

namespace qlnf::test {
namespace {

QByteArray patternedPageBlock(int size, int seed) {
  QByteArray b(size, '\0');
  for (int i = 0; i < size; ++i) b[i] = static_cast<char>(seed + 5 * i);
  return b;
}

// A control block every control can show: options within their lists,
// reserved bytes and the V area zero (the page writes zeros there).
QByteArray controlSeed() {
  QByteArray b(242, '\0');
  put8(b, 0, 1);
  put8(b, 2, 0x5A);
  for (int k = 0; k < 10; ++k) put8(b, 4 + k, static_cast<uint8_t>(0xA0 + k));
  for (int k = 0; k < 8; ++k) put8(b, 16 + k, static_cast<uint8_t>(0x10 + k));
  put32(b, 24, 12);
  put16(b, 30, 5);
  put32(b, 116 + 4 * 15, 100000);
  put16(b, 184, 0xFFFF);
  put16(b, 206, 5);
  put8(b, 216, 0x21);
  put8(b, 224, 0x11);
  put16(b, 240, 7);
  return b;
}

QByteArray forwardingSeed() {
  QByteArray b(488, '\0');
  put16(b, 0, 2);
  putBytes(b, 8, QByteArray::fromHex("05 02 00 00 09 00 00 00 00 00 00 00 01 00 00 00 C0 A8 00 07 F6 01 00 00"));
  putBytes(b, 32, QByteArray::fromHex("03 00 00 00 7F 00 00 01 40 9C 00 00 06 01 00 00 03 00 00 00 00 00 00 00"));
  return b;
}

QByteArray redundancySeed() {
  QByteArray b(220, '\0');
  put8(b, 0, 1);
  put8(b, 1, 2);
  put8(b, 2, 1);
  put8(b, 3, 3);
  put32(b, 4, 0x00000005);
  put32(b, 8, 0x00010000);
  put8(b, 16, 0x0B);
  put16(b, 18, 0xFFFF);
  put16(b, 16 + 12 * 2 + 4, 40);
  for (int j = 0; j < 6; ++j) put8(b, 208 + j, static_cast<uint8_t>(0x1A + j));
  return b;
}

struct BlockPageCase {
  const char* name;
  WindowId entry;
  const char* opener;  // a button of the entry's page that opens this one, or null
  const char* form;
  const char* readButton;
  const char* writeButton;
  int readCode;  // serial: where the device keeps the block
  uint16_t service, readKey;  // network
  QByteArray seed;
  const char* box;
  const char* shown;   // what the box shows after the first read
  const char* edit;    // typed into it, written and read back
  int offset;          // where the edit goes in the block
  QByteArray bytes;    // and as what
};

std::vector<BlockPageCase> blockPageCases() {
  return {
      {"control", WindowId::ControlPage, nullptr, "Form_Ctrl", "bt_readCtrl", "bt_writeCtrl", 75, 11008, 0,
       controlSeed(), "txt_delayTime", "5", "-300", 30, QByteArray::fromHex("D4 FE")},
      {"forwarding", WindowId::ForwardingPage, nullptr, "Form_Resend", "bt_readResend", "bt_writeResend", 68, 14000,
       4, forwardingSeed(), "txt_portS(1)", "-25536", "502", 32 + 8, QByteArray::fromHex("F6 01")},
      {"slave map", WindowId::ForwardingPage, "bt_resendSlave", "Form_Resend_Slave", "bt_readSlave",
       "bt_writeSlave", 66, 14000, 3, patternedPageBlock(64, 3), "txt_end(15)", nullptr, "65535", 62,
       QByteArray::fromHex("FF FF")},
      {"SM area", WindowId::SmAreaPage, nullptr, "Form_SM", "bt_readSM", "bt_writeSM", 73, 107, 256,
       patternedPageBlock(512, 4), "txt_sm(127)", nullptr, "-1", 508, QByteArray::fromHex("FF FF FF FF")},
      {"redundancy", WindowId::RedundancyPage, nullptr, "Form_Rongyu", "bt_readRongyu", "bt_writeRongyu", 70, 15000,
       0, redundancySeed(), "txt_switchTime(2)", "40", "250", 16 + 12 * 2 + 4, QByteArray::fromHex("FA 00")},
  };
}

// What the page case expects the device to hold after the edit is written.
QByteArray editedPageBlock(const BlockPageCase& c) {
  QByteArray b = c.seed;
  putBytes(b, c.offset, c.bytes);
  if (c.readCode == 68) b = b.left(8 + 24 * 2);  // a write carries the entries its count names
  return b;
}

// The form name of the page an entry opens.
const char* blockPageFormName(WindowId id) {
  switch (id) {
    case WindowId::ControlPage: return "Form_Ctrl";
    case WindowId::ForwardingPage: return "Form_Resend";
    case WindowId::SmAreaPage: return "Form_SM";
    case WindowId::RedundancyPage: return "Form_Rongyu";
    default: return "";
  }
}

// The page windows are windows of their own, not the main window's children.
QWidget* blockPageWindow(Form1&, const char* name) { return pageWindow(name); }
template <class T>
T* blockPageControl(Form1& f, const char* form, const char* name) {
  QWidget* w = blockPageWindow(f, form);
  return w ? w->findChild<T*>(QLatin1String(name)) : nullptr;
}

// Opens the page as its button does, checks the first read, writes the
// edit, lets `held` fetch what the device holds, and reads it back.
void openEditWriteAndReadBack(Form1& f, const BlockPageCase& c, const std::function<QByteArray()>& held) {
  SCOPED_TRACE(c.name);
  const WindowEntry& entry = f.windows()[c.entry];
  ASSERT_TRUE(entry.built());
  entry.read();
  entry.show();
  if (c.opener) {
    QPushButton* opener = blockPageControl<QPushButton>(f, blockPageFormName(c.entry), c.opener);
    ASSERT_NE(opener, nullptr);
    opener->click();
  }
  ASSERT_NE(blockPageWindow(f, c.form), nullptr);
  EXPECT_TRUE(blockPageWindow(f, c.form)->isVisible());
  const auto box = [&] { return blockPageControl<QLineEdit>(f, c.form, c.box); };
  // The first read shows what the device holds.
  EXPECT_TRUE(waitUntil(
      [&] { return box() && (c.shown ? box()->text() == QString::fromUtf8(c.shown) : !box()->text().isEmpty()); },
      8000));
  ASSERT_NE(box(), nullptr);

  box()->setText(QString::fromUtf8(c.edit));
  blockPageControl<QPushButton>(f, c.form, c.writeButton)->click();
  const QByteArray expected = editedPageBlock(c);
  EXPECT_TRUE(waitUntil([&] { return held() == expected; }, 8000))
      << held().toHex(' ').constData() << "\nexpected\n" << expected.toHex(' ').constData();

  box()->setText(QString());
  blockPageControl<QPushButton>(f, c.form, c.readButton)->click();
  EXPECT_TRUE(waitUntil([&] { return box()->text() == QString::fromUtf8(c.edit); }, 8000));
}

class BlockPagesSerial : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    removeLogs();
    sim::DeviceModel& m = sim.model();
    m.sysInfo.deviceType = 0x20;
    m.identifyAs(193, 2, "HOL8A00");
    for (const BlockPageCase& c : blockPageCases()) m.serialStore[c.readCode] = c.seed;
    startDevice();
  }

  Form1& start() {
    window().optComm[0]->click();
    Form1& f = startOn(QStringLiteral("HOL8A00"));
    EXPECT_TRUE(sim.waitFor(
        [](const auto& log) { return std::any_of(log.begin(), log.end(), [](const auto& r) { return r.code == 13; }); },
        10000));
    return f;
  }
};

TEST_F(BlockPagesSerial, EachPageReadsWritesAndReadsBackItsBlock) {
  Form1& f = start();
  for (const BlockPageCase& c : blockPageCases()) {
    const int readCode = c.readCode;
    openEditWriteAndReadBack(
        f, c, [&] { return sim.withModel([&](sim::DeviceModel& m) { return m.serialStore[readCode]; }); });
  }
}

// Each page as the main window opens it: its button ("控制", "转发", "SM",
// "冗余", "电力监控", the slave view's "查看从设备") or its handler (the ZigBee
// page) is clicked on a type-23 device with a board, the page's own read
// reaches the device and its reply is shown in the page. Every page is a
// window of its own: disabling the main window, as the AQ station does,
// leaves it usable.
class PageButtonsSerial : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    removeLogs();
    sim::DeviceModel& m = sim.model();
    m.sysInfo.deviceType = 23;
    m.identifyAs(105, 2, "WBN8000");
    for (const BlockPageCase& c : blockPageCases()) m.serialStore[c.readCode] = c.seed;
    board = sim::addConditioningBoard(m);
    for (int i = 0; i < 30; ++i) board->standards[i] = static_cast<float>(i) + 0.25f;
    startDevice();
  }
  std::shared_ptr<sim::ConditioningBoard> board;
};

TEST_F(PageButtonsSerial, EachPageButtonOpensItsPageWithItsOwnRead) {
  Form1& f = startOn(QStringLiteral("WBN8000"));
  ASSERT_TRUE(waitUntil([&] { return device.SysInfo.DeviceTypeCode == 23; }, 10000));
  MainWindow& main = form.root();
  const auto entryWindow = [&](WindowId id) { return main.windows()[id].window.get(); };
  auto* boardPage = static_cast<ConditioningBoard*>(entryWindow(WindowId::ConditioningBoard));
  auto* slaves = static_cast<SlaveInfoForm*>(entryWindow(WindowId::SlavePage));
  auto* zigbee = static_cast<ZigBee*>(entryWindow(WindowId::ZigBeePage));
  const auto boxText = [&](const char* form, const char* box) {
    auto* b = blockPageControl<QLineEdit>(f, form, box);
    return b ? b->text() : QString();
  };
  struct Case {
    const char* what;
    std::function<void()> click;
    int readCode;
    std::function<QWidget*()> window;
    std::function<bool()> shown;
  };
  const Case cases[] = {
      {"控制", [&] { f.bt_Ctrl->click(); }, 75, [] { return pageWindow("Form_Ctrl"); },
       [&] { return boxText("Form_Ctrl", "txt_delayTime") == QStringLiteral("5"); }},
      {"转发", [&] { f.bt_Resend->click(); }, 68, [] { return pageWindow("Form_Resend"); },
       [&] { return boxText("Form_Resend", "txt_portS(1)") == QStringLiteral("-25536"); }},
      {"SM", [&] { f.bt_SM->click(); }, 73, [] { return pageWindow("Form_SM"); },
       [&] { return !boxText("Form_SM", "txt_sm(127)").isEmpty(); }},
      {"冗余", [&] { f.bt_Rongyu->click(); }, 70, [] { return pageWindow("Form_Rongyu"); },
       [&] { return boxText("Form_Rongyu", "txt_switchTime(2)") == QStringLiteral("40"); }},
      {"电力监控", [&] { f.bt_ElBoardAdjust->click(); }, 88, [&]() -> QWidget* { return boardPage->form(); },
       [&] { return boardPage->form() && boardPage->form()->txtBD[29]->text() == QStringLiteral("29.25"); }},
      {"查看从设备", [&] { f.btSlaveShow->click(); }, 32, [&]() -> QWidget* { return slaves; },
       [&] { return slaves->isEnabled() && slaves->txtAddr[15]->text() == QStringLiteral("16"); }},
      {"ZigBee", [&] { main.pageButtons().ShowZigBeeForm(); }, 57, [&]() -> QWidget* { return zigbee; },
       [&] { return zigbee->Text_DNO->text() == QStringLiteral("4660"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = sim.requestCount();
    c.click();
    EXPECT_TRUE(sim.waitFor(
        [&](const auto& log) {
          return std::any_of(log.begin() + static_cast<std::ptrdiff_t>(std::min(before, log.size())), log.end(),
                             [&](const sim::LoggedRequest& r) { return r.ok() && r.code == c.readCode; });
        },
        10000));
    EXPECT_TRUE(waitUntil(c.shown, 10000));
    QWidget* w = c.window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), nullptr);
    f.setEnabled(false);
    EXPECT_TRUE(w->isEnabled());
    f.setEnabled(true);
  }
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

// Over the network: the device announces itself on loopback, is picked, and
// the control, SM and redundancy pages read and write their blocks by its
// services (the SM area by service 107).
class BlockPagesNetwork : public NetSimWindowTest {
 protected:
  // A loopback address of this test's own.
  explicit BlockPagesNetwork(QString listenAddress = processAddress(47))
      : NetSimWindowTest(std::move(listenAddress)) {}
  void SetUp() override {
    sim::DeviceModel& m = sim.model();
    m.sysInfo.deviceType = 0x20;
    m.identifyAs(193, 2, "HOL8A00");
    for (const BlockPageCase& c : blockPageCases()) m.netStore[{c.service, c.readKey}] = c.seed;
    startDevice();
  }

  Form1& pickDevice() {
    return NetSimWindowTest::pickDevice([](const auto& log) {
      return std::any_of(log.begin(), log.end(), [](const auto& r) { return r.net.service == 10003; });
    });
  }
};

// The forwarding table and, opened from its page, the slave forwarding map:
// read, edit, write and read back by services 14000/4, 6 and 3, 5; then a
// device that answers a read with too short a block leaves the boxes as they
// were and the status line says so.
class ForwardingPagesNetwork : public BlockPagesNetwork {
 protected:
  ForwardingPagesNetwork() : BlockPagesNetwork(processAddress(48)) {}
};

TEST_F(ForwardingPagesNetwork, ForwardingAndTheSlaveMapReadWriteReadBackAndRefuseAShortBlock) {
  Form1& f = pickDevice();
  StatusTrail trail(f.Text2);
  for (const BlockPageCase& c : blockPageCases()) {
    if (c.entry != WindowId::ForwardingPage) continue;
    const auto key = std::make_pair(c.service, c.readKey);
    openEditWriteAndReadBack(
        f, c, [&] { return sim.withModel([&](sim::DeviceModel& m) { return m.netStore[key]; }); });

    SCOPED_TRACE(c.name);
    const uint16_t service = c.service, item = c.readKey;
    const int shortLength = c.readCode == 68 ? 8 + 24 : 63;  // the count names two entries
    sim.withModel([&](sim::DeviceModel& m) {
      m.setNetHandler(sim::kReadKind, service, item, [shortLength](sim::DeviceModel&, const sim::NetRequest&) {
        return std::optional<sim::DeviceModel::NetAnswer>(
            sim::DeviceModel::NetAnswer{sim::kSuccess, QByteArray::fromHex("0200").leftJustified(shortLength, '\0')});
      });
    });
    trail.texts.clear();
    blockPageControl<QPushButton>(f, c.form, c.readButton)->click();
    EXPECT_TRUE(waitUntil([&] { return trail.texts.contains(QStringLiteral("回复数据不完整，未显示")); }, 8000));
    EXPECT_EQ(blockPageControl<QLineEdit>(f, c.form, c.box)->text(), QString::fromUtf8(c.edit));
  }
}

TEST_F(BlockPagesNetwork, ControlSmAndRedundancyReadWriteAndReadBack) {
  Form1& f = pickDevice();
  for (const BlockPageCase& c : blockPageCases()) {
    if (c.entry == WindowId::ForwardingPage) continue;
    const auto key = std::make_pair(c.service, c.readKey);
    openEditWriteAndReadBack(
        f, c, [&] { return sim.withModel([&](sim::DeviceModel& m) { return m.netStore[key]; }); });
  }
}

}  // namespace
}  // namespace qlnf::test
