#pragma once
// The fixed texts of the main window: its title and the entries of its
// lists. A list position is what the device and the parameter texts carry
// (sensor-type code, A/D rate code, baud-rate code, ...), so the request
// builders and the parameter texts use them as much as the window does.
#include <QString>
#include <QStringList>

namespace qlnf {

QString mainWindowTitle();           // "QLNF产品设置软件 V1.9.5 (用户版)"
QStringList sensorTypeList();        // 26 entries, "A/D" (0) .. "0~20mA" (25)
QStringList adRateList(bool filterOn);  // 8 rates with the settling times without / with filter
QStringList weekDayList();           // "一" (Monday) .. "日" (Sunday)
QStringList parityList();            // "无校验" .. "Mark校验"
QStringList dataBitsList();          // "8位", "7位"
QStringList stopBitsList();          // "1位", "2位"
QStringList baudRateList();          // 13 rates, "1200bps" .. "3.75M bps"
QStringList protocolList();          // 9 protocols, "Debug" .. "IO"
QStringList masterSlaveList();       // "从" (0), "主" (1)
QStringList coldJunctionList();      // "NO", "YES"
QStringList adFilterList();          // "不滤波", "滤波"
QStringList aqTypeList();            // AQ channel types: "电压输出", "电流输出", "开关量输出"
QStringList deviceModelList();       // the 40 model names and an empty 41st entry

}  // namespace qlnf
