// The conditioning board end to end: the program's main window on the real
// Qt platform, a simulated type-23 device with the board on a
// pseudo-terminal standing for COM1, the page opened through the registry
// entry that the "电力监控" button uses. An item is calibrated, the whole
// table and a standard pair go to the board and read back.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/device_state.h"
#include "common/window_registry.h"
#include "e2e/sim_window_fixture.h"
#include "mainwindow/main_window.h"
#include "pages/conditioning_board.h"
#include "sim/device_model_board.h"

namespace qlnf::test {
namespace {

class BoardSim : public SimWindowTest {
 protected:
  void SetUp() override {
    SimWindowTest::SetUp();
    sim::DeviceModel& m = sim.model();
    m.sysInfo.deviceType = 23;
    m.identifyAs(105, 2, "WBN8000");
    board = sim::addConditioningBoard(m);
    for (int i = 0; i < 30; ++i) board->standards[i] = static_cast<float>(i) + 0.25f;
    for (int i = 0; i < 54; ++i) board->items[i] = i < 30 ? 37 * i - 500 : (4 * i) % 256;
    startDevice();
  }

  // "通信开始" on COM1 with the board's model, then the page opened as its
  // button opens it; returns once the load step's standards read is shown.
  Form_ELAdjust& open() {
    startOn(QStringLiteral("WBN8000"));
    EXPECT_TRUE(waitUntil([&] { return device.SysInfo.DeviceTypeCode == 23; }, 10000));
    const WindowEntry& entry = form.root().windows()[WindowId::ConditioningBoard];
    page = std::static_pointer_cast<ConditioningBoard>(entry.window).get();
    entry.show();
    Form_ELAdjust& p = *page->form();
    EXPECT_TRUE(waitUntil([&] { return p.txtBD[29]->text() == QStringLiteral("29.25"); }));
    return p;
  }

  // Requests of `code` the device received, their payloads in order.
  QList<QByteArray> received(int code) const {
    QList<QByteArray> payloads;
    for (const sim::LoggedRequest& r : sim.requests())
      if (r.ok() && r.code == code) payloads << r.payload;
    return payloads;
  }

  std::shared_ptr<sim::ConditioningBoard> board;
  ConditioningBoard* page = nullptr;  // owned by the registry
};

TEST_F(BoardSim, ItemFiveIsCalibratedAndStoredByTheBoard) {
  Form_ELAdjust& p = open();
  p.btCmd[5]->click();
  EXPECT_TRUE(waitUntil([&] { return p.txtAdjust[5]->text() == QStringLiteral("1050"); }));
  EXPECT_EQ(received(81), QList<QByteArray>{QByteArray(1, 6)});

  p.btCmd[5]->click();
  EXPECT_TRUE(sim.waitFor([&](const auto&) { return !received(83).isEmpty(); }));
  EXPECT_EQ(received(83), QList<QByteArray>{QByteArray(1, 6)});
  EXPECT_TRUE(waitUntil([&] { return sim.withModel([&](sim::DeviceModel&) { return board->items[5]; }) == 1050; }));

  // A watched value comes the same way.
  p.btReadRT[4]->click();
  EXPECT_TRUE(waitUntil([&] { return p.txtRTValue[4]->text() == QStringLiteral("204"); }));
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(QLatin1Char('|')));
}

// "停并写" on one item and "启动" on another before the sequencer runs
// either: the board stores the stopped item and calibrates the started one.
TEST_F(BoardSim, AStopThenAnotherStartStoresTheStoppedItem) {
  Form_ELAdjust& p = open();
  const auto calibrating = [&] { return sim.withModel([&](sim::DeviceModel&) { return board->calibrating; }); };
  p.btCmd[2]->click();
  ASSERT_TRUE(waitUntil([&] { return calibrating() == 2; }));
  const int32_t running2 = sim.withModel([&](sim::DeviceModel&) { return board->running[2]; });
  p.btCmd[2]->click();
  p.btCmd[9]->click();
  EXPECT_TRUE(waitUntil([&] { return calibrating() == 9; }));
  EXPECT_EQ(sim.withModel([&](sim::DeviceModel&) { return board->items[2]; }), running2);
  EXPECT_EQ(received(83), QList<QByteArray>{QByteArray(1, 3)});
  EXPECT_EQ(received(81), (QList<QByteArray>{QByteArray(1, 3), QByteArray(1, 10)}));
}

TEST_F(BoardSim, ReadAllThenWriteAllReturnsTheSameTable) {
  Form_ELAdjust& p = open();
  p.btReadAll->click();
  EXPECT_TRUE(waitUntil([&] { return p.txtAdjust[53]->text() == QString::number((4 * 53) % 256); }));
  EXPECT_EQ(p.txtAdjust[0]->text(), QStringLiteral("-500"));
  QByteArray table;
  for (const sim::SentBytes& s : sim.sent())
    if (s.bytes.size() == 163 && static_cast<uint8_t>(s.bytes.at(2)) == 84) table = s.bytes.mid(3, 156);
  ASSERT_EQ(table.size(), 156);

  p.txtAdjust[12]->setText(QStringLiteral("   "));
  p.btWriteAll->click();
  EXPECT_TRUE(waitUntil([&] { return !boxes.isEmpty(); }));
  EXPECT_EQ(boxes, QStringList{QStringLiteral("存在空值，无法下载")});
  p.txtAdjust[12]->setText(QString::number(37 * 12 - 500));
  p.btWriteAll->click();
  EXPECT_TRUE(sim.waitFor([&](const auto&) { return !received(85).isEmpty(); }));
  EXPECT_EQ(received(85), QList<QByteArray>{table});
}

TEST_F(BoardSim, AStandardPairWrittenReadsBack) {
  Form_ELAdjust& p = open();
  p.txtBD[6]->setText(QStringLiteral("12.5"));
  p.txtBD[7]->setText(QStringLiteral("-3.25"));
  p.btWriteBD[3]->click();
  EXPECT_TRUE(waitUntil([&] { return sim.withModel([&](sim::DeviceModel&) { return board->standards[7]; }) == -3.25f; }));

  // Opened again, the page reads the standards anew.
  const WindowEntry& entry = form.root().windows()[WindowId::ConditioningBoard];
  entry.unload();
  entry.show();
  Form_ELAdjust& again = *page->form();
  EXPECT_TRUE(waitUntil([&] { return again.txtBD[7]->text() == QStringLiteral("-3.25"); }));
  EXPECT_EQ(again.txtBD[6]->text(), QStringLiteral("12.5"));
  EXPECT_EQ(again.txtBD[8]->text(), QStringLiteral("8.25"));
}

}  // namespace
}  // namespace qlnf::test
