/*
 * Builds the window's title and its fixed list texts afresh on each call. A list position is the
 * code that the device and the parameter texts carry, so inserting an entry shifts every later
 * code.
 */
#include "common/list_texts.h"

namespace qlnf {

namespace {
// The program's version, shown in the title; not read from any file.
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 9;
constexpr int kVersionRevision = 5;
}  // namespace

QString mainWindowTitle() {
  // With major 1, minor 9 and revision 5, the three arguments fill %1, %2 and %3 in turn, giving
  // the title "QLNF产品设置软件 V1.9.5 (用户版)".
  return QStringLiteral("QLNF产品设置软件 V%1.%2.%3 (用户版)").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

QStringList sensorTypeList() {
  // The position is the sensor-type code kept per AI channel in SensorTypes: code 0 is A/D, 13 is
  // PT100 and 25 is 0~20mA.
  return {QStringLiteral("A/D"),    QStringLiteral("V"),       QStringLiteral("I"),      QStringLiteral("PT01"),
          QStringLiteral("J"),      QStringLiteral("E"),       QStringLiteral("N"),      QStringLiteral("T"),
          QStringLiteral("W"),      QStringLiteral("R"),       QStringLiteral("S"),      QStringLiteral("B"),
          QStringLiteral("K"),      QStringLiteral("PT100"),   QStringLiteral("Cu50"),   QStringLiteral("Cu100"),
          QStringLiteral("0~50mv"), QStringLiteral("Ni120"),   QStringLiteral("R470K"),  QStringLiteral("BA1"),
          QStringLiteral("EA"),     QStringLiteral("-10~10V"), QStringLiteral("PT1000"), QStringLiteral("NTC"),
          QStringLiteral("0~5V"),   QStringLiteral("0~20mA")};
}

QStringList adRateList(bool filterOn) {
  // Both lists give the same eight rates in the same order, so the filter flag changes only the
  // settling times shown, the filtered ones about four times the unfiltered. For example, code 3
  // is 30Hz with 1.2/1.4s filtered against 300/350ms.
  if (filterOn)
    return {QStringLiteral("101.1Hz 360/420ms"), QStringLiteral("84.5Hz 426/498ms"), QStringLiteral("61.6Hz 584/682ms"),
            QStringLiteral("30Hz 1.2/1.4s"),     QStringLiteral("15Hz 2.4/2.8s"),    QStringLiteral("7.75Hz 4.8/5.6s"),
            QStringLiteral("3.76Hz 9.6/11.2s"),  QStringLiteral("1.88Hz 19.2/22.4s")};
  return {QStringLiteral("101.1Hz 90/105ms"), QStringLiteral("84.5Hz 106/125ms"), QStringLiteral("61.6Hz 140/170ms"),
          QStringLiteral("30Hz 300/350ms"),   QStringLiteral("15Hz 600/700ms"),   QStringLiteral("7.75Hz 1.2/1.4s"),
          QStringLiteral("3.76Hz 2.4/2.8s"),  QStringLiteral("1.88Hz 4.8/5.6s")};
}

QStringList weekDayList() {
  return {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
          QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};
}

QStringList parityList() {
  return {QStringLiteral("无校验"), QStringLiteral("奇校验"), QStringLiteral("偶校验"), QStringLiteral("Space校验"),
          QStringLiteral("Mark校验")};
}

QStringList dataBitsList() { return {QStringLiteral("8位"), QStringLiteral("7位")}; }

QStringList stopBitsList() { return {QStringLiteral("1位"), QStringLiteral("2位")}; }

QStringList baudRateList() {
  // Baud-rate code 3 is 9600bps, and codes 8 to 12 are the rates above 115200bps.
  return {QStringLiteral("1200bps"),   QStringLiteral("2400bps"),  QStringLiteral("4800bps"),
          QStringLiteral("9600bps"),   QStringLiteral("19200bps"), QStringLiteral("38400bps"),
          QStringLiteral("57600bps"),  QStringLiteral("115200bps"), QStringLiteral("500K bps"),
          QStringLiteral("1M bps"),    QStringLiteral("2Mbps"),    QStringLiteral("3M bps"),
          QStringLiteral("3.75M bps")};
}

QStringList protocolList() {
  return {QStringLiteral("Debug"),  QStringLiteral("ModbusRTU"), QStringLiteral("ModbusASII"),
          QStringLiteral("Adam"),   QStringLiteral("Panasoic"),  QStringLiteral("S7-200"),
          QStringLiteral("OMRON"),  QStringLiteral("MPI"),       QStringLiteral("IO")};
}

// Positions follow the MasterSlave values, so 0 (slave) shows 从 and 1 (master) shows 主.
QStringList masterSlaveList() { return {QStringLiteral("从"), QStringLiteral("主")}; }

QStringList coldJunctionList() { return {QStringLiteral("NO"), QStringLiteral("YES")}; }

QStringList adFilterList() { return {QStringLiteral("不滤波"), QStringLiteral("滤波")}; }

QStringList aqTypeList() { return {QStringLiteral("电压输出"), QStringLiteral("电流输出"), QStringLiteral("开关量输出")}; }

QStringList deviceModelList() {
  // Entries run in the order shown, not grouped by family: the WUX and WQ names interleave up to
  // index 31, the eight KTZ names fill 32 to 39, and index 40 is the empty text.
  return {QStringLiteral("WUX101"), QStringLiteral("WUX102"), QStringLiteral("WUX103"), QStringLiteral("WUX151"),
          QStringLiteral("WUX152"), QStringLiteral("WUX153"), QStringLiteral("WUX171"), QStringLiteral("WUX172"),
          QStringLiteral("WQ100"),  QStringLiteral("WQ121"),  QStringLiteral("WQ122"),  QStringLiteral("WQ123"),
          QStringLiteral("WQ151"),  QStringLiteral("WQ152"),  QStringLiteral("WQ161"),  QStringLiteral("WQ162"),
          QStringLiteral("WQ120"),  QStringLiteral("WQ130"),  QStringLiteral("WQ131"),  QStringLiteral("WQ132"),
          QStringLiteral("WUX160"), QStringLiteral("WUX161"), QStringLiteral("WUX162"), QStringLiteral("WUX163"),
          QStringLiteral("WQ110"),  QStringLiteral("WQ155"),  QStringLiteral("WQ156"),  QStringLiteral("WQ165"),
          QStringLiteral("WQ166"),  QStringLiteral("WQ167"),  QStringLiteral("WQ168"),  QStringLiteral("WQ170"),
          QStringLiteral("KTZ301"), QStringLiteral("KTZ302"), QStringLiteral("KTZ303"), QStringLiteral("KTZ304"),
          QStringLiteral("KTZ311"), QStringLiteral("KTZ312"), QStringLiteral("KTZ313"), QStringLiteral("KTZ314"),
          QString()};
}

}  // namespace qlnf
