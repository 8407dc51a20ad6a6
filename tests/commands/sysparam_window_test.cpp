/*
 * Checks how the system-parameter window's boxes and lists become a DeviceSystemInfo.
 * EncodeSerialPortWord and DecodeSerialPortWord are checked against fixed words, and a word
 * decoded and encoded again must come back unchanged. Each ChangeParameterCore test starts from
 * goodWindow, which passes every check, and threePortDevice, which gives the device's current
 * values, then edits one box. An accepted edit is checked in the returned info. A refused edit is
 * checked by the field it names and by the warning built from that name. The last tests compare
 * the serial and network record forms, whose info feeds StoreSysInfoCore, and check the
 * master/slave default.
 */
#include <gtest/gtest.h>

#include <functional>

#include "commands/sysparam_record.h"
#include "commands/sysparam_window.h"
#include "common/device_configuration.h"

using namespace qlnf;

namespace {

// A window as the display leaves it for a three-port device with AI channels.
SysParamWindow goodWindow() {
  // Every box holds a value that is accepted, so a case that edits one box tests only that box's
  // rule.
  SysParamWindow w;
  w.txtModuleAddr = QStringLiteral("7");
  w.txtSeries = QStringLiteral("0012");
  w.txtIp = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("1"), QStringLiteral("20")};
  w.txtDIPrevent = QStringLiteral("2.5");
  w.uPortTxt = QStringLiteral("502");
  w.cpuTxt = QStringLiteral("3");
  w.ScanCtrl = QStringLiteral("1");
  w.ScanInterval = QStringLiteral("100");
  // Year, month, day, hour, minute and second: the gather test reads back Year 2023, Month 4 and
  // Second 59.
  w.production = {2023, 4, 15, 9, 30, 59};
  w.ComboADFilter = 1;
  w.ComboADRate1 = 7;
  w.ComboCold = 1;
  for (int k = 0; k < 3; ++k) {
    // The lists run in the order the decode check reads them: parity, data bits, stop bits, baud,
    // protocol, then master/slave.
    w.ports[k] = PortLists{0, 0, 0, 3, 1, 0};
    w.txtSubErr[k] = QStringLiteral("0");
    // 65535 is the top of the 0～65535 range, so the baseline already sits on the upper bound.
    w.txtSubcommIntv[k] = QStringLiteral("65535");
    w.txtSubWaitTime[k] = QStringLiteral("100");
    w.txt_RSDataTime[k] = QStringLiteral("8");
  }
  return w;
}

// Current device values. Three serial ports makes port 3's boxes count. ColdJunction 0x80 and
// UdpPort 12000 are what the result keeps when the window leaves those values unselected or
// unusable.
DeviceSystemInfo threePortDevice() {
  DeviceSystemInfo info;
  info.SerialPortCount = 3;
  info.ColdJunction = 0x80;
  info.UdpPort = 12000;
  return info;
}

}  // namespace

// Encoding starts from the word already stored (previous), and -1 in a list means nothing is
// selected there.
TEST(SerialPortWord, ListsBuildTheWordAndTheDisplayReadsThemBack) {
  struct Case {
    const char* what;
    uint16_t previous;
    PortLists lists;
    uint16_t word;
  };
  // With every list chosen, as in the first case, the previous word has no effect on the result;
  // the "a chosen parity" case shows the same with previous 0x00FF.
  const Case cases[] = {
      {"Mark, ModbusRTU, 2 stop bits, 9600", 0x0000, {4, 0, 1, 3, 1}, 0x11D3},
      {"Space, ModbusRTU", 0x0000, {3, 0, 1, 3, 1}, 0x01D3},
      {"IO with Mark", 0x0000, {4, 0, 0, 0, 8}, 0x1DC0},
      {"IO without Mark", 0x0000, {1, 1, 0, 12, 8}, 0x0D6C},
      {"odd, 7 bits, 3.75M", 0xFFFF, {1, 1, 0, 12, 0}, 0x006C},
      {"a chosen parity builds the byte anew", 0x00FF, {0, -1, -1, -1, -1}, 0x0000},
      // No parity chosen: the previous parity stays and every chosen list
      // replaces its own bits instead of ORing into the old ones.
      {"no parity: sub-fields replaced", 0x11FF, {-1, 0, 0, 3, 1}, 0x11C3},
      {"no parity: Mark flag kept with a new protocol", 0x11C3, {-1, -1, -1, -1, 8}, 0x1DC3},
      {"no parity, none Mark: no flag", 0x1183, {-1, -1, -1, 5, 2}, 0x0285},
      {"nothing chosen keeps the word", 0x0D47, {-1, -1, -1, -1, -1}, 0x0D47},
      {"no protocol keeps the protocol byte", 0x1D00, {2, 0, 0, 4, -1}, 0x1D84},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EncodeSerialPortWord(c.previous, c.lists), c.word);
  }

  struct Read {
    uint16_t word;
    // masterSlave is not part of the word, so decoding always leaves it at -1.
    int parity, dataBits, stopBits, baud, protocol;
  };
  const Read reads[] = {
      {0x11D3, 4, 0, 1, 3, 1}, {0x01D3, 3, 0, 1, 3, 1}, {0x0D00, 0, 0, 0, 0, 8},
      {0x1DC0, 4, 0, 0, 0, 8}, {0x106C, 1, 1, 0, 12, 0},  // Mark flag without parity 11: not Mark
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.word);
    // Each decoded list is compared with the same numbers that build the word in the encode table
    // above, for example 0x11D3 and {4, 0, 1, 3, 1}.
    const PortLists l = DecodeSerialPortWord(r.word);
    EXPECT_EQ(l.parity, r.parity);
    EXPECT_EQ(l.dataBits, r.dataBits);
    EXPECT_EQ(l.stopBits, r.stopBits);
    EXPECT_EQ(l.baud, r.baud);
    EXPECT_EQ(l.protocol, r.protocol);
    EXPECT_EQ(l.masterSlave, -1);
  }
  // What the display selects, written back unchanged, gives the same word.
  for (const uint16_t w : {0x11D3, 0x01D3, 0x1DC0, 0x0D6C, 0x0285}) EXPECT_EQ(EncodeSerialPortWord(0, DecodeSerialPortWord(w)), w);
}

TEST(ChangeParameter, GathersTheWindowIntoSysInfo) {
  // An AI maximum of 3 means the device has AI channels, so the window's A/D filter and rate are
  // written into AdFilterRate.
  const ChangeParameterResult r = ChangeParameterCore(goodWindow(), threePortDevice(), 3);
  ASSERT_TRUE(r.ok);
  const DeviceSystemInfo& i = r.info;
  EXPECT_EQ(i.ModuleAddress, 7);
  EXPECT_EQ(i.SerialNumber, 12);
  EXPECT_EQ(i.IpAddress, (std::array<uint8_t, 4>{192, 168, 1, 20}));
  // All three ports carry the same lists, so all three words are equal.
  EXPECT_EQ(i.PortConfig, (std::array<uint16_t, 3>{0x0103, 0x0103, 0x0103}));
  EXPECT_EQ(i.AdFilterRate, 0x17);
  // The debounce box is in tenths: 2.5 typed gives 25.
  EXPECT_EQ(i.DiDebounce, 25);
  // YES ORs 0x44 into the current 0x80, which gives 0xC4; the NO case below clears only those bits
  // and leaves 0x80.
  EXPECT_EQ(i.ColdJunction, 0xC4);
  EXPECT_EQ(i.ProductionTime.Year, 2023);
  EXPECT_EQ(i.ProductionTime.Month, 4);
  EXPECT_EQ(i.ProductionTime.Second, 59);
  EXPECT_EQ(i.MasterSlave, (std::array<uint8_t, 3>{0, 0, 0}));
  // 502 from the window replaces the device's 12000, because it is a whole number inside the port
  // range.
  EXPECT_EQ(i.UdpPort, 502);
  EXPECT_EQ(i.CpuType, 3);
  EXPECT_EQ(i.Port1ErrorCount, 0);
  EXPECT_EQ(i.Port1Interval, 65535);
  EXPECT_EQ(i.Port1WaitTime, 100);
  EXPECT_EQ(i.ScanControl, 1);
  EXPECT_EQ(i.ScanInterval, 100);
  EXPECT_EQ(i.PacketInterval, (std::array<uint8_t, 3>{8, 8, 8}));
  EXPECT_EQ(i.SerialPortCount, 3);  // not the window's
}

// Numbers are rounded half to even (254.5 gives 254; 0.05 gives 0.5 tenths, which gives 0). A
// leading number is taken and the text after it is dropped ("12abc" gives 12). Surrounding spaces
// are ignored. A year above 3000 becomes 1900. A UDP port or port 1 error count that does not fit
// keeps the old value and is not refused.
TEST(ChangeParameter, AcceptedFieldValues) {
  struct Case {
    const char* what;
    std::function<void(SysParamWindow&)> edit;
    std::function<bool(const DeviceSystemInfo&)> check;
    // Default of 3 means AI channels are present; -1 means none, and then the A/D byte is left as
    // the device had it.
    int16_t aiMax = 3;
  };
  const Case cases[] = {
      {"module address 255", [](auto& w) { w.txtModuleAddr = "255"; }, [](auto& i) { return i.ModuleAddress == 255; }},
      {"module address 254.5 rounds to even", [](auto& w) { w.txtModuleAddr = "254.5"; }, [](auto& i) { return i.ModuleAddress == 254; }},
      {"module address leading number", [](auto& w) { w.txtModuleAddr = "12abc"; }, [](auto& i) { return i.ModuleAddress == 12; }},
      {"serial number -5 keeps its sign", [](auto& w) { w.txtSeries = "-5"; }, [](auto& i) { return i.SerialNumber == -5; }},
      {"serial number 65535", [](auto& w) { w.txtSeries = "65535"; }, [](auto& i) { return i.SerialNumber == 65535; }},
      {"IP 12.5 rounds", [](auto& w) { w.txtIp[3] = " 12.5 "; }, [](auto& i) { return i.IpAddress[3] == 12; }},
      {"debounce 2.5 is 25 tenths", [](auto& w) { w.txtDIPrevent = "2.5"; }, [](auto& i) { return i.DiDebounce == 25; }},
      {"debounce 30 is 300 tenths", [](auto& w) { w.txtDIPrevent = "30"; }, [](auto& i) { return i.DiDebounce == 300; }},
      {"debounce 6553.5 fills 16 bits", [](auto& w) { w.txtDIPrevent = "6553.5"; }, [](auto& i) { return i.DiDebounce == 65535; }},
      {"debounce 0.05 rounds to even", [](auto& w) { w.txtDIPrevent = "0.05"; }, [](auto& i) { return i.DiDebounce == 0; }},
      {"no filter selection", [](auto& w) { w.ComboADFilter = -1; }, [](auto& i) { return i.AdFilterRate == 0x14; }},
      {"no filter, no rate", [](auto& w) { w.ComboADFilter = 0; w.ComboADRate = -1; }, [](auto& i) { return i.AdFilterRate == 4; }},
      {"no filter, rate 3", [](auto& w) { w.ComboADFilter = 0; w.ComboADRate = 3; }, [](auto& i) { return i.AdFilterRate == 3; }},
      {"filter, no rate", [](auto& w) { w.ComboADRate1 = -1; }, [](auto& i) { return i.AdFilterRate == 0x14; }},
      {"no AI: A/D byte kept", [](auto& w) { w.ComboADFilter = -1; }, [](auto& i) { return i.AdFilterRate == 0x99; }, -1},
      {"cold junction NO clears 0x44 only", [](auto& w) { w.ComboCold = 0; }, [](auto& i) { return i.ColdJunction == 0x80; }},
      {"cold junction unselected kept", [](auto& w) { w.ComboCold = -1; }, [](auto& i) { return i.ColdJunction == 0x80; }},
      {"year 3001 becomes 1900", [](auto& w) { w.production.year = 3001; }, [](auto& i) { return i.ProductionTime.Year == 1900; }},
      {"year 3000 stays", [](auto& w) { w.production.year = 3000; }, [](auto& i) { return i.ProductionTime.Year == 3000; }},
      {"master", [](auto& w) { w.ports[1].masterSlave = 1; }, [](auto& i) { return i.MasterSlave[1] == 1; }},
      {"UDP port 70000 keeps the old one", [](auto& w) { w.uPortTxt = "70000"; }, [](auto& i) { return i.UdpPort == 12000; }},
      {"UDP port text keeps the old one", [](auto& w) { w.uPortTxt = "12ab"; }, [](auto& i) { return i.UdpPort == 12000; }},
      {"UDP port 65535.4", [](auto& w) { w.uPortTxt = "65535.4"; }, [](auto& i) { return i.UdpPort == 65535; }},
      {"port 1 error count 256 kept", [](auto& w) { w.txtSubErr[0] = "256"; }, [](auto& i) { return i.Port1ErrorCount == 0; }},
      {"packet interval leading number", [](auto& w) { w.txt_RSDataTime[2] = "32ms"; }, [](auto& i) { return i.PacketInterval[2] == 32; }},
      {"packet interval 0", [](auto& w) { w.txt_RSDataTime[0] = "0"; }, [](auto& i) { return i.PacketInterval[0] == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SysParamWindow w = goodWindow();
    c.edit(w);
    DeviceSystemInfo current = threePortDevice();
    // 0x99 is a marker: it comes back only when the A/D byte is kept, never when it is rebuilt
    // from the lists.
    current.AdFilterRate = 0x99;
    const ChangeParameterResult r = ChangeParameterCore(w, current, c.aiMax);
    // On a refusal the warning text is printed, so a failing case shows which field stopped it.
    ASSERT_TRUE(r.ok) << r.message.text.toStdString();
    EXPECT_TRUE(c.check(r.info));
  }
}

// A value that is out of range, fractional past the bound (255.5 rounds to 256), overflowing
// (1e400), split by a space, empty or without a leading number is refused. The warning is built
// from the field name and its range, with a fixed title and a warning icon.
TEST(ChangeParameter, InputThatDoesNotFitIsRefusedNamingTheField) {
  struct Case {
    std::function<void(SysParamWindow&)> edit;
    const char* field;
    const char* range;
    int16_t serialPorts = 3;
  };
  const Case cases[] = {
      {[](auto& w) { w.txtModuleAddr = "300"; }, "模块地址", "0～255"},
      {[](auto& w) { w.txtModuleAddr = "-1"; }, "模块地址", "0～255"},
      {[](auto& w) { w.txtModuleAddr = "255.5"; }, "模块地址", "0～255"},
      {[](auto& w) { w.txtSeries = "70000"; }, "序列号", "-65535～65535"},
      {[](auto& w) { w.txtSeries = "1e400"; }, "序列号", "-65535～65535"},
      {[](auto& w) { w.txtIp[1] = "256"; }, "IP地址第2段", "0～255"},
      {[](auto& w) { w.txtIp[0] = ""; }, "IP地址第1段", "0～255"},
      {[](auto& w) { w.txtIp[2] = "1 2"; }, "IP地址第3段", "0～255"},
      {[](auto& w) { w.txtDIPrevent = "6553.6"; }, "DI防抖时间", "0～6553.5"},
      {[](auto& w) { w.txtDIPrevent = "-0.1"; }, "DI防抖时间", "0～6553.5"},
      {[](auto& w) { w.txtDIPrevent = "abc"; }, "DI防抖时间", "0～6553.5"},
      {[](auto& w) { w.txtDIPrevent = ""; }, "DI防抖时间", "0～6553.5"},
      {[](auto& w) { w.txt_RSDataTime[1] = "256"; }, "串口2数据包间隔", "0～255"},
      {[](auto& w) { w.txt_RSDataTime[0] = "-1"; }, "串口1数据包间隔", "0～255"},
      // A box that begins with no number is refused like a value out of
      // range: it would otherwise be written as 0.
      {[](auto& w) { w.txtModuleAddr = "abc"; }, "模块地址", "0～255"},
      {[](auto& w) { w.txtModuleAddr = ""; }, "模块地址", "0～255"},
      {[](auto& w) { w.txtModuleAddr = " - "; }, "模块地址", "0～255"},
      {[](auto& w) { w.txtSeries = "abc"; }, "序列号", "-65535～65535"},
      {[](auto& w) { w.txt_RSDataTime[0] = ""; }, "串口1数据包间隔", "0～255"},
      {[](auto& w) { w.txt_RSDataTime[1] = "ms"; }, "串口2数据包间隔", "0～255"},
      {[](auto& w) { w.txt_RSDataTime[2] = "x8"; }, "串口3数据包间隔", "0～255"},
      {[](auto& w) { w.txtSubErr[1] = ""; }, "串口2错误数", "0～255"},
      {[](auto& w) { w.txtSubcommIntv[1] = "65536"; }, "串口2通讯间隔", "0～65535"},
      {[](auto& w) { w.txtSubWaitTime[2] = "-1"; }, "串口3等待时间", "0～65535"},
      // the first field in the window's order is named
      {[](auto& w) { w.txtDIPrevent = "x"; w.txtModuleAddr = "999"; }, "模块地址", "0～255"},
  };
  for (const Case& c : cases) {
    SysParamWindow w = goodWindow();
    c.edit(w);
    // The device has three ports, so every port-3 box in the table is checked.
    const ChangeParameterResult r = ChangeParameterCore(w, threePortDevice(), 3);
    SCOPED_TRACE(c.field);
    EXPECT_FALSE(r.ok);
    // field holds the name of the first box that fails, in the window's order, and the message
    // text begins with that name.
    EXPECT_EQ(r.field, QString::fromUtf8(c.field));
    EXPECT_EQ(r.message.text, QString::fromUtf8(c.field) + QStringLiteral("应为") + QString::fromUtf8(c.range) +
                                  QStringLiteral("之间的数值，参数未写入"));
    EXPECT_EQ(r.message.title, "提示");
    EXPECT_EQ(r.message.icon, MsgIcon::Warning);
  }
  // Port 3's boxes are read only on a three-port device.
  SysParamWindow w = goodWindow();
  // A null error count for port 3 is refused on a three-port device and ignored on a two-port one.
  w.txtSubErr[2] = QString();
  DeviceSystemInfo twoPorts = threePortDevice();
  twoPorts.SerialPortCount = 2;
  EXPECT_TRUE(ChangeParameterCore(w, twoPorts, 3).ok);
  EXPECT_FALSE(ChangeParameterCore(w, threePortDevice(), 3).ok);
  // So is its packet interval: empty on a two-port device, it stays 0.
  w = goodWindow();
  // An empty packet interval for port 3 on a two-port device is not parsed and is written as 0.
  w.txt_RSDataTime[2] = QString();
  const ChangeParameterResult twoPortWrite = ChangeParameterCore(w, twoPorts, 3);
  ASSERT_TRUE(twoPortWrite.ok);
  EXPECT_EQ(twoPortWrite.info.PacketInterval[2], 0);
}

// The network records carry ports 1 and 2 only: over the network port 3's
// boxes are not checked, whatever they hold, and the record sent is the
// one its typed values give. The serial record carries them and refuses.
TEST(ChangeParameter, OverTheNetworkPort3sBoxesAreNotChecked) {
  struct Case {
    const char* what;
    std::function<void(SysParamWindow&)> edit;
    const char* serialRefusal;
  };
  const Case cases[] = {
      {"all empty",
       [](auto& w) {
         w.txtSubErr[2] = w.txtSubcommIntv[2] = w.txtSubWaitTime[2] = w.txt_RSDataTime[2] = QString();
       },
       "串口3数据包间隔"},
      {"error count empty", [](auto& w) { w.txtSubErr[2] = QString(); }, "串口3错误数"},
      {"interval too large", [](auto& w) { w.txtSubcommIntv[2] = "65536"; }, "串口3通讯间隔"},
      {"wait time negative", [](auto& w) { w.txtSubWaitTime[2] = "-1"; }, "串口3等待时间"},
      {"packet interval no number", [](auto& w) { w.txt_RSDataTime[2] = "x8"; }, "串口3数据包间隔"},
  };
  // StoreSysInfoCore takes the channel layout from here, so the AI maximum matches the 3 passed to
  // ChangeParameterCore.
  DeviceConfiguration config;
  config.AiMaxIndex = 3;
  // The record from the untouched window is built once; each edited window's network record must
  // equal it byte for byte.
  const ChangeParameterResult typed = ChangeParameterCore(goodWindow(), threePortDevice(), 3, ParameterRecordForm::Network);
  ASSERT_TRUE(typed.ok);
  const RecordBuild typedRecord = StoreSysInfoCore(goodWindow(), typed.info, config);
  ASSERT_TRUE(typedRecord.complete);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SysParamWindow w = goodWindow();
    c.edit(w);
    // The serial form reads port 3's boxes and names the first bad one. In "all empty" that is the
    // packet interval, so it is checked before port 3's error count.
    const ChangeParameterResult serial = ChangeParameterCore(w, threePortDevice(), 3, ParameterRecordForm::Serial);
    EXPECT_FALSE(serial.ok);
    EXPECT_EQ(serial.field, QString::fromUtf8(c.serialRefusal));
    const ChangeParameterResult network = ChangeParameterCore(w, threePortDevice(), 3, ParameterRecordForm::Network);
    ASSERT_TRUE(network.ok) << qPrintable(network.message.text);
    const RecordBuild record = StoreSysInfoCore(w, network.info, config);
    ASSERT_TRUE(record.complete);
    // Hex text is compared so that a mismatch prints the differing bytes.
    EXPECT_EQ(record.bytes.toHex(' ').toStdString(), typedRecord.bytes.toHex(' ').toStdString());
  }
  // What the network records do carry is checked as over the serial line.
  SysParamWindow w = goodWindow();
  // Port 2's boxes are in the network records, so an empty one is still refused.
  w.txtSubErr[1] = QString();
  EXPECT_EQ(ChangeParameterCore(w, threePortDevice(), 3, ParameterRecordForm::Network).field, QStringLiteral("串口2错误数"));
}

// An unselected master/slave list becomes 0 whatever the device held, and masterSlaveSetToSlave
// marks the ports where this happened.
TEST(ChangeParameter, MasterSlaveListWithoutSelectionIsSetToSlave) {
  SysParamWindow w = goodWindow();
  w.ports[0].masterSlave = -1;
  w.ports[1].masterSlave = 1;
  w.ports[2].masterSlave = -1;
  DeviceSystemInfo current = threePortDevice();
  // The current values 1, 0, 1 show that the device's old setting is not carried over for an
  // unselected list.
  current.MasterSlave = {1, 0, 1};
  const ChangeParameterResult r = ChangeParameterCore(w, current, 3);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.info.MasterSlave, (std::array<uint8_t, 3>{0, 1, 0}));
  EXPECT_EQ(r.masterSlaveSetToSlave, (std::array<bool, 3>{true, false, true}));
}
