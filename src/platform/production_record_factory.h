#pragma once
// What makes the production-record service (platform/production_records.h)
// for each call that needs one: the composition root hands it to the panels
// that upload, and each call makes its own instance.
#include <functional>
#include <memory>

namespace qlnf {

class ProductionRecordService;
// Makes the instance for one call; null when none can be had.
using ProductionRecordFactory = std::function<std::unique_ptr<ProductionRecordService>()>;

}  // namespace qlnf
