// The catalogue's feeding reads and the end-to-end tables agree: every pair
// a write's row names has a table row that puts the read on the line at the
// click, or pushes it while the write waits, and every pair a row claims is
// still named. An entry taken out of a column, or added without a row,
// fails here.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <algorithm>

#include "e2e/panels/feeding_coverage.h"
#include "link/device_operation.h"

namespace qlnf::test {
namespace {

// Rows the tests register for themselves start here (link tests' own).
constexpr int16_t kFirstTestOnlyNumber = 1000;

QString named(const CoveredFeed& f) {
  return QStringLiteral("%1 %2←%3").arg(f.transport == Transport::Serial ? "serial" : "network").arg(f.write).arg(f.read);
}

TEST(FeedingCoverage, TheCataloguesFeedingReadsAndTheTablesNameTheSamePairs) {
  std::vector<CoveredFeed> catalogue;
  for (const DeviceOperation& write : registeredOperations()) {
    if (write.number >= kFirstTestOnlyNumber) continue;
    for (const int16_t read : write.fedBy) catalogue.push_back({write.transport, write.number, read});
  }
  std::vector<CoveredFeed> tables;
  for (const auto& part : {serialInFlightFeeds(), networkInFlightFeeds(), pageInFlightFeeds(), pushedAfterClickFeeds()})
    tables.insert(tables.end(), part.begin(), part.end());

  QStringList withoutRow, withoutEntry;
  for (const CoveredFeed& f : catalogue)
    if (std::find(tables.begin(), tables.end(), f) == tables.end()) withoutRow << named(f);
  for (const CoveredFeed& f : tables)
    if (std::find(catalogue.begin(), catalogue.end(), f) == catalogue.end() && !withoutEntry.contains(named(f)))
      withoutEntry << named(f);
  EXPECT_TRUE(withoutRow.isEmpty()) << "named in the catalogue, no table row: " << qPrintable(withoutRow.join(u", "));
  EXPECT_TRUE(withoutEntry.isEmpty()) << "a table row, not named in the catalogue: "
                                      << qPrintable(withoutEntry.join(u", "));
}

}  // namespace
}  // namespace qlnf::test
