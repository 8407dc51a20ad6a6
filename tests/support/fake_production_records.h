#pragma once
// A production-record service for tests: it can refuse to be created,
// answers each upload from a script and keeps every text it was given; it
// delivers the final-tuning texts and images it was given.
#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <deque>
#include <optional>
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
  QMap<QString, QString> parameters;  // final-tuning text by device number
  QMap<QString, QByteArray> images;   // image by file name
  std::optional<int32_t> lengthGiven; // a length other than the image's
  QStringList asked;                  // every device number and file name asked for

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

    bool TransferDeviceParameter(QString& deviceNumber, QString& parameterText) override {
      if (owner_.failCalls) throw TrappedError::invalidCall();
      owner_.asked.append(deviceNumber);
      if (!owner_.parameters.contains(deviceNumber)) return false;
      parameterText = owner_.parameters.value(deviceNumber);
      return true;
    }
    bool TransferBinContent(QString& fileName, QByteArray& image, int32_t& length) override {
      if (owner_.failCalls) throw TrappedError::invalidCall();
      owner_.asked.append(fileName);
      if (!owner_.images.contains(fileName)) return false;
      image = owner_.images.value(fileName);
      length = owner_.lengthGiven.value_or(static_cast<int32_t>(image.size()));
      return true;
    }

   private:
    FakeProductionRecords& owner_;
  };
};

}  // namespace qlnf::test
