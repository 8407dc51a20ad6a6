#include "connection/form1.h"

namespace qlnf {

void Form1::initLink() {}

}  // namespace qlnf
