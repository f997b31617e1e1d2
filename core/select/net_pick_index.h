// The picks' index of the net groups: where the string and rats records lie,
// so that a catch at a point tests only the records that may meet it. Kept
// beside the store, never in it, and brought up to date with the store's
// change journal (core/db/store/journal_follower.h) on each use, so it may
// be asked from inside a command's own writing context: the command's writes
// go through the watched store like any other.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"

// A record as the net scan counts it.
struct NetPickRecord {
  int32_t net;     // position in the root's net list
  int32_t page;    // position in the net group's page list
  int32_t rec;     // the record's index in its page
  int32_t offset;  // a string's byte offset in its page (fixed records: 0)
  uint32_t pageCode;
};

// The string and rats records that may lie within 'reach' of p, past their
// points and widened by the widest line of their rows in the design's and
// the current line tables, in scan order (net, page, record); strings that
// their points do not bound (arcs, tapers) always. False when the store
// cannot be watched: walk every record then. Call under the database lock.
bool NetPickRecords(DDMContext* ctx, FmtXY p, int64_t reach, std::vector<NetPickRecord>* out);

// The pages of one code among those records, each once (its first record).
std::vector<NetPickRecord> NetPickPages(const std::vector<NetPickRecord>& records, uint32_t pageCode);

// How many times an index was built whole, in this process: what an edit
// followed through the journal does not add to.
uint64_t NetPickIndexBuilds();
