// Loopback TCP and the poll-able event over POSIX.
#include "platform/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace plat {

// Lets a thread sleep in one poll on its loopback sockets together with an event that other
// threads set. An FdEvent keeps its state in an eventfd counter: Set adds one, any value above
// zero makes the descriptor readable, and a read returns the counter to zero. Listening and
// accepted sockets are non-blocking, while ConnectLoopback returns a blocking one; SendSome and
// RecvSome pass MSG_DONTWAIT, so both kinds behave alike there.
FdEvent::FdEvent(bool manual_reset) : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), manual_(manual_reset) {}

FdEvent::~FdEvent() {
  if (fd_ >= 0) close(fd_);
}

void FdEvent::Set() {
  if (fd_ < 0) return;
  uint64_t one = 1;
  // The counter only grows; a failed write (counter full) leaves it set anyway.
  [[maybe_unused]] ssize_t n = write(fd_, &one, sizeof one);
}

void FdEvent::Reset() {
  if (fd_ < 0) return;
  uint64_t value = 0;
  [[maybe_unused]] ssize_t n = read(fd_, &value, sizeof value);
}

bool FdEvent::Consume() {
  if (fd_ < 0) return false;
  uint64_t value = 0;
  // A successful read takes the whole counter, so three Sets before one Consume release a single
  // wait. With the counter at zero the non-blocking read fails at once.
  if (read(fd_, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return false;
  if (manual_) Set();  // a manual-reset event stays set until Reset
  return true;
}

bool FdEvent::Wait(int timeout_ms) {
  // The end is fixed once, so a further round waits only for the time that is left.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    int left = -1;
    if (timeout_ms >= 0) {
      auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      left = rest.count() < 0 ? 0 : static_cast<int>(rest.count());
    }
    PollItem item;
    item.fd = fd_;
    // Poll alone does not settle it: another thread may consume the event between the two calls.
    // Consume then fails and the loop waits again.
    if (Poll(&item, 1, left) > 0 && Consume()) return true;
    // A time-out of 0 still gets one poll before this. With a negative time-out left stays -1, so
    // only a set event ends the loop.
    if (left == 0) return false;
  }
}

int Poll(PollItem* items, int count, int timeout_ms) {
  pollfd fds[16];
  // More than 16 items are refused rather than cut short, and the items keep their old results.
  if (count < 0 || count > 16) return -1;
  for (int i = 0; i < count; ++i) {
    fds[i].fd = items[i].fd;
    // An item that wants neither direction can still come back closed, since poll reports hang-up
    // and errors unasked. A negative descriptor is skipped and reports nothing.
    fds[i].events = static_cast<short>((items[i].wantRead ? POLLIN : 0) | (items[i].wantWrite ? POLLOUT : 0));
    fds[i].revents = 0;
  }
  int n;
  do {
    n = poll(fds, static_cast<nfds_t>(count), timeout_ms);
  } while (n < 0 && errno == EINTR);
  for (int i = 0; i < count; ++i) {
    items[i].readable = (fds[i].revents & POLLIN) != 0;
    items[i].writable = (fds[i].revents & POLLOUT) != 0;
    // Both readable and closed can be set when the peer hung up with bytes still unread.
    items[i].closed = (fds[i].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  }
  return n;
}

void SetNonBlocking(int socket) {
  int flags = fcntl(socket, F_GETFL, 0);
  if (flags >= 0) fcntl(socket, F_SETFL, flags | O_NONBLOCK);
}

void SetNoDelay(int socket) {
  int one = 1;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

int ListenLoopback(uint16_t port, int backlog, const char** failed_step) {
  const char* dummy = nullptr;
  if (!failed_step) failed_step = &dummy;
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) {
    *failed_step = "socket";
    return kNoSocket;
  }
  int one = 1;
  // Without this, bind can fail after a restart while old connections on the port are in
  // TIME_WAIT.
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    *failed_step = "bind";
    close(s);
    return kNoSocket;
  }
  if (listen(s, backlog) != 0) {
    *failed_step = "listen";
    close(s);
    return kNoSocket;
  }
  SetNonBlocking(s);
  return s;
}

// Gives the port the system picked when ListenLoopback was called with port 0.
uint16_t BoundPort(int socket) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (socket < 0 || getsockname(socket, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
  return ntohs(addr.sin_port);
}

int Accept(int listener, uint32_t* peer_ipv4, bool* would_block) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  int s;
  do {
    // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the flags
    // are given here.
    s = accept4(listener, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
  } while (s < 0 && errno == EINTR);
  if (would_block) *would_block = s < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  if (s < 0) return kNoSocket;
  if (peer_ipv4) *peer_ipv4 = ntohl(addr.sin_addr.s_addr);
  SetNoDelay(s);
  return s;
}

int ConnectLoopback(uint16_t port) {
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return kNoSocket;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int r;
  do {
    r = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    close(s);
    return kNoSocket;
  }
  SetNoDelay(s);
  return s;
}

long SendSome(int socket, const void* bytes, size_t count, int* error) {
  ssize_t n;
  do {
    n = send(socket, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  // The count may be less than asked; the caller has to send the rest.
  if (n >= 0) return static_cast<long>(n);
  if (errno == EAGAIN || errno == EWOULDBLOCK) return kWouldBlock;
  if (error) *error = errno;
  return -1;
}

long RecvSome(int socket, void* bytes, size_t count, int* error) {
  ssize_t n;
  do {
    n = recv(socket, bytes, count, MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n >= 0) return static_cast<long>(n);
  if (errno == EAGAIN || errno == EWOULDBLOCK) return kWouldBlock;
  if (error) *error = errno;
  return -1;
}

// The descriptor stays open and its number stays taken until CloseSocket.
void ShutdownSocket(int socket) {
  if (socket >= 0) shutdown(socket, SHUT_RDWR);
}

void CloseSocket(int socket) {
  if (socket >= 0) close(socket);
}

}  // namespace plat
