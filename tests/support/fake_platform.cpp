#include "support/fake_platform.h"

#include "platform/serial_settings.h"

namespace qlnf::test {

bool FakeSerialPort::setSettings(const QString& s) {
  settingsHistory.append(s);
  const auto parsed = parseSerialSettings(s);
  if (!parsed) {
    errNo_ = 380;
    errText_ = QStringLiteral("Invalid property value");
    return false;
  }
  settings_ = serialSettingsText(*parsed);
  return true;
}

bool FakeSerialPort::open() {
  if (open_) {
    errNo_ = 8013;
    errText_ = QStringLiteral("Port already open");
    return false;
  }
  if (failOpen || (!existingPorts.isEmpty() && !existingPorts.contains(port_))) {
    errNo_ = failErrorNumber;
    errText_ = failErrorText;
    return false;
  }
  open_ = true;
  openedPorts.append(port_);
  errNo_ = 0;
  errText_.clear();
  return true;
}

bool FakeSerialPort::write(const QByteArray& bytes) {
  if (onWrite) onWrite();
  if (!open_) {
    errNo_ = 8012;
    errText_ = QStringLiteral("The device is not open");
    return false;
  }
  written.append(bytes);
  return true;
}

void FakeSerialPort::deliver(const QByteArray& bytes) {
  input_.append(bytes);
  if (threshold_ > 0 && !fired_ && input_.size() >= threshold_) {
    fired_ = true;
    if (onReceive) onReceive();
    // Taking the bytes re-arms the event for the next reply.
    if (input_.size() < threshold_) fired_ = false;
  }
}

void FakeSerialPort::lose(int errorNumber) {
  open_ = false;
  input_.clear();
  fired_ = false;
  errNo_ = errorNumber;
  errText_ = QStringLiteral("Input/output error");
  if (onLost) onLost();
}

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

void FakeDialogs::messageOk(const QString& title, const QString& text, MsgIcon icon) {
  transcript.push_back({QStringLiteral("ok"), title, text, icon});
  if (!answers.empty()) answers.pop_front();
}

MsgAnswer FakeDialogs::messageOkCancel(const QString& title, const QString& text, MsgIcon icon) {
  transcript.push_back({QStringLiteral("okcancel"), title, text, icon});
  if (answers.empty()) return MsgAnswer::Ok;
  MsgAnswer a = answers.front();
  answers.pop_front();
  return a;
}

MsgAnswer FakeDialogs::messageYesNo(const QString& title, const QString& text, MsgIcon icon) {
  transcript.push_back({QStringLiteral("yesno"), title, text, icon});
  if (answers.empty()) return MsgAnswer::Yes;
  MsgAnswer a = answers.front();
  answers.pop_front();
  return a;
}

QString FakeDialogs::openFileName(const QString& title, const QString& filter, const QString&) {
  transcript.push_back({QStringLiteral("open"), title, filter, MsgIcon::None});
  if (fileNames.empty()) return {};
  QString f = fileNames.front();
  fileNames.pop_front();
  return f;
}

QString FakeDialogs::saveFileName(const QString& title, const QString& filter, const QString& dir) {
  lastSaveDir = dir;
  transcript.push_back({QStringLiteral("save"), title, filter, MsgIcon::None});
  if (fileNames.empty()) return {};
  QString f = fileNames.front();
  fileNames.pop_front();
  return f;
}

QStringList FakeDialogs::texts() const {
  QStringList out;
  for (const auto& s : transcript) out << s.text;
  return out;
}

std::unique_ptr<SerialPort> FakePlatform::createSerialPort() {
  auto p = std::make_unique<FakeSerialPort>();
  p->existingPorts = existingPorts;
  serialPorts.push_back(p.get());
  serialMadeAt_.push_back(made_++);
  return p;
}

std::unique_ptr<UdpSocket> FakePlatform::createUdpSocket() {
  auto s = std::make_unique<FakeUdpSocket>();
  udpSockets.push_back(s.get());
  udpMadeAt_.push_back(made_++);
  return s;
}

std::unique_ptr<Timer> FakePlatform::createTimer() {
  auto t = std::make_unique<FakeTimer>();
  timers.push_back(t.get());
  timerMadeAt_.push_back(made_++);
  return t;
}

FakePlatform::LinkParts FakePlatform::linkPartsAfter(const Mark& before) const {
  if (before.serialPorts >= serialPorts.size()) return {};
  const size_t port = serialMadeAt_[before.serialPorts];
  auto after = [port](const auto& made, const std::vector<size_t>& madeAt, size_t from, size_t k) {
    while (from < madeAt.size() && madeAt[from] < port) ++from;
    return from + k < made.size() ? made[from + k] : nullptr;
  };
  return {serialPorts[before.serialPorts],
          after(udpSockets, udpMadeAt_, before.udpSockets, 0),
          after(udpSockets, udpMadeAt_, before.udpSockets, 1),
          after(timers, timerMadeAt_, before.timers, 0),
          after(timers, timerMadeAt_, before.timers, 1),
          after(timers, timerMadeAt_, before.timers, 2),
          after(timers, timerMadeAt_, before.timers, 3)};
}

}  // namespace qlnf::test
