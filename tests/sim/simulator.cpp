/*
 * Runs the simulated device on its own thread. start() opens a wake pipe plus, as options ask, a
 * pseudo-terminal and a bound UDP socket, then run() polls them. Serial bytes are cut into frames
 * and datagrams parsed into requests, each answered from the DeviceModel and logged. Replies are
 * queued in outputs_ by send time after passing through faults from the one-shot next_ list and
 * the counted rules_, which can drop, delay, split, duplicate or corrupt them. mutex_ guards the
 * model, outputs_, faults, announcement settings and logs shared with test threads, and the wait
 * helpers poll those logs while pumping the Qt loop.
 */
#include "sim/simulator.h"

#include <QCoreApplication>
#include <QThread>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/bytes.h"
#include "link/serial_frame.h"

namespace qlnf::sim {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A frame that stops arriving for this long is logged as incomplete.
constexpr milliseconds kIncompleteAfter{300};
// The longest wait in poll; stop() and new output wake the thread earlier.
constexpr milliseconds kMaxPoll{50};

// Maps a termios speed code to its baud. Any code not in the table, such as one above 921600,
// gives 0.
int speedValue(speed_t s) {
  static const struct {
    speed_t code;
    int baud;
  } table[] = {{B50, 50},         {B75, 75},         {B110, 110},       {B134, 134},       {B150, 150},
               {B200, 200},       {B300, 300},       {B600, 600},       {B1200, 1200},     {B1800, 1800},
               {B2400, 2400},     {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
               {B57600, 57600},   {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600}};
  for (const auto& t : table)
    if (t.code == s) return t.baud;
  return 0;
}

// This fails for anything that is not dotted IPv4 text, such as a host name. out is still zeroed,
// with its family and port set.
bool parseIpv4(const QString& text, sockaddr_in& out, quint16 port) {
  std::memset(&out, 0, sizeof out);
  out.sin_family = AF_INET;
  out.sin_port = htons(port);
  return inet_pton(AF_INET, text.toLatin1().constData(), &out.sin_addr) == 1;
}

// Whether `fd` has bytes or a datagram to read. A pseudo-terminal hands
// written bytes on to the reading side a moment later, from a kernel worker
// that a loaded machine may hold back; polling hands them on first, so
// bytes on their way count as well (a byte count alone does not see them).
bool readable(int fd) {
  // A timeout of 0 means the call never blocks. A closed descriptor (-1) is reported unreadable
  // without calling poll.
  pollfd p{fd, POLLIN, 0};
  return fd >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

// When a datagram reached the socket, on the log's clock: the system's own
// stamp, not the moment this thread, which a loaded machine may hold back,
// got round to reading it. Without a stamp, now.
Clock::time_point arrivalTime(msghdr& message) {
  // now is taken first, so the result is never later than the moment of this call.
  const auto now = Clock::now();
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
    timespec stamp{}, wall{};
    std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
    ::clock_gettime(CLOCK_REALTIME, &wall);
    // Age is measured on the wall clock because the stamp is CLOCK_REALTIME. A negative nanosecond
    // part still sums correctly: wall 5.1 s minus stamp 4.9 s is 1 s + (-0.8 s) = 0.2 s.
    const auto age =
        std::chrono::seconds(wall.tv_sec - stamp.tv_sec) + std::chrono::nanoseconds(wall.tv_nsec - stamp.tv_nsec);
    // An age that is negative or 10 s or more, as after a wall-clock step, is ignored.
    if (age >= Clock::duration::zero() && age < std::chrono::seconds(10))
      return now - std::chrono::duration_cast<Clock::duration>(age);
  }
  return now;
}

// Resetting to -1 makes a repeated close harmless, since stop() may run both explicitly and from
// the destructor.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

const char* verdictName(Verdict v) {
  switch (v) {
    case Verdict::Ok: return "ok";
    case Verdict::BadCrc: return "bad CRC";
    case Verdict::BadTrailer: return "bad trailer";
    case Verdict::UnknownCode: return "unknown code";
    case Verdict::Incomplete: return "incomplete";
    case Verdict::Garbage: return "garbage";
    case Verdict::BadDatagram: return "bad datagram";
  }
  // This is reached only for a value outside the enum.
  return "?";
}

bool pumpUntil(const std::function<bool()>& cond, int timeoutMs) {
  const auto deadline = Clock::now() + milliseconds(timeoutMs);
  QCoreApplication* app = QCoreApplication::instance();
  // Events are pumped only on the application's thread; any other caller just sleeps. Qt sockets
  // such as a Meter's are served only while this pumping runs.
  const bool pump = app && app->thread() == QThread::currentThread();
  while (!cond()) {
    // cond is checked once more at the deadline, so a condition met during the last sleep still
    // counts as success.
    if (Clock::now() >= deadline) return cond();
    if (pump) QCoreApplication::processEvents(QEventLoop::AllEvents);
    std::this_thread::sleep_for(milliseconds(1));
  }
  return true;
}

Simulator::Simulator() : Simulator(Options{}) {}
Simulator::Simulator(Options options) : options_(std::move(options)) {}
Simulator::~Simulator() { stop(); }

bool Simulator::start(QString* error) {
  // The message uses errno from the failed call. closeAll then undoes whatever was already opened.
  auto fail = [&](const QString& why) {
    if (error) *error = why + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    closeAll();
    return false;
  };
  // If isRunning() already reports true, this returns true without opening anything.
  if (isRunning()) return true;

  int pipeFds[2];
  // wake() writes to this pipe to cut run()'s poll short. Non-blocking ends mean a full pipe never
  // blocks wake() and the drain loop in run() ends.
  if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return fail(QStringLiteral("pipe"));
  wakeRead_ = pipeFds[0];
  wakeWrite_ = pipeFds[1];

  if (options_.serial) {
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return fail(QStringLiteral("openpty"));
    ptyPath_ = QString::fromLocal8Bit(name);
    // Raw 8-bit line at 9600 baud until the program sets its own speed. The
    // simulator keeps its slave end open, so the line never hangs up while
    // the program closes and reopens the port.
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    ::tcsetattr(slave_, TCSANOW, &tio);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }

  if (options_.udp) {
    // The socket is non-blocking so that readUdp's loop ends once every queued datagram is read.
    udp_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (udp_ < 0) return fail(QStringLiteral("socket"));
    // Each datagram carries the time it arrived (see readUdp).
    const int on = 1;
    ::setsockopt(udp_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    sockaddr_in addr;
    // errno is set by hand because inet_pton does not set it, and fail() reports strerror(errno).
    if (!parseIpv4(options_.udpAddress, addr, options_.udpPort)) {
      errno = EINVAL;
      return fail(QStringLiteral("address ") + options_.udpAddress);
    }
    if (::bind(udp_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
      return fail(QStringLiteral("bind %1:%2").arg(options_.udpAddress).arg(options_.udpPort));
    // With udpPort 0 the system picks the port, and getsockname reads back the one actually bound.
    socklen_t len = sizeof addr;
    ::getsockname(udp_, reinterpret_cast<sockaddr*>(&addr), &len);
    udpPort_ = ntohs(addr.sin_port);
    // A port already set in the model is kept.
    if (model_.sysInfo.udpPort == 0) model_.sysInfo.udpPort = udpPort_;
    // The device reports the address it serves on, as its announcements
    // do: a program that recognises the device by it (the IP boxes, when a
    // device falls silent) sees this device, not the default 127.0.0.2.
    std::memcpy(model_.sysInfo.ip.data(), &addr.sin_addr, 4);
  }

  // stopping_ is reset before the thread starts, so start() works again after stop().
  stopping_ = false;
  thread_ = std::thread([this] { run(); });
  return true;
}

void Simulator::stop() {
  // The thread is joinable only after a successful start(). Without one, stop() just closes
  // descriptors.
  if (thread_.joinable()) {
    // The wake makes poll return at once, instead of after up to kMaxPoll or the next deadline.
    stopping_ = true;
    wake();
    thread_.join();
  }
  closeAll();
}

void Simulator::closeAll() {
  for (int* fd : {&master_, &slave_, &udp_, &wakeRead_, &wakeWrite_}) closeFd(*fd);
}

void Simulator::wake() {
  if (wakeWrite_ >= 0) {
    const char c = 1;
    // The byte's value is never read. If the pipe is full, the write fails but bytes already in
    // the pipe still wake poll.
    [[maybe_unused]] auto n = ::write(wakeWrite_, &c, 1);
  }
}

int Simulator::lineSpeed() const {
  termios tio{};
  // Returns 0 when the pseudo-terminal is closed or its settings cannot be read.
  if (master_ < 0 || ::tcgetattr(master_, &tio) != 0) return 0;
  return speedValue(::cfgetospeed(&tio));
}

// ---------------------------------------------------------------- faults

void Simulator::faultNextReply(Fault f) {
  std::lock_guard<std::mutex> lock(mutex_);
  next_.push_back(f);
}

void Simulator::faultForCode(int code, Fault f, int times, int skip) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A serial rule matches on the function code only; its service and key are 0 and never compared.
  rules_.push_back({Transport::Serial, code, 0, 0, f, times, skip});
}

void Simulator::faultForNet(uint8_t kind, uint16_t service, uint16_t key, Fault f, int times, int skip) {
  std::lock_guard<std::mutex> lock(mutex_);
  rules_.push_back({Transport::Udp, kind, service, key, f, times, skip});
}

void Simulator::dropBlockAck(int block) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The block stays silenced until clearFaults().
  model_.silentBlockAcks.insert(block);
}

void Simulator::clearFaults() {
  std::lock_guard<std::mutex> lock(mutex_);
  next_.clear();
  rules_.clear();
  model_.silentBlockAcks.clear();
}

std::vector<Fault> Simulator::faultsFor(Transport t, int code, uint16_t service, uint16_t key) {
  // Called with mutex_ held.
  std::vector<Fault> out;
  // Faults from next_ all go to this one reply, whatever its transport or code.
  out.swap(next_);
  for (Rule& r : rules_) {
    if (r.transport != t || r.code != code) continue;
    if (t == Transport::Udp && (r.service != service || r.key != key)) continue;
    // times 0 marks a used-up rule, and a negative times never counts down. With skip 1 and times
    // 2, the first matching reply passes, the next two get the fault, and later ones do not.
    if (r.times == 0) continue;
    if (r.skip > 0) {
      --r.skip;
      continue;
    }
    out.push_back(r.fault);
    if (r.times > 0) --r.times;
  }
  return out;
}

void Simulator::schedule(Transport t, QByteArray reply, const std::vector<Fault>& faults, const std::string& host,
                         quint16 port) {
  // Called with mutex_ held.
  auto at = Clock::now();
  int splitAt = -1, splitPause = 0;
  bool split = false, duplicate = false;
  int duplicatePause = 0;
  for (const Fault& f : faults) {
    switch (f.kind) {
      // Drop overrides every other fault in the list: nothing is queued and nothing is woken.
      case FaultKind::Drop: return;
      // Delays add up, so two 100 ms Delay faults hold the reply 200 ms.
      case FaultKind::Delay: at += milliseconds(f.ms); break;
      case FaultKind::Split:
        // Splitting applies only to serial replies, and a later Split fault replaces an earlier
        // one's settings.
        split = t == Transport::Serial;
        splitAt = f.splitAt;
        splitPause = f.ms;
        break;
      case FaultKind::CorruptCrc:
        // Four bytes from the end is the CRC low byte, ahead of CRC high and the two trailer
        // bytes.
        if (t == Transport::Serial && reply.size() >= 4) reply[reply.size() - 4] = static_cast<char>(~reply[reply.size() - 4]);
        break;
      case FaultKind::CorruptHeader:
        if (t == Transport::Serial && !reply.isEmpty()) reply[0] = 0;
        break;
      case FaultKind::CorruptTrailer:
        if (t == Transport::Serial && !reply.isEmpty()) reply[reply.size() - 1] = 0;
        break;
      case FaultKind::Duplicate:
        duplicate = true;
        duplicatePause = f.ms;
        break;
      case FaultKind::FailStatus:
        if (t == Transport::Udp && !reply.isEmpty()) reply[0] = static_cast<char>((reply[0] & 0x3F) | 0x80);
        break;
      case FaultKind::StaleNumber:
        // This lowers the sequence number at bytes 6..7 by one, wrapping 0 to 65535.
        if (t == Transport::Udp && reply.size() >= 8) put16(reply, 6, static_cast<uint16_t>(u16(reply, 6) - 1));
        break;
      case FaultKind::Truncate:
        // A negative splitAt leaves the reply whole here.
        if (f.splitAt >= 0) reply.truncate(f.splitAt);
        break;
    }
  }
  Output out{t, {}, host, port};
  auto add = [&](int pause) {
    if (split && reply.size() > 1) {
      // A splitAt outside 1..size-1 halves the reply, so a 71-byte frame goes out as 35 then 36
      // bytes.
      const qsizetype k = splitAt > 0 && splitAt < reply.size() ? splitAt : reply.size() / 2;
      out.chunks.push_back({pause, reply.left(k)});
      // run() sends the second chunk splitPause ms after the first one has been written.
      out.chunks.push_back({splitPause, reply.mid(k)});
    } else {
      out.chunks.push_back({pause, reply});
    }
  };
  add(0);
  // The duplicate repeats the whole reply, split the same way, duplicatePause ms after the
  // previous chunk.
  if (duplicate) add(duplicatePause);
  outputs_.emplace(at, std::move(out));
  // The wake lets run() recompute its poll deadline, so an undelayed reply leaves on the next
  // turn.
  wake();
}

// ---------------------------------------------------------------- announcements and raw traffic

bool Simulator::sendAnnouncement(const QString& host, quint16 port) {
  QByteArray a;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::array<uint8_t, 4> ip{};
    sockaddr_in self;
    // The announcement carries the configured address, or zeros if that is not IPv4 text, and the
    // port actually bound.
    if (parseIpv4(options_.udpAddress, self, 0)) std::memcpy(ip.data(), &self.sin_addr, 4);
    a = model_.announcement(ip, udpPort_);
  }
  // This is sent after the lock is released because sendDatagramRaw takes mutex_ itself.
  return sendDatagramRaw(a, host, port);
}

void Simulator::announceEvery(int ms, const QString& host, quint16 port) {
  std::lock_guard<std::mutex> lock(mutex_);
  announceMs_ = ms;
  announceHost_ = host.toStdString();
  announcePort_ = port;
  // The first announcement goes out on the thread's next turn, then every ms milliseconds.
  nextAnnounce_ = Clock::now();
  wake();
}

int Simulator::serialUnread() const {
  // readable() comes first because FIONREAD alone misses bytes still on their way through the
  // pseudo-terminal.
  if (!readable(slave_)) return 0;
  int n = 0;
  if (::ioctl(slave_, FIONREAD, &n) != 0) return 0;
  return n;
}

void Simulator::sendSerialRaw(const QByteArray& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Raw bytes skip every fault and go out on the thread's next turn.
  outputs_.emplace(Clock::now(), Output{Transport::Serial, {{0, bytes}}, {}, 0});
  wake();
}

bool Simulator::sendDatagramRaw(const QByteArray& datagram, const QString& host, quint16 port) {
  sockaddr_in to;
  // This fails when UDP is off or not started, or when host is not IPv4 text.
  if (udp_ < 0 || !parseIpv4(host, to, port)) return false;
  // Logged before it leaves: the program may read it before this thread
  // runs again, and a test that saw it must find it in the log.
  size_t entry;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    entry = sent_.size();
    sent_.push_back({Transport::Udp, datagram, Clock::now()});
  }
  const auto n = ::sendto(udp_, datagram.constData(), static_cast<size_t>(datagram.size()), 0,
                          reinterpret_cast<sockaddr*>(&to), sizeof to);
  if (n == datagram.size()) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  // Removing the entry keeps the log to datagrams that actually left.
  if (entry < sent_.size()) sent_.erase(sent_.begin() + static_cast<std::ptrdiff_t>(entry));
  return false;
}

bool Simulator::lineDrains() const {
  pollfd p{master_, POLLOUT, 0};
  // This waits up to kLineDrainMs for room on the line.
  return ::poll(&p, 1, kLineDrainMs) > 0 && (p.revents & POLLOUT) != 0;
}

void Simulator::emitChunk(const Output& o, const QByteArray& bytes) {
  if (o.transport == Transport::Serial) {
    if (master_ < 0) return;
    // Logged before it leaves (see sendDatagramRaw); cut to what was written.
    size_t entry;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      entry = sent_.size();
      sent_.push_back({Transport::Serial, bytes, Clock::now()});
    }
    qsizetype done = 0;
    // Non-blocking writes may be partial, so the loop continues from wherever the last write
    // stopped.
    while (done < bytes.size()) {
      const auto n = ::write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
      if (n > 0) {
        done += n;
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && errno == EAGAIN && lineDrains()) {
        continue;  // a slow reader: the line takes more once it has read
      } else {
        break;  // nobody reads the line and its buffer is full: the rest is lost
      }
    }
    if (done < bytes.size()) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (entry < sent_.size()) sent_[entry].bytes.truncate(done);
    }
    serialWritten_ += done;
  } else {
    sendDatagramRaw(bytes, QString::fromStdString(o.host), o.port);
  }
}

// ---------------------------------------------------------------- the log

void Simulator::log(LoggedRequest r) {
  // The observer is copied under the lock and called outside it, on the simulator thread, so it
  // may call requests() or other locking methods.
  std::function<void(const LoggedRequest&)> observer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.push_back(r);
    observer = observer_;
  }
  if (observer) observer(r);
}

std::vector<LoggedRequest> Simulator::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The caller gets a copy, so it can read while the thread keeps logging.
  return log_;
}

size_t Simulator::requestCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_.size();
}

std::vector<SentBytes> Simulator::sent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sent_;
}

size_t Simulator::sentCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sent_.size();
}

void Simulator::clearLog() {
  std::lock_guard<std::mutex> lock(mutex_);
  log_.clear();
  // Both logs are cleared, but faults remain until clearFaults().
  sent_.clear();
}

void Simulator::setObserver(std::function<void(const LoggedRequest&)> observer) {
  std::lock_guard<std::mutex> lock(mutex_);
  observer_ = std::move(observer);
}

bool Simulator::waitForRequests(size_t n, int timeoutMs) const {
  return pumpUntil([&] { return requestCount() >= n; }, timeoutMs);
}

bool Simulator::waitForSent(size_t n, int timeoutMs) const {
  return pumpUntil([&] { return sentCount() >= n; }, timeoutMs);
}

bool Simulator::waitFor(const std::function<bool(const std::vector<LoggedRequest>&)>& pred, int timeoutMs) const {
  return pumpUntil([&] { return pred(requests()); }, timeoutMs);
}

bool Simulator::waitUntilIdle(int timeoutMs) {
  // A turn that ends idle after this call began has read and answered all
  // that was sent before it.
  const quint64 now = turns_;
  wake();
  return pumpUntil([&] { return idleTurn_ > now; }, timeoutMs);
}

// ---------------------------------------------------------------- the thread

bool Simulator::idleNow() const {
  // rx_ is read without the lock because idleNow is called from run(), the thread that owns it.
  if (!rx_.isEmpty() || readable(master_) || readable(udp_)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return outputs_.empty();
}

void Simulator::run() {
  while (!stopping_) {
    const auto now = Clock::now();
    auto deadline = now + kMaxPoll;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The first output in outputs_ is the one due soonest.
      if (!outputs_.empty()) deadline = std::min(deadline, outputs_.begin()->first);
      if (announceMs_ > 0) deadline = std::min(deadline, nextAnnounce_);
    }
    // A half-received frame wakes the thread once it has been silent kIncompleteAfter, so
    // flushIncomplete logs it on time.
    if (!rx_.isEmpty()) deadline = std::min(deadline, lastRx_ + kIncompleteAfter);
    // A past deadline gives 0, a poll that returns at once. Truncation also gives 0 for a deadline
    // 0.7 ms away, so the loop spins until that deadline is reached.
    const int wait = static_cast<int>(
        std::max<long long>(0, std::chrono::duration_cast<milliseconds>(deadline - now).count()));

    pollfd fds[3];
    nfds_t count = 0;
    // Slot 0 is always the wake pipe. serialAt and udpAt record the other slots, since either
    // descriptor may be absent.
    fds[count++] = {wakeRead_, POLLIN, 0};
    const int serialAt = master_ >= 0 ? static_cast<int>(count) : -1;
    if (master_ >= 0) fds[count++] = {master_, POLLIN, 0};
    const int udpAt = udp_ >= 0 ? static_cast<int>(count) : -1;
    if (udp_ >= 0) fds[count++] = {udp_, POLLIN, 0};
    const int ready = ::poll(fds, count, wait);
    if (stopping_) break;

    if (ready > 0) {
      if (fds[0].revents & POLLIN) {
        char drain[64];
        // The pipe is drained fully; otherwise it would stay readable and every later poll would
        // return at once.
        while (::read(wakeRead_, drain, sizeof drain) > 0) {
        }
      }
      if (serialAt >= 0 && (fds[serialAt].revents & POLLIN)) readSerial();
      if (udpAt >= 0 && (fds[udpAt].revents & POLLIN)) readUdp();
    }

    const auto t = Clock::now();
    // This check comes after reading, so bytes that just arrived have already refreshed lastRx_.
    flushIncomplete(t);

    std::vector<Output> due;
    bool announce = false;
    QString host;
    quint16 port = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Due outputs leave the queue in time order under the lock, then are written outside it,
      // because emitChunk takes mutex_.
      while (!outputs_.empty() && outputs_.begin()->first <= t) {
        due.push_back(std::move(outputs_.begin()->second));
        outputs_.erase(outputs_.begin());
      }
      if (announceMs_ > 0 && nextAnnounce_ <= t) {
        announce = true;
        host = QString::fromStdString(announceHost_);
        port = announcePort_;
        // The next announcement counts from this turn, so a late turn shifts later announcements
        // instead of sending a burst.
        nextAnnounce_ = t + milliseconds(announceMs_);
      }
    }
    for (Output& o : due) {
      emitChunk(o, o.chunks.front().second);
      o.chunks.erase(o.chunks.begin());
      if (!o.chunks.empty()) {
        // The next chunk is timed from the moment this one was written.
        const auto next = Clock::now() + milliseconds(o.chunks.front().first);
        std::lock_guard<std::mutex> lock(mutex_);
        outputs_.emplace(next, std::move(o));
      }
    }
    if (announce) sendAnnouncement(host, port);
    const quint64 turn = ++turns_;
    // waitUntilIdle compares against this turn number.
    if (idleNow()) idleTurn_ = turn;
  }
}

void Simulator::readSerial() {
  char buf[4096];
  for (;;) {
    // master_ is non-blocking, so the loop ends at EAGAIN once the line is drained.
    const auto n = ::read(master_, buf, sizeof buf);
    if (n > 0) {
      rx_.append(buf, n);
      lastRx_ = Clock::now();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  parseSerial(Clock::now());
}

void Simulator::parseSerial(Clock::time_point now) {
  for (;;) {
    // Bytes before a header are logged once as garbage.
    qsizetype start = 0;
    // A header is 0x55 0x55. A lone 0x55 at the very end is kept as a possible start. From 01 02
    // 55 55 05, the bytes 01 02 are logged as garbage; all of 01 55 02 is garbage.
    while (start < rx_.size() &&
           !(static_cast<uint8_t>(rx_[start]) == 0x55 &&
             (start + 1 == rx_.size() || static_cast<uint8_t>(rx_[start + 1]) == 0x55)))
      ++start;
    if (start > 0) {
      LoggedRequest g;
      g.verdict = Verdict::Garbage;
      g.raw = rx_.left(start);
      g.baud = lineSpeed();
      g.time = now;
      log(g);
      rx_.remove(0, start);
    }
    // The header and the code must be in before the length can be known.
    if (rx_.size() < 3) return;

    int length = requestLength(rx_);
    // -1 means the code-69 count has not arrived yet.
    if (length < 0) return;
    if (length == 0) {
      // A code without a length: a frame is the shortest prefix that ends in
      // 0xAA 0xAA with a right CRC; wait for more until there is one.
      length = -1;
      // The shortest frame is 7 bytes: header, code, two CRC bytes and the trailer. Codes unknown
      // to the table are framed this way as well.
      for (qsizetype n = 7; n <= rx_.size(); ++n) {
        if (static_cast<uint8_t>(rx_[n - 1]) != 0xAA || static_cast<uint8_t>(rx_[n - 2]) != 0xAA) continue;
        if (serialCrcOk(rx_.left(n))) {
          length = static_cast<int>(n);
          break;
        }
      }
      // Nothing fits yet, so the bytes wait. flushIncomplete logs them if no more arrive in time.
      if (length < 0) return;
    }
    if (rx_.size() < length) return;
    const QByteArray frame = rx_.left(length);
    rx_.remove(0, length);
    // A code with a known length is cut at that length even when the trailer is wrong; handleFrame
    // then flags the frame.
    handleFrame(frame, now);
  }
}

void Simulator::flushIncomplete(Clock::time_point now) {
  if (rx_.isEmpty() || now - lastRx_ < kIncompleteAfter) return;
  LoggedRequest r;
  r.verdict = Verdict::Incomplete;
  r.raw = rx_;
  // The code is -1 when fewer than 3 bytes arrived.
  r.code = rx_.size() >= 3 ? static_cast<uint8_t>(rx_[2]) : -1;
  r.baud = lineSpeed();
  r.time = now;
  rx_.clear();
  log(r);
}

void Simulator::handleFrame(const QByteArray& frame, Clock::time_point now) {
  const qsizetype n = frame.size();
  LoggedRequest r;
  r.transport = Transport::Serial;
  r.raw = frame;
  r.code = static_cast<uint8_t>(frame[2]);
  // The payload lies between the code and the CRC: bytes 3 to n-5.
  r.payload = frame.mid(3, n - 7);
  r.baud = lineSpeed();
  r.time = now;
  // The trailer is checked before the CRC, so a frame with both wrong is logged as a bad trailer.
  if (static_cast<uint8_t>(frame[n - 1]) != 0xAA || static_cast<uint8_t>(frame[n - 2]) != 0xAA)
    r.verdict = Verdict::BadTrailer;
  else if (!serialCrcOk(frame))
    r.verdict = Verdict::BadCrc;

  std::optional<QByteArray> payload;
  // Bad frames, and every frame while silent_ is set, are logged but never answered.
  if (r.ok() && !silent_) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A code is unknown only when neither the length table nor the model has it.
    if (!serialLengths(r.code) && !model_.hasSerialHandler(r.code)) {
      r.verdict = Verdict::UnknownCode;
    } else {
      try {
        // A nullopt answer means no reply. faultsFor is then not called, so next_ and the rule
        // counts wait for a request that is answered.
        payload = model_.serialReplyPayload(r.code, r.payload);
      } catch (const std::exception&) {
        payload.reset();  // a handler that fails leaves the device silent
      }
      if (payload) {
        const auto faults = faultsFor(Transport::Serial, r.code, 0, 0);
        // The reply is framed with the request's code.
        schedule(Transport::Serial, makeFrame(static_cast<uint8_t>(r.code), *payload), faults, {}, 0);
      }
    }
  }
  log(r);
}

void Simulator::readUdp() {
  for (;;) {
    // The buffer holds any IPv4 UDP datagram whole.
    char buf[65536];
    sockaddr_in from{};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    iovec io{buf, sizeof buf};
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // With the socket non-blocking, EAGAIN ends the loop once every datagram is read, and other
    // errors end it as well.
    const auto n = ::recvmsg(udp_, &message, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    LoggedRequest r;
    r.transport = Transport::Udp;
    r.raw = QByteArray(buf, n);
    r.time = arrivalTime(message);
    char host[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &from.sin_addr, host, sizeof host);
    r.fromHost = QString::fromLatin1(host);
    r.fromPort = ntohs(from.sin_port);

    const auto request = parseNetRequest(r.raw);
    if (!request) {
      r.verdict = Verdict::BadDatagram;
      // A bad datagram is logged under its first byte, or -1 when empty.
      r.code = n > 0 ? static_cast<uint8_t>(buf[0]) : -1;
      log(r);
      continue;
    }
    r.net = *request;
    r.code = request->kind;
    r.payload = request->payload;
    if (!silent_) {
      std::lock_guard<std::mutex> lock(mutex_);
      std::optional<DeviceModel::NetAnswer> answer;
      try {
        answer = model_.netAnswer(*request);
      } catch (const std::exception&) {
        answer.reset();
      }
      if (answer) {
        // Faults are keyed the way reads are answered: service 107 reads by index, other reads and
        // all writes by item.
        const uint16_t key = request->kind == kReadKind
                                 ? netReadKey(request->service, request->item, request->index)
                                 : request->item;
        const auto faults = faultsFor(Transport::Udp, request->kind, request->service, key);
        // When a FailStatus fault will hit the reply to a write of 10003 item 2, the model is told
        // so through refuseLastBlock.
        const bool block = request->kind == kWriteKind && request->service == 10003 && request->item == 2;
        for (const Fault& f : faults)
          if (block && f.kind == FaultKind::FailStatus) model_.refuseLastBlock();
        // The reply goes back to the sender's address and port.
        schedule(Transport::Udp, makeNetReply(*request, answer->status, answer->data), faults, host, r.fromPort);
      }
    }
    log(r);
  }
}

}  // namespace qlnf::sim
