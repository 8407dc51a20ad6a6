// The one place the bounds-checked readers and the control arrays raise
// their range error from.
#include "common/bytes.h"

#include "common/vberror.h"

namespace qlnf {

void raiseSubscript() { throw TrappedError::subscript(); }

}  // namespace qlnf
