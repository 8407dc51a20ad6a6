// The process's block of loopback addresses: claimed by a bound socket that
// is never closed (the system releases it when the process ends, however it
// ends, so a crashed run leaves no block taken).
#include "support/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace qlnf::test {

namespace {

// The claim is that no second socket can be bound at the block's claim
// address and this port without sharing it. A port neither the program nor
// the tests use: a socket something else holds at the wildcard address on
// 12000 must not stop every claim.
constexpr uint16_t kClaimPort = 11999;
// Blocks 1 .. 65534 of 127.0.0.0/8 (B.C as one number): block 0 is
// 127.0.0.x, where the simulated devices and anything else on the machine
// listen; 65535 ends in the loopback network's broadcast address.
constexpr int kBlocks = 65534;

bool claim(int block) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(kClaimPort);
  address.sin_addr.s_addr = htonl(0x7F000000u | static_cast<uint32_t>(block) << 8 | kClaimHost);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;  // held
  ::close(fd);
  return false;
}

int claimBlock() {
  const int first = static_cast<int>(::getpid() % kBlocks);
  for (int k = 0; k < kBlocks; ++k) {
    const int block = (first + k) % kBlocks + 1;
    if (claim(block)) return block;
  }
  std::fprintf(stderr, "no block of loopback addresses is free for this test process\n");
  std::abort();
}

}  // namespace

QString processAddress(int host) {
  static const int block = claimBlock();
  return QStringLiteral("127.%1.%2.%3").arg(block >> 8).arg(block & 0xFF).arg(host);
}

}  // namespace qlnf::test
