// A raw member on loopback for the design manager's tests: it writes packets
// byte by byte as a member client would, and reads what the manager sends.
#pragma once
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "core/concurrent/tzm_manager.h"
#include "core/concurrent/tzm_packet.h"
#include "platform/socket.h"
#include "tests/support/test_env.h"

namespace tzmtest {

using Bytes = std::vector<unsigned char>;

// Closes a test's manager and shows, answered, the lost-member boxes its
// joined connections posted on the way: they are this test's, and left in
// the queue they would come up in whichever test next runs the event loop.
inline void CloseManager(TzmServerRec* manager) {
  TZM_Close(manager);
  tolva::test::MsgBoxScript::AllowAll();
  tolva::test::PumpEventsUntil([] { return false; }, 30);
}

struct Packet {
  TzmPacketHeader header{};
  Bytes body;
};

inline Bytes MakePacket(uint16_t command, const Bytes& body, int32_t sequence = 0) {
  Bytes p(kTzmHeaderBytes + body.size());
  TzmBuildHeader(reinterpret_cast<TzmPacketHeader*>(p.data()), sequence, command, static_cast<uint16_t>(body.size()));
  std::memcpy(p.data() + kTzmHeaderBytes, body.data(), body.size());
  return p;
}

// A body of 'bytes' zeros with a 16-bit value at offset 0 and optionally
// another at offset 2.
inline Bytes Body16(int first, int second = 0, size_t bytes = kTzmMinBody) {
  Bytes b(bytes, 0);
  TzmPut16(b.data(), first);
  TzmPut16(b.data() + 2, second);
  return b;
}

inline Bytes JoinBody(const std::string& name, int type, uint32_t key) {
  Bytes b(kTzmJoinBody, 0);
  std::memcpy(b.data(), name.data(), name.size() < 30 ? name.size() : 30);
  b[31] = static_cast<unsigned char>(type);
  TzmPut32(b.data() + 32, static_cast<int32_t>(key));
  return b;
}

class Peer {
 public:
  explicit Peer(uint16_t port) : fd_(plat::ConnectLoopback(port)) {}
  ~Peer() { Close(); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  bool Connected() const { return fd_ != plat::kNoSocket; }
  void Close() {
    plat::CloseSocket(fd_);
    fd_ = plat::kNoSocket;
  }

  bool SendRaw(const Bytes& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
      int error = 0;
      long n = plat::SendSome(fd_, bytes.data() + at, bytes.size() - at, &error);
      if (n == plat::kWouldBlock) {
        plat::PollItem item;
        item.fd = fd_;
        item.wantRead = false;
        item.wantWrite = true;
        plat::Poll(&item, 1, 1000);
        continue;
      }
      if (n <= 0) return false;
      at += static_cast<size_t>(n);
    }
    return true;
  }
  bool Send(uint16_t command, const Bytes& body) { return SendRaw(MakePacket(command, body)); }

  // Reads exactly 'count' bytes within timeout_ms; false on time-out or close.
  bool ReadExactly(unsigned char* out, size_t count, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    size_t at = 0;
    while (at < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      plat::PollItem item;
      item.fd = fd_;
      if (plat::Poll(&item, 1, static_cast<int>(left.count())) <= 0) continue;
      int error = 0;
      long n = plat::RecvSome(fd_, out + at, count - at, &error);
      if (n == plat::kWouldBlock) continue;
      if (n <= 0) {
        closedSeen_ = true;
        return false;
      }
      at += static_cast<size_t>(n);
    }
    return true;
  }
  // The next packet within timeout_ms.
  bool Receive(Packet* p, int timeout_ms = 3000) {
    if (!ReadExactly(reinterpret_cast<unsigned char*>(&p->header), kTzmHeaderBytes, timeout_ms)) return false;
    p->body.assign(p->header.bodyLength, 0);
    return p->body.empty() || ReadExactly(p->body.data(), p->body.size(), timeout_ms);
  }
  // True when nothing arrives within timeout_ms (and the connection stays).
  bool Silent(int timeout_ms = 150) {
    unsigned char byte;
    return !ReadExactly(&byte, 1, timeout_ms) && !closedSeen_;
  }
  // True when the manager closed the connection within timeout_ms.
  bool ClosedByManager(int timeout_ms = 3000) {
    unsigned char byte;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end)
      if (!ReadExactly(&byte, 1, 50) && closedSeen_) return true;
    return false;
  }

  // A request and its reply of 'reply' (other packets in between are skipped).
  bool Ask(uint16_t command, const Bytes& body, uint16_t reply, Packet* answer) {
    if (!Send(command, body)) return false;
    for (int i = 0; i < 20; ++i) {
      if (!Receive(answer)) return false;
      if (answer->header.command == reply) return true;
    }
    return false;
  }
  int Join(const std::string& name, int type, uint32_t key) {
    Packet a;
    if (!Ask(kTzmReqJoin, JoinBody(name, type, key), kTzmAnsJoin, &a)) return 999;
    permit_ = TzmGet16(a.body.data());
    return permit_;
  }
  int permit() const { return permit_; }
  int fd() const { return fd_; }

 private:
  int fd_;
  int permit_ = 0;
  bool closedSeen_ = false;
};

}  // namespace tzmtest
