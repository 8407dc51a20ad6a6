#pragma once
// The production-record service: where parameter texts and firmware images
// of the production run come from and uploads go to. A new instance serves
// each call, and getting one may fail (no record store reachable).
#include <QString>
#include <functional>
#include <memory>

namespace qlnf {

class ProductionRecordService {
 public:
  virtual ~ProductionRecordService() = default;
  // Stores an upload text (U+20AC as key separator). 1 saved, 2 uploaded
  // before, 0 failed, any other value another fault.
  virtual int SaveParameters(QString& parameterText) = 0;
};

// Makes the instance for one call; null when none can be had.
using ProductionRecordFactory = std::function<std::unique_ptr<ProductionRecordService>()>;

}  // namespace qlnf
