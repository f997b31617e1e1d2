/*
 * Turns a part's record into the dialog's text lines and edits it. Edit picks the editor by line
 * number after checking the lock and the pins; position, angle and mirroring all end in Place,
 * while lock and side are set directly in the record. Each successful edit is reported once to the
 * batch through Tell. The assign log is one object for the whole run: OpenLog keeps the name at
 * opening, and WriteLog writes a line if it differs at the end.
 */
#include "editor/info/part_dlg_model.h"

#include <algorithm>
#include <cstring>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/pages/text_checks.h"
#include "core/db/store/page_store.h"
#include "core/editops/edit_batch_part.h"
#include "core/nets/part_change.h"
#include "core/nets/part_move.h"
#include "core/nets/sym_pages.h"
#include "editor/info/assign_log.h"
#include "editor/info/figline_dlg_model.h"
#include "editor/nets/text_log.h"
#include "editor/parts/elem_pick_list.h"
#include "editor/parts/part_delete.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace {

constexpr double kMaxAbsMm = 1500.0;
constexpr int kNameMaxBytes = 64;
constexpr int kAssignMaxBytes = 16;

std::string NoBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// Stops at the first zero byte or at the field's size, so a completely filled field is read
// correctly.
std::string Field(const char* bytes, size_t size) { return std::string(bytes, strnlen(bytes, size)); }

}  // namespace

PartAssignLog& PartDlg_AssignLog() {
  static PartAssignLog log;
  return log;
}

PartDlgModel::PartDlgModel(ElemPickEntry* entry, bool change, EditBatch* batch)
    : entry_(entry), change_(change), batch_(batch) {}

// Looked up at each call. The change functions receive the address of entry_->part, so a record
// pointer taken before such a call should not be used after it.
SymbolRec* PartDlgModel::Rec() const { return static_cast<SymbolRec*>(DAM_GetPageData(entry_->part)); }

std::string PartDlgModel::Caption() const { return change_ ? "部品変更" : "部品"; }

std::vector<std::string> PartDlgModel::Lines() const {
  const SymbolRec& s = *Rec();
  const ElemOrigin o = ElemFrame_Origin();
  std::string shapeName;
  // -1 stands for no shape data and is shown as height 0 in change mode.
  int32_t height = -1;
  if (DataPH* shape = PDP_GetSymUseShapeData(entry_->part)) {
    const ShapeRec* sr = PdpRecords<ShapeRec>(shape);
    shapeName = Field(sr->name, sizeof sr->name);
    height = sr->height;
  }
  auto sj = [](const std::string& t) { return plat::FromSjis(t); };
  // placement holds the mirroring in bit 0 and the angle in thousandths of a degree from bit 8 up:
  // 90 degrees mirrored is 90000 * 256 + 1 = 23040001.
  const bool mirrored = (s.placement & 1u) != 0;
  // The order matters: a line's index here is the number Edit switches on, with lock at 7 and side
  // at 8.
  std::vector<std::string> out = {
      ElemLine("部品名", sj(Field(s.partName, sizeof s.partName))),
      ElemLine("シンボル名", sj(shapeName)),
      ElemLine("アサイン名", sj(Field(s.assignName, sizeof s.assignName))),
      ElemLine("座標Ｘ", ElemCoord(s.x, o.x)),
      ElemLine("座標Ｙ", ElemCoord(s.y, o.y)),
      ElemLine("回転角", ElemDeg((s.placement >> 8) / 1000.0)),
      ElemLine("反射", mirrored ? "ＯＮ" : "ＯＦＦ"),
  };
  if (change_) {
    out.push_back((s.head & kPartLocked) ? "ロック　　　　：  ＯＮ" : "ロック        ：  ＯＦＦ");
    const char* side = s.side == 0x601 ? "逆" : s.side == 0x602 ? "マーク" : "--";
    out.push_back(ElemLine("配　置", side));
    out.push_back(height == -1 ? "高　さ　　　　：      0"
                               : "高　さ　　　　：   " + ElemFormat("%3.4lf", height / kUnitsPerMm));
  } else {
    out.push_back("");
  }
  const int32_t key = s.shapeKey;
  out.push_back(ElemLine("ＶＩＡ数", ElemFormat("%5d", PDP_GetShpViaCount(key))));
  out.push_back(ElemLine("ＬＩＮＥ数", ElemFormat("%5d", PDP_GetShpLinCount(key))));
  out.push_back(ElemLine("文字数", ElemFormat("%5d", PDP_GetShpTxtCount(key))));
  out.push_back(ElemLine("塗り込み数", ElemFormat("%5d", PDP_GetShpPlnCount(key))));
  return out;
}

// Line 1 has no editor of its own but still runs the pin test and reports.
bool PartDlgModel::HasEditor(int line) const { return change_ && line >= 0 && line <= 8; }

bool PartDlgModel::Edit(int line, plat::Hwnd owner) {
  // Without a batch there is nobody to tell of a change, so nothing is edited.
  if (!batch_) return false;
  SymbolRec* s = Rec();
  if ((s->head & kPartLocked) && line >= 3 && line <= 6) {
    plat::MessageBox(owner, kPartLockedText, kElemRefusedCaption, plat::MB_OK);
    return false;
  }
  if (line == 1 || (line >= 3 && line <= 6)) {
    bool carries = false;
    {
      // The inner block closes this design context before the message box or an editor, which
      // opens its own.
      ElemDesign d;
      carries = d.ctx && DDM_SymPinNetInfCheck(d.ctx, entry_->part) == 1;
    }
    if (carries) {
      s->head &= ~2u;
      plat::MessageBox(owner, kPartPinSignalText, kPartPinSignalCaption, plat::MB_OK);
      return false;
    }
  }
  bool changed = false;
  switch (line) {
    case 0: changed = EditName(owner); break;
    case 2: changed = EditAssign(owner); break;
    case 3: case 4: changed = EditCoord(line == 3, owner); break;
    case 5: changed = EditAngle(owner); break;
    // Flips the mirror bit and passes position and angle on unchanged.
    case 6: changed = Place(s->x, s->y, s->placement ^ 1u); break;
    case 7: s->head ^= kPartLocked; changed = true; break;
    // The side steps from 0x601 to 0x602 to 0x600 and back to 0x601, shown as 逆, マーク and --.
    case 8:
      // A side code none of the three is shown "--" and steps on as "--" would.
      s->side = s->side == 0x601 ? 0x602 : s->side == 0x602 ? 0x600 : 0x601;
      changed = true;
      break;
    default: break;
  }
  // Refused or cancelled edits return false and do not reach the batch.
  if (changed) Tell();
  return changed;
}

void PartDlgModel::Tell() const {
  ElemDesign d;
  if (d.ctx) batch_->Kind<PartEditKind>().Changed(d.ctx, entry_->part);
}

bool PartDlgModel::EditName(plat::Hwnd owner) {
  SymbolRec* s = Rec();
  char buf[kNameMaxBytes + 1] = {};
  // The buffer is zeroed and one byte longer than the limit, so the text stays terminated even
  // when strncpy fills all 64 bytes.
  std::strncpy(buf, NoBlanks(Field(s->partName, sizeof s->partName)).c_str(), kNameMaxBytes);
  if (QuilletString(owner, buf, kNameMaxBytes, 1, 2) != 1) return false;
  ElemDesign d;
  return d.ctx && DDM_ChangeSym_SymName(d.ctx, &entry_->part, buf) != 0;
}

bool PartDlgModel::EditAssign(plat::Hwnd owner) {
  SymbolRec* s = Rec();
  char buf[kAssignMaxBytes + 1] = {};
  std::strncpy(buf, NoBlanks(Field(s->assignName, sizeof s->assignName)).c_str(), kAssignMaxBytes);
  if (QuilletString(owner, buf, kAssignMaxBytes, 1, 2) != 1) return false;
  // Tested before the change: a name already in use is refused with a beep and a message, and the
  // record keeps its old one.
  if (PdpSymAssignNameUsed(entry_->part, buf)) {
    plat::MessageBeep(plat::MB_ICONINFORMATION);
    plat::MessageBox(owner, kPartAssignUsed, kPartAssignUsedCaption, plat::MB_OK);
    return false;
  }
  ElemDesign d;
  return d.ctx && DDM_ChangeSym_Assign(d.ctx, &entry_->part, buf) != 0;
}

bool PartDlgModel::EditCoord(bool xAxis, plat::Hwnd owner) {
  const ElemOrigin o = ElemFrame_Origin();
  const int32_t origin = xAxis ? o.x : o.y;
  double v = 0;
  // The limits are shifted because the user types values relative to the origin. With the origin
  // at 100 mm the box takes -1600 to 1400, which is -1500 to 1500 absolute.
  if (QuilletFloat(owner, &v, -kMaxAbsMm - origin / kUnitsPerMm, kMaxAbsMm - origin / kUnitsPerMm, 1, 0) != 1)
    return false;
  const int64_t units = ElemFrame_FromShownMm(v, origin);
  // The sum is made in 64 bits and checked here, before the casts below could cut it.
  if (units < INT32_MIN || units > INT32_MAX) return false;
  const SymbolRec* s = Rec();
  return xAxis ? Place(static_cast<int32_t>(units), s->y, s->placement)
               : Place(s->x, static_cast<int32_t>(units), s->placement);
}

bool PartDlgModel::EditAngle(plat::Hwnd owner) {
  double deg = 0;
  if (QuilletFloat(owner, &deg, 0.0, 359.999, 1, 0) != 1) return false;
  // Digits beyond the third decimal are cut off, not rounded. 90.5 degrees becomes 90500, and the
  // highest input, just under 360000, fits the 24 bits; the low byte with the mirror bit is kept
  // below.
  const uint32_t thousandths = static_cast<uint32_t>(static_cast<int64_t>(deg * 1000.0)) & 0xFFFFFFu;
  const SymbolRec* s = Rec();
  return Place(s->x, s->y, (thousandths << 8) | (s->placement & 0xFFu));
}

// False when no design context could be opened or the change was refused, so Edit then tells
// nobody.
bool PartDlgModel::Place(int32_t x, int32_t y, uint32_t word) {
  ElemDesign d;
  return d.ctx && DDM_ChangeSym_place(d.ctx, &entry_->part, x, y, word) != 0;
}

void PartDlgModel::OpenLog() {
  PartAssignLog& log = PartDlg_AssignLog();
  // Only an empty name is filled from the board's path, so a file chosen with 参照 stays for later
  // openings.
  if (log.name.empty()) {
    if (EnvironTable* env = ENV_Of(DDM_SessionContext())) {
      if (const EnvPathFile* pf = ENV_GetPCBpathfile(env)) {
        std::string path = pf->folder;
        // A folder that already ends in a separator gets no second one.
        if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
        log.name = AssignLog_NameFor(path + pf->file);
      }
    }
  }
  const SymbolRec* s = Rec();
  // Taken anew at every opening, unlike the file name.
  log.atOpen = Field(s->assignName, sizeof s->assignName);
}

bool PartDlgModel::AssignChanged() const {
  const PartAssignLog& log = PartDlg_AssignLog();
  const SymbolRec* s = Rec();
  // Blanks do not count: "U 1" and "U1" are the same name. With 追加 off the answer is false
  // whatever the names.
  return log.append && NoBlanks(log.atOpen) != NoBlanks(Field(s->assignName, sizeof s->assignName));
}

void PartDlgModel::WriteLog(plat::Hwnd owner) const {
  if (!AssignChanged()) return;
  const PartAssignLog& log = PartDlg_AssignLog();
  const SymbolRec* s = Rec();
  // Opened only once a change is certain, so closing the dialog without one does not touch the log
  // file.
  TextLog* file = AssignLog_Open(owner, log.name);
  AssignLog_Write(file, log.atOpen, Field(s->assignName, sizeof s->assignName));
  TextLog_Close(file);
}
