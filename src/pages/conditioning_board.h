#pragma once
// The conditioning-board page "电力监控调理板校准": calibrates the board of a
// type-23 device item by item, watches its present values, reads and
// writes its whole calibration table and its standards, and exports what
// it shows to two text files. Serial only. The page object lives as long as
// the main window; its window is loaded when it is opened (or when a reply
// needs it) and discarded when it is closed, while the three indexes stay.
// A table or standard pair written takes the boxes as they are at the click
// and the command carries that block, so closing or reopening the window
// before it goes out does not change what it sends. On a change of device
// the window closes, a calibration stops, and a write whose boxes had shown
// the device before waits for a read of the device now connected.
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>

#include "link/block_page.h"
#include "pages/shown_device.h"
#include "pages/page_window.h"
#include "platform/atomic_file.h"

namespace qlnf {

struct WindowContext;
struct WindowEntry;

class Timer;

// The window's controls, by their names on the page, built in its load
// step; the window is deleted once closed.
class Form_ELAdjust : public PageWindow {
 public:
  Form_ELAdjust();

  QList<QLineEdit*> txtAdjust;    // 0..53
  QList<QPushButton*> btCmd;      // 0..53, "启动" / "停并写"
  QList<QLineEdit*> txtRTValue;   // 0..26
  QList<QPushButton*> btReadRT;   // 0..26, "监控" / "停并监控"
  QList<QLineEdit*> txtBD;        // 0..29, pair k: 2k zero, 2k + 1 full scale
  QList<QPushButton*> btWriteBD;  // 0..14, "设置标定"
  QLineEdit* txtSerialNo = nullptr;
  QPushButton* btReadAll = nullptr;
  QPushButton* btWriteAll = nullptr;
  QPushButton* btLoadOut = nullptr;
  QPushButton* btWatchOut = nullptr;

  // Runs when the operator (or the main window) closes the window.
  std::function<void()> onClose;

 protected:
  void load() override;
  void closed() override;
};

class ConditioningBoard : public BlockPage {
 public:
  explicit ConditioningBoard(WindowContext& context);
  ~ConditioningBoard() override;
  ConditioningBoard(const ConditioningBoard&) = delete;
  ConditioningBoard& operator=(const ConditioningBoard&) = delete;

  // ---- kept while the window comes and goes
  int16_t m_nCulIndex = 0;     // the item last clicked
  int16_t m_nCulValIndex = 0;  // the watched value last clicked
  int16_t m_nCulBDIndex = 0;   // the standard pair last clicked

  // The replies of 82, 88, 86 and 84, from the whole frame.
  void OnReadAdjust(const QByteArray& frame);
  void OnReadBD(const QByteArray& frame);
  void OnReadRT(const QByteArray& frame);
  void OnReadAdjustAll(const QByteArray& frame);
  // The payloads of 87 (standard pair `pair`) and 85 from the boxes as they
  // are; nullopt when a box did not convert (the page's message was shown)
  // or the window is not loaded.
  std::optional<QByteArray> OnWriteBD(int32_t pair);
  std::optional<QByteArray> OnWritedjustAll();

  // ---- block-page seam
  std::optional<QByteArray> writeBlock(Transport transport, int16_t operation) override;
  void afterWrite(Transport transport, int16_t operation) override;
  void readReply(Transport transport, int16_t operation, const QByteArray& reply, const NetRequestWords&) override;
  // Another device, or none: the calibration and the watch stop, a start or
  // stop held for the device before is dropped, and the window closes.
  void deviceChanged() override;

  // ---- the window
  void show();                      // loads it first when needed
  void unload();                    // closes it as the operator would
  Form_ELAdjust* form() const { return form_; }  // null while not loaded
  Timer& Timer1() { return *timer1_; }  // calibration poll
  Timer& Timer2() { return *timer2_; }  // watch poll

  // Handlers of the window's controls.
  void btCmd_Click(int16_t index);
  void btReadRT_Click(int16_t index);
  void btWriteBD_Click(int16_t index);
  void btReadAll_Click();
  void btWriteAll_Click();
  void btLoadOut_Click();
  void btWatchOut_Click();
  void Timer1_Timer();
  void Timer2_Timer();

  // How an export puts its bytes into the temporary file (tests make it fail).
  void setExportWriter(WriteTemporary write) { exportWriter_ = std::move(write); }

 private:
  // What the page told the latest present-value request: which watch ran
  // then.
  struct Handout {
    int watchRun = -1;
    int16_t watched = -1;
  };
  // The calibration a running-value read was queued for (item -1: none).
  struct PollItem {
    int16_t item = -1;
    int run = -1;
  };

  Form_ELAdjust& loaded();  // the window, loaded (hidden) when it is not
  void Form_Load();
  void windowClosed();
  bool serial() const;
  bool boardDevice() const;
  // A poll pushes its read only when that read is neither queued nor awaited.
  bool pushPoll(int16_t command, const QString& procedure);
  bool push(int16_t command, const QString& procedure);
  // One of `reads` is queued or awaited.
  bool readPending(std::initializer_list<int16_t> reads) const;
  // Pushes a start or stop of `item`, or the write of standard pair `item`:
  // the item travels with the command, so that a later click does not
  // change what it sends.
  bool pushItemCommand(int16_t command, int16_t item, const QString& procedure);
  // A full stack: the subscript error that ends a click in its trap before
  // it changes anything, as the main window's clicks end (pushCommands).
  void refuseWhenStackFull() const;
  void showUnreadable();
  // Over the network the board is not served: the click says so on the
  // status line (its captions still change as over the serial line).
  void tellSerialOnly();
  // Asks for the file, then writes `contents` into it; true once written.
  bool exportFile(const QString& procedure, const QString& serialNo, const std::function<QByteArray()>& contents);

  WindowContext& context_;
  QPointer<Form_ELAdjust> form_;
  std::unique_ptr<Timer> timer1_;
  std::unique_ptr<Timer> timer2_;
  // The running calibration and watch: their index (-1: none) and a number
  // that changes with every start and stop.
  int16_t calibrating_ = -1;
  int16_t watching_ = -1;
  int calibrationRun_ = 0;
  int watchRun_ = 0;
  Handout handout_;
  PollItem pollItem_;
  // A start clicked while the stop of the item before was still queued: it
  // is pushed once that stop has gone out (-1: none).
  int16_t deferredStart_ = -1;
  // A stop clicked while its own start was still queued: it is pushed once
  // that start has gone out, so the board is not left calibrating (-1: none).
  // The calibration poll runs while one is held.
  int16_t deferredStop_ = -1;
  bool writeSent_ = true;
  // Whose values a write's boxes show. The calibration items are filled by
  // the table's read (84) and the running value's (82), the standards by
  // theirs (88); a reply of one of them that cannot be shown counts as
  // refused. Boxes that never showed a device take what the operator
  // types, as on a board not read.
  ShownDevice items_;
  ShownDevice standards_;
  WriteTemporary exportWriter_;
  QString exportFolder_;
};

// The page built for the main window's registry ("电力监控").
WindowEntry makeConditioningBoard(WindowContext& context);

}  // namespace qlnf
