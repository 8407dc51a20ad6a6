#include "link/device_operation.h"

#include <vector>

namespace qlnf {

namespace {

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
  if (number == kNoCommand) return nullptr;
  for (const DeviceOperation& op : catalogue())
    if (op.transport == transport && op.number == number) return &op;
  return nullptr;
}

const DeviceOperation* findSerialReply(int code) {
  if (code < 0) return nullptr;
  for (const DeviceOperation& op : catalogue())
    if (op.transport == Transport::Serial && op.replyCode == code) return &op;
  return nullptr;
}

const DeviceOperation* findNetworkReply(NetKind kind, int32_t service, int32_t item, int32_t index) {
  if (kind == NetKind::None) return nullptr;
  const bool byIndex = kind == NetKind::Read && service == kIndexedReadService;
  const DeviceOperation* anyItem = nullptr;
  for (const DeviceOperation& op : catalogue()) {
    if (op.transport != Transport::Network || op.net != kind || op.service != service) continue;
    if (byIndex ? op.index == index : op.item == item) return &op;
    if (!byIndex && op.item == kAnyItem && !anyItem) anyItem = &op;
  }
  return anyItem;
}

}  // namespace qlnf
