/*
 * Holds the throw WindowPort::get raises when nothing provides the type.
 */
#include "link/window_port.h"

#include "common/vberror.h"

namespace qlnf {

void WindowPort::noProvider() { throw TrappedError::invalidCall(); }

}  // namespace qlnf
