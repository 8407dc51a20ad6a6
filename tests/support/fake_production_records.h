#pragma once
// A production-record service for tests: it can refuse to be created,
// answers each upload from a script and keeps every text it was given.
#include <QStringList>
#include <deque>
#include <memory>

#include "common/vberror.h"
#include "platform/production_records.h"

namespace qlnf::test {

class FakeProductionRecords {
 public:
  bool refuseCreation = false;  // the factory gives no instance
  bool failCalls = false;       // a call raises an error instead of answering
  std::deque<int> results;      // answers in order; 1 when the script is empty
  QStringList uploads;          // every text given to SaveParameters
  int created = 0;              // instances made

  ProductionRecordFactory factory() {
    return [this]() -> std::unique_ptr<ProductionRecordService> {
      if (refuseCreation) return nullptr;
      ++created;
      return std::make_unique<Instance>(*this);
    };
  }

 private:
  class Instance : public ProductionRecordService {
   public:
    explicit Instance(FakeProductionRecords& owner) : owner_(owner) {}
    int SaveParameters(QString& parameterText) override {
      if (owner_.failCalls) throw TrappedError::invalidCall();
      owner_.uploads.append(parameterText);
      if (owner_.results.empty()) return 1;
      const int r = owner_.results.front();
      owner_.results.pop_front();
      return r;
    }

   private:
    FakeProductionRecords& owner_;
  };
};

}  // namespace qlnf::test
