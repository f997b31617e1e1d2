// The entry table as the top of the editor fills it: every function the
// shell may call is there, so no menu command is refused for a missing one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "editor/shell/shell_entries.h"

namespace {

TEST(ShellEntries, EveryEntryIsFilled) {
  // The table holds only function pointers (and arrays of them).
  using Fn = void (*)();
  static_assert(sizeof(ShellEntries) % sizeof(Fn) == 0);
  constexpr size_t kCount = sizeof(ShellEntries) / sizeof(Fn);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&kShellEntries);
  for (size_t i = 0; i < kCount; ++i) {
    uintptr_t word = 0;
    std::memcpy(&word, bytes + i * sizeof(Fn), sizeof word);
    EXPECT_NE(word, 0u) << "entry " << i << " of " << kCount;
  }
}

}  // namespace
