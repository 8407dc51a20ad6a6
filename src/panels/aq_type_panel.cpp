#include "panels/aq_type_panel.h"

#include <QComboBox>
#include <QRadioButton>

#include "common/control_array.h"
#include "common/device_state.h"
#include "common/trap.h"
#include "controls/window_frames.h"
#include "panels/panel_services.h"
#include "panels/panel_support.h"

namespace qlnf {

void AqTypePanel::OpAqSingle_Click() {
  trapErrors(QStringLiteral("OpAqSingle_Click(Form1)"), [&] {
    const int aqMax = s_.device.AqMaxIndex;
    if (aqMax < 0 || !f_.OpAqSingle->isChecked()) return;
    for (int i = 0; i <= aqMax; ++i) controlAt(f_.ComboType2, i)->setEnabled(true);
  });
}

void AqTypePanel::OpAqUnion_Click() {
  trapErrors(QStringLiteral("OpAqUnion_Click(Form1)"), [&] {
    const int aqMax = s_.device.AqMaxIndex;
    if (aqMax < 0 || !f_.OpAqUnion->isChecked()) return;
    controlAt(f_.ComboType2, 0)->setEnabled(true);
    for (int i = 1; i <= aqMax; ++i) controlAt(f_.ComboType2, i)->setEnabled(false);
  });
}

void AqTypePanel::bt_ReadAQType_Click() {
  trapErrors(QStringLiteral("bt_ReadAQType_Click(Form1)"), [&] { pushByTransport(s_, {39}, {28}); });
}

void AqTypePanel::bt_WriteAQType_Click() {
  trapErrors(QStringLiteral("bt_WriteAQType_Click(Form1)"), [&] {
    DeviceState& d = s_.device;
    const bool common = f_.OpAqUnion->isChecked();
    if ((!common && !f_.OpAqSingle->isChecked()) || d.AqMaxIndex < 0) return;
    d.AqTypes.fill(0);
    const int first = controlAt(f_.ComboType2, 0)->currentIndex();
    for (int i = 0; i <= d.AqMaxIndex && i < 8; ++i) {
      // In common the first channel's list stands for all; a channel
      // without a type is written as a voltage output.
      const int type = common ? first : controlAt(f_.ComboType2, i)->currentIndex();
      if (type >= 0) d.AqTypes[static_cast<size_t>(i)] = static_cast<uint8_t>(type);
    }
    // The focus only: "单独" is not selected by it, so a write in common
    // leaves the panel in common.
    f_.OpAqSingle->setFocus();
    if (first < 0 || controlAt(f_.ComboType2, 1)->currentIndex() < 0) return;
    // The write runs first, the read-back of the types after it.
    pushByTransport(s_, {39, 38}, {28, 29});
  });
}

}  // namespace qlnf
