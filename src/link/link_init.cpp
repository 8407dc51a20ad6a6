#include "common/shared.h"
#include "connection/form1.h"

namespace qlnf {

void Form1::initLink() {
  Timer1->onTick = [this] { Timer1_Timer(); };
  Timer2->onTick = [this] { Timer2_Timer(); };
  timMscon->onTick = [this] { timMscon_Timer(); };
  Sleep_Timer->onTick = [this] { Sleep_Timer_Timer(); };
  ProgressTimer->onTick = [this] { ProgressTimer_Timer(); };
  DisTimer->onTick = [this] { DisTimer_Timer(); };
  Comm1->onReceive = [this] { Comm1_OnComm(); };

  // The link starts idle: sequencer, reply time-out and watchdog stopped.
  Timer1->setEnabled(false);
  Timer1->setInterval(shared.PollInterval);
  Timer2->setEnabled(false);
  Timer2->setInterval(20000);
  timMscon->setEnabled(false);
  timMscon->setInterval(5000);
  Sleep_Timer->setEnabled(false);
  Sleep_Timer->setInterval(1000);
  ProgressTimer->setEnabled(false);
  ProgressTimer->setInterval(1000);
}

}  // namespace qlnf
