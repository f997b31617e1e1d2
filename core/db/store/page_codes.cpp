// The page-code table: every data code a page can carry, with its current
// layout version (written into design files) and whether templates keep it.
#include <cstdio>
#include <iterator>

#include "core/base/res/string_table.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

namespace {

struct PageCodeInfo {
  uint32_t code;
  int32_t version;
  int32_t flags;  // bit 0: kept by templates
};

constexpr PageCodeInfo kPageCodes[] = {
    {0x1000, 1, 1}, {0x1010, 1, 0}, {0x1020, 1, 0}, {0x1030, 1, 0}, {0x1040, 1, 0}, {0x1050, 1, 0},
    {0x2000, 1, 1}, {0x2010, 1, 0}, {0x2030, 6, 1}, {0x2040, 1, 1}, {0x2050, 1, 1}, {0x2060, 2, 1},
    {0x2070, 3, 1}, {0x2080, 1, 1}, {0x2090, 1, 1}, {0x20A0, 1, 1}, {0x20B0, 1, 1}, {0x20C0, 1, 0},
    {0x20D0, 1, 0}, {0x20E0, 1, 0}, {0x20F0, 2, 0}, {0x2100, 1, 0}, {0x2110, 1, 0}, {0x2300, 1, 0},
    {0x2310, 4, 0}, {0x2320, 1, 0}, {0x2330, 3, 0}, {0x2340, 1, 0}, {0x2350, 1, 0}, {0x2360, 1, 0},
    {0x2370, 1, 0}, {0x2380, 1, 0}, {0x2390, 1, 0}, {0x23A0, 1, 0}, {0x23B0, 6, 0}, {0x23C0, 1, 0},
    {0x23D0, 2, 0}, {0x3000, 3, 0}, {0x3010, 3, 0}, {0x3020, 2, 0}, {0x3030, 5, 0}, {0x3040, 1, 0},
    {0x14000, 3, 0}, {0x24010, 3, 0}, {0x34020, 4, 0}, {0x44030, 2, 0}, {0x54040, 3, 0}, {0x54050, 3, 0},
    {0x54060, 3, 0}, {0x54070, 4, 0}, {0x54080, 2, 0}, {0x64090, 6, 0}, {0x740A0, 3, 0}, {0x840B0, 3, 0},
    {0x840C0, 3, 0}, {0xA5000, 2, 0}, {0xA5010, 1, 0}, {0xA5020, 2, 0}, {0xA5030, 3, 0}, {0xA50D0, 2, 0},
    {0xA5040, 2, 0}, {0xA50E0, 2, 0}, {0xFFFF2050, 1, 0}, {0, 0, 0},
};
static_assert(std::size(kPageCodes) == 64);  // 63 codes and the end row

const PageCodeInfo* Find(uint32_t base) {
  // A design file's pages come in runs of one code: the last row found is
  // asked again first.
  thread_local const PageCodeInfo* last = kPageCodes;
  if (last->code == base && base != 0) return last;
  for (const auto& row : kPageCodes) {
    if (row.code == 0) break;
    if (row.code == base) return last = &row;
  }
  return nullptr;
}

uint32_t Complain(uint32_t base) {
  char text[128];
  std::snprintf(text, sizeof text, QNT_LoadString(kStrPageCodeError), base);
  plat::MessageBox(nullptr, text, "debug", plat::MB_OK);
  return 0;
}

}  // namespace

uint32_t DAM_GetPageCodeInfo(uint32_t pageCode, int what) {
  uint32_t base = pageCode & ~0xFu;
  switch (what) {
    case kPageCodeBase: return base;
    case kPageCodeOwnVersion: return pageCode & 0xFu;
    case kPageCodeVersion:
    case kPageCodeWithVersion:
    case kPageCodeTemplate: {
      const PageCodeInfo* row = Find(base);
      if (!row) return Complain(base);
      if (what == kPageCodeVersion) return static_cast<uint32_t>(row->version);
      if (what == kPageCodeWithVersion) return base | static_cast<uint32_t>(row->version);
      return static_cast<uint32_t>(row->flags & 1);
    }
    default: return Complain(base);
  }
}
