#pragma once
// The device's network identity: "修改MAC" writes the six MAC bytes, with
// "自动MAC" after building them from the model's MAC byte, the production
// date and the series, so that each device of a model gets an address of
// its own; "下载网关信息" writes the gateway and the subnet mask. Both check
// the boxes first, so that a write never fails on a box the device could
// not take.
#include <QString>

namespace qlnf {

struct BasicFrame;
struct ProductionFrame;
struct EthernetFrame;
struct PanelServices;

class MacGatewayPanel {
 public:
  MacGatewayPanel(BasicFrame& basic, ProductionFrame& production, EthernetFrame& ethernet,
                  const PanelServices& services)
      : basic_(basic), production_(production), ethernet_(ethernet), s_(services) {}

  void bt_MAC_Click();
  void bt_NetGate_Click();

 private:
  // The automatic address into the boxes: 00, the model's byte, the year of
  // the century, the month with bits 8-11 of the series above it, the day
  // with bits 12-14 above it, the low byte of the series.
  void fillAutomaticAddress();

  BasicFrame& basic_;
  ProductionFrame& production_;
  EthernetFrame& ethernet_;
  const PanelServices& s_;
};

}  // namespace qlnf
