// The pages' clicks (and the main window's Profibus box) on a command stack
// with no room for what they queue: the push is refused with one log line
// under the click's handler, and the click stops there, as the operator
// panels' clicks do: the stack, the page and the device's state stay as
// they were. A click that queues one command per row queues all of them or
// none.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/device_state.h"
#include "common/window_registry.h"
#include "e2e/pages/block_page_fixture.h"
#include "e2e/pages/page_windows.h"
#include "link/device_operation.h"
#include "link/page_port.h"
#include "mainwindow/form1.h"
#include "mainwindow/main_window.h"
#include "pages/conditioning_board.h"
#include "pages/slave_page.h"
#include "pages/zigbee_page.h"
#include "panels/device_test_panel.h"
#include "platform/timer.h"
#include "support/fake_dialogs.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

class FullStackClicks;

struct FullStackClick {
  const char* name;
  // The page as the operator has it just before the click.
  std::function<void(FullStackClicks&)> prepare;
  std::function<void(FullStackClicks&)> click;
  // What the click must leave as it found it, besides the stack and the
  // device's state.
  std::function<QStringList(FullStackClicks&)> pageState;
  const char* procedure;  // the handler the one log line names
  int room = 0;           // free slots on the stack
};
void PrintTo(const FullStackClick& row, std::ostream* os) { *os << row.name; }

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

class FullStackClicks : public BlockPageTest, public ::testing::WithParamInterface<FullStackClick> {
 public:
  const WindowEntry& entry(WindowId id) { return form.root().windows()[id]; }
  template <class Page>
  Page& pageOf(WindowId id) {
    return *static_cast<Page*>(entry(id).window.get());
  }
  ZigBee& zigbee() { return pageOf<ZigBee>(WindowId::ZigBeePage); }
  SlaveInfoForm& slaves() { return pageOf<SlaveInfoForm>(WindowId::SlavePage); }
  ConditioningBoard& board() { return pageOf<ConditioningBoard>(WindowId::ConditioningBoard); }
  QPushButton* button(const char* form, const char* name) { return control<QPushButton>(form, QLatin1String(name)); }

  // A block page opened by its main-window button, its read answered.
  void openAndAnswer(WindowId id, uint8_t readCode, int blockLength) {
    open(id);
    runTop();
    reply(readCode, QByteArray(blockLength, '\0'));
  }
  // The ZigBee page showing parameters the device sent.
  void showZigbee() {
    ZigbeeParameters& z = device.Zigbee;
    z.ZigbeeDeviceNumber = 1234;
    z.ZigbeeChannelMask = 1 << 11;
    z.ZigbeeMac = {1, 2, 3, 4, 5, 6, 7, 8};
    z.ZigbeeExtPanId = {8, 7, 6, 5, 4, 3, 2, 1};
    z.ZigbeeEnable = 1;
    z.ZigbeeReadInterval = 60;
    z.ZigbeeWriteInterval = 70;
    z.ZigbeeMaxWait = 3;
    z.ZigbeeSelfCheckTime = 4;
    entry(WindowId::ZigBeePage).show();
    zigbee().ShowZigbeeParam();
  }
  // The board's page on a device of its type.
  Form_ELAdjust& showBoard() {
    device.SysInfo.DeviceTypeCode = 23;
    entry(WindowId::ConditioningBoard).show();
    return *board().form();
  }

  QStringList stackState() {
    PagePort& stack = pagePort();
    const int16_t top = stack.commandStackTop();
    const std::optional<int32_t> argument = stack.commandArgumentAt(top);
    return {QString::number(top), QString::number(stack.commandAt(top)),
            argument ? QString::number(*argument) : QStringLiteral("-")};
  }
  // What the pages' clicks may change of the device's state.
  QStringList deviceState() const {
    const ZigbeeParameters& z = device.Zigbee;
    QStringList s;
    for (const int v : {int{z.ZigbeeLogic}, int{z.ZigbeeNetType}, int{z.ZigbeeDeviceNumber}, int{z.ZigbeeChannelMask},
                        int{z.ZigbeeEnable}, int{z.ZigbeeChainAddress}, int{z.ZigbeeReadInterval},
                        int{z.ZigbeeWriteInterval}, int{z.ZigbeeMaxWait}, int{z.ZigbeeSelfCheckTime}})
      s << QString::number(v);
    for (const uint8_t b : z.ZigbeeMac) s << QString::number(b);
    for (const uint8_t b : z.ZigbeeExtPanId) s << QString::number(b);
    return s;
  }
  QStringList boardState() {
    ConditioningBoard& b = board();
    Form_ELAdjust& f = *b.form();
    QStringList s{QString::number(b.m_nCulIndex), QString::number(b.m_nCulValIndex),
                  QString::number(b.m_nCulBDIndex), flag(b.Timer1().isEnabled()), flag(b.Timer2().isEnabled())};
    for (const QPushButton* x : f.btCmd + f.btReadRT) s << x->text() + flag(x->isEnabled());
    return s;
  }
  QStringList slaveState() {
    SlaveInfoForm& p = slaves();
    QStringList s{flag(p.isEnabled()), flag(p.Command1->isEnabled())};
    for (const bool marked : p.SlaveRowChanged) s << flag(marked);
    return s;
  }
  // Two rows of the slave table given a listed type by the operator.
  void markTwoSlaveRows() {
    entry(WindowId::SlavePage).show();
    for (int row : {2, 5}) slaves().ComboSlave[row]->setCurrentIndex(1);
  }
};

QStringList nothingElse(FullStackClicks&) { return {}; }

std::vector<FullStackClick> fullStackClicks() {
  using T = FullStackClicks;
  return {
      {"ControlRead", [](T& t) { t.openAndAnswer(WindowId::ControlPage, 75, 242); },
       [](T& t) { t.button("Form_Ctrl", "bt_readCtrl")->click(); }, nothingElse, "bt_readCtrl_Click(Form_Ctrl)"},
      {"RedundancyWrite", [](T& t) { t.openAndAnswer(WindowId::RedundancyPage, 70, 220); },
       [](T& t) { t.button("Form_Rongyu", "bt_writeRongyu")->click(); }, nothingElse,
       "bt_writeRongyu_Click(Form_Rongyu)"},
      // The map's window opens only with its read.
      {"ForwardingSlaveMap", [](T& t) { t.openAndAnswer(WindowId::ForwardingPage, 68, 488); },
       [](T& t) { t.button("Form_Resend", "bt_resendSlave")->click(); },
       [](T&) { return QStringList{flag(pageWindow("Form_Resend_Slave") != nullptr)}; },
       "bt_readSlave_Click(Form_Resend_Slave)"},
      {"ZigBeeRead", [](T& t) { t.showZigbee(); }, [](T& t) { t.zigbee().Cmd_ReadzParam->click(); }, nothingElse,
       "Cmd_ReadzParam_Click(ZigBee)"},
      // The ZigBee variables keep what the device sent.
      {"ZigBeeWrite",
       [](T& t) {
         t.showZigbee();
         t.zigbee().Text_DNO->setText(QStringLiteral("77"));
       },
       [](T& t) { t.zigbee().Cmd_WritezParam->click(); }, nothingElse, "Cmd_WritezParam_Click(ZigBee)"},
      {"ZigBeeAdvanced",
       [](T& t) {
         t.showZigbee();
         t.zigbee().runAdvanceDialog = [](ZigbeeAdvanceParam& d) {
           d.Text1->setText(QStringLiteral("100"));
           d.Text3->setText(QStringLiteral("9"));
           d.Cmd_Ok_Click();
         };
       },
       [](T& t) { t.zigbee().Cmd_Advance->click(); }, nothingElse, "Cmd_Advance_Click(ZigBee)"},
      {"ZigBeeLinkTest", [](T& t) { t.showZigbee(); }, [](T& t) { t.zigbee().Cmd_TestZigbee->click(); },
       nothingElse, "Cmd_TestZigbee_Click(ZigBee)"},
      // Neither the captions, nor the polls, nor the item last clicked.
      {"BoardStart", [](T& t) { t.showBoard(); }, [](T& t) { t.board().form()->btCmd[3]->click(); },
       [](T& t) { return t.boardState(); }, "btCmd_Click(Form_ELAdjust)"},
      {"BoardWatch", [](T& t) { t.showBoard(); }, [](T& t) { t.board().form()->btReadRT[2]->click(); },
       [](T& t) { return t.boardState(); }, "btReadRT_Click(Form_ELAdjust)"},
      {"BoardStandardPair", [](T& t) { t.showBoard(); }, [](T& t) { t.board().form()->btWriteBD[4]->click(); },
       [](T& t) { return t.boardState(); }, "btWriteBD_Click(Form_ELAdjust)"},
      {"BoardReadAll", [](T& t) { t.showBoard(); }, [](T& t) { t.board().form()->btReadAll->click(); },
       [](T& t) { return t.boardState(); }, "btReadAll_Click(Form_ELAdjust)"},
      {"BoardWriteAll",
       [](T& t) {
         for (QLineEdit* box : t.showBoard().txtAdjust) box->setText(QStringLiteral("1"));
       },
       [](T& t) { t.board().form()->btWriteAll->click(); }, [](T& t) { return t.boardState(); },
       "btWriteAll_Click(Form_ELAdjust)"},
      // The marks stay, the page and its "写入" usable.
      {"SlaveRows", [](T& t) { t.markTwoSlaveRows(); }, [](T& t) { t.slaves().Command1->click(); },
       [](T& t) { return t.slaveState(); }, "Command1_Click(SlaveInfoForm)"},
      // Room for one of the two rows: neither is queued.
      {"SlaveRowsWithRoomForOne", [](T& t) { t.markTwoSlaveRows(); }, [](T& t) { t.slaves().Command1->click(); },
       [](T& t) { return t.slaveState(); }, "Command1_Click(SlaveInfoForm)", 1},
      // The caption keeps what the device was last told.
      {"ProfibusBox", [](T& t) { t.form->ckProfibus->setChecked(true); },
       [](T& t) { t.form.root().deviceTestPanel().ckProfibus_MouseUp(); },
       [](T& t) { return QStringList{t.form->ckProfibus->text()}; }, "ckProfibus_MouseUp(Form1)"},
      {"ProfibusRead", nullptr, [](T& t) { t.form.root().deviceTestPanel().btReadProfibus_Click(); }, nothingElse,
       "btReadProfibus_Click(Form1)"},
  };
}

TEST_P(FullStackClicks, TheClickLeavesTheStackThePageAndTheDeviceAsTheyWere) {
  const FullStackClick& row = GetParam();
  if (row.prepare) row.prepare(*this);
  setCommandStackTop(static_cast<int16_t>(kCommandStackSlots - 1 - row.room));
  const QStringList stack = stackState();
  const QStringList page = row.pageState(*this);
  const QStringList held = deviceState();
  removeLogs();
  platform.fakeDialogs().transcript.clear();

  row.click(*this);
  EXPECT_EQ(stackState(), stack);
  EXPECT_EQ(row.pageState(*this), page);
  EXPECT_EQ(deviceState(), held);
  EXPECT_EQ(logText().count(QStringLiteral("\r\n")), 1) << qPrintable(logText());
  EXPECT_EQ(logCount(QString::fromLatin1(row.procedure)), 1) << qPrintable(logText());
  EXPECT_EQ(platform.fakeDialogs().texts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Pages, FullStackClicks, ::testing::ValuesIn(fullStackClicks()),
                         [](const ::testing::TestParamInfo<FullStackClick>& info) { return info.param.name; });

}  // namespace
}  // namespace qlnf::test
