#pragma once
// The device's network identity: "修改MAC" writes the six MAC bytes, with
// "自动MAC" after building them from the model's MAC byte, the production
// date and the series, so that each device of a model gets an address of
// its own; "下载网关信息" writes the gateway and the subnet mask. Both check
// the boxes first, so that a write never fails on a box the device could
// not take.
#include <QString>
#include <array>
#include <optional>

namespace qlnf {

struct BasicFrame;
struct RefusedDownloadValue;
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
  // The MAC box bt_MAC_Click would refuse (or, with "自动MAC", the series
  // the address cannot be built from), as a download names it; none when
  // the write would go out.
  std::optional<RefusedDownloadValue> refusedMac() const;

 private:
  // The automatic address as fillAutomaticAddress puts it into the boxes:
  // the bytes of the date (and the model), then the series over them, which
  // raises for a series above one byte that is no number.
  std::array<QString, 6> datePartOfAddress() const;
  void putSeriesIntoAddress(std::array<QString, 6>& mac) const;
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
