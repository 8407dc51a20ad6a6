#pragma once
// The device's real-time clock as values. Over a serial port the clock
// record carries the weekday (8 bytes: year, month, day, hour, minute,
// second, weekday); over the network the record has 7 bytes and the weekday
// is a value of its own (service 107). The device counts weekdays 1 Monday
// to 7 Sunday and 0 for none; the weekday list shows Monday at position 0.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>

namespace qlnf {

struct SerialRequest;

// Window values: the date picker clkDate, the time picker clkTime and the
// position chosen in Combo_WeekDay (-1: none).
struct ClockPickers {
  QDate date;
  QTime time;
  int weekdayIndex = -1;
};

// The device weekday of a list position: position + 1, 0 for none.
int16_t DeviceWeekday(int weekdayIndex);

// Serial command 19 (function code 20, reply 15 bytes): the 8-byte record.
// A year that does not fit 16 bits raises overflow.
SerialRequest WriteClock_S(const ClockPickers& pickers);
// Network write 10003/9: the 7-byte record without the weekday.
QByteArray WriteClock_E(const ClockPickers& pickers);
// Network write 107/59: the weekday as a signed 16-bit number (2 bytes).
// Sent only while network communication is chosen.
QByteArray WriteWeekDay_E(const ClockPickers& pickers);

// What the clock frame shows after a reply; an absent value leaves its
// control as it is.
struct ClockShown {
  bool enableControls = false;     // clkDate, clkTime and the three clock buttons
  std::optional<QDate> date;       // year held to 1970..2300
  std::optional<QTime> time;       // set together with the date
  std::optional<int> weekdayIndex; // list position, -1: no selection
  // Why a value was not taken (a short record, a date or time that does not
  // exist, a weekday above 7): one error-log line naming the receiver.
  std::optional<QString> refused;
};

// Serial reply 19: enables the clock frame, shows date, time and weekday.
ClockShown ReadClockReply(const QByteArray& frame);
// Serial reply 20, the device's echo of the written record: date and time.
ClockShown WriteClockReply(const QByteArray& frame);
// Network read reply of 10003/5: enables the clock frame, shows date and
// time (the weekday comes from service 107).
ClockShown DistributeClock(const QByteArray& datagram);
// Network read reply of service 107, index 0: the weekday, a signed 16-bit
// number at datagram byte 128.
ClockShown DistributeWeekday(const QByteArray& datagram);

// The year a received record shows: below 1970 gives 1970, above 2300 gives 2300.
int HeldYear(int16_t year);

}  // namespace qlnf
