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
#include "editor/figure/view_update.h"
#include "core/db/store/page_lists.h"
#include "core/editops/fig_taper_inuse.h"
#include "core/nets/part_move.h"
#include "core/nets/part_rubber_band.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_pick_one.h"
#include "platform/sjis.h"

namespace {

// The placement block of a placement word.
PdpPlacement PlacementOf(PlaceFlags word) {
  return PdpPlacement{(static_cast<int32_t>(word) >> 8) / 1000.0, int32_t(word & 1), int32_t((word >> 1) & 1)};
}

// The prior placement written by the move command: the move half of the
// 32-byte block.
PdpPlacement PriorOf(const ElemPickEntry& e) {
  PdpPlacement p{};
  std::memcpy(&p, e.priorPlacement + 16, sizeof p);
  return p;
}
static_assert(sizeof(PdpPlacement) == 16);

// The assign field, blanks cut at its end.
std::string Cut(const char* field, size_t bytes) {
  std::string s(field, strnlen(field, bytes));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The connections a part carries through its move back, marked in use and
// drawn (on) or released (off). The figure lines' tapers follow their lines
// both ways, so none stays marked.
void MarkLinks(DDMContext* ctx, plat::Hwnd view, const PartMoveLinks* links, int on) {
  if (!links) return;
  std::vector<PdlElement> figs;
  for (int32_t i = 0; links->figs && i < links->figCount; ++i)
    figs.push_back({links->figs[i].rec.pageNo, links->figs[i].rec.index});
  DDM_PluralQNDataInuse(ctx, view, nullptr, 1, int32_t(figs.size()), figs.data(), on, on, on, 1);
  DDM_PluralSigRatsDataInuse(ctx, view, links->ratsCount, links->rats, on, on);
  DDM_PluralSigLineDataInuse(ctx, view, links->lineCount, links->lines, on, on);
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
  entry->opState = kPdpOpDeleted;
  // Pads and lines reach past the part's outline: the whole edit rectangle.
  FigInvalidateRect(view, PdpSymEditRect(ctx, entry->part));
  return 1;
}

int PdpSymDeleteCopy(DDMContext* ctx, ElemPickEntry* entry) {
  if (entry && entry->part) PdpSymDeleteOne(ctx, entry->part, 1);
  return 1;
}

int PdpSymReportLock(const ElemPickEntry* entry, int operation, int mode) {
  if (!entry || !entry->part || operation == 0) return 0;
  return TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodeSymbol, 0, mode, PdpSymRecord(entry->part)->elementNo,
                         0, 0, 0, 0, nullptr);
}

void PdpPickListSetEditFlags(plat::Hwnd view, ElemPickList* list, int inUse, int held) {
  for (int32_t i = 0; list && i < list->count; ++i)
    PdpSymSetEditFlagsLocal(view, list->entries[i], inUse, held, 1);
}

int PdpPickListUndo(DDMContext* ctx, plat::Hwnd view, ElemPickList* list, const PartMoveLinks* links) {
  if (!list) return 1;
  for (int32_t i = 0; i < list->count; ++i) {
    ElemPickEntry& e = list->entries[i];
    if (!e.part) continue;
    switch (e.opState) {
      case kPdpOpMoved: {
        if (list->count != 1) return 1;  // only a single part goes back
        const PdpPlacement now = PlacementOf(PdpSymRecord(e.part)->placement);
        const PdpPlacement prior = PriorOf(e);
        PdpSymSetEditFlags(view, e, 1, 1, 1);
        MarkLinks(ctx, view, links, 1);
        DDM_MoveSymbol(ctx, nullptr, 0, 0, -e.moveDx, -e.moveDy, &now, &prior, e.part, links);
        PdpSymSetEditFlags(view, e, 0, 0, 0);
        MarkLinks(ctx, view, links, 0);
        return 1;
      }
      case kPdpOpDeleted:
        PdpSymDelete(ctx, view, 0, &e);
        break;
      case kPdpOpNewCopy:
        PdpSymDeleteCopy(ctx, &e);
        break;
      default:
        break;
    }
  }
  PdpPickListSetEditFlags(view, list, 0, 0);
  return 1;
}

int PdpSymAssignNameUsed(DataPH* self, char* assign) {
  if (!assign || !assign[0]) return 0;
  if (assign[0] == ' ') {
    assign[0] = '\0';
    return 0;
  }
  const std::string want = Cut(assign, std::strlen(assign));
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    if (p == self) continue;
    const SymbolRec& s = *PdpSymRecord(p);
    if (s.head & kPdpDeleted) continue;
    if (plat::SjisCompareNoCase(Cut(s.assignName, kSymAssignBytes).c_str(), want.c_str()) == 0) return 1;
  }
  return 0;
}
