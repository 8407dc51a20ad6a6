#pragma once
// What makes the production-record service for each call that needs one
// (platform/production_records.h), named apart so that what only passes a
// factory along does not take in the service.
#include <functional>
#include <memory>

namespace qlnf {

class ProductionRecordService;
// Makes the instance for one call; null when none can be had.
using ProductionRecordFactory = std::function<std::unique_ptr<ProductionRecordService>()>;

}  // namespace qlnf
