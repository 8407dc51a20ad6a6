// The station's sequencer: one task of the top slot per tick, and the
// station's tasks, one row each: what the operator reads while it runs, what
// it sends on each transport and how long it then waits, the reply it awaits
// and what that reply does. A task without a builder for the transport in
// use does nothing there.
#include "aqstation/station.h"

#include "aqstation/station_parts.h"
#include "common/bytes.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/station_port.h"
#include "platform/platform.h"
#include "platform/timer.h"

namespace qlnf::aq {

using namespace parts;

void Station::Timer1_Timer() {
  // Each tick counts the interval from itself, as the link's does: a tick
  // the event loop made late must not make the next one early.
  if (Timer1 && Timer1->isEnabled()) {
    Timer1->setEnabled(false);
    Timer1->setEnabled(true);
  }
  trapErrors(tickProcedure(), [&] {
    link_.clearTimeoutMode();
    TaskStack stack = tasks();
    const int16_t code = stack.topTask();
    const uint8_t tag = stack.topTag();
    // The tick pops before the task runs, so that a task's own end (a
    // builder that sends nothing) already sees the stack without it.
    if (stack.top() != 0) {
      stack.pop();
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

// ------------------------------------------------------------------ the tasks

const Station::TaskRow* Station::taskRow(int16_t task) {
  using S = Station;
  static const TaskRow rows[] = {
      {.task = kTaskOutputs,
       .text = u"正在写入AQ数据，请等待",
       .countsDown = true,
       .serial = [](S& st, const TaskRow& row, uint8_t tag) -> Built {
         trapErrors(QStringLiteral("WriteAO(Form_AQ)"), [&] {
           if (auto frame = outputValuesFrame(outputPoint(st.s_), st.maxIndex())) st.sendSerial(*frame, row.task, tag);
         });
         return Built::Sent;
       },
       .network = [](S& st, const TaskRow& row, uint8_t tag) -> Built {
         // Only the point in use counts; a point out of range sends nothing.
         if (auto block = outputValuesBlock(outputPoint(st.s_), st.maxIndex())) {
           st.sendDeviceWrite(row.item, 0, *block, row.task, tag);
         } else {
           appendErrorLog(TrappedError::overflow().description(), QStringLiteral("StoreAQ(Form_AQ)"));
         }
         return Built::Sent;
       },
       .serialWaitMs = 5000, .networkWaitMs = 5000,
       .serialCode = 16, .item = kItemOutputs,
       .doneText = u"写AQ成功"},
      {.task = kTaskReadTypes,
       .text = u"正在读AQ通道类型",
       .serial = [](S& st, const TaskRow& row, uint8_t tag) -> Built {
         st.sendSerial(typesReadFrame(), row.task, tag);
         return Built::Sent;
       },
       .network = [](S& st, const TaskRow& row, uint8_t tag) -> Built {
         st.sendDeviceRead(row.item, 0, row.task, tag);
         return Built::Sent;
       },
       .serialWaitMs = 1000, .networkWaitMs = 0,
       .serialCode = 39, .item = kItemTypes,
       .onReply = [](S& st, const QByteArray& reply, bool serial) { st.showTypes(reply, serial); }},
      {.task = kTaskWriteTypes,
       .text = u"正在写AQ通道类型",
       .serial = [](S& st, const TaskRow& row, uint8_t tag) -> Built {
         trapErrors(QStringLiteral("WriteAQType(Form_AQ)"),
                    [&] { st.sendSerial(typesFrame(st.s_.AqTypes, st.maxIndex()), row.task, tag); });
         return Built::Sent;
       },
       .network = [](S& st, const TaskRow& row, uint8_t tag) -> Built {
         trapErrors(QStringLiteral("WriteAQType(Form_AQ)"), [&] {
           st.sendDeviceWrite(row.item, st.s_.AqModeWord, typesBlock(st.s_.AqTypes, st.maxIndex()), row.task, tag);
         });
         return Built::Sent;
       },
       .serialWaitMs = 5000, .networkWaitMs = 5000,
       .serialCode = 38, .item = kItemWriteTypes,
       .doneText = u"写AQ通道类型成功"},
      {.task = kTaskReadZeroFull,
       .text = u"正在读AQ零点满度信息",
       .networkText = u"读取AQ零点满度信息",
       .serial = [](S& st, const TaskRow& row, uint8_t tag) -> Built {
         st.sendSerial(zeroFullReadFrame(), row.task, tag);
         return Built::Sent;
       },
       .network = [](S& st, const TaskRow& row, uint8_t tag) -> Built {
         st.sendDeviceRead(row.item, st.s_.AqModeWord, row.task, tag);
         return Built::Sent;
       },
       .serialWaitMs = 1000, .networkWaitMs = 1000,
       // A run's read-back decides its outcome: it waits on both transports.
       .networkWaitsInRunsOnly = true,
       .serialCode = 35, .item = kItemZeroFullTable,
       .onReply = [](S& st, const QByteArray& reply, bool serial) { st.showZeroFull(reply, serial); }},
      {.task = kTaskReadMeter,
       .text = u"正在读AI数据，请等待",
       .networkText = u"正在读测试设备AI数据，请等待",
       // The meters answer on their own sockets (meterReply).
       .serial = [](S& st, const TaskRow&, uint8_t tag) -> Built {
         st.readAI(tag);
         return Built::Sent;
       },
       .network = [](S& st, const TaskRow&, uint8_t tag) -> Built {
         st.readAI(tag);
         return Built::Sent;
       },
       .serialWaitMs = 2000, .networkWaitMs = 2000},
      {.task = kTaskDq,
       .text = u"正在写入DQ数据，请等待",
       .countsDown = true,
       .serial = [](S& st, const TaskRow& row, uint8_t tag) -> Built {
         st.s_.DqByte = dqByteFor(st.s_);
         st.sendSerial(dqFrame(st.s_.DqByte), row.task, tag);
         return Built::Sent;
       },
       // A set-up's own DQ task carries the fixture byte to the voltage
       // meter, on either transport.
       .network = [](S& st, const TaskRow& row, uint8_t tag) -> Built {
         if (tag == kTagFixture) {
           st.fixtureWrite(tag);
         } else {
           st.s_.DqByte = dqByteFor(st.s_);
           st.sendDeviceWrite(row.item, 0, QByteArray(1, static_cast<char>(st.s_.DqByte)), row.task, tag);
         }
         return Built::Sent;
       },
       .serialWaitMs = 5000, .networkWaitMs = 5000,
       .serialCode = 14, .item = kItemDq,
       .doneText = u"写DQ成功"},
      {.task = kTaskAqToDq,
       .text = u"正在写AQ转DQ状态信息",
       .serial = [](S& st, const TaskRow& row, uint8_t tag) -> Built {
         st.sendSerial(aqToDqFrame(st.s_.DqByte), row.task, tag);
         return Built::Sent;
       },
       .network = [](S& st, const TaskRow& row, uint8_t tag) -> Built {
         st.sendDeviceWrite(row.item, 0, QByteArray(1, static_cast<char>(st.s_.DqByte)), row.task, tag);
         return Built::Sent;
       },
       .serialWaitMs = 4000, .networkWaitMs = 3000,
       .serialCode = 41, .item = kItemAqToDq,
       .doneText = u"写AQ转DQ状态信息成功"},
      {.task = kTaskZeroFullSerial,
       .text = u"输出或写入AQ零点满度信息",
       .serial = [](S& st, const TaskRow& row, uint8_t tag) { return st.writeOutAQ(true, row.task, tag); },
       .serialWaitMs = 2000,
       .serialCode = 34,
       .onReply = [](S& st, const QByteArray&, bool serial) { st.zeroFullAcknowledged(st.pending_, serial); }},
      {.task = kTaskZeroFullNet,
       .text = u"输出或写入AQ零点满度信息",
       .network = [](S& st, const TaskRow& row, uint8_t tag) { return st.writeOutAQ(false, row.task, tag); },
       .networkWaitMs = 2000,
       .item = kItemZeroFull,
       .onReply = [](S& st, const QByteArray&, bool serial) { st.zeroFullAcknowledged(st.pending_, serial); }},
  };
  for (const TaskRow& row : rows)
    if (row.task == task) return &row;
  return nullptr;
}

void Station::runTask(int16_t code, uint8_t tag) {
  // The task is the pending one before anything is sent: one that cannot be
  // sent ends by its time-out as a failed step of its run.
  pending_ = {};
  pending_.task = code;
  pending_.tag = tag;
  const TaskRow* row = taskRow(code);
  const bool serial = serialMode() && !(tag == kTagFixture && code == kTaskDq);
  const TaskRow::Builder build = !row ? nullptr : serial ? row->serial : row->network;
  // A task the transport has no request for, or one its run no longer
  // wants, ends at once as a failed step of its run.
  auto skipped = [&] {
    const Pending task = pending_;
    pending_ = {};
    afterTask(task, false);
  };
  if (!build) {
    skipped();
    return;
  }
  if (row->countsDown) countdown();
  setText(QString::fromUtf16(!serial && row->networkText ? row->networkText : row->text));
  if (build(*this, *row, tag) == Built::Skipped) {
    skipped();
    return;
  }
  const bool waits = serial || !row->networkWaitsInRunsOnly || tag != kTagNone;
  const int ms = serial ? row->serialWaitMs : row->networkWaitMs;
  if (waits && ms > 0) wait(ms);
}

void Station::taskReplied(const QByteArray& reply, bool serial) {
  const TaskRow* row = taskRow(pending_.task);
  if (!row || (serial ? row->serialCode != pending_.serialCode : row->item != pending_.words.item)) return;
  if (pending_.orphaned) {
    finish(true, true);
    return;
  }
  if (row->onReply) {
    row->onReply(*this, reply, serial);
    return;
  }
  setText(QString::fromUtf16(row->doneText));
  finish(true, true);
}

}  // namespace qlnf::aq
