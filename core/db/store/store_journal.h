// The store's change journal: a generation counter and, for each generation,
// the byte ranges of the store written since. Indexes kept beside the store
// (the redraw's, the picks') remember the generation they read and, on their
// next use, read again only what was written since.
//
// Every write is seen, whoever makes it and through whatever pointer: the
// store's blocks are watched for writes (platform/write_watch.h), and the
// allocator notes each block it hands out. A store opened or cleared starts
// a new journal: what was read of it before cannot be brought up to date.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/work_file.h"

// Bytes [from, to) of a store.
struct WpsRange {
  uint32_t from;
  uint32_t to;
};

// Folds the writes made to the store so far into a new generation and
// returns it (0 when the store cannot be watched). Read what you derive from
// the store after this call: a write made meanwhile is in a later generation.
uint64_t WPS_JournalSync(WPSHandle store);
// The ranges written after generation 'since' up to the last sync, ascending
// and apart. False when the journal cannot tell: 'since' is 0 or older than
// the store's journal, or the watch was lost; derive everything again then.
bool WPS_JournalWrittenSince(WPSHandle store, uint64_t since, std::vector<WpsRange>* ranges);

// For the work file: a store opened, cleared or about to be closed starts a
// new journal (its cards are writable again until the next sync) ...
void WPS_JournalRestart(WPSHandle store);
void WPS_JournalForget(WPSHandle store);
// ... and a block handed out is noted written before it is filled.
void WPS_JournalNoteBlock(WPSHandle store, uint32_t offset, uint32_t bytes);
