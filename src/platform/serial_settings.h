#pragma once
// The settings text of a serial port, "baud,parity,data,stop" as the program
// writes it: "9600,N,8,1" for normal traffic, "115200,N,8,1" for firmware
// blocks. Parity N (none), E (even), O (odd), M (mark) or S (space), in either
// case; data bits 5 to 8; stop bits 1, 1.5 or 2. Blanks around a field are
// allowed. Anything else is an invalid property value (error 380).
#include <QString>
#include <optional>

namespace qlnf {

struct SerialSettings {
  int baud = 9600;
  char parity = 'N';   // N, E, O, M, S
  int dataBits = 8;    // 5..8
  int stopHalves = 2;  // stop bits times two: 2, 3 or 4

  bool operator==(const SerialSettings&) const = default;
};

std::optional<SerialSettings> parseSerialSettings(const QString& text);
// The canonical text: "9600,N,8,1", "1200,E,7,1.5".
QString serialSettingsText(const SerialSettings& s);

// Error numbers the serial port reports; the operator's texts are keyed by
// them (GetCommErrorText).
namespace comm_error {
constexpr int kInvalidPropertyValue = 380;
constexpr int kInvalidWhilePortOpen = 8000;
constexpr int kInvalidPortNumber = 8002;
constexpr int kPortInUse = 8005;
constexpr int kHardwareUnavailable = 8010;
constexpr int kPortNotOpen = 8012;
constexpr int kPortAlreadyOpen = 8013;
constexpr int kCannotSetCommState = 8015;
constexpr int kReadError = 8020;
// Conditions without a number of their own are reported as kUnlisted + the
// port's own error code, with the port's own description.
constexpr int kUnlisted = 8100;
}  // namespace comm_error

}  // namespace qlnf
