// Board planes in an edit batch: a plane (one page of outline and void
// records, its hatching drawn from them) joins the batch whole, by its page.
//
// A plane is found again by its element number: a registration that outgrows
// the page writes the plane onto a new page and deletes the old one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/editops/edit_batch.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

class QNT_API PlaneEditKind : public EditBatchKind {
 public:
  // How a touched plane is held: picked into the plane edit work (its lock,
  // then the members' redraw request, selected and highlighted); picked by a
  // command without an edit copy (the same, highlighted only: a selected
  // plane is drawn from the edit copy); or only marked, as a box of planes
  // is (its lock alone, highlighted).
  enum class Hold { kPicked, kPickedInView, kMarked };

  // The plane on page 'serial' joins the edit: its page image is kept (as it
  // was, without the marks of the running command), it is marked, reported
  // held and its area repainted on 'view' (none: not repainted). False for a
  // page that is no live plane or a plane held already.
  bool Touch(DDMContext* ctx, plat::Hwnd view, int16_t serial, Hold hold);
  // The planes on the pages, in their order, each as Touch takes one but
  // for the members' redraw request, sent once after the locks; all
  // repainted at once. How many joined.
  size_t Touch(DDMContext* ctx, plat::Hwnd view, const std::vector<int16_t>& serials, Hold hold);

  // A plane the edit changes without holding it (the one an operation back
  // gives its registration back to): its image is kept, it is neither marked
  // nor reported locked. False as for Touch.
  bool Follow(DDMContext* ctx, int16_t serial);

  // A plane the edit stored anew, announced by its registration: Commit
  // reports nothing of it but closes with the members' redraw request;
  // TakeBack deletes its page again (reported deleted).
  bool Added(DDMContext* ctx, int16_t serial);

  // A plane the edit stored anew that nobody has announced yet: Commit
  // reports it registered as a new plane (with its page; the report names no
  // element number, the page carries it) and closes with the members'
  // redraw request; TakeBack deletes its page again and tells nothing (the
  // members never heard of it). False as for Added.
  bool New(DDMContext* ctx, int16_t serial);

  // The i-th plane is about to change: the members are sent the plane as it
  // stands (an update of mode 2 with the page) so that they can take it off
  // before the update the commit sends. Commit then reports it updated even
  // when the change was refused and the plane stands as it was.
  bool ReportBefore(size_t i);

  // The i-th plane was changed where the members must hear of it even when
  // it stands as it was: Commit reports it updated.
  void Changed(size_t i) {
    if (i < entries_.size()) entries_[i].announced = true;
  }

  // The i-th plane, held and changed in place while the edit goes on (a
  // command that shows each step at once and tells the members at its end):
  // its area as last shown and as it stands now repainted on 'view' now, the
  // whole view when asked (a step refused after its check drew over the
  // view). Nothing is reported; Commit reports it updated when it differs.
  // False when there is no such plane.
  bool Shown(DDMContext* ctx, plat::Hwnd view, size_t i, bool whole = false);

  // The i-th plane was drawn on the view as it stands now by the command
  // itself (a step shown at once): the next Shown repaints that area too.
  void DrawnAsItStands(DDMContext* ctx, size_t i);

  // The i-th plane was changed by a call that told the members itself (a
  // void run): Commit tells nothing more of it but, held and standing, its
  // unlock; deleted or gone, nothing (its delete ended the lock). It is
  // repainted before and after all the same.
  void Told(size_t i) {
    if (i < entries_.size()) entries_[i].told = true;
  }

  // The i-th plane, held, marked now as a touch with 'hold' marks one (a
  // plane the command's edit copy let go is drawn highlighted from its
  // page); nothing is reported or repainted.
  void Remark(size_t i, Hold hold);

  // The i-th plane's page as it stands now (null when it has gone).
  DataPH* Page(size_t i) const;
  size_t Count() const { return entries_.size(); }
  bool Empty() const override { return entries_.empty(); }

  // In touch order: a plane marked deleted by the edit is reported deleted
  // (when announced, first updated with its page); one changed (or announced by
  // ReportBefore) updated with its page and, held, unlocked; one held and
  // unchanged unlocked; one that was deleted and stands again registered
  // with its page. The marks are cleared; each plane's area before and after
  // is joined to the area. True when a plane was picked, deleted or added.
  bool Commit(DDMContext* ctx, EditBatchArea& area) override;

  // In reverse touch order: each plane's page image given back (a plane
  // added deleted, reported deleted), reported updated with its page when
  // it had changed (deleted or not), held ones unlocked; marks
  // cleared, areas joined. True when a plane was picked, deleted or added.
  bool TakeBack(DDMContext* ctx, EditBatchArea& area) override;

 private:
  struct Entry {
    int16_t serial = 0;     // its page at the touch or as last found
    int32_t elementNo = 0;  // how it is found again
    uint32_t pageSize = 0;  // of the page at the touch
    std::vector<unsigned char> image;  // header and records at the touch
    DspRect shown{};                   // its area as last repainted (Shown)
    bool shownKnown = false;           // shown holds it (a plane not held: found from the image when asked)
    bool held = false, picked = false, added = false, announced = false;
    bool unannounced = false;  // added, its registration still to be told (New)
    bool told = false;         // its change told by the call that made it (Told)
  };
  bool NewEntry(int16_t serial, Entry* e) const;
  bool TouchOne(DDMContext* ctx, int16_t serial, Hold hold, bool request, EditBatchArea& drawn);
  DataPH* Find(Entry& e) const;
  // The page image given back; the page it stands on now (perhaps new).
  DataPH* Restore(Entry& e, DataPH* now) const;

  std::vector<Entry> entries_;
};

// What a plane covers on the view: its area grown by half its plane line's
// width and one unit.
QNT_API DspRect PlaneEditExtent(DDMContext* ctx, const DataPH* page);
