// Part texts: the placement rules turn the text towards one of two angles
// per mode, by whether the part stands at 0/180 or at 90/270 degrees; other
// part angles keep the part's word.
#include "editor/parts/text_part_texts.h"

#include <cstring>
#include <string>

#include "core/base/view/view_port.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch.h"
#include "core/tables/level_table.h"
#include "core/tables/text_line_table.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/text_settings.h"
#include "platform/sjis.h"

namespace {

constexpr size_t kPartNameCut = 61;

uint32_t WithAngle(uint32_t placement, uint32_t angle) { return (angle << 8) | (placement & 0xFFu); }

void Place(DDMContext* ctx, uint32_t mask, PdtTxKind kind) {
  const PdtTxSettings s = PdtGetTxSettings(PDT_GetPDTClass(), kind);
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  const int16_t level = levels ? TLV_GetActiveLevel(levels) : 0;
  // The store tells each new text registered; the commit asks the members to
  // redraw and repaints where the texts stand.
  EditBatch batch(VPT_DefaultWindow());
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    const SymbolRec& part = *PdpSymRecord(p);
    if ((part.head & kPdpDeleted) || !(part.head & mask)) continue;
    char name[sizeof part.partName + 1];
    if (kind == kPdtTxAssign) {
      PdtNameWithoutBlanks(part.assignName, sizeof part.assignName, sizeof part.assignName, name);
      if (!name[0]) continue;
    } else {
      PdtNameWithoutBlanks(part.partName, sizeof part.partName, kPartNameCut, name);
    }
    void* tt = ctx ? DDM_Open_TextLineTable(ctx) : nullptr;
    const int32_t row = tt ? TTL_GetActiveLTblNo(tt) : 0;
    const uint32_t angle = PdtPartTextAngle(part.placement, s.mode, s.angle, s.angleFixed, s.mirrorFixed);
    TextRec t{};
    PDT_SetNewData(ctx, &t, name, part.x, part.y, row, angle, s.height);
    DataPH* page = nullptr;
    if (TextRec* stored = PDT_InsertNewData(level, &t, &page)) batch.Added(ctx, page, stored);
  }
  batch.Commit(ctx);
}

}  // namespace

uint32_t PdtPartTextAngle(uint32_t placement, int32_t mode, uint32_t angle, int32_t angleFixed, int32_t mirrorFixed) {
  const int32_t a = static_cast<int32_t>(placement) >> 8;
  const bool flat = a == 0 || a == 180000, upright = a == 90000 || a == 270000;
  // Per mode: the angle for a part at 0/180, and for one at 90/270.
  static constexpr uint32_t kTurn[4][2] = {{0, 90000}, {180000, 270000}, {0, 270000}, {180000, 90000}};
  uint32_t t = placement;
  if (mode >= 0 && mode <= 3) {
    if (flat) t = WithAngle(placement, kTurn[mode][0]);
    if (upright) t = WithAngle(placement, kTurn[mode][1]);
  } else if (mode == kPdtPlaceFree && angleFixed) {
    t = WithAngle(placement, angle >> 8);
  }
  if (mirrorFixed) t = (t & ~1u) | (angle & 1u);
  return t;
}

void PdtNameWithoutBlanks(const char* name, size_t nameBytes, size_t maxBytes, char* out) {
  const size_t len = strnlen(name, nameBytes);
  // Cut first, at a character boundary, then drop the blanks.
  size_t cut = 0;
  while (cut < len) {
    const size_t step = plat::SjisIsLeadByte(static_cast<unsigned char>(name[cut])) && cut + 1 < len ? 2 : 1;
    if (cut + step > maxBytes) break;
    cut += step;
  }
  size_t n = 0;
  for (size_t i = 0; i < cut; ++i)
    if (name[i] != ' ') out[n++] = name[i];
  out[n] = 0;
}

void AssignTxPlaceMarked(DDMContext* ctx, uint32_t mask) { Place(ctx, mask, kPdtTxAssign); }
void PartTxPlaceMarked(DDMContext* ctx, uint32_t mask) { Place(ctx, mask, kPdtTxPart); }
