// Serial request builders of the plain reads and the device tests: each
// frames its function code (most without payload) with the reply length it
// expects and hands the frame to SendCommand. Every builder traps its own
// errors: one error-log line naming it, nothing sent, and the caller goes on.
#include "common/bytes.h"
#include "common/shared.h"
#include "common/trap.h"
#include "connection/form1.h"
#include "link/serial_frame.h"

namespace qlnf {

namespace {

void plainRead(Form1& f, const char* name, uint8_t code, int16_t reply) {
  trapErrors(QString::fromLatin1(name) + QStringLiteral("(Form1)"), [&] {
    beginSerialRequest(code, 7, reply);
    f.SendCommand();
  });
}

// Number the sequencer runs for the serial measurement poll.
constexpr int16_t kMeasurementPoll = 8;

}  // namespace

void Form1::GetSysInfo() { plainRead(*this, "GetSysInfo", 1, 111); }
void Form1::GetZero() { plainRead(*this, "GetZero", 2, 71); }
void Form1::GetFull() { plainRead(*this, "GetFull", 3, 71); }
void Form1::GetPrjval() { plainRead(*this, "GetPrjval", 18, 55); }
void Form1::GetPdtag() { plainRead(*this, "GetPdtag", 21, 71); }
void Form1::ReadClock_S() { plainRead(*this, "ReadClock_S", 19, 15); }
void Form1::ReadLightState() { plainRead(*this, "ReadLightState", 23, 25); }
void Form1::ReadMAC() { plainRead(*this, "ReadMAC", 37, 13); }
void Form1::ReadAQType() { plainRead(*this, "ReadAQType", 39, 55); }
void Form1::ReadAQZeroFull() { plainRead(*this, "ReadAQZeroFull", 35, 134); }
void Form1::ReadAQDQState() { plainRead(*this, "ReadAQDQState", 42, 9); }
void Form1::StartRamTest() { plainRead(*this, "StartRamTest", 40, 8); }
void Form1::GetSD() { plainRead(*this, "GetSD", 99, 8); }

void Form1::ReadFreshAI() {
  if (shared.AiMaxIndex < 0) return;
  plainRead(*this, "ReadFreshAI", 50, 73);
}

// The measurement poll alternates between the measurement the display shows
// (temperatures, A/D codes or voltages) and the I/O state.
void Form1::ReadData() {
  trapErrors(QStringLiteral("ReadData(Form1)"), [&] {
    if (ReadDataToggle == 0) {
      ReadDataToggle = 1;
      switch (shared.MeasurementKind) {
        case 0: beginSerialRequest(9, 7, 39); break;
        case 1: beginSerialRequest(8, 7, 71); break;
        case 2: beginSerialRequest(12, 7, 71); break;
        default: return;
      }
    } else {
      ReadDataToggle = 0;
      beginSerialRequest(13, 7, 69);
    }
    SendCommand();
  });
}

// The I/O-state read. On a device with AI channels it turns the slot it runs
// from into the measurement poll, so the cyclic poll in slot 0 becomes the
// alternating measurement / I/O read.
void Form1::ReadDIDO() {
  trapErrors(QStringLiteral("ReadDIDO(Form1)"), [&] {
    beginSerialRequest(13, 7, 69);
    if (shared.AiMaxIndex >= 0) {
      const int16_t top = shared.CommandStackTop;
      if (top < 0 || top >= kCommandStackSlots) throw TrappedError::subscript();
      shared.CommandStack[top] = kMeasurementPoll;
    }
    SendCommand();
  });
}

// One slave row per request: p0 the row (RequestIndex), p1 1; consecutive
// reads walk the rows.
void Form1::ReadSlaveInfo() {
  trapErrors(QStringLiteral("ReadSlaveInfo(Form1)"), [&] {
    beginSerialRequest(32, 9, 19);
    put8(shared.FrameBuffer, 3, static_cast<uint8_t>(shared.RequestIndex & 0xFF));
    ++shared.RequestIndex;
    put8(shared.FrameBuffer, 4, 1);
    SendCommand();
  });
}

// Stop the device's program and clear it. Over the network the request
// goes out with the block the previous write left.
void Form1::WriteClearCode() {
  trapErrors(QStringLiteral("WriteClearCode(Form1)"), [&] {
    if (serialChosen()) {
      beginSerialRequest(43, 7, 7);
      SendCommand();
    } else if (networkChosen()) {
      WriteCmd();
    }
  });
}

// Lamp-board self check on (RequestIndex 1) or off (0).
void Form1::WriteCheckLight() {
  trapErrors(QStringLiteral("WriteCheckLight(Form1)"), [&] {
    const auto onOff = static_cast<uint8_t>(shared.RequestIndex & 0xFF);
    if (serialChosen()) {
      beginSerialRequest(44, 8, 8);
      put8(shared.FrameBuffer, 3, onOff);
      SendCommand();
    } else if (networkChosen()) {
      shared.NetWritePayload = QByteArray(1, static_cast<char>(onOff));
      WriteCmd();
    }
  });
}

}  // namespace qlnf
