#pragma once
// Which of the catalogue's feeding reads the end-to-end tables exercise. Each
// table row that puts a write's feeding read on the line at the click, or
// has it pushed while the write waits, names the pair it covers; the
// catalogue's map and the tables must agree (feeding_coverage_test.cpp), so
// that an entry removed from a row's column, or added without a row, fails.
#include <cstdint>
#include <vector>

#include "link/device_operation.h"

namespace qlnf::test {

struct CoveredFeed {
  Transport transport = Transport::Serial;
  int16_t write = 0;  // the write's number in its set
  int16_t read = 0;   // the feeding read's number in the same set
  bool operator==(const CoveredFeed&) const = default;
};

// The serial writes clicked with a feeding read on the line
// (writes_in_flight_test.cpp).
std::vector<CoveredFeed> serialInFlightFeeds();
// The same over the network (network_writes_in_flight_test.cpp).
std::vector<CoveredFeed> networkInFlightFeeds();
// The pages' and the conditioning board's writes (pages/page_writes_in_flight_test.cpp).
std::vector<CoveredFeed> pageInFlightFeeds();
// Feeding reads pushed after the click, while the write waits on the stack,
// by a reply's handler or another click (reads_after_click_test.cpp).
std::vector<CoveredFeed> pushedAfterClickFeeds();

}  // namespace qlnf::test
