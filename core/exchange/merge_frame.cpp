// The merge of another design's parts, shapes and figure data: the file's
// head and directory, the passes over its pages, the dispatch of each page to
// its transfer, and the merge as one part around the passes.
//
// NOTES ON THE DESIGN
//
// (1) Every page goes through the one design-file reader, once per pass, by
//     the walk of the merge's source (merge_read.h), which checks the file's
//     head, directory and bounds before it hands on the first page and
//     converts pages of older layouts, so the transfers see current pages;
//     each pass picks its pages by the DAM code of their directory group.
// (2) Before anything of the open design changes, a check walk takes every
//     page through MergePageFits: a file whose fields the transfers would
//     read out of range is refused with "ファイルが壊れています." and the
//     open design stays as it was. The same walk and one more rehearse the
//     passes (merge_frame_rehearse.cpp), so the failures that do not depend
//     on the store's room come before any change too. The marks of earlier
//     merges are cleared only once the file has passed (and the as-part
//     counts are done).
// (3) The directory is walked whether or not a progress window was given.
// (4) Working state that follows the pages (the current shape, part, net)
//     lives in the run as page numbers; the record keeps what outlives the
//     call: the lists, the counters and the as-part facts.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/base/progress/progress.h"
#include "core/base/res/string_table.h"
#include "core/concurrent/member_client.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/parts_internal.h"
#include "core/exchange/merge_frame_internal.h"
#include "core/exchange/merge_frame_strings.h"
#include "core/exchange/merge_read.h"
#include "core/exchange/merge_strings.h"
#include "core/nets/net_maintenance.h"
#include "core/nets/signal_table.h"
#include "core/nets/sym_pages_internal.h"
#include "core/tables/defvia_table.h"
#include "platform/msgbox.h"

namespace {

constexpr uint32_t kPinMergeMark = 0x2;
constexpr uint32_t kSigViaMergeMark = 0x8000;
constexpr int16_t kAsPartSide = 0x600;
constexpr int kPassCheck = -1;          // every page: its fields, and the rehearsal of pass 1
constexpr int kPassRehearseParts = -2;  // the rehearsal of pass 2

enum class Take { kRead, kSkip, kBroken };

// Which pages of which DAM code a pass reads (the check walk reads them all).
Take TakeOf(int pass, uint32_t damCode) {
  if (damCode == 12 || damCode == 13) return Take::kSkip;
  if (damCode != 0 && damCode != 10 && damCode != 11) return Take::kBroken;
  switch (pass) {
    case 0: return damCode == 0 ? Take::kRead : Take::kSkip;
    case 1:
    case 3: return damCode == 0 ? Take::kSkip : Take::kRead;
    case 2:
    case 5:
    case kPassRehearseParts: return damCode == 10 ? Take::kRead : Take::kSkip;
    case 4: return damCode == 11 ? Take::kRead : Take::kSkip;
    default: return Take::kRead;
  }
}

bool In(int pass, std::initializer_list<int> passes) {
  for (int p : passes)
    if (p == pass) return true;
  return false;
}

void Stop(const MergeRun& run, int text, const char* caption, unsigned icon = plat::MB_ICONSTOP) {
  plat::MessageBox(run.owner, QNT_LoadString(text), caption, plat::MB_OK | icon);
}

// The page's transfer in this pass, if any. False when the page failed.
bool Dispatch(MergeRun& run, const TPWDirEntry& entry, const DataPH* h, const void* data) {
  const int pass = run.pass;
  switch (h->dataCode) {
    case 0x2070: return DDM_TPWMarge_ViaTbl(run, h, data);
    case kPageCodeSignalTable:
      Stop(run, kStrMergeOldSignalTable, QNT_LoadString(kIdsMergeCaption), plat::MB_ICONINFORMATION);
      return false;
    case 0x3030: return In(pass, {1, 2, 3}) ? DDM_TPWMarge_NetGrp(run, h, data) : true;
    case kPageCodeShapeIndex: return In(pass, {1, 4}) ? DDM_TPWMarge_ShapeIndex(run, h, data) : true;
    case kPageCodeShapeInfo: return pass == 1 ? DDM_TPWMarge_ShapeInfo(run, h, data) : true;
    case kPageCodeShape: return pass == 1 ? DDM_TPWMarge_ShapeHead(run, h, data) : true;
    case kPageCodeShapeVia:
    case kPageCodeShapeLine:
    case kPageCodeShapeText:
    case kPageCodeShapePlane:
      if (pass == 4 || (pass == 1 && run.shapeIsNew)) return DDM_TPWMarge_ShapePage(run, entry, h, data);
      return true;
    case 0x3000: return In(pass, {2, 5}) ? DDM_TPWMarge_SymPlace(run, h, data) : true;
    case kPageCodeSymbol: return pass == 2 ? DDM_TPWMarge_SymData(run, h, data) : true;
    case 0xA5000: return pass == 2 ? DDM_TPWMarge_SymPin(run, h, data) : true;
    case kPageCodeSymPinRec: return pass == 2 ? DDM_TPWMarge_PinFig(run, h, data) : true;
    case 0xA50D0: return In(pass, {2, 5}) ? DDM_TPWMarge_SigTaper(run, h, data) : true;
    case 0xA50E0:
      if (In(pass, {2, 5})) DDM_TPWMarge_FigTaper(run, h, data);  // its result is not checked
      return true;
    case 0x14000: return In(pass, {3, 5}) ? DDM_TPWMarge_FigVia(run, h, data) : true;
    case 0x24010: return In(pass, {3, 5}) ? DDM_TPWMarge_FigLine(run, h, data) : true;
    case 0x34020: return In(pass, {3, 5}) ? DDM_TPWMarge_Text(run, h, data) : true;
    case 0x44030: return In(pass, {3, 5}) ? DDM_TPWMarge_Plane(run, h, data) : true;
    case 0xA5010: return pass == 3 ? DDM_TPWMarge_PinRef(run, h, data) : true;
    case 0xA5040: return In(pass, {3, 5}) ? DDM_TPWMarge_SigVia(run, h, data) : true;
    case 0xA5030: return In(pass, {3, 5}) ? DDM_TPWMarge_SigString(run, h, data) : true;
    case 0xA5020: return pass == 3 ? DDM_TPWMarge_Rats(run, h, data) : true;
    default: return true;  // a page the merge does not take over
  }
}

int PageFn(void* user, const MergePage& page) {
  MergeRun& run = *static_cast<MergeRun*>(user);
  const TPWDirEntry& entry = run.source->dir[page.entry];
  switch (TakeOf(run.pass, DAM_GetDamCode(entry.rootPage))) {
    case Take::kSkip: return 0;
    case Take::kBroken: MergeShowBroken(run); return 1;
    case Take::kRead: break;
  }
  if (run.pass == kPassRehearseParts) return MergeRehearseParts(run, *run.rehearsal, page.header, page.data) ? 0 : 1;
  if (!MergePageFits(run, page.header, page.data)) {
    MergeShowBroken(run);
    return 1;
  }
  if (run.pass == kPassCheck) {
    const bool ok = MergeRehearseShapes(run, *run.rehearsal, page.header, page.data) &&
                    MergeRehearseData(run, page.header, page.data);
    return ok ? 0 : 1;
  }
  return Dispatch(run, entry, page.header, page.data) ? 0 : 1;
}

bool RunPass(MergeRun& run, ProgressPort* progress, int pass) {
  run.pass = pass;
  return MergeSource_Walk(run.owner, run.caption, run.source, progress, PageFn, &run) == 0;
}

void ClearWorking(MergeRun& run) {
  run.shapeIsNew = false;
  run.current = 0;
  run.currentIsSource = false;
}

// Passes 4 and 5 of a merge as one part: what the new shape will hold.
bool PartCount(MergeRun& run, ProgressPort* progress) {
  for (int pass : {4, 5}) {
    ClearWorking(run);
    if (!RunPass(run, progress, pass)) return false;
  }
  return true;
}

bool NothingToMerge(TpwMergeInfo* info) {
  if (MergeAsPartShapePages(info)) return false;
  const MergeAsPartCounts* c = MergeCounts(info);
  if (c->vias) return false;
  for (int level = 0; level < 1000; ++level)
    if (c->lines[level] || c->texts[level] || c->planes[level]) return false;
  return true;
}

// The new shape of a merge as one part, or the open design's shape of that
// name; false when no shape could be made.
bool AsPartShape(MergeRun& run) {
  TpwMergeInfo* info = run.info;
  int32_t key = -1;
  if (PDP_SameShapeUseCheck(MergeShapeName(info), &key)) {
    MergeNewShapeKey(info) = key;
    MergePassesEnabled(info) = 0;
    return true;
  }
  DataPH* shape = PDP_AllocNewDataArea_Shp();
  if (!shape) return false;
  ShapeRec* s = PdpRecords<ShapeRec>(shape);
  std::memset(s->name, 0, sizeof s->name);
  std::memcpy(s->name, MergeShapeName(info), strnlen(MergeShapeName(info), sizeof s->name - 1));
  const int32_t body[4] = {info->extentMin.x, info->extentMin.y, info->extentMax.x, info->extentMax.y};
  std::memcpy(s->body, body, sizeof body);
  s->height = 0;
  s->zero86 = 0;
  MergeNewShapeKey(info) = shape->key[3].value;
  MergePassesEnabled(info) = 1;
  return true;
}

// The placed part of a merge as one part, after the passes.
bool AsPartPart(MergeRun& run) {
  TpwMergeInfo* info = run.info;
  char name[kSymAssignBytes + 16];
  do {
    std::snprintf(name, sizeof name, "%d", MergeNextNameNo(info)++);
  } while (DDM_GetSymFromName(run.ctx, name));
  std::snprintf(name, sizeof name, "%d", MergeNextNameNo(info) - 1);
  if (DDM_TPWMarge_ShapeNameCount(MergeShapeName(info)) >= 2) {
    Stop(run, kStrMergeShapeNameTwice, QNT_LoadString(kStrMergePartCaption));
    return false;
  }
  int32_t key = -1;
  DataPH* shape = PDP_SameShapeUseCheck(MergeShapeName(info), &key);
  if (!shape) return false;
  const DAMPageNo shapeNo = shape->pageNo;
  DataPH* part = PDP_AllocNewDataArea_Sym();
  if (!part) return false;
  const DAMPageNo partNo = part->pageNo;
  shape = dAM_GetPage(run.dam, shapeNo);
  char partName[kSymPartNameBytes] = {};
  std::memcpy(partName, info->partName, strnlen(info->partName, sizeof partName - 1));
  PDP_MakeQnSymbolData(run.ctx, part, shape, partName, name, run.pickX, run.pickY, run.optionWord, kAsPartSide);
  int32_t element = 0;
  if (TZMC_ReqElementNo(TZMC_GetClient(), &element, 1) == 0) PdpRecords<SymbolRec>(part)->elementNo = element;
  part = dAM_GetPage(run.dam, partNo);
  shape = dAM_GetPage(run.dam, shapeNo);
  // A shape without vias gives a part without pins.
  if (PDP_GetShapeUseViaData(shape) && !DDM_TPWMarge_PartSymPin(run, dAM_GetPage(run.dam, partNo), shape))
    return false;
  part = dAM_GetPage(run.dam, partNo);
  return part && DDM_OneSymAndShpEmulationQN(run.ctx, part) == 1;
}

int MargeMain(MergeRun& run, ProgressPort* progress) {
  TpwMergeInfo* info = run.info;
  if (run.mode == kMergeAsPart) {
    if (!AsPartShape(run)) return 0;
  } else {
    MergePassesEnabled(info) = 1;
  }
  if (MergePassesEnabled(info) == 1) {
    for (int pass : {0, 1, 2, 3}) {
      if (pass != 3) ClearWorking(run);
      if (pass == 2) run.current = 0;
      if (!RunPass(run, progress, pass)) return 0;
    }
    if (run.mode == kMergeAsPart) {
      int32_t key = -1;
      DataPH* shape = PDP_SameShapeUseCheck(MergeShapeName(info), &key);
      if (!shape || !DDM_CreateFmtSymShape_FromQNShape(run.ctx, shape, nullptr)) return 0;
    }
  }
  if (run.mode != kMergeAsPart) return 1;
  return AsPartPart(run) ? 1 : 0;
}

int Merge(MergeRun& run, ProgressPort* progress) {
  const bool definedVias = DDM_GetDefViaUse(run.ctx) != 0;
  if (MergeSource_Check(run.owner, run.caption, run.source) != 0) return 0;
  MergeRehearsal rehearsal;
  run.rehearsal = &rehearsal;
  if (!RunPass(run, progress, kPassCheck) || !RunPass(run, progress, kPassRehearseParts)) return 0;
  if (run.mode == kMergeAsPart) {
    if (!PartCount(run, progress)) return 0;
    if (NothingToMerge(run.info)) {
      Stop(run, kStrMergeNoData, QNT_LoadString(kStrMergePartCaption));
      return 0;
    }
  }
  if (run.mode != kMergeAsFigures) {
    DDM_QnPinStatusClear(run.ctx, kPinMergeMark);
    DDM_SigViaStatusClear(run.ctx, kSigViaMergeMark);
  }
  if (!MargeMain(run, progress)) return 0;
  if (run.mode == kMergeAsIs) {
    DDM_PinLgnetUpdate_PinRef(run.ctx);
    if (definedVias && !DDM_TPWMarge_DefViaCheck(run.ctx, run.owner, run.info, kPinMergeMark, kSigViaMergeMark,
                                                      run.pickX, run.pickY))
      return 0;
  }
  return 1;
}

}  // namespace

void MergeShowBroken(const MergeRun& run) { Stop(run, kStrTpwBroken, run.caption); }

PlaceFlags MergeCombineWord(PlaceFlags record, PlaceFlags option) {
  PlaceFlags low = record & 0xFF;
  if (option & kPlaceMirrorX) low ^= kPlaceMirrorX;
  const uint32_t sum = static_cast<uint32_t>(PlaceRotation(record) + PlaceRotation(option)) & 0xFFFFFF;
  int32_t angle = static_cast<int32_t>(sum << 8) >> 8;  // the signed 24-bit field
  while (angle >= kMergeFullTurn) angle -= kMergeFullTurn;
  return MakePlaceFlags(low, angle);
}

PlaceFlags MergeOldAngleWord(PlaceFlags word) {
  const uint32_t scaled = static_cast<uint32_t>(PlaceRotation(word)) * 100u & 0xFFFFFF;
  return (scaled << 8) | (word & 0xFF);
}

FmtXY MergePlace(const MergeRun& run, int32_t x, int32_t y) {
  const FmtXY q = MrrAndRotAtGenten(x - run.info->origin.x, y - run.info->origin.y, run.optionWord);
  return PointOffset(q.x, q.y, run.pickX, run.pickY);
}

FmtXY MergePlaceInPart(const MergeRun& run, int32_t x, int32_t y, PlaceFlags newWord, FmtXY newPos) {
  const FmtXY own = MrrAndRotAtGentenInv(x - run.sourcePartPos.x, y - run.sourcePartPos.y, run.sourcePartWord);
  const FmtXY q = MrrAndRotAtGenten(own.x, own.y, newWord);
  return PointOffset(q.x, q.y, newPos.x, newPos.y);
}

int DDM_TPWMarge_ShapeNameCount(const char* name) {
  int n = 0;
  uint32_t steps = DAM_PageBound(DAM_GetStoreHandle());
  for (DataPH* p = dam_PrevPage(nullptr, kKindShape, 0, 0); p && steps--; p = dam_PrevPage(p, kKindShape, 0, 0)) {
    if (PdpNameEqualNoCase(PdpRecords<ShapeRec>(p)->name, name, kShapeNameBytes)) ++n;
  }
  return n;
}

int MergeFrame_DataMarge(plat::Hwnd owner, DDMContext* ctx, EditSink& sink, const EnvPathFile* other, int32_t x,
                         int32_t y, const TpwMergeOptions* options, TpwMergeInfo* info, const char* caption,
                         ProgressPort* progress, int mode) {
  if (!ctx || !other || !options || !info) return 0;
  MergeRun run;
  run.owner = owner;
  run.ctx = ctx;
  run.sink = &sink;
  run.dam = DDM_GetDamHandle(ctx);
  run.info = info;
  run.caption = caption ? caption : "";
  run.pickX = x;
  run.pickY = y;
  run.optionWord = static_cast<PlaceFlags>(options->angleMirror.load(std::memory_order_relaxed));
  run.addAssign = options->addAssign.load(std::memory_order_relaxed);
  const uint32_t text = options->assignText.load(std::memory_order_relaxed);
  std::memcpy(run.assignText, &text, sizeof text);
  run.assignText[3] = '\0';
  run.mode = mode;
  MergeIndexLists(run);

  PROGRESS_Send(progress, WM_DOING_SETTEXT, 0, reinterpret_cast<intptr_t>(QNT_LoadString(kIdsMergeChecking)));
  MergeSource source;
  if (!MergeSource_Open(owner, other, run.caption, &source)) return 0;
  run.source = &source;
  const int merged = Merge(run, progress);
  MergeSource_Close(&source);
  return merged;
}
