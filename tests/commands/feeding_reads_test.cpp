// The catalogue's feeding reads: a write names only reads of its own set
// whose replies the receivers hand to that very row, so that the link can
// tell them on the line by function code or by the words they carried. A
// number that names a write, a read of the other transport's set or a row
// whose replies go elsewhere would void nothing, or the wrong reply.
#include <gtest/gtest.h>

#include <QString>

#include "link/device_operation.h"

namespace qlnf::test {
namespace {

QString rowName(const DeviceOperation& row) {
  return QStringLiteral("%1 %2").arg(row.transport == Transport::Serial ? "serial" : "network").arg(row.number);
}

// The row that takes the replies of `read`'s requests, as the receivers find it.
const DeviceOperation* replyRowOf(const DeviceOperation& read) {
  if (read.transport == Transport::Serial) return findSerialReply(read.replyCode);
  if (read.net != NetKind::Read) return nullptr;
  return findNetworkReply(NetKind::Read, read.service, read.item, read.index);
}

TEST(FeedingReads, AWriteNamesOnlyReadsOfItsOwnSetWhoseRepliesItsReadRowTakes) {
  int writes = 0;
  for (const DeviceOperation& write : registeredOperations()) {
    if (write.fedBy.empty()) continue;
    SCOPED_TRACE(qPrintable(rowName(write)));
    ++writes;
    EXPECT_TRUE(write.requestBuilt());
    if (write.transport == Transport::Network) {
      EXPECT_EQ(write.net, NetKind::Write);
    }
    for (const int16_t number : write.fedBy) {
      SCOPED_TRACE(number);
      const DeviceOperation* read = findCommand(write.transport, number);
      ASSERT_NE(read, nullptr);
      EXPECT_TRUE(read->fedBy.empty()) << "a write named as a read";
      EXPECT_NE(read->net, NetKind::Write);
      EXPECT_EQ(replyRowOf(*read), read);
    }
  }
  // Both sets' writes from the window: clock, MAC, gateway, AI, AQ, lamps,
  // Profibus, the board and the pages.
  EXPECT_GE(writes, 40);
}

}  // namespace
}  // namespace qlnf::test
