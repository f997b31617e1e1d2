// Invariant checks (see the header): one switch and one failure handler for
// the whole process.
#include "platform/invariant.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace plat {
namespace {

bool SwitchedOnByEnvironment() {
  const char* v = std::getenv("TOLVA_CHECKS");
  return v && v[0] == '1';
}

std::atomic<bool> g_on{SwitchedOnByEnvironment()};
std::atomic<InvariantFailureHandler> g_handler{nullptr};

}  // namespace

bool InvariantChecksOn() { return g_on.load(std::memory_order_relaxed); }
void SetInvariantChecks(bool on) { g_on.store(on, std::memory_order_relaxed); }
void SetInvariantFailureHandler(InvariantFailureHandler handler) { g_handler.store(handler); }

void InvariantFailed(const char* file, int line, const char* text) {
  if (InvariantFailureHandler h = g_handler.load()) {
    h(file, line, text);
    return;
  }
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, text);
  std::abort();
}

}  // namespace plat
