// The claim that gives each test process its block of loopback addresses
// (support/loopback.h), tested here beside the sockets that bind in it: two
// processes never hold one block, and a process that dies without cleaning
// up leaves its block free.
#include <gtest/gtest.h>

#include <QDir>

#include <csignal>
#include <string>

#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/loopback.h"

using namespace qlnf::test;

namespace {

// A child process that claims a block in `folder`, reports it and holds it
// until it is killed.
class ClaimingChild {
 public:
  explicit ClaimingChild(const std::string& folder) {
    int ends[2];
    if (::pipe(ends) != 0) return;
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      // Dies with the test process, should that end first.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(1);
      ::close(ends[0]);
      const LoopbackBlockClaim held = LoopbackBlockClaim::take(folder);
      const int block = held.block();
      if (::write(ends[1], &block, sizeof block) != static_cast<ssize_t>(sizeof block)) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ends[1]);
    // Ends when the child has written its block, or when it died first.
    if (pid_ > 0 && ::read(ends[0], &block_, sizeof block_) != static_cast<ssize_t>(sizeof block_)) block_ = 0;
    ::close(ends[0]);
  }
  ~ClaimingChild() { kill(); }
  ClaimingChild(const ClaimingChild&) = delete;
  ClaimingChild& operator=(const ClaimingChild&) = delete;

  int block() const { return block_; }
  // Ends the child as a crash would: it cleans nothing up.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int block_ = 0;
};

}  // namespace

TEST(LoopbackBlockClaim, TwoProcessesHoldDifferentBlocksAndAKilledOnesBlockIsFreeAgain) {
  const std::string folder = QDir::current().filePath(QStringLiteral("blocks")).toStdString();
  ClaimingChild child(folder);
  ASSERT_EQ(child.block(), 1);
  const LoopbackBlockClaim mine = LoopbackBlockClaim::take(folder);
  EXPECT_EQ(mine.block(), 2);
  child.kill();
  const LoopbackBlockClaim next = LoopbackBlockClaim::take(folder);
  EXPECT_EQ(next.block(), 1);
}
