// The station's sequencer: one task of the top slot per tick, in the
// serial or the network form, and the reply time-out.
#include "aqstation/station.h"

#include "aqstation/station_parts.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "link/station_port.h"
#include "platform/platform.h"

namespace qlnf::aq {

using namespace parts;

void Station::Timer1_Timer() {
  trapErrors(tickProcedure(), [&] {
    link_.clearTimeoutMode();
    const auto top = static_cast<size_t>(s_.AqTaskStackTop);
    const int16_t code = s_.AqTaskStack[top];
    const uint8_t tag = s_.AqTaskTag[top];
    // The tick pops before the task runs, so that a task's own end (a
    // builder that sends nothing) already sees the stack without it.
    if (top != 0) {
      s_.AqTaskTag[top] = kTagNone;
      --s_.AqTaskStackTop;
      runTask(code, tag);
    } else if (display.Text1 == QStringLiteral("通讯超时") && s_.AqAutoOption == -1) {
      for (Button b : kVerifyButtons) display.enabled[at(b)] = true;
      CheckMVDQ();
    }
  });
  notify();
}

void Station::wait(int ms) {
  Timer1->setEnabled(false);
  Timer2->setEnabled(false);
  Timer2->setInterval(ms);
  Timer2->setEnabled(true);
}

void Station::countdown() {
  if (s_.AqAutoOption != 0 && s_.AqVerifyStep > 0) --s_.AqVerifyStep;
}

void Station::runTask(int16_t code, uint8_t tag) {
  const bool fixture = tag == kTagFixture && code == kTaskDq;
  // The task is the pending one before anything is sent: one that cannot be
  // sent ends by its time-out as a failed step of its run.
  pending_ = {};
  pending_.task = code;
  pending_.tag = tag;
  if (serialMode() && !fixture) {
    switch (code) {
      case kTaskOutputs:
        countdown();
        setText(QStringLiteral("正在写入AQ数据，请等待"));
        trapErrors(QStringLiteral("WriteAO(Form_AQ)"), [&] {
          if (auto frame = outputValuesFrame(outputPoint(s_), maxIndex())) sendSerial(*frame, code, tag);
        });
        wait(5000);
        return;
      case kTaskReadTypes:
        setText(QStringLiteral("正在读AQ通道类型"));
        sendSerial(typesReadFrame(), code, tag);
        wait(1000);
        return;
      case kTaskWriteTypes:
        setText(QStringLiteral("正在写AQ通道类型"));
        trapErrors(QStringLiteral("WriteAQType(Form_AQ)"),
                   [&] { sendSerial(typesFrame(s_.AqTypes, maxIndex()), code, tag); });
        wait(5000);
        return;
      case kTaskReadZeroFull:
        setText(QStringLiteral("正在读AQ零点满度信息"));
        sendSerial(zeroFullReadFrame(), code, tag);
        wait(1000);
        return;
      case kTaskReadMeter:
        setText(QStringLiteral("正在读AI数据，请等待"));
        readAI(tag);
        wait(2000);
        return;
      case kTaskDq:
        countdown();
        setText(QStringLiteral("正在写入DQ数据，请等待"));
        s_.DqByte = dqByteFor(s_);
        sendSerial(dqFrame(s_.DqByte), code, tag);
        wait(5000);
        return;
      case kTaskAqToDq:
        setText(QStringLiteral("正在写AQ转DQ状态信息"));
        sendSerial(aqToDqFrame(s_.DqByte), code, tag);
        wait(4000);
        return;
      case kTaskZeroFullSerial:
        setText(QStringLiteral("输出或写入AQ零点满度信息"));
        writeOutAQ(true, code, tag);
        return;
      default:
        return;
    }
  }
  switch (code) {
    case kTaskOutputs:
      countdown();
      setText(QStringLiteral("正在写入AQ数据，请等待"));
      // Only the point in use counts; a point out of range sends nothing.
      if (auto block = outputValuesBlock(outputPoint(s_), maxIndex())) {
        sendDeviceWrite(kItemOutputs, 0, *block, code, tag);
      } else {
        appendErrorLog(TrappedError::overflow().description(), QStringLiteral("StoreAQ(Form_AQ)"));
      }
      wait(5000);
      return;
    case kTaskReadTypes:
      setText(QStringLiteral("正在读AQ通道类型"));
      sendDeviceRead(kItemTypes, 0, code, tag);
      return;
    case kTaskWriteTypes:
      setText(QStringLiteral("正在写AQ通道类型"));
      trapErrors(QStringLiteral("WriteAQType(Form_AQ)"),
                 [&] { sendDeviceWrite(kItemWriteTypes, s_.AqModeWord, typesBlock(s_.AqTypes, maxIndex()), code, tag); });
      wait(5000);
      return;
    case kTaskReadZeroFull:
      setText(QStringLiteral("读取AQ零点满度信息"));
      sendDeviceRead(kItemZeroFullTable, s_.AqModeWord, code, tag);
      // A calibration's read-back decides its outcome: it waits on both
      // transports.
      if (tag == kTagCalibration) wait(1000);
      return;
    case kTaskReadMeter:
      setText(QStringLiteral("正在读测试设备AI数据，请等待"));
      readAI(tag);
      wait(2000);
      return;
    case kTaskDq:
      countdown();
      setText(QStringLiteral("正在写入DQ数据，请等待"));
      if (fixture) {
        fixtureWrite(tag);
      } else {
        s_.DqByte = dqByteFor(s_);
        sendDeviceWrite(kItemDq, 0, QByteArray(1, static_cast<char>(s_.DqByte)), code, tag);
      }
      wait(5000);
      return;
    case kTaskAqToDq:
      setText(QStringLiteral("正在写AQ转DQ状态信息"));
      sendDeviceWrite(kItemAqToDq, 0, QByteArray(1, static_cast<char>(s_.DqByte)), code, tag);
      wait(3000);
      return;
    case kTaskZeroFullNet:
      setText(QStringLiteral("输出或写入AQ零点满度信息"));
      writeOutAQ(false, code, tag);
      return;
    default:
      return;
  }
}

}  // namespace qlnf::aq
