// The device simulator as the program sees it through its Qt adapters:
// request parsing, the replies of the device model, the kept parameter
// blocks and firmware image, and the injected faults.
#include <gtest/gtest.h>

#include "common/bytes.h"
#include "platform/qt_udp_socket.h"
#include "platform/sim_fixture.h"
#include "sim/sim_frame.h"

using namespace qlnf;
using namespace qlnf::test;
using sim::Fault;
using sim::FaultKind;
using sim::makeFrame;
using sim::Verdict;

namespace {

// A frame is two header bytes, the code, the payload, a two-byte CRC and two trailer bytes, so
// seven bytes is the shortest; the CRC is recomputed over the code and payload (from byte 2, size
// minus 6 bytes) and compared with the 16-bit value four bytes before the end.
bool crcIsRight(const QByteArray& frame) {
  return frame.size() >= 7 && sim::crc16(frame.mid(2, frame.size() - 6)) == u16(frame, frame.size() - 4);
}

// One 512-byte firmware block of a single fill byte, so that the kept image shows which block
// landed where.
QByteArray block(char fill) { return QByteArray(512, fill); }

}  // namespace

// 0x4B37 is the CRC-16/MODBUS check value of the nine digits; with an empty payload the CRC covers
// the code byte alone and goes out low byte first, so 0x807E for code 1 appears as 7E 80 before
// the trailer.
TEST(SimFrame, FramesCarryTheModbusCrcLowByteFirst) {
  EXPECT_EQ(sim::crc16("123456789"), 0x4B37);
  EXPECT_EQ(makeFrame(1, {}), QByteArray("\x55\x55\x01\x7E\x80\xAA\xAA", 7));
  EXPECT_EQ(makeFrame(13, {}), QByteArray("\x55\x55\x0D\x7E\x85\xAA\xAA", 7));
}

// The same fields are set once and then read from both the serial system-information payload (code
// 1) and the network record (service 10003, item 1).
TEST(SimDeviceModel, SystemInformationRecordsCarryTheModelFields) {
  sim::DeviceModel m;
  m.sysInfo.serialNumber = 0x01020304;
  m.sysInfo.ip = {10, 1, 2, 3};
  m.sysInfo.moduleAddress = 7;
  m.sysInfo.deviceType = 0x71;
  m.sysInfo.firmwareVersion = 0x1B05;
  m.sysInfo.versionByte = 0x0A;
  m.sysInfo.bootVersion = 0x23;
  m.sysInfo.production = {2023, 12, 31, 23, 59, 58};
  m.sysInfo.channelEnable = 0x0305;
  m.sysInfo.flashStatus = 0x0008;

  // Serially the record is 104 bytes, on the network 102; the loop below checks the offsets both
  // share, and the lines after it the ones that differ.
  const auto serial = m.serialReplyPayload(1, {});
  ASSERT_TRUE(serial.has_value());
  ASSERT_EQ(serial->size(), 104);
  sim::NetRequest read;
  read.kind = sim::kReadKind;
  read.service = 10003;
  read.item = 1;
  const auto net = m.netAnswer(read);
  ASSERT_TRUE(net.has_value());
  ASSERT_EQ(net->data.size(), 102);

  for (const QByteArray& r : {*serial, net->data}) {
    EXPECT_EQ(u32(r, 0), 0x01020304u);
    EXPECT_EQ(bytesAt(r, 4, 4), QByteArray("\x0A\x01\x02\x03", 4));
    EXPECT_EQ(u8(r, 8), 7);
    EXPECT_EQ(u8(r, 30), 0x71);
    EXPECT_EQ(u16(r, 35), 0x1B05);
    EXPECT_EQ(u16(r, 43), 2023);
    // Month, day, hour, minute and second follow the 16-bit year as single bytes: 12, 31, 23, 59,
    // 58 become 0x0C 0x1F 0x17 0x3B 0x3A.
    EXPECT_EQ(bytesAt(r, 45, 5), QByteArray("\x0C\x1F\x17\x3B\x3A", 5));
    // The channel-enable word 0x0305 is split: its low byte 0x05 sits at offset 52 and its high
    // byte 0x03 at offset 82.
    EXPECT_EQ(u8(r, 52), 0x05);
    EXPECT_EQ(u8(r, 65), 0x23);
    EXPECT_EQ(u8(r, 82), 0x03);
  }
  // Only the serial record carries the version byte at 38; the flash status word is at 90 serially
  // but at 100 on the network.
  EXPECT_EQ(u8(*serial, 38), 0x0A);
  EXPECT_EQ(u16(*serial, 90), 0x0008);
  EXPECT_EQ(u16(net->data, 100), 0x0008);
}

// Writes of sensor types (code 5) and alarm limits (code 51) are answered with the payload
// written, and the matching reads (codes 18 and 50) return the kept values.
TEST(SimDeviceModel, SensorTypesAndAlarmLimitsWrittenComeBackWithTheirReads) {
  sim::DeviceModel m;
  QByteArray types(16, '\0');
  put8(types, 3, 25);
  EXPECT_EQ(m.serialReplyPayload(5, types), types);
  EXPECT_EQ(u8(*m.serialReplyPayload(18, {}), 3), 25);

  // Four bytes per channel, two 16-bit limits each, so channel 4 starts at offset 8; -40 goes in
  // as 0xFFD8 and must read back signed.
  QByteArray limits(64, '\0');
  put16(limits, 4 * 2, 750);
  put16(limits, 4 * 2 + 2, static_cast<uint16_t>(-40));
  EXPECT_EQ(m.serialReplyPayload(51, limits), limits);
  const auto alarms = m.serialReplyPayload(50, {});
  // The code-50 read carries two bytes before the limits, so channel 4's limits are at 2 + 8 and 4
  // + 8.
  EXPECT_EQ(i16(*alarms, 2 + 4 * 2), 750);
  EXPECT_EQ(i16(*alarms, 4 + 4 * 2), -40);
}

// Five units in one write: a CRC whose high byte is off by one, a trailer ending 0xAB, two stray
// bytes logged together as one Garbage entry, an unknown code 15 and a valid code-13 request,
// which alone gets its 69-byte reply.
TEST_F(SerialSimTest, BadRequestsAreLoggedAndOnlyGoodOnesAnswered) {
  QByteArray stream;
  stream += QByteArray("\x55\x55\x01\x7E\x81\xAA\xAA", 7);  // CRC wrong
  stream += QByteArray("\x55\x55\x01\x7E\x80\xAA\xAB", 7);  // trailer wrong
  stream += QByteArray("\x00\x13", 2);                      // noise on the line
  stream += makeFrame(15, QByteArray("\x01", 1));           // a code the device does not know
  stream += makeFrame(13, {});
  send(stream, 69);
  ASSERT_TRUE(sim.waitForRequests(5));
  ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
  // The extra pause gives any wrongly answered request time to show up as a second reply before
  // the counts are checked.
  pumpFor(20);

  const auto log = sim.requests();
  const Verdict verdicts[] = {Verdict::BadCrc, Verdict::BadTrailer, Verdict::Garbage, Verdict::UnknownCode, Verdict::Ok};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(log[i].verdict, verdicts[i]) << i;
  EXPECT_EQ(log[3].code, 15);
  EXPECT_EQ(log[3].payload, QByteArray("\x01", 1));

  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received[0].size(), 69);
  EXPECT_EQ(u8(received[0], 2), 13);
  EXPECT_TRUE(crcIsRight(received[0]));
  EXPECT_EQ(sim.sentCount(), 1u);
}

// The first 20 bytes of a 67-byte frame (60 payload bytes plus seven) are not yet a request: after
// 20 ms nothing is logged, and the rest completes it as one.
TEST_F(SerialSimTest, RequestSpreadOverSeveralWritesIsOneRequest) {
  const QByteArray frame = makeFrame(4, QByteArray(60, '\x21'));
  ASSERT_TRUE(port.write(frame.left(20)));
  pumpFor(20);
  EXPECT_EQ(sim.requestCount(), 0u);
  send(frame.mid(20), 67);
  ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
  ASSERT_EQ(sim.requestCount(), 1u);
  EXPECT_TRUE(sim.requests()[0].ok());
  EXPECT_EQ(received[0], frame);  // a write the device confirms with its own payload
}

// Each case writes a block, checks the length of the write's reply, then reads it back; points
// echo their 64 bytes (71 = 64 + 7), forwarding gets an empty 7-byte reply but reads back in a
// 495-byte frame, and the clock echoes its 8 bytes in 15.
TEST_F(SerialSimTest, KeptParameterBlocksComeBackWithTheNextRead) {
  QByteArray forwarding(8 + 48, '\0');  // two forwarding entries: a frame of 24n + 15 bytes
  // The count 2 goes at offset 0; the two 24-byte entries start at 8 and 32 and are marked by
  // their first bytes 3 and 5.
  put16(forwarding, 0, 2);
  put8(forwarding, 8, 3);
  put8(forwarding, 32, 5);
  QByteArray points(64, '\0');
  // Sixteen 32-bit values 1000 * i - 3, so the first is -3, stored as 0xFFFFFFFD.
  for (int i = 0; i < 16; ++i) put32(points, 4 * i, static_cast<uint32_t>(1000 * i - 3));
  const QByteArray clock("\xE8\x07\x06\x0F\x08\x09\x0A\x06", 8);
  const struct {
    int write;
    QByteArray payload;
    int writeReply;
    int read;
    int readReply;
  } cases[] = {
      {6, points, 71, 2, 71},
      {69, forwarding, 7, 68, 495},
      {20, clock, 15, 19, 15},
  };
  for (const auto& c : cases) {
    received.clear();
    send(makeFrame(static_cast<uint8_t>(c.write), c.payload), c.writeReply);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; })) << c.write;
    EXPECT_EQ(received[0].size(), c.writeReply) << c.write;
    send(makeFrame(static_cast<uint8_t>(c.read), {}), c.readReply);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; })) << c.read;
    ASSERT_EQ(received[1].size(), c.readReply) << c.read;
    // The read payload starts at byte 3, after header and code; only the written length is
    // compared, so the forwarding read is checked on its first 56 bytes only.
    EXPECT_EQ(received[1].mid(3, c.payload.size()), c.payload) << c.read;
    EXPECT_TRUE(crcIsRight(received[1])) << c.read;
  }
}

// Each corruption keeps the reply at 111 bytes (104 bytes of system information plus 7 of framing)
// and breaks one of header, trailer or CRC; the flags say which must still be right.
TEST_F(SerialSimTest, InjectedFaultsAreWhatTheProgramReceives) {
  const QByteArray request = makeFrame(1, {});
  const struct {
    FaultKind kind;
    bool header, trailer, crc;
  } corrupted[] = {
      {FaultKind::CorruptCrc, true, true, false},
      {FaultKind::CorruptHeader, false, true, true},
      {FaultKind::CorruptTrailer, true, false, true},
  };
  for (const auto& c : corrupted) {
    received.clear();
    sim.faultNextReply({c.kind});
    send(request, 111);
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
    const QByteArray r = received[0];
    ASSERT_EQ(r.size(), 111);
    EXPECT_EQ(r.startsWith("\x55\x55"), c.header);
    EXPECT_EQ(r.endsWith("\xAA\xAA"), c.trailer);
    // The CRC test covers the CRC bytes, not the header or trailer.
    EXPECT_EQ(crcIsRight(r), c.crc);
  }

  // A dropped reply: the next request's reply is the only one that comes.
  received.clear();
  // With the log cleared, waitForRequests(1) waits for this request and not for earlier ones.
  sim.clearLog();
  sim.faultNextReply({FaultKind::Drop});
  send(request, 111);
  ASSERT_TRUE(sim.waitForRequests(1));
  send(makeFrame(13, {}), 69);
  ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
  // The pause lets a reply that should have been dropped still arrive, so the count of one is
  // meaningful.
  pumpFor(20);
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(u8(received[0], 2), 13);

  // A duplicated reply arrives twice, as two receive events.
  received.clear();
  // The copy follows 30 ms after the first as its own chunk, so the program sees two receive
  // events.
  sim.faultNextReply({FaultKind::Duplicate, 30});
  send(request, 111);
  ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received[0], received[1]);
  EXPECT_TRUE(crcIsRight(received[0]));

  // A delayed reply.
  received.clear();
  sim.clearLog();
  sim.faultNextReply({FaultKind::Delay, 80});
  send(request, 111);
  ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
  const auto sent = sim.sent();
  const auto log = sim.requests();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(log.size(), 1u);
  // The 80 ms delay is measured between the logged arrival and the logged send, both taken from
  // the simulator's steady clock.
  EXPECT_GE(sent[0].time - log[0].time, std::chrono::milliseconds(75));
}

TEST_F(SerialSimTest, FaultForACodeSkipsThenCounts) {
  // Skip 1 and times 1 drop only the second code-13 reply; the code-1 rule, with times -1, cannot
  // match since only code 13 is sent.
  sim.faultForCode(13, {FaultKind::Drop}, 1, 1);  // the second reply of code 13 only
  sim.faultForCode(1, {FaultKind::Drop});         // never for other codes
  // Each request goes out once the one before it is settled: its reply
  // taken, or the device's choice to drop it logged. Sending empties the
  // input, so a reply still on its way would be lost with it.
  const qsizetype replies[] = {1, 1, 2};
  // After each request the replies expected are 1, 1, 2: the second request is logged but its
  // reply dropped.
  for (int i = 0; i < 3; ++i) {
    send(makeFrame(13, {}), 69);
    ASSERT_TRUE(sim.waitForRequests(i + 1));
    ASSERT_TRUE(waitUntil([&] { return received.size() >= replies[i]; })) << i;
  }
  ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
  pumpFor(20);
  EXPECT_EQ(received.size(), 2);
  // Two replies and two sent chunks: the dropped reply never reached the line.
  EXPECT_EQ(sim.sentCount(), 2u);
}

// Block 1, the 'B' block counted from the start request, is kept without acknowledgement, so the
// test waits on the request log for it instead of a reply.
TEST_F(SerialSimTest, FirmwareUpgradeKeepsTheBlocksInOrderAndCanLoseOneAcknowledgement) {
  sim.dropBlockAck(1);
  send(makeFrame(45, {}), 7);
  ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
  EXPECT_EQ(received[0], makeFrame(45, {}));
  // "\x03\x00" announces 3 blocks, low byte first; the echo is 9 bytes (2 + 7).
  send(makeFrame(46, QByteArray("\x03\x00", 2)), 9);
  ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received[1], makeFrame(46, QByteArray("\x03\x00", 2)));

  // The speed changes before the blocks; each log entry records the line speed the simulator saw
  // when it read that request.
  ASSERT_TRUE(port.setSettings(QStringLiteral("115200,N,8,1")));
  send(makeFrame(47, block('A')), 7);
  ASSERT_TRUE(waitUntil([&] { return received.size() == 3; }));
  send(makeFrame(47, block('B')), 7);
  ASSERT_TRUE(sim.waitForRequests(4));
  send(makeFrame(47, block('C')), 7);
  ASSERT_TRUE(waitUntil([&] { return received.size() == 4; }));
  pumpFor(20);
  EXPECT_EQ(received.size(), 4);  // blocks 0 and 2 acknowledged, block 1 not
  EXPECT_EQ(received[2], makeFrame(47, {}));

  // The upgrade state is copied out under the simulator's lock, since its thread is running.
  const auto upgrade = sim.withModel([](sim::DeviceModel& m) { return m.upgrade; });
  EXPECT_EQ(upgrade.starts, 1);
  EXPECT_EQ(upgrade.announcedBlocks, 3);
  EXPECT_EQ(upgrade.blocksReceived, 3);
  EXPECT_EQ(upgrade.image, block('A') + block('B') + block('C'));
  const auto log = sim.requests();
  // log[0] is the start request, log[1] the block count, log[2..4] the three blocks.
  EXPECT_EQ(log[0].baud, 9600);
  for (size_t i = 2; i < 5; ++i) {
    EXPECT_EQ(log[i].code, 47);
    EXPECT_EQ(log[i].baud, 115200);
  }
}

// Handlers installed inside withModel apply to the following requests; a handler's payload is
// framed with the usual header, CRC and trailer.
TEST_F(SerialSimTest, HandlersReplaceTheDefaultAnswers) {
  sim.withModel([](sim::DeviceModel& m) {
    // A short system-information reply, silence for the I/O read, and an
    // answer to a code the device does not know by itself.
    m.setSerialHandler(1, [](sim::DeviceModel&, const QByteArray&) { return std::optional<QByteArray>("\x01\x02"); });
    // An empty optional means no reply at all, so the next step waits on the request log.
    m.setSerialHandler(13, [](sim::DeviceModel&, const QByteArray&) { return std::optional<QByteArray>(); });
    // Code 91 has no default answer; this handler doubles the 3-byte payload, giving a 13-byte
    // frame (6 + 7).
    m.setSerialHandler(91, [](sim::DeviceModel&, const QByteArray& p) { return std::optional<QByteArray>(p + p); });
  });
  send(makeFrame(1, {}), 9);
  ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
  EXPECT_EQ(received[0], makeFrame(1, QByteArray("\x01\x02", 2)));

  send(makeFrame(13, {}), 69);
  ASSERT_TRUE(sim.waitForRequests(2));
  send(makeFrame(91, QByteArray("\x07\xAA\xAA", 3)), 13);  // the trailer bytes inside the payload do not end it
  ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received[1], makeFrame(91, QByteArray("\x07\xAA\xAA\x07\xAA\xAA", 6)));
  EXPECT_EQ(sim.requests()[2].verdict, Verdict::Ok);

  // Without the handler, code 1 gets the default 111-byte system-information reply again.
  sim.withModel([](sim::DeviceModel& m) { m.clearSerialHandler(1); });
  send(makeFrame(1, {}), 111);
  ASSERT_TRUE(waitUntil([&] { return received.size() == 3; }));
  EXPECT_EQ(received[2].size(), 111);
}

// Reply byte 0 holds status bits over the kind: 0x4C and 0x4D are the success bits 01 with read
// kind 0x0C and write kind 0x0D; the sequence number is echoed at offset 6 and data starts at
// offset 12.
TEST_F(NetSimTest, WritesAreKeptForTheNextReadAndUnparsableDatagramsIgnored) {
  const QByteArray mac("\x00\xE1\x01\x02\x03\x04", 6);
  // A MAC written with item 19 reads back with item 16.
  exchange(request(sim::kWriteKind, 10003, 19, 0, mac));
  EXPECT_EQ(u8(got.last(), 0), 0x4D);
  exchange(request(sim::kReadKind, 10003, 16, 0));
  EXPECT_EQ(u8(got.last(), 0), 0x4C);
  EXPECT_EQ(u16(got.last(), 6), sequence);
  EXPECT_EQ(got.last().mid(12), mac);

  // Service 107 writes have a 16-byte header; reads are told apart by index.
  const QByteArray sm(512, '\x5A');
  // A 512-byte write with item 257 reads back with index 256; index 0 gives the 118-byte record,
  // whose weekday word is at record offset 116, reply offset 128.
  exchange(request(sim::kWriteKind, 107, 257, 0, sm));
  exchange(request(sim::kReadKind, 107, 0, 256));
  EXPECT_EQ(got.last().mid(12), sm);
  exchange(request(sim::kReadKind, 107, 0, 0));
  EXPECT_EQ(u16(got.last(), 128), 1);  // the weekday, Monday

  // A 2-byte datagram and one whose length field at offset 4 is set to 17 are both logged as
  // BadDatagram and left unanswered: seven requests, still five replies.
  socket.send(QByteArray("\x0C\x00", 2));
  QByteArray wrongLength = request(sim::kReadKind, 10003, 1, 0);
  put16(wrongLength, 4, 17);
  socket.send(wrongLength);
  ASSERT_TRUE(sim->waitForRequests(7));
  pumpFor(20);
  EXPECT_EQ(got.size(), 5);
  EXPECT_EQ(sim->requests()[5].verdict, Verdict::BadDatagram);
  EXPECT_EQ(sim->requests()[6].verdict, Verdict::BadDatagram);
}

// Item 0 starts the upgrade and item 1 announces two blocks; block 0 ('x') is kept unacknowledged
// and the first I/O read (item 13) is dropped once, so both are sent without waiting.
TEST_F(NetSimTest, NetworkUpgradeAndFaultsByServiceAndItem) {
  sim->dropBlockAck(0);
  sim->faultForNet(sim::kReadKind, 10003, 13, {FaultKind::Drop}, 1);
  exchange(request(sim::kWriteKind, 10003, 0, 0, QByteArray(1, '\0')));
  exchange(request(sim::kWriteKind, 10003, 1, 0, QByteArray("\x02\x00", 2)));
  socket.send(request(sim::kWriteKind, 10003, 2, 0, block('x')));
  socket.send(request(sim::kReadKind, 10003, 13, 0));
  exchange(request(sim::kWriteKind, 10003, 2, 0, block('y')));
  pumpFor(20);
  EXPECT_EQ(got.size(), 3);  // block 0 unacknowledged and the I/O read dropped
  // The last reply carries the number of the 'y' block's request, not that of an earlier
  // unanswered one.
  EXPECT_EQ(u16(got.last(), 6), sequence);

  const auto upgrade = sim->withModel([](sim::DeviceModel& m) { return m.upgrade; });
  EXPECT_EQ(upgrade.announcedBlocks, 2);
  EXPECT_EQ(upgrade.image, block('x') + block('y'));
}

// The handler answers the item-4 write with status 0x80 and no data; with the write kind the first
// byte becomes 0x8D.
TEST_F(NetSimTest, NetworkHandlerCanAnswerWithAFailureStatus) {
  sim->withModel([](sim::DeviceModel& m) {
    m.setNetHandler(sim::kWriteKind, 10003, 4, [](sim::DeviceModel&, const sim::NetRequest&) {
      return std::optional<sim::DeviceModel::NetAnswer>(sim::DeviceModel::NetAnswer{0x80, {}});
    });
  });
  exchange(request(sim::kWriteKind, 10003, 4, 0, QByteArray(232, '\0')));
  EXPECT_EQ(u8(got.last(), 0), 0x8D);
  EXPECT_EQ(u16(got.last(), 6), sequence);
}

// Each simulator binds its own loopback address with serial off; the system record's IP bytes
// 4..7, read straight from the model, must name that address.
TEST(NetSimAddress, ASimulatorReportsTheAddressItServesOnInItsSystemInformation) {
  for (const char* address : {"127.0.0.2", "127.0.0.3"}) {
    SCOPED_TRACE(address);
    sim::Simulator::Options o;
    o.serial = false;
    o.udpAddress = QString::fromLatin1(address);
    sim::Simulator sim(o);
    QString error;
    ASSERT_TRUE(sim.start(&error)) << qPrintable(error);
    sim::NetRequest read;
    read.kind = sim::kReadKind;
    read.service = 10003;
    read.item = 1;
    const QByteArray record = sim.withModel([&](sim::DeviceModel& m) { return m.netAnswer(read)->data; });
    const QStringList octets{QString::number(u8(record, 4)), QString::number(u8(record, 5)),
                             QString::number(u8(record, 6)), QString::number(u8(record, 7))};
    EXPECT_EQ(octets.join(u'.'), QString::fromLatin1(address));
    sim.stop();
  }
}

// Announcements every 10 ms go to the test socket; three show the repetition, then 0 stops them
// before the contents are checked.
TEST_F(NetSimTest, AnnouncesPeriodically) {
  sim->announceEvery(10, bindAddress(), socket.localPort());
  ASSERT_TRUE(waitUntil([&] { return got.size() >= 3; }));
  sim->announceEvery(0);
  for (const QByteArray& a : got) {
    EXPECT_EQ(a.size(), 91);
    EXPECT_EQ(u8(a, 0), 4);
  }
}

// Every read reply is the 12-byte header plus its record, so 10003/1 gives 114 bytes and service
// 107 index 256 gives 524.
TEST_F(NetSimTest, EveryReadIsAnsweredInItsNetworkLayoutAndShownWritesReadBack) {
  // The reads of the network command set, each with its record's length.
  struct Read {
    uint16_t service, item, index;
    int length;
  };
  const Read reads[] = {{10003, 1, 0, 102}, {10003, 2, 0, 64},  {10003, 3, 0, 64},   {10003, 4, 0, 32},
                        {10003, 5, 0, 7},   {10003, 8, 0, 64},  {10003, 9, 0, 32},   {10003, 10, 0, 18},
                        {10003, 12, 0, 64}, {10003, 13, 0, 64}, {10003, 14, 256, 12}, {10003, 15, 0, 131},
                        {10003, 16, 0, 6},  {10003, 17, 0, 48}, {10003, 18, 0, 1},   {10003, 19, 0, 2},
                        {10003, 20, 0, 66}, {10003, 21, 0, 26}, {107, 0, 0, 118},    {107, 0, 256, 512},
                        {10010, 2, 0, 82},  {11008, 0, 0, 242}, {14000, 1, 0, 34},   {14000, 3, 0, 64},
                        {14000, 4, 0, 488}, {14000, 5, 0, 8},   {15000, 0, 0, 220}};
  for (const Read& r : reads) {
    SCOPED_TRACE(testing::Message() << r.service << "/" << r.item << "/" << r.index);
    exchange(request(sim::kReadKind, r.service, r.item, r.index));
    EXPECT_EQ(u8(got.last(), 0), 0x4C);
    EXPECT_EQ(got.last().size(), 12 + r.length);
  }
  exchange(request(sim::kReadKind, 10003, 13, 0));
  EXPECT_EQ(u8(got.last(), 12), 0x05);        // inputs 0..7
  EXPECT_EQ(u16(got.last(), 12 + 2), 5000);   // AQ channel 0

  // Outputs, AQ values and the run state written are what the reads show.
  exchange(request(sim::kWriteKind, 10003, 14, 0, QByteArray("\x81\x00\x00\x00\x00\x00", 6)));
  // 0x10 0x27 is 10000 low byte first and shows as AQ channel 0 at offset 14; item 14's first byte
  // 0x81 shows as the outputs byte at offset 13.
  exchange(request(sim::kWriteKind, 10003, 16, 0, QByteArray("\x10\x27", 2) + QByteArray(14, '\0')));
  exchange(request(sim::kWriteKind, 10003, 25, 0, QByteArray(1, '\0')));
  exchange(request(sim::kReadKind, 10003, 13, 0));
  EXPECT_EQ(u8(got.last(), 13), 0x81);
  EXPECT_EQ(u16(got.last(), 14), 10000);
  exchange(request(sim::kReadKind, 10003, 1, 0));
  // The run state 0 written through item 25 appears in system information at record offset 66.
  EXPECT_EQ(u8(got.last(), 12 + 66), 0);
  exchange(request(sim::kWriteKind, 107, 59, 0, QByteArray("\x07\x00", 2)));
  exchange(request(sim::kReadKind, 107, 0, 0));
  EXPECT_EQ(u16(got.last(), 128), 7);
}

// FailStatus sets the failure bits 10 over the read kind (0x8C); StaleNumber answers with the
// previous request's number; Truncate with splitAt 7 keeps 7 bytes, fewer than the 12-byte header.
TEST_F(NetSimTest, RepliesCanFailGoStaleOrArriveCut) {
  sim->faultNextReply({FaultKind::FailStatus});
  exchange(request(sim::kReadKind, 10003, 16, 0));
  EXPECT_EQ(u8(got.last(), 0), 0x8C);
  sim->faultNextReply({FaultKind::StaleNumber});
  exchange(request(sim::kReadKind, 10003, 16, 0));
  EXPECT_EQ(u16(got.last(), 6), sequence - 1);
  sim->faultNextReply({FaultKind::Truncate, 0, 7});
  exchange(request(sim::kReadKind, 10003, 16, 0));
  EXPECT_EQ(got.last().size(), 7);
}
