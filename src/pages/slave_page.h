#pragma once
// The slave-device table page "从设备基本信息": up to 16 rows of a slave's
// address, type, communication format, scan period and scan function
// number, read one reply per row and written one marked row per command.
// "写入" builds each marked row's record at the click and queues it with its
// command, so what goes out is what the click saw, whatever the window
// shows or has become by then (closed, opened again, refilled). The page
// reads the replies of its reads (block_page.h) and hears when its writes
// went out, were dropped unsent, or the device changed; the main window's
// "查看从设备" queues the reads, arms and holds the page through its control
// and opens it through its registry entry.
#include <QList>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "common/slave_page_control.h"
#include "common/window_registry.h"
#include "link/block_page.h"
#include "pages/page_window.h"
#include "pages/shown_device.h"
#include "pages/slave_rows.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qlnf {

struct WindowContext;

class Timer;

class SlaveInfoForm : public PageWindow, public BlockPage, public SlavePageControl {
 public:
  explicit SlaveInfoForm(WindowContext& context);
  ~SlaveInfoForm() override;

  // ---- controls, row i at index i
  QList<QLabel*> Label6;
  QList<QLineEdit*> txtAddr;
  QList<QComboBox*> ComboSlave;
  QList<QComboBox*> ComboCommType;
  QList<QLineEdit*> txtScanTime;
  QList<QLineEdit*> txtScanNo;
  QPushButton* Command1 = nullptr;  // "写入"
  QPushButton* Command2 = nullptr;  // "退出"
  // The read watchdog: no reply within its interval leaves the page.
  std::unique_ptr<Timer> CheckTimer;

  // ---- state
  std::array<bool, kSlaveRowsMax> SlaveRowChanged{};
  int16_t iHandle = -1;

  // ---- handlers
  void Form_Load();
  void MarkRowChanged(int row);
  void Command1_Click();
  void Command2_Click();
  void CheckTimer_Timer();
  void Form_Unload();

  // ---- what the main window's "查看从设备" does with the page
  // The watchdog armed with `ms`: a read sequence of the device's rows (over
  // the network all 16) has been queued and begins.
  void startReading(int ms);
  void showPage();

  // ---- SlavePageControl
  void startCheckTimer(int ms) override { startReading(ms); }
  void enableWriteButton(bool on) override;
  void enablePage(bool on) override { setEnabled(on); }

  // True while a read sequence runs (the page waits for its end).
  bool reading() const { return reading_; }
  // The check of the read sequence's end, run on its own timer; a test
  // calls it instead of waiting.
  void settleTimer_Timer();

  // ---- BlockPage
  // Only a row write pushed without its block asks here; the rows' blocks
  // travel with their commands, so it finds nothing to send.
  std::optional<QByteArray> writeBlock(Transport transport, int16_t operation) override;
  // A row write went out (the page usable again, the write waiting for its
  // reply), or one pushed without a block sent nothing (the step ends).
  void afterWrite(Transport transport, int16_t operation) override;
  // The clicked row writes still queued were dropped unsent: the rows still
  // shown as clicked are marked changed again and the page is usable.
  void writesDropped() override;
  // Another device, or none: the window closes as the operator's close
  // does (rows emptied, marks cleared), and "写入" sends nothing until a row
  // of the device now connected has been shown whole (a row whose format the
  // list cannot show does not count).
  void deviceChanged() override;
  void readReply(Transport transport, int16_t operation, const QByteArray& reply,
                 const NetRequestWords& answered) override;

 protected:
  void load() override;
  void closed() override;

 private:
  int rowCount() const;
  SlaveRowTexts rowTexts(int row) const;
  // An edit of row `row`'s box: marks the row unless the program itself
  // is writing into the box.
  void rowEdited(int row);
  void fillRow(int row, const SlaveInfoRecord& record);
  void emptyRows(bool clearMarks);
  void paintLabels();
  void endReading();
  void enableMainWindow();
  // The record of row `row` as its boxes hold it now; a row that cannot be
  // encoded is named in the status line and logged under `procedure`.
  std::optional<QByteArray> rowBlock(int row, const QString& procedure);
  // "写入" works again once no clicked row write waits, when a row is marked.
  void enableWriteIfMarked();

  WindowContext& ctx_;
  // The program is writing into the boxes: no edit of the operator's.
  bool filling_ = false;
  bool reading_ = false;
  int lastReadRow_ = kSlaveRowsMax - 1;
  int quietSettleTicks_ = 0;
  std::unique_ptr<Timer> settle_;
  std::array<std::optional<uint16_t>, kSlaveRowsMax> readType_{};
  std::array<bool, kSlaveRowsMax> filled_{};
  // A row write queued by "写入" and not gone out yet. `shown`: the row still
  // shows what the click took (the window has not been emptied since).
  struct QueuedRow {
    int row = 0;
    bool shown = true;
  };
  // In the order the stack runs them, the next one last: the click pushes
  // its rows highest first, and no other command of the page goes between.
  std::vector<QueuedRow> queuedRows_;
  // A row write pushed without its block asked writeBlock, which sent
  // nothing: the command does not wait.
  bool sentNothing_ = false;
  // Whose rows the table last showed.
  ShownDevice device_;
};

// The page, built hidden and attached to the link: the registry's entry,
// which keeps it, and the control the page buttons are handed.
struct SlavePage {
  WindowEntry entry;
  std::shared_ptr<SlavePageControl> control;
};
SlavePage makeSlavePage(WindowContext& context);

}  // namespace qlnf
