#pragma once
// The ZigBee page "ZigBee参数配置" and its advanced dialog: the radio's
// parameters shown from the ZigBee variables after a read, edited, checked
// and written back; the link test started. The values live in the device
// state; the page shows them when a read reply reaches it (block_page.h)
// and copies the operator's edits into them on "写入参数", whose block is
// built there and then and pushed with the write: on either transport,
// closing or reopening the page, or editing it again, before the write goes
// out does not change what it sends. On a change of device
// the page closes and its write waits for a read of the device now
// connected.
#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "common/zigbee_parameters.h"
#include "link/block_page.h"
#include "pages/page_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qlnf {

struct WindowContext;
struct WindowEntry;

class Dialogs;

class ZigbeeAdvanceParam : public QDialog {
 public:
  ZigbeeAdvanceParam(Dialogs& dialogs, QWidget* parent);
  QLineEdit* Text1 = nullptr;  // "读时间间隔"
  QLineEdit* Text2 = nullptr;  // "写时间间隔"
  QLineEdit* Text3 = nullptr;  // "最大等待时间"
  QLineEdit* Text4 = nullptr;  // "在线自检时间"
  QLineEdit* Text5 = nullptr;  // hidden: "1" confirmed, "0" otherwise
  QPushButton* Cmd_Ok = nullptr;
  QPushButton* Cmd_Cancel = nullptr;
  void Cmd_Ok_Click();
  void Cmd_Cancel_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void boxChanged(int box, QLineEdit* edit);
  Dialogs& dialogs_;
};

class ZigBee : public PageWindow, public BlockPage {
 public:
  explicit ZigBee(WindowContext& context);
  ~ZigBee() override;

  QComboBox* Combo_zlogic = nullptr;
  QComboBox* Combo_Nettype = nullptr;
  QLineEdit* Text_DNO = nullptr;
  QLineEdit* Text_ChainAddr = nullptr;
  QList<QLineEdit*> txt_AC;
  QList<QLineEdit*> txt_EXPAN;
  QCheckBox* Zigbee_Enable = nullptr;
  QList<QCheckBox*> Check1;
  QPushButton* Cmd_ReadzParam = nullptr;
  QPushButton* Cmd_WritezParam = nullptr;
  QPushButton* Cmd_Advance = nullptr;
  QPushButton* Cmd_TestZigbee = nullptr;
  std::unique_ptr<ZigbeeAdvanceParam> advance;
  // Runs the advanced dialog modal; a test sets what the operator does in it.
  std::function<void(ZigbeeAdvanceParam&)> runAdvanceDialog;

  void Form_Load();
  void Cmd_ReadzParam_Click();
  void Cmd_WritezParam_Click();
  void Cmd_Advance_Click();
  void Cmd_TestZigbee_Click();
  void ShowZigbeeParam();
  void showPage();

  // ---- BlockPage
  std::optional<QByteArray> writeBlock(Transport transport, int16_t operation) override;
  void readReply(Transport transport, int16_t operation, const QByteArray& reply, const NetRequestWords&) override;
  // Another device, or none: the page closes, and its write buttons stay off
  // until a reply of the device now connected shows its parameters.
  void deviceChanged() override;

 protected:
  void load() override;
  void closed() override;

 private:
  void Text_ChainAddr_Change();
  void Text_DNO_Change();
  void hexBoxChange(QList<QLineEdit*>& boxes, int index);
  void enableControls(bool on);
  QString procedure(const char* name) const;
  // The write's block for `transport` from the ZigBee variables `z`: the
  // parameter block over the serial line, with 8 zero bytes over the
  // network. Nothing when the device number does not fit (logged).
  static std::optional<QByteArray> parameterBlock(const ZigbeeParameters& z, Transport transport);
  // While a transport is chosen and the command stack is full: the
  // subscript error that ends the click in its trap, before it changes
  // anything, as the main window's clicks end (pushCommands).
  void refuseWhenStackFull() const;

  WindowContext& ctx_;
  // The bits of the mask as last read that no channel box stands for.
  uint32_t extraMaskBits_ = 0;
  // The page shows parameters a reply brought since it was loaded, closed
  // or told of a change of device.
  bool parametersShown_ = false;
};

WindowEntry makeZigBeePage(WindowContext& context);

}  // namespace qlnf
