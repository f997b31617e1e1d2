// The picks' index of the pages of one kind (figure lines, texts, ...):
// where each page's records lie, so that a pick that walks the kind's pages
// in its own order, with a cursor of its own, tests only the records that
// may meet its box. Kept beside the process-wide store, never in it, and
// brought up to date with the store's change journal on each use
// (followed_index.h), so it may be asked from inside a command's own
// writing context.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

// The box of record rec of a page of the kind (min x, min y, max x, max y);
// false: its points do not bound it (it is in every answer).
using KindRecordBox = bool (*)(const DataPH* page, int32_t rec, int64_t box[4]);
// The box of a whole page of the kind, for kinds whose pages are tested
// whole (a part, a plane): the page is one record, 0, in the answers.
using KindPageBox = bool (*)(const DataPH* page, int64_t box[4]);

class QNT_API KindPickHits {
 public:
  // The records of the page that may meet the box, ascending, in *near;
  // false when the page was not indexed (walk it whole).
  bool Of(const DataPH* page, std::span<const int32_t>* near) const;
  // The next record at or after i a walk of such a page must look at: the
  // next in 'near', or 'stop' (a record the walk ends at; -1: none) when it
  // comes first; n when there is none before n.
  static int32_t Next(std::span<const int32_t> near, int32_t i, int32_t stop, int32_t n);

 private:
  friend bool KindPickQuery(int, KindRecordBox, KindPageBox, const int64_t[4], KindPickHits*);
  // The index's entry of each page by its serial (-1: none); the index's
  // own, kept alive while this holds it.
  std::shared_ptr<const std::vector<int32_t>> entryOf_;
  std::vector<std::pair<int32_t, int32_t>> recs_;  // (entry, record), ascending
  std::vector<int32_t> flat_;                      // the records of recs_
};

// The records of the kind's pages that may meet q (min x, min y, max x,
// max y), by the boxes 'box' gives (one box function a kind). False when
// the store cannot be watched: walk every record then.
QNT_API bool KindPickRecords(int kind, KindRecordBox box, const int64_t q[4], KindPickHits* out);
// The same for a kind indexed by whole pages: a page that may meet q has
// record 0 in *near, one that cannot has none.
QNT_API bool KindPickPages(int kind, KindPageBox box, const int64_t q[4], KindPickHits* out);
// Whether the page may meet the query: false only when the index says it
// cannot (a page it does not know is walked).
inline bool KindPickPageNear(const KindPickHits& hits, const DataPH* page) {
  std::span<const int32_t> near;
  return !hits.Of(page, &near) || !near.empty();
}

// How many times an index of the kind was built whole, in this process:
// what an edit followed through the journal does not add to.
QNT_API uint64_t KindPickIndexBuilds(int kind);
