// TCP on the local machine for concurrent design, and an event a thread can
// wait on in one poll together with its sockets.
//
// Sockets are plain descriptors (-1 for none). Sends and receives never block
// and never raise SIGPIPE; a would-block report comes back as kWouldBlock.
// FdEvent keeps the auto-/manual-reset behaviour of plat::Event, but its
// descriptor can join a Poll, so a socket thread sleeps on its stop event, its
// socket and its send event at once.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

constexpr int kNoSocket = -1;

class FdEvent {
 public:
  explicit FdEvent(bool manual_reset = false);
  ~FdEvent();
  FdEvent(const FdEvent&) = delete;
  FdEvent& operator=(const FdEvent&) = delete;

  // False when the system gave no descriptor (the event is then unusable).
  bool Valid() const { return fd_ >= 0; }
  void Set();
  void Reset();
  // For Poll: readable while the event is set.
  int Fd() const { return fd_; }
  // After Poll reported the event: true when it was set; an auto-reset event
  // is reset by this (a manual-reset one stays set).
  bool Consume();
  // Waits up to timeout_ms (negative: without limit); true when set. An
  // auto-reset event is reset by the wait it releases.
  bool Wait(int timeout_ms);

 private:
  int fd_;
  const bool manual_;
};

// One descriptor of a Poll: what to wait for and what came.
struct PollItem {
  int fd = kNoSocket;
  bool wantRead = true;
  bool wantWrite = false;
  bool readable = false;
  bool writable = false;
  bool closed = false;  // hang-up or error reported
};
// Waits until one item is ready or timeout_ms pass: the number of ready
// items, 0 on time-out, -1 on failure (interruptions are retried).
int Poll(PollItem* items, int count, int timeout_ms);

// A listening TCP socket on 127.0.0.1 at port (0: a free port), address
// reuse on, non-blocking; kNoSocket on failure, with the step that failed in
// *failed_step ("socket", "bind" or "listen").
int ListenLoopback(uint16_t port, int backlog, const char** failed_step);
// The local port a socket is bound to, 0 when unknown.
uint16_t BoundPort(int socket);
// Accepts one pending connection, non-blocking and without send delay:
// the socket, or kNoSocket with *would_block set when none was pending. The
// peer's IPv4 address (host order) goes to *peer_ipv4.
int Accept(int listener, uint32_t* peer_ipv4, bool* would_block);
// A blocking connection to 127.0.0.1:port, without send delay; kNoSocket on
// failure.
int ConnectLoopback(uint16_t port);
void SetNonBlocking(int socket);
void SetNoDelay(int socket);

constexpr long kWouldBlock = -2;
// Bytes sent (0 when the peer is gone), kWouldBlock, or -1 on failure with
// errno in *error.
long SendSome(int socket, const void* bytes, size_t count, int* error);
// Bytes received (0: the peer closed), kWouldBlock, or -1 on failure.
long RecvSome(int socket, void* bytes, size_t count, int* error);
// Ends both directions, so a thread polling the socket wakes.
void ShutdownSocket(int socket);
void CloseSocket(int socket);

}  // namespace plat
