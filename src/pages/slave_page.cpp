#include "pages/slave_page.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

#include "common/backcolor.h"
#include "common/device_state.h"
#include "common/errorlog.h"
#include "common/transport_choice.h"
#include "common/trap.h"
#include "common/vberror.h"
#include "link/device_operation.h"
#include "link/net_request_words.h"
#include "link/page_port.h"
#include "link/serial_frame.h"
#include "pages/block_page_window.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/timer.h"

namespace qlnf {

namespace {

const QColor kUnchangedRow(212, 208, 200);
const QColor kChangedRow(0, 255, 0);
constexpr int16_t kSerialSlaveWrite = 33;
constexpr int16_t kNetworkSlaveWrite = 20;
constexpr int16_t kSerialSlaveRead = 32;
constexpr int16_t kNetworkSlaveRead = 19;
// After the last network read has gone out, its reply is given this long.
constexpr int kSlaveSettleMs = 1000;

const QString kDistributeProcedure = QStringLiteral("DistributeSlaveInfo(Form1)");

}  // namespace

SlaveInfoForm::SlaveInfoForm(WindowContext& context)
    : PageWindow(QStringLiteral("从设备基本信息"), Qt::Window), ctx_(context), settle_(context.platform.createTimer()) {
  CheckTimer = context.platform.createTimer();
  CheckTimer->setInterval(5000);
  CheckTimer->onTick = [this] { CheckTimer_Timer(); };
  settle_->setInterval(kSlaveSettleMs);
  settle_->onTick = [this] { settleTimer_Timer(); };
  context.link.attachPage(PageId::SlaveTable, this);
}

SlaveInfoForm::~SlaveInfoForm() { ctx_.link.detachPage(PageId::SlaveTable); }

void SlaveInfoForm::load() {
  auto* grid = new QGridLayout;
  const QStringList captions{QString(),
                             QStringLiteral("设备地址"),
                             QStringLiteral("从设备类型"),
                             QStringLiteral("从设备通信格式"),
                             QStringLiteral("扫描周期"),
                             QStringLiteral("扫描功能号")};
  for (int c = 0; c < captions.size(); ++c) grid->addWidget(new QLabel(captions[c]), 0, c);
  for (int i = 0; i < kSlaveRowsMax; ++i) {
    auto* label = new QLabel(QStringLiteral("号从设备"));
    label->setObjectName(QStringLiteral("Label6_%1").arg(i));
    auto* addr = new QLineEdit;
    auto* type = new QComboBox;
    type->setEditable(true);
    type->setInsertPolicy(QComboBox::NoInsert);
    auto* format = new QComboBox;
    format->setEditable(true);
    format->setInsertPolicy(QComboBox::NoInsert);
    auto* period = new QLineEdit;
    auto* function = new QLineEdit;
    Label6.append(label);
    txtAddr.append(addr);
    ComboSlave.append(type);
    ComboCommType.append(format);
    txtScanTime.append(period);
    txtScanNo.append(function);
    int c = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{label, addr, type, format, period, function})
      grid->addWidget(w, i + 1, c++);
    // Text changes and list selections; typing into a combo's edit field
    // selects nothing and marks nothing.
    for (QLineEdit* box : {addr, period, function})
      connect(box, &QLineEdit::textChanged, this, [this, i] { rowEdited(i); });
    for (QComboBox* box : {type, format})
      connect(box, &QComboBox::currentIndexChanged, this, [this, i] { rowEdited(i); });
  }
  Command1 = new QPushButton(QStringLiteral("写入"));
  Command2 = new QPushButton(QStringLiteral("退出"));
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  auto* layout = new QVBoxLayout(&content());
  layout->addLayout(grid);
  layout->addLayout(buttons);
  Form_Load();
}

void SlaveInfoForm::Form_Load() {
  // The load step builds the controls and comes back here.
  if (!windowLoaded()) return loadWindow();
  iHandle = -1;
  filling_ = true;
  for (int i = 0; i < kSlaveRowsMax; ++i) {
    SlaveRowChanged[static_cast<size_t>(i)] = false;
    Label6[i]->setText(QString::number(i) + QStringLiteral("号从设备"));
    setBackColor(Label6[i], kUnchangedRow);
    ComboSlave[i]->clear();
    ComboSlave[i]->addItems(listedSlaveTypes());
    ComboSlave[i]->setCurrentIndex(-1);
    ComboCommType[i]->clear();
    ComboCommType[i]->addItems(kSlaveFormats);
    ComboCommType[i]->setCurrentIndex(-1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtAddr[i], ComboSlave[i], ComboCommType[i], txtScanTime[i], txtScanNo[i]})
      w->setEnabled(false);
  }
  filling_ = false;
  Command1->setEnabled(false);
}

int SlaveInfoForm::rowCount() const { return slaveRowCount(ctx_.device.SysInfo.DeviceTypeCode); }

void SlaveInfoForm::rowEdited(int row) {
  if (filling_) return;
  MarkRowChanged(row);
}

void SlaveInfoForm::MarkRowChanged(int row) {
  SlaveRowChanged[static_cast<size_t>(row)] = true;
  enableWriteIfMarked();
  setBackColor(Label6[row], kChangedRow);
}

void SlaveInfoForm::paintLabels() {
  for (int i = 0; i < kSlaveRowsMax; ++i)
    if (!SlaveRowChanged[static_cast<size_t>(i)]) setBackColor(Label6[i], kUnchangedRow);
}

SlaveRowTexts SlaveInfoForm::rowTexts(int row) const {
  return {txtAddr[row]->text(), ComboCommType[row]->currentIndex(), ComboSlave[row]->currentText(),
          txtScanTime[row]->text(), txtScanNo[row]->text()};
}

// ---------------------------------------------------------------- reading

void SlaveInfoForm::startReading(int ms) {
  reading_ = true;
  quietSettleTicks_ = 0;
  lastReadRow_ = ctx_.transport.serial ? rowCount() - 1 : kSlaveRowsMax - 1;
  CheckTimer->setInterval(ms);
  CheckTimer->setEnabled(true);
  settle_->setEnabled(true);
}

void SlaveInfoForm::endReading() {
  reading_ = false;
  settle_->setEnabled(false);
  setEnabled(true);
  // Rows the read left as the operator typed them (a filled row is not
  // filled again) are still to be written.
  enableWriteIfMarked();
}

void SlaveInfoForm::settleTimer_Timer() {
  if (!reading_) {
    settle_->setEnabled(false);
    return;
  }
  if (ctx_.transport.serial) {
    // The last read is out and its reply is in or timed out.
    if (!ctx_.link.commandQueued(kSerialSlaveRead) && ctx_.link.pendingReplyCode() != kSerialSlaveRead) endReading();
  } else if (!ctx_.link.commandQueued(kNetworkSlaveRead)) {
    // The network reads wait for nothing: the last one's reply gets a tick.
    if (++quietSettleTicks_ > 1) endReading();
  }
}

void SlaveInfoForm::readReply(Transport transport, int16_t, const QByteArray& reply,
                              const NetRequestWords& answered) {
  // A reply loads the window hidden when it was not loaded.
  loadWindow();
  trapErrors(kDistributeProcedure, [&] {
    const bool serial = transport == Transport::Serial;
    if (serial ? reply.size() != kSlaveSerialReplyLength : reply.size() < kSlaveDatagramLength) {
      appendErrorLog(QStringLiteral("从设备信息应答长度为%1字节，未使用").arg(reply.size()), kDistributeProcedure);
      ctx_.setStatus(replyTooShortText());
      device_.refused();
      return;
    }
    // A serial reply after its time-out answers a read nobody waits for.
    if (serial && !ctx_.link.replyExpected()) {
      appendErrorLog(QStringLiteral("超时后到达的从设备信息应答，未使用"), kDistributeProcedure);
      return;
    }
    CheckTimer->setEnabled(false);
    CheckTimer->setInterval(0);
    // Serial reads wait for their reply, so the latest one is answered; the
    // network reads go out one per tick without waiting, and a reply names
    // its request only through the words the link kept for its number.
    const int32_t index = serial ? ctx_.link.requestIndex() - 1 : answered.index;
    if (!reading_) {
      appendErrorLog(QStringLiteral("从设备页未在读取，应答未使用"), kDistributeProcedure);
      return;
    }
    const std::optional<int> row = slaveReplyRow(transport, index, rowCount());
    const std::optional<SlaveInfoRecord> record = decodeSlaveInfoRecord(reply, serial ? kSerialPayloadAt : kNetworkDataAt);
    if (!row) {
      appendErrorLog(QStringLiteral("请求序号%1不在从设备表内，应答未使用").arg(index), kDistributeProcedure);
    } else if (filled_[static_cast<size_t>(*row)]) {
      appendErrorLog(QStringLiteral("%1号从设备已有内容，应答未使用").arg(*row), kDistributeProcedure);
    } else if (record) {
      fillRow(*row, *record);
    }
    const int32_t sequenceRow = serial ? index : index - kNetworkSlaveIndexBase;
    if (serial) {
      if (sequenceRow >= lastReadRow_) endReading();
      return;
    }
    // The last row's reply makes the page usable; replies of earlier rows
    // that come after it still fill their rows until every row is in or
    // the sequence has settled.
    if (std::all_of(filled_.begin(), filled_.end(), [](bool filled) { return filled; })) {
      endReading();
    } else if (sequenceRow >= lastReadRow_) {
      setEnabled(true);
    }
  });
}

void SlaveInfoForm::fillRow(int row, const SlaveInfoRecord& r) {
  filling_ = true;
  const auto done = qScopeGuard([this] { filling_ = false; });
  filled_[static_cast<size_t>(row)] = true;
  txtAddr[row]->setText(QString::number(r.address));
  txtAddr[row]->setEnabled(true);
  // A row whose format no list entry stands for is shown only in part: it
  // is not the device's row, and after a change of device it lifts no
  // refusal of "写入".
  if (r.format > kSlaveFormats.size()) {
    appendErrorLog(QStringLiteral("%1号从设备的通信格式%2无法显示").arg(row).arg(r.format), kDistributeProcedure);
    device_.refused();
    return;
  }
  ComboCommType[row]->setCurrentIndex(r.format - 1);
  ComboCommType[row]->setEnabled(true);
  readType_[static_cast<size_t>(row)] = r.type;
  const int listed = slaveTypeListIndex(r.type);
  if (listed >= 0) {
    ComboSlave[row]->setCurrentIndex(listed);
    ComboSlave[row]->setEnabled(true);
  } else {
    // A code the list cannot show: the box stays disabled, and a write of
    // the row sends the code back as it came.
    ComboSlave[row]->setCurrentIndex(-1);
    ComboSlave[row]->setEditText(kUnshownSlaveType);
  }
  txtScanTime[row]->setText(QString::number(r.scanPeriod));
  txtScanTime[row]->setEnabled(true);
  txtScanNo[row]->setText(QString::number(r.scanFunction));
  txtScanNo[row]->setEnabled(true);
  // The whole row shown (a type code the list lacks goes back as it came).
  device_.shown();
}

// ---------------------------------------------------------------- writing

void SlaveInfoForm::Command1_Click() {
  loadWindow();
  const QString procedure = QStringLiteral("Command1_Click(SlaveInfoForm)");
  trapErrors(procedure, [&] {
    const bool serial = ctx_.transport.serial;
    const bool transport = serial || ctx_.transport.network;
    // While communication is stopped a row's write would only wait for the
    // next start to drop it; rows shown for another device are not the
    // values of the device talked to now. Once the reads of the device now
    // connected have ended with every row refused, the operator is told so.
    if (transport && !pageWriteAllowed(ctx_, device_.writeWait(reading_), procedure)) return;
    setEnabled(false);
    Command1->setEnabled(false);
    const int rows = rowCount();
    std::vector<int> writable;
    QStringList beyond;
    for (int i = 0; i < kSlaveRowsMax; ++i) {
      if (!SlaveRowChanged[static_cast<size_t>(i)]) continue;
      if (i >= rows) {
        beyond.append(QString::number(i));
        continue;
      }
      const QString type = ComboSlave[i]->currentText();
      if (!slaveTypeCode(type) && !(type == kUnshownSlaveType && readType_[static_cast<size_t>(i)])) {
        const QString text =
            QStringLiteral("%1号从设备的从设备类型“%2”不是已知的从设备类型，该行未写入").arg(i).arg(type);
        appendErrorLog(text, procedure);
        ctx_.platform.dialogs().messageOk(QStringLiteral("系统提示"), text);
        continue;
      }
      writable.push_back(i);
    }
    const auto reenable = [&] {
      setEnabled(true);
      enableWriteIfMarked();
    };
    // One command per row, all of them or none: a stack without room for
    // every row ends the click as it found the page, marks kept.
    if (transport && ctx_.link.commandStackTop() + static_cast<qsizetype>(writable.size()) >= kCommandStackSlots) {
      reenable();
      throw TrappedError::subscript();
    }
    // Each row's record is built now; a row that cannot be encoded is named
    // and queues nothing, and keeps its mark.
    std::vector<std::pair<int, QByteArray>> blocks;
    if (transport) {
      const QString building = serial ? QStringLiteral("WriteSlaveInfo(Form1)") : QStringLiteral("StoreSlaveInfo(Form1)");
      for (const int i : writable)
        if (std::optional<QByteArray> block = rowBlock(i, building)) blocks.emplace_back(i, *std::move(block));
    }
    // The stack runs the last pushed first: the highest row goes on first,
    // so the rows go out in ascending order.
    bool queued = false;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
      const auto& [row, block] = *it;
      const bool pushed = serial ? ctx_.link.pushBlockWrite(kSerialSlaveWrite, 0, block, procedure)
                                 : ctx_.link.pushBlockWrite(kNetworkSlaveWrite, std::nullopt, block, procedure);
      if (!pushed) continue;
      queuedRows_.push_back({row, true});
      SlaveRowChanged[static_cast<size_t>(row)] = false;
      queued = true;
    }
    paintLabels();
    if (!beyond.isEmpty())
      ctx_.setStatus(QStringLiteral("%1号从设备超出本设备的从设备数，未写入").arg(beyond.join(QStringLiteral("、"))));
    if (!queued) reenable();
  });
}

std::optional<QByteArray> SlaveInfoForm::rowBlock(int row, const QString& procedure) {
  const auto encoded = slaveRecordFromRow(row, rowTexts(row), readType_[static_cast<size_t>(row)]);
  if (const auto* fault = std::get_if<SlaveRowFault>(&encoded)) {
    const QString text = QStringLiteral("%1号从设备的%2%3，未写入").arg(row).arg(fault->field).arg(fault->reason);
    appendErrorLog(text, procedure);
    ctx_.setStatus(text);
    return std::nullopt;
  }
  return encodeSlaveInfoRecord(std::get<SlaveInfoRecord>(encoded));
}

std::optional<QByteArray> SlaveInfoForm::writeBlock(Transport, int16_t) {
  sentNothing_ = true;
  return std::nullopt;
}

void SlaveInfoForm::afterWrite(Transport, int16_t) {
  // A table opened again while the write waited stays held until its reads,
  // which run after the write, have filled it.
  if (!reading_) setEnabled(true);
  if (sentNothing_) {
    // Nothing went out: nothing to wait for.
    sentNothing_ = false;
    ctx_.link.completeStep();
    return;
  }
  if (!queuedRows_.empty()) {
    iHandle = static_cast<int16_t>(queuedRows_.back().row);
    queuedRows_.pop_back();
  }
  enableWriteIfMarked();
}

void SlaveInfoForm::writesDropped() {
  // The device never got these rows: a row still showing what its click
  // took shows it as typed, not as the device's.
  for (const QueuedRow& queued : queuedRows_)
    if (queued.shown) MarkRowChanged(queued.row);
  queuedRows_.clear();
  setEnabled(true);
  enableWriteIfMarked();
}

void SlaveInfoForm::enableWriteIfMarked() {
  // A click while rows of the last one wait would put its rows out first,
  // and a waiting row's older record after its newer one.
  if (!windowLoaded() || !queuedRows_.empty()) return;
  if (std::any_of(SlaveRowChanged.begin(), SlaveRowChanged.end(), [](bool marked) { return marked; }))
    Command1->setEnabled(true);
}

void SlaveInfoForm::deviceChanged() {
  device_.deviceChanged();
  if (isVisible()) {
    close();
    return;
  }
  // Hidden, it is emptied all the same: its marks and what it loaded go.
  emptyRows(true);
  if (windowLoaded()) Form_Load();
  CheckTimer->setEnabled(false);
}

// ---------------------------------------------------------------- leaving

void SlaveInfoForm::emptyRows(bool clearMarks) {
  filling_ = true;
  for (int i = 0; i < kSlaveRowsMax; ++i) {
    if (clearMarks) SlaveRowChanged[static_cast<size_t>(i)] = false;
    filled_[static_cast<size_t>(i)] = false;
    readType_[static_cast<size_t>(i)].reset();
    // A window never loaded has no boxes to empty.
    if (!windowLoaded()) continue;
    txtAddr[i]->clear();
    ComboSlave[i]->setCurrentIndex(-1);
    ComboSlave[i]->setEditText(QString());
    ComboCommType[i]->setCurrentIndex(-1);
    ComboCommType[i]->setEditText(QString());
    txtScanTime[i]->clear();
    txtScanNo[i]->clear();
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtAddr[i], ComboSlave[i], ComboCommType[i], txtScanTime[i], txtScanNo[i]})
      w->setEnabled(false);
    setBackColor(Label6[i], kUnchangedRow);
  }
  filling_ = false;
  // The rows' writes already clicked still go out; their rows show nothing
  // of them now.
  for (QueuedRow& queued : queuedRows_) queued.shown = false;
  reading_ = false;
  settle_->setEnabled(false);
}

void SlaveInfoForm::enableMainWindow() {
  if (QWidget* main = ctx_.mainWindow) {
    main->setEnabled(true);
    main->raise();
    main->activateWindow();
  }
}

void SlaveInfoForm::Command2_Click() {
  emptyRows(true);
  hide();
  CheckTimer->setEnabled(false);
  CheckTimer->setInterval(0);
  enableMainWindow();
}

void SlaveInfoForm::CheckTimer_Timer() {
  ctx_.platform.dialogs().messageOk(QStringLiteral("系统提示"), QStringLiteral("读取从设备信息失败"));
  Command2_Click();
}

void SlaveInfoForm::Form_Unload() {
  emptyRows(false);
  hide();
  enableMainWindow();
}

void SlaveInfoForm::closed() {
  Form_Unload();
  // The window's contents are gone; the next use loads it afresh.
  if (windowLoaded()) Form_Load();
  CheckTimer->setEnabled(false);
}

void SlaveInfoForm::enableWriteButton(bool on) {
  loadWindow();
  Command1->setEnabled(on);
}

void SlaveInfoForm::showPage() {
  loadWindow();
  if (!isVisible()) {
    // Sized by its load; centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  show();
  raise();
}

SlavePage makeSlavePage(WindowContext& context) {
  auto page = std::make_shared<SlaveInfoForm>(context);
  SlaveInfoForm* p = page.get();
  SlavePage made;
  made.entry.window = page;
  made.entry.show = [p] { p->showPage(); };
  made.entry.unload = [p] {
    if (p->isVisible()) p->Form_Unload();
  };
  made.control = std::move(page);
  return made;
}

}  // namespace qlnf
