#pragma once
// A simulated device for end-to-end tests and for trying the program by
// hand. It runs on a thread of its own (plain POSIX: a pseudo-terminal for
// the serial line, a UDP socket on a loopback address), because the program
// under test runs the Qt event loop on the main thread and never yields
// inside a handler: the device must answer by itself.
//
// Serial: the program opens serialPath() (set QLNF_COMn to it). Requests are
// framed 0x55 0x55, code, payload, CRC, 0xAA 0xAA with the length of their
// function code; a request with a bad CRC or trailer is logged as bad and not
// answered. UDP: read and write requests of the read/write service on
// udpAddress():udpPort() (127.0.0.2 by default, so that the program can bind
// the same port number on 127.0.0.1), answered to the sender.
//
// Every request is logged with its line speed and time; the wait helpers
// pump the Qt event loop of the calling thread while they wait, so the
// program's handlers run meanwhile.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "sim/device_model.h"
#include "sim/sim_frame.h"

namespace qlnf::sim {

enum class Transport { Serial, Udp };

enum class Verdict {
  Ok,
  BadCrc,       // well framed, CRC wrong: not answered
  BadTrailer,   // the bytes where 0xAA 0xAA belong are not: not answered
  UnknownCode,  // a code with neither a length nor a handler: not answered
  Incomplete,   // a frame that stopped arriving before its end
  Garbage,      // bytes before a frame header
  BadDatagram,  // not a read or write request
};

struct LoggedRequest {
  Transport transport = Transport::Serial;
  Verdict verdict = Verdict::Ok;
  int code = -1;         // serial: function code; UDP: kind (0x0C, 0x0D)
  QByteArray payload;    // serial: between code and CRC; UDP: the write data
  QByteArray raw;        // as received
  int baud = 0;          // serial: the line speed when the simulator read it (a
                         // speed change right after a write may already show)
  NetRequest net;        // UDP
  QString fromHost;      // UDP sender
  quint16 fromPort = 0;
  std::chrono::steady_clock::time_point time;
  bool ok() const { return verdict == Verdict::Ok; }
};

// One write to the serial line or one datagram, as it left the device.
struct SentBytes {
  Transport transport = Transport::Serial;
  QByteArray bytes;
  std::chrono::steady_clock::time_point time;
};

enum class FaultKind {
  Drop,            // no reply
  Delay,           // reply after `ms`
  Split,           // serial: two chunks, `splitAt` bytes first (-1: half), `ms` apart
  CorruptCrc,      // serial: CRC low byte inverted
  CorruptHeader,   // serial: first byte 0x00
  CorruptTrailer,  // serial: last byte 0x00
  Duplicate,       // the reply once more, `ms` after the first
  FailStatus,      // UDP: status bits 10 (a failure) in byte 0; a firmware block so answered is not kept
  StaleNumber,     // UDP: the sequence number of the request before
  Truncate,        // the reply cut to its first `splitAt` bytes
};

struct Fault {
  FaultKind kind = FaultKind::Drop;
  int ms = 0;
  int splitAt = -1;  // Split: first chunk; Truncate: bytes kept
};

class Simulator {
 public:
  struct Options {
    bool serial = true;
    bool udp = true;
    QString udpAddress = QStringLiteral("127.0.0.2");
    quint16 udpPort = 0;  // 0: a free port
  };

  Simulator();
  explicit Simulator(Options options);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Opens the pty and the socket and starts the thread. False with a reason.
  bool start(QString* error = nullptr);
  void stop();
  bool isRunning() const { return thread_.joinable(); }

  QString serialPath() const { return ptyPath_; }
  QString udpAddress() const { return options_.udpAddress; }
  quint16 udpPort() const { return udpPort_; }

  // The device. Configure it directly before start(); once the thread runs,
  // only inside withModel (a handler must not call back into the simulator).
  DeviceModel& model() { return model_; }
  template <class F>
  auto withModel(F&& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    return f(model_);
  }

  // ---- faults. Several may apply to one reply (a delayed split reply).
  // Applies to the next reply on either transport.
  void faultNextReply(Fault f);
  // Applies to replies of a serial function code: after `skip` of them, to
  // the next `times` (-1: all).
  void faultForCode(int code, Fault f, int times = -1, int skip = 0);
  // The same for network replies of a kind (kReadKind / kWriteKind), service
  // and key (item; the index for service 107 reads).
  void faultForNet(uint8_t kind, uint16_t service, uint16_t key, Fault f, int times = -1, int skip = 0);
  // The device keeps firmware block `block` (0-based, counted from the start
  // request) but does not acknowledge it, on either transport.
  void dropBlockAck(int block);
  void clearFaults();
  // A device that goes silent: requests on either transport are still
  // logged but neither acted on nor answered, until it speaks again.
  void goSilent(bool silent = true) { silent_ = silent; }

  // ---- announcements (91 bytes, first byte 4) from the device's socket.
  bool sendAnnouncement(const QString& host = QStringLiteral("127.0.0.1"), quint16 port = 12000);
  // Repeats the announcement every `ms` (0 stops it).
  void announceEvery(int ms, const QString& host = QStringLiteral("127.0.0.1"), quint16 port = 12000);

  // ---- hand-made traffic: bytes on the serial line, a datagram to host:port.
  void sendSerialRaw(const QByteArray& bytes);
  bool sendDatagramRaw(const QByteArray& datagram, const QString& host, quint16 port);

  // ---- the request log
  std::vector<LoggedRequest> requests() const;
  size_t requestCount() const;
  std::vector<SentBytes> sent() const;
  size_t sentCount() const;
  // Bytes on the serial line that the program has not read yet, and bytes
  // the device has put on the line so far.
  int serialUnread() const;
  qint64 serialBytesWritten() const { return serialWritten_; }
  void clearLog();
  // Called on the simulator thread for every request logged.
  void setObserver(std::function<void(const LoggedRequest&)> observer);

  // Wait helpers: pump the calling thread's Qt event loop until the log
  // holds `n` requests / `n` sent chunks, or the predicate holds.
  bool waitForRequests(size_t n, int timeoutMs = 5000) const;
  bool waitForSent(size_t n, int timeoutMs = 5000) const;
  bool waitFor(const std::function<bool(const std::vector<LoggedRequest>&)>& pred, int timeoutMs = 5000) const;
  // Pumps until the device has taken every request the program had sent
  // when this was called, on either transport, and every reply it owes has
  // left: a test that stops the program and starts it again, or sets a
  // fault for the next request of a code, knows that no earlier request is
  // still on its way to be answered afterwards.
  bool waitUntilIdle(int timeoutMs = 5000);

 private:
  using Clock = std::chrono::steady_clock;
  struct Rule {
    Transport transport;
    int code;           // serial code, or network kind
    uint16_t service;   // network
    uint16_t key;       // network
    Fault fault;
    int times;
    int skip;
  };
  // A reply on its way: chunks, each sent a pause after the one before it
  // has actually left (a split reply, a duplicate).
  struct Output {
    Transport transport;
    std::vector<std::pair<int, QByteArray>> chunks;  // pause in ms before it, bytes
    std::string host;
    quint16 port;
  };

  void run();
  bool idleNow() const;  // simulator thread
  void wake();
  void closeAll();  // the pty, the socket and the wake pipe
  void readSerial();
  void parseSerial(Clock::time_point now);
  void flushIncomplete(Clock::time_point now);
  void handleFrame(const QByteArray& frame, Clock::time_point now);
  void readUdp();
  void log(LoggedRequest r);
  std::vector<Fault> faultsFor(Transport t, int code, uint16_t service, uint16_t key);
  void schedule(Transport t, QByteArray reply, const std::vector<Fault>& faults, const std::string& host,
                quint16 port);
  void emitChunk(const Output& o, const QByteArray& bytes);
  int lineSpeed() const;

  Options options_;
  DeviceModel model_;
  mutable std::mutex mutex_;
  std::thread thread_;
  // A full line waits this long for the program to read before the rest of
  // a reply is dropped.
  static constexpr int kLineDrainMs = 1000;
  bool lineDrains() const;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> silent_{false};
  std::atomic<qint64> serialWritten_{0};
  // Turns of the simulator thread, and the last one that ended with nothing
  // to read, nothing half read and no reply waiting to leave.
  std::atomic<quint64> turns_{0};
  std::atomic<quint64> idleTurn_{0};

  int master_ = -1, slave_ = -1, udp_ = -1, wakeRead_ = -1, wakeWrite_ = -1;
  QString ptyPath_;
  quint16 udpPort_ = 0;

  // simulator thread
  QByteArray rx_;
  Clock::time_point lastRx_;

  // shared, under mutex_
  std::vector<Fault> next_;
  std::vector<Rule> rules_;
  std::multimap<Clock::time_point, Output> outputs_;
  std::vector<LoggedRequest> log_;
  std::vector<SentBytes> sent_;
  std::function<void(const LoggedRequest&)> observer_;
  int announceMs_ = 0;
  std::string announceHost_;
  quint16 announcePort_ = 0;
  Clock::time_point nextAnnounce_;
};

// Pumps the calling thread's Qt event loop (when it has one) until `cond`
// holds or `timeoutMs` has passed; returns the last value of `cond`.
bool pumpUntil(const std::function<bool()>& cond, int timeoutMs);

const char* verdictName(Verdict v);

}  // namespace qlnf::sim
