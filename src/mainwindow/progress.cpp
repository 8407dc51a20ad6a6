// Progress display (firmware upgrade, RAM test) and the clock label.
#include <QDateTime>
#include <QLabel>
#include <QProgressBar>

#include "mainwindow/display_text.h"
#include "mainwindow/form1.h"
#include "platform/timer.h"

namespace qlnf {

void Form1::StartProgress(int16_t maximum, int16_t timed) {
  ProgressBar->setMinimum(0);
  ProgressBar->setMaximum(maximum);
  ProgressBar->setValue(1);
  ProgressBar->show();
  lb_ProgProc->setText(QStringLiteral("0.0%"));
  lb_ProgProc->show();
  ProgressTimer->setEnabled(timed != 0);
}

void Form1::StepProgress(int16_t step) {
  const int maximum = ProgressBar->maximum();
  const int value = ProgressBar->value();
  if (value + step < maximum) {
    ProgressBar->setValue(value + step);
    lb_ProgProc->setText(progressPercentText(value + step, maximum));
    lb_ProgProc->repaint();
  } else {
    lb_ProgProc->setText(QStringLiteral("100%"));
    ProgressBar->setValue(maximum);
    show();
  }
}

void Form1::ProgressTimer_Timer() {
  if (ProgressBar->value() < ProgressBar->maximum()) {
    StepProgress(1);
  } else {
    ProgressBar->setValue(ProgressBar->maximum());
    ProgressBar->hide();
    lb_ProgProc->hide();
    ProgressTimer->setEnabled(false);
  }
}

void Form1::DisTimer_Timer() {
  if (NowDis) NowDis->setText(clockText(QDateTime::currentDateTime()));
}

}  // namespace qlnf
