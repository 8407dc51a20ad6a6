/*
 * Sets the fakes and the device state directly, without the window, and gives the same 300 ms pace
 * to both the link and Timer1.
 */
#include "support/poll_ready.h"

#include "common/device_state.h"
#include "link/device_link.h"
#include "support/fake_platform.h"
#include "support/fake_serial_port.h"
#include "support/fake_timer.h"
#include "support/link_parts.h"

namespace qlnf::test {

void readyToPoll(const FakePlatform::LinkParts& parts, DeviceState& device, DeviceLink& link) {
  parts.Comm1->setPortNumber(1);
  parts.Comm1->open();
  // The highest indexes, so 7 means eight AI channels and 3 means four AQ channels.
  device.AiMaxIndex = 7;
  device.AqMaxIndex = 3;
  link.setPollPace(300);
  parts.Timer1->setInterval(300);
  parts.Timer1->setEnabled(true);
}

}  // namespace qlnf::test
