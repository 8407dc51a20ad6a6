// Placeholders: operations of other parts of the program that the device
// link calls. Each body does nothing until its own work replaces it.
#include "connection/form1.h"

namespace qlnf {

// Restore-defaults script (operator panels).
void Form1::Cmd_SetDefault_Click() {}
// Production run: final-tuning parameters, main program, boot loader.
void Form1::DownParaAndOrder() {}
void Form1::DownBin() {}
void Form1::DownBoot() {}

}  // namespace qlnf
