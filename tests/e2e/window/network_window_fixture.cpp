// The network window fixture's set-up: it alone sets the link's clock.
#include "e2e/window/network_window_fixture.h"

#include "common/bytes.h"
#include "link/link_test_access.h"
#include "support/fake_udp_socket.h"
#include "support/log_files.h"

namespace qlnf::test {

void NetworkWindowTest::SetUp() {
  removeLogs();
  Form1& f = open();
  LinkTestAccess::setClockNow(f.link(), [this] { return now; });
  f.optComm[1]->setChecked(true);
  f.StartRun_Click();
}

QByteArray NetworkWindowTest::announcement(const std::array<uint8_t, 4>& ip, uint16_t port,
                                           const QByteArray& deviceId, const QByteArray& pdTag) {
  QByteArray a(91, '\0');
  put8(a, 0, 4);
  putBytes(a, 8, deviceId.left(32));
  putBytes(a, 40, pdTag.left(32));
  for (int k = 0; k < 4; ++k) put8(a, 72 + k, ip[k]);
  put16(a, 87, port);
  return a;
}


void NetworkWindowTest::announce(const std::array<uint8_t, 4>& ip, uint16_t port, const QByteArray& pdTag) {
  discovery().deliver(announcement(ip, port, "0193202405201234", pdTag), address(ip), port);
}

}  // namespace qlnf::test
