// The panel fixture's set-up and its reads of the command stack.
#include "e2e/panels/panel_fixture.h"

#include "common/list_texts.h"
#include "link/operation_context.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "mainwindow/window_lists.h"
#include "sim/device_model.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"

namespace qlnf::test {

// SetUp() writes slot 0 and then lowers the top. The slots above keep whatever they held, and
// stack(), runOrder() and runArguments() never read them because each walk stops at the top.
void PanelTest::SetUp() {
  SerialWindowTest::SetUp();
  // The poll in slot 0, nothing queued above it.
  operations().setCommandAt(0, 13);
  clearStack();
}

void PanelTest::clearStack() { setCommandStackTop(0); }

// Walks from slot 0 up to the top, inclusive, so right after SetUp() it returns the single poll
// slot, {13}.
QList<int> PanelTest::stack() {
  QList<int> slots;
  for (int i = 0; i <= pagePort().commandStackTop(); ++i) slots << pagePort().commandAt(i);
  return slots;
}

// Walks from the top down and stops before slot 0, so the poll never appears and a top of 0 gives
// an empty list. Slots {13, a, b, c} give {c, b, a}.
QList<int> PanelTest::runOrder() {
  QList<int> run;
  for (int i = pagePort().commandStackTop(); i >= 1; --i) run << pagePort().commandAt(i);
  return run;
}

// Walks the same slots as runOrder(), so entry i here belongs to entry i there.
QList<std::optional<int32_t>> PanelTest::runArguments() {
  QList<std::optional<int32_t>> arguments;
  for (int i = pagePort().commandStackTop(); i >= 1; --i) arguments << pagePort().commandArgumentAt(i);
  return arguments;
}

// Pushes the system-information read (1), lets one tick send it, and answers it with the model's
// record. A failed ASSERT ends only this helper. The stack and dialog transcript are cleared last,
// so a test sees only its own commands and boxes.
void PanelTest::connectDevice(uint8_t deviceType, int serialPorts) {
  sim::DeviceModel model;
  model.sysInfo.deviceType = deviceType;
  model.sysInfo.serialNumber = 2345;
  model.serialPorts = serialPorts;
  push({1});
  tick();
  reply(1, model.serialSystemInfoRecord());
  ASSERT_EQ(status(), QStringLiteral("取系统信息成功"));
  for (QComboBox* type : form->ComboType2) fillList(type, aqTypeList());
  clearStack();
  dialogs().transcript.clear();
}


// Has the same type, serial number and port count as the device readyToWrite() connects with
// connectDevice(53, 3).
sim::DeviceModel PanelTest::readyDevice() {
  sim::DeviceModel device;
  device.sysInfo.deviceType = 53;
  device.sysInfo.serialNumber = 2345;
  device.serialPorts = 3;
  return device;
}

// Byte 2 of the frame is read as the function code. When the model gives no payload for that code,
// nothing is replied.
void PanelTest::answer(sim::DeviceModel& device, const QByteArray& request) {
  const auto code = static_cast<uint8_t>(request[2]);
  if (const auto payload = device.serialReplyPayload(code, serialPayload(request))) reply(code, *payload);
}

// Returns empty when the tick wrote no new frame. A wait still open after the answer is ended by
// time-out, so the next step starts with no reply pending.
QByteArray PanelTest::answerTop(sim::DeviceModel& device) {
  const qsizetype sent = port->written.size();
  tick();
  if (port->written.size() == sent) return {};
  const QByteArray frame = port->written.back();
  answer(device, frame);
  if (waiting()) timeOut();
  return frame;
}

// The 60-step cap ends a loop in which commands keep being pushed back. The result says whether
// only the poll remains.
bool PanelTest::runStack(sim::DeviceModel& device) {
  for (int n = 0; n < 60 && pagePort().commandStackTop() > 0; ++n) answerTop(device);
  return pagePort().commandStackTop() == 0;
}

FakeDialogs& PanelTest::dialogs() { return platform.fakeDialogs(); }
QStringList PanelTest::shownTexts() { return dialogs().texts(); }

}  // namespace qlnf::test
