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
  // The intervals are the window's designed ones (setDesignValues); every
  // timer starts stopped and the load event keeps the link idle.
}

}  // namespace qlnf
