// The window fixture's reach into the link, kept here so that the tests
// sharing the fixture do not include the link's state.
#include "e2e/window/window_fixture.h"

#include "link/link_test_access.h"

namespace qlnf::test {

LinkState& WindowTest::linkState() { return LinkTestAccess::state(form->link()); }

}  // namespace qlnf::test
