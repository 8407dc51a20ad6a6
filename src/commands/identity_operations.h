#pragma once
// Values of the main window that the identity and settings requests take.

namespace qlnf {

// The check box ckProfibus: the Profibus interface on (checked) or off.
struct ProfibusCheck {
  bool checked = false;
};

}  // namespace qlnf
