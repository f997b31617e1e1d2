/*
 * Finds placed parts by point, by box or by assign name. A point or box is run through the part
 * search, started once and then continued until it gives null, and parts showing nothing are
 * passed over. Point picks gather the hits in a heap list that the caller owns, and the chooser
 * set at start settles several hits. Box marks only set mask bits in the part records, which
 * PdpSymBoxHold then uses to bring the parts into a batch.
 */
#include "editor/parts/part_pick.h"

#include <algorithm>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/pages/text_checks.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/display/display_context.h"
#include "core/editops/edit_batch_part.h"
#include "core/editops/edit_batch_part_box.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_search.h"
#include "editor/shell/view_area.h"
#include "platform/sjis.h"

namespace {

// While this is null, a pick that hits two or more parts gives null; single hits do not need it.
int (*g_chooser)(plat::Hwnd, PickChoiceParam*) = nullptr;

ElemPickList* NewList(int32_t entries) {
  // The list type already contains one entry, so only the entries beyond the first add to the
  // size; 0 is treated as 1.
  const size_t bytes = sizeof(ElemPickList) + size_t(std::max(entries, 1) - 1) * sizeof(ElemPickEntry);
  auto* list = static_cast<ElemPickList*>(MemAlloc(nullptr, bytes, "PdpSymPick"));
  if (list) std::memset(list, 0, bytes);
  return list;
}

// Where the chooser appears: the point on the view's pixels (top left 0, 0).
bool WindowPixel(const DisplaySC* sc, int32_t x, int32_t y, PickChoiceParam* param) {
  const ViewWndState* st = VIEW_GetState();
  if (!st) return true;  // no view: the chooser places itself
  if (sc) {
    const FmtXY d = DSP_LPtoDPz(sc, x, y);
    // The mapped point counts from the middle of the view with y upward, pixels from the top left
    // with y downward. In an 800 by 600 view, (100, 50) becomes (500, 250).
    param->x = st->clientWidth / 2 + d.x, param->y = st->clientHeight / 2 - d.y;
    return true;
  }
  // Guards the divisions below; the pick then ends with null.
  if (st->unitsPerPixel <= 0) return false;
  param->x = (x - st->x1) / st->unitsPerPixel, param->y = (st->y1 - y) / st->unitsPerPixel;
  return true;
}

ElemPickList* Pick(plat::Hwnd view, int32_t x, int32_t y, bool unlockedOnly) {
  DisplaySC scRec{};
  const DisplaySC* sc = PdpSymViewMapping(view, &scRec);
  const FmtXY pt{x, y};
  ElemPickList* list = nullptr;
  int32_t count = 0;
  for (int restart = 1;; restart = 0) {
    DataPH* p = unlockedOnly ? PdpSymSearchUnlocked(sc, restart, 1, &pt) : PdpSymSearch(sc, restart, 1, &pt);
    if (!p) break;
    if (!PdpSymShown(p)) continue;
    // Room for count + 1 entries, as the list type brings the first one itself.
    const size_t bytes = sizeof(ElemPickList) + size_t(count) * sizeof(ElemPickEntry);
    auto* grown = static_cast<ElemPickList*>(
        list ? MemReAlloc(nullptr, list, bytes, "PdpSymPick") : MemAlloc(nullptr, bytes, "PdpSymPick"));
    // A failed regrowth leaves the old block allocated, so it is freed here and the whole pick is
    // given up.
    if (!grown) {
      if (list) MemFree(nullptr, list, "PdpSymPick");
      return nullptr;
    }
    list = grown;
    std::memset(&list->entries[count], 0, sizeof(ElemPickEntry));
    list->entries[count].part = p;
    list->entries[count].pins = PDP_GetCripSymUsePinData(p);
    list->count = ++count;
  }
  if (!list || list->count == 1) return list;
  PickChoiceParam param{0, 0, list};
  // Only the answer 1 keeps the pick. The list is read back from param afterwards, since the
  // chooser gets param by address and may change it.
  if (!WindowPixel(sc, x, y, &param) || !g_chooser || g_chooser(view, &param) != 1) {
    MemFree(nullptr, param.list, "PdpSymPick");
    return nullptr;
  }
  return param.list;
}

// told null: the unlocked form, which skips locked parts and tells nothing.
int32_t BoxMark(int clear, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mask, PartBoxKind* told) {
  if (clear) PdpSymClearFlagsAll(mask);
  DisplaySC scRec{};
  const DisplaySC* sc = PdpSymViewMapping(nullptr, &scRec);
  // The corners run round the outline; listing them in another order would make the sides cross.
  const FmtXY box[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  int32_t n = 0;
  for (int restart = 1;; restart = 0) {
    DataPH* p = told ? PdpSymSearch(sc, restart, 4, box) : PdpSymSearchUnlocked(sc, restart, 4, box);
    if (!p) break;
    if (!PdpSymShown(p)) continue;
    // The mask is set before the part is told, so Marked sees the record already marked.
    PdpSymRecord(p)->head |= mask, ++n;
    if (told) told->Marked(p);
  }
  return n;
}

// The name within the assign field, blanks cut at both ends.
void CutName(const char* in, char out[kSymAssignBytes + 1]) {
  // One byte more than the field, all zero, keeps the name terminated even when it fills the
  // field. Null gives an empty name.
  std::memset(out, 0, kSymAssignBytes + 1);
  if (!in) return;
  while (*in == ' ') ++in;
  std::memcpy(out, in, strnlen(in, kSymAssignBytes));
  Moji_spacecut(out);
}

}  // namespace

ElemPickList* PdpSymPickUnlocked(plat::Hwnd view, int32_t x, int32_t y) { return Pick(view, x, y, true); }

ElemPickList* PdpSymPick(DDMContext* ctx, PartEditKind& parts, plat::Hwnd view, int32_t x, int32_t y) {
  ElemPickList* list = Pick(view, x, y, false);
  // Only the first entry is taken into the edit, which is the one left after a choice.
  if (list && list->count > 0) parts.Touch(ctx, view, list->entries[0].part, 0);
  return list;
}

void PdpSymSetPickChooser(int (*chooser)(plat::Hwnd view, PickChoiceParam* param)) { g_chooser = chooser; }

int32_t PdpSymBoxMark(PartBoxKind& told, int clear, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mask) {
  return BoxMark(clear, x1, y1, x2, y2, mask, &told);
}

int32_t PdpSymBoxMarkUnlocked(int clear, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mask) {
  return BoxMark(clear, x1, y1, x2, y2, mask, nullptr);
}

int32_t PdpSymBoxHold(DDMContext* ctx, EditBatch& batch, plat::Hwnd view, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2, uint32_t mask) {
  // Clearing first matters: TouchMarked goes by the mask, so a part still marked from earlier
  // would be held too.
  const int32_t n = PdpSymBoxMark(batch.Kind<PartBoxKind>(), 1, x1, y1, x2, y2, mask);
  if (n > 0) batch.Kind<PartEditKind>().TouchMarked(ctx, view, mask);
  return n;
}

ElemPickList* PdpSymFindByAssign(const char* assign, int skipLocked) {
  // Made before the search, so null means no memory and a count of 0 means no match.
  ElemPickList* list = NewList(1);
  if (!list) return nullptr;
  char want[kSymAssignBytes + 1];
  CutName(assign, want);
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    const SymbolRec& s = *PdpSymRecord(p);
    if ((s.head & kPdpDeleted) || (skipLocked && (s.head & kPdpLocked))) continue;
    char field[kSymAssignBytes + 1] = {}, have[kSymAssignBytes + 1];
    // The field may be full with no terminator, so it is copied into a longer buffer before being
    // read as a string.
    std::memcpy(field, s.assignName, kSymAssignBytes);
    CutName(field, have);
    if (plat::SjisCompareNoCase(have, want) != 0) continue;
    list->count = 1;
    list->entries[0].part = p;
    list->entries[0].pins = PDP_GetCripSymUsePinData(p);
    break;
  }
  return list;
}
