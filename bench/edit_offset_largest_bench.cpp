// The planes' inward copies (OFFSET) of the largest stored pieces of a voided
// shared model board (TOLVA_MODEL_PRESET, crossed-large for the board whose
// large pieces take the offset by bands; read as the Gerber benchmark reads
// it, bench/voided_model_board.h), one piece after another on one thread:
// the kernel the check, the outputs and the void share, without the load of
// the other workers. TOLVA_OFFSET_COUNT: how many of the largest pieces
// (by records; 20 when unset, 0 for every piece). A digest of the copies'
// bytes is printed, so a change that must keep the copies is run before and
// after and the two numbers compared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/voided_model_board.h"
#include "core/base/heap/heap.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/void/plane_offset.h"

namespace {

std::vector<DataPH*> LargestPieces(const std::vector<int16_t>& levels) {
  std::vector<DataPH*> pages;
  for (int16_t level : levels)
    for (DataPH* page = dam_PrevPage(nullptr, kKindPlanes, 1, level); page;
         page = dam_PrevPage(page, kKindPlanes, 1, level))
      if (!(page->status & kPlanePageDeleted)) pages.push_back(page);
  // Largest first; the order of the store among equals.
  std::stable_sort(pages.begin(), pages.end(), [](const DataPH* a, const DataPH* b) { return a->cnt > b->cnt; });
  const char* wanted = std::getenv("TOLVA_OFFSET_COUNT");
  const long n = wanted && *wanted ? std::strtol(wanted, nullptr, 10) : 20;
  if (n > 0 && size_t(n) < pages.size()) pages.resize(size_t(n));
  return pages;
}

void BM_OffsetLargest(benchmark::State& st) {
  voided_model_board::Voided& v = voided_model_board::Get();
  const std::vector<DataPH*> pages = LargestPieces(v.board.levels);
  st.counters["pieces"] = double(pages.size());
  st.counters["largest_records"] = pages.empty() ? 0 : double(pages[0]->cnt);
  unsigned long long digest = 1469598103934665603ull;
  int copies = 0;
  for (auto _ : st) {
    digest = 1469598103934665603ull;
    copies = 0;
    for (DataPH* page : pages) {
      DataPH* copy = OFFSET(v.d->ctx, nullptr, page, 1);
      if (!copy) continue;
      ++copies;
      const auto* bytes = static_cast<const unsigned char*>(DAM_GetPageData(copy));
      for (size_t k = 0; k < size_t(copy->cnt) * sizeof(PzbRec); ++k) digest = (digest ^ bytes[k]) * 1099511628211ull;
      MemFree(nullptr, copy, nullptr);
    }
  }
  st.counters["copies"] = copies;
  std::fprintf(stderr, "inward copies %d of %zu pieces, digest %016llx\n", copies, pages.size(), digest);
}

}  // namespace

BENCHMARK(BM_OffsetLargest)->Unit(benchmark::kMillisecond)->Iterations(1);
