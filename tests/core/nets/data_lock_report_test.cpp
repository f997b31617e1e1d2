#include "core/nets/data_lock_report.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/concurrent/member_client_internal.h"

namespace {

using Sent = std::array<int64_t, 6>;  // code, operation, sub-mode, level, value 1, value 2

std::vector<Sent> Take() {
  std::vector<Sent> out;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    out.push_back({r.dataCode, r.operation, r.subMode, r.levelOrMode, r.values[0], r.values[1]});
  return out;
}

template <typename Entry>
std::vector<Entry> Entries(std::initializer_list<int32_t> nets) {
  std::vector<Entry> out;
  for (int32_t n : nets) {
    Entry e{};
    e.netNo = n;
    out.push_back(e);
  }
  return out;
}

// A claim of nets is bracketed by the access-warning reset so that the
// others warn afresh; a release is not. Rats and signal lines claim alike.
TEST(DataLockReport, NetsAreClaimedBetweenTwoResetsAndReleasedPlainly) {
  TzmcReportRecorder recorder;
  const auto rats = Entries<ConnectRatsEntry>({11, 12, 13});
  const auto lines = Entries<ConnectLineEntry>({11, 12, 13});
  const Sent reset{0xF00B0, 3, 0, 0, 0, 0};
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "rats" : "lines");
    const auto lock = [&](int op, int selected) {
      return kind == 0 ? TZMRatsDataUpdatedataLock(nullptr, op, 3, rats.data(), selected)
                       : TZMSignalLinDataUpdatedataLock(nullptr, op, 3, lines.data(), selected);
    };
    EXPECT_EQ(lock(kTzmcLock, 1), 1);
    EXPECT_EQ(Take(), (std::vector<Sent>{reset,
                                         {0xF00D0, 3, 1, 11, 1, 1},
                                         {0xF00D0, 3, 1, 12, 1, 1},
                                         {0xF00D0, 3, 1, 13, 1, 1},
                                         reset}));
    EXPECT_EQ(lock(kTzmcUnlock, 0), 1);
    EXPECT_EQ(Take(), (std::vector<Sent>{{0xF00D0, 3, 0, 11, 1, 0}, {0xF00D0, 3, 0, 12, 1, 0}, {0xF00D0, 3, 0, 13, 1, 0}}));
  }
  // Nothing to claim sends nothing, not even the resets.
  EXPECT_EQ(TZMRatsDataUpdatedataLock(nullptr, kTzmcLock, 0, rats.data(), 0), 1);
  EXPECT_EQ(TZMRatsDataUpdatedataLock(nullptr, kTzmcLock, 3, nullptr, 0), 1);
  EXPECT_TRUE(Take().empty());
}

}  // namespace
