#include "pages/conditioning_board.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>

#include "commands/conditioning_operations.h"
#include "common/control_array.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/operator_message.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "common/window_context.h"
#include "common/window_registry.h"
#include "link/device_operation.h"
#include "link/link_control.h"
#include "link/net_request_words.h"
#include "link/page_port.h"
#include "link/window_port.h"
#include "pages/block_page_window.h"
#include "pages/conditioning_board_records.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "records/mirror_line.h"

namespace qlnf {

namespace {

constexpr uint8_t kBoardDeviceType = 23;
constexpr int kBoardPollMs = 500;

const QString kStartCaption = QStringLiteral("启动");
const QString kStopCaption = QStringLiteral("停并写");
const QString kWatchCaption = QStringLiteral("监控");
const QString kStopWatchCaption = QStringLiteral("停并监控");

QString boardProcedure(const char* handler) {
  return QStringLiteral("%1(Form_ELAdjust)").arg(QLatin1String(handler));
}

// Item and standard boxes share one narrow column; a watched value's box
// spans the two columns of its input.
QLineEdit* boardBox(QWidget* parent, int width = 0) {
  auto* box = new QLineEdit(parent);
  if (width > 0) box->setFixedWidth(width);
  return box;
}

constexpr int kBoardColumnWidth = 52;

QPushButton* boardButton(const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setAutoDefault(false);
  return button;
}

QStringList textsOf(const QList<QLineEdit*>& boxes) {
  QStringList texts;
  for (const QLineEdit* box : boxes) texts << box->text();
  return texts;
}

void setTexts(const QList<QLineEdit*>& boxes, const QStringList& texts) {
  for (qsizetype i = 0; i < boxes.size() && i < texts.size(); ++i)
    if (boxes[i]->text() != texts[i]) boxes[i]->setText(texts[i]);
}

}  // namespace

// ---------------------------------------------------------------- the window

Form_ELAdjust::Form_ELAdjust() : PageWindow(QStringLiteral("电力监控调理板校准"), kFixedPageFlags) {
  setObjectName(QStringLiteral("Form_ELAdjust"));
  setAttribute(Qt::WA_DeleteOnClose);
}

void Form_ELAdjust::load() {
  for (int i = 0; i < kBoardItems; ++i) {
    txtAdjust << boardBox(this, kBoardColumnWidth);
    btCmd << boardButton(kStartCaption, this);
    btCmd.back()->setFixedWidth(kBoardColumnWidth);
  }
  for (int i = 0; i < kBoardWatched; ++i) {
    txtRTValue << boardBox(this);
    btReadRT << boardButton(kWatchCaption, this);
  }
  for (int i = 0; i < kBoardStandards; ++i) txtBD << boardBox(this, kBoardColumnWidth);
  for (int k = 0; k < kBoardPairs; ++k) btWriteBD << boardButton(QStringLiteral("设置标定"), this);

  auto* all = new QGridLayout(&content());
  // The three phases' voltage and current groups on the left, each item
  // with its standard below it and each input's pair and watched value under
  // its two columns; the power-factor groups on the right.
  for (int g = 0; g < 6; ++g) {
    auto* group = new QGroupBox(itemGroupCaption(g), this);
    auto* grid = new QGridLayout(group);
    const bool inputs = g < 3;
    const int columns = inputs ? 10 : 8;
    const int firstItem = inputs ? 10 * g : kBoardShortItems + 8 * (g - 3);
    const int firstWatched = inputs ? 5 * g : 15 + 4 * (g - 3);
    for (int c = 0; c < columns; ++c) {
      const int item = firstItem + c;
      grid->addWidget(new QLabel(itemColumnCaption(item), group), 0, c);
      txtAdjust[item]->setParent(group);
      btCmd[item]->setParent(group);
      grid->addWidget(txtAdjust[item], 1, c);
      grid->addWidget(btCmd[item], 2, c);
      int row = 3;
      if (inputs) {
        txtBD[10 * g + c]->setParent(group);
        grid->addWidget(txtBD[10 * g + c], row++, c);
        if (c % 2 == 0) {
          QPushButton* pair = btWriteBD[5 * g + c / 2];
          pair->setParent(group);
          grid->addWidget(pair, row, c, 1, 2);
        }
        ++row;
      }
      if (c % 2 == 0) {
        const int w = firstWatched + c / 2;
        txtRTValue[w]->setParent(group);
        btReadRT[w]->setParent(group);
        grid->addWidget(txtRTValue[w], row, c, 1, 2);
        grid->addWidget(btReadRT[w], row + 1, c, 1, 2);
      }
    }
    grid->setRowStretch(grid->rowCount(), 1);
    all->addWidget(group, g % 3, inputs ? 0 : 1, 1, inputs ? 1 : 2);
  }
  auto* bottom = new QGridLayout;
  txtSerialNo = new QLineEdit(this);
  btReadAll = boardButton(QStringLiteral("读所有校准值"), this);
  btWriteAll = boardButton(QStringLiteral("写所有校准值"), this);
  btLoadOut = boardButton(QStringLiteral("导出零点满度"), this);
  btWatchOut = boardButton(QStringLiteral("导出监控数据"), this);
  bottom->addWidget(new QLabel(QStringLiteral("序列号"), this), 0, 0);
  bottom->addWidget(txtSerialNo, 0, 1, 1, 3);
  bottom->addWidget(btReadAll, 1, 0);
  bottom->addWidget(btWriteAll, 1, 1);
  bottom->addWidget(btLoadOut, 1, 2);
  bottom->addWidget(btWatchOut, 1, 3);
  all->addLayout(bottom, 3, 1, 1, 2, Qt::AlignRight | Qt::AlignBottom);
}

void Form_ELAdjust::closed() {
  if (onClose) onClose();
}

// ---------------------------------------------------------------- the page

ConditioningBoard::ConditioningBoard(WindowContext& context)
    : context_(context), timer1_(context.platform.createTimer()), timer2_(context.platform.createTimer()) {
  timer1_->onTick = [this] { Timer1_Timer(); };
  timer2_->onTick = [this] { Timer2_Timer(); };
  // The present-value read asks the page when it builds its request, and
  // the page notes which watch ran then, so that a present value is shown
  // only for the watch its request belonged to. (A start or stop carries
  // its item with it on the stack.)
  context_.link.window().provide<ConditioningSelection>([this] {
    handout_ = {watching_ >= 0 ? watchRun_ : -1, m_nCulValIndex};
    return ConditioningSelection{m_nCulValIndex};
  });
  context_.link.attachPage(PageId::Conditioning, this);
}

ConditioningBoard::~ConditioningBoard() {
  context_.link.detachPage(PageId::Conditioning);
  context_.link.window().provide<ConditioningSelection>([] { return ConditioningSelection{}; });
  if (form_) {
    form_->onClose = nullptr;
    delete form_.data();
  }
}

bool ConditioningBoard::serial() const { return context_.transport.serial; }

bool ConditioningBoard::boardDevice() const { return context_.device.SysInfo.DeviceTypeCode == kBoardDeviceType; }

bool ConditioningBoard::push(int16_t command, const QString& procedure) {
  return context_.link.pushCommand(command, procedure);
}

bool ConditioningBoard::pushPoll(int16_t command, const QString& procedure) {
  if (!serial()) return false;
  PagePort& link = context_.link;
  if (link.commandQueued(command) || link.pendingReplyCode() == command) return false;
  return push(command, procedure);
}

bool ConditioningBoard::readPending(std::initializer_list<int16_t> reads) const {
  const PagePort& link = context_.link;
  return std::any_of(reads.begin(), reads.end(),
                     [&](int16_t read) { return link.commandQueued(read) || link.requestAwaited(read); });
}

bool ConditioningBoard::pushItemCommand(int16_t command, int16_t item, const QString& procedure) {
  return context_.link.pushCommand(command, item, procedure);
}

void ConditioningBoard::refuseWhenStackFull() const {
  if (context_.linkControl.commandStackFull()) throw TrappedError::subscript();
}

Form_ELAdjust& ConditioningBoard::loaded() {
  if (!form_) {
    form_ = new Form_ELAdjust;
    Form_ELAdjust& f = *form_;
    f.loadWindow();
    f.onClose = [this] { windowClosed(); };
    for (int i = 0; i < kBoardItems; ++i)
      QObject::connect(f.btCmd[i], &QPushButton::clicked, &f, [this, i] { btCmd_Click(static_cast<int16_t>(i)); });
    for (int i = 0; i < kBoardWatched; ++i)
      QObject::connect(f.btReadRT[i], &QPushButton::clicked, &f,
                       [this, i] { btReadRT_Click(static_cast<int16_t>(i)); });
    for (int k = 0; k < kBoardPairs; ++k)
      QObject::connect(f.btWriteBD[k], &QPushButton::clicked, &f,
                       [this, k] { btWriteBD_Click(static_cast<int16_t>(k)); });
    QObject::connect(f.btReadAll, &QPushButton::clicked, &f, [this] { btReadAll_Click(); });
    QObject::connect(f.btWriteAll, &QPushButton::clicked, &f, [this] { btWriteAll_Click(); });
    QObject::connect(f.btLoadOut, &QPushButton::clicked, &f, [this] { btLoadOut_Click(); });
    QObject::connect(f.btWatchOut, &QPushButton::clicked, &f, [this] { btWatchOut_Click(); });
    Form_Load();
  }
  return *form_;
}

void ConditioningBoard::show() {
  Form_ELAdjust& f = loaded();
  f.show();
  f.raise();
  f.activateWindow();
}

void ConditioningBoard::unload() {
  if (form_) form_->close();
}

void ConditioningBoard::Form_Load() {
  trapErrors(boardProcedure("Form_Load"), [&] {
    const bool board = boardDevice();
    if (board && serial()) push(88, boardProcedure("Form_Load"));
    for (QLineEdit* box : form_->txtBD) box->setEnabled(board);
    for (QPushButton* button : form_->btWriteBD) button->setEnabled(board);
  });
}

void ConditioningBoard::windowClosed() {
  // The closed window goes once its close has ended; from here on the page
  // counts as not loaded.
  form_ = nullptr;
  // A stop the operator clicked still goes out once its start has.
  timer1_->setEnabled(deferredStop_ >= 0);
  timer2_->setEnabled(false);
  // What ran belonged to the window: its late replies show nowhere.
  if (calibrating_ >= 0) ++calibrationRun_;
  if (watching_ >= 0) ++watchRun_;
  calibrating_ = -1;
  watching_ = -1;
  deferredStart_ = -1;
}

// ---------------------------------------------------------------- calibration and watch

void ConditioningBoard::btCmd_Click(int16_t index) {
  const QString procedure = boardProcedure("btCmd_Click");
  trapErrors(procedure, [&] {
    Form_ELAdjust& f = loaded();
    QPushButton* button = controlAt(f.btCmd, index);
    const bool starting = button->text() == kStartCaption;
    // A start or stop queued now, or held until the command before it has
    // gone out, needs room on the stack; only dropping a start that never
    // went out does not.
    if (serial() && (starting || deferredStart_ != index)) refuseWhenStackFull();
    m_nCulIndex = index;
    tellSerialOnly();
    if (starting) {
      // The stop of the item before, still queued, would run after a start
      // pushed now (the stack runs the last pushed first) and the board,
      // which calibrates one item at a time, would not store that item:
      // the start waits for the calibration poll to find the stop gone.
      if (serial() && (context_.link.commandQueued(83) || deferredStop_ >= 0)) {
        deferredStart_ = index;
      } else if (serial() && !pushItemCommand(81, index, procedure)) {
        return;
      }
      timer1_->setInterval(kBoardPollMs);
      timer1_->setEnabled(true);
      for (QPushButton* b : f.btCmd) b->setEnabled(false);
      button->setEnabled(true);
      button->setText(kStopCaption);
      calibrating_ = index;
    } else {
      // A start that never went out leaves nothing to stop or store; one
      // still on the stack would run after a stop pushed now (the stack runs
      // the last pushed first) and leave the board calibrating.
      bool stopLater = false;
      if (deferredStart_ == index) {
        deferredStart_ = -1;
      } else if (serial() && context_.link.commandQueued(81, index)) {
        deferredStop_ = index;
        stopLater = true;
      } else if (serial() && !pushItemCommand(83, index, procedure)) {
        return;
      }
      // A stop held for an earlier item still needs the poll to go out.
      timer1_->setEnabled(stopLater || deferredStop_ >= 0);
      for (QPushButton* b : f.btCmd) b->setEnabled(true);
      button->setText(kStartCaption);
      calibrating_ = -1;
    }
    ++calibrationRun_;
  });
}

void ConditioningBoard::btReadRT_Click(int16_t index) {
  const QString procedure = boardProcedure("btReadRT_Click");
  trapErrors(procedure, [&] {
    Form_ELAdjust& f = loaded();
    QPushButton* button = controlAt(f.btReadRT, index);
    const bool watch = button->text() == kWatchCaption;
    const bool readNeeded = watch && serial() && !context_.link.commandQueued(86);
    if (readNeeded) refuseWhenStackFull();
    m_nCulValIndex = index;
    tellSerialOnly();
    if (watch) {
      if (readNeeded && !push(86, procedure)) return;
      timer2_->setInterval(kBoardPollMs);
      timer2_->setEnabled(true);
      for (QPushButton* b : f.btReadRT) b->setEnabled(b == button);
      button->setText(kStopWatchCaption);
      watching_ = index;
    } else {
      timer2_->setEnabled(false);
      for (QPushButton* b : f.btReadRT) b->setEnabled(true);
      button->setText(kWatchCaption);
      watching_ = -1;
    }
    ++watchRun_;
  });
}

void ConditioningBoard::Timer1_Timer() {
  const QString procedure = boardProcedure("Timer1_Timer");
  if (deferredStop_ >= 0) {
    // The stop waits for its own start to have gone out.
    if (context_.link.commandQueued(81)) return;
    if (!pushItemCommand(83, deferredStop_, procedure)) return;
    deferredStop_ = -1;
    if (deferredStart_ < 0 && calibrating_ < 0) timer1_->setEnabled(false);
    return;
  }
  if (deferredStart_ >= 0) {
    // Nothing calibrates on the board before its start has gone out.
    if (context_.link.commandQueued(83)) return;
    if (pushItemCommand(81, deferredStart_, procedure)) deferredStart_ = -1;
    return;
  }
  // The read belongs to the calibration running now; only one is ever queued
  // or awaited, so one note carries its item to the reply.
  if (pushPoll(82, procedure)) pollItem_ = {calibrating_, calibrationRun_};
}

void ConditioningBoard::Timer2_Timer() { pushPoll(86, boardProcedure("Timer2_Timer")); }

void ConditioningBoard::OnReadAdjust(const QByteArray& frame) {
  if (!serial()) return;
  // Only the calibration the read was queued for, and only while it still
  // runs: a value of another item never lands in this one's box.
  if (pollItem_.item < 0 || pollItem_.item != calibrating_ || pollItem_.run != calibrationRun_) return;
  const auto text = runningValueText(pollItem_.item, frame);
  if (!text) {
    items_.refused();
    return showUnreadable();
  }
  QLineEdit* box = controlAt(loaded().txtAdjust, pollItem_.item);
  if (box->text() != *text) box->setText(*text);
  items_.shown();
}

void ConditioningBoard::OnReadRT(const QByteArray& frame) {
  if (!serial()) return;
  if (watching_ < 0 || handout_.watchRun != watchRun_ || handout_.watched != watching_) return;
  const auto text = presentValueText(frame);
  if (!text) return showUnreadable();
  QLineEdit* box = controlAt(loaded().txtRTValue, watching_);
  if (box->text() != *text) box->setText(*text);
}

// ---------------------------------------------------------------- tables and standards

void ConditioningBoard::btReadAll_Click() {
  trapErrors(boardProcedure("btReadAll_Click"), [&] {
    tellSerialOnly();
    if (serial()) push(84, boardProcedure("btReadAll_Click"));
  });
}

void ConditioningBoard::btWriteAll_Click() {
  const QString procedure = boardProcedure("btWriteAll_Click");
  trapErrors(procedure, [&] {
    Form_ELAdjust& f = loaded();
    if (serial() && !pageWriteAllowed(context_, items_.writeWait(readPending({84, 82})), procedure)) return;
    for (const QLineEdit* box : f.txtAdjust) {
      if (trimBlanks(box->text()).isEmpty()) {
        context_.platform.dialogs().messageOk(applicationTitle(), QStringLiteral("存在空值，无法下载"));
        return;
      }
    }
    tellSerialOnly();
    if (!serial()) return;
    // The table as the boxes hold it now goes with the command.
    refuseWhenStackFull();
    const std::optional<QByteArray> table = OnWritedjustAll();
    if (table) context_.link.pushBlockWrite(85, std::nullopt, *table, procedure);
  });
}

void ConditioningBoard::btWriteBD_Click(int16_t index) {
  const QString procedure = boardProcedure("btWriteBD_Click");
  trapErrors(procedure, [&] {
    if (index < 0 || index >= kBoardPairs) throw TrappedError::subscript();
    if (serial()) {
      if (!pageWriteAllowed(context_, standards_.writeWait(readPending({88})), procedure)) return;
      // The pair and its two standards as the boxes hold them now go with
      // the command: another pair clicked, or the window closed, before it
      // goes out does not change what it writes.
      refuseWhenStackFull();
      const std::optional<QByteArray> pair = OnWriteBD(index);
      if (!pair || !context_.link.pushBlockWrite(87, index, *pair, procedure)) return;
    } else if (!pushItemCommand(87, index, procedure)) {
      // The network's command set has no 87: the sequencer says so.
      return;
    }
    m_nCulBDIndex = index;
  });
}

void ConditioningBoard::OnReadAdjustAll(const QByteArray& frame) {
  if (!serial()) return;
  const auto payload = boardPayload(frame, kCalibrationTableFrame);
  const auto items = payload ? decodeCalibrationTable(*payload) : std::nullopt;
  if (!items) {
    items_.refused();
    return showUnreadable();
  }
  setTexts(loaded().txtAdjust, *items);
  items_.shown();
}

void ConditioningBoard::OnReadBD(const QByteArray& frame) {
  if (!serial()) return;
  const auto payload = boardPayload(frame, kStandardTableFrame);
  const auto standards = payload ? decodeStandardTable(*payload) : std::nullopt;
  if (!standards) {
    standards_.refused();
    return showUnreadable();
  }
  setTexts(loaded().txtBD, *standards);
  standards_.shown();
}

std::optional<QByteArray> ConditioningBoard::OnWritedjustAll() {
  // A window that is not loaded holds only empty boxes: nothing of it may
  // overwrite the board.
  if (!serial() || !form_) return std::nullopt;
  auto table = encodeCalibrationTable(textsOf(form_->txtAdjust));
  if (!table)
    context_.platform.dialogs().messageOk(applicationTitle(), QStringLiteral("执行OnWritedjustAll()发送异常"));
  return table;
}

std::optional<QByteArray> ConditioningBoard::OnWriteBD(int32_t k) {
  if (!form_) return std::nullopt;
  const auto text = [&](int box) {
    const QLineEdit* b = form_->txtBD.value(box);
    return b ? b->text() : QString();
  };
  auto pair = k >= 0 && k < kBoardPairs ? encodeStandardPair(k, text(2 * k), text(2 * k + 1)) : std::nullopt;
  if (!pair) context_.platform.dialogs().messageOk(applicationTitle(), QStringLiteral("执行OnWriteBD()发送异常"));
  return pair;
}

void ConditioningBoard::showUnreadable() { context_.setStatus(QStringLiteral("调理板回复长度不符，未能显示")); }

void ConditioningBoard::tellSerialOnly() {
  if (!serial() && context_.setStatus) context_.setStatus(QStringLiteral("电力监控调理板只能通过串口通信"));
}

// ---------------------------------------------------------------- block-page seam

std::optional<QByteArray> ConditioningBoard::writeBlock(Transport transport, int16_t operation) {
  std::optional<QByteArray> block;
  if (transport == Transport::Serial) {
    if (operation == 85) block = OnWritedjustAll();
    // A write pushed without the block of its click: the boxes as they are
    // now, for the pair the command was pushed with (in RequestIndex).
    else if (operation == 87) block = OnWriteBD(context_.link.requestIndex());
  }
  writeSent_ = block.has_value();
  return block;
}

void ConditioningBoard::afterWrite(Transport /*transport*/, int16_t /*operation*/) {
  // A write that sent nothing waits for no reply: the sequence goes on.
  if (!writeSent_) context_.link.completeStep();
  writeSent_ = true;
}

void ConditioningBoard::deviceChanged() {
  // Nothing held for the device before goes to the one now connected: a
  // stop waiting for its start, or a start waiting for a stop, belonged to
  // the calibration there.
  deferredStart_ = -1;
  deferredStop_ = -1;
  timer1_->setEnabled(false);
  timer2_->setEnabled(false);
  items_.deviceChanged();
  standards_.deviceChanged();
  unload();
}

void ConditioningBoard::readReply(Transport transport, int16_t operation, const QByteArray& reply,
                                  const NetRequestWords&) {
  if (transport != Transport::Serial) return;
  switch (operation) {
    case 82: OnReadAdjust(reply); break;
    case 84: OnReadAdjustAll(reply); break;
    case 86: OnReadRT(reply); break;
    case 88: OnReadBD(reply); break;
    default: break;
  }
}

// ---------------------------------------------------------------- exports

// The file is written whole or not at all: the bytes go to a temporary file
// that takes the chosen name only when every byte is in, so a failure
// leaves an earlier export as it was.
bool ConditioningBoard::exportFile(const QString& procedure, const QString& serialNo,
                                   const std::function<QByteArray()>& contents) {
  Dialogs& dialogs = context_.platform.dialogs();
  const QString preset = exportFolder_.isEmpty() ? serialNo : exportFolder_ + QLatin1Char('/') + serialNo;
  const QString name = dialogs.saveFileName(QString(), QString(), preset);
  if (name.isEmpty()) return false;
  exportFolder_ = QFileInfo(name).absolutePath();
  if (QFileInfo::exists(name) &&
      dialogs.messageYesNo(applicationTitle(), QStringLiteral("文件已存在，是否要覆盖？")) != MsgAnswer::Yes)
    return false;
  const AtomicWrite written = writeFileAtomically(name, contents(), ExistingFile::Replace, exportWriter_);
  if (written.result != AtomicWriteResult::Written) {
    appendErrorLog(QStringLiteral("导出文件%1失败：%2").arg(name, written.error), procedure);
    dialogs.messageOk(applicationTitle(), QStringLiteral("导出失败，原文件未改动：%1").arg(written.error));
    return false;
  }
  dialogs.messageOk(applicationTitle(), QStringLiteral("导出成功"));
  return true;
}

void ConditioningBoard::btLoadOut_Click() {
  const QString procedure = boardProcedure("btLoadOut_Click");
  trapErrors(procedure, [&] {
    Form_ELAdjust& f = loaded();
    exportFile(procedure, f.txtSerialNo->text(), [&] {
      const QStringList standards = textsOf(f.txtBD);
      return zeroFullExport(f.txtSerialNo->text(), textsOf(f.txtAdjust), boardDevice() ? &standards : nullptr);
    });
  });
}

void ConditioningBoard::btWatchOut_Click() {
  const QString procedure = boardProcedure("btWatchOut_Click");
  trapErrors(procedure, [&] {
    Form_ELAdjust& f = loaded();
    if (f.txtSerialNo->text().isEmpty()) {
      context_.platform.dialogs().messageOk(applicationTitle(), QStringLiteral("调理板序列号不能为空!"));
      return;
    }
    exportFile(procedure, f.txtSerialNo->text(),
               [&] { return watchExport(f.txtSerialNo->text(), textsOf(f.txtRTValue)); });
  });
}

// ---------------------------------------------------------------- registration

WindowEntry makeConditioningBoard(WindowContext& context) {
  auto page = std::make_shared<ConditioningBoard>(context);
  WindowEntry entry;
  entry.window = page;
  entry.show = [p = page.get()] { p->show(); };
  entry.unload = [p = page.get()] { p->unload(); };
  return entry;
}

}  // namespace qlnf
