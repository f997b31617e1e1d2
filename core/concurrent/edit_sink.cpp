/*
 * Turns edit notes into member-client reports: the MemberSink methods pick an operation, and
 * EditSink_Tell sends the note through the current client in its plain or nine-value form.
 */
#include "core/concurrent/edit_sink.h"

#include "core/concurrent/member_client.h"

EditSink::~EditSink() = default;

EditSink& EditSink_Members() {
  static MemberSink members;
  return members;
}

void EditSink_Tell(int operation, const EditNote& n) {
  if (n.nineValues) {
    // Values 4 to 8 go out as zero, since a note carries just three.
    TZMC_UpdateData2(TZMC_GetClient(), operation, n.code, n.subMode, n.level, n.elementNo, n.v1, n.v2, n.v3, 0, 0, 0,
                     0, 0, n.bytes, n.payload);
    return;
  }
  TZMC_UpdateData(TZMC_GetClient(), operation, n.code, n.subMode, n.level, n.elementNo, n.v1, n.v2, n.v3, n.bytes,
                  n.payload);
}

void MemberSink::Changing(const EditNote& before) { EditSink_Tell(kTzmcUpdate, before); }
void MemberSink::Changed(const EditNote& now) { EditSink_Tell(kTzmcUpdate, now); }
void MemberSink::Deleted(const EditNote& gone) { EditSink_Tell(kTzmcDelete, gone); }
void MemberSink::Added(const EditNote& added) { EditSink_Tell(kTzmcRegister, added); }
void MemberSink::Held(const EditNote& n, bool held) { EditSink_Tell(held ? kTzmcLock : kTzmcUnlock, n); }
// A redraw request is an update with the note's fields at their defaults: code 0 and no payload.
void MemberSink::Redraw() { EditSink_Tell(kTzmcUpdate, EditNote{}); }

// The box goes unused; draw is tested because calling an empty std::function throws.
void MemberSink::Shown(const EditBox&, const std::function<void(plat::Hwnd)>& draw) {
  if (view_ && draw) draw(view_);
}
