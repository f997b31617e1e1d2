/*
 * Deletes or restores parts and searches the live ones for an assign name. Both pick-list calls go
 * through the one-part routine, which changes the design and then reports it through the member
 * client; of the two, the first also sets the entry's state and repaints. Deleted parts stay in
 * the page list under a flag, so the name search has to step over them.
 */
#include "editor/parts/part_delete.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/pages/text_checks.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/db/store/page_lists.h"
#include "core/editops/fig_taper_inuse.h"
#include "core/nets/part_move.h"
#include "core/nets/part_rubber_band.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_pick_one.h"
#include "platform/sjis.h"

namespace {

// The assign field, blanks cut at its end.
std::string Cut(const char* field, size_t bytes) {
  std::string s(field, strnlen(field, bytes));
  // With nothing but blanks, find_last_not_of gives npos and adding 1 wraps to 0, so the whole
  // string goes; "R1  " becomes "R1".
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

int PdpSymDeleteOne(DDMContext* ctx, DataPH* part, int mode) {
  SymbolRec& s = *PdpSymRecord(part);
  DDM_SymbolDeleteQN(ctx, part, mode);
  // A part without its placed form has only its record and pins to mark.
  if (!DDM_GetSymSymPlace_groupQN(ctx, part->key[3].value)) PDP_CripSymPinDataDelete(mode, part);
  TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodeSymbol, 0, 0, s.elementNo, mode, 0, 0, 0, nullptr);
  return 1;
}

int PdpSymDelete(DDMContext* ctx, plat::Hwnd view, int mode, ElemPickEntry* entry) {
  if (!entry || !entry->part) return 1;
  PdpSymDeleteOne(ctx, entry->part, mode);
  // Set for mode 0 as well, so a caller that restores this way must reset the state itself.
  entry->opState = kPdpOpDeleted;
  PdpSymInvalidate(ctx, view, entry->part);
  return 1;
}

int PdpSymDeleteCopy(DDMContext* ctx, ElemPickEntry* entry) {
  if (entry && entry->part) PdpSymDeleteOne(ctx, entry->part, 1);
  return 1;
}

int PdpSymAssignNameUsed(DataPH* self, char* assign) {
  if (!assign || !assign[0]) return 0;
  if (assign[0] == ' ') {
    assign[0] = '\0';
    return 0;
  }
  // Both sides are cut alike, so "R1 " matches a stored "r1".
  const std::string want = Cut(assign, std::strlen(assign));
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    if (p == self) continue;
    const SymbolRec& s = *PdpSymRecord(p);
    if (s.head & kPdpDeleted) continue;
    if (plat::SjisCompareNoCase(Cut(s.assignName, kSymAssignBytes).c_str(), want.c_str()) == 0) return 1;
  }
  return 0;
}
