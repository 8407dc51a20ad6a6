// The replies of the device and of the meters: only the pending request's
// answer, from its peer, with its kind and number, ends a task.
#include "aqstation/station.h"

#include "aqstation/station_parts.h"
#include "common/bytes.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/trap.h"
#include "link/station_port.h"
#include "platform/platform.h"
#include "platform/timer.h"

namespace qlnf::aq {

using namespace parts;

// ------------------------------------------------------------------ replies

void Station::finish(bool ok, bool byReply) {
  const Pending task = pending_;
  pending_ = {};
  if (byReply) {
    Timer2->setEnabled(false);
    Timer1->setEnabled(true);
  }
  afterTask(task, ok);
}

void Station::afterTask(const Pending& task, bool ok) {
  if (task.tag == kTagCalibration && calibration_.active) {
    if (ok) ++calibration_.stepsOk;
    // The read-back ends the run: every step answered, and the table the
    // device holds is the one written.
    if (task.task == kTaskReadZeroFull)
      endCalibration(calibration_.stepsOk == 11 && calibration_.readBackFault.isEmpty() ? QString()
                                                                                         : QStringLiteral("自动校准失败"),
                     QStringLiteral("DistributeAQZeroFull(Form_AQ)"));
  }
  if (task.tag == kTagZeroFull && !zeroFullPairRunning()) endZeroFullPair(writeZeroFullProcedure(pair_.kind));
  if (task.tag == kTagVerification && verification_.active) {
    // A point's first write starts it afresh; any of its writes that failed
    // fails the point (a DQ point has two).
    if (task.task == kTaskOutputs || task.task == kTaskDq) {
      verification_.pointFailed = !ok;
    } else if (task.task != kTaskReadMeter && !ok) {
      verification_.pointFailed = true;
    }
    if (!ok) verification_.failed = true;
    // The run's last task ended without completing it.
    if (verification_.active && !tasks().tagQueued(kTagVerification)) endVerification(false);
  }
}

void Station::Timer2_Timer() {
  trapErrors(QStringLiteral("ShowSysInfo(Form_AQ::Timer2_Timer)"), [&] {
    // A request its run left behind only held the line.
    if (!pending_.orphaned) setText(QStringLiteral("通讯超时"));
    Timer1->setEnabled(true);
    Timer2->setEnabled(false);
    finish(false, false);
  });
  notify();
}

void Station::takeSerialReply(const QByteArray& frame) {
  trapErrors(fromCommProcedure(), [&] {
    if (pending_.peer != Peer::Serial || frame.size() < 3 || u8(frame, 2) != pending_.serialCode) return;
    if (frame.size() != link_.awaitedReplyLength()) {
      appendErrorLog(QStringLiteral("应答长度错误：%1").arg(frame.size()), fromCommProcedure());
      return;
    }
    taskReplied(frame, true);
  });
  notify();
}

void Station::zeroFullAcknowledged(const Pending& task, bool serial) {
  if (task.tag == kTagCalibration && calibration_.active) {
    if (task.mode == 0) calibration_.zeroAcked = true;
    if (task.mode == 1) calibration_.fullAcked = true;
    if (task.mode == 2) calibration_.zeroWritten = true;
    if (task.mode == 3) calibration_.fullWritten = true;
  }
  if (task.tag == kTagZeroFull) {
    // One verdict for the pair, at its end: the zero values alone are no
    // success yet, nor are the current kind's full values before the table
    // read back holds them.
    if (task.mode == 2) pair_.zeroAcked = true;
    if (task.mode == 3) pair_.fullAcked = true;
    finish(true, true);
    if (serial) CheckMVDQ();
    return;
  }
  if (s_.AqAutoCalibrating == 0) {
    setText(QStringLiteral("写AQ零点满度成功"));
    finish(true, true);
    if (serial) CheckMVDQ();
    return;
  }
  const int state = s_.AqCalibrationState;
  if (state == 2 || state == 3) {
    setText(QStringLiteral("输出AQ零点满度成功"));
  } else if (state == 0) {
    s_.AqAutoCalibrating = 0;
    setText(QStringLiteral("写AQ零点满度成功"));
    if (serial) setText(QStringLiteral("自动校准结束"));
  } else {
    setText(QStringLiteral("写AQ零点满度成功"));
  }
  finish(true, true);
}

void Station::showZeroFull(const QByteArray& reply, bool serial) {
  trapErrors(QStringLiteral("DistributeAQZeroFull(Form_AQ)"), [&] {
    const auto table = decodeZeroFull(reply, serial);
    if (!table) {
      appendErrorLog(QStringLiteral("零点满度应答长度错误：%1").arg(reply.size()),
                     QStringLiteral("DistributeAQZeroFull(Form_AQ)"));
      return;
    }
    setText(QStringLiteral("读AQ零点满度成功"));
    for (int k = 0; k <= maxIndex(); ++k) {
      display.row(Row::AQZ_V, k) = thousandthsText(table->voltageZero[k]);
      display.row(Row::AQF_V, k) = thousandthsText(table->voltageFull[k]);
      display.row(Row::AQZ_M, k) = thousandthsText(table->currentZero[k]);
      display.row(Row::AQF_M, k) = thousandthsText(table->currentFull[k]);
    }
    CheckMVDQ();
    // A write acknowledged is not yet a value kept: the table read back
    // after a calibration or a current "写零满" must hold what was written.
    const QString procedure = serial ? fromCommProcedure() : fromSockProcedure();
    if (pending_.tag == kTagCalibration && calibration_.active && calibration_.fullWritten) {
      calibration_.readBackFault =
          readBackMismatch(*table, s_.AqCalibratedKind, calibration_.zeroValues, calibration_.fullValues);
      if (!calibration_.readBackFault.isEmpty())
        appendErrorLog(QStringLiteral("自动校准失败：") + calibration_.readBackFault, procedure);
    }
    if (pending_.tag == kTagZeroFull && pair_.fullAcked) {
      pair_.readBackFault = readBackMismatch(*table, pair_.kind, pair_.zeroValues, pair_.fullValues);
      pair_.readBackMatched = pair_.readBackFault.isEmpty();
      if (!pair_.readBackMatched) appendErrorLog(QStringLiteral("写AQ零点满度失败：") + pair_.readBackFault, procedure);
    }
    finish(true, true);
  });
}

void Station::showTypes(const QByteArray& reply, bool serial) {
  trapErrors(QStringLiteral("DistributeAQType(Form_AQ)"), [&] {
    const auto types = decodeTypes(reply, serial);
    if (!types) {
      appendErrorLog(QStringLiteral("通道类型应答长度错误：%1").arg(reply.size()),
                     QStringLiteral("DistributeAQType(Form_AQ)"));
      return;
    }
    for (int k = 0; k <= maxIndex(); ++k) {
      const uint8_t t = (*types)[static_cast<size_t>(k)];
      display.typeIndex[static_cast<size_t>(k)] = t <= 2 ? t : 0;
    }
    setText(QStringLiteral("读AQ通道类型成功"));
    setText(QStringLiteral("等待换跳线帽..."));
    finish(true, true);
  });
}

void Station::takeDatagram(const QByteArray& datagram) {
  trapErrors(fromSockProcedure(), [&] {
    if (pending_.peer != Peer::Device) return;
    const Acceptance a = acceptReply(datagram, pending_.net);
    if (a == Acceptance::Dropped) return;
    if (pending_.orphaned) {
      finish(a == Acceptance::Success, true);
      return;
    }
    if (a == Acceptance::Failure) {
      setText(pending_.net.kind == 0x0C ? QStringLiteral("读服务响应错误") : QStringLiteral("写服务失败"));
      finish(false, true);
      return;
    }
    taskReplied(datagram, false);
  });
  notify();
}

void Station::SocketM_DataArrival(const QByteArray& datagram, const QString& fromHost, quint16 fromPort) {
  trapErrors(QStringLiteral("SocketM_DataArrival(Form_AQ)"), [&] {
    if (fromHost != s_.CurrentMeterIp || fromPort != kMeterPort || pending_.peer != Peer::CurrentMeter) return;
    meterReply(datagram, false);
  });
  notify();
}

void Station::SocketV_DataArrival(const QByteArray& datagram, const QString& fromHost, quint16 fromPort) {
  trapErrors(QStringLiteral("SocketV_DataArrival(Form_AQ)"), [&] {
    if (fromHost != s_.VoltageMeterIp || fromPort != kMeterPort || pending_.peer != Peer::VoltageMeter) return;
    meterReply(datagram, true);
  });
  notify();
}

void Station::meterReply(const QByteArray& datagram, bool voltage) {
  const Acceptance a = acceptReply(datagram, pending_.net);
  if (a == Acceptance::Dropped) return;
  if (pending_.orphaned) {
    finish(a == Acceptance::Success, true);
    return;
  }
  if (a == Acceptance::Failure) {
    setText(!voltage && pending_.net.kind == 0x0D ? QStringLiteral("写服务失败") : QStringLiteral("读服务响应错误"));
    finish(false, true);
    return;
  }
  if (pending_.words.service == kDeviceService) {  // the fixture byte
    setText(QStringLiteral("写DQ状态成功"));
    finish(true, true);
    return;
  }
  const auto counts = decodeMeterCounts(datagram);
  if (!counts) {
    appendErrorLog(QStringLiteral("读数应答长度错误：%1").arg(datagram.size()), QStringLiteral("ReadAIComplete(Form_AQ)"));
    return;
  }
  // The meter's own text first, so that what the evaluation shows stays.
  setText(voltage ? QStringLiteral("读AI成功") : QStringLiteral("读AI电流成功"));
  const Pending task = pending_;
  pending_ = {};
  Timer2->setEnabled(false);
  Timer1->setEnabled(true);
  ReadAIComplete(*counts, task.tag);
  afterTask(task, true);
}

}  // namespace qlnf::aq
