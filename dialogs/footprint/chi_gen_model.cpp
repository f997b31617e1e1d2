// The footprint generators' dialog frame without its window.
//
// NOTES ON THE DESIGN
// (1) The lists hold one entry per row of the dialog's own table copies,
//     taken when the model is made and given back unchanged when it goes.
// (2) The apertures the engine sees are indexed by aperture number (the
//     number a line row names), so a row the user cleared reads as size 0.
// (3) A folder is "tested" by asking whether it is a directory; the process
//     never changes its current directory.
// (4) A failed write of the dummy part keeps the dialog open with the part
//     name emptied, so the user may choose another folder or cancel.
#include "dialogs/footprint/chi_gen_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/via_table.h"
#include "dialogs/footprint/chi_gen_amc.h"
#include "dialogs/footprint/footprint_dialogs.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/tools/tools_dialogs.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// An entry that brings the three parts to exactly 50 still passes, because Enter refuses only a
// larger sum.
constexpr double kTermSumMax = 50;
// SettleFolder falls back on this folder only while the dialog opens, and only if it exists.
constexpr const char* kPartsFolder = "c:\\tolva\\parts\\";

std::string Str(int id) { return ZevLoadString(id); }

// The format must hold exactly one conversion for a double. Text beyond 63 characters is cut by
// snprintf, so the buffer cannot overflow.
std::string Fmt(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}
std::string FmtInt(const char* fmt, int32_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

int Show(const std::string& text, const std::string& caption = kZevCaption, unsigned type = plat::MB_OK) {
  return plat::MessageBox(nullptr, text, caption, type);
}

template <class T>
T Get(const void* p) {
  // Copying the bytes instead of casting the pointer lets the table rows lie at any alignment.
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// A field filled to its last byte has no terminator, so the length is bounded by the field's size.
std::string FieldText(const char* field, size_t bytes) { return std::string(field, strnlen(field, bytes)); }

// The whole field is zeroed before the copy and at most bytes - 1 are written, so a terminator
// stays and no rest of an older, longer text survives. Longer text is cut without notice.
void PutText(char* field, size_t bytes, const std::string& text) {
  std::memset(field, 0, bytes);
  std::memcpy(field, text.data(), std::min(text.size(), bytes - 1));
}

// The error_code form of is_directory does not throw: a missing or unreadable path simply answers
// false.
bool IsFolder(const std::string& stored) {
  if (stored.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_directory(plat::ResolveExisting(plat::NativePath(stored)), ec);
}

// The mark of an aperture's shape: round, square, or blanks (no size, or a
// shape code without a mark).
const char* Mark(int32_t size, int16_t shape) {
  // Size is tested before shape, so a cleared aperture, held as size 0 and shape 0, shows blanks
  // and not the round mark of shape 0.
  if (size == 0) return "   ";
  if (shape == 0 || shape == 2 || shape == 4 || shape == 6) return "○";
  if (shape == 1 || shape == 3 || shape == 5 || shape == 7 || shape == 8) return "■";
  return "   ";
}

// " %4d  %7.3lf  %s": number, size in millimetres, the shape's mark.
std::string RowItem(int32_t number, int32_t size, int16_t shape) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " %4d  %7.3f  ", number, size / kUnitsPerMm);
  return buf + std::string(Mark(size, shape));
}

}  // namespace

// ---- Tables ---------------------------------------------------------------------

ChiGenModel::ChiGenModel(ChiGenKind kind, ChiGenParam* param, DDMContext* ctx)
    : frame_(ChiFrameOf(kind)), p_(param), ctx_(ctx) {
  // The model keeps plain pointers to the record and the context, so both must outlive it; the
  // destructor still uses the context.
  OpenTables();
}

ChiGenModel::~ChiGenModel() { CloseTables(); }

void ChiGenModel::OpenTables() {
  // Without a context the copies stay null and tables_ stays empty. The methods that read them
  // test for this, so the dialog still works with lists that hold no design rows.
  if (!ctx_) return;
  // A copy the context already holds belongs to whoever opened it.
  ownsCopies_ = !ctx_->copies[kDdmCopyLevel] && !ctx_->copies[kDdmCopyLine] && !ctx_->copies[kDdmCopyPlaneLine] &&
                !ctx_->copies[kDdmCopyAPSize];
  // The ownership flag above must be settled before these calls, since it asks which copies were
  // there before this model opened its own.
  levelCopy_ = DDM_OpenLevelTable(ctx_);
  lineCopy_ = DDM_OpenLineLineTable(ctx_);
  planeCopy_ = DDM_OpenPlaneLineTable(ctx_);
  sizeCopy_ = DDM_OpenAPSizeTable(ctx_);
  // Apertures by number (note 2).
  if (sizeCopy_) {
    const auto* head = static_cast<const TszCopyHead*>(sizeCopy_);
    const char* rows = static_cast<const char*>(sizeCopy_) + kTszCopyHeadBytes;
    // Rows may come in any order and with gaps. Numbers 1 and 5 give a vector of five, where
    // entries 2 to 4 keep size 0. If a number occurs twice, the later row wins.
    for (int32_t i = 0; i < head->useNum; ++i) {
      TszTblRec r;
      std::memcpy(&r, rows + i * sizeof(TszTblRec), sizeof r);
      // Number 0 or below has no slot at number - 1, and the upper bound keeps one odd row from
      // growing the vector without limit.
      if (r.number <= 0 || r.number > 100000) continue;
      if (tables_.apertures.size() < size_t(r.number)) tables_.apertures.resize(r.number, ChiGenAperture{0, 0});
      tables_.apertures[r.number - 1] = {r.outX, int16_t(r.shape)};
    }
  }
  // Both line tables are read by this one function. The copy begins with three 32-bit words, the
  // first being the row count, and the rows follow directly after them.
  auto lines = [](void* copy, std::vector<ChiGenLineRow>* out) {
    if (!copy) return;
    const int32_t count = Get<int32_t>(copy);
    const char* rows = static_cast<const char*>(copy) + 3 * sizeof(int32_t);
    for (int32_t i = 0; i < count; ++i) {
      // Line and plane-line rows share their first two words: number, aperture.
      const char* r = rows + i * sizeof(ZLinTbl);
      out->push_back({Get<int32_t>(r), Get<int32_t>(r + 4)});
    }
  };
  // The reader steps by sizeof(ZLinTbl) for both tables. Should the two row types ever differ in
  // size, the build stops here instead of plane-line rows being read at wrong places.
  static_assert(sizeof(ZLinTbl) == sizeof(PlnLinTbl));
  lines(lineCopy_, &tables_.lines);
  lines(planeCopy_, &tables_.planeLines);
}

// One flag covers the four copies together. The pointers are nulled after closing, so a second
// call closes nothing twice.
void ChiGenModel::CloseTables() {
  if (!ctx_ || !ownsCopies_) return;
  if (levelCopy_) DDM_CloseLevelTable(ctx_, levelCopy_);
  if (lineCopy_) DDM_CloseLineLineTable(ctx_, lineCopy_);
  if (planeCopy_) DDM_ClosePlaneLineTable(ctx_, planeCopy_);
  if (sizeCopy_) DDM_CloseAPSizeTable(ctx_, sizeCopy_);
  levelCopy_ = lineCopy_ = planeCopy_ = sizeCopy_ = nullptr;
}

// ---- Fields -------------------------------------------------------------------------

double& ChiGenModel::D(size_t offset) const { return *reinterpret_cast<double*>(reinterpret_cast<char*>(p_) + offset); }
// As with D, the offset must come from a member of exactly this type, as nothing checks it at run
// time. The method is const yet gives a writable reference, because the record belongs to the
// caller and not to the model.
int32_t& ChiGenModel::I(size_t offset) const {
  return *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(p_) + offset);
}

// Null means that this generator's frame has no such field. Callers rely on that to skip a field
// without asking for the generator's kind.
const ChiFieldDef* ChiGenModel::Field(int id) const {
  for (int i = 0; i < frame_.fieldCount; ++i)
    if (frame_.fields[i].id == id) return &frame_.fields[i];
  return nullptr;
}

const ChiListDef* ChiGenModel::ListDef(int id) const {
  for (int i = 0; i < frame_.listCount; ++i)
    if (frame_.lists[i].id == id) return &frame_.lists[i];
  return nullptr;
}

bool ChiGenModel::HasField(int id) const { return Field(id) != nullptr; }
bool ChiGenModel::HasList(int id) const { return ListDef(id) != nullptr; }

// Formats one value of the record into texts_, from which Text answers. It reads the record, so a
// new value must be stored before the call.
void ChiGenModel::ShowField(const ChiFieldDef& f, bool afterEntry) {
  std::string& t = texts_[f.id];
  char* field = reinterpret_cast<char*>(p_) + f.offset;
  switch (f.kind) {
    case ChiFieldKind::Real:
    case ChiFieldKind::Part: {
      const double v = D(f.offset);
      // A zero is blank at the opening, after a load and after a clear. Just after an entry it
      // reads "0.000", unless the field's blankAfter is set.
      t = v == 0 && (!afterEntry || f.blankAfter) ? " " : Fmt("%.3f", v);
      break;
    }
    // The shortening has no blank form: 0 reads "0.000" at the start too.
    case ChiFieldKind::Shorten: t = Fmt("%.3f", D(f.offset)); break;
    case ChiFieldKind::Int:
    case ChiFieldKind::Count: {
      const int32_t v = I(f.offset);
      // A count uses its own format after an entry but "%3d" at the start; a plain integer uses
      // its own format both times.
      if (afterEntry) t = v == 0 && f.blankAfter ? " " : FmtInt(f.intFormat, v);
      else t = v == 0 ? " " : FmtInt(f.kind == ChiFieldKind::Count ? "%3d" : f.intFormat, v);
      break;
    }
    case ChiFieldKind::Prefix:
    case ChiFieldKind::Name: {
      // The prefix has a shorter field than the part name and the parameter-file path, so the
      // bound depends on the id. Only the path goes through DisplayPath; the others are just
      // converted from Shift-JIS.
      const std::string s = FieldText(field, f.id == kChiPrefix ? kChiGenPrefixBytes : kChiGenPathBytes);
      if (f.id == kChiParamFile) t = plat::DisplayPath(s);
      else t = s.empty() && f.id == kChiPrefix ? " " : plat::FromSjis(s);
      break;
    }
    case ChiFieldKind::Letters: {
      // Every stored letter, duplicates included, separated by commas.
      const std::string s = FieldText(field, kChiGenSkippedBytes);
      t.clear();
      // The stored letters "AB" become "A,B": the comma is put before a letter only when the text
      // already holds something.
      for (char c : s) t += std::string(t.empty() ? "" : ",") + c;
      if (t.empty()) t = " ";
      break;
    }
  }
}

// The sum is worked out anew from the record and stored nowhere but in texts_, where Transfer
// picks it up. After an entry, blankAfter is that of the part just entered.
void ChiGenModel::ShowSum(bool afterEntry, bool blankAfter) {
  const double sum = p_->termOuter + p_->termLand + p_->termInner;
  texts_[kChiTermSum] = sum == 0 && (!afterEntry || blankAfter) ? " " : Fmt("%.3f", sum);
}

// The total is columns times rows; skipped letters do not change it. A zero is blank at the start
// but "0" after an entry.
void ChiGenModel::ShowPinTotal(bool afterEntry) {
  const int32_t n = p_->bga.columnCount * p_->bga.rowCount;
  texts_[kChiBgaPinTotal] = afterEntry ? FmtInt("%d", n) : n == 0 ? " " : FmtInt("%3d", n);
}

// Refreshes the value fields and the derived total only. Folder and lists are separate, which is
// why Clear and LoadParam go on to SettleFolder and FillLists.
void ChiGenModel::ShowAll() {
  for (int i = 0; i < frame_.fieldCount; ++i) ShowField(frame_.fields[i], false);
  if (frame_.kind == ChiGenKind::Bga) ShowPinTotal(false);
  else ShowSum(false, true);
}

std::string ChiGenModel::Text(int id) const {
  if (id == kChiFolder) return folderText_;
  auto it = texts_.find(id);
  return it == texts_.end() ? std::string() : it->second;
}

// The generator's kind is asked because the BGA dialog uses id 1808 for its row count, which must
// not answer as a switch.
bool ChiGenModel::Checked(int id) const {
  switch (id) {
    case kChiLineMode: return p_->padMode == 0;
    case kChiFillMode: return p_->padMode == 1;
    case kChiPrefixOn: return frame_.kind != ChiGenKind::Bga && p_->prefixOn != 0;
    case kChiMaskShortenOn: return frame_.kind != ChiGenKind::Bga && p_->maskShortenOn != 0;
    default: return false;
  }
}

bool ChiGenModel::Enabled(int id) const {
  const bool fill = p_->padMode == 1;
  // BGA needs its own rules because ids are shared between the dialogs: 1802 is its outline line
  // and stays enabled in both modes, while elsewhere the same id is a pad line that fill mode
  // disables.
  if (frame_.kind == ChiGenKind::Bga) {
    switch (id) {
      case kChiBgaPinTotal: return false;
      case kChiBgaViaList: return !fill;
      case kChiTermWidth: case kChiResistWidth: case kChiMaskWidth: case kChiOtherWidth:
      case kChiTermFill: case kChiResistFill: case kChiMaskFill: case kChiOtherFill:
      case kChiTermLevel: case kChiResistLevel: case kChiMaskLevel: case kChiOtherLevel:
      case kChiDummyVia: return fill;
      default: return true;
    }
  }
  switch (id) {
    case kChiTermSum: return false;
    case kChiTermWidth: case kChiResistWidth: case kChiMaskWidth: case kChiOtherWidth:
    case kChiTermFill: case kChiResistFill: case kChiMaskFill: case kChiOtherFill: return fill;
    case kChiTermLine: case kChiResistLine: case kChiMaskLine: case kChiOtherLine: return !fill;
    case kChiPrefix: return p_->prefixOn != 0;
    case kChiMaskShorten: return p_->maskShortenOn != 0;
    default: return true;
  }
}

// ---- Lists -------------------------------------------------------------------------------

void ChiGenModel::FillLists() {
  // Each list is built anew, so it holds exactly one entry per row.
  levelItems_.assign(1, Str(kStrChiNoLevel));
  // The fixed first entry takes position 0, so level k stands at position k and the stored number
  // serves as the list position unchanged.
  if (levelCopy_) {
    const auto* head = static_cast<const LevelCopyHead*>(levelCopy_);
    const char* rows = static_cast<const char*>(levelCopy_) + sizeof(LevelCopyHead);
    for (int32_t k = 1; k <= head->levelUseNum; ++k) {
      LevelRec r;
      std::memcpy(&r, rows + (k - 1) * sizeof(LevelRec), sizeof r);
      levelItems_.push_back(std::to_string(k) + " " + plat::FromSjis(FieldText(r.name, sizeof r.name)));
    }
  }
  auto rows = [this](const std::vector<ChiGenLineRow>& in, std::vector<std::string>* out) {
    out->clear();
    for (const ChiGenLineRow& r : in) {
      // A row whose aperture number is out of range still gets an entry, with size 0. Leaving it
      // out would shift the later entries away from the row positions kept in the record.
      const bool has = r.apertureNo >= 1 && size_t(r.apertureNo) <= tables_.apertures.size();
      const ChiGenAperture a = has ? tables_.apertures[r.apertureNo - 1] : ChiGenAperture{0, 0};
      out->push_back(RowItem(r.lineNo, a.size, a.shape));
    }
  };
  rows(tables_.lines, &lineItems_);
  rows(tables_.planeLines, &fillItems_);
  viaItems_.clear();
  if (frame_.kind == ChiGenKind::Bga) {
    void* vias = ctx_ ? DDM_Open_ViaTable(ctx_) : nullptr;
    if (vias) {
      const int16_t active = levelCopy_ ? int16_t(static_cast<const LevelCopyHead*>(levelCopy_)->activeLevel) : 0;
      const int32_t m = std::min<int32_t>(TVT_Get_ViaTbl_DispNum(vias), 1023);
      const ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(vias);
      for (int32_t k = 1; k <= m; ++k) {
        const QNViaTblRec* r = TVT_Get_QNViaTblRec(vias, k);
        if (!r) break;
        // A via's aperture is looked up for the active level. Without layer data it is -1, which
        // fails the range test below and shows as "---", as does an aperture of size 0.
        const int32_t apt = layers ? TVT_Get_AptNo_Level(layers, r, active) : -1;
        const bool has = apt >= 1 && size_t(apt) <= tables_.apertures.size() && tables_.apertures[apt - 1].size != 0;
        // " %4ld %s %s": via number, width or "  ---", mark or blanks.
        std::string item = " " + FmtInt("%4d", Get<int32_t>(&r->viaNo)) + " ";
        if (has) {
          const ChiGenAperture a = tables_.apertures[apt - 1];
          item += Fmt("%7.3f", a.size / kUnitsPerMm) + " " + Mark(a.size, a.shape);
        } else {
          item += "  ---    ";
        }
        viaItems_.push_back(item);
      }
    }
    // Each BGA fill puts the choice back on the first via, also after a load or a clear, and even
    // if the via table did not open. The row counts from 1.
    p_->bga.viaRow = 1;
  }
}

// The result is a reference into the model, and its entries are replaced by the next FillLists.
// The static empty list gives unknown ids something lasting to refer to.
const std::vector<std::string>& ChiGenModel::ListItems(int id) const {
  static const std::vector<std::string> kNone;
  const ChiListDef* l = ListDef(id);
  if (!l) return kNone;
  switch (l->kind) {
    case ChiListKind::Level: return levelItems_;
    case ChiListKind::Line: return lineItems_;
    case ChiListKind::Fill: return fillItems_;
    case ChiListKind::Via: return viaItems_;
  }
  return kNone;
}

int ChiGenModel::ListSelection(int id) const {
  const ChiListDef* l = ListDef(id);
  if (!l) return -1;
  const int32_t v = I(l->offset);
  // Via rows are stored from 1 and the others from 0, so a stored 3 is position 2 in the via list
  // but position 3 in a line list. A number beyond the present list, as a loaded record may hold,
  // reads as no selection.
  const int pos = l->kind == ChiListKind::Via ? v - 1 : v;
  return pos >= 0 && size_t(pos) < ListItems(id).size() ? pos : -1;
}

// The inverse of ListSelection. The position is stored unchecked; one outside the list later reads
// back as -1.
void ChiGenModel::SelectList(int id, int position) {
  const ChiListDef* l = ListDef(id);
  if (!l) return;
  I(l->offset) = l->kind == ChiListKind::Via ? position + 1 : position;
}

void ChiGenModel::SetPadMode(int mode) { p_->padMode = mode ? 1 : 0; }

void ChiGenModel::SetSwitch(int id, bool on) {
  // Id 1808 is the row count in the BGA dialog, so switches are ignored there altogether.
  if (frame_.kind == ChiGenKind::Bga) return;
  if (id == kChiPrefixOn) p_->prefixOn = on ? 1 : 0;
  if (id == kChiMaskShortenOn) p_->maskShortenOn = on ? 1 : 0;
}

// ---- Start, clear, folders ---------------------------------------------------------------

void ChiGenModel::Start() {
  ShowAll();
  SettleFolder(true);
  // Every opening proposes the design's own parameter file.
  if (EnvironTable* env = ctx_ ? DDM_Open_EnvironTable(ctx_) : nullptr) {
    // Folder, file name and ".amc" are joined as they stand, with no separator added. The result
    // replaces the path in the record, so that field has to be shown again after ShowAll.
    const EnvPathFile* pcb = ENV_GetPCBpathfile(env);
    const std::string path = FieldText(pcb->folder, sizeof pcb->folder) + FieldText(pcb->file, sizeof pcb->file) + ".amc";
    PutText(p_->paramFile, sizeof p_->paramFile, path);
  }
  if (const ChiFieldDef* f = Field(kChiParamFile)) ShowField(*f, false);
  if (const ChiFieldDef* f = Field(kChiPartName)) ShowField(*f, false);
  FillLists();
}

void ChiGenModel::SettleFolder(bool atStart) {
  std::string folder = FieldText(p_->folder, sizeof p_->folder);
  std::string design;
  EnvironTable* env = ctx_ ? DDM_Open_EnvironTable(ctx_) : nullptr;
  if (env) {
    const EnvPathFile* pcb = ENV_GetPCBpathfile(env);
    design = FieldText(pcb->folder, sizeof pcb->folder);
  }
  // A folder that exists is kept. Otherwise an empty one at the opening tries the PLB folder, then
  // kPartsFolder, then the design's folder; one that is named but missing skips the PLB folder.
  // After a clear or a load only the design's folder is taken, and without an environment table
  // that is empty.
  if (!IsFolder(folder)) {
    if (atStart && folder.empty() && env) {
      const EnvPathFile* plb = ENV_GetPLBpathfile(env);
      std::string parts = FieldText(plb->folder, sizeof plb->folder);
      char normal[kChiGenFolderBytes];
      // If the normaliser refuses the text, it stays as it was and IsFolder decides on it.
      if (!parts.empty() && ChiGenFolderNormalise(parts.c_str(), normal) == 0) parts = normal;
      if (IsFolder(parts)) folder = parts;
      else folder = IsFolder(kPartsFolder) ? kPartsFolder : design;
    } else if (atStart) {
      folder = IsFolder(kPartsFolder) ? kPartsFolder : design;
    } else {
      folder = design;
    }
    PutText(p_->folder, sizeof p_->folder, folder);
  }
  ShowFolder();
}

void ChiGenModel::ShowFolder() { folderText_ = plat::DisplayPath(FieldText(p_->folder, sizeof p_->folder)); }

// Typing changes only the shown text. The record takes it over when Register or Expand calls
// TakeFolder, and ShowFolder overwrites it.
void ChiGenModel::SetFolderText(const std::string& utf8) { folderText_ = utf8; }

void ChiGenModel::PickFolder() {
  char folder[kChiGenFolderBytes] = {};
  std::string typed;
  // The browser starts from the typed text if that converts to a stored path, otherwise from the
  // record's folder. The choice goes to the field's text and not yet to the record.
  if (!folderText_.empty() && plat::TryWindowsPath(folderText_, &typed)) PutText(folder, sizeof folder, typed);
  else std::memcpy(folder, p_->folder, sizeof folder - 1);
  if (DLG_SelFolder(folder, sizeof folder) == 1) folderText_ = plat::DisplayPath(FieldText(folder, sizeof folder));
}

void ChiGenModel::Clear() {
  char* p = reinterpret_cast<char*>(p_);
  // Zeroes the block of members from termOuter up to, but not including, folder. This depends on
  // their order in ChiGenParam: a member added between them is cleared too, while one placed
  // elsewhere needs its own line below.
  std::memset(p + offsetof(ChiGenParam, termOuter), 0, offsetof(ChiGenParam, folder) - offsetof(ChiGenParam, termOuter));
  p_->dummyViaNo = 0;
  p_->prefixOn = 0;
  p_->maskShortenOn = 0;
  p_->maskShorten = 0.0;
  std::memset(p_->prefix, 0, sizeof p_->prefix);
  std::memset(p_->partName, 0, sizeof p_->partName);
  if (frame_.kind == ChiGenKind::Bga) {
    p_->bga.pitchX = p_->bga.pitchY = 0;
    p_->bga.columnCount = p_->bga.rowCount = 0;
    std::memset(p_->bga.skippedLetters, 0, sizeof p_->bga.skippedLetters);
  }
  ShowAll();
  SettleFolder(false);
  if (const ChiFieldDef* f = Field(kChiPartName)) ShowField(*f, false);
  FillLists();
}

void ChiGenModel::ClearLetters() {
  std::memset(p_->bga.skippedLetters, 0, sizeof p_->bga.skippedLetters);
  texts_[kChiBgaLetters] = " ";
}

void ChiGenModel::Transfer() {
  // The length is taken from the shown text and so is rounded to three decimals: a sum of 1.2346
  // is shown as "1.235" and stored as 1.235. A blank sum gives 0.
  const std::string sum = Text(kChiTermSum).substr(0, 15);
  texts_[kChiTermLen] = sum;
  p_->termLen = std::atof(sum.c_str());
}

// ---- Entering values ------------------------------------------------------------------------

bool ChiGenModel::Enter(int id, plat::Hwnd owner) {
  const ChiFieldDef* f = Field(id);
  if (!f) return false;
  char* field = reinterpret_cast<char*>(p_) + f->offset;
  switch (f->kind) {
    case ChiFieldKind::Real:
    case ChiFieldKind::Part:
    case ChiFieldKind::Shorten: {
      // The limit follows the present terminal length: 21 allows up to 10, and a length of 0
      // leaves only 0.
      const double max = f->kind == ChiFieldKind::Shorten ? p_->termLen / 2.1 : f->max;
      double v = 0;
      if (QuilletFloat(owner, &v, f->min, max, 1, 0) != 1) return false;
      if (v == D(f->offset)) return false;
      if (f->kind == ChiFieldKind::Part) {
        // The old value of this part is taken out before the new one is added. With parts 10, 20
        // and 15, changing 15 to 25 gives 45 - 15 + 25 = 55, which is refused and leaves the
        // record as it was.
        const double sum = p_->termOuter + p_->termLand + p_->termInner - D(f->offset) + v;
        if (sum > kTermSumMax) {
          Show(Str(kStrChiSumOver));
          return false;
        }
        D(f->offset) = v;
        ShowField(*f, true);
        ShowSum(true, f->blankAfter);
        return true;
      }
      D(f->offset) = v;
      ShowField(*f, true);
      return true;
    }
    case ChiFieldKind::Int:
    case ChiFieldKind::Count: {
      int32_t v = 0;
      if (QuilletInteger(owner, &v, int32_t(f->min), int32_t(f->max), 1, 0) != 1) return false;
      if (v == I(f->offset)) return false;
      I(f->offset) = v;
      ShowField(*f, true);
      // The record already holds the new count here, so the total is worked out from it.
      if (f->kind == ChiFieldKind::Count) ShowPinTotal(true);
      return true;
    }
    case ChiFieldKind::Prefix: {
      char buf[kChiGenPrefixBytes + 1] = {};
      if (QuilletString(owner, buf, kChiGenPrefixBytes - 1, 0, 1) != 1) return false;
      PutText(field, kChiGenPrefixBytes, buf);
      ShowField(*f, true);
      return true;
    }
    case ChiFieldKind::Name: {
      // The parameter-file path is typed as shown, in native form.
      const bool path = id == kChiParamFile;
      std::string now = FieldText(field, kChiGenPathBytes);
      char buf[kChiGenPathBytes + 1] = {};
      (path ? plat::ToSjis(plat::DisplayPath(now)) : now).copy(buf, kChiGenPathBytes - 1);
      if (QuilletString(owner, buf, kChiGenPathBytes - 1, 1, 1) != 1) return false;
      std::string typed = buf;
      // An empty path skips the conversion and clears the field. A typed path that does not
      // convert leaves the stored one untouched.
      if (path && !typed.empty()) {
        std::string stored;
        if (!plat::TryWindowsPath(plat::FromSjis(typed), &stored)) return false;
        typed = stored;
      }
      PutText(field, kChiGenPathBytes, typed);
      ShowField(*f, true);
      return true;
    }
    case ChiFieldKind::Letters: {
      // A text beginning with a blank counts as empty.
      char buf[16] = {};
      std::string now = Text(id).substr(0, 14);
      // The single blank that stands for "no letters" is not handed to the box, which then starts
      // empty. At most 13 characters are copied into the zeroed buffer, so it stays terminated.
      if (!now.empty() && now[0] != ' ') now.copy(buf, 13);
      if (QuilletString(owner, buf, 13, 1, 1) != 1) return false;
      std::string shown;
      char stored[kChiGenSkippedBytes] = {};
      // The letters are parsed into a local buffer first, so a refused text changes neither the
      // record nor the field.
      if (!ChiGenParseSkipped(buf, &shown, stored)) {
        plat::MessageBeep(0xFFFFFFFFu);
        return false;
      }
      std::memcpy(p_->bga.skippedLetters, stored, sizeof stored);
      texts_[id] = shown.empty() ? " " : shown;
      return true;
    }
  }
  return false;
}

void ChiGenModel::SetParamFile(const std::string& stored) {
  PutText(p_->paramFile, sizeof p_->paramFile, stored);
  if (const ChiFieldDef* f = Field(kChiParamFile)) ShowField(*f, true);
}

// ---- The parameter file --------------------------------------------------------------------

void ChiGenModel::SaveParam() { ChiAmcSave(frame_.block, *p_); }

void ChiGenModel::LoadParam() {
  // A failed load returns before anything is refreshed. After a good one the folder is settled
  // again, because the loaded one may not exist here.
  if (!ChiAmcLoad(frame_.block, p_)) return;
  ShowAll();
  SettleFolder(false);
  if (const ChiFieldDef* f = Field(kChiPartName)) ShowField(*f, false);
  FillLists();
}

// ---- Registering and expanding --------------------------------------------------------------

bool ChiGenModel::Checks(ChiGenAction action) {
  const ChiGenCheckResult r = ChiGenCheck(frame_.kind, p_, tables_, action);
  // A blank prefix the checks emptied shows so.
  if (const ChiFieldDef* f = Field(kChiPrefix)) ShowField(*f, false);
  // Notices are shown first and do not stop the action; only a refusal does.
  for (int notice : r.notices) Show(Str(notice));
  if (r.refusal) {
    // A value not entered is named by its field's labels.
    std::string text = Str(r.refusal), field;
    // Labels are joined with single blanks, so two of them, A and B, add a second line "（A B）" to
    // the message.
    for (int label : r.missing) field += (field.empty() ? "" : " ") + Str(label);
    if (!field.empty()) text += "\n（" + field + "）";
    Show(text);
    return false;
  }
  return true;
}

// The folder typed into 1790, in stored form with its closing separator.
bool ChiGenModel::TakeFolder(std::string* stored) {
  std::string windows;
  char normal[kChiGenFolderBytes] = {};
  // Text that does not convert goes on as empty, and a refusal of it is then told as a bad folder
  // instead of by the normaliser's own message. Whether the folder exists is left to the caller.
  if (!plat::TryWindowsPath(folderText_, &windows)) windows.clear();
  if (const int refusal = ChiGenFolderNormalise(windows.c_str(), normal)) {
    Show(Str(windows.empty() ? kStrChiBadFolder : refusal));
    return false;
  }
  *stored = normal;
  return true;
}

// Folder and part name are read from the record, so callers must have stored both before this
// call.
int ChiGenModel::Write(plat::Hwnd owner) {
  return ChiGenMakePart(owner, frame_.kind, *p_, tables_, p_->folder, p_->partName);
}

int ChiGenModel::Register(plat::Hwnd owner) {
  if (!Checks(ChiGenAction::Register)) return 0;
  std::string folder;
  if (!TakeFolder(&folder)) return 0;
  if (!IsFolder(folder)) {
    Show(Str(kStrChiBadFolder));
    return 0;
  }
  // Stored before the tests below, as ChiGenPartExists and Write read the folder from the record.
  // It stays there even if the user then declines.
  PutText(p_->folder, sizeof p_->folder, folder);
  ShowFolder();
  const std::string name = FieldText(p_->partName, sizeof p_->partName);
  if (name.empty()) {
    Show(Str(kStrChiNameMissing));
    return 0;
  }
  if (const int refusal = ChiGenPartNameCheck(name.c_str())) {
    Show(Str(refusal));
    return 0;
  }
  // An existing part file is never overwritten here.
  if (ChiGenPartExists(p_->folder, p_->partName)) {
    Show(Str(kStrChiExists), Str(kStrChiExistsCaption));
    return 0;
  }
  // The question comes after all the tests, so a yes leads straight to the write.
  if (Show(Str(kStrChiConfirm), Str(kStrChiRegister), plat::MB_YESNO) != plat::IDYES) return 0;
  if (!Write(owner)) return 0;
  Show(Str(kStrChiDone), Str(kStrChiRegister));
  return 1;
}

int ChiGenModel::Expand(plat::Hwnd owner) {
  if (!Checks(ChiGenAction::Expand)) return 0;
  std::string folder;
  if (!TakeFolder(&folder)) return 0;
  PutText(p_->folder, sizeof p_->folder, folder);
  ShowFolder();
  // The fixed name replaces the user's part name before the question is asked. No existence test
  // is made here, so a dummy part left by an earlier expansion is no ground for this method to
  // refuse.
  PutText(p_->partName, sizeof p_->partName, kChiDummyPartName);
  // Write runs only after a yes, because the || stops at a refusal.
  if (Show(Str(kStrChiConfirm), Str(kStrChiExpand), plat::MB_YESNO) != plat::IDYES || !Write(owner)) {
    // Declined, or the file could not be written (note 4).
    std::memset(p_->partName, 0, sizeof p_->partName);
    return 0;
  }
  return 1;
}

}  // namespace zev

// ---- The context source --------------------------------------------------------------------

namespace {
ChiGenContextSource g_source = nullptr;
}

// One source serves the whole process and replaces the one before. Passing null removes it, and
// ChiGenContextOf then answers null for every token.
void DLG_CHISetContextSource(ChiGenContextSource source) { g_source = source; }

namespace zev {
DDMContext* ChiGenContextOf(uint32_t token) { return g_source ? g_source(token) : nullptr; }
}  // namespace zev
