// The check options without their window (see the header).
//
// NOTES ON THE DESIGN
// (1) Enabled states are kept per control and changed step by step as the
//     dialog's handlers change them; check marks are read from the record
//     (every box shows its bit or its output switch), so a bit cleared by a
//     handler is a mark turned off.
// (2) A rule number that names no row of the rule table cannot be checked for
//     its mode; "DRC実行" refuses it as it refuses rule number 0.
// (3) The per-level list grows to the level count before it is expanded, so
//     the expansion never writes past the copy.
#include "dialogs/options/drc_options_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_counts.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/net_lengths.h"
#include "core/tables/check_clearance.h"
#include "core/tables/defvia_table.h"
#include "core/tables/line_table.h"
#include "core/tables/rule_table.h"
#include "core/tables/via_table.h"
#include "dialogs/options/rule_items.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace zev {

// Holds the editing rules of the check options: which boxes are on or enabled, how entered values
// are stored, what the lists offer and whether a run may start. The model edits the context's
// record directly and notes changes in modified_, which decides whether Cancel() asks; the
// clearance alone is held aside until Close() or Run() writes it to the environment table. Init()
// must run first, as it settles the bits and fills the lists whose indexes the window passes back.
// DrcExpandLevelList() before the dialog and DrcCompactLevelList() after it give the levels
// entries to edit and then drop the unneeded ones.
const std::vector<DrcFlagBox> kDrcFlagBoxes = {
    {kDrcWiring, kDrcRoutingParts},       {kDrcPartsBox, kDrcParts},
    {kDrcSilkBox, kDrcSilkResist},        {kDrcKeepOutBox, kDrcProhibited},
    {kDrcCrossBox, kDrcCross},            {kDrcTBranchBox, kDrcTBranch},
    {kDrcOverlapBox, kDrcOverlapCheck},   {kDrcNetRulesBox, kDrcNetRulesFirst},
    {kDrcNetCompareBox, kDrcNetCompare},  {kDrcNoUnrouted, kDrcNoUnroutedPins},
    {kDrcDrillBox, kDrcDrill},            {kDrcDeleteRatsBox, kDrcDeleteRats},
    {kDrcCommonBox, kDrcCommonLevel},     {kDrcDefViaBox, kDrcDefinedVias},
    {kDrcFloatingBox, kDrcFloating},      {kDrcBrokenBox, kDrcBroken},
    {kDrcHatchBox, kDrcHatching},         {kDrcNoDupPinsBox, kDrcNoDuplicatePins},
    {kDrcSameNetPinViaBox, kDrcSameNetPinVia}, {kDrcNoHoleBox, kDrcNoHoleCheck},
    {kDrcStopOnFillBox, kDrcStopOnFillError},  {kDrcSameNetFillBox, kDrcSameNetFill},
    {kDrcNoDefViaFixBox, kDrcNoDefinedViaCorrection}, {kDrcSolidBox, kDrcSolidConduction},
};

// Everything the wiring box enables or disables as a group. kDrcClearance is a value field among
// the boxes, and callers afterwards set it by its own condition.
const std::vector<int> kDrcSubChecks = {
    kDrcCrossBox,  kDrcTBranchBox, kDrcOverlapBox,     kDrcNetRulesBox, kDrcNetCompareBox, kDrcNoUnrouted,
    kDrcDeleteRatsBox, kDrcFloatingBox, kDrcBrokenBox, kDrcDefViaBox,   kDrcNoDefViaFixBox, kDrcHatchBox,
    kDrcSameNetPinViaBox, kDrcNoHoleBox, kDrcSameNetFillBox, kDrcClearance, kDrcNoDupPinsBox, kDrcStopOnFillBox,
};

const DrcFileControls kDrcFiles[4] = {
    {kDrcOutNet, kDrcNetFile, kDrcNetPath, kDrcNetBrowse},
    {kDrcOutIndex, kDrcIndexFile, kDrcIndexPath, kDrcIndexBrowse},
    {kDrcOutEmptyPins, kDrcPinFile, kDrcPinPath, kDrcPinBrowse},
    {kDrcOutLineLength, kDrcLengthFile, kDrcLengthPath, kDrcLengthBrowse},
};

namespace {

// Bits that need net comparison, and those cleared with "配線/部品" off at opening.
constexpr uint32_t kNetCompareOnly = kDrcNoUnroutedPins | kDrcDeleteRats | kDrcDefinedVias | kDrcNoDefinedViaCorrection;
// Narrower than kDrcSubChecks: the same-net pin and via, no-hole, same-net fill, duplicate pin and
// stop-on-fill bits are not in it, so they survive an opening with wiring off although their boxes
// are disabled.
constexpr uint32_t kClearedWithoutWiring = kDrcCross | kDrcTBranch | kDrcOverlapCheck | kDrcNetRulesFirst |
                                           kDrcNetCompare | kNetCompareOnly | kDrcFloating | kDrcBroken | kDrcHatching;

constexpr int kKeepOutKinds[3][2] = {{0x12, 0x80}, {0x20, 0x80}, {0x30, 0x80}};

int Msg(int n) { return kStrDrcMsgFirst + n; }
// Offsets into the message strings, in their order. kMsgWordOutput and kMsgWordRule are words put
// into the kMsgNotGiven message, not messages of their own.
enum : int {
  kMsgSelect = 0, kMsgResistNeedsSilk, kMsgSilkNeedsResist, kMsgRuleCaption, kMsgWiringRules, kMsgSilkRules,
  kMsgAreaNormalRule, kMsgAreaNothingSet, kMsgPartsNoLayer, kMsgNeitherLevel, kMsgNoPartsLevel, kMsgNoWiringLevel,
  kMsgNoAreaForParts, kMsgNotNormalRule, kMsgNoAreaLevel, kMsgWordOutput, kMsgWordRule, kMsgNoNetLevel,
  kMsgNoHatchLevel, kMsgDefViaLands,
};

// The string may hold up to two integer conversions; snprintf ignores an argument that is not
// used. A text beyond 1023 bytes is cut.
std::string Format(int id, int a, int b = 0) {
  char buf[1024];
  std::snprintf(buf, sizeof buf, ZevLoadString(id), a, b);
  return buf;
}

// The usage is the low four bits, so a levelCode of 0x2A gives 10. The checks below treat 2 and 15
// as wiring, 3 and 5 as the resist and silk pair, 8 as keep-out areas and 10 as parts; 1 and 11
// can receive errors.
int Usage(const LevelRec* r) { return int(r->levelCode & 0xF); }
bool DrcOn(const LevelRec* r) { return (r->flags & kLevFlagDrc) != 0; }

// The hatching error level lives in the first word of this reserved block of
// the environment table (0 none); nothing else uses the block.
int16_t* HatchErrorLevel(EnvironTable* env) {
  return env ? reinterpret_cast<int16_t*>(env->reserved3110) : nullptr;
}

std::string Fixed3(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

}  // namespace

// Returns the button pressed. Callers that only refuse write "return DrcNotice(...), false", where
// the comma operator shows the message and then yields false.
int DrcNotice(const std::string& text, unsigned buttons) {
  return plat::MessageBox(nullptr, text, kZevCaption, buttons | plat::MB_ICONEXCLAMATION);
}

// ---- The per-level list -------------------------------------------------------------

bool DrcExpandLevelList(DDMContext* ctx, DRCParam** param, const LevelCopyHead* levels) {
  DRCParam* p = *param;
  if (!p || !levels) return false;
  int32_t n = std::max(0, levels->levelUseNum);
  if (n > p->capacity) {
    // A successful reallocation may move the record, so the context's slot and the caller's
    // pointer both have to follow. On failure the old block remains valid and is used at its old
    // capacity.
    auto* grown = static_cast<DRCParam*>(MemReAlloc(ctx ? DDM_GetOwnerWnd(ctx) : nullptr, p, DrcParamBytes(n), "DLG_Drc"));
    if (grown) {
      if (ctx && ctx->copies[kDdmCopyDRCParam] == p) ctx->copies[kDdmCopyDRCParam] = grown;
      p = *param = grown;
      p->capacity = n;
    } else {
      n = std::max(0, p->capacity);  // the levels above the room get no entry
    }
  }
  const int32_t held = std::clamp(p->entryCount, 0, std::max(0, p->capacity));
  // The old entries are copied because the loop below writes over the same array. The clamp keeps
  // a count outside the capacity from reading past it.
  const std::vector<DrcLevelEntry> old(p->entries, p->entries + held);
  // Afterwards entry i belongs to level i + 1. With five levels, the list {2: 30, 4: 31} becomes
  // 1: 0, 2: 30, 3: 0, 4: 31, 5: 0, where 0 means no error level.
  for (int32_t i = n - 1; i >= 0; --i) {
    int16_t errorLevel = 0;
    for (const DrcLevelEntry& e : old)
      if (e.level == i + 1) {
        errorLevel = e.errorLevel;
        break;
      }
    p->entries[i] = {i + 1, errorLevel};
  }
  p->entryCount = n;
  return true;
}

// The reverse of the expansion: keeps an entry for the levels with the DRC flag, in table order.
// If only levels 2 and 4 have it, five entries shrink to those two. The error level of a level
// without the flag is lost, and a flagged level with no entry gets 0.
void DrcCompactLevelList(DRCParam* p, const LevelCopyHead* levels) {
  if (!p || !levels) return;
  const int32_t held = std::clamp(p->entryCount, 0, std::max(0, p->capacity));
  const std::vector<DrcLevelEntry> expanded(p->entries, p->entries + held);
  const auto* rows = reinterpret_cast<const LevelRec*>(levels + 1);
  int32_t kept = 0;
  for (int32_t i = 0; i < levels->levelUseNum && kept < p->capacity; ++i) {
    if (!DrcOn(&rows[i])) continue;
    int16_t errorLevel = 0;
    for (const DrcLevelEntry& e : expanded)
      if (e.level == rows[i].number) {
        errorLevel = e.errorLevel;
        break;
      }
    p->entries[kept++] = {rows[i].number, errorLevel};
  }
  p->entryCount = kept;
}

// ---- The model ----------------------------------------------------------------------

DrcOptionsModel::DrcOptionsModel(DDMContext* ctx, int limitLevel)
    : ctx_(ctx),
      limitLevel_(limitLevel),
      param_(DDM_OpenDRCParam(ctx)),
      levels_(static_cast<LevelCopyHead*>(DDM_OpenLevelTable(ctx))),
      lines_(DDM_OpenLineLineTable(ctx)),
      rules_(DDM_OpenRuleTable(ctx)),
      vias_(DDM_Open_ViaTable(ctx)),
      defVias_(DDM_Open_DefViaTable(ctx)),
      env_(ENV_Of(ctx)) {}

LevelRec* DrcOptionsModel::LevelAt(int position) const {
  if (!levels_ || position < 0 || position >= levels_->levelUseNum) return nullptr;
  return reinterpret_cast<LevelRec*>(levels_ + 1) + position;
}

// b may hold several bits. modified_ is left to the callers, so Init() can correct the record
// without making Cancel() ask about changes.
void DrcOptionsModel::SetBit(uint32_t b, bool on) {
  if (on) param_->flags |= b;
  else param_->flags &= ~b;
}

void DrcOptionsModel::EnableSubChecks(bool on) {
  for (int id : kDrcSubChecks) Enable(id, on);
}

void DrcOptionsModel::Init() {
  if (!Ready()) return;
  // Everything starts enabled and the steps below take back what does not apply, so their order
  // decides the final state.
  for (const DrcFlagBox& b : kDrcFlagBoxes) Enable(b.id, true);
  for (const DrcFileControls& f : kDrcFiles) Enable(f.box, true);
  Enable(kDrcPartsBox, false);
  Enable(kDrcDrillBox, false);
  Enable(kDrcHatchBox, false);  // hidden in the template and never shown
  Enable(kDrcClearance, true);
  hasExternalPins_ = DDM_SearchQVEXTPIN(ctx_) != 0;
  defViaUse_ = DDM_GetDefViaUse(ctx_) != 0;
  // Net comparison needs external-pin records.
  if (!hasExternalPins_) SetBit(kDrcNetCompare, false);
  // Reads the bit after it may have been cleared for lack of external pins, so both causes end in
  // the same dependent bits being cleared and boxes disabled.
  if (!Bit(kDrcNetCompare)) {
    SetBit(kNetCompareOnly, false);
    for (int id : {kDrcNoUnrouted, kDrcDeleteRatsBox, kDrcDefViaBox, kDrcNoDefViaFixBox}) Enable(id, false);
    if (!hasExternalPins_) Enable(kDrcNetCompareBox, false);
  }
  Enable(kDrcDefViaBox, defViaUse_ && Bit(kDrcNetCompare));
  Enable(kDrcNoDefViaFixBox, defViaUse_ && Bit(kDrcNetCompare));
  // Comes after the single Enable() calls so that disabling wins. Unlike Click(), which leaves the
  // bits when wiring is turned off, opening with wiring off clears them.
  if (!Bit(kDrcRoutingParts)) {
    SetBit(kClearedWithoutWiring, false);
    EnableSubChecks(false);
  }
  // The same rule as in StoreDigits(): 1 to 49 become 50, while 0 stays 0.
  if (param_->netListDigits >= 1 && param_->netListDigits <= 49) param_->netListDigits = 50;
  FillLevelLists();
  CommonFollowUp();
  for (const DrcFileControls& f : kDrcFiles) {
    Enable(f.path, param_->outputs[f.slot].on != 0);
    Enable(f.browse, param_->outputs[f.slot].on != 0);
  }
  // The error file has no row in kDrcFiles, so Browse() could not find a slot for this button.
  Enable(kDrcErrorBrowse, false);
  // Set at each opening; its box is hidden and disabled, so the user cannot clear it.
  SetBit(kDrcDrill, true);
  clearance_ = env_ ? env_->drcCheckLimit : 0;
  Enable(kDrcClearance, Bit(kDrcSameNetFill) && Bit(kDrcRoutingParts));
}

bool DrcOptionsModel::Checked(int id) const {
  for (const DrcFlagBox& b : kDrcFlagBoxes)
    if (b.id == id) return Bit(b.bit);
  for (const DrcFileControls& f : kDrcFiles)
    if (f.box == id) return param_->outputs[f.slot].on != 0;
  return false;
}

// A control with no stored state counts as enabled, because Refresh() asks about controls the
// model does not manage.
bool DrcOptionsModel::Enabled(int id) const {
  auto it = enabled_.find(id);
  return it == enabled_.end() || it->second;
}

std::string DrcOptionsModel::Text(int id) const {
  auto path = [this](int slot) {
    const char* p = param_->outputs[slot].path;
    return plat::DisplayPath(std::string_view(p, strnlen(p, kDrcOutputPathBytes)));
  };
  switch (id) {
    case kDrcErrorMax: return std::to_string(param_->errorMax);
    case kDrcErrorCount: return std::to_string(param_->errorCount);
    case kDrcDigits: return std::to_string(param_->netListDigits);
    case kDrcMinLength: return Fixed3(param_->lineLenMin / kUnitsPerMm);
    case kDrcClearance: return Fixed3(clearance_ / kUnitsPerMm);
    case kDrcErrorPath: return path(kDrcOutErrors);
    default:
      for (const DrcFileControls& f : kDrcFiles)
        if (f.path == id) return path(f.slot);
      return "";
  }
}

void DrcOptionsModel::FillLevelLists() {
  errorLevels_.clear();
  rows_.clear();
  // A level of usage 1 or 11 can receive errors only while its own DRC flag is off; with the flag
  // on it appears in neither list. Other flagged levels become rows, except usage 8. rows_ holds
  // positions in the level table, not level numbers.
  for (int i = 0; i < LevelCount(); ++i) {
    const LevelRec* r = LevelAt(i);
    const int usage = Usage(r);
    if (usage == 1 || usage == 11) {
      if (DrcOn(r)) continue;
      char buf[64];
      std::snprintf(buf, sizeof buf, "%d  ", r->number);
      errorLevels_.push_back({r->number, buf + plat::FromSjis(std::string_view(r->name, strnlen(r->name, sizeof r->name)))});
    } else if (DrcOn(r) && usage != 8) {
      rows_.push_back(i);
    }
  }
}

// Gives -1 when no level is set, and also when the stored level is no longer offered, for instance
// after the level editor changed its usage. Validate() refuses a run on -1 where that level is
// needed.
int DrcOptionsModel::Selection(int combo) const {
  int16_t level = 0;
  if (combo == kDrcCommonCombo) level = param_->commonErrorLevel;
  else if (combo == kDrcNetCombo) level = param_->netCompareErrorLevel;
  else if (combo == kDrcHatchCombo) level = HatchErrorLevel(env_) ? *HatchErrorLevel(env_) : 0;
  for (size_t i = 0; i < errorLevels_.size(); ++i)
    if (errorLevels_[i].level == level) return int(i);
  return -1;
}

std::vector<std::string> DrcOptionsModel::LineEntries() const {
  std::vector<std::string> out;
  if (!lines_) return out;
  const int32_t n = *static_cast<const int32_t*>(lines_);
  // The table starts with its row count, and the rows begin at byte 12.
  const auto* rows = reinterpret_cast<const ZLinTbl*>(static_cast<const char*>(lines_) + 12);
  for (int32_t i = 0; i < n; ++i) out.push_back(std::to_string(rows[i].number));
  return out;
}

// Searches by level number, so it works on expanded and compacted lists alike. The pointer leads
// into the record and is valid only until the record is moved.
DrcLevelEntry* DrcOptionsModel::EntryOf(int level) const {
  const int32_t n = std::clamp(param_->entryCount, 0, std::max(0, param_->capacity));
  for (int32_t i = 0; i < n; ++i)
    if (param_->entries[i].level == level) return &param_->entries[i];
  return nullptr;
}

std::vector<std::string> DrcOptionsModel::RowTexts(int row) const {
  if (row < 0 || row >= int(rows_.size())) return {};
  const LevelRec* r = LevelAt(rows_[row]);
  const DrcLevelEntry* e = EntryOf(r->number);
  const int16_t errorLevel = e ? e->errorLevel : 0;
  return {std::to_string(r->number), std::to_string(r->layer),
          plat::FromSjis(std::string_view(r->name, strnlen(r->name, sizeof r->name))),
          errorLevel ? std::to_string(errorLevel) : std::string(), std::to_string(r->rule)};
}

// ---- Check boxes --------------------------------------------------------------------

void DrcOptionsModel::NetCompareFollowUp() {
  const bool net = Bit(kDrcNetCompare);
  Enable(kDrcNetCombo, net && !Bit(kDrcCommonLevel));
  Enable(kDrcNoUnrouted, net);
  Enable(kDrcDeleteRatsBox, net);
  Enable(kDrcDefViaBox, defViaUse_ && net);
  Enable(kDrcNoDefViaFixBox, defViaUse_ && net);
  // The dependent bits are cleared for good: turning net comparison on again enables their boxes
  // but does not bring back the marks.
  if (!net) SetBit(kNetCompareOnly, false);
}

void DrcOptionsModel::CommonFollowUp() {
  // With one common level the per-level list and its buttons are disabled, but their entries are
  // kept. The common combo stays enabled in both modes, because SetRows() reads its level from
  // there.
  const bool each = !Bit(kDrcCommonLevel);
  Enable(kDrcRowsClear, each);
  Enable(kDrcRowsSet, each);
  Enable(kDrcRows, each);
  Enable(kDrcNetCombo, each && Bit(kDrcNetCompare));
  Enable(kDrcHatchCombo, each && Bit(kDrcHatching));
}

void DrcOptionsModel::Click(int id, bool on) {
  for (const DrcFileControls& f : kDrcFiles)
    if (f.box == id) {
      param_->outputs[f.slot].on = on ? 1 : 0;
      Enable(f.path, on);
      Enable(f.browse, on);
      modified_ = true;
      return;
    }
  const auto box = std::find_if(kDrcFlagBoxes.begin(), kDrcFlagBoxes.end(), [id](const DrcFlagBox& b) { return b.id == id; });
  if (box == kDrcFlagBoxes.end()) return;
  // The bit is set before the follow-ups, since they read it from the record.
  SetBit(box->bit, on);
  modified_ = true;
  switch (id) {
    case kDrcWiring:
      if (!on) {
        EnableSubChecks(false);  // bits and marks stay
        break;
      }
      // Enables the whole group, then takes back the exceptions. NetCompareFollowUp() comes last
      // because the net comparison bit may just have been cleared and the dependent boxes need its
      // final value.
      EnableSubChecks(true);
      Enable(kDrcHatchBox, false);
      Enable(kDrcClearance, Bit(kDrcSameNetFill));
      if (!hasExternalPins_) {
        SetBit(kDrcNetCompare, false);
        Enable(kDrcNetCompareBox, false);
      }
      NetCompareFollowUp();
      break;
    case kDrcNetCompareBox:
      NetCompareFollowUp();
      break;
    case kDrcCommonBox:
      CommonFollowUp();
      break;
    case kDrcSameNetFillBox:
      Enable(kDrcClearance, on);
      break;
    default:
      break;
  }
}

// ---- Values -------------------------------------------------------------------------

bool DrcOptionsModel::EnterErrorMax(plat::Hwnd owner) {
  int32_t v = 0;
  if (QuilletInteger(owner, &v, 1, 65000, 1, 0) != 1) return false;
  StoreErrorMax(v);
  return true;
}

void DrcOptionsModel::StoreErrorMax(int32_t v) {
  // An unchanged value must not set modified_, or Cancel() would ask about nothing.
  if (v == param_->errorMax) return;
  param_->errorMax = v;
  modified_ = true;
}

bool DrcOptionsModel::EnterDigits(plat::Hwnd owner) {
  int32_t v = 0;
  if (QuilletInteger(owner, &v, 0, 10000, 1, 0) != 1) return false;
  StoreDigits(v);
  return true;
}

void DrcOptionsModel::StoreDigits(int32_t v) {
  // Raised before the comparison: entering 20 while 50 is stored beeps but counts as no change. 0
  // passes as it is.
  if (v >= 1 && v <= 49) {
    plat::MessageBeep(plat::MB_OK);
    v = 50;
  }
  if (v == param_->netListDigits) return;
  param_->netListDigits = v;
  modified_ = true;
}

bool DrcOptionsModel::EnterClearance(plat::Hwnd owner) {
  double mm = 0;
  if (QuilletFloat(owner, &mm, 0, 99, 1, 0) != 1) return false;
  StoreClearance(mm);
  return true;
}

void DrcOptionsModel::StoreClearance(double mm) {
  // Compares with the shown text, which has three decimals, and not with the stored units.
  // Confirming the number on display therefore neither counts as a change nor drops the finer part
  // of the stored value.
  if (mm == std::atof(Text(kDrcClearance).c_str())) return;
  clearance_ = static_cast<int32_t>(mm * kUnitsPerMm);
  modified_ = true;
}

void DrcOptionsModel::ClearErrors() {
  if (param_->errorCount == 0) return;
  if (ZevMessage(kMsgClearDrcErrors) == plat::IDNO) return;
  param_->errorCount = 0;
  modified_ = true;
  // In common mode the errors lie on a single level. Otherwise they are spread over the net
  // comparison, hatching and per-level error levels, where 0 means none and is skipped.
  if (Bit(kDrcCommonLevel)) {
    DDM_DeleteZukeiErrLine(param_->commonErrorLevel);
    return;
  }
  if (param_->netCompareErrorLevel != 0) DDM_DeleteZukeiErrLine(param_->netCompareErrorLevel);
  if (int16_t* hatch = HatchErrorLevel(env_); hatch && *hatch != 0) DDM_DeleteZukeiErrLine(*hatch);
  const int32_t n = std::clamp(param_->entryCount, 0, std::max(0, param_->capacity));
  for (int32_t i = 0; i < n; ++i)
    if (param_->entries[i].errorLevel > 0) DDM_DeleteZukeiErrLine(param_->entries[i].errorLevel);
}

void DrcOptionsModel::SelectLine(int index) {
  // errorLine is the row's place in the line table counted from 1, not the line number shown in
  // the combo: choosing the first entry stores 1 whatever its text is.
  if (index < 0 || index + 1 == param_->errorLine) return;
  param_->errorLine = index + 1;
  modified_ = true;
}

void DrcOptionsModel::SelectLevel(int combo, int index) {
  if (index < 0 || index >= int(errorLevels_.size())) return;
  const int16_t level = errorLevels_[index].level;
  // Only these two combos can be changed here; another id gives null and is ignored.
  int16_t* field = combo == kDrcCommonCombo ? &param_->commonErrorLevel
                   : combo == kDrcNetCombo  ? &param_->netCompareErrorLevel
                                            : nullptr;
  if (!field || *field == level) return;
  *field = level;
  modified_ = true;
}

void DrcOptionsModel::ClearRows(const std::vector<int>& rows) {
  for (int row : rows) {
    if (row < 0 || row >= int(rows_.size())) continue;
    DrcLevelEntry* e = EntryOf(LevelAt(rows_[row])->number);
    if (!e || e->errorLevel == 0) continue;
    e->errorLevel = 0;
    modified_ = true;
  }
}

void DrcOptionsModel::SetRows(const std::vector<int>& rows) {
  // The level comes from the common combo even though rows are used when the common mode is off.
  // Without a selection there is nothing to write, so the rows keep their levels.
  const int sel = Selection(kDrcCommonCombo);
  if (sel < 0) return;
  const int16_t level = errorLevels_[sel].level;
  for (int row : rows) {
    if (row < 0 || row >= int(rows_.size())) continue;
    DrcLevelEntry* e = EntryOf(LevelAt(rows_[row])->number);
    if (!e || e->errorLevel == level) continue;
    e->errorLevel = level;
    modified_ = true;
  }
}

bool DrcOptionsModel::Browse(plat::Hwnd owner, int browseId) {
  // Indexed by output slot, as are the filter strings; the string after those five is the filter
  // for all files.
  static constexpr const char* kExt[5] = {"drc", "net", "idx", "pin", "dst"};
  int slot = -1;
  for (const DrcFileControls& f : kDrcFiles)
    if (f.browse == browseId) slot = f.slot;
  if (slot < 0) return false;
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Open;
  call.owner = owner;
  call.filters = {{ZevLoadString(kStrDrcFilterFirst + slot), std::string("*.") + kExt[slot]},
                  {ZevLoadString(kStrDrcFilterFirst + 5), "*.*"}};
  call.defaultExt = kExt[slot];
  char* path = param_->outputs[slot].path;
  const std::string current(path, strnlen(path, kDrcOutputPathBytes));
  // The folder keeps its last backslash: D:\pcb\a.net opens in D:\pcb\. A path without a backslash
  // gives an empty folder.
  const size_t cut = current.find_last_of('\\');
  call.folder = cut == std::string::npos ? std::string() : current.substr(0, cut + 1);
  call.name = std::string("*.") + kExt[slot];
  const std::string chosen = plat::RunFileDialog(call);
  // A path that does not fit the slot is not taken: it would be cut.
  if (chosen.empty() || chosen == current || chosen.size() >= size_t(kDrcOutputPathBytes)) return false;
  // Clearing the whole slot removes the rest of a longer old path. The length test above leaves
  // room for at least one zero byte at the end.
  std::memset(path, 0, kDrcOutputPathBytes);
  std::memcpy(path, chosen.data(), chosen.size());
  modified_ = true;
  return true;
}

void DrcOptionsModel::LevelEditorEnded(int result) {
  // The tens digit of the result code carries the redraw and the units digit the way the dialog
  // ended, so codes become 11, 12 or 13. A later result of 0 does not take it back.
  if (result != 0) redraw_ = 10;
  DDM_UpdateLevelTable(ctx_, levels_);
  // The editor may have changed flags and usages, so the old positions in rows_ and the old error
  // levels no longer hold.
  FillLevelLists();
}

// ---- Ending -------------------------------------------------------------------------

void DrcOptionsModel::WriteClearance() {
  if (env_) env_->drcCheckLimit = clearance_;
}

int DrcOptionsModel::Close() {
  WriteClearance();
  return redraw_ + 1;
}

// Asks only when something was changed, and any answer but No gives true. It undoes nothing
// itself.
bool DrcOptionsModel::Cancel() const { return !modified_ || ZevMessage(kMsgDiscardChanges) != plat::IDNO; }

int DrcOptionsModel::Run(plat::Hwnd owner) {
  // On refusal the clearance is not written and 0 keeps the dialog open; otherwise the code is 3
  // or 13.
  if (!Validate(owner)) return 0;
  WriteClearance();
  return redraw_ + 3;
}

int DrcOptionsModel::RuleMode(int32_t rule) const {
  if (!rules_ || rule < 1) return -1;
  const auto* head = static_cast<const RuleCopyHead*>(rules_);
  // Counts the rows that really fit in the memory block, and the smaller of this and useNum is the
  // limit. With useNum 12 but room for 10 rows, rule 11 gives -1 instead of a read past the block.
  // Rule numbers start at 1, hence rule - 1 below.
  const int64_t held = (int64_t(MemSize(rules_)) - int64_t(kRuleCopyHeadBytes)) / kRuleRowBytes;
  if (rule > std::min<int64_t>(head->useNum, held)) return -1;
  return reinterpret_cast<const RuleRec*>(static_cast<const char*>(rules_) + kRuleCopyHeadBytes)[rule - 1].kind;
}

bool DrcOptionsModel::CheckKeepOut() {
  const int n = LevelCount();
  bool areaMet = false;
  for (int a = 0; a < n; ++a) {
    const LevelRec* area = LevelAt(a);
    if (!DrcOn(area)) continue;
    const int usage = Usage(area);
    const int mode = RuleMode(area->rule);
    if (usage == 8) {
      areaMet = true;
      // An area level needs a rule that is not of the ordinary mode 1; the last branch asks the
      // opposite of the remaining levels.
      if (mode == 1) return DrcNotice(Format(Msg(kMsgAreaNormalRule), a + 1)), false;
      // Preset to -1, so a value that is still -1 afterwards means the rule sets no height. The
      // keep-out values below work the same way.
      int32_t height = -1;
      drcClearanceGetRule(area->rule, 0x61, 0x90, &height);
      bool anyKeepOut = false;
      for (const auto& k : kKeepOutKinds) {
        int32_t v = -1;
        drcClearanceGetRule(area->rule, k[0], k[1], &v);
        anyKeepOut = anyKeepOut || v != -1;
      }
      const bool needParts = height != -1;
      // Yes stops the run so that the rule can be completed. With No the area asks for neither
      // parts nor wiring, and the tests below let it pass.
      if (!anyKeepOut && !needParts &&
          DrcNotice(Format(Msg(kMsgAreaNothingSet), a + 1), plat::MB_YESNO) == plat::IDYES)
        return false;
      const bool needWiring = anyKeepOut;
      bool partsFound = false, wiringFound = false;
      for (int j = 0; j < n; ++j) {
        const LevelRec* other = LevelAt(j);
        if (!DrcOn(other)) continue;
        const bool sameLayer = area->layer == 0 || area->layer == other->layer;
        if (needParts && Usage(other) == 10) {
          if (other->layer == 0) return DrcNotice(Format(Msg(kMsgPartsNoLayer), j + 1)), false;
          if (sameLayer) {
            partsFound = true;
            // A parts level that serves the height check is not counted as wiring as well. If the
            // area needs both, another level on its layer must supply the wiring; if it needs only
            // wiring, a parts level will do.
            continue;
          }
        }
        const int u = Usage(other);
        if (needWiring && (u == 2 || u == 15 || u == 10) && sameLayer) wiringFound = true;
      }
      const bool partsMissing = needParts && !partsFound, wiringMissing = needWiring && !wiringFound;
      if (partsMissing && wiringMissing) return DrcNotice(ZevLoadString(Msg(kMsgNeitherLevel))), false;
      if (partsMissing) return DrcNotice(ZevLoadString(Msg(kMsgNoPartsLevel))), false;
      if (wiringMissing) return DrcNotice(Format(Msg(kMsgNoWiringLevel), a + 1)), false;
    } else if (usage == 10) {
      // Looks from the other side: a parts level needs a checked area level on its own layer, or
      // one on layer 0, which covers all layers.
      bool found = false;
      for (int j = 0; j < n && !found; ++j) {
        const LevelRec* other = LevelAt(j);
        found = DrcOn(other) && Usage(other) == 8 && (other->layer == 0 || other->layer == area->layer);
      }
      if (!found) return DrcNotice(ZevLoadString(Msg(kMsgNoAreaForParts))), false;
    } else if (mode != -1 && mode != 1) {
      return DrcNotice(Format(Msg(kMsgNotNormalRule), a + 1)), false;
    }
  }
  if (!areaMet) return DrcNotice(ZevLoadString(Msg(kMsgNoAreaLevel))), false;
  return true;
}

bool DrcOptionsModel::Validate(plat::Hwnd owner) {
  // The tests run in a fixed order and the first one that fails ends the validation, so the user
  // deals with one problem at a time. The later tests rely on what the earlier ones let through.
  const int n = LevelCount();
  auto drcLevels = [&](auto usageTest) {
    std::vector<const LevelRec*> out;
    for (int i = 0; i < n; ++i)
      if (const LevelRec* r = LevelAt(i); DrcOn(r) && usageTest(Usage(r))) out.push_back(r);
    return out;
  };
  // 1. A check selected.
  if (!Bit(kDrcRoutingParts | kDrcSilkResist | kDrcProhibited | kDrcHatching))
    return DrcNotice(ZevLoadString(Msg(kMsgSelect))), false;
  // 2. Resist and silk levels in pairs.
  if (Bit(kDrcSilkResist)) {
    // Runs the test in both directions. A level of usage 3 on layer 1 with usage 5 only on layer 2
    // fails in the first pass; a lone usage 5 fails in the second.
    for (auto [from, to, msg] : {std::tuple{3, 5, kMsgResistNeedsSilk}, std::tuple{5, 3, kMsgSilkNeedsResist}})
      for (const LevelRec* r : drcLevels([from = from](int u) { return u == from; })) {
        const auto partners = drcLevels([to = to](int u) { return u == to; });
        if (std::none_of(partners.begin(), partners.end(), [r](const LevelRec* p) { return p->layer == r->layer; }))
          return DrcNotice(ZevLoadString(Msg(msg))), false;
      }
  }
  // 3, 4. One rule per layer among the wiring levels, and among silk and resist.
  auto sameRules = [&](bool on, int u1, int u2, int msg) {
    if (!on) return true;
    const auto group = drcLevels([u1, u2](int u) { return u == u1 || u == u2; });
    // Compares each pair once. Two levels on layer 1 with rules 4 and 4 pass, 4 and 5 stop the
    // run, and different rules on different layers are fine.
    for (size_t i = 0; i < group.size(); ++i)
      for (size_t j = i + 1; j < group.size(); ++j)
        if (group[i]->layer == group[j]->layer && group[i]->rule != group[j]->rule) {
          plat::MessageBox(owner, Format(Msg(msg), group[i]->layer), ZevLoadString(Msg(kMsgRuleCaption)), plat::MB_OK);
          return false;
        }
    return true;
  };
  if (!sameRules(Bit(kDrcRoutingParts), 2, 15, kMsgWiringRules)) return false;
  if (!sameRules(Bit(kDrcSilkResist), 5, 3, kMsgSilkRules)) return false;
  // 5. Keep-out areas and part heights.
  if (Bit(kDrcProhibited) && !CheckKeepOut()) return false;
  // 6. Ordinary rules for the wiring, silk and resist levels.
  if (Bit(kDrcRoutingParts) || Bit(kDrcSilkResist))
    for (int i = 0; i < n; ++i) {
      const LevelRec* r = LevelAt(i);
      const int u = Usage(r);
      const bool checked = (Bit(kDrcRoutingParts) && (u == 2 || u == 15)) || (Bit(kDrcSilkResist) && (u == 5 || u == 3));
      const int mode = RuleMode(r->rule);
      // A rule that cannot be found (-1) is let through here, because test 8 refuses it with its
      // own message.
      if (DrcOn(r) && checked && mode != -1 && mode != 1) return DrcNotice(Format(Msg(kMsgNotNormalRule), i + 1)), false;
    }
  // 7, 8. Output levels and rule numbers.
  const auto checkedLevels = drcLevels([](int u) { return u != 8; });
  bool outputs = true;
  if (Bit(kDrcCommonLevel)) {
    // In common mode one valid selection serves all levels, so the per-level entries are not
    // looked at.
    outputs = Selection(kDrcCommonCombo) >= 0;
  } else {
    for (const LevelRec* r : checkedLevels) {
      const DrcLevelEntry* e = EntryOf(r->number);
      outputs = outputs && e && e->errorLevel != 0;
    }
  }
  if (!outputs) return ZevMessage(kMsgNotGiven, ZevLoadString(Msg(kMsgWordOutput))), false;
  for (const LevelRec* r : checkedLevels)
    if (RuleMode(r->rule) == -1) return ZevMessage(kMsgNotGiven, ZevLoadString(Msg(kMsgWordRule))), false;
  // 9, 10. The error levels of net comparison and hatching.
  if (Bit(kDrcNetCompare) && !Bit(kDrcCommonLevel) && Selection(kDrcNetCombo) < 0)
    return DrcNotice(ZevLoadString(Msg(kMsgNoNetLevel))), false;
  if (Bit(kDrcHatching) && !Bit(kDrcCommonLevel) && Selection(kDrcHatchCombo) < 0)
    return DrcNotice(ZevLoadString(Msg(kMsgNoHatchLevel))), false;
  // 11. Lands of the defined vias that vias are converted to.
  if (Bit(kDrcDefinedVias) && vias_) {
    // Vias from kViaFirstGenerated on are not tested, even when the table holds more.
    const int32_t last = std::min<int32_t>(kViaFirstGenerated - 1, TVT_Get_ViaTbl_UseNum(vias_));
    for (int32_t v = 1; v <= last; ++v) {
      const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias_, v);
      const int32_t e = row ? row->convTarget : 0;
      if (e <= 0) continue;
      const DefViaTblRec* d = defVias_ ? TDV_Get_DefViaTblRec(defVias_, e) : nullptr;
      bool lands = false;
      // One land on any of the 16 places is enough. A defined via that does not exist leaves d
      // null, so it counts as having no lands and the question is asked as well.
      for (int k = 1; k <= 16 && d && !lands; ++k) lands = TDV_GetAptNo(d, k, 0) != 0 || TDV_GetAptNo(d, k, 2) != 0;
      // OK accepts this via and goes on to the next, so the question can come several times; any
      // other answer stops the run.
      if (!lands && DrcNotice(Format(Msg(kMsgDefViaLands), e, v), plat::MB_OKCANCEL) != plat::IDOK) return false;
    }
  }
  return true;
}

}  // namespace zev
