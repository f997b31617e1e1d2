// Watching a mapped region for writes, in cards of a fixed size: a watched
// card is made read-only, and the first write into it marks it written and
// makes it writable again, so whoever writes (through any pointer, on any
// thread) cannot pass by unseen. What the written cards held is read again
// by those that keep something derived from it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

struct WriteWatch;

// Watches [begin, begin + bytes) (page aligned) in cards of cardBytes (a
// multiple of the page size); nothing is armed yet. After more than
// mostFaults writes into armed cards between two takes the watch gives up
// (lost). Null when more regions are watched than the process keeps.
WriteWatch* WatchWrites(void* begin, size_t bytes, size_t cardBytes, size_t mostFaults);
// Makes every card writable again and stops watching (before the region is
// unmapped).
void UnwatchWrites(WriteWatch* w);

// Arms cards [from, to): each becomes read-only and unwritten. False when
// the system refused (the watch is then lost).
bool ArmCards(WriteWatch* w, size_t from, size_t to);
// The cards written since they were last armed or taken, ascending; they
// stay writable until armed again. Writes made while this runs are either
// among them or seen next time (arm them before reading them).
bool TakeWritten(WriteWatch* w, std::vector<uint32_t>* cards);
// Marks the cards of [offset, offset + bytes) written, and makes the armed
// ones writable, before the caller writes them: for writers the system does
// not stop (a read into the region), and for blocks about to be filled whole.
void NoteWritten(WriteWatch* w, size_t offset, size_t bytes);
// True once a card could not be made writable again on a write, or the
// writes were too many: the whole region was then made writable, and
// nothing since was seen.
bool WatchLost(const WriteWatch* w);

}  // namespace plat
