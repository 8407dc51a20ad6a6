#pragma once
// A main window of its own on the fake platform, connected over the serial
// line to simulated devices: for a test that needs more than one fresh
// window in one test (a run with a change of device beside a run that only
// ever saw the second device). Built as the serial window fixture builds
// its window, but started the way the operator starts it ("通信开始" on a
// window fresh from its load), each frame sent answered by the model that
// stands behind the port at that moment.
#include <QByteArray>
#include <QComboBox>
#include <QRadioButton>

#include "e2e/test_window.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "mainwindow/form1.h"
#include "sim/device_model.h"
#include "support/fake_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/link_faces.h"
#include "support/link_parts.h"
#include "support/program_states.h"

namespace qlnf::test {

class SerialChangeWindow : public ProgramStates {
 public:
  // The window loaded, serial communication chosen, no model typed in the
  // model list and nothing written yet.
  SerialChangeWindow() {
    const FakePlatform::Mark before = platform.mark();
    form.build(platform, *this);
    parts = platform.linkPartsAfter(before);
    port = parts.Comm1;
    form->optComm[0]->setChecked(true);
    form->txtDeviceType->setEditText(QString());
    port->written.clear();
    dialogs().transcript.clear();
  }

  Form1& f() { return *form; }
  MainWindow& root() { return form.root(); }
  FakeDialogs& dialogs() { return platform.fakeDialogs(); }
  int stackTop() { return LinkFaces::pages(form->link()).commandStackTop(); }
  bool waiting() const { return !parts.Timer1->isEnabled() && parts.Timer2->isEnabled(); }

  // The device answers `request` as it is now; a code it leaves unanswered
  // gets nothing.
  void answer(sim::DeviceModel& device, const QByteArray& request) {
    if (request.size() < 3) return;
    const auto code = static_cast<uint8_t>(request[2]);
    if (const auto payload = device.serialReplyPayload(code, serialPayload(request)))
      port->deliver(serialFrame(code, *payload));
  }

  // One tick of the sequencer; the frame it sent answered by `device`, and
  // a wait the answer did not end (or a step that sent nothing) ended by
  // its time-out handler. The frame sent, empty when the tick sent none.
  QByteArray answerTop(sim::DeviceModel& device) {
    const qsizetype sent = port->written.size();
    parts.Timer1->fire();
    QByteArray frame;
    if (port->written.size() > sent) {
      frame = port->written.back();
      answer(device, frame);
    }
    if (waiting()) parts.Timer2->fire();
    return frame;
  }

  // Runs what is queued above the poll, `device` answering; false when 80
  // steps did not empty it.
  bool runStack(sim::DeviceModel& device) {
    for (int n = 0; n < 80 && stackTop() > 0; ++n) answerTop(device);
    return stackTop() == 0 && !waiting();
  }

  // Runs the stack, `device` answering, until a frame of function code
  // `code` is sent; that one is left on the line, unanswered. False when
  // none was sent.
  bool runUntilSent(sim::DeviceModel& device, int code) {
    for (int n = 0; n < 80 && stackTop() > 0; ++n) {
      const qsizetype sent = port->written.size();
      parts.Timer1->fire();
      if (port->written.size() > sent) {
        if (static_cast<uint8_t>(port->written.back()[2]) == code) return true;
        answer(device, port->written.back());
      }
      if (waiting()) parts.Timer2->fire();
    }
    return false;
  }

  // "通信开始", the start-up reads answered by `device`, then the poll
  // down to its first I/O-state reply; false when it never came.
  bool start(sim::DeviceModel& device) {
    form->StartRun_Click();
    return firstPoll(device);
  }
  bool firstPoll(sim::DeviceModel& device) {
    if (!runStack(device)) return false;
    for (int n = 0; n < 4; ++n) {
      const QByteArray frame = answerTop(device);
      if (frame.size() > 2 && static_cast<uint8_t>(frame[2]) == 13) return stackTop() == 0;
    }
    return false;
  }

  // Made first, so that it outlives the window built on it.
  FakePlatform platform;
  TestWindow form;
  LinkParts parts;
  FakeSerialPort* port = nullptr;
};

}  // namespace qlnf::test
