/*
 * Builds the clock records the device is sent and turns its replies into what the clock frame
 * shows. A write packs the pickers' year as a 16-bit word, then month, day, hour, minute and
 * second bytes; the serial record adds the weekday byte. A reply is first checked for length by
 * whole, then date and time are taken together. Anything not taken leaves a refusal text in
 * ClockShown for the caller to log.
 */
#include "commands/clock_records.h"

#include <algorithm>

#include "common/bytes.h"
#include "common/vberror.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"
#include "link/serial_frame.h"

namespace qlnf {

namespace {

// The weekday word sits at this fixed datagram byte, not at kNetworkDataAt.
constexpr qsizetype kNetworkWeekdayAt = 128;

QByteArray clockRecord(const ClockPickers& p, int size) {
  const int year = p.date.year();
  // Checked before the 16-bit cast, which would otherwise wrap: year 40000 raises overflow instead
  // of being sent wrapped.
  if (year < -32768 || year > 32767) throw TrappedError::overflow();
  // Zero-filled, so serial byte 7 stays 0 until WriteClock_S puts the weekday there.
  QByteArray r(size, '\0');
  put16(r, 0, static_cast<uint16_t>(static_cast<int16_t>(year)));
  put8(r, 2, static_cast<uint8_t>(p.date.month()));
  put8(r, 3, static_cast<uint8_t>(p.date.day()));
  put8(r, 4, static_cast<uint8_t>(p.time.hour()));
  put8(r, 5, static_cast<uint8_t>(p.time.minute()));
  put8(r, 6, static_cast<uint8_t>(p.time.second()));
  return r;
}

// Date and time of the record at `at`, both or neither: a date or time that
// does not exist leaves the pickers as they are.
bool takeDateAndTime(const QByteArray& reply, qsizetype at, ClockShown& shown) {
  // The year is held by HeldYear before the validity test, so a received year 0 shows as 1970,
  // while month 13 still fails.
  const QDate date(HeldYear(i16(reply, at)), u8(reply, at + 2), u8(reply, at + 3));
  const QTime time(u8(reply, at + 4), u8(reply, at + 5), u8(reply, at + 6));
  if (!date.isValid() || !time.isValid()) {
    shown.refused = TrappedError::invalidPropertyValue().description();
    return false;
  }
  shown.date = date;
  shown.time = time;
  return true;
}

// 0 clears the selection; 1..7 select Monday..Sunday; anything else is no
// list position and leaves the list as it is.
void takeWeekday(int weekday, ClockShown& shown) {
  if (weekday < 0 || weekday > 7) {
    shown.refused = TrappedError::invalidPropertyValue().description();
    return;
  }
  // Device weekday 3 gives list position 2; 0 gives -1.
  shown.weekdayIndex = weekday - 1;
}

// The record's bytes are all there, or nothing is taken.
bool whole(const QByteArray& reply, qsizetype at, qsizetype size, ClockShown& shown) {
  if (at + size <= reply.size()) return true;
  shown.refused = TrappedError::subscript().description();
  return false;
}

}  // namespace

int HeldYear(int16_t year) { return std::clamp<int>(year, 1970, 2300); }

// Position -1 gives 0; position 6 (Sunday) gives 7.
int16_t DeviceWeekday(int weekdayIndex) { return weekdayIndex < 0 ? 0 : static_cast<int16_t>(weekdayIndex + 1); }

SerialRequest WriteClock_S(const ClockPickers& pickers) {
  QByteArray record = clockRecord(pickers, 8);
  put8(record, 7, static_cast<uint8_t>(DeviceWeekday(pickers.weekdayIndex)));
  return {20, record, 15};
}

QByteArray WriteClock_E(const ClockPickers& pickers) { return clockRecord(pickers, 7); }

QByteArray WriteWeekDay_E(const ClockPickers& pickers) {
  QByteArray block(2, '\0');
  put16(block, 0, static_cast<uint16_t>(DeviceWeekday(pickers.weekdayIndex)));
  return block;
}

ClockShown ReadClockReply(const QByteArray& frame) {
  ClockShown shown;
  const QByteArray record = serialPayload(frame);
  if (!whole(record, 0, 8, shown)) return shown;
  shown.enableControls = true;
  // The weekday is taken only after a valid date and time, so a bad date also leaves the weekday
  // list unchanged.
  if (takeDateAndTime(record, 0, shown)) takeWeekday(u8(record, 7), shown);
  return shown;
}

ClockShown WriteClockReply(const QByteArray& frame) {
  ClockShown shown;
  const QByteArray record = serialPayload(frame);
  if (whole(record, 0, 7, shown)) takeDateAndTime(record, 0, shown);
  return shown;
}

ClockShown DistributeClock(const QByteArray& datagram) {
  ClockShown shown;
  if (!whole(datagram, kNetworkDataAt, 7, shown)) return shown;
  shown.enableControls = true;
  // Controls are enabled once the length passes, even if the date is then refused.
  takeDateAndTime(datagram, kNetworkDataAt, shown);
  return shown;
}

ClockShown DistributeWeekday(const QByteArray& datagram) {
  ClockShown shown;
  if (whole(datagram, kNetworkWeekdayAt, 2, shown)) takeWeekday(i16(datagram, kNetworkWeekdayAt), shown);
  return shown;
}

}  // namespace qlnf
