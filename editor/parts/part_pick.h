// Picks of placed parts: a click made a pick list (a chooser takes one of
// several parts under the cursor), box marks, and the lookup of one part by
// its assign name (by its symbol number: editor/common/part_lookup.h).
#pragma once
#include <cstdint>

#include "core/db/store/page_store.h"
#include "editor/common/part_lookup.h"
#include "editor/parts/elem_pick_list.h"
#include "editor/parts/pick_choice_model.h"
#include "platform/msgbox.h"

struct DDMContext;
class EditBatch;
class PartBoxKind;
class PartEditKind;

// The parts under the point (on the view's pixels) that show something: none
// gives null, one a list of one; of two or more the chooser takes one (null
// when it is closed, or there is none). PdpSymPick takes the chosen part
// into the edit's parts, held (not in use), told held once and repainted:
// the edit's end lets it go. The unlocked form skips locked parts and holds
// and tells nothing.
ElemPickList* PdpSymPick(DDMContext* ctx, PartEditKind& parts, plat::Hwnd view, int32_t x, int32_t y);
ElemPickList* PdpSymPickUnlocked(plat::Hwnd view, int32_t x, int32_t y);
// The chooser the picks run (the editor sets its window at start).
void PdpSymSetPickChooser(int (*chooser)(plat::Hwnd view, PickChoiceParam* param));

// Marks with the mask every shown part the box (two opposite corners)
// touches: a corner of the part inside it, or their outlines meeting. With
// clear the mask comes off every part first. PdpSymBoxMark tells each marked
// part whole through the batch's box kind as it marks it; the unlocked form
// skips locked parts and tells nothing. Their number.
int32_t PdpSymBoxMark(PartBoxKind& told, int clear, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mask);
int32_t PdpSymBoxMarkUnlocked(int clear, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mask);
// A box of parts held for an edit: marked as PdpSymBoxMark marks them (the
// mask cleared from every part first), then every marked part joins the
// batch's parts held (PartEditKind::TouchMarked: each told held and shown so
// on the view, then the members' redraw request once). The number marked.
int32_t PdpSymBoxHold(DDMContext* ctx, EditBatch& batch, plat::Hwnd view, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2, uint32_t mask);

// A list (count 1, or 0 when none matched; the caller frees it) of the first
// part not deleted, and with skipLocked not locked, whose assign name equals
// the name, blanks cut and letter case ignored.
ElemPickList* PdpSymFindByAssign(const char* assign, int skipLocked);
