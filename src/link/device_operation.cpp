/*
 * Keeps every registered operation row in one list and answers lookups against it. Catalogue files
 * add rows through registerOperations from static initialisers, and the finders scan the rows in
 * registration order, so the first matching row wins. writesFedBy caches a map from each read to
 * the writes that name it and rebuilds the map whenever the row count changes.
 */
#include "link/device_operation.h"

#include <map>
#include <vector>

namespace qlnf {

namespace {

// A function-local static is constructed on first use, so rows registered from other files' static
// initialisers find the vector ready whatever order those files initialise in.
std::vector<DeviceOperation>& catalogue() {
  static std::vector<DeviceOperation> rows;
  return rows;
}

}  // namespace

bool registerOperations(std::initializer_list<DeviceOperation> rows) {
  catalogue().insert(catalogue().end(), rows.begin(), rows.end());
  return true;
}

std::span<const DeviceOperation> registeredOperations() { return catalogue(); }

const DeviceOperation* findCommand(Transport transport, int16_t number) {
  // Reply-only rows carry kNoCommand, so refusing that number keeps them from being found as
  // commands.
  if (number == kNoCommand) return nullptr;
  for (const DeviceOperation& op : catalogue())
    if (op.transport == transport && op.number == number) return &op;
  return nullptr;
}

std::span<const int16_t> writesFedBy(Transport transport, int16_t read) {
  // Built once the catalogue is complete (its rows register before main),
  // and again should a row be added later.
  struct Fed {
    size_t rows = 0;
    std::map<int16_t, std::vector<int16_t>> serial, network;
  };
  static Fed fed;
  // For example, if the catalogue grows from 40 to 42 rows after the map was built, the counts
  // differ and the map is rebuilt from scratch.
  if (fed.rows != catalogue().size()) {
    fed = Fed{catalogue().size(), {}, {}};
    for (const DeviceOperation& op : catalogue()) {
      auto& writes = op.transport == Transport::Serial ? fed.serial : fed.network;
      // A write that names the same read in both fedBy and readBacks is listed twice under that
      // read.
      for (const int16_t number : op.fedBy) writes[number].push_back(op.number);
      for (const int16_t number : op.readBacks) writes[number].push_back(op.number);
    }
  }
  const auto& writes = transport == Transport::Serial ? fed.serial : fed.network;
  const auto it = writes.find(read);
  if (it == writes.end()) return {};
  return it->second;
}

const DeviceOperation* findSerialReply(int code) {
  if (code < 0) return nullptr;
  for (const DeviceOperation& op : catalogue())
    if (op.transport == Transport::Serial && op.replyCode == code) return &op;
  return nullptr;
}

const DeviceOperation* findNetworkReply(NetKind kind, int32_t service, int32_t item, int32_t index) {
  if (kind == NetKind::None) return nullptr;
  // Reads of service 107 are matched by index alone, and their item is ignored.
  const bool byIndex = kind == NetKind::Read && service == kIndexedReadService;
  const DeviceOperation* anyItem = nullptr;
  for (const DeviceOperation& op : catalogue()) {
    if (op.transport != Transport::Network || op.net != kind || op.service != service) continue;
    if (byIndex ? op.index == index : op.item == item) return &op;
    // The first any-item row is kept only as a fallback, so a row naming the exact item later in
    // the list still wins.
    if (!byIndex && op.item == kAnyItem && !anyItem) anyItem = &op;
  }
  return anyItem;
}

}  // namespace qlnf
