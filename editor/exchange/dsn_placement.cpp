// The placement section of the routing-tool export (see the header).
//
// NOTES ON THE DESIGN
// (1) Parts are taken in the order they were placed (oldest part page
//     first). The parts of one shape are gathered under the component of the
//     first of them, and only that first part is checked.
// (2) The handled shape names and the placement entries are vectors of the
//     pass, without a limit on the number of shapes.
// (3) A shape whose pin page holds no pin counts as a shape without pins.
#include "editor/exchange/dsn_placement.h"

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "editor/exchange/dsn_library.h"
#include "editor/exchange/dsn_pads.h"
#include "editor/exchange/dsn_padstacks.h"
#include "editor/shell/status_bar.h"
#include "editor/shell/engine_env.h"

namespace {

struct Entry {
  bool first;         // the first entry of its shape's component
  uint32_t placement;  // side (bit 0 back) and rotation (from bit 8, 1/1000 degree)
  int32_t x, y;
  std::string assign;
  std::string shape;
};

template <size_t N>
std::string Field(const char (&f)[N]) {
  return std::string(f, strnlen(f, N));
}

struct Part {
  DataPH* page;
  const SymbolRec* rec;
  DataPH* shape;
  std::string shapeName;
};

// The part when its page is live and its shape page exists.
bool Take(DataPH* page, Part* out) {
  if (!page || page->pageSize < kDataPHBytes + sizeof(SymbolRec)) return false;
  const auto* rec = static_cast<const SymbolRec*>(DAM_GetPageData(page));
  if (rec->head & kPdpDeleted) return false;
  DataPH* shape = PDP_GetSymUseShapeData(page);
  if (!shape || shape->pageSize < kDataPHBytes + sizeof(ShapeRec)) return false;
  *out = {page, rec, shape, Field(static_cast<const ShapeRec*>(DAM_GetPageData(shape))->name)};
  return true;
}

bool HasPins(DataPH* shape) {
  DataPH* pins = PDP_GetShapeUseViaData(shape);
  return pins && pins->cnt > 0;
}

// 0 no plane page, 1 plane pages, 2 one of them on a chosen level.
int Planes(DataPH* shape, const DsnLevelList& list) {
  const int32_t key = dam_Get_key_of_DataPH(shape, 4);
  int found = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindShapePlane, 4, key); p; p = dam_NextPage(p, kKindShapePlane, 4, key)) {
    found = 1;
    if (DsnLevelChosen(list, int16_t(dam_Get_key_of_DataPH(p, 1)))) return 2;
  }
  return found;
}

bool FullWidth(const std::string& s) {
  for (unsigned char c : s)
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) return true;
  return false;
}

void Finding(DsnFile* tmp, const char* fmt, const std::string& name) {
  DsnPut(tmp, DsnFmt(DsnSjis(fmt).c_str(), name.c_str()));
  DsnRun().errorFlag = 1;
}

std::string PlaceLine(const Entry& e) {
  const int32_t r = (static_cast<int32_t>(e.placement) >> 8) / 1000;
  const char* pad = r < 10 ? "  " : r < 100 ? " " : "";
  return "  (place " + e.assign + "  " + DsnFmt("%8.3lf %8.3lf ", e.x / kUnitsPerMm, e.y / kUnitsPerMm) +
         ((e.placement & 1) ? "  back   " : "  front  ") + pad + DsnFmt("%d", r) + ")\r\n";
}

// Notes a failed section in the run's summary file and in the summary work
// file: 0, or 3 when the work file takes no more.
int SectionFailed(DsnFile* tmp, const char* section) {
  const std::string line = DsnSjis(section) + DsnSjis(" 出力失敗\r\n") + std::string(56, '=') + "\r\n";
  DsnPut(DsnRun().errorList, line);
  return DsnPut(tmp, line) ? 0 : kDsnWriteFailed;
}

void Status(const char* text) { SBAR_Printf("%s", DsnSjis(text).c_str()); }

std::vector<Entry> Collect(DsnFile* tmp, int variant, const DsnLevelList& list, int* pinlessPlanes) {
  std::vector<Part> parts;
  for (DataPH* p = dam_PrevPage(nullptr, kKindParts, 0, 0); p; p = dam_PrevPage(p, kKindParts, 0, 0))
    if (Part part{}; Take(p, &part)) parts.push_back(part);

  std::vector<Entry> entries;
  std::unordered_set<std::string> handled;
  for (size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    if (handled.count(part.shapeName)) continue;
    const std::string assign = Field(part.rec->assignName);
    if (!HasPins(part.shape)) {
      if (variant == 1) {
        Finding(tmp, "ピン無部品　%s　\r\n", assign);
        continue;
      }
      const int planes = Planes(part.shape, list);
      if (planes == 0) {
        Finding(tmp, "ピン/塗込無部品　%s　\r\n", assign);
        continue;
      }
      if (planes == 2 && pinlessPlanes) *pinlessPlanes = 1;
    }
    if (FullWidth(assign)) Finding(tmp, "アサインに全角使用　%s　\r\n", assign);
    handled.insert(part.shapeName);
    bool first = true;
    for (size_t k = i; k < parts.size(); ++k) {
      const Part& same = parts[k];
      if (same.shapeName != part.shapeName) continue;
      if (same.rec->assignName[0] != '\0') {
        entries.push_back({first, same.rec->placement, same.rec->x, same.rec->y, Field(same.rec->assignName),
                           part.shapeName});
        first = false;
        continue;
      }
      DsnErrorLine(DsnFmt(DsnSjis("部品[%s]にアサイン名が付いていません\r\n").c_str(), part.shapeName.c_str()));
      DsnErrorLine(DsnFmt(DsnSjis("    部品座標 X=%8.3lf Y=%8.3lf\r\n").c_str(), same.rec->x / kUnitsPerMm,
                          same.rec->y / kUnitsPerMm));
    }
  }
  return entries;
}

}  // namespace

int DsnPlacementWrite(DsnFile* dsn, DsnFile* tmp, int variant, const DsnLevelList& list, int* pinlessPlanes) {
  if (pinlessPlanes) *pinlessPlanes = 0;
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  const std::vector<Entry> entries = Collect(tmp, variant, list, pinlessPlanes);
  if (ctx) DDM_Close(ctx);
  if (entries.empty()) return 0;
  if (!DsnPut(dsn, "(placement\r\n")) return kDsnWriteFailed;
  if (variant == 0 && !DsnPut(dsn, " (unit MM)\r\n")) return kDsnWriteFailed;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (e.first && i > 0 && !DsnPut(dsn, " )\r\n")) return kDsnWriteFailed;
    if (e.first && !DsnPut(dsn, " (component " + e.shape + "\r\n")) return kDsnWriteFailed;
    if (!DsnPut(dsn, PlaceLine(e))) return kDsnWriteFailed;
  }
  return DsnPut(dsn, " )\r\n") && DsnPut(dsn, ")\r\n") ? 0 : kDsnWriteFailed;
}

int DsnPlacementLibraryWrite(plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list, int variant) {
  // The pad lists live for the three sections and go with this frame.
  DsnPadLists lists;
  DsnPadListsBuild(list, tmp, &lists);

  Status("部品配置情報 出力中");
  int pinlessPlanes = 0;
  int r = DsnPlacementWrite(dsn, tmp, variant, list, &pinlessPlanes);
  if (r) r = SectionFailed(tmp, "部品配置情報");

  Status("ライブラリ 出力中");
  r = DsnLibraryWrite(owner, dsn, tmp, &lists, list, variant, pinlessPlanes);
  if (r) r = SectionFailed(tmp, "ライブラリ");

  Status("パッドスタック 出力中");
  r = DsnPadstackWrite(owner, dsn, tmp, lists, list, variant);
  if (r && SectionFailed(tmp, "パッドスタック")) r = kDsnWriteFailed;

  if (!DsnPut(dsn, ")\r\n")) r = kDsnWriteFailed;
  return r;
}
