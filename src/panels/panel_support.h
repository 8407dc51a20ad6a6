#pragma once
// What the operator panels share: queueing commands by the transport the
// operator chose, and ending a handler whose push finds the stack full.
#include <QString>
#include <cstdint>
#include <initializer_list>

class QRadioButton;

namespace qlnf {

struct PanelServices;

// Pushes the commands in the order given (the last one runs first). A full
// stack raises the subscript error in the calling handler, whose trap logs
// it once and ends the handler; what was pushed before stays.
void pushCommands(const PanelServices& services, std::initializer_list<int16_t> commands);

// Pushes `serial` while serial communication is chosen, `network` while
// network communication is; with neither chosen nothing is queued.
void pushByTransport(const PanelServices& services, std::initializer_list<int16_t> serial,
                     std::initializer_list<int16_t> network);

// Pushes `serial` or `network` by the transport chosen, with the argument
// its request is to carry (it reaches RequestIndex when the command runs,
// whatever is clicked meanwhile); a full stack raises as pushCommands does.
void pushWithArgument(const PanelServices& services, int16_t serial, int16_t network, int32_t argument);

// Turns an option off from code. The window's option groups are exclusive,
// which keeps the operator from clicking an option off but would also keep
// the program from leaving a group with nothing selected.
void deselectOption(QRadioButton* option);

// "<index><text>", the form of the messages that name a channel or a box.
QString numbered(int index, const char16_t* text);

}  // namespace qlnf
