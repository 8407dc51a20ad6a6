// The AQ replies in the main window: zero/full values by channel type, the
// type read with its calibration values, the panel laid out for the types
// with the reads it queues, the AQ-as-DQ buttons, and the replies of a
// device without AQ channels.
#include <QComboBox>
#include <QLabel>

#include "commands/aq_outputs.h"
#include "commands/aq_types.h"
#include "common/backcolor.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/list_texts.h"
#include "e2e/window/serial_window_fixture.h"
#include "link/device_operation.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "mainwindow/window_lists.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/indicator_colours.h"
#include "support/log_files.h"

namespace qlnf::test {

namespace {


// The serial type reply: type bytes, then the calibration values at p16 + 2i.
QByteArray typeReply(std::initializer_list<uint8_t> types, std::initializer_list<int16_t> calibration = {}) {
  QByteArray p(48, '\0');
  int i = 0;
  for (uint8_t t : types) put8(p, i++, t);
  i = 0;
  for (int16_t c : calibration) put16(p, 16 + 2 * i++, static_cast<uint16_t>(c));
  return p;
}

// The zero/full table: channel i's voltage zero/full and current zero/full.
QByteArray zeroFullReply(int channels, int16_t vZero, int16_t vFull, int16_t iZero, int16_t iFull) {
  QByteArray p(127, '\0');
  for (int i = 0; i < channels; ++i) {
    put16(p, 2 * i, static_cast<uint16_t>(vZero + i));
    put16(p, 32 + 2 * i, static_cast<uint16_t>(vFull + i));
    put16(p, 64 + 2 * i, static_cast<uint16_t>(iZero + i));
    put16(p, 96 + 2 * i, static_cast<uint16_t>(iFull + i));
  }
  return p;
}

}  // namespace

class AqDisplayTest : public SerialWindowTest {
 public:
  void SetUp() override {
    SerialWindowTest::SetUp();
    // A device with eight AQ channels, its type lists filled as a start does.
    form->ApplyModelLayout(QStringLiteral("HOL5AAQ"), 8, 8, 3, 2, 8, 1, 154, 2, QStringLiteral("E1"));
    for (QComboBox* types : form->ComboType2) fillList(types, aqTypeList());
  }
  // Delivers a reply to the request of `code` the sequencer just sent.
  void answer(uint8_t code, const QByteArray& payload) {
    push({static_cast<int16_t>(code)});
    tick();
    reply(code, payload);
  }
  void chooseTypes(std::initializer_list<int> types) {
    int i = 0;
    for (int t : types) form->ComboType2[i++]->setCurrentIndex(t);
  }
  QList<int16_t> pushed(int16_t from) {
    QList<int16_t> commands;
    for (int s = from; s <= pagePort().commandStackTop(); ++s) commands << pagePort().commandAt(s);
    return commands;
  }
  QString unit(int box) const { return form->lbl_unit0[box]->text(); }
};

TEST_F(AqDisplayTest, ZeroFullValuesGoIntoTheBoxesOfEachChannelsType) {
  struct Case {
    const char* name;
    uint8_t deviceType;
    QByteArray payload;
    // Texts of txt_AQV(0), txt_AQV(8), txt_AQM(1), txt_AQM(9).
    const char* texts[4];
  };
  const Case cases[] = {
      {"thousandths as the shortest decimal", 0, zeroFullReply(4, 12345, 10000, 4000, 20000),
       {"12.345", "10", "4.001", "20.001"}},
      {"bipolar device: 0 is -10 V", 0x71, zeroFullReply(4, 0, 20000, -1500, 0), {"-10", "10", "-1.499", "0.001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.SysInfo.DeviceTypeCode = c.deviceType;
    device.AqMaxIndex = 3;
    // Voltage, current, switching, no type chosen.
    chooseTypes({0, 1, 2, -1});
    for (QLineEdit* box : form->txt_AQV) box->setText(QStringLiteral("old"));
    for (QLineEdit* box : form->txt_AQM) box->setText(QStringLiteral("old"));
    answer(35, c.payload);
    EXPECT_EQ(status(), QStringLiteral("读AQ零点满度成功"));
    EXPECT_FALSE(waiting());
    EXPECT_EQ(form->txt_AQV[0]->text(), QString::fromUtf8(c.texts[0]));
    EXPECT_EQ(form->txt_AQV[8]->text(), QString::fromUtf8(c.texts[1]));
    EXPECT_EQ(form->txt_AQM[1]->text(), QString::fromUtf8(c.texts[2]));
    EXPECT_EQ(form->txt_AQM[9]->text(), QString::fromUtf8(c.texts[3]));
    // The other kind's boxes, the switching and the untyped channel keep theirs.
    for (const int k : {0, 8}) EXPECT_EQ(form->txt_AQM[k]->text(), QStringLiteral("old")) << k;
    for (const int k : {1, 9, 2, 10, 3, 11}) EXPECT_EQ(form->txt_AQV[k]->text(), QStringLiteral("old")) << k;
    for (const int k : {2, 10, 3, 11}) EXPECT_EQ(form->txt_AQM[k]->text(), QStringLiteral("old")) << k;
  }
}

TEST_F(AqDisplayTest, TypeReadSelectsTheTypesFillsTheCalibrationAndLaysThePanelOut) {
  device.AqMaxIndex = 2;
  form->txt_AQjust[3]->setText(QStringLiteral("kept"));
  const int16_t top = pagePort().commandStackTop();
  // The device has reported its switching outputs' states before: the
  // layout alone decides which of their buttons are usable.
  form->aqDqStatesReported();
  answer(39, typeReply({1, 2, 7, 1}, {-2, 300, 7, 9}));
  EXPECT_EQ(status(), QStringLiteral("读AQ通道类型成功"));
  EXPECT_FALSE(waiting());

  // A type above 2 shows as voltage; channel 3 is not the device's.
  EXPECT_EQ(form->ComboType2[0]->currentIndex(), 1);
  EXPECT_EQ(form->ComboType2[1]->currentIndex(), 2);
  EXPECT_EQ(form->ComboType2[2]->currentIndex(), 0);
  EXPECT_EQ(form->ComboType2[3]->currentIndex(), -1);
  EXPECT_EQ(form->txt_AQjust[0]->text(), QStringLiteral("-2"));
  EXPECT_EQ(form->txt_AQjust[1]->text(), QStringLiteral("300"));
  EXPECT_EQ(form->txt_AQjust[2]->text(), QStringLiteral("7"));
  EXPECT_EQ(form->txt_AQjust[3]->text(), QStringLiteral("kept"));

  // Units and boxes: current, switching (boxes as they were), voltage.
  for (const int k : {0, 8}) {
    EXPECT_EQ(unit(k), QStringLiteral("mA"));
    EXPECT_FALSE(form->txt_AQM[k]->isHidden());
    EXPECT_TRUE(form->txt_AQV[k]->isHidden());
    EXPECT_EQ(unit(k + 1), QString());
    EXPECT_FALSE(form->txt_AQM[k + 1]->isHidden());
    EXPECT_EQ(unit(k + 2), QStringLiteral("V"));
    EXPECT_FALSE(form->txt_AQV[k + 2]->isHidden());
    EXPECT_TRUE(form->txt_AQM[k + 2]->isHidden());
  }
  EXPECT_FALSE(form->cmdDQ3[0]->isEnabled());
  EXPECT_TRUE(form->cmdDQ3[1]->isEnabled());
  EXPECT_FALSE(form->cmdDQ3[2]->isEnabled());
  // The boxes only show what is read; the panel's writes wait for the reads.
  for (const int k : {0, 1, 2, 8, 9, 10}) {
    EXPECT_FALSE(form->txt_AQV[k]->isEnabled()) << k;
    EXPECT_FALSE(form->txt_AQM[k]->isEnabled()) << k;
  }
  EXPECT_TRUE(form->txt_AQM[3]->isEnabled());
  EXPECT_TRUE(form->bt_ReadAQZeroFull->isEnabled());
  for (QPushButton* b : form->bt_WriteOrOut) EXPECT_FALSE(b->isEnabled());
  EXPECT_FALSE(form->bt_FreshDQ->isEnabled());

  // The state read, then the zero/full read on top of it (it runs first).
  EXPECT_EQ(pushed(top + 1), (QList<int16_t>{42, 35}));
  EXPECT_EQ(pagePort().requestIndex(), 0);
}

TEST_F(AqDisplayTest, AllSwitchingOutputsQueueOnlyTheStateRead) {
  device.AqMaxIndex = 1;
  operations().setRequestIndex(3);
  answer(39, typeReply({2, 2}));
  EXPECT_EQ(pushed(1), (QList<int16_t>{42}));
  EXPECT_EQ(pagePort().requestIndex(), 3);
  EXPECT_FALSE(form->bt_ReadAQZeroFull->isEnabled());

  // The panels run the same layout over the network.
  form->optComm[1]->setChecked(true);
  chooseTypes({2, 0});
  setCommandStackTop(0);
  SetAQDQChange(operations());
  EXPECT_EQ(pushed(1), (QList<int16_t>{30, 15}));
  EXPECT_TRUE(form->bt_ReadAQZeroFull->isEnabled());
}

TEST_F(AqDisplayTest, StateReadTurnsOnOnlySwitchingChannels) {
  answer(39, typeReply({0, 0, 0, 0, 2, 2, 2, 2}));
  setCommandStackTop(0);
  device.AqDqStates.fill(1);
  answer(42, hex("FF 00"));
  EXPECT_EQ(status(), QStringLiteral("读取AQ转DQ状态成功"));
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(device.AqDqStates[i], i >= 4 ? 1 : 0) << i;
    EXPECT_EQ(backColor(form->cmdDQ3[i]), i >= 4 ? kOn : kOff) << i;
  }
  EXPECT_EQ(device.AqDqStates[8], 1);  // no channel 8: untouched
}

TEST_F(AqDisplayTest, StateWriteColoursFromTheTable) {
  setBackColor(form->cmdDQ3[2], Qt::blue);
  device.AqDqStates = {1, 0, 2};
  answer(41, hex("05 00"));
  EXPECT_EQ(status(), QStringLiteral("写AQ转DQ状态成功"));
  EXPECT_FALSE(waiting());
  EXPECT_EQ(backColor(form->cmdDQ3[0]), kOn);
  EXPECT_EQ(backColor(form->cmdDQ3[1]), kOff);
  EXPECT_EQ(backColor(form->cmdDQ3[2]), QColor(Qt::blue));
}

TEST_F(AqDisplayTest, TypeWriteReplyLaysThePanelOutUnlessADownloadSuppressedIt) {
  device.AqMaxIndex = 1;
  chooseTypes({0, 2});
  for (QLabel* u : form->lbl_unit0) u->setText(QStringLiteral("?"));
  device.SuppressAqDqChange = -1;
  answer(38, QByteArray(16, '\0'));
  EXPECT_EQ(status(), QStringLiteral("写AQ通道类型成功"));
  EXPECT_FALSE(waiting());
  EXPECT_EQ(device.SuppressAqDqChange, 0);
  EXPECT_EQ(unit(0), QStringLiteral("?"));
  EXPECT_EQ(pagePort().commandStackTop(), 0);

  // The next one lays it out.
  answer(38, QByteArray(16, '\0'));
  EXPECT_EQ(unit(0), QStringLiteral("V"));
  EXPECT_EQ(unit(1), QString());
  EXPECT_EQ(pushed(1), (QList<int16_t>{42, 35}));
}

TEST_F(AqDisplayTest, CalibrationWriteReplyRestoresTheWatchdogInterval) {
  watchdog().setInterval(16000);
  answer(10, QByteArray(32, '\0'));
  EXPECT_EQ(status(), QStringLiteral("写AQ工程校准值成功"));
  EXPECT_EQ(watchdog().interval(), 5000);
  EXPECT_FALSE(waiting());
}

TEST_F(AqDisplayTest, WithoutAqChannelsEveryAqReplyShowsNothingAndCompletes) {
  for (const uint8_t code : {10, 16, 34, 35, 38, 39, 41, 42}) {
    SCOPED_TRACE(int(code));
    device.AqMaxIndex = -1;
    form->ComboType2[0]->setCurrentIndex(1);
    form->txt_AQM[0]->setText(QStringLiteral("old"));
    form->lbl_unit0[0]->setText(QStringLiteral("?"));
    // A request of that code in flight (the command itself is skipped).
    push({1});
    tick();
    const int length = code == 35 ? 134 : code == 39 ? 55 : code == 41 || code == 42 ? 9 : code == 34 ? 72 : 39;
    awaitReply(code, static_cast<int16_t>(length));
    watchdog().setInterval(16000);
    port->setReceiveThreshold(length);
    QByteArray payload(length - 7, '\xFF');
    reply(code, payload);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(status(), QString());
    EXPECT_EQ(form->txt_AQM[0]->text(), QStringLiteral("old"));
    EXPECT_EQ(form->lbl_unit0[0]->text(), QStringLiteral("?"));
    EXPECT_EQ(form->ComboType2[0]->currentIndex(), 1);
    EXPECT_EQ(watchdog().interval(), 16000);
    EXPECT_EQ(pagePort().commandStackTop(), 0);
  }
  EXPECT_EQ(logText(), QString());
}

// The network decodes share the window with the serial ones: the type
// reply carries types only, and a datagram short of what the channels read
// is logged and changes nothing.
TEST_F(AqDisplayTest, NetworkRepliesShowWhatTheyHoldAndShortOnesNothing) {
  form->optComm[1]->setChecked(true);
  device.AqMaxIndex = 2;
  const QByteArray header(12, '\0');
  form->txt_AQjust[0]->setText(QStringLiteral("5"));

  DistributeAQType(operations(), header + hex("01 00"), Transport::Network);
  EXPECT_EQ(form->ComboType2[0]->currentIndex(), -1);
  EXPECT_EQ(pagePort().commandStackTop(), 0);
  EXPECT_EQ(logCount(QStringLiteral("DistributeAQType(Form1)")), 1);

  DistributeAQType(operations(), header + hex("01 00 02"), Transport::Network);
  EXPECT_EQ(form->ComboType2[0]->currentIndex(), 1);
  EXPECT_EQ(form->ComboType2[2]->currentIndex(), 2);
  EXPECT_EQ(form->txt_AQjust[0]->text(), QStringLiteral("5"));
  EXPECT_EQ(pushed(1), (QList<int16_t>{30, 15}));

  // Voltage, current, switching: the current full scale of channel 1 ends
  // at data byte 100; nothing before the gap is shown either.
  chooseTypes({0, 1, 2});
  form->txt_AQV[0]->setText(QStringLiteral("old"));
  form->txt_AQM[9]->setText(QStringLiteral("old"));
  DistributeAQZeroFull(operations(), header + zeroFullReply(3, 0, 0, 0, 20000).left(99), Transport::Network);
  EXPECT_EQ(form->txt_AQV[0]->text(), QStringLiteral("old"));
  EXPECT_EQ(form->txt_AQM[9]->text(), QStringLiteral("old"));
  EXPECT_EQ(logCount(QStringLiteral("DistributeAQZeroFull(Form1)")), 1);
  DistributeAQZeroFull(operations(), header + zeroFullReply(3, 0, 0, 0, 20000).left(100), Transport::Network);
  EXPECT_EQ(form->txt_AQM[9]->text(), QStringLiteral("20.001"));
  EXPECT_EQ(form->txt_AQV[0]->text(), QStringLiteral("0"));

  device.AqDqStates.fill(7);
  DistributeAQDQState(operations(), header, Transport::Network);
  EXPECT_EQ(device.AqDqStates[2], 7);
  EXPECT_EQ(logCount(QStringLiteral("DistributeAQDQState(Form1)")), 1);
  DistributeAQDQState(operations(), header + hex("04"), Transport::Network);
  EXPECT_EQ(device.AqDqStates[2], 1);
  EXPECT_EQ(backColor(form->cmdDQ3[2]), kOn);
}

}  // namespace qlnf::test
