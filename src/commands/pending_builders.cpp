// Placeholders: request builders and page write methods whose payload comes
// from later work. Each sends nothing and logs nothing, so the command that
// calls it ends by its reply time-out; the real builder replaces the body.
#include "connection/form1.h"

namespace qlnf {

void Form1::SetSensorType() {}
void Form1::SetZero() {}
void Form1::SetFull() {}
void Form1::WriteDo() {}
void Form1::WriteAO() {}
void Form1::ExecuteSelfGain() {}
void Form1::SetPrjval() {}
void Form1::SetPdtag() {}
void Form1::WriteClock_S() {}
void Form1::WriteLightState() {}
void Form1::WriteSlaveInfo() {}
void Form1::WriteMAC() {}
void Form1::WriteAQType() {}
void Form1::WriteAQDQState() {}
void Form1::WriteOutAQ() {}
void Form1::SetAQPrjval() {}
void Form1::WriteRunStop() {}
void Form1::WriteAIAlarm() {}
void Form1::WriteZigbeeParam() {}
void Form1::WriteGateway() {}
// Auxiliary pages' write methods and variables.
void Form1::WriteCtrl() {}
void Form1::WriteResend() {}
void Form1::WriteSlave() {}
void Form1::WriteRongyu() {}
void Form1::WriteSM() {}
bool Form1::OnWritedjustAll() { return false; }
bool Form1::OnWriteBD() { return false; }
int16_t Form1::conditioningItem() const { return 0; }
int16_t Form1::conditioningWatchItem() const { return 0; }

}  // namespace qlnf
