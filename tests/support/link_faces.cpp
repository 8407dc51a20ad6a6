// The conversions to the link's faces, made where its complete type is seen.
#include "support/link_faces.h"

#include "link/device_link.h"

namespace qlnf::test {

// Each face is reached by converting the link reference implicitly, so the caller gets the same
// object, not a copy, and the reference holds only while the link lives.
LinkControl& LinkFaces::control(DeviceLink& link) { return link; }
OperationContext& LinkFaces::operations(DeviceLink& link) { return link; }
PagePort& LinkFaces::pages(DeviceLink& link) { return link; }
StationPort& LinkFaces::station(DeviceLink& link) { return link; }

// These forward their arguments unchanged to the link's member of the same name and add nothing of
// their own.
void LinkFaces::setPollPace(DeviceLink& link, int16_t milliseconds) { link.setPollPace(milliseconds); }
void LinkFaces::setComPortIndex(DeviceLink& link, int16_t index) { link.setComPortIndex(index); }
const QList<DeviceListEntry>& LinkFaces::deviceList(const DeviceLink& link) { return link.deviceList(); }
void LinkFaces::pickDevice(DeviceLink& link, int index) { link.pickDevice(index); }
// The clock function is moved on to the link rather than copied.
void LinkFaces::setClockNow(DeviceLink& link, std::function<QDateTime()> clock) { link.setClockNow(std::move(clock)); }

void LinkFaces::setCommandStackTop(DeviceLink& link, int16_t top) { link.setCommandStackTop(top); }

}  // namespace qlnf::test
