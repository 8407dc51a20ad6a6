#pragma once
// The main window's side of the AQ operations: the AQ panel's values the
// requests and decoders take (type lists, zero/full boxes, the switching
// buttons' enables) and the displays of what they return (zero/full texts,
// types and calibration, the layout by type, the switching buttons' colours).
namespace qlnf {

class Form1;
class WindowPort;

void connectAqDisplays(Form1& form, WindowPort& port);

}  // namespace qlnf
