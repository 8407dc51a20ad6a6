#pragma once
// Loopback addresses of this test process's own. Tests that bind real
// sockets where the protocol fixes the port (the program's discovery socket
// on 12000, the AQ station's meters on 11000) bind them at an address no
// other process uses, so that two runs of the suite (and the shards of one
// program that ctest runs side by side) never meet on an address and port.
// Where the port is free to choose, a test binds port 0 and passes on the
// port it got.
#include <QString>

namespace qlnf::test {

// "127.B.C.host", in the block 127.B.C.0/24 this process claimed on first
// use and holds for its life: a socket bound without address sharing at a
// fixed address and port of the block (host kClaimHost), so that another
// process trying the same block fails to bind and takes the next one. The
// block's start is taken from the process id. host: 1 to 253.
QString processAddress(int host);

inline constexpr int kClaimHost = 254;

}  // namespace qlnf::test
