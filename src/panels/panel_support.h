#pragma once
// What the operator panels share: queueing commands by the transport the
// operator chose, and ending a handler whose push finds the stack full.
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>

class QLineEdit;
class QRadioButton;

namespace qlnf {

struct PanelServices;

// Pushes the commands in the order given (the last one runs first), a read
// before the write it feeds as that write's read-back
// (LinkControl::pushCommands). A full stack raises the subscript error in
// the calling handler, whose trap logs it once and ends the handler; what
// was pushed before stays.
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

// The AQ engineering calibration value in box `channel`: the number its
// text (blanks trimmed) begins with, rounded. A box that begins with no
// number, or whose value does not fit the device's signed 16-bit field, is
// refused: the operator is told which channel and put into the box, and
// nothing comes back, so that nothing is written in its place (0, or the
// value's low bits).
std::optional<int16_t> aqCalibrationIn(const PanelServices& services, QLineEdit* box, int channel);

}  // namespace qlnf
