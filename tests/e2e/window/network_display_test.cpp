// What the window shows of the network replies built here: the system
// information, and the state buttons the write replies paint.
#include <optional>

#include "common/backcolor.h"
#include "common/bytes.h"
#include "common/device_state.h"
#include "e2e/window/network_window_fixture.h"
#include "link/net_request_words.h"
#include "link/station_port.h"
#include "sim/device_model.h"
#include "support/fake_udp_socket.h"
#include "support/link_faces.h"

namespace qlnf::test {
namespace {

constexpr std::array<uint8_t, 4> kDevice{127, 0, 0, 2};

class NetworkDisplayTest : public NetworkWindowTest {
 protected:
  void SetUp() override {
    NetworkWindowTest::SetUp();
    announce(kDevice);
    pick(0);
  }
  QByteArray reply(uint8_t head, int32_t sequence, const QByteArray& data = {}) {
    QByteArray d(12, '\0');
    put8(d, 0, head);
    put16(d, 6, static_cast<uint16_t>(sequence));
    return d + data;
  }
  // The device answers a read or a write of these words, sent on the link's
  // socket as the latest of its kind.
  void answerRead(int32_t service, int32_t item, const QByteArray& data) {
    const std::optional<int32_t> sequence = LinkFaces::station(f().link()).sendStationRead({service, item, 0});
    ASSERT_TRUE(sequence);
    readWrite().deliver(reply(0x4C, *sequence, data), address(kDevice), 5000);
  }
  void answerWrite(int32_t service, int32_t item) {
    const std::optional<int32_t> sequence = LinkFaces::station(f().link()).sendStationWrite({service, item, 0}, {});
    ASSERT_TRUE(sequence);
    readWrite().deliver(reply(0x4D, *sequence), address(kDevice), 5000);
  }
};

TEST_F(NetworkDisplayTest, SystemInformationReplyShowsTheDevice) {
  sim::DeviceModel hol8a00;  // type 0x20
  hol8a00.sysInfo.serialNumber = 1234;
  hol8a00.sysInfo.moduleAddress = 7;
  answerRead(10003, 1, hol8a00.netSystemInfoRecord());
  EXPECT_EQ(device.ModelName, QStringLiteral("HOL8A00"));
  EXPECT_EQ(device.AiMaxIndex, 5);
  EXPECT_EQ(f().lblNUM->text(), QStringLiteral("193202405201234"));
  EXPECT_EQ(f().txtModuleAddr->text(), QStringLiteral("7"));
  EXPECT_EQ(f().Text2->text(), QStringLiteral("取系统信息成功"));
}

TEST_F(NetworkDisplayTest, WriteRepliesPaintTheStateButtons) {
  const QColor green(0, 255, 0), grey(192, 192, 192), aqDqOff(212, 208, 200);
  f().ApplyModelLayout(QStringLiteral("HOL8A00"), 6, 2, 10, 23, 8, 3, 193, 2, QStringLiteral("F7"));

  // The DO buttons from the output table, as the write sent it.
  device.DoStates[0] = 1;
  device.DoStates[1] = 0;
  device.DoStates[22] = 1;
  device.DoStates[23] = 1;  // beyond the outputs: an input's button, not painted here
  setBackColor(f().ComdIO[23], Qt::white);
  answerWrite(10003, 14);
  EXPECT_EQ(f().Text2->text(), QStringLiteral("写DO值成功"));
  EXPECT_EQ(backColor(f().ComdIO[0]), green);
  EXPECT_EQ(backColor(f().ComdIO[1]), grey);
  EXPECT_EQ(backColor(f().ComdIO[22]), green);
  EXPECT_EQ(backColor(f().ComdIO[23]), QColor(Qt::white));

  // The AQ-as-DQ buttons: 1 on, 0 off, anything else as it was.
  setBackColor(f().cmdDQ3[1], Qt::white);
  device.AqDqStates = {1, 2};
  answerWrite(10003, 21);
  EXPECT_EQ(backColor(f().cmdDQ3[0]), green);
  EXPECT_EQ(backColor(f().cmdDQ3[1]), QColor(Qt::white));
  device.AqDqStates = {0, 0};
  answerWrite(10003, 21);
  EXPECT_EQ(backColor(f().cmdDQ3[0]), aqDqOff);
  EXPECT_EQ(backColor(f().cmdDQ3[1]), aqDqOff);

  // The run button shows what the request asked for, whatever it showed; a
  // reply with no run request outstanding shows nothing.
  for (const auto& [sent, colour] : {std::pair{1, green}, std::pair{0, grey}, std::pair{-1, green}}) {
    if (sent < 0) setBackColor(f().bt_RunStop, green);
    device.RunStopSent = static_cast<int16_t>(sent);
    answerWrite(10003, 25);
    EXPECT_EQ(f().Text2->text(), QStringLiteral("启动成功"));
    EXPECT_EQ(backColor(f().bt_RunStop), colour);
  }
}

}  // namespace
}  // namespace qlnf::test
