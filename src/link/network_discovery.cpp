// Device announcements, the device list, the pick of a device and the
// ageing of the list.
//
// An announcement counts only when it is the 91-byte kind-4 datagram, it
// names its own sender's address, and it offers a port the read/write
// socket can take (1024..65535, not the discovery port); anything else is
// logged and ignored, so no other host can list a device under someone
// else's address. Each refusal is counted through a throttle (the first of
// a sender and claim logged with its reason, then a summary a minute), and
// at most kMaxListedDevices are listed: an index by address keeps hearing
// and ageing cheap however many announce. Ages are counted in whole seconds
// of one clock (clockNow), which tests set. The window keeps its device list in step through
// the link's DeviceListDisplay.
#include <algorithm>

#include "common/bytes.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/log_throttle.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_link.h"
#include "link/device_list.h"
#include "link/device_list_display.h"
#include "link/link_state.h"
#include "platform/timer.h"
#include "platform/udp_socket.h"

namespace qlnf {

namespace {

constexpr qsizetype kAnnouncementLength = 91;
constexpr uint8_t kAnnouncementKind = 4;
constexpr quint16 kLowestDevicePort = 1024;
constexpr qint64 kSilentAfterSeconds = 11;

// Network start-up reads, slot 0 (the poll) to slot 12 (the first to run):
// internal calibration, identity, system information, zero points, clock
// weekday, clock, full points, gateway, MAC, AQ types, engineering
// calibration, alarm lamps.
constexpr int16_t kNetworkStartStack[] = {100, 50, 8, 28, 25, 75, 3, 12, 63, 2, 1, 101, 181};

const QString kAnnouncementProcedure = QStringLiteral("wsckdevicequery_DataArrival(Form1)");

using Ip = std::array<uint8_t, 4>;

bool isEmptyEntry(const DeviceListEntry& e) { return e.Ip == Ip{}; }

bool anyDeviceListed(const QList<DeviceListEntry>& list) {
  return std::any_of(list.begin(), list.end(), [](const DeviceListEntry& e) { return !isEmptyEntry(e); });
}

const QString kAddressReason = QStringLiteral("设备公告的地址不是发送方的地址");
const QString kPortReason = QStringLiteral("设备公告的端口不可用");
const QString kListFullReason = QStringLiteral("设备列表已满");

quint32 addressKey(const Ip& ip) {
  return (quint32(ip[0]) << 24) | (quint32(ip[1]) << 16) | (quint32(ip[2]) << 8) | quint32(ip[3]);
}

Ip announcedAddress(const QByteArray& datagram) {
  Ip ip{};
  for (int k = 0; k < 4; ++k) ip[k] = u8(datagram, 72 + k);
  return ip;
}

// Devices are heard and aged in whole seconds.
QDateTime toSeconds(const QDateTime& t) {
  QDateTime s = t;
  s.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
  return s;
}

}  // namespace

QString deviceAddressText(const std::array<uint8_t, 4>& ip) {
  return QStringLiteral("%1.%2.%3.%4").arg(ip[0]).arg(ip[1]).arg(ip[2]).arg(ip[3]);
}

qsizetype DeviceLink::listedIndex(const Ip& ip) {
  // The list is also reset or filled outside this file: an index that no
  // longer fits it is built again.
  const qsizetype listed = DeviceList.size() - (!DeviceList.isEmpty() && isEmptyEntry(DeviceList.last()) ? 1 : 0);
  if (deviceIndex_.size() != listed) reindexDeviceList();
  const auto it = deviceIndex_.constFind(addressKey(ip));
  if (it == deviceIndex_.constEnd()) return -1;
  if (*it < DeviceList.size() && DeviceList[*it].Ip == ip) return *it;
  reindexDeviceList();
  return deviceIndex_.value(addressKey(ip), -1);
}

void DeviceLink::reindexDeviceList() {
  deviceIndex_.clear();
  for (qsizetype i = 0; i < DeviceList.size(); ++i)
    if (!isEmptyEntry(DeviceList[i])) deviceIndex_.insert(addressKey(DeviceList[i].Ip), i);
}

bool DeviceLink::acceptAnnouncement(const QByteArray& datagram, const QString& fromHost) {
  // Not an announcement at all: nothing to list, nothing worth a line.
  if (datagram.size() != kAnnouncementLength || u8(datagram, 0) != kAnnouncementKind) return false;
  const Ip ip = announcedAddress(datagram);
  const QString address = deviceAddressText(ip);
  const uint16_t port = u16(datagram, 87);
  // 0.0.0.0 marks the empty entry of the list; no device has it.
  if (address != fromHost || ip == Ip{}) {
    announcementRefusals_.refuse(kAddressReason, fromHost + QLatin1Char('/') + address,
                                 QStringLiteral("设备公告的地址%1不是发送方的地址%2，已忽略").arg(address, fromHost));
    return false;
  }
  if (port < kLowestDevicePort || port == kDiscoveryPort) {
    announcementRefusals_.refuse(kPortReason, fromHost + QLatin1Char('/') + QString::number(port),
                                 QStringLiteral("设备%1公告的端口%2不可用，已忽略").arg(address).arg(port));
    return false;
  }
  if (listedIndex(ip) < 0 && deviceIndex_.size() >= kMaxListedDevices) {
    // The list, not the sender, is at fault: one line, then the summaries.
    announcementRefusals_.refuse(
        kListFullReason, QString(),
        QStringLiteral("设备列表已满（%1台），设备%2的公告已忽略").arg(kMaxListedDevices).arg(address));
    return false;
  }
  return true;
}

void DeviceLink::wsckDeviceQuery_DataArrival(const QByteArray& datagram, const QString& fromHost) {
  trapErrors(kAnnouncementProcedure, [&] {
    if (!acceptAnnouncement(datagram, fromHost)) return;
    const Ip ip = announcedAddress(datagram);
    const QString address = deviceAddressText(ip);
    const uint16_t port = u16(datagram, 87);

    const QDateTime now = toSeconds(clockNow());
    const qsizetype known = listedIndex(ip);
    const bool listedNow = known < 0;
    if (!listedNow) {
      // The texts stay as first announced.
      DeviceList[known].LastHeard = now;
      DeviceList[known].Port = port;
    } else {
      const DeviceListEntry entry{ip, bytesAt(datagram, 8, 32), bytesAt(datagram, 40, 32), port, now};
      if (!DeviceList.isEmpty() && isEmptyEntry(DeviceList.last()))
        DeviceList.last() = entry;
      else
        DeviceList.append(entry);
      deviceIndex_.insert(addressKey(ip), DeviceList.size() - 1);
    }
    host_.devices.deviceHeard(address, listedNow);
  });
}

bool DeviceLink::ageDeviceList() {
  // Started by a pause's end with no device listed (also over a serial
  // port): there is nothing to age.
  flushRefusalSummaries();
  if (!anyDeviceListed(DeviceList)) return false;
  const QDateTime now = toSeconds(clockNow());
  for (qsizetype i = 0; i < DeviceList.size();) {
    if (DeviceList[i].LastHeard.secsTo(now) < kSilentAfterSeconds) {
      ++i;
      continue;
    }
    if (DeviceList.size() == 1) {
      DeviceList = {DeviceListEntry{}};
      host_.devices.lastDeviceDropped();
      break;
    }
    DeviceList.removeAt(i);
    host_.devices.deviceDropped(static_cast<int>(i));
  }
  reindexDeviceList();
  return true;
}

void DeviceLink::flushRefusalSummaries() {
  datagramRefusals_.flushDue();
  announcementRefusals_.flushDue();
}

void DeviceLink::pickDevice(int index) {
  if (index < 0 || index >= DeviceList.size()) throw TrappedError::subscript();
  const DeviceListEntry entry = DeviceList[index];
  // Requests go from local port P to the device's port P; its replies come
  // back to P.
  wsckR_W->close();
  wsckR_W->setRemote(deviceAddressText(entry.Ip), entry.Port);
  if (!wsckR_W->bind(entry.Port)) throw TrappedError(wsckR_W->errorNumber(), wsckR_W->errorText());

  state_.DeviceDropped = false;
  state_.DroppedReplyLogged = false;
  replaceCommandStack(kNetworkStartStack, QStringLiteral("CmbDevice_Click(Form1)"));
  // The window has forgotten the model of the device before, so the
  // start-up's internal calibration read finds no AI channels: the picked
  // device's system information decides it instead.
  device_.InternalCalibrationAwaitsModel = true;
  pagesDeviceChanged();
  Timer1->setEnabled(true);
}

}  // namespace qlnf
