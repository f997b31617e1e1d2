// The table sections of the board import: the three common-settings blocks,
// the line and flash tables (apertures), the VIA table, the level table, the
// stroke font and the inner-layer table.
//
// NOTES ON THE DESIGN
//
// (1) A section is read whole and checked whole (record size, count against
//     the table's rows, every byte that names a row) before any row is
//     written, so a refused section leaves the tables as the template had
//     them. The common-settings blocks are read into a buffer and copied, so
//     a short read leaves their part as it was.
// (2) Rows are addressed by their place in the page, row k holding number k:
//     the readers write whole rows whatever number the template's row held.
#include <cstring>

#include "core/base/font/font.h"
#include "core/db/pages/common_settings.h"
#include "core/db/pages/inner_table.h"
#include "core/tables/aperture_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/table_row_at.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"
#include "editor/files/pcb_sections.h"

namespace {

constexpr int32_t kApertureHalf = 128;   // line apertures 1..128, flash apertures 129..256
constexpr int32_t kViaRowsMax = 1023;
// The plane, line and text line tables all start their rows at this offset and keep the aperture
// number at the same place in a row; only the row size differs.
constexpr uint32_t kLineFamilyRowsOffset = 16;
constexpr size_t kLineFamilyAptAt = 4;

// The row limit is the block's size divided by the record size, which holds the section to the
// part it is copied into. With a null part the section is still read and checked, then dropped.
int Block(PcbImportRun& run, const PcbDirEntry& e, void* part, int32_t recSize, uint32_t bytes, EditorStringId error,
          EditorStringId label) {
  std::vector<char> b;
  if (!PcbReadFixedSection(run, e, recSize, bytes / uint32_t(recSize), &b)) return PcbReadError(run, error);
  if (part && !b.empty()) std::memcpy(part, b.data(), b.size());
  PcbProgress(label, 20, 20);
  return 1;
}

// Gives null when the table has no row k, so callers check the range with ApertureRowsHeld before
// they write through the result.
TszTblRec* ApertureRow(PcbImportRun& run, int32_t k) {
  return static_cast<TszTblRec*>(TBL_PageRowAt(DDM_Open_APSizeTable(run.ctx), kTszRowsOffset, kTszRowBytes, k));
}

// Every aperture row first + 0 .. first + n - 1 exists.
bool ApertureRowsHeld(PcbImportRun& run, int32_t first, int32_t n) {
  // Rows lie one after another, so testing the last one covers the range. A count of 0 passes
  // without touching the table.
  return n == 0 || ApertureRow(run, first + n - 1) != nullptr;
}

// Clears the whole row first, so anything to be kept from the old row must be read before the
// call. The use takes the low two bits of flags and the class starts at bit 2: use 2 with class 3
// gives 2 | 12 = 14.
void PutAperture(TszTblRec* row, int32_t k, uint32_t use, uint32_t cls, int16_t dCode, uint16_t shape, int32_t x,
                 int32_t y) {
  *row = TszTblRec{};
  row->number = k;
  row->flags = use | (cls << 2);
  row->dCode = dCode;
  row->shape = shape;
  row->outX = x;
  row->outY = y;
}

// Kinds 0, 1 and 2 set class and shape from the record; any other kind keeps what the row already
// held. A positive Y size picks the odd shape of each pair: a thermal with the variant set gets 7
// with Y, 6 without. In a shared table a kind 0 row serves lines and flashes alike, and its Y size
// is stored as 0, as in a line aperture.
void PutFlash(TszTblRec* row, int32_t k, const PcbFlashTblRec& r, bool shared) {
  // Taken now because PutAperture wipes the row.
  const uint32_t oldClass = (row->flags >> 2) & 7;
  const bool y = r.sizeY > 0;
  uint32_t cls = oldClass;
  uint16_t shape = row->shape;
  switch (r.flashKind) {
    case 0: cls = shared ? kTszClassNone : kTszClassLand, shape = y ? 1 : 0; break;
    case 1: cls = kTszClassClear, shape = y ? 1 : 0; break;
    case 2: cls = kTszClassThermal, shape = r.thermalVariant ? (y ? 7 : 6) : (y ? 5 : 4); break;
    default: break;
  }
  const uint32_t use = shared && r.flashKind == 0 ? kTszUseBoth : kTszUseFlash;
  PutAperture(row, k, use, cls, r.dCode, shape, r.sizeX, shared && r.flashKind == 0 ? 0 : r.sizeY);
}

void* LineFamilyRow(void* table, uint32_t rowBytes, int32_t k) {
  return TBL_PageRowAt(table, kLineFamilyRowsOffset, rowBytes, k);
}

// A missing row is passed over, so a table with fewer rows than the section has records doesn't
// fail the import.
void SetAptNo(void* row, int32_t apt) {
  if (row) std::memcpy(static_cast<char*>(row) + kLineFamilyAptAt, &apt, sizeof apt);
}

}  // namespace

// The record size is the unit the block is counted in: 2 bytes here, 4 for CL and 16 for CC.
int PcbReadCI(PcbImportRun& run, const PcbDirEntry& e) {
  return Block(run, e, run.ci, 2, kCccCiBytes, EDS_PCB_CI_ERROR, EDS_PCB_LABEL_CI);
}
int PcbReadCL(PcbImportRun& run, const PcbDirEntry& e) {
  return Block(run, e, run.cl, 4, kCccClBytes, EDS_PCB_CL_ERROR, EDS_PCB_LABEL_CL);
}
int PcbReadCC(PcbImportRun& run, const PcbDirEntry& e) {
  return Block(run, e, run.cc, 16, kCccCcBytes, EDS_PCB_CC_ERROR, EDS_PCB_LABEL_CC);
}

// With separate tables the records become aperture rows 1 to count. With a common table only their
// count matters: each line number is pointed at the aperture of the same number. That branch reads
// the use bits PutFlash stores, so the flash section must have been read before this one.
int PcbReadLineTbl(PcbImportRun& run, const PcbDirEntry& e) {
  std::vector<char> b;
  if (!PcbReadFixedSection(run, e, sizeof(PcbLineTblRec), kApertureHalf, &b)) return PcbReadError(run, EDS_PCB_CL_ERROR);
  const auto* recs = PcbRecords<PcbLineTblRec>(b);
  if (!run.aptCommon) {
    if (!ApertureRowsHeld(run, 1, e.count)) return PcbReadError(run, EDS_PCB_CL_ERROR);
    for (int32_t i = 0; i < e.count; ++i) {
      PcbProgress(EDS_PCB_LABEL_LINE_TBL, i, e.count);
      PutAperture(ApertureRow(run, i + 1), i + 1, kTszUseLine, kTszClassNone, recs[i].dCode,
                  recs[i].endShape ? 1 : 0, recs[i].width, 0);
    }
    return 1;
  }
  void* lines = DDM_Open_LineLineTable(run.ctx);
  void* planes = DDM_Open_PlaneLineTable(run.ctx);
  void* texts = DDM_Open_TextLineTable(run.ctx);
  for (int32_t k = 1; k <= e.count; ++k) {
    PcbProgress(EDS_PCB_LABEL_LINE_TBL, k - 1, e.count);
    const TszTblRec* row = ApertureRow(run, k);
    const int32_t apt = row && (row->flags & 3) == kTszUseBoth ? k : kApertureHalf + 1;
    SetAptNo(LineFamilyRow(planes, sizeof(PlnLinTbl), k), apt);
    SetAptNo(LineFamilyRow(lines, sizeof(ZLinTbl), k), apt);
    SetAptNo(LineFamilyRow(texts, sizeof(TLtblRec), k), apt);
  }
  return 1;
}

int PcbReadFlashTbl(PcbImportRun& run, const PcbDirEntry& e) {
  std::vector<char> b;
  if (!PcbReadFixedSection(run, e, sizeof(PcbFlashTblRec), kApertureHalf, &b))
    return PcbReadError(run, EDS_PCB_CL_ERROR);
  // The first record goes to row 1 in a common table and to row 129 otherwise, after the line
  // apertures; a full section of 128 then ends at row 128 or 256.
  const int32_t first = run.aptCommon ? 1 : kApertureHalf + 1;
  if (!ApertureRowsHeld(run, first, e.count)) return PcbReadError(run, EDS_PCB_CL_ERROR);
  const auto* recs = PcbRecords<PcbFlashTblRec>(b);
  for (int32_t i = 0; i < e.count; ++i) {
    PcbProgress(EDS_PCB_LABEL_FLASH_TBL, i, e.count);
    PutFlash(ApertureRow(run, first + i), first + i, recs[i], run.aptCommon);
  }
  return 1;
}

// Each record makes a via row and a hole row with the same number, and the via names that hole as
// its drill. Existing rows with those numbers are overwritten.
int PcbReadViaTbl(PcbImportRun& run, const PcbDirEntry& e) {
  std::vector<char> b;
  if (!PcbReadFixedSection(run, e, sizeof(PcbViaTblRec), kViaRowsMax, &b)) return PcbReadError(run, EDS_PCB_CL_ERROR);
  const auto* recs = PcbRecords<PcbViaTblRec>(b);
  void* vias = DDM_Open_ViaTable(run.ctx);
  void* holeData = DDM_Open_HoleTable(run.ctx);  // the hole table's handle is its data
  void* holes = holeData ? DAM_GetPageHeader(holeData) : nullptr;
  auto holeRow = [&](int32_t k) {
    return static_cast<HoleTblRec*>(TBL_PageRowAt(holes, kHoleRowsOffset, sizeof(HoleTblRec), k));
  };
  if (e.count > 0 && (!TVT_Get_QNViaTblRec(vias, e.count) || !holeRow(e.count))) return PcbReadError(run, EDS_PCB_CL_ERROR);
  // Pad numbers count within the flash section, so 128 is the highest that still lands inside the
  // table once shifted to 256. All are checked before the first row is written.
  for (int32_t i = 0; i < e.count; ++i)
    for (const auto& pad : recs[i].padFlash)
      if (pad[0] > kApertureHalf) return PcbReadError(run, EDS_PCB_CL_ERROR);
  for (int32_t i = 0; i < e.count; ++i) {
    PcbProgress(EDS_PCB_LABEL_VIA_TBL, i, e.count);
    const PcbViaTblRec& r = recs[i];
    HoleTblRec* hole = holeRow(i + 1);
    *hole = HoleTblRec{};
    hole->number = i + 1;
    hole->sizeX = r.drill;
    QNViaTblRec* via = TVT_Get_QNViaTblRec(vias, i + 1);
    *via = QNViaTblRec{};
    via->viaNo = i + 1;
    via->setMode = kViaSetUser;
    via->drlNo = i + 1;
    via->drlSize = r.drill;
    for (int32_t k = 0; k < kPcbViaTblLevels; ++k) {
      const uint32_t f = r.padFlash[k][0];
      // 0 means no pad and must stay 0, not be shifted. Flash 5 becomes aperture 5 in a common
      // table and 133 with separate ones.
      via->apt[k] = f == 0 ? 0 : run.aptCommon ? f : f + kApertureHalf;
    }
    via->reserved540[0] = r.viaWordA;
    via->reserved540[1] = r.viaWordB;
  }
  return 1;
}

int PcbReadLevelTbl(PcbImportRun& run, const PcbDirEntry& e) {
  std::vector<char> b;
  DataPH* levels = DDM_Open_LevelTable(run.ctx);
  auto row = [&](int32_t k) {
    return static_cast<LevelRec*>(TBL_PageRowAt(levels, kLevelRowsOffset, kLevelRowBytes, k));
  };
  // The read sets no limit of its own; the table's last needed row does. The row is looked up only
  // after the section has passed its own check.
  if (!PcbReadFixedSection(run, e, sizeof(PcbLevelRec), INT32_MAX, &b) || (e.count > 0 && !row(e.count)))
    return PcbReadError(run, EDS_PCB_CL_ERROR);
  const auto* recs = PcbRecords<PcbLevelRec>(b);
  for (int32_t i = 0; i < e.count; ++i) {
    PcbProgress(EDS_PCB_LABEL_LEVEL_TBL, i, e.count);
    const PcbLevelRec& r = recs[i];
    LevelRec* l = row(i + 1);
    // The section has no value for this field, so the template's is carried across the clearing of
    // the row.
    const int32_t viaLayer = l->viaLayerIdx;
    // Only the low four bits decide: 0x12 gives 2, 0x13 gives 1. The result also settles whether
    // the DRC flag is set.
    const uint32_t dataType = (r.levelKind & 0xF) == 2 ? 2 : 1;
    *l = LevelRec{};
    l->number = int16_t(i + 1);
    l->layer = r.layer;
    l->viaLayerIdx = viaLayer;
    // One field holds two things: its sign hides the level and its low byte is the colour.
    l->dispSts = r.levelFlags < 0 ? kLevDispHidden : 0;
    l->colour = int16_t(r.levelFlags & 0xFF);
    l->levelCode = dataType;
    l->flags = dataType == 2 ? kLevFlagDrc : 0;
    l->rule = 1;
    l->pairLevel = r.swapLevel;
    // The name may fill its field with no terminator, hence the bounded length; the cleared row
    // supplies the zeros after a shorter one.
    std::memcpy(l->name, r.name, strnlen(r.name, sizeof r.name));
    // Strips blank padding from the seventh character backwards and stops at the first other
    // character, so blanks inside a name stay.
    for (int c = 6; c >= 0 && l->name[c] == ' '; --c) l->name[c] = '\0';
  }
  return 1;
}

int PcbReadFontTbl(PcbImportRun& run, const PcbDirEntry& e) {
  std::vector<char> b;
  if (!PcbReadFixedSection(run, e, sizeof(PcbFontRec), INT32_MAX, &b)) return PcbReadError(run, EDS_PCB_FONT_ERROR);
  const auto* recs = PcbRecords<PcbFontRec>(b);
  // Point counts are checked for the whole section first, because the loop below fills a fixed
  // array of kPcbFontPoints and entered characters are not taken back.
  for (int32_t i = 0; i < e.count; ++i)
    if (recs[i].n > kPcbFontPoints) return PcbReadError(run, EDS_PCB_FONT_ERROR);
  for (int32_t i = 0; i < e.count; ++i) {
    PcbProgress(EDS_PCB_LABEL_FONT, i, e.count);
    const PcbFontRec& r = recs[i];
    FontPoint points[kPcbFontPoints];
    for (int k = 0; k < r.n; ++k) points[k] = FontPoint{r.x[k], r.y[k]};
    FNT_Entry(r.code, r.n, points);
  }
  return 1;
}

// Unlike the other tables, record i goes to row i, starting at row 0, which is why one row more
// than kInnerRows is allowed.
int PcbReadInnerTbl(PcbImportRun& run, const PcbDirEntry& e) {
  std::vector<char> b;
  if (!PcbReadFixedSection(run, e, sizeof(PcbInnerRec), kInnerRows + 1, &b)) return PcbReadError(run, EDS_PCB_INNER_ERROR);
  InnerTable* t = DDM_Open_InnerTable(run.ctx);
  if (!t) return PcbReadError(run, EDS_PCB_INNER_ERROR);
  const auto* recs = PcbRecords<PcbInnerRec>(b);
  for (int32_t i = 0; i < e.count; ++i) {
    PcbProgress(EDS_PCB_LABEL_INNER, i, e.count);
    const PcbInnerRec& r = recs[i];
    InnerTableRow& row = t->rows[i];
    row.reserved = r.innA;
    row.netNo = r.innB;
    // Zeroed first so that no tail of a longer old name remains behind a shorter new one.
    std::memset(row.name, 0, sizeof row.name);
    std::memcpy(row.name, r.netName, strnlen(r.netName, sizeof r.netName));
    row.code = r.netCode;
    for (int c = 0; c < kInnerColumns; ++c) row.via[c] = r.viaCodes[c];
  }
  return 1;
}
