// Firmware upgrade: the start, size and block requests on both transports,
// the port switch to the upgrade speed, and the script that queues a
// download. The block index moves on only when the device acknowledges a
// block (the serial receiver), so a step repeated after a time-out sends
// the same block again.
#include <QComboBox>

#include "common/bytes.h"
#include "common/numbers.h"
#include "common/shared.h"
#include "common/trap.h"
#include "connection/form1.h"
#include "link/serial_frame.h"

namespace qlnf {

namespace {

constexpr qsizetype kBlockSize = 512;

// Block `index` of the image; raises subscript outside the image.
QByteArray imageBlock(int16_t index) {
  if (index < 0 || index >= shared.ImageBlockCount) throw TrappedError::subscript();
  return bytesAt(shared.ImageBlocks, static_cast<qsizetype>(index) * kBlockSize, kBlockSize);
}

}  // namespace

void Form1::StartUpdata() {
  trapErrors(QStringLiteral("StartUpdata(Form1)"), [&] {
    if (serialChosen()) {
      beginSerialRequest(45, 7, 7);
      SendCommand();
    } else if (networkChosen()) {
      shared.NetWritePayload = QByteArray(1, '\0');
      WriteCmd();
    }
  });
}

void Form1::SendUpdataSize() {
  trapErrors(QStringLiteral("SendUpdataSize(Form1)"), [&] {
    const auto count = static_cast<uint16_t>(shared.ImageBlockCount);
    if (serialChosen()) {
      beginSerialRequest(46, 9, 9);
      put16(shared.FrameBuffer, 3, count);
      SendCommand();
    } else if (networkChosen()) {
      shared.NetWritePayload = QByteArray(2, '\0');
      put16(shared.NetWritePayload, 0, count);
      WriteCmd();
    }
  });
}

void Form1::SendUpdataBlock() {
  trapErrors(QStringLiteral("SendUpdataBlock(Form1)"), [&] {
    if (!serialChosen() && !networkChosen()) return;
    const QByteArray block = imageBlock(shared.ImageBlockIndex);
    if (serialChosen()) {
      beginSerialRequest(47, 519, 7);
      putBytes(shared.FrameBuffer, 3, block);
      SendCommand();
    } else {
      shared.NetWritePayload = block;
      WriteCmd();
    }
  });
}

// Closes the port and opens it again with `settings` (9600 for the start of
// communication, 115200 for the upgrade blocks). No trap of its own: a port
// that cannot be chosen or opened is reported to the caller.
void Form1::OpenComPort(const QString& settings) {
  if (Comm1->isOpen()) Comm1->close();
  int16_t number = 0;
  if (!ComPort || ComPort->currentIndex() < 0) {
    number = static_cast<int16_t>(shared.ComPortIndex + 1);
  } else {
    number = toInt16(strictNumber(ComPort->currentText().trimmed().mid(3)));
    shared.ComPortIndex = static_cast<int16_t>(number - 1);
  }
  Comm1->setPortNumber(number);
  if (!Comm1->setSettings(settings)) throw TrappedError(380, QStringLiteral("无效属性值"));
  if (!Comm1->isOpen() && !Comm1->open()) throw TrappedError(Comm1->errorNumber(), Comm1->errorText());
}

// Queues a download of the image: start on top, then the size, one block
// step per block, the poll at the bottom.
void Form1::SetUpdateCmd() {
  trapErrors(QStringLiteral("SetUpdateCmd(Form1)"), [&] {
    const int16_t n = shared.ImageBlockCount;
    // Start, size and n blocks above the poll must fit the stack.
    if (n < 1 || n + 2 > kCommandStackSlots - 1) throw TrappedError::subscript();
    const bool serial = serialChosen();
    StartProgress(static_cast<int16_t>(n + 3), 0);
    shared.ImageBlockIndex = 0;
    UpgradeStepTimeouts = 0;
    shared.CommandStack[0] = serial ? 8 : 100;
    for (int16_t i = 1; i <= n; ++i) shared.CommandStack[i] = serial ? 47 : 36;
    shared.CommandStack[n + 1] = serial ? 46 : 35;
    shared.CommandStack[n + 2] = serial ? 45 : 34;
    shared.CommandStackTop = static_cast<int16_t>(n + 2);
  });
}

}  // namespace qlnf
