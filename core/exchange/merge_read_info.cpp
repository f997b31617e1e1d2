// The merge's information read of the other design (parts and figures, or
// signal lines only), the check of the open design's level and via-layer
// tables before a merge, and the prompt for the name of a merge as a part.
#include <cstring>
#include <string>

#include "core/base/progress/progress.h"
#include "core/base/res/string_table.h"
#include "core/db/pages/text_checks.h"
#include "core/db/parts/shape_index.h"
#include "core/exchange/merge_read.h"
#include "core/exchange/merge_strings.h"
#include "core/exchange/tpw_merge.h"
#include "core/exchange/tpw_merge_internal.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "keyin/quillet.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace {

// Reads what a merge must know about the other design before it starts, and asks for a name when
// the merge becomes a part. Both information reads go through ReadInfo, which resets the results
// and the shared same-name shape state, opens and checks the file, then has each walked page
// judged by MergeRead_CheckPage. What only the end of the walk can show is settled there, before
// the file is closed. A script that supplies the matching function replaces any of the four entry
// points.
constexpr int kPartNameMax = 64;
// The two level types whose via-layer chain the level check follows; levels of other types pass
// unexamined.
constexpr uint32_t kWiringLevel = 2;
constexpr uint32_t kWiringLevel2 = 15;

// Carries the arguments of one reading through the walk's untyped user pointer. It lives on
// ReadInfo's stack, which is enough because the walk has finished before ReadInfo returns.
struct PageCheck {
  plat::Hwnd owner;
  DDMContext* ctx;
  const char* caption;
  TpwMergeInfo* info;
  bool signalOnly;
};

// A nonzero result from here ends the walk, and MergeSource_Walk hands the same value back to
// ReadInfo.
int CheckPage(void* user, const MergePage& page) {
  const PageCheck& c = *static_cast<PageCheck*>(user);
  return MergeRead_CheckPage(c.owner, c.ctx, c.caption, c.info, page, c.signalOnly);
}

// True while all four values are still those set by MergeRead_ResetExtent. One live record is
// enough to change that: a rat from (0,0) to (0,0) already turns the minimum from INT32_MAX to 0.
bool ExtentUntouched(const TpwMergeInfo* info) {
  return info->extentMin.x == INT32_MAX && info->extentMin.y == INT32_MAX && info->extentMax.x == INT32_MIN &&
         info->extentMax.y == INT32_MIN;
}

int ReadInfo(plat::Hwnd owner, DDMContext* ctx, const EnvPathFile* other, TpwMergeInfo* info, const char* caption,
             ProgressPort* progress, bool signalOnly) {
  info->origin = {0, 0};
  MergeRead_ResetExtent(info);
  // A failed reading must not leave a pending shape for the next one.
  MergeSameNameShape& same = MergeRead_SameNameShape();
  same = MergeSameNameShape{};
  PROGRESS_Send(progress, WM_DOING_SETTEXT, 0, reinterpret_cast<intptr_t>(QNT_LoadString(kIdsMergeChecking)));
  MergeSource s;
  if (!MergeSource_Open(owner, other, caption, &s)) return kMergeReadFailed;
  int result = MergeSource_Check(owner, caption, &s);
  // Copied before the result is looked at, so a file refused for being too new still reports its
  // version; one whose head was not accepted reports 0.
  info->version = s.version;
  if (result == 0) {
    PageCheck check{owner, ctx, caption, info, signalOnly};
    result = MergeSource_Walk(owner, caption, &s, progress, CheckPage, &check);
  }
  // State 1 here means the last matching shape's index page was seen but no pin page followed
  // before the file ended. ShapePinCheck notices a missing pin page only at the next index page,
  // so the last shape has to be caught here.
  if (!signalOnly && result == 0 && same.state == 1) {
    char text[512];
    std::snprintf(text, sizeof text, QNT_LoadString(kIdsMergeShapePins), plat::FromSjis(same.name).c_str());
    plat::MessageBox(owner, text, QNT_LoadString(kIdsMergeCaption), plat::MB_OK | plat::MB_ICONSTOP);
    same.state = 0;
    result = kMergeReadFailed;
  }
  // Only live rats, signal strings and signal vias widen the extent in this mode, so an untouched
  // one means there is no signal to merge.
  if (signalOnly && result == 0 && ExtentUntouched(info)) {
    plat::MessageBox(owner, QNT_LoadString(kIdsMergeNoSignals), QNT_LoadString(kIdsMergeSignalCaption), plat::MB_OK);
    result = kMergeReadFailed;
  }
  MergeSource_Close(&s);
  return result;
}

// Only the byte 0x20 is cut, which cannot be the second half of a Shift-JIS character. "AB  "
// gives "AB", and a text of blanks gives an empty string.
std::string CutTrailingBlanks(const char* text) {
  std::string s(text);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void NameUsed(plat::Hwnd owner, int textId, const std::string& name) {
  char text[512];
  std::snprintf(text, sizeof text, QNT_LoadString(textId), plat::FromSjis(name).c_str());
  plat::MessageBox(owner, text, QNT_LoadString(kIdsMergeCaption), plat::MB_OK);
}

// Clears the whole field first and copies at most kMergeNameBytes - 1 bytes, so the field always
// ends in a zero and keeps nothing of an earlier name.
void CopyName(char* field, const std::string& name) {
  std::memset(field, 0, kMergeNameBytes);
  std::memcpy(field, name.data(), std::min<size_t>(name.size(), kMergeNameBytes - 1));
}

}  // namespace

int DDM_TPWMargeGetTPWinfo(plat::Hwnd owner, DDMContext* ctx, const EnvPathFile* other, TpwMergeInfo* info,
                           const char* caption, ProgressPort* progress) {
  if (const TpwMergeScript* script = TPWMerge_Script(); script && script->readInfo) return script->readInfo(info);
  return ReadInfo(owner, ctx, other, info, caption, progress, false);
}

int DDM_TPWLGMargeGetTPWinfo(plat::Hwnd owner, DDMContext* ctx, const EnvPathFile* other, TpwMergeInfo* info,
                             const char* caption, ProgressPort* progress) {
  if (const TpwMergeScript* script = TPWMerge_Script(); script && script->readInfo) return script->readInfo(info);
  return ReadInfo(owner, ctx, other, info, caption, progress, true);
}

// Returns 0 when every level of the two wiring types leads through a layer, a via-layer row and a
// defined-via level to a displayable name. Otherwise the value from -1 to -5 tells which link
// failed first, with no message shown here. Without a level table the count is 0 and the check
// passes.
int DDM_TPWMarge_LevTblCheck(DDMContext* ctx) {
  if (const TpwMergeScript* script = TPWMerge_Script(); script && script->levelCheck) return script->levelCheck();
  DataPH* levels = DDM_Open_LevelTable(ctx);
  void* vias = DDM_Open_ViaTable(ctx);
  ViaLayerRec* layers = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
  const void* defVias = DDM_Open_DefViaTable(ctx);
  const int32_t n = levels ? TLV_Get_Level_UseNum(levels) : 0;
  for (int32_t k = 1; k <= n; ++k) {
    const uint32_t type = TLV_GetLevCode_DatType(levels, static_cast<int16_t>(k));
    if (type != kWiringLevel && type != kWiringLevel2) continue;
    if (TLV_Get_Layer(levels, k) < 1) return -1;
    const int32_t index = TLV_GetViaLayerIdx(levels, static_cast<int16_t>(k));
    if (index < 1) return -2;
    const ViaLayerRec* row = TVT_GetViaLayerRec(layers, index);
    // The row must carry the number it was fetched by; a row found at 3 that says it is 4 gives
    // -3.
    if (!row || TVT_GetViaLayerTblNo(row) != index) return -3;
    const int32_t defViaLevel = TVT_GetViaLayerDefViaLevNo(row);
    if (defViaLevel < 1) return -4;
    if (!defVias || !Moji_DispStrCheck(TDV_Get_DefViaLevName(defVias, defViaLevel))) return -5;
  }
  return 0;
}

// Asks until a usable name is typed: 1 with both names stored in info, 0 when the input ends in
// any other way than with an entered string.
int DDM_TPWMarge_SymNameInput(DDMContext* ctx, plat::Hwnd owner, TpwMergeInfo* info) {
  if (const TpwMergeScript* script = TPWMerge_Script(); script && script->partName) return script->partName(info);
  for (;;) {
    char typed[kPartNameMax + 1] = {};
    if (QuilletString(owner, typed, kPartNameMax, 0, 2) != 1) return 0;
    const std::string shape = CutTrailingBlanks(typed);
    if (shape.empty()) continue;  // a shape and a part need a name
    // Asked before the two lookups, since a name lookup would create an empty library in a design
    // that has none. Without a library no name can be taken.
    const bool library = MergeRead_HasShapeLibrary(ctx);
    if (library && DDM_GetSymShape_name(ctx, shape.c_str())) {
      NameUsed(owner, kIdsMergeShapeNameUsed, shape);
      continue;
    }
    // The shape is looked up and stored without trailing blanks, the part exactly as typed: "CONN
    // " is tested as shape "CONN" and as part "CONN  ".
    if (library && DDM_GetSLIBShapeInfo_name(ctx, typed)) {
      NameUsed(owner, kIdsMergePartNameUsed, typed);
      continue;
    }
    CopyName(info->text, shape);
    CopyName(info->partName, typed);
    return 1;
  }
}
