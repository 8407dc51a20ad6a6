// The writes of the I/O tests, identity and settings as bytes: the serial
// frames (header, code, payload, CRC, trailer) and the network blocks that
// the same values give, in one table; then the state the run and identity
// writes keep between request and reply.
#include <gtest/gtest.h>

#include <functional>

#include "commands/clock_records.h"
#include "commands/identity_records.h"
#include "commands/io_records.h"
#include "commands/network_settings_records.h"
#include "common/codec.h"
#include "common/device_state.h"
#include "link/device_operation.h"
#include "link/serial_frame.h"
#include "support/log_files.h"

namespace qlnf::test {
namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }
QByteArray frame(const SerialRequest& r) { return serialFrame(r.code, r.payload); }

DeviceState withOutputs(std::initializer_list<int> on) {
  DeviceState d;
  for (int k : on) d.DoStates[static_cast<size_t>(k)] = 1;
  return d;
}

QString chinese(int n) { return QString(n, QChar(0x4E2D)); }  // 中: two bytes in the code page
QString digits(int n) {
  QString s;
  for (int i = 0; i < n; ++i) s.append(QChar(u'0' + (i + 1) % 10));
  return s;
}

// The bytes of a DeviceID or PD-tag field, as text for the table.
QByteArray asciiHex(const QByteArray& bytes) { return bytes.toHex(' ').toUpper(); }

struct Case {
  const char* what;
  std::function<std::optional<QByteArray>()> build;
  std::optional<QByteArray> expected;  // nullopt: refused, nothing is sent
};

constexpr std::nullopt_t kRefused = std::nullopt;

SerialRequest identityFrame(const IdentityTexts& texts) {
  const IdentityBuild b = SetPdtag(texts);
  return b.bytes ? SerialRequest{22, *b.bytes, 71} : SerialRequest{};
}

std::optional<QByteArray> serialIdentity(const QString& devId, const QString& pdTag) {
  const IdentityBuild b = SetPdtag({devId, pdTag});
  if (!b.bytes) return std::nullopt;
  return *b.bytes;
}

std::optional<QByteArray> networkIdentity(const QString& devId, const QString& pdTag) {
  DeviceState d;
  d.IdentityWriteBlock = QByteArray(82, '\x77');
  const IdentityBuild b = StorePDTag({devId, pdTag}, d);
  if (!b.bytes) return std::nullopt;
  EXPECT_EQ(b.bytes->size(), 82);
  EXPECT_EQ(b.bytes->mid(64), QByteArray(18, '\x77'));  // sent back as read
  return b.bytes->left(64);
}

QByteArray field(const QByteArray& text, char fill) { return text + QByteArray(32 - text.size(), fill); }

const std::vector<Case>& cases() {
  static const QString id31 = QString(17, u'0') + QStringLiteral("12345678901234");
  static const std::vector<Case> table = {
      // DO outputs: all 48 on both transports, entries 48.. never.
      {"DO entries 0..7, serial", [] { return frame(WriteDo(withOutputs({0, 1, 2, 3, 4, 5, 6, 7}))); },
       serialFrame(14, hex("FF 00 00 00 00 00"))},
      {"DO entries 0..7, network", [] { return StoreDOstate(withOutputs({0, 1, 2, 3, 4, 5, 6, 7})); },
       hex("FF 00 00 00 00 00")},
      {"DO entry 8 alone", [] { return StoreDOstate(withOutputs({8})); }, hex("00 01 00 00 00 00")},
      {"DO entry 47 in bit 7 of byte 5, 48 and 64 not sent",
       [] { return frame(WriteDo(withOutputs({47, 48, 64}))); }, serialFrame(14, hex("00 00 00 00 00 80"))},
      // Lamps and the lamp-board check.
      {"lamps 0 and RUN lit, entries past SPD not sent",
       [] {
         DeviceState d;
         d.LampStates[0] = d.LampStates[16] = d.LampStates[20] = 1;
         return frame(WriteLightState(d));
       },
       serialFrame(24, hex("01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00"))},
      {"lamp block over the network",
       [] {
         DeviceState d;
         d.LampStates[17] = 1;
         return StoreLightState(d);
       },
       hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01")},
      {"lamp-board check started over the network", [] { return WriteCheckLightBlock(1); }, hex("01")},
      {"lamp-board check stopped over the network", [] { return WriteCheckLightBlock(0); }, hex("00")},
      // Restore of the groups "SM区", "描述" and "冗余".
      {"restore selected, serial", [] { return serialFrame(56, RestoreSelection(0x4A)); },
       hex("55 55 38 55 AA 4A E2 03 AA AA")},
      {"restore selected, network",
       [] {
         DeviceState d;
         d.RestoreGroupMask = 0x4A;
         return ResumeParam_E(d);
       },
       hex("55 AA 4A")},
      {"restore with nothing ticked", [] { return RestoreSelection(0); }, hex("55 AA 00")},
      {"stop and clear over the network: an empty block of its own", [] { return WriteClearCodeBlock(); },
       QByteArray()},
      // DeviceID: 31 characters (seventeen "0" and the number) differ by transport.
      {"DeviceID of 31, serial: eighteen 0 then the number",
       [] { return serialIdentity(id31, {})->left(32); }, QByteArray(18, '0') + "12345678901234"},
      {"DeviceID of 31, network: the 31 and one 0", [] { return networkIdentity(id31, {})->left(32); },
       QByteArray(17, '0') + "12345678901234" + "0"},
      {"DeviceID of 33: the first 32", [] { return serialIdentity(digits(33), {})->left(32); },
       digits(32).toLatin1()},
      {"DeviceID of 32 unchanged over the network",
       [] { return networkIdentity(digits(32), {})->left(32); }, digits(32).toLatin1()},
      {"DeviceID empty: 32 zeros", [] { return serialIdentity({}, {})->left(32); }, QByteArray(32, '0')},
      {"DeviceID of 30: filled with 0", [] { return serialIdentity(digits(30), {})->left(32); },
       digits(30).toLatin1() + "00"},
      // PD tag: blanks after the text; two code-page bytes per Chinese character.
      {"PD tag abc", [] { return serialIdentity({}, QStringLiteral("abc"))->mid(32); }, field("abc", ' ')},
      {"PD tag empty", [] { return networkIdentity({}, {})->mid(32); }, QByteArray(32, ' ')},
      {"PD tag of 16 Chinese characters fills the field",
       [] { return serialIdentity({}, chinese(16))->mid(32); }, toAnsi(chinese(16))},
      {"PD tag of 40 ASCII characters: the first 32",
       [] { return networkIdentity({}, digits(40))->mid(32); }, digits(32).toLatin1()},
      {"PD tag of 17 Chinese characters refused, serial", [] { return serialIdentity({}, chinese(17)); }, kRefused},
      {"PD tag of 17 Chinese characters refused, network", [] { return networkIdentity({}, chinese(17)); }, kRefused},
      {"PD tag of 31 ASCII and one Chinese refused",
       [] { return serialIdentity({}, digits(31) + chinese(1)); }, kRefused},
      {"identity frame",
       [] { return frame(identityFrame({QStringLiteral("AB"), QStringLiteral("x")})); },
       serialFrame(22, field("AB", '0') + field("x", ' '))},
      // MAC: hexadecimal boxes, either case; an empty box is 0.
      {"MAC 0, 1A, ff, empty", [] { return WriteMAC({{"0", "1A", "ff", "", "1g", "B0"}}); },
       hex("00 1A FF 00 01 B0")},
      {"MAC box 1FF refused", [] { return WriteMAC({{"1FF", "0", "0", "0", "0", "0"}}); }, kRefused},
      // Gateway and mask: decimal bytes, halves to the even neighbour.
      {"gateway 192.168.1.1 / 255.255.255.0",
       [] { return WriteGateway({{"192", "168", "1", "1"}, {"255", "255", "255", "0"}}); },
       hex("C0 A8 01 01 FF FF FF 00")},
      {"gateway 12.5 and 13.5", [] { return WriteGateway({{"12.5", "13.5", "0", "0"}, {"0", "0", "0", "0"}}); },
       hex("0C 0E 00 00 00 00 00 00")},
      {"gateway box 256 refused", [] { return WriteGateway({{"256", "1", "1", "1"}, {"0", "0", "0", "0"}}); }, kRefused},
      {"mask box empty refused", [] { return WriteGateway({{"1", "1", "1", "1"}, {"255", "", "0", "0"}}); }, kRefused},
      {"gateway box not a number refused",
       [] { return WriteGateway({{"1", "x", "1", "1"}, {"0", "0", "0", "0"}}); }, kRefused},
      // Clock: 8 bytes with the weekday over a serial port, 7 and 2 over the network.
      {"clock, Sunday ('日', position 6) is weekday 7",
       [] { return frame(WriteClock_S({QDate(2024, 6, 16), QTime(23, 59, 58), 6})); },
       serialFrame(20, hex("E8 07 06 10 17 3B 3A 07"))},
      {"clock without a weekday chosen", [] { return WriteClock_S({QDate(1969, 1, 2), QTime(0, 0, 0), -1}).payload; },
       hex("B1 07 01 02 00 00 00 00")},
      {"network clock block is 7 bytes", [] { return WriteClock_E({QDate(2024, 6, 16), QTime(1, 2, 3), 6}); },
       hex("E8 07 06 10 01 02 03")},
      {"network weekday block: Monday", [] { return WriteWeekDay_E({QDate(), QTime(), 0}); }, hex("01 00")},
      {"network weekday block: Sunday", [] { return WriteWeekDay_E({QDate(), QTime(), 6}); }, hex("07 00")},
      {"network weekday block: none", [] { return WriteWeekDay_E({QDate(), QTime(), -1}); }, hex("00 00")},
  };
  return table;
}

TEST(IoIdentityBuilders, FramesAndBlocksOfBothTransports) {
  removeLogs();
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const std::optional<QByteArray> built = c.build();
    if (!c.expected) {
      EXPECT_FALSE(built.has_value());
      continue;
    }
    ASSERT_TRUE(built.has_value());
    EXPECT_EQ(asciiHex(*built), asciiHex(*c.expected));
  }
  // Builder refusals of a box are logged naming the builder; a PD tag too
  // long is a message, not an error.
  EXPECT_EQ(logCount(QStringLiteral("WriteMAC(Form1)")), 1);
  EXPECT_EQ(logCount(QStringLiteral("WriteGateway(Form1)")), 3);
  const IdentityBuild refused = SetPdtag({QString(), chinese(17)});
  ASSERT_TRUE(refused.message.has_value());
  EXPECT_TRUE(refused.message->text.contains(QStringLiteral("PD_Tag")));
}

TEST(IoIdentityBuilders, RunReplyShowsTheByteSentAndOnlyOnce) {
  DeviceState d;
  EXPECT_FALSE(RunStopReply(d).has_value());  // no request outstanding: nothing changes

  EXPECT_EQ(WriteRunStop(RunButtonState{true}, d), 1);  // grey: stopped, asked to run
  const std::optional<RunButtonShown> shown = RunStopReply(d);
  ASSERT_TRUE(shown.has_value());
  EXPECT_TRUE(shown->running);
  EXPECT_FALSE(RunStopReply(d).has_value());  // a second copy of the reply

  EXPECT_EQ(WriteRunStop(RunButtonState{false}, d), 0);  // green or the initial colour: asked to stop
  EXPECT_FALSE(RunStopReply(d)->running);
}

TEST(IoIdentityBuilders, NetworkIdentityWriteTakesOnlyAFreshBlockOnce) {
  removeLogs();
  DeviceState d;
  const IdentityTexts texts{QStringLiteral("ID"), QStringLiteral("tag")};

  // No flagged read before it: nothing is sent, one line, a status text.
  d.IdentityWriteBlock = QByteArray(63, '\0');  // what a previous write might have left
  IdentityBuild b = StorePDTag(texts, d);
  EXPECT_FALSE(b.bytes.has_value());
  EXPECT_EQ(b.status, QStringLiteral("未写入DeviceID、PDTag：未读到设备标识块"));
  EXPECT_EQ(logCount(QStringLiteral("StorePDTag(Form1)")), 1);

  // The flagged read's block goes back once, with the device's tail.
  QByteArray datagram(12, '\0');
  QByteArray block(82, '\0');
  for (int i = 0; i < 82; ++i) block[i] = static_cast<char>(i);
  datagram += block;
  d.PdTagToPayload = -1;
  ASSERT_EQ(IdentityRead(datagram, d).kind, IdentityReadOutcome::KeptForWrite);
  EXPECT_EQ(d.PdTagToPayload, 0);
  b = StorePDTag(texts, d);
  ASSERT_TRUE(b.bytes.has_value());
  EXPECT_EQ(b.bytes->left(32), field("ID", '0'));
  EXPECT_EQ(b.bytes->mid(32, 32), field("tag", ' '));
  EXPECT_EQ(b.bytes->mid(64), block.mid(64));
  EXPECT_FALSE(StorePDTag(texts, d).bytes.has_value());  // taken
  EXPECT_EQ(logCount(QStringLiteral("StorePDTag(Form1)")), 2);

  // A refused PD tag also uses up the block: the next write needs a new read.
  d.PdTagToPayload = -1;
  IdentityRead(datagram, d);
  b = StorePDTag({QString(), chinese(17)}, d);
  EXPECT_FALSE(b.bytes.has_value());
  EXPECT_TRUE(b.message.has_value());
  EXPECT_TRUE(d.IdentityWriteBlock.isEmpty());
}

}  // namespace
}  // namespace qlnf::test
