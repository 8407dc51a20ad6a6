// The process's block of loopback addresses: an exclusive lock on the
// block's file in a folder every run of the suite shares. A lock rather than
// a socket bound in the block, so that no program outside the tests (one
// holding some port on the wildcard address, say) can keep every claim from
// succeeding; the system drops the lock with its process, however it ends.
#include "support/loopback.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace qlnf::test {

namespace {

// Blocks 1 .. 65534 of 127.0.0.0/8 (B.C as one number): block 0 is
// 127.0.0.x, where the simulated devices and anything else on the machine
// listen; 65535 ends in the loopback network's broadcast address.
constexpr int kBlocks = 65534;

// The block's lock file, opened for reading (all a lock needs, so that a
// file another user made serves too). It is opened without O_CREAT when it
// exists: a system that protects regular files in sticky folders such as
// /tmp refuses O_CREAT on another user's file there.
int openOrMakeLockFile(const std::string& path) {
  // Without blocking: a FIFO planted under the name would otherwise hold
  // the open until someone writes to it.
  constexpr int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = ::open(path.c_str(), flags);
  if (fd >= 0 || errno != ENOENT) return fd;
  fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0644);
  if (fd >= 0) {
    ::fchmod(fd, 0644);  // readable by every user whatever the umask
    return fd;
  }
  if (errno != EEXIST) return -1;
  return ::open(path.c_str(), flags);  // another claimant made it just now
}

// The lock file as above, if it is a regular file: anything else planted
// under the name (a FIFO, a device) is closed and passed over.
int openLockFile(const std::string& path) {
  const int fd = openOrMakeLockFile(path);
  if (fd < 0) return fd;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
  ::close(fd);
  return -1;
}

// The claim folder itself, not a symbolic link (which would put the lock
// files wherever it points) and not some other kind of file.
bool isRealFolder(const std::string& folder) {
  struct stat st {};
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

LoopbackBlockClaim LoopbackBlockClaim::take(const std::string& folder) {
  // Open to every user and sticky, as /tmp is: two users' runs share it, and
  // neither can remove the other's files.
  if (::mkdir(folder.c_str(), 01777) == 0) ::chmod(folder.c_str(), 01777);
  if (!isRealFolder(folder)) {
    std::fprintf(stderr, "%s is a symbolic link or not a folder: no block of loopback addresses is claimed there\n",
                 folder.c_str());
    return {};
  }
  for (int block = 1; block <= kBlocks; ++block) {
    const std::string path = folder + "/127." + std::to_string(block >> 8) + "." + std::to_string(block & 0xFF);
    const int fd = openLockFile(path);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {block, fd};
    ::close(fd);
  }
  return {};
}

LoopbackBlockClaim::LoopbackBlockClaim(LoopbackBlockClaim&& other) noexcept
    : block_(std::exchange(other.block_, 0)), fd_(std::exchange(other.fd_, -1)) {}

LoopbackBlockClaim& LoopbackBlockClaim::operator=(LoopbackBlockClaim&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    block_ = std::exchange(other.block_, 0);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

LoopbackBlockClaim::~LoopbackBlockClaim() {
  if (fd_ >= 0) ::close(fd_);
}

QString processAddress(int host) {
  static const LoopbackBlockClaim claim = [] {
    LoopbackBlockClaim taken = LoopbackBlockClaim::take(kClaimFolder);
    if (taken.block() == 0) {
      std::fprintf(stderr, "no block of loopback addresses is free for this test process (lock files in %s)\n",
                   kClaimFolder);
      std::abort();
    }
    return taken;
  }();
  const int block = claim.block();
  return QStringLiteral("127.%1.%2.%3").arg(block >> 8).arg(block & 0xFF).arg(host);
}

void bindProgramAtProcessAddress() { qputenv("QLNF_BIND_ADDRESS", processAddress(1).toLatin1()); }

}  // namespace qlnf::test
