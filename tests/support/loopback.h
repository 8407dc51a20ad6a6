#pragma once
// Loopback addresses of this test process's own. Tests that bind real
// sockets where the protocol fixes the port (the program's discovery socket
// on 12000, the AQ station's meters on 11000) bind them at an address no
// other process uses, so that two runs of the suite (and the shards of one
// program that ctest runs side by side) never meet on an address and port.
// Where the port is free to choose, a test binds port 0 and passes on the
// port it got.
#include <QString>

#include <string>

namespace qlnf::test {

// "127.B.C.host", in the block 127.B.C.0/24 this process claims the first
// time a test asks for an address (a process whose tests bind nothing claims
// none) and holds for its life. host: 1 to 254.
QString processAddress(int host);

// Points the program's sockets (QLNF_BIND_ADDRESS) at processAddress(1) for
// the running test; the test main puts the variable back when the test ends.
// Until a test calls this or names an address of its own, a socket the
// program binds fails with "address not available" rather than binding the
// wildcard address, where its port would meet another run's.
void bindProgramAtProcessAddress();

// Where every run of the suite on this machine, whoever runs it, claims its
// blocks: one lock file per block.
inline constexpr char kClaimFolder[] = "/tmp/qlnf-test-loopback";

// A block of 127.0.0.0/8 (B.C as one number, 1 to 65534) held through an
// exclusive lock on its file in a folder that the claimants share. The
// system drops the lock when the claim's descriptor closes: when the claim is
// destroyed, or when its process ends however it ends, so that a crashed run
// leaves no block taken. Only the tests' claims take part: no other program
// can hold a block against them.
class LoopbackBlockClaim {
 public:
  // The lowest block whose lock is free in `folder` (made if missing, open
  // to every user), held; an empty claim (block() 0) when none is. A block
  // whose lock file cannot be opened or made, or is not a regular file, is
  // passed over. A `folder` that is a symbolic link or not a folder is
  // refused (said on stderr): the claim is empty.
  static LoopbackBlockClaim take(const std::string& folder);

  LoopbackBlockClaim() = default;
  LoopbackBlockClaim(LoopbackBlockClaim&& other) noexcept;
  LoopbackBlockClaim& operator=(LoopbackBlockClaim&& other) noexcept;
  LoopbackBlockClaim(const LoopbackBlockClaim&) = delete;
  LoopbackBlockClaim& operator=(const LoopbackBlockClaim&) = delete;
  ~LoopbackBlockClaim();

  int block() const { return block_; }

 private:
  LoopbackBlockClaim(int block, int fd) : block_(block), fd_(fd) {}

  int block_ = 0;
  int fd_ = -1;
};

}  // namespace qlnf::test
