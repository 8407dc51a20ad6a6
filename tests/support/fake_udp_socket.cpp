/*
 * When failBind is set, binding fails with the scripted error and the local port stays as it was.
 */
#include "support/fake_udp_socket.h"

namespace qlnf::test {

bool FakeUdpSocket::bind(quint16 port) {
  if (failBind) {
    errNo_ = failErrorNumber;
    errText_ = failErrorText;
    return false;
  }
  bound_ = true;
  local_ = port;
  return true;
}

}  // namespace qlnf::test
