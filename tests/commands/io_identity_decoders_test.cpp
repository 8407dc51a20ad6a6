// The replies of the I/O tests, identity and settings as the window will
// show them: serial frames (payload from byte 3) and network datagrams
// (data from byte 12), short ones included, which change nothing.
#include <gtest/gtest.h>

#include "commands/clock_records.h"
#include "commands/identity_operations.h"
#include "commands/identity_records.h"
#include "commands/io_records.h"
#include "commands/network_settings_records.h"
#include "common/bytes.h"
#include "common/codec.h"
#include "common/device_state.h"
#include "common/vberror.h"
#include "link/net_request_words.h"
#include "link/serial_frame.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }
// A network read reply carrying `data` from byte 12.
QByteArray datagram(const QByteArray& data) { return QByteArray(12, '\0') + data; }
// Pads text to a 32-byte identity field: "0" fill for the DeviceID, blanks for the PD tag.
QByteArray field(const QByteArray& text, char fill) { return text + QByteArray(32 - text.size(), fill); }

// Bit 0 first, so 0x05 gives true, false, true and then five false.
std::array<bool, 8> bits(uint8_t b) {
  std::array<bool, 8> a{};
  for (int i = 0; i < 8; ++i) a[static_cast<size_t>(i)] = (b >> i) & 1;
  return a;
}

// The RAM test result is one byte whose set bits mark failures; 0x05, 0x00 and 0xFF cover mixed,
// none and all.
TEST(IoDecoders, RamResultLampsSdAndProfibus) {
  removeLogs();
  for (uint8_t result : {0x05, 0x00, 0xFF}) {
    SCOPED_TRACE(int(result));
    // serialPayload leaves the payload starting at offset 0, while a datagram's data starts at
    // kNetworkDataAt.
    const auto serial = DistributeRamTest(serialPayload(serialFrame(40, QByteArray(1, static_cast<char>(result)))), 0);
    ASSERT_TRUE(serial.has_value());
    EXPECT_EQ(serial->failed, bits(result));
    const auto network = DistributeRamTest(datagram(QByteArray(1, static_cast<char>(result))), kNetworkDataAt);
    ASSERT_TRUE(network.has_value());
    EXPECT_EQ(network->failed, bits(result));
  }
  // A datagram with no data decodes to nothing and logs one line.
  EXPECT_FALSE(DistributeRamTest(datagram({}), kNetworkDataAt).has_value());
  EXPECT_EQ(logCount(QStringLiteral("DistributeRamTest(Form1)")), 1);

  // The SD reply byte is shown as decimal text: 0xC8 is 200.
  EXPECT_EQ(GetSDReply(serialFrame(99, hex("C8"))).text, QStringLiteral("200"));
  EXPECT_TRUE(ReadProfibusReply(serialFrame(79, hex("02"))).on);
  EXPECT_FALSE(ReadProfibusReply(serialFrame(79, hex("00"))).on);
  // An empty serial payload throws instead of returning a result.
  EXPECT_THROW(GetSDReply(serialFrame(99, {})), TrappedError);

  // Lamps: any byte is stored as it came; only 1 shows lit.
  DeviceState d;
  QByteArray lamps(18, '\0');
  lamps[0] = 1;
  // A 2 is stored and shown unchanged, which shows that lamp bytes are not narrowed to 0 or 1.
  lamps[5] = 2;
  lamps[17] = 1;
  const LampsShown serial = ReadLightStateReply(serialFrame(23, lamps), d);
  EXPECT_EQ(d.LampStates[5], 2);
  EXPECT_EQ(serial.states[5], 2);
  EXPECT_EQ(serial.states[17], 1);

  // Network: data past the 18th byte are not used; a short reply changes no lamp.
  DeviceState n;
  // Of the 22 data bytes only the first 18 reach the lamps, so index 18 stays 0 despite the
  // trailing 7s.
  const auto network = DistributeLightState(datagram(QByteArray(18, '\1') + QByteArray(4, '\7')), n);
  ASSERT_TRUE(network.has_value());
  EXPECT_EQ(n.LampStates[17], 1);
  EXPECT_EQ(n.LampStates[18], 0);
  DeviceState s;
  // One byte short: no result, lamps left at their defaults, one log line.
  EXPECT_FALSE(DistributeLightState(datagram(QByteArray(17, '\1')), s).has_value());
  EXPECT_EQ(s.LampStates, DeviceState().LampStates);
  EXPECT_EQ(logCount(QStringLiteral("DistributeLightState(Form1)")), 1);
  DeviceState t;
  // The serial decoder throws before writing any lamp, so the state stays at its defaults.
  EXPECT_THROW(ReadLightStateReply(serialFrame(23, QByteArray(17, '\1')), t), TrappedError);
  EXPECT_EQ(t.LampStates, DeviceState().LampStates);
}

// There is one button for each output from 0 to the last index; DoStates[8] is set but lies past
// index 7, and -1 gives no buttons.
TEST(IoDecoders, DoButtonsFollowTheTableUpToTheLastOutput) {
  DeviceState d;
  d.DoStates[0] = d.DoStates[3] = d.DoStates[8] = 1;
  d.DqMaxIndex = 7;
  EXPECT_EQ(DoButtonsFromStates(d, d.DqMaxIndex).on,
            (std::vector<bool>{true, false, false, true, false, false, false, false}));
  d.DqMaxIndex = -1;
  EXPECT_TRUE(DoButtonsFromStates(d, d.DqMaxIndex).on.empty());
}

TEST(SettingsDecoders, MacAndGatewayOnBothTransports) {
  removeLogs();
  // MAC bytes are shown as uppercase hex without a leading zero: 0x0A becomes "A" and 0x01 becomes
  // "1".
  const auto mac = DistributeMAC(serialPayload(serialFrame(37, hex("00 0A B0 FF 10 01"))), 0);
  ASSERT_TRUE(mac.has_value());
  EXPECT_EQ(mac->txt_MAC, (std::array<QString, 6>{"0", "A", "B0", "FF", "10", "1"}));
  // What is shown goes back as the same bytes.
  EXPECT_EQ(WriteMAC({mac->txt_MAC}), hex("00 0A B0 FF 10 01"));
  EXPECT_EQ(DistributeMAC(datagram(hex("01 02 03 04 05 06")), kNetworkDataAt)->txt_MAC[5], QStringLiteral("6"));
  // Five bytes are one short of a MAC, so nothing is decoded and one line is logged.
  EXPECT_FALSE(DistributeMAC(datagram(hex("01 02 03 04 05")), kNetworkDataAt).has_value());
  EXPECT_EQ(logCount(QStringLiteral("DistributeMAC(Form1)")), 1);

  // The first four bytes are the gateway and the next four the mask, each shown in decimal.
  const QByteArray block = hex("C0 A8 01 01 FF FF FF 00");
  for (const auto& [reply, at] : {std::pair{serialPayload(serialFrame(77, block)), qsizetype{0}},
                                  std::pair{datagram(block), kNetworkDataAt}}) {
    const auto gateway = DistributeGateway(reply, at);
    ASSERT_TRUE(gateway.has_value());
    EXPECT_EQ(gateway->txtGate, (std::array<QString, 4>{"192", "168", "1", "1"}));
    EXPECT_EQ(gateway->txtSubNet, (std::array<QString, 4>{"255", "255", "255", "0"}));
  }
  // Seven bytes are one short of the block, so nothing is decoded and one line is logged.
  EXPECT_FALSE(DistributeGateway(datagram(block.left(7)), kNetworkDataAt).has_value());
  EXPECT_EQ(logCount(QStringLiteral("DistributeGateway(Form1)")), 1);
}

// A serial clock record: year, month, day, hour, minute, second, weekday.
QByteArray clockRecord(int16_t year, int month, int day, int h, int m, int s, int weekday) {
  // Eight bytes: a 16-bit year followed by six single bytes.
  QByteArray r(8, '\0');
  put16(r, 0, static_cast<uint16_t>(year));
  const int rest[] = {month, day, h, m, s, weekday};
  for (int i = 0; i < 6; ++i) put8(r, 2 + i, static_cast<uint8_t>(rest[i]));
  return r;
}

TEST(ClockDecoders, YearHeldWeekdayCheckedAndImpossibleDatesRefused) {
  struct Case {
    const char* what;
    ClockShown shown;
    bool enabled;
    std::optional<QDate> date;
    std::optional<int> weekday;
    bool refused;
  };
  // Every well-formed record carries 10:20:30, so the time is checked whenever a date is expected.
  const QTime t(10, 20, 30);
  // Years are held to 1970..2300 (1969 becomes 1970, 2301 becomes 2300), and weekday 1..7 maps to
  // index 0..6 with 0 giving -1. Weekday 8 keeps the date but is refused. Impossible dates and
  // short frames show no date, and short frames leave the controls disabled.
  const Case cases[] = {
      {"read, 1969 held", ReadClockReply(serialFrame(19, clockRecord(1969, 5, 6, 10, 20, 30, 2))), true,
       QDate(1970, 5, 6), 1, false},
      {"read, 2301 held", ReadClockReply(serialFrame(19, clockRecord(2301, 5, 6, 10, 20, 30, 7))), true,
       QDate(2300, 5, 6), 6, false},
      {"read, weekday 0: no selection", ReadClockReply(serialFrame(19, clockRecord(2024, 5, 6, 10, 20, 30, 0))),
       true, QDate(2024, 5, 6), -1, false},
      {"read, weekday 8 kept and logged", ReadClockReply(serialFrame(19, clockRecord(2024, 5, 6, 10, 20, 30, 8))),
       true, QDate(2024, 5, 6), std::nullopt, true},
      {"read, 30 February", ReadClockReply(serialFrame(19, clockRecord(2023, 2, 30, 10, 20, 30, 1))), true,
       std::nullopt, std::nullopt, true},
      {"read, hour 24", ReadClockReply(serialFrame(19, clockRecord(2023, 2, 3, 24, 0, 0, 1))), true, std::nullopt,
       std::nullopt, true},
      {"read, short frame", ReadClockReply(serialFrame(19, clockRecord(2023, 2, 3, 1, 0, 0, 1).left(7))), false,
       std::nullopt, std::nullopt, true},
      {"write echo: the echoed year, held; weekday and enables left",
       WriteClockReply(serialFrame(20, clockRecord(1900, 5, 6, 10, 20, 30, 3))), false, QDate(1970, 5, 6),
       std::nullopt, false},
      {"network clock, year -1 held, no weekday",
       DistributeClock(datagram(clockRecord(-1, 5, 6, 10, 20, 30, 0).left(7))), true, QDate(1970, 5, 6),
       std::nullopt, false},
      {"network clock, 2400", DistributeClock(datagram(clockRecord(2400, 5, 6, 10, 20, 30, 0).left(7))), true,
       QDate(2300, 5, 6), std::nullopt, false},
      {"network clock, short", DistributeClock(datagram(clockRecord(2024, 5, 6, 10, 20, 30, 0).left(6))), false,
       std::nullopt, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.shown.enableControls, c.enabled);
    EXPECT_EQ(c.shown.date, c.date);
    if (c.date) EXPECT_EQ(c.shown.time, t);
    else EXPECT_FALSE(c.shown.time.has_value());
    EXPECT_EQ(c.shown.weekdayIndex, c.weekday);
    EXPECT_EQ(c.shown.refused.has_value(), c.refused);
  }

  // Network weekday: a signed 16-bit number at datagram byte 128.
  auto weekday = [](int16_t w, int size = 130) {
    QByteArray d(size, '\0');
    if (size >= 130) put16(d, 128, static_cast<uint16_t>(w));
    return DistributeWeekday(d);
  };
  EXPECT_EQ(weekday(1).weekdayIndex, 0);
  EXPECT_EQ(weekday(7).weekdayIndex, 6);
  EXPECT_EQ(weekday(0).weekdayIndex, -1);
  EXPECT_TRUE(weekday(8).refused.has_value());
  EXPECT_FALSE(weekday(8).weekdayIndex.has_value());
  EXPECT_TRUE(weekday(-1).refused.has_value());
  EXPECT_TRUE(weekday(1, 129).refused.has_value());
  EXPECT_FALSE(weekday(1, 129).weekdayIndex.has_value());
}

QByteArray identityFrame(const QByteArray& devId, const QByteArray& pdTag) {
  return serialFrame(21, field(devId, '0') + field(pdTag, ' '));
}

TEST(IdentityDecoders, SerialReadShowsIdHardwareNumberAndTag) {
  const QString tag = QStringLiteral("一号炉温控");
  // The 21-character DeviceID is shown with its "0" fill up to 32, and the hardware number is its
  // first 15 characters.
  IdentityShown s = GetPdtagReply(identityFrame("HW-193-2024-0520-1234", toAnsi(tag)));
  EXPECT_EQ(s.txtDevID, QStringLiteral("HW-193-2024-0520-123400000000000"));
  EXPECT_EQ(s.txthardwarenum, QStringLiteral("HW-193-2024-052"));
  // The filling blanks stay part of the text.
  EXPECT_EQ(s.txtPD_Tag, tag + QString(22, u' '));
  EXPECT_FALSE(s.ktz200Port3Lists);

  // Only the exact uppercase tag "KTZ200-3" sets the flag; lowercase or shorter text does not.
  EXPECT_TRUE(GetPdtagReply(identityFrame("1", "KTZ200-3")).ktz200Port3Lists);
  EXPECT_FALSE(GetPdtagReply(identityFrame("1", "ktz200-3")).ktz200Port3Lists);
  EXPECT_FALSE(GetPdtagReply(identityFrame("1", "KTZ20")).ktz200Port3Lists);
  // A frame cut to 60 bytes is too short for both fields and throws.
  EXPECT_THROW(GetPdtagReply(identityFrame("1", "x").left(60)), TrappedError);

  // The write's echo: the PD tag only.
  const IdentityShown echo = SetPdtagReply(serialFrame(22, field("1", '0') + field("new", ' ')));
  EXPECT_FALSE(echo.txtDevID.has_value());
  EXPECT_EQ(echo.txtPD_Tag, QStringLiteral("new") + QString(29, u' '));
}

// Over serial the hardware number is the DeviceID's first 15 characters. Over the network it is
// characters 2 through 16, and a leading "0" in that text is dropped: "X0123…" gives 14
// characters.
TEST(IdentityDecoders, HardwareNumberDiffersByTransport) {
  struct Case {
    QByteArray devId;
    const char* serial;
    const char* network;
  };
  const Case cases[] = {
      {"A1B2C3D4E5F6G7H8I9J0", "A1B2C3D4E5F6G7H", "1B2C3D4E5F6G7H8"},
      {"X0123456789ABCDEFGH", "X0123456789ABCD", "123456789ABCDE"},  // a leading "0" dropped
      {QByteArray(17, '0') + "193202405201234", "000000000000000", "00000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.devId.constData());
    EXPECT_EQ(GetPdtagReply(identityFrame(c.devId, "P")).txthardwarenum, QString::fromLatin1(c.serial));
    // The network decoder takes the bare 82-byte block: 32 bytes of DeviceID, 32 of PD tag and an
    // 18-byte tail.
    const auto network = DistributePDTagandDeviceID(field(c.devId, '0') + field("P", ' ') + QByteArray(18, '\0'));
    ASSERT_TRUE(network.has_value());
    EXPECT_EQ(network->txthardwarenum, QString::fromLatin1(c.network));
    EXPECT_FALSE(network->txtDevID.has_value());  // the network read leaves the DeviceID box
    EXPECT_EQ(network->txtPD_Tag, QStringLiteral("P") + QString(31, u' '));
  }
}

TEST(IdentityDecoders, NetworkReadIsShownKeptForTheWriteOrIgnored) {
  removeLogs();
  const QByteArray block = field("DEVICE", '0') + field("TAG", ' ') + QByteArray(18, '\x55');
  DeviceState d;

  // An unflagged read is shown and kept as PdTagBlock. Its hardware number starts at the
  // DeviceID's second character, giving "EVICE" and zeros.
  IdentityReadOutcome o = IdentityRead(datagram(block), d);
  EXPECT_EQ(o.kind, IdentityReadOutcome::Shown);
  EXPECT_EQ(d.PdTagBlock, block);
  ASSERT_TRUE(o.shown.has_value());
  EXPECT_EQ(o.shown->txthardwarenum, QStringLiteral("EVICE0000000000"));
  EXPECT_TRUE(d.IdentityWriteBlock.isEmpty());

  // Flagged: kept for the write, nothing shown, the flag used up.
  d.PdTagToPayload = -1;
  // Cleared so the test can see that a kept read does not fill PdTagBlock.
  d.PdTagBlock.clear();
  o = IdentityRead(datagram(block), d);
  EXPECT_EQ(o.kind, IdentityReadOutcome::KeptForWrite);
  EXPECT_FALSE(o.shown.has_value());
  EXPECT_EQ(d.IdentityWriteBlock, block);
  EXPECT_EQ(d.PdTagToPayload, 0);
  EXPECT_TRUE(d.PdTagBlock.isEmpty());

  // Under 94 bytes: logged, ignored, and a pending flag cleared.
  d.PdTagToPayload = -1;
  d.IdentityWriteBlock.clear();
  // 12 header bytes plus 81 make 93, one under the 94 needed.
  o = IdentityRead(datagram(block.left(81)), d);
  EXPECT_EQ(o.kind, IdentityReadOutcome::Ignored);
  EXPECT_EQ(d.PdTagToPayload, 0);
  EXPECT_TRUE(d.IdentityWriteBlock.isEmpty());
  EXPECT_TRUE(d.PdTagBlock.isEmpty());
  // The short read is logged under the receive handler's name.
  EXPECT_EQ(logCount(QStringLiteral("wsckR_W_DataArrival(Form1)")), 1);
}

}  // namespace
}  // namespace qlnf::test
