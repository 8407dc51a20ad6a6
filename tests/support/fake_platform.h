#pragma once
// Fakes of the platform layer for unit tests: nothing runs by itself; a
// test delivers bytes and datagrams, fires timers and scripts the answers
// of message boxes and file dialogs, then inspects what happened.
#include <QList>
#include <QStringList>
#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/dialogs.h"
#include "platform/platform.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "platform/udp_socket.h"
#include "support/link_parts.h"

namespace qlnf::test {

class FakeSerialPort : public SerialPort {
 public:
  void setPortNumber(int n) override { port_ = n; }
  int portNumber() const override { return port_; }
  // Refuses a text the real port refuses (error 380), keeping the old one.
  bool setSettings(const QString& s) override;
  QString settings() const override { return settings_; }
  bool open() override;
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  bool write(const QByteArray& bytes) override;
  QByteArray readAll() override {
    QByteArray b = input_;
    input_.clear();
    return b;
  }
  int bytesWaiting() const override { return static_cast<int>(input_.size()); }
  void clearInput() override { input_.clear(); }
  void setReceiveThreshold(int n) override {
    threshold_ = n;
    fired_ = false;
  }
  int receiveThreshold() const override { return threshold_; }
  int errorNumber() const override { return errNo_; }
  QString errorText() const override { return errText_; }

  // Test side.
  void deliver(const QByteArray& bytes);   // bytes arrive; the receive event fires when due
  // The device goes away: the port closes with `errorNumber` (8010, hardware
  // not available) and onLost runs, as the Qt adapter's does.
  void lose(int errorNumber = 8010);
  QList<QByteArray> written;               // every write, in order
  std::function<void()> onWrite;           // runs as a write begins
  QStringList settingsHistory;             // every settings text given
  QList<int> openedPorts;                  // port number of each successful open
  bool failOpen = false;                   // next opens fail with failErrorNumber
  int failErrorNumber = 8002;
  QString failErrorText = QStringLiteral("Invalid Port Number");
  QList<int> existingPorts;                // when not empty, only these numbers open

 private:
  int port_ = 1;
  QString settings_ = QStringLiteral("9600,N,8,1");
  bool open_ = false;
  QByteArray input_;
  int threshold_ = 0;
  bool fired_ = false;
  int errNo_ = 0;
  QString errText_;
};

class FakeUdpSocket : public UdpSocket {
 public:
  bool bind(quint16 port) override;
  void close() override { bound_ = false; }
  bool isBound() const override { return bound_; }
  quint16 localPort() const override { return local_; }
  void setRemote(const QString& host, quint16 port) override {
    host_ = host;
    rport_ = port;
  }
  QString remoteHost() const override { return host_; }
  quint16 remotePort() const override { return rport_; }
  bool send(const QByteArray& d) override {
    if (onSend) onSend();
    if (failSend) {
      errNo_ = failErrorNumber;
      errText_ = failErrorText;
      return false;
    }
    sent.append({host_, rport_, d});
    return true;
  }
  int errorNumber() const override { return errNo_; }
  QString errorText() const override { return errText_; }

  // Test side.
  struct Sent {
    QString host;
    quint16 port;
    QByteArray data;
  };
  QList<Sent> sent;
  std::function<void()> onSend;  // runs as a send begins
  void deliver(const QByteArray& d, const QString& host = QStringLiteral("127.0.0.2"), quint16 port = 12000) {
    if (acceptDatagram && !acceptDatagram(d, host, port)) return;
    if (onDatagram) onDatagram(d, host, port);
  }
  bool failBind = false;
  bool failSend = false;                   // sends are refused with failErrorNumber
  int failErrorNumber = 10048;
  QString failErrorText = QStringLiteral("Address in use");

 private:
  bool bound_ = false;
  quint16 local_ = 0;
  QString host_;
  quint16 rport_ = 0;
  int errNo_ = 0;
  QString errText_;
};

class FakeTimer : public Timer {
 public:
  void setEnabled(bool on) override { enabled_ = on; }
  bool isEnabled() const override { return enabled_; }
  void setInterval(int ms) override { interval_ = ms; }
  int interval() const override { return interval_; }
  // Runs the tick handler as the clock would (only when running).
  void fire() {
    if (isRunning() && onTick) onTick();
  }

 private:
  bool enabled_ = false;
  int interval_ = 0;
};

class FakeDialogs : public Dialogs {
 public:
  struct Shown {
    QString kind;  // "ok", "okcancel", "yesno", "open", "save"
    QString title;
    QString text;
    MsgIcon icon;
  };
  void messageOk(const QString& title, const QString& text, MsgIcon icon) override;
  MsgAnswer messageOkCancel(const QString& title, const QString& text, MsgIcon icon) override;
  MsgAnswer messageYesNo(const QString& title, const QString& text, MsgIcon icon) override;
  QString openFileName(const QString& title, const QString& filter, const QString& dir) override;
  QString saveFileName(const QString& title, const QString& filter, const QString& dir) override;

  // Scripted answers, taken in order; when empty: Ok/Yes and an empty file name.
  std::deque<MsgAnswer> answers;
  std::deque<QString> fileNames;
  QString lastSaveDir;  // the folder or preset name the last save dialog was given
  std::vector<Shown> transcript;
  QStringList texts() const;  // the text of every box shown, in order
};

class FakePlatform : public Platform {
 public:
  std::unique_ptr<SerialPort> createSerialPort() override;
  std::unique_ptr<UdpSocket> createUdpSocket() override;
  std::unique_ptr<Timer> createTimer() override;
  Dialogs& dialogs() override { return dialogs_; }

  FakeDialogs& fakeDialogs() { return dialogs_; }
  // Every object created, in creation order (owned by whoever asked for it).
  std::vector<FakeSerialPort*> serialPorts;
  std::vector<FakeUdpSocket*> udpSockets;
  std::vector<FakeTimer*> timers;
  // Applied to every serial port created from now on (port probe tests).
  QList<int> existingPorts;

  // What one device link made for itself. A link asks its platform first
  // for its serial port, then its request and discovery sockets, then its
  // sequencer, reply time-out, receive watchdog and pause timers: the first
  // serial port made after mark(), and the sockets and timers made after it
  // (the window makes its own timers before its link). A part a subclass
  // made with a real adapter stays null.
  struct Mark {
    size_t serialPorts = 0, udpSockets = 0, timers = 0;
  };
  Mark mark() const { return {serialPorts.size(), udpSockets.size(), timers.size()}; }
  using LinkParts = test::LinkParts;
  LinkParts linkPartsAfter(const Mark& before) const;

 protected:
  // A subclass that makes a real serial port notes it here, so the parts
  // made after it are still found (its Comm1 stays null).
  void noteRealSerialPort() {
    serialPorts.push_back(nullptr);
    serialMadeAt_.push_back(made_++);
  }

 private:
  FakeDialogs dialogs_;
  // When each part was made, counted over all kinds.
  size_t made_ = 0;
  std::vector<size_t> serialMadeAt_, udpMadeAt_, timerMadeAt_;
};

// Any platform that keeps a plain pointer to each part it hands out, in
// order: on the real adapters a test finds a link's parts here as it does on
// the fake platform. The link is the only part of the program that asks for a
// serial port; its sockets (requests, announcements) and timers (sequencer,
// reply time-out, receive watchdog, pause) are the ones made right after it.
template <class Base>
class KeepingPlatform : public Base {
 public:
  std::unique_ptr<SerialPort> createSerialPort() override { return keep(Base::createSerialPort(), serialPortsMade); }
  std::unique_ptr<UdpSocket> createUdpSocket() override { return keep(Base::createUdpSocket(), udpSocketsMade); }
  std::unique_ptr<Timer> createTimer() override { return keep(Base::createTimer(), timersMade); }

  std::vector<SerialPort*> serialPortsMade;
  std::vector<UdpSocket*> udpSocketsMade;
  std::vector<Timer*> timersMade;

  // The first link's parts.
  SerialPort& linkPort() const { return *serialPortsMade.at(0); }
  UdpSocket& linkSocket(size_t k) const { return *udpSocketsMade.at(firstAfterLinkPort(udpMadeAt_) + k); }
  Timer& linkTimer(size_t k) const { return *timersMade.at(firstAfterLinkPort(timerMadeAt_) + k); }

 private:
  template <class Part>
  std::unique_ptr<Part> keep(std::unique_ptr<Part> part, std::vector<Part*>& made) {
    made.push_back(part.get());
    if constexpr (std::is_same_v<Part, SerialPort>) serialMadeAt_.push_back(made_);
    if constexpr (std::is_same_v<Part, UdpSocket>) udpMadeAt_.push_back(made_);
    if constexpr (std::is_same_v<Part, Timer>) timerMadeAt_.push_back(made_);
    ++made_;
    return part;
  }
  size_t firstAfterLinkPort(const std::vector<size_t>& madeAt) const {
    const size_t port = serialMadeAt_.at(0);
    size_t k = 0;
    while (k < madeAt.size() && madeAt[k] < port) ++k;
    return k;
  }
  size_t made_ = 0;
  std::vector<size_t> serialMadeAt_, udpMadeAt_, timerMadeAt_;
};

}  // namespace qlnf::test
