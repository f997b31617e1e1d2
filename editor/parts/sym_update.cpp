// Part update services.
//
// NOTES ON THE DESIGN
// (1) Modes 0 and 1 rename the old shape "********" while they load the
//     new one, so that a shape of the same name is read from the library
//     instead of found in the design; every exit after the rename gives the
//     old name back.
// (2) The targets are taken (by page number) before the first new part is
//     made, so the new parts, which may match the same part name, are never
//     replaced again.
#include "editor/parts/sym_update.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_lookup.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_delete.h"
#include "core/db/parts/shape_page_delete.h"
#include "core/db/store/page_lists.h"
#include "core/base/view/view_port.h"
#include "core/editops/design_run_kind.h"
#include "editor/figure/pin_settings.h"
#include "editor/parts/plb_table.h"
#include "platform/sjis.h"

namespace {

constexpr char kCaption[] = "部品更新";
constexpr char kNetsLost[] =
    "ネット情報のついているピンがなくなるので更新できません\n\n更新処理に失敗したので次の処理を実行する前に必ず「圧縮」して下さい";

std::string CutBlanks(const char* s, size_t room) {
  std::string t(s, strnlen(s, room));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

const SymUpdateEntry* Chosen(const SymUpdateReq* req) {
  if (!req || !req->collection || req->chosen < 0 || req->chosen >= req->collection->count) return nullptr;
  return &req->collection->entries[req->chosen];
}

// Key 4 of the chosen row's shape page, or -1.
int32_t ChosenShapeKey(DDMContext* ctx, const SymUpdateReq* req) {
  const SymUpdateEntry* e = Chosen(req);
  if (!e || IsPagenoEmpty(e->shapePage)) return -1;
  const DataPH* shape = dAM_GetPage(DDM_GetDamHandle(ctx), e->shapePage);
  return shape ? shape->key[3].value : -1;
}

// The live targets in page order (oldest first).
std::vector<DataPH*> Targets(DDMContext* ctx, const SymUpdateReq* req, int bySymbol) {
  std::vector<DataPH*> out;
  const int32_t key = bySymbol ? ChosenShapeKey(ctx, req) : -1;
  if (bySymbol && key < 0) return out;
  const std::string want = bySymbol ? std::string() : CutBlanks(req->partName, sizeof req->partName);
  for (DataPH* p = dam_PrevPage(nullptr, kKindSymbol, 0, 0); p; p = dam_PrevPage(p, kKindSymbol, 0, 0)) {
    const SymbolRec& s = *PdpRecords<SymbolRec>(p);
    if (s.head & kPdpDeleted) continue;
    const bool match = bySymbol ? s.shapeKey == key
                                : plat::SjisCompareNoCase(CutBlanks(s.partName, sizeof s.partName).c_str(),
                                                          want.c_str()) == 0;
    if (match) out.push_back(p);
  }
  return out;
}

SymUpdateState StateOf(const SymUpdateReq* req) {
  SymUpdateState st{};
  st.list = req->collection;
  st.entry = req->chosen;
  if (const SymUpdateEntry* e = Chosen(req)) std::memcpy(st.shapeName, e->shapeName, sizeof st.shapeName);
  st.ratsLevel = req->ratsLevel;
  st.ratsLineNo = req->ratsLine;
  return st;
}

std::string LibraryFolder() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const EnvPathFile* plb = env ? ENV_GetPLBpathfile(env) : nullptr;
  std::string folder = plb ? std::string(plb->folder, strnlen(plb->folder, sizeof plb->folder)) : std::string();
  if (!folder.empty() && !plat::SjisEndsWithBackslash(folder)) folder += '\\';
  return folder;
}

// The library file's name: the shape name up to its first blank.
std::string FileNameOf(const char* symbol, size_t room) {
  const std::string name = CutBlanks(symbol, room);
  return name.substr(0, name.find(' '));
}

// The file of the new shape: modes 1 and 2 name it by the file the user
// chose, whole; mode 3 by the part table row's shape, as the library has it.
std::string NewShapeFile(const SymUpdateReq* req) {
  if (req->mode == kSymUpdateSymToSym || req->mode == kSymUpdatePartSym)
    return CutBlanks(req->newSymbol, sizeof req->newSymbol);
  return FileNameOf(req->newSymbol, sizeof req->newSymbol);
}

// Copies a text into a zeroed field, cut on a character boundary.
void Store(char* field, size_t room, const char* text, size_t textRoom) {
  const size_t len = strnlen(text, textRoom);
  std::memset(field, 0, room);
  std::memcpy(field, text, SjisFitLength(text, len, room));
}

PlbRow RowOf(const char* partName, const char* symbol) {
  PlbRow row{};
  Store(row.partName, sizeof row.partName, partName, 260);
  Store(row.symbolName, sizeof row.symbolName, symbol, 260);
  return row;
}

// The shapes of every part using them changed; the core reported each record
// as it stored it: the run ends with one repaint of the whole view.
void RepaintAll(DDMContext* ctx) { DesignRun_End(ctx, VPT_DefaultWindow(), false); }

// Modes 0 and 1 after the rename: the old shape gets its name back, and on
// success is deleted.
int FinishRenamed(DDMContext* ctx, const SymUpdateReq* req, const SymUpdateState& st) {
  if (!DDM_SymUpdate_ShapeTemp(ctx, &st, 0)) return 0;
  DDM_SymUpdate_SymShapeDelete(ctx, Chosen(req)->shapeIndexPage);
  RepaintAll(ctx);
  return 1;
}

}  // namespace

int SymUpdate_CountTargets(DDMContext* ctx, plat::Hwnd window, const SymUpdateReq* req, int bySymbol) {
  if (!ctx || !req) return 0;
  int n = 0;
  for (DataPH* p : Targets(ctx, req, bySymbol)) {
    if (PdpRecords<SymbolRec>(p)->head & kPdpLocked) {
      plat::MessageBox(window, "対象部品内にロックされた部品がありますので、処理を中止します", kCaption, plat::MB_OK);
      return 0;
    }
    ++n;
  }
  return n;
}

int SymUpdate_NetCheck(DDMContext* ctx, plat::Hwnd, const SymUpdateReq* req, int bySymbol, DataPH* newShape) {
  for (DataPH* p : Targets(ctx, req, bySymbol))
    if (DDM_SymUpdat_PinDef_NetCheck(ctx, p, newShape) != 0) return 0;
  return 1;
}

int SymUpdate_Replace(DDMContext* ctx, plat::Hwnd, const SymUpdateReq* req, int bySymbol, DataPH* newShape,
                      const PlbRow& row) {
  DAMHandle* dam = DDM_GetDamHandle(ctx);
  std::vector<DAMPageNo> targets;  // note 2
  for (DataPH* p : Targets(ctx, req, bySymbol)) targets.push_back(p->pageNo);
  const SymUpdateState st = StateOf(req);
  SymUpdateRect rect{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
  for (const DAMPageNo no : targets) {
    DataPH* fresh = PDP_AllocNewDataArea_Sym();
    DataPH* old = dAM_GetPage(dam, no);
    if (!fresh || !old) break;
    const SymbolRec was = *PdpRecords<SymbolRec>(old);
    char name[kSymPartNameBytes];
    if (bySymbol)
      Store(name, sizeof name, was.partName, sizeof was.partName);
    else
      Store(name, sizeof name, row.partName, sizeof row.partName);
    PDP_MakeQnSymbolData(ctx, fresh, newShape, name, was.assignName, was.x, was.y, was.placement, was.side);
    PDP_MakeQnSymbolViaData(ctx, fresh, newShape, was.x, was.y, was.placement);
    int32_t element = 0;
    TZMC_ReqElementNo(TZMC_GetClient(), &element, 1);
    PdpRecords<SymbolRec>(fresh)->elementNo = element;
    DDM_OneSymAndShpEmulationQN(ctx, fresh);
    old = dAM_GetPage(dam, no);
    DDM_SymUpdate_NetSet(ctx, old, fresh);
    DDM_SymUpdate_SigLineChange(ctx, &st, old, fresh, &rect);
    DDM_SymbolDeleteQN(ctx, old, 1);
  }
  return 1;
}

int SymUpdate_SameSymbol(DDMContext* ctx, plat::Hwnd window, const SymUpdateReq* req) {
  if (!ctx || !Chosen(req)) return 0;
  const SymUpdateState st = StateOf(req);
  if (!DDM_SymUpdate_ShapeTemp(ctx, &st, 1)) return 0;  // note 1
  const std::string folder = LibraryFolder();
  DataPH* shape = ChiShapeLoadForUpdate(ctx, folder.c_str(), FileNameOf(req->oldSymbol, sizeof req->oldSymbol).c_str(),
                                        1, nullptr);
  if (!shape) {
    DDM_SymUpdate_ShapeTemp(ctx, &st, 0);
    return 0;
  }
  DDM_ShpPinNameCheck_qnshp(ctx, window, shape);
  if (!SymUpdate_NetCheck(ctx, window, req, 1, shape)) {
    DDM_SymUpdate_ShapeTemp(ctx, &st, 0);
    plat::MessageBox(window, "ネット情報がついているピンがなくなります。\n更新できません。", kCaption, plat::MB_OK);
    if (!DDM_DelShp_qnshp(ctx, window, shape))
      plat::MessageBox(window, "シェイプデータの削除に失敗しました　\n至急サポートへ連絡してください", kCaption,
                       plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  SymUpdate_Replace(ctx, window, req, 1, shape, RowOf(req->partName, req->oldSymbol));
  return FinishRenamed(ctx, req, st);
}

int SymUpdate_SymToSym(DDMContext* ctx, plat::Hwnd window, const SymUpdateReq* req) {
  if (!ctx || !Chosen(req)) return 0;
  const SymUpdateState st = StateOf(req);
  if (!DDM_SymUpdate_ShapeTemp(ctx, &st, 1)) return 0;
  const std::string folder = LibraryFolder();
  DataPH* shape =
      ChiShapeLoadAs(ctx, folder.c_str(), NewShapeFile(req).c_str(),
                     CutBlanks(req->newSymbol, sizeof req->newSymbol).c_str(), 1, nullptr);
  if (!shape) {
    DDM_SymUpdate_ShapeTemp(ctx, &st, 0);
    return 0;
  }
  DDM_ShpPinNameCheck_qnshp(ctx, window, shape);
  if (!SymUpdate_NetCheck(ctx, window, req, 1, shape)) {
    DDM_SymUpdate_ShapeTemp(ctx, &st, 0);
    plat::MessageBox(window, kNetsLost, kCaption, plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  SymUpdate_Replace(ctx, window, req, 1, shape, RowOf(req->newPartName, req->newSymbol));
  return FinishRenamed(ctx, req, st);
}

namespace {

// Modes 2 and 3: the parts of one part name; the old shape stays.
int ByPartName(DDMContext* ctx, plat::Hwnd window, const SymUpdateReq* req) {
  if (!ctx || !req) return 0;
  const std::string folder = LibraryFolder();
  DataPH* shape =
      ChiShapeLoadAs(ctx, folder.c_str(), NewShapeFile(req).c_str(),
                     CutBlanks(req->newSymbol, sizeof req->newSymbol).c_str(), 1, nullptr);
  if (!shape) return 0;
  DDM_ShpPinNameCheck_qnshp(ctx, window, shape);
  if (!SymUpdate_NetCheck(ctx, window, req, 0, shape)) {
    plat::MessageBox(window, kNetsLost, kCaption, plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  SymUpdate_Replace(ctx, window, req, 0, shape, RowOf(req->newPartName, req->newSymbol));
  RepaintAll(ctx);
  return 1;
}

}  // namespace

int SymUpdate_PartSym(DDMContext* ctx, plat::Hwnd window, const SymUpdateReq* req) {
  return ByPartName(ctx, window, req);
}

int SymUpdate_PartToPart(DDMContext* ctx, plat::Hwnd window, const SymUpdateReq* req) {
  return ByPartName(ctx, window, req);
}

int SymUpdate_Run(DDMContext* ctx, plat::Hwnd window, const SymUpdateReq* req) {
  if (!req) return 0;
  switch (req->mode) {
    case kSymUpdateSameSymbol: return SymUpdate_SameSymbol(ctx, window, req);
    case kSymUpdateSymToSym: return SymUpdate_SymToSym(ctx, window, req);
    case kSymUpdatePartSym: return SymUpdate_PartSym(ctx, window, req);
    case kSymUpdatePartToPart: return SymUpdate_PartToPart(ctx, window, req);
    default: return 0;
  }
}
