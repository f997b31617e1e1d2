// Shared helpers of the parts modules: bounded record counts, key-chain
// lookups, names cut and compared, element numbers.
#include <algorithm>

#include "core/concurrent/member_client.h"
#include "core/db/parts/parts_internal.h"
#include "platform/sjis.h"

// Bounds record counts by the page's size and names by their field width, so that loops over them
// stay within the bytes at hand. Both name comparisons go through Compare, which first cuts each
// name into a local buffer with PdpCutName and leaves the inputs untouched. No state is kept
// between calls.
int32_t PdpRecCount(const DataPH* h, int32_t recBytes) {
  if (!h || recBytes <= 0 || h->pageSize < kDataPHBytes) return 0;
  int32_t room = int32_t((h->pageSize - kDataPHBytes) / uint32_t(recBytes));
  // A page with room for 3 records and a count of 5 gives 3; a negative count gives 0.
  return std::clamp(h->cnt, 0, room);
}

DataPH* PdpFirstKeyPage(int kind, int32_t key) { return dam_PrevPage(nullptr, kind, 4, key); }

void PdpCutName(char* out, const char* name, size_t room) {
  size_t n = 0;
  // A null name ends up as an empty string, so it compares equal to an all-blank one.
  if (name) n = strnlen(name, room);
  std::memcpy(out, name ? name : "", n);
  while (n > 0 && out[n - 1] == ' ') --n;
  out[n] = '\0';
}

namespace {

constexpr size_t kMaxName = 256;

template <typename Cmp>
bool Compare(const char* a, const char* b, size_t room, Cmp cmp) {
  char x[kMaxName + 1], y[kMaxName + 1];
  room = std::min(room, kMaxName);
  PdpCutName(x, a, room);
  PdpCutName(y, b, room);
  return cmp(x, y) == 0;
}

}  // namespace

bool PdpNameEqual(const char* a, const char* b, size_t room) { return Compare(a, b, room, std::strcmp); }

bool PdpNameEqualNoCase(const char* a, const char* b, size_t room) {
  return Compare(a, b, room, plat::SjisCompareNoCase);
}

void PdpSetName(char* field, size_t room, const char* name) {
  std::memset(field, 0, room);
  // The last byte stays zero: with room 8, "ABCDEFGHIJ" is stored as "ABCDEFG".
  if (name) std::memcpy(field, name, strnlen(name, room - 1));
}

int32_t PdpReqElementNos(int32_t count) {
  int32_t first = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &first, count);
  return first;
}
