// The bytes of every plane piece stored on the given levels as one number
// (FNV-1a over the live pages, newest first), printed by the void benches: a
// change that must keep the void's results is run before and after and the
// two numbers compared.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"

namespace bench {

struct StoredPieces {
  int pieces = 0;
  unsigned long long digest = 1469598103934665603ull;
};

template <typename Levels>
StoredPieces DigestStoredPieces(const Levels& levels) {
  StoredPieces s;
  for (int16_t level : levels)
    for (DataPH* page = dam_PrevPage(nullptr, kKindPlanes, 1, level); page;
         page = dam_PrevPage(page, kKindPlanes, 1, level))
      if (!(page->status & kPlanePageDeleted)) {
        ++s.pieces;
        const auto* bytes = static_cast<const unsigned char*>(DAM_GetPageData(page));
        for (size_t k = 0; k < size_t(page->cnt) * sizeof(PzbRec); ++k) s.digest = (s.digest ^ bytes[k]) * 1099511628211ull;
      }
  std::fprintf(stderr, "stored pieces %d, digest %016llx\n", s.pieces, s.digest);
  return s;
}

}  // namespace bench
