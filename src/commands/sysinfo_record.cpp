/*
 * Decodes the device's system-information reply into DeviceSystemInfo and a SysInfoExtras of
 * values for the window, from either a serial frame or a network datagram. Payload hides where the
 * payload starts, so both decoders and the shared readers use the same payload positions. Each
 * decoder runs all its reads inside trapErrors and stores that call's result in x.complete, so a
 * read that stops the lambda leaves earlier fields written and later ones untouched. The two
 * record layouts share the IP, production time, enable, port-1 and lamp fields and differ in where
 * port-2 counters, the lamp word and sensor types sit.
 */
#include "commands/sysinfo_record.h"

#include "common/bytes.h"
#include "common/device_record.h"
#include "common/numbers.h"
#include "common/trap.h"

namespace qlnf {

namespace {

// Payload readers: p0 is byte `base` of the received buffer (3 in a serial
// frame, 12 in a network datagram).
struct Payload {
  // Only a reference: the buffer must outlive the Payload, which is used only within the decoder
  // call.
  const QByteArray& b;
  qsizetype base;
  // Position p is relative to the payload, so with base 3, byte(65) reads byte 68 of the frame.
  uint8_t byte(int p) const { return u8(b, base + p); }
  uint16_t word(int p) const { return u16(b, base + p); }
  int16_t int16(int p) const { return i16(b, base + p); }
  int32_t int32(int p) const { return i32(b, base + p); }
};

void readIp(const Payload& p, DeviceSystemInfo& info) {
  for (int k = 0; k < 4; ++k) info.IpAddress[k] = p.byte(4 + k);
}

void readProductionTime(const Payload& p, DeviceSystemInfo& info) {
  // Seven bytes: a 16-bit year at 43..44, then month, day, hour, minute and second at 45..49.
  info.ProductionTime.Year = p.word(43);
  info.ProductionTime.Month = p.byte(45);
  info.ProductionTime.Day = p.byte(46);
  info.ProductionTime.Hour = p.byte(47);
  info.ProductionTime.Minute = p.byte(48);
  info.ProductionTime.Second = p.byte(49);
}

void readEnables(const Payload& p, DeviceSystemInfo& info) {
  // Bit i of byte 52 enables channel i, and bit i of byte 82 enables channel 8+i, so a low byte of
  // 0x05 enables channels 0 and 2.
  const uint8_t low = p.byte(52);
  for (int i = 0; i < 8; ++i) info.ChannelEnable[i] = (low >> i) & 1;
  const uint8_t high = p.byte(82);
  for (int i = 0; i < 8; ++i) info.ChannelEnable[8 + i] = (high >> i) & 1;
}

void readPort1(const Payload& p, DeviceSystemInfo& info) {
  info.UdpPort = p.word(53);
  info.CpuType = p.word(55);
  info.Port1ErrorCount = p.byte(57);
  info.Port1Interval = p.word(58);
  info.Port1WaitTime = p.word(60);
  info.PacketInterval[0] = p.byte(62);
  info.PacketInterval[1] = p.byte(63);
}

// Port counters are shown unsigned: 0xFFFF as 65535, 0x8000 as 32768.
void readPortCounters(const Payload& p, SysInfoExtras& x, int k, int errAt, int intervalAt, int waitAt) {
  x.txtSubErr[k] = QString::number(p.byte(errAt));
  x.txtSubcommIntv[k] = QString::number(p.word(intervalAt));
  x.txtSubWaitTime[k] = QString::number(p.word(waitAt));
}

void readFlash(const Payload& p, int at, SysInfoExtras& x) {
  // Only the low 8 bits of the word become lamps, and bit 3 also raises the parameter error: a
  // word of 0x0008 turns lamp 3 red and sets parameterError.
  const uint16_t word = p.word(at);
  std::array<bool, 8> red{};
  for (int i = 0; i < 8; ++i) red[i] = (word >> i) & 1;
  x.flashRed = red;
  x.parameterError = red[3];
}

// The sensor-type codes for which a serial read queues the mixed zero/full read.
bool isMixedKind(uint8_t code) { return code == 1 || code == 2 || code == 24 || code == 25 || code == 26; }

}  // namespace

QString BootVersionText(uint8_t bootByte) {
  // The nibbles are printed in decimal, so 0x23 gives "2.3".
  return QString::number(bootByte >> 4) + QLatin1Char('.') + QString::number(bootByte & 0x0F);
}

// A count of 25 is passed to numText as 2.5.
QString DiDebounceText(uint16_t tenths) { return numText(tenths / 10.0); }

SysInfoExtras SysInfoReplyCore(const QByteArray& frame, bool serialChosen, DeviceSystemInfo& info) {
  SysInfoExtras x;
  const Payload p{frame, 3};
  x.complete = trapErrors(QStringLiteral("comm1_OnComm(Form1)"), [&] {
    // The boot byte is read first, so the caption and the boot version are set even when a later
    // field is out of reach.
    const uint8_t boot = p.byte(65);
    x.bootCaption = QStringLiteral("BootVer： ") + BootVersionText(boot);
    info.BootVersionText = BootVersionText(boot);
    x.noUserProgram = p.byte(64) == 1;

    info.SerialNumber = p.int32(0);
    readIp(p, info);
    info.ModuleAddress = p.byte(8);

    // Port 3's word sits at 67..68, away from the words of ports 1 and 2 at 16..19.
    info.PortConfig[0] = p.word(16);
    info.PortConfig[1] = p.word(18);
    info.PortConfig[2] = p.word(67);
    info.MasterSlave[2] = p.byte(69);
    x.txtSubErr[2] = QString::number(p.byte(70));
    // Port 3's packet interval follows its wait time (p73..p74), as port 1's
    // follows its own; p74 itself is the wait time's high byte.
    info.PacketInterval[2] = p.byte(75);
    x.txtSubcommIntv[2] = QString::number(p.word(71));
    x.txtSubWaitTime[2] = QString::number(p.word(73));

    info.AdFilterRate = p.byte(20);
    info.DiDebounce = p.word(21);  // 16-bit count of tenths, as the parameter write stores it
    // In the serial layout, payload word 23 is the I/O protection value. The network decoder
    // stores the same position as ParamWord.
    x.ioProtection = p.int16(23);
    info.ColdJunction = p.byte(25);
    info.ScanControl = p.word(26);
    info.ScanInterval = p.word(28);
    info.DeviceTypeCode = p.byte(30);

    readEnables(p, info);
    x.enableRamTest = true;

    info.FirmwareVersion = p.word(35);
    info.VersionByte = p.byte(38);
    x.versionRead = true;
    readProductionTime(p, info);
    info.MasterSlave[0] = p.byte(50);
    info.MasterSlave[1] = p.byte(51);
    readPort1(p, info);

    // Serial port-2 counters: error count at 85, interval at 86..87 and wait time at 88..89.
    readPortCounters(p, x, 1, 85, 86, 88);
    info.RunFlag = p.byte(66);
    readFlash(p, 90, x);

    // This decoder does not read sensor types, so the test looks at SensorTypes[0..12] as an
    // earlier read left them.
    if (serialChosen)
      for (int i = 0; i <= 12; ++i)
        if (isMixedKind(info.SensorTypes[i])) x.queueMixedZeroFullRead = true;
  });
  return x;
}

SysInfoExtras DistributeSysParamCore(const QByteArray& datagram, DeviceSystemInfo& info) {
  SysInfoExtras x;
  const Payload p{datagram, 12};
  x.complete = trapErrors(QStringLiteral("DistributeSysParam(Form1)"), [&] {
    // The caption as the serial reply writes it; BootVersionText unchanged.
    x.bootCaption = QStringLiteral("BootVer： ") + BootVersionText(p.byte(65));
    x.noUserProgram = p.byte(64) == 1;

    info.SerialNumber = p.int32(0);
    readIp(p, info);
    info.ModuleAddress = p.byte(8);

    // The record carries sensor types only on device types 3 and 8; the test
    // uses the type of the previous read, before this one replaces it.
    if (info.DeviceTypeCode == 8 || info.DeviceTypeCode == 3) {
      // Sensor types 0..6 sit at 9..15, type 7 at 37, and types 8..10 at 67..69.
      for (int i = 0; i < 7; ++i) info.SensorTypes[i] = p.byte(9 + i);
      info.SensorTypes[7] = p.byte(37);
      for (int i = 0; i < 3; ++i) info.SensorTypes[8 + i] = p.byte(67 + i);
    }

    info.PortConfig[0] = p.word(16);
    info.PortConfig[1] = p.word(18);

    info.AdFilterRate = p.byte(20);
    info.DiDebounce = p.word(21);
    info.ParamWord = p.word(23);
    info.ColdJunction = p.byte(25);
    info.ScanControl = p.word(26);
    info.ScanInterval = p.word(28);
    info.DeviceTypeCode = p.byte(30);

    info.AqCalibration[0] = p.int16(31);
    info.AqCalibration[1] = p.int16(33);
    // Channels 2..7 sit at 70 + 2*(c-2), so channel 7 is read from 80..81.
    for (int c = 2; c < 8; ++c) info.AqCalibration[c] = p.int16(70 + 2 * (c - 2));
    x.aqCalibrationRead = true;

    info.FirmwareVersion = p.word(35);
    readProductionTime(p, info);
    info.MasterSlave[0] = p.byte(50);
    info.MasterSlave[1] = p.byte(51);
    readEnables(p, info);
    readPort1(p, info);

    // Network port-2 counters are two bytes later than in the serial layout: 87, 88..89 and
    // 90..91.
    readPortCounters(p, x, 1, 87, 88, 90);
    info.RunFlag = p.byte(66);
    // The lamp word sits at 100 here and at 90 in the serial reply.
    readFlash(p, 100, x);
  });
  return x;
}

}  // namespace qlnf
