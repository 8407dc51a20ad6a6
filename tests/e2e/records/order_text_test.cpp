// The order text of the command line at start-up: its records fill the
// production strings before the stopped state empties the window.
#include <QLineEdit>
#include <QPushButton>

#include "common/codec.h"
#include "common/production_state.h"
#include "e2e/window/window_fixture.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_timer.h"
#include "support/log_files.h"

namespace qlnf::test {

namespace {

// Records as the command line carries them: code page 936, 0x80 between key and value.
QByteArray orderLine(std::initializer_list<std::pair<const char*, const char*>> records) {
  // Each record is the key, byte 0x80, the value, then '|', all run together on one line with no
  // breaks, so {"A","1"} gives the bytes "A", 0x80, "1", "|" after the code-page conversion.
  QByteArray line;
  for (const auto& [key, value] : records)
    line += toAnsi(QString::fromUtf8(key)) + '\x80' + toAnsi(QString::fromUtf8(value)) + '|';
  return line;
}

class OrderTextTest : public WindowTest {};

TEST_F(OrderTextTest, FillsTheProductionStringsAndLeavesTheWindowEmpty) {
  // Logs are removed first so that logText() at the end sees only this start-up; the empty text
  // expected there means a well-formed order writes no log entry.
  removeLogs();
  Form1& f = open(orderLine({{"员工编号", "A7"},
                             {"部门编号", "010"},
                             {"Bin文件名称", "主程序.bin"},
                             {"Bin版本号", "2589"},
                             {"Boot版本号", "0101"},
                             {"设备序列号", "WB23240101001"},
                             {"模块地址", "5"}}));
  EXPECT_EQ(production.StaffNumber, QStringLiteral("A7"));
  // The order gave "010": the department number is read as a number and stored again without its
  // leading zero, while the boot version below keeps its "0101" as given.
  EXPECT_EQ(production.DepartmentNumber, QStringLiteral("10"));
  EXPECT_EQ(production.BinFileName, QString::fromUtf8("主程序.bin"));
  EXPECT_EQ(production.OrderBinVersion, QStringLiteral("2589"));
  EXPECT_EQ(production.OrderBootVersion, QStringLiteral("0101"));
  EXPECT_EQ(production.DeviceNumber, QStringLiteral("WB23240101001"));
  // Start-up ends in the stopped state, which empties the device-number label and the
  // module-address box even though the order named a device and an address, and leaves the start
  // timer running.
  EXPECT_TRUE(f.lblNUM->text().isEmpty());
  EXPECT_TRUE(f.txtModuleAddr->text().isEmpty());
  EXPECT_TRUE(production.OrderText.isEmpty());
  EXPECT_TRUE(f.Time2Start->isRunning());
  EXPECT_TRUE(platform.fakeDialogs().texts().isEmpty());
  EXPECT_EQ(logText(), QString());
}

TEST_F(OrderTextTest, DepartmentNumbersRoundHalvesToEvenAndABadOneIsReported) {
  const struct {
    const char* given;
    const char* stored;
  } cases[] = {{"10", "10"}, {"010", "10"}, {"10.0", "10"}, {"10.5", "10"}, {"11.5", "12"}, {"40000", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // Production state and the dialog transcript are reset for each case, so no department number
    // or box carries over from the case before.
    production = ProductionState{};
    platform.fakeDialogs().transcript.clear();
    open(orderLine({{"部门编号", c.given}}));
    EXPECT_EQ(production.DepartmentNumber, QString::fromUtf8(c.stored));
    const bool refused = *c.stored == 0;
    EXPECT_EQ(platform.fakeDialogs().texts().size(), refused ? 1 : 0);
  }
}

TEST_F(OrderTextTest, AQuotedOrderLosesOnlyItsFirstRecord) {
  // The opening quote becomes part of the first key, so the staff-number record is not recognised,
  // while the records after it are read as usual.
  open("\"" + orderLine({{"员工编号", "A7"}, {"Bin版本号", "2589"}}) + "\"");
  EXPECT_TRUE(production.StaffNumber.isEmpty());
  EXPECT_EQ(production.OrderBinVersion, QStringLiteral("2589"));
}

TEST_F(OrderTextTest, OnlyBlanksMakeTheCommandLineEmpty) {
  // Only spaces make the line empty: four spaces leave the start timer stopped, while a tab or
  // CR/LF, alone or mixed with spaces, counts as an order and starts it; firing the timer then
  // enables the stop button only where it ran.
  const struct {
    QByteArray commandLine;
    bool starts;
  } cases[] = {
      {QByteArray("  \t "), true},
      {QByteArray("\r\n"), true},
      {QByteArray("\t"), true},
      {QByteArray("    "), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commandLine.toHex().toStdString());
    Form1& f = open(c.commandLine);
    EXPECT_EQ(f.Time2Start->isRunning(), c.starts);
    fake(f.Time2Start).fire();
    EXPECT_EQ(f.cmdStop->isEnabled(), c.starts);
  }
}

}  // namespace

}  // namespace qlnf::test
