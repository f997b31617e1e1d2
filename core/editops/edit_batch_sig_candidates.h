// Signal strings and vias a box command shows as its candidates while it
// waits for its answer (the arc tapers at signal vias and pins, and their
// deletion), as a kind of the edit batch: a mark bit of their status words,
// each string told held once; the strings whose point marks the edit changes,
// each told updated once with its record as it stands when the edit ends;
// then the marks cleared and each string told released.
//
// Strings are named by the element number of a point of theirs (the key a
// segment's line-list form carries), vias by their own: both are found again
// when the edit ends, since their pages may have moved while the command
// waited. The candidates are shown by the whole view drawn again: the
// command asks its batch for that (EditBatch::RepaintWhole) when it ends it.
#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/editops/edit_batch.h"

struct SigStringData;

class QNT_API SigCandidateKind : public EditBatchKind {
 public:
  SigCandidateKind() = default;
  ~SigCandidateKind() override;

  // The strings the segments run on (each segment named by the point it
  // starts at) and the vias join the edit: 'mark' set in their status words,
  // each string told held once however many of its segments are named; then
  // the whole view is drawn again on 'view' and the members asked to redraw.
  // False (nothing held) when both lists are empty.
  bool Hold(DDMContext* ctx, plat::Hwnd view, uint32_t mark, const std::vector<int32_t>& segments,
            const std::vector<int32_t>& vias);

  // How a changed string's record goes out: its points in use (never more
  // than the record holds), or with two point slots more, sent as zeros.
  enum class Sent { kUsed, kSpareSlots };
  // The point marks of the string changed (the point: one of its points'
  // element numbers, to find it again by): the end of the edit tells it
  // updated, once however often it changed, in the order the strings first
  // changed, before the releases.
  void Changed(const SigStringData* s, int32_t point, Sent sent);
  // The bytes of the string's record that go out: its points in use, never
  // more than the record holds.
  static int32_t UsedBytes(const SigStringData& s);

  bool Empty() const override { return !held_; }
  // The changed strings told updated, then every held string and via loses
  // the mark and each string is told released; the members' redraw request
  // closes the edit (true).
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;
  // The same: the point marks a run changed are not given back.
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  struct Change {
    int32_t point;  // a point of the string, to find it by
    Sent sent;
  };
  bool held_ = false;
  uint32_t mark_ = 0;
  std::vector<int32_t> strings_;  // a point of each held string
  std::vector<int32_t> vias_;
  std::vector<Change> changed_;
  std::unordered_set<int32_t> told_;  // the changed strings' element numbers
};
