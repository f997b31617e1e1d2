// The contour a walk of the indexed path collects (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The split copies' derived data is current, and a vertex's depends only
//     on its own words and the next vertex's position (note 5 of
//     heiro_bool.cpp). So a vertex taken from a copy keeps its data when the
//     vertex after it in the walk is the one after it in the copy; within a
//     run of a copy's vertices that always holds. Any other vertex is
//     updated. A vertex is settled so as soon as the vertex after it is taken
//     (the last when the walk closes: the first follows it), so in order,
//     and is final then: it goes into the fingerprint and its edge box into
//     the box, as the update of every vertex of the closed walk would have
//     them.
#include "core/void/walk_path.h"

namespace {

}  // namespace

void WalkPath::Begin(int32_t room) {
  path_.reset();
  room_ = room;
  fingerprint_ = HeiroFingerprint();
  from_ = nullptr;
  fromIndex_ = -1;
}

bool WalkPath::Room(int32_t more) {
  if (!path_) path_.reset(MakeHeiroRoom(room_, kHeiroOutline));
  if (path_ && path_->count + more > path_->capacity) path_.reset(HeiroGrowTo(path_.release(), path_->count + more));
  return path_ != nullptr;
}

// Settles vertex K, which came from the vertex noted, once the vertex after
// it is in place (note 1).
void WalkPath::Settle(int32_t k) {
  Heiro* h = path_.get();
  const HeiroVertex& next = (*h)[HeiroNext(h, k)];
  const HeiroVertex* copied = from_ ? &(*from_)[HeiroNext(from_, fromIndex_)] : nullptr;
  if (copied && copied->x == next.x && copied->y == next.y)
    HeiroCover(h->box, (*h)[k].edgeBox);
  else
    HeiroUpdateVertex(h, k);
  fingerprint_.Add((*h)[k]);
}

bool WalkPath::Take(const HeiroVertex& v, const Heiro* c, int32_t i) {
  if (!Room(1)) return false;
  Heiro* h = HeiroAppend(path_.get(), v);  // the room is there: it stays
  if (h->count > 1) Settle(h->count - 2);
  from_ = c;
  fromIndex_ = i;
  return true;
}

bool WalkPath::TakeRun(const Heiro* c, int32_t first, int32_t n) {
  if (!Room(n)) return false;
  Heiro* h = path_.get();
  const int32_t at = h->count;
  HeiroVertex* to = &(*h)[at];
  auto copy = [&](int32_t k, int32_t i) {
    to[k] = (*c)[i];
    to[k].mark = 0;
    to[k].split = 0;
  };
  copy(0, first);
  h->count = at + 1;
  if (at > 0) Settle(at - 1);
  // Within the run the walk goes on where the copy does (note 1): each
  // vertex before the last is final once the next is copied. The lanes stay
  // in registers meanwhile.
  HeiroFingerprint fingerprint = fingerprint_;
  MinMaxRect box = h->box;
  int32_t i = first;
  for (int32_t k = 1; k < n; ++k) {
    i = HeiroNext(c, i);
    copy(k, i);
    HeiroCover(box, to[k - 1].edgeBox);
    fingerprint.Add(to[k - 1]);
  }
  fingerprint_ = fingerprint;
  h->box = box;
  h->count = at + n;
  from_ = c;
  fromIndex_ = i;
  return true;
}

Heiro* WalkPath::Close() {
  Settle(path_->count - 1);
  path_->derived = fingerprint_.Of(path_->count);
  return HeiroFitSlots(path_.release());
}
