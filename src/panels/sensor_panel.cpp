#include "panels/sensor_panel.h"

#include <QComboBox>
#include <QRadioButton>

#include "common/control_array.h"
#include "common/device_state.h"
#include "common/trap.h"
#include "controls/window_frames.h"
#include "panels/panel_services.h"
#include "panels/panel_support.h"

namespace qlnf {

namespace {
constexpr int16_t kWriteSensorTypes = 5;  // the same number in both numberings
}

void SensorPanel::opSingle_Click() {
  trapErrors(QStringLiteral("opSingle_Click(Form1)"), [&] {
    const DeviceState& d = s_.device;
    if (d.AiMaxIndex < 0) return;
    deselectOption(f_.opUnion);
    for (int i = 0; i < 16; ++i)
      if (d.inChannelSet(i)) controlAt(f_.ChnlSensor, i)->setEnabled(true);
  });
}

void SensorPanel::opUnion_Click() {
  trapErrors(QStringLiteral("opUnion_Click(Form1)"), [&] {
    if (s_.device.AiMaxIndex < 0 || !f_.opUnion->isChecked()) return;
    deselectOption(f_.opSingle);
    // The first channel's list stands for all channels.
    controlAt(f_.ChnlSensor, 0)->setEnabled(true);
    for (int i = 1; i < 16; ++i) controlAt(f_.ChnlSensor, i)->setEnabled(false);
  });
}

void SensorPanel::Command3_Click() {
  trapErrors(QStringLiteral("Command3_Click(Form1)"), [&] {
    DeviceState& d = s_.device;
    if (d.AiMaxIndex < 0) return;
    if (f_.opUnion->isChecked()) {
      const int type = controlAt(f_.ChnlSensor, 0)->currentIndex();
      if (type >= 0) {
        for (int i = 0; i <= d.AiMaxIndex && i < 16; ++i) {
          d.SysInfo.SensorTypes[static_cast<size_t>(i)] = static_cast<uint8_t>(type);
          // A list set from here shows the channel's stored kind points as
          // an operator's choice does, also when it already showed the type.
          QComboBox* list = controlAt(f_.ChnlSensor, i);
          if (list->currentIndex() == type)
            sensorChosen_(static_cast<int16_t>(i));
          else
            list->setCurrentIndex(type);
        }
      }
      pushCommands(s_, {kWriteSensorTypes});
    } else if (f_.opSingle->isChecked()) {
      for (int i = 0; i < 16; ++i) {
        if (!d.inChannelSet(i)) continue;
        const int type = controlAt(f_.ChnlSensor, i)->currentIndex();
        if (type >= 0) d.SysInfo.SensorTypes[static_cast<size_t>(i)] = static_cast<uint8_t>(type);
      }
      pushCommands(s_, {kWriteSensorTypes});
    }
    f_.opSingle->setFocus();
  });
}

void SensorPanel::cmdWriteprj_Click() {
  // The write runs first, the read-back of the same values second; the
  // write takes the boxes' values when it runs.
  trapErrors(QStringLiteral("cmdWriteprj_Click(Form1)"), [&] { pushByTransport(s_, {9, 12}, {8, 9}); });
}

}  // namespace qlnf
