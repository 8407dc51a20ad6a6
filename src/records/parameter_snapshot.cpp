/*
 * Gathers the station's eight AQ verification results in the snapshot's order, 0mA through DQ
 * high.
 */
#include "records/parameter_snapshot.h"
#include "common/aq_station_state.h"

namespace qlnf {

std::array<AqVerifyTexts, 8> verifyResultsOf(const AqStationState& a) {
  return {a.AqVerify0mA, a.AqVerify10mA, a.AqVerify20mA, a.AqVerify0V,
          a.AqVerify10V, a.AqVerify20V,  a.AqVerifyDqLow, a.AqVerifyDqHigh};
}

}  // namespace qlnf
