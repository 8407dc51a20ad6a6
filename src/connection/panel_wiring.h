#pragma once
// The operator panels' controls connected to their handlers: the buttons'
// clicks, the options' selections and the lists' selection changes (which
// run also when the program sets a selection). Keys reach the panels
// through the window's key handling.
namespace qlnf {

class Form1;

void connectPanels(Form1& form);

}  // namespace qlnf
