#pragma once
// Values of the main window that the AI-channel requests take.
#include <QString>
#include <array>

namespace qlnf {

// The internal-calibration boxes txt_LeiCkeck(0..12) as the operator left them.
struct InternalCalibrationBoxes {
  std::array<QString, 13> txt_LeiCkeck;
};

}  // namespace qlnf
