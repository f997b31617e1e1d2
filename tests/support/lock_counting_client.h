// A member client that counts the concurrent-design data lock's requests and
// releases, installed in concurrent mode for the life of the object.
#pragma once
#include "editor/shell/engine_env.h"

namespace tolva::test {

struct LockCountingClient : DinMemberClient {
  int locks = 0, unlocks = 0, held = 0, maxHeld = 0;
  LockCountingClient() {
    ENGENV_SetMemberClient(this);
    ENGENV_SetConcurrentMode(1);
  }
  ~LockCountingClient() override {
    ENGENV_SetConcurrentMode(0);
    ENGENV_SetMemberClient(nullptr);
  }
  int ReqLock2(int, int, int) override {
    ++locks;
    if (++held > maxHeld) maxHeld = held;
    return 0;
  }
  int ReqUnlock2() override {
    ++unlocks;
    --held;
    return 0;
  }
  int UpdateData(int, int, int, int, int, int, int, int, int, const void*) override { return 0; }
};

}  // namespace tolva::test
