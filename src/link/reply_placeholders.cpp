// Placeholders: the reply handlers of the AI-channel and I/O/lamp/AQ/test/
// page replies arrive with their own work, which replaces these bodies. An
// empty handler lets the receiver complete the step, so the sequence goes on.
#include "connection/form1.h"

namespace qlnf {

void Form1::Comm1_AiReply(uint8_t code) { Q_UNUSED(code); }
void Form1::Comm1_IoReply(uint8_t code) { Q_UNUSED(code); }

}  // namespace qlnf
