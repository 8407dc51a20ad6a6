// The claim that gives each test process its block of loopback addresses
// (support/loopback.h), tested here beside the sockets that bind in it: two
// processes never hold one block, a process that dies without cleaning up
// leaves its block free, and what another user may plant in the shared
// folder (a FIFO under a block's name, a symbolic link as the folder) neither
// hangs a claim nor moves it elsewhere.
#include <gtest/gtest.h>

#include <QDir>

#include <csignal>
#include <string>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/loopback.h"

using namespace qlnf::test;

namespace {

// How long a child's claim may take before it counts as hung: a claim takes
// milliseconds, so only a claim stuck in a call ever reaches this.
constexpr int kClaimBoundMs = 10000;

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
    // Ends when the child has written its block, or when it died first, or
    // when its claim hangs (the child is killed with the object).
    pollfd report{ends[0], POLLIN, 0};
    answered_ = pid_ > 0 && ::poll(&report, 1, kClaimBoundMs) == 1;
    if (!answered_ || ::read(ends[0], &block_, sizeof block_) != static_cast<ssize_t>(sizeof block_)) block_ = 0;
    ::close(ends[0]);
  }
  ~ClaimingChild() { kill(); }
  ClaimingChild(const ClaimingChild&) = delete;
  ClaimingChild& operator=(const ClaimingChild&) = delete;

  int block() const { return block_; }
  // False when the child had neither reported nor died within the bound.
  bool answered() const { return answered_; }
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
  bool answered_ = false;
};

std::string folderHere(const char* name) { return QDir::current().filePath(QString::fromLatin1(name)).toStdString(); }

}  // namespace

TEST(LoopbackBlockClaim, TwoProcessesHoldDifferentBlocksAndAKilledOnesBlockIsFreeAgain) {
  const std::string folder = folderHere("blocks");
  ClaimingChild child(folder);
  ASSERT_EQ(child.block(), 1);
  const LoopbackBlockClaim mine = LoopbackBlockClaim::take(folder);
  EXPECT_EQ(mine.block(), 2);
  child.kill();
  const LoopbackBlockClaim next = LoopbackBlockClaim::take(folder);
  EXPECT_EQ(next.block(), 1);
}

TEST(LoopbackBlockClaim, AFifoUnderABlocksNameIsPassedOverWithoutBlocking) {
  // Opened for reading the usual way, a FIFO holds the open until a writer
  // comes: the claim runs in a child, so that the test ends if it hangs.
  const std::string folder = folderHere("blocks");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((folder + "/127.0.1").c_str(), 0644), 0);
  ClaimingChild child(folder);
  ASSERT_TRUE(child.answered()) << "the claim hung on the FIFO";
  EXPECT_EQ(child.block(), 2);
}

TEST(LoopbackBlockClaim, AClaimFolderThatIsASymbolicLinkIsRefused) {
  const std::string target = folderHere("elsewhere");
  const std::string folder = folderHere("blocks");
  ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
  ASSERT_EQ(::symlink(target.c_str(), folder.c_str()), 0);
  const LoopbackBlockClaim claim = LoopbackBlockClaim::take(folder);
  EXPECT_EQ(claim.block(), 0);
  EXPECT_TRUE(QDir(QString::fromStdString(target)).isEmpty());
}
