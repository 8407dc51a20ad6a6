// The test area, identity and settings on the screen: commands run through
// the sequencer, their requests built from the window, and the replies
// shown by the window's displays.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QTimeEdit>

#include "common/backcolor.h"
#include "common/bytes.h"
#include "common/codec.h"
#include "common/device_state.h"
#include "e2e/window/serial_window_fixture.h"
#include "link/link_control.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/indicator_colours.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

// Drives the main window's test area, identity, clock, MAC and gateway commands end to end through
// the serial fixture. Each test pushes a command code onto the sequencer and ticks it so the
// request goes out on the fake port. It then delivers a reply frame and checks the status text,
// the waiting flag, the widgets and the device state. Several commands are answered under a
// different reply code, such as 15 by 21 and 18 by 19. kMarker is a colour no display paints, so a
// widget still holding it shows the reply left it alone.
const QColor kMarker(1, 2, 3);

class IoIdentityWindow : public SerialWindowTest {
 protected:
  // Runs `command` and answers it with `code` and `payload`.
  void runAndAnswer(int16_t command, uint8_t code, const QByteArray& payload) {
    // The push must come before the tick, because the tick is what pops the command and sends its
    // request; a reply only completes a step while one is waiting.
    push({command});
    tick();
    reply(code, payload);
  }
  // Reads the background colour through the same helper the displays paint with, so the
  // comparisons match the indicator constants.
  QColor colour(QWidget* w) { return backColor(w); }
};

// Bits are packed from DoStates by index: output 3 gives 0x08 in the first byte and output 9 gives
// 0x02 in the second, so the expected frame shows that outputs beyond DqMaxIndex are still sent.
TEST_F(IoIdentityWindow, DoWriteSendsAllOutputsAndItsReplyRepaintsTheOutputButtons) {
  device.DqMaxIndex = 7;
  device.DoStates.fill(0);
  device.DoStates[3] = 1;
  device.DoStates[9] = 1;  // an output the model does not show
  for (QPushButton* b : form->ComdIO) setBackColor(b, kMarker);
  push({14});
  tick();
  EXPECT_EQ(lastWritten(), serialFrame(14, hex("08 02 00 00 00 00")));
  ASSERT_TRUE(waiting());
  reply(14, hex("00 00 00 00 00 00"));  // the reply's bytes are not read
  EXPECT_FALSE(waiting());
  EXPECT_EQ(status(), QStringLiteral("设置DO值成功"));
  EXPECT_EQ(colour(form->ComdIO[3]), kGreen);
  EXPECT_EQ(colour(form->ComdIO[0]), kGrey);
  EXPECT_EQ(colour(form->ComdIO[7]), kGrey);
  EXPECT_EQ(colour(form->ComdIO[8]), kMarker);  // the inputs' buttons are not painted
  EXPECT_EQ(colour(form->ComdIO[9]), kMarker);

  // Without outputs the write still goes out and paints nothing.
  device.DqMaxIndex = -1;
  for (QPushButton* b : form->ComdIO) setBackColor(b, kMarker);
  runAndAnswer(14, 14, QByteArray(6, '\0'));
  // One frame from the first write plus this one: with DqMaxIndex at -1 the request is still built
  // and sent.
  EXPECT_EQ(port->written.size(), 2);
  EXPECT_EQ(colour(form->ComdIO[0]), kMarker);
}

// A lamp state of 1 paints green, while 2 and 0 both paint grey, as lamps 1 and 16 show.
TEST_F(IoIdentityWindow, LampsRamSdAndTheLampBoardCheck) {
  QByteArray lamps(18, '\0');
  lamps[0] = 1;
  lamps[1] = 2;
  lamps[17] = 1;
  runAndAnswer(23, 23, lamps);
  EXPECT_EQ(status(), QStringLiteral("读出小灯状态"));
  EXPECT_FALSE(waiting());
  EXPECT_EQ(device.LampStates[1], 2);
  EXPECT_EQ(colour(form->LightState[0]), kGreen);
  EXPECT_EQ(colour(form->LightState[1]), kGrey);
  EXPECT_EQ(colour(form->LightState[16]), kGrey);
  EXPECT_EQ(colour(form->LightState[17]), kGreen);

  push({40});
  tick();
  // The extended-RAM test raises the watchdog to 16000 while it runs; the reply puts it back to
  // 5000 and keeps it enabled.
  EXPECT_EQ(watchdog().interval(), 16000);
  reply(40, hex("05"));
  EXPECT_FALSE(waiting());
  EXPECT_EQ(status(), QStringLiteral("读测试扩展RAM结束"));
  EXPECT_EQ(watchdog().interval(), 5000);
  EXPECT_TRUE(watchdog().isEnabled());
  // The reply byte 05 has bits 0 and 2 set, and those are the two cells painted red; every other
  // cell is green.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(colour(form->ram_sap[i]), i == 0 || i == 2 ? kRed : kGreen) << i;

  runAndAnswer(99, 99, hex("C8"));
  // The SD byte is shown in decimal: C8 becomes 200.
  EXPECT_EQ(form->txtSDtest->text(), QStringLiteral("200"));
  EXPECT_EQ(status(), QStringLiteral("读SD卡成功"));

  // The lamp board reply resets the request index, here from 1 to 0.
  operations().setRequestIndex(1);
  runAndAnswer(44, 44, hex("01"));
  EXPECT_EQ(status(), QStringLiteral("灯板自动检测通信成功"));
  EXPECT_EQ(pagePort().requestIndex(), 0);
  EXPECT_FALSE(waiting());
}

TEST_F(IoIdentityWindow, RunButtonShowsWhatWasAskedOnceTheDeviceAcknowledges) {
  // The initial colour asks the device to stop.
  setBackColor(form->bt_RunStop, buttonFaceColor());
  // The run request's byte follows the button's colour: the face colour sends 00, and the grey
  // that this reply paints makes the next request send 01.
  runAndAnswer(49, 49, hex("00"));
  EXPECT_EQ(port->written.back(), serialFrame(49, hex("00")));
  EXPECT_EQ(colour(form->bt_RunStop), kGrey);
  EXPECT_EQ(status(), QStringLiteral("启动成功"));

  runAndAnswer(49, 49, hex("01"));
  EXPECT_EQ(port->written.back(), serialFrame(49, hex("01")));
  EXPECT_EQ(colour(form->bt_RunStop), kGreen);

  // A reply with no run request outstanding changes nothing.
  reply(49, hex("00"));
  EXPECT_EQ(colour(form->bt_RunStop), kGreen);

  // A request the device does not answer leaves the button as it is.
  push({49});
  tick();
  // After the time-out the button still holds the colour from the last acknowledged run.
  timeOut();
  EXPECT_EQ(colour(form->bt_RunStop), kGreen);
}

TEST_F(IoIdentityWindow, ProfibusReadSetsTheBoxWithoutQueueingAWrite) {
  // Whatever signal a handler of the box listens to, the program's setting
  // must not queue the write.
  auto queueWrite = [this] { linkControl().pushCommand(80); };
  // All three signals are hooked, so any one the read fires while setting the box would push 80
  // and raise the stack top above 0.
  QObject::connect(form->ckProfibus, &QCheckBox::toggled, queueWrite);
  QObject::connect(form->ckProfibus, &QCheckBox::clicked, queueWrite);
  QObject::connect(form->ckProfibus, &QCheckBox::stateChanged, queueWrite);

  runAndAnswer(79, 79, hex("02"));
  EXPECT_EQ(status(), QStringLiteral("读Profibus状态成功"));
  EXPECT_TRUE(form->ckProfibus->isChecked());
  EXPECT_EQ(form->ckProfibus->text(), QStringLiteral("开启"));
  EXPECT_EQ(pagePort().commandStackTop(), 0);

  runAndAnswer(79, 79, hex("00"));
  EXPECT_FALSE(form->ckProfibus->isChecked());
  EXPECT_EQ(form->ckProfibus->text(), QStringLiteral("关闭"));
  EXPECT_EQ(pagePort().commandStackTop(), 0);

  // The write sends what the box holds.
  form->ckProfibus->setChecked(true);
  // The program's setChecked fires the hooked signals and queues 80, so the stack is cleared first
  // and only the write pushed next runs.
  setCommandStackTop(0);
  runAndAnswer(80, 80, hex("01"));
  EXPECT_EQ(port->written.back(), serialFrame(80, hex("01")));
  EXPECT_EQ(status(), QStringLiteral("写Profibus状态成功"));
}

// Builds the 64-byte identity block: the ID padded with '0' to 32 bytes, then the tag padded with
// spaces to 32 bytes.
QByteArray identityBlock(const QByteArray& devId, const QByteArray& pdTag) {
  return devId + QByteArray(32 - devId.size(), '0') + pdTag + QByteArray(32 - pdTag.size(), ' ');
}

TEST_F(IoIdentityWindow, IdentityReadShowsIdHardwareNumberTagAndTheKtz200Lists) {
  const QString tag = QStringLiteral("二号站");
  runAndAnswer(15, 21, identityBlock("HW-193-2024-0520-1234", toAnsi(tag)));
  EXPECT_EQ(status(), QStringLiteral("读PDTag、DeviceID成功"));
  EXPECT_FALSE(waiting());
  // The ID box shows the full 32 bytes, padding included: 21 characters and then 11 zeros.
  EXPECT_EQ(form->txtDevID->text(), QStringLiteral("HW-193-2024-0520-123400000000000"));
  // The hardware number is the first 15 characters of the ID.
  EXPECT_EQ(form->txthardwarenum->text(), QStringLiteral("HW-193-2024-052"));
  EXPECT_EQ(form->txtPD_Tag->text().trimmed(), tag);
  const int baudEntries = form->Combo9[2]->count();

  runAndAnswer(15, 21, identityBlock("1", "ktz200"));
  // A lowercase "ktz200" tag leaves the baud list as it was; only the uppercase tag rebuilds it.
  EXPECT_EQ(form->Combo9[2]->count(), baudEntries);

  runAndAnswer(15, 21, identityBlock("1", "KTZ200-A"));
  QStringList bauds;
  for (int i = 0; i < form->Combo9[2]->count(); ++i) bauds << form->Combo9[2]->itemText(i);
  EXPECT_EQ(bauds, (QStringList{"1200bps", "2400bps", "4800bps", "9600bps", "19200bps", "38400bps", "57600bps",
                                "115200bps", ""}));
  EXPECT_EQ(form->ComboMS[2]->count(), 3);
  EXPECT_EQ(form->ComboMS[2]->itemText(1), QStringLiteral("主"));
  EXPECT_TRUE(form->ComboMS[2]->itemText(2).isEmpty());

  // A reply too short for the block shows nothing and leaves the wait to its time-out.
  form->txtPD_Tag->setText(QStringLiteral("kept"));
  push({15});
  tick();
  // The threshold lets a 40-byte reply through even though it is short of the 64-byte block, so
  // the decoder itself must refuse it and log one line.
  port->setReceiveThreshold(47);
  reply(21, QByteArray(40, 'x'));
  EXPECT_EQ(form->txtPD_Tag->text(), QStringLiteral("kept"));
  EXPECT_TRUE(waiting());
  EXPECT_EQ(logCount(QStringLiteral("comm1_OnComm(Form1)")), 1);
}

TEST_F(IoIdentityWindow, IdentityWriteSendsTheBoxesOrRefusesATagTooLong) {
  form->txtDevID->setText(QStringLiteral("ID-1"));
  // Seventeen copies of one CJK character are too long for the tag field, so the builder shows a
  // dialog naming PD_Tag and sends nothing.
  form->txtPD_Tag->setText(QString(17, QChar(0x4E2D)));
  push({17});
  tick();
  EXPECT_TRUE(port->written.isEmpty());
  EXPECT_TRUE(waiting());  // the step ends by its time-out
  ASSERT_EQ(platform.fakeDialogs().transcript.size(), 1u);
  EXPECT_TRUE(platform.fakeDialogs().transcript[0].text.contains(QStringLiteral("PD_Tag")));
  timeOut();

  form->txtPD_Tag->setText(QStringLiteral("tag"));
  push({17});
  tick();
  // Command 17 goes out under frame code 22, the same code its echo comes back with.
  EXPECT_EQ(lastWritten(), serialFrame(22, identityBlock("ID-1", "tag")));
  reply(22, identityBlock("ID-1", "echoed"));
  EXPECT_EQ(status(), QStringLiteral("写PDTag、DeviceID成功"));
  EXPECT_EQ(form->txtPD_Tag->text().trimmed(), QStringLiteral("echoed"));
  EXPECT_FALSE(waiting());
}

// Clock record: a 16-bit year at offset 0, then one byte each for month, day, hour, minute, second
// and weekday.
QByteArray clockRecord(int year, int month, int day, int h, int m, int s, int weekday) {
  QByteArray r(8, '\0');
  put16(r, 0, static_cast<uint16_t>(year));
  const int rest[] = {month, day, h, m, s, weekday};
  for (int i = 0; i < 6; ++i) put8(r, 2 + i, static_cast<uint8_t>(rest[i]));
  return r;
}

TEST_F(IoIdentityWindow, ClockReadAndWriteFillTheClockFrame) {
  for (QWidget* w : std::initializer_list<QWidget*>{form->clkDate, form->clkTime, form->cmdWrclock,
                                                     form->cmdReclock, form->cmdNowclock})
    w->setEnabled(false);
  runAndAnswer(18, 19, clockRecord(1969, 5, 6, 7, 8, 9, 3));
  EXPECT_EQ(status(), QStringLiteral("读实时时钟成功"));
  EXPECT_FALSE(waiting());
  EXPECT_TRUE(form->clkDate->isEnabled() && form->cmdNowclock->isEnabled());
  // The date picker clamps to its range: 1969 shows as 1970 here, and 2301 shows as 2300 further
  // down.
  EXPECT_EQ(form->clkDate->date(), QDate(1970, 5, 6));
  EXPECT_EQ(form->clkTime->time(), QTime(7, 8, 9));
  EXPECT_EQ(form->Combo_WeekDay->currentText(), QStringLiteral("三"));

  // Weekday 8: the list keeps its choice, one line in the log; the step has ended.
  runAndAnswer(18, 19, clockRecord(2024, 6, 16, 1, 2, 3, 8));
  EXPECT_EQ(form->clkDate->date(), QDate(2024, 6, 16));
  EXPECT_EQ(form->Combo_WeekDay->currentText(), QStringLiteral("三"));
  EXPECT_EQ(logCount(QStringLiteral("comm1_OnComm(Form1)")), 1);
  EXPECT_FALSE(waiting());

  // A date that does not exist leaves the pickers.
  runAndAnswer(18, 19, clockRecord(2023, 2, 30, 1, 2, 3, 0));
  EXPECT_EQ(form->clkDate->date(), QDate(2024, 6, 16));
  EXPECT_EQ(form->Combo_WeekDay->currentText(), QStringLiteral("三"));
  EXPECT_EQ(logCount(QStringLiteral("comm1_OnComm(Form1)")), 2);

  runAndAnswer(18, 19, clockRecord(2024, 6, 17, 1, 2, 3, 0));
  // Weekday 0 clears the list's choice, unlike weekday 8, which keeps the last one.
  EXPECT_EQ(form->Combo_WeekDay->currentIndex(), -1);

  // The write sends the pickers; its echo shows the echoed date and time.
  form->clkDate->setDate(QDate(2024, 6, 16));
  form->clkTime->setTime(QTime(23, 59, 58));
  form->Combo_WeekDay->setCurrentIndex(6);
  push({19});
  tick();
  // The pickers are encoded as 2024 becoming E8 07, then 06, 10 (16), 17 (23), 3B (59) and 3A
  // (58); list index 6 is sent as weekday 07.
  EXPECT_EQ(lastWritten(), serialFrame(20, hex("E8 07 06 10 17 3B 3A 07")));
  reply(20, clockRecord(2301, 1, 2, 3, 4, 5, 0));
  EXPECT_EQ(status(), QStringLiteral("写实时时钟成功"));
  EXPECT_EQ(form->clkDate->date(), QDate(2300, 1, 2));
  EXPECT_EQ(form->clkTime->time(), QTime(3, 4, 5));
  EXPECT_EQ(form->Combo_WeekDay->currentIndex(), 6);  // the echo carries no weekday that is shown
}

TEST_F(IoIdentityWindow, MacAndGatewayReadIntoTheBoxesAndWrittenFromThem) {
  runAndAnswer(37, 37, hex("00 0A B0 12 34 FF"));
  EXPECT_EQ(status(), QStringLiteral("读设备MAC地址成功"));
  QStringList mac;
  for (QLineEdit* box : form->txt_MAC) mac << box->text();
  // MAC bytes are shown as uppercase hex without leading zeros, so 00 becomes "0" and 0A becomes
  // "A".
  EXPECT_EQ(mac, (QStringList{"0", "A", "B0", "12", "34", "FF"}));
  form->txt_MAC[5]->setText(QStringLiteral("fe"));
  // The lowercase "fe" typed into the box is parsed as hex and sent as FE.
  runAndAnswer(36, 36, hex("00 0A B0 12 34 FE"));
  EXPECT_EQ(port->written.back(), serialFrame(36, hex("00 0A B0 12 34 FE")));
  EXPECT_EQ(status(), QStringLiteral("写设备MAC地址成功"));

  runAndAnswer(75, 77, hex("C0 A8 01 01 FF FF FF 00"));
  EXPECT_EQ(status(), QStringLiteral("读取网关信息成功"));
  EXPECT_EQ(form->txtGate[0]->text(), QStringLiteral("192"));
  EXPECT_EQ(form->txtSubNet[3]->text(), QStringLiteral("0"));
  form->txtGate[3]->setText(QStringLiteral("254"));
  runAndAnswer(76, 78, {});
  EXPECT_EQ(port->written.back(), serialFrame(78, hex("C0 A8 01 FE FF FF FF 00")));
  EXPECT_EQ(status(), QStringLiteral("写入网关信息成功"));

  // A box that holds no byte: nothing is sent, the builder's line in the log.
  form->txtSubNet[1]->setText(QStringLiteral("256"));
  const qsizetype sent = port->written.size();
  push({76});
  tick();
  EXPECT_EQ(port->written.size(), sent);
  EXPECT_EQ(logCount(QStringLiteral("WriteGateway(Form1)")), 1);
}

}  // namespace
}  // namespace qlnf::test
