#pragma once
// The AQ panel of the main window as the AQ requests and decoders see it:
// the values they take from it (type lists, zero/full boxes, the switching
// buttons' enables) and what they hand back for it to show. The window glue
// provides and shows them; requests and decoders never touch a control.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qlnf {

// Highest AQ channel a device can have.
constexpr int kAqChannelLimit = 8;

// Channel types as the type lists and the device number them.
enum AqType : int { kAqNoType = -1, kAqVoltage = 0, kAqCurrent = 1, kAqSwitching = 2 };

struct AqPanelValues {
  std::array<int, 8> ComboType2{-1, -1, -1, -1, -1, -1, -1, -1};  // list position, -1: none chosen
  // Zero point of channel j at j, full-scale point at j + 8.
  std::array<QString, 16> txt_AQV, txt_AQM;
  // Channel i's switching button belongs to a switching output as the
  // panel is laid out (the button itself waits for the device's states).
  std::array<bool, 8> cmdDQ3Enabled{};
};

// Zero/full values read from the device, as the texts of the boxes that show
// them; an absent entry keeps its box's text.
struct AqZeroFullTexts {
  std::array<std::optional<QString>, 16> txt_AQV, txt_AQM;
};

// A type read: the list position each type list selects and the
// engineering calibration boxes (serial only); absent: left alone.
struct AqTypeReply {
  std::array<std::optional<int>, 8> ComboType2;
  std::array<std::optional<QString>, 8> txt_AQjust;
};

// The panel laid out for the channel types.
struct AqChannelLayout {
  bool dqEnabled = false;             // cmdDQ3
  QString unit;                       // both unit labels: "V", "mA" or empty
  std::optional<bool> voltageShown;   // txt_AQV shown and txt_AQM hidden (or the reverse); absent: as they are
};
struct AqDqLayout {
  std::vector<AqChannelLayout> channels;  // channels 0..AqMaxIndex
  // "读零满" usable: some channel is not a switching output. The zero/full
  // boxes of these channels, the four zero/full buttons and "刷新DQ" are
  // left disabled whatever the types.
  bool zeroFullReadable = false;
};

// Back colours of the switching buttons: on (green), off (grey); absent:
// the button keeps its colour. `statesRead`: the colours are the device's
// own states, from its state read (not the table a write sent), so the
// buttons may now write them back.
struct AqDqColours {
  std::array<std::optional<bool>, 8> on;
  bool statesRead = false;
};

}  // namespace qlnf
