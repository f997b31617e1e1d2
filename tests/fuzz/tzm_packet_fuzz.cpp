// Fuzz target of the design manager's receive state machine and dispatch:
// every input is the byte stream one connection sends. The manager has three
// slots without sockets: slot 1 (permit 1) receives the input, slot 2 has
// joined as the parent so relays have somewhere to go, slot 3 is connected
// and unjoined. Everything the manager queued is taken out after each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "core/concurrent/member_session.h"
#include "core/concurrent/tzm_manager_internal.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

namespace {

TzmServerRec* Manager() {
  static TzmServerRec* manager = [] {
    plat::SetMessageBoxHook([](const plat::MessageBoxCall&) { return plat::IDOK; });
    const char* dir = std::getenv("TOLVA_FUZZ_DIR");
    std::string f = std::string(dir ? dir : "/dev/shm") + "/tzm_packet_fuzz." + std::to_string(::getpid()) + "/";
    std::string cmd = "mkdir -p '" + f + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
    ::setenv("TOLVA_HOME", f.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", f.c_str(), 1);
    TzmTimings t;
    t.stepMs = 1;
    TzmServerRec* m = TZM_Open(nullptr, 0, kTzmProductKey, &t);
    if (!m) std::abort();
    for (int i = 0; i < 3; ++i) {
      if (!TzmPrepareSlot(m, i, -1)) std::abort();
    }
    return m;
  }();
  return manager;
}

void Reset(TzmServerRec* m) {
  for (int i = 0; i < 3; ++i) {
    TzmMemberSlot& s = m->slots[i];
    std::memset(s.name, 0, sizeof s.name);
    s.memberType = 0;
    s.joinRefused = 0;
    s.dialogCount = 0;
    s.holds.clear();
    s.recvHeaderDone = 0;
    s.recvPos = 0;
    s.recvWanted = static_cast<long>(kTzmHeaderBytes);
  }
  std::memcpy(m->slots[1].name, "parent", 7);
  m->slots[1].memberType = 1;
  m->joinedCount = 1;
  m->elementNo = 0;
  m->syncFlag = 0;
  m->syncStarter = -1;
}

void Drain(TzmServerRec* m) {
  for (int i = 0; i < 3; ++i) TzmClearBacklog(&m->slots[i]);
  for (int i = 0; i < 3; ++i)
    while (QUE_Get(m->slots[i].sendQueue, m->slots[i].sendPkt, static_cast<int>(kTzmBufferBytes)) >= 0) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TzmServerRec* m = Manager();
  Reset(m);
  TzmMemberSlot* slot = &m->slots[0];
  while (size > 0) {
    const size_t n = size < static_cast<size_t>(slot->recvWanted) ? size : static_cast<size_t>(slot->recvWanted);
    std::memcpy(slot->recvPkt + slot->recvPos, data, n);
    TzmReceived(slot, static_cast<long>(n));
    data += n;
    size -= n;
  }
  Drain(m);
  return 0;
}
