#include "panels/io_test_panel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "common/backcolor.h"
#include "common/control_array.h"
#include "common/device_state.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "controls/window_frames.h"
#include "link/link_control.h"
#include "panels/panel_services.h"
#include "panels/panel_support.h"

namespace qlnf {

namespace {

constexpr int16_t kReadLamps = 23;
constexpr int16_t kWriteLamps = 24;
const QColor kLampOn(0, 255, 0);
// Switched off by the operator and not yet read back.
const QColor kLampSwitchedOff(128, 255, 128);

}  // namespace

void IoTestPanel::lampBoardCheck(const char* procedure, int32_t on) {
  trapErrors(QString::fromLatin1(procedure), [&] {
    pushWithArgument(s_, 44, 33, on);
  });
}

void IoTestPanel::cmdCheckLight_Click() { lampBoardCheck("cmdCheckLight_Click(Form1)", 1); }
void IoTestPanel::cmdStopCheck_Click() { lampBoardCheck("cmdStopCheck_Click(Form1)", 0); }

void IoTestPanel::LightState_Click(int16_t k) {
  trapErrors(QStringLiteral("LightState_Click(Form1)"), [&] {
    QPushButton* lamp = controlAt(f_.LightState, k);
    uint8_t& state = s_.device.LampStates.at(static_cast<size_t>(k));
    if (state == 1) {
      state = 0;
      setBackColor(lamp, kLampSwitchedOff);
    } else if (state == 0) {
      state = 1;
      setBackColor(lamp, kLampOn);
    }
    // The write runs first, the read-back shows what the device took.
    pushCommands(s_, {kReadLamps, kWriteLamps});
  });
}

void IoTestPanel::ComdIO_Click(int16_t j) {
  trapErrors(QStringLiteral("ComdIO_Click(Form1)"), [&] {
    // The button's own setting: an input button is shown but disabled.
    if (controlAt(f_.ComdIO, j)->testAttribute(Qt::WA_ForceDisabled)) return;
    uint8_t& state = s_.device.DoStates.at(static_cast<size_t>(j));
    state = state == 0 ? 1 : 0;
    // The sequencer is left as it is: restarting it here would let the
    // next command out while a reply is still awaited. The colour follows
    // the write's reply. Only the DO write goes out, over either transport:
    // the engineering write would send the calibration boxes as they stand
    // into the device's calibration, whatever the operator left in them.
    pushByTransport(s_, {14}, {14});
  });
}

void IoTestPanel::SDtest_Click() {
  trapErrors(QStringLiteral("SDtest_Click(Form1)"), [&] {
    f_.txtSDtest->clear();
    if (s_.transport.serial && s_.device.AiMaxIndex >= 0) pushCommands(s_, {99});
  });
}

}  // namespace qlnf
