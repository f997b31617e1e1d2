// What the board import does after its sections: the design's name, the via
// display slots, the via rows per via layer, the flashes merged into VIAs and
// pins, the part corners, the common settings the design keeps elsewhere, and
// the placed parts and shapes made from the part and shape pages.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/base/grid/grid.h"
#include "core/db/figures/flash_convert.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/pages/quillet_param_page.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/level_via_layers.h"
#include "core/tables/system_table.h"
#include "core/tables/table_row_at.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_display_slots.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "editor/files/pcb_sections.h"
#include "keyin/quillet_param.h"
#include "platform/msgbox.h"
#include "platform/screen.h"

namespace {

constexpr int32_t kLastLevel = 128;
// The seven dashes are compared without the closing NUL, so a name that merely begins with them
// also counts as unnamed.
constexpr char kUnnamedPrefix[] = "-------";

// Word n lies at byte offset 2 * n and is copied out, so alignment does not matter. Without the
// settings part the answer is 0. n is not checked here: a caller must name a word the part holds.
int16_t CiWord(const PcbImportRun& run, int n) {
  int16_t v = 0;
  if (run.ci) std::memcpy(&v, static_cast<const char*>(run.ci) + 2 * n, sizeof v);
  return v;
}
int32_t ClEntry(const PcbImportRun& run, int n) {
  int32_t v = 0;
  if (run.cl) std::memcpy(&v, static_cast<const char*>(run.cl) + 4 * n, sizeof v);
  return v;
}
// CC entry n up to its NUL (at most its 16 bytes).
std::string CcEntry(const PcbImportRun& run, int n) {
  if (!run.cc) return {};
  const char* at = static_cast<const char*>(run.cc) + 16 * n;
  return std::string(at, strnlen(at, 16));
}

// Only a design that still has the placeholder name takes the import's name; one that already has
// its own name keeps it.
void NameTheDesign(PcbImportRun& run) {
  const char* name = SYS_GetEnvironName(run.ctx);
  if (name && std::strncmp(name, kUnnamedPrefix, sizeof kUnnamedPrefix - 1) == 0)
    SYS_SetEnvironName(run.ctx, EDT_LoadString(EDS_PCB_ENVIRON_NAME));
}

void SetViaDisplaySlots(PcbImportRun& run) {
  // Without this test CiWord would answer 0 throughout and the slots would be overwritten with
  // zeros.
  if (!run.ci) return;
  void* vias = DDM_Open_ViaTable(run.ctx);
  // The kinds do not lie in slot order: slots 0, 1 and 2 take words 25, 26 and 24, while their
  // values come from words 27, 28 and 29.
  static constexpr int kLevelWord[3] = {25, 26, 24};
  for (int slot = 0; slot < 3; ++slot) {
    TblOut_SetItemKind(vias, slot, CiWord(run, kLevelWord[slot]));
    TblOut_SetItemValue(vias, slot, CiWord(run, 27 + slot));
  }
}

// The aperture with the largest outer width X (then Y; then the lowest
// level) among the levels of the layer and data type; 0 when none.
uint32_t ViaAptPick(DataPH* levels, DataPH* apertures, const uint32_t* words, int16_t layer, uint32_t dataType) {
  uint32_t best = 0;
  FmtXY bestSize{0, 0};
  for (int16_t i = 1; i <= kLastLevel; ++i) {
    if (words[i] == 0 || int32_t(words[i]) < 0) continue;
    const int16_t l = TLV_Get_Layer(levels, i);
    if (l <= 0 || l != layer || TLV_GetLevCode_DatType(levels, i) != dataType) continue;
    const TszTblRec* row = TSZ_Get_TszTblRec(apertures, int32_t(words[i]));
    const FmtXY size = row ? TSZ_Get_OutWidthXY(row) : FmtXY{0, 0};
    // The first candidate is taken even at size 0 by 0, which an aperture without a table row
    // gets. Later ones must be strictly larger, so a tie keeps the lower level: 60x40 on level 3,
    // 60x50 on level 7 and 60x50 on level 9 give the aperture of level 7.
    if (best == 0 || size.x > bestSize.x || (size.x == bestSize.x && size.y > bestSize.y)) {
      best = words[i];
      bestSize = size;
    }
  }
  return best;
}

// Changes the via rows in place, from apertures indexed by level to apertures indexed by via
// layer. A second run would take its own result for level entries, so one import may call it only
// once.
void ViaAptRebuild(PcbImportRun& run) {
  void* vias = DDM_Open_ViaTable(run.ctx);
  DataPH* levels = DDM_Open_LevelTable(run.ctx);
  DataPH* apertures = DDM_Open_APSizeTable(run.ctx);
  ViaLayerRec* layers = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
  if (!layers || !levels) return;
  TVT_ViaLayerInit_idx(run.ctx, levels, 0, kLastLevel, layers);
  const int32_t rows = TVT_Get_ViaTbl_UseNum(vias);
  for (int32_t r = 1; r <= rows; ++r) {
    QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, r);
    if (!row) break;
    uint32_t words[kViaLayerRows];
    // row->apt is both source and target, so the level entries are saved before the array is
    // cleared. Layers without a matching level stay 0.
    std::memcpy(words, row->apt, sizeof words);
    std::memset(row->apt, 0, sizeof row->apt);
    for (int32_t j = 1; j <= kLastLevel; ++j)
      if (layers[j].layer > 0)
        row->apt[j] = ViaAptPick(levels, apertures, words, layers[j].layer, layers[j].levelCode & 0xF);
  }
}

void PartExtentRecalc(PcbImportRun& run) {
  for (DataPH* h = dam_NextPage(nullptr, kKindParts, 0, 0); h; h = dam_NextPage(h, kKindParts, 0, 0)) {
    // The page must hold a record and be large enough for a SymbolRec before its first record is
    // looked at.
    if (h->cnt < 1 || h->pageSize < kDataPHBytes + sizeof(SymbolRec)) continue;
    auto* part = reinterpret_cast<SymbolRec*>(reinterpret_cast<char*>(h) + kDataPHBytes);
    if (!(part->head & kPdpDeleted)) PDP_ReCalcSymbolCorners(run.ctx, part);
  }
}

// The buffer is zeroed first and at most room - 1 bytes are copied, so the text ends in a NUL;
// room must be at least 1.
void CopyBounded(char* to, size_t room, const std::string& from) {
  std::memset(to, 0, room);
  std::memcpy(to, from.data(), std::min(from.size(), room - 1));
}

void TakeOverKeyboardBox(PcbImportRun& run) {
  QuilletParam* q = DDM_Open_QuilletParam(run.ctx);
  if (!q) return;
  const plat::ScreenSize screen = plat::PrimaryScreenSize();
  q->posX = screen.width / 3;
  q->posY = screen.height / 3;
  q->historyCount = 0;
  std::memset(q->history, 0, sizeof q->history);
  size_t at = 0;
  // Entries are packed one behind the other, their NULs coming from the cleared buffer: "AB" and
  // "C" start at offsets 0 and 3. The first empty entry ends the history, even when later ones are
  // filled. Eight full entries need 8 * 17 = 136 bytes.
  for (int n = 40; n <= 47; ++n) {
    const std::string entry = CcEntry(run, n);
    if (entry.empty()) break;
    std::memcpy(q->history + at, entry.data(), entry.size());
    at += entry.size() + 1;
    ++q->historyCount;
  }
  for (int list = 0; list < 2; ++list) {
    q->listCount[list] = 1;
    CopyBounded(q->list[list][0], sizeof q->list[list][0], CcEntry(run, 30 + list));
  }
  CopyBounded(q->numberingTemplate, sizeof q->numberingTemplate, CcEntry(run, 33));
  q->numberingCounter = CiWord(run, 116);
}

void TakeOverDrc(PcbImportRun& run) {
  DRCParam* drc = DDM_OpenDRCParam(run.ctx);
  if (!drc) return;
  drc->errorMax = CiWord(run, 152);
  drc->errorLine = CiWord(run, 157);
  drc->netListDigits = CiWord(run, 153);
  auto flag = [&](uint32_t bit, bool on) { drc->flags = on ? (drc->flags | bit) : (drc->flags & ~bit); };
  flag(kDrcDeleteRats, CiWord(run, 154) & 1);
  flag(kDrcNetRulesFirst, CiWord(run, 158) & 1);
  const int16_t outputs = CiWord(run, 159);
  static constexpr struct { int bit, slot; } kOutputs[] = {
      {0, kDrcOutNet}, {1, kDrcOutIndex}, {3, kDrcOutEmptyPins}, {4, kDrcOutLineLength}};
  // A set bit in the board's word switches an output off, so the bits are inverted: 9 (bits 0 and
  // 3) turns the net and empty pin outputs off and leaves index and line length on.
  for (auto o : kOutputs) drc->outputs[o.slot].on = (outputs >> o.bit) & 1 ? 0 : 1;
  DDM_UpdateDRCParam(run.ctx, drc);
  DDM_CloseDRCParam(run.ctx, drc);
}

void TakeOverTextLines(PcbImportRun& run) {
  void* texts = DDM_Open_TextLineTable(run.ctx);
  const int32_t rows = texts ? TTL_Get_TLtbl_UseNum(texts) : 0;
  // Rows count from 1. The same two words go to each row; a width word of 2 becomes a scale of
  // 2000.
  for (int32_t k = 1; k <= rows; ++k) {
    auto* row = static_cast<TLtblRec*>(TBL_PageRowAt(texts, 16, sizeof(TLtblRec), k));
    if (!row) break;
    row->widthScale = int32_t(CiWord(run, 176)) * 1000;
    row->fontGap = CiWord(run, 177);
  }
  // A board without them leaves them 0, which a loaded design never has; the
  // texts, measured with the template's rows when they were read, are
  // measured again with the board's.
  TTL_DefaultUnsetRows(run.ctx);
  TTL_TableUpdate(run.ctx);
}

}  // namespace

void PcbCommonTakeOver(PcbImportRun& run) {
  if (EnvironTable* env = DDM_Open_EnvironTable(run.ctx)) {
    ENV_SetPCBname(env, CcEntry(run, 60).c_str());
    ENV_SetZuban(env, CcEntry(run, 61).c_str());
    ENV_SetCreateDate(env, CcEntry(run, 62).c_str());
    ENV_SetDesigner(env, CcEntry(run, 63).c_str());
    ENV_SetComment(env, CcEntry(run, 64).c_str());
    ENV_SetLayers(env, CiWord(run, 173));
    ENV_SetPinPin_Lines(env, CiWord(run, 174));
    ENV_SetLineLenMin(env, ClEntry(run, 111));
  }
  // Grids 0, 1 and 2 take their pairs from entries 130/131, 132/133 and 134/135.
  if (GrdObject* grid = SYS_GetGridBlock(run.ctx))
    for (int g = 0; g < 3; ++g) GRD_SetGenten(grid, g, ClEntry(run, 130 + 2 * g), ClEntry(run, 131 + 2 * g));
  TakeOverKeyboardBox(run);
  TakeOverDrc(run);
  TakeOverTextLines(run);
}

void PcbPassesAfterSections(PcbImportRun& run, plat::Hwnd owner) {
  NameTheDesign(run);
  SetViaDisplaySlots(run);
  ViaAptRebuild(run);
  TLV_ViaLayerNoInit(run.ctx);
  // A merge that fails is reported to the user, but the remaining passes still run.
  if (!DDM_FlashConvert(run.ctx))
    plat::MessageBox(owner, EDT_LoadString(EDS_PCB_FLASH_LEFT), EDT_LoadString(EDS_PCB_FLASH_LEFT_CAPTION),
                     plat::MB_OK);
  PartExtentRecalc(run);
  PcbCommonTakeOver(run);
  // This comes last, when the flashes have been merged and the part corners recalculated.
  DDM_SymAndShpEmulationQN(run.ctx);
}
