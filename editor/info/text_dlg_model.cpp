/*
 * Shows one board text as ten lines and changes its record in place. Each editor asks for a value
 * first and touches the record only once the value is accepted, so a cancelled prompt leaves the
 * text as it was. Most changes go through Redraw, while a level move stores a new record and
 * deletes the old one. The record is looked up through the caller's entry each time, which lets
 * later edits follow a moved text.
 */
#include "editor/info/text_dlg_model.h"

#include <cstring>
#include <functional>

#include "core/base/font/font.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch.h"
#include "core/tables/text_line_table.h"
#include "editor/parts/text_draw.h"
#include "editor/parts/text_edit_flags.h"
#include "editor/parts/text_kind_marks.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace {

constexpr double kMaxAbsMm = 1500.0;
constexpr int kStringMaxBytes = 61;

// Wipe, change, draw: the in-use bit set while the old look is painted out.
void Redraw(const DataPH* page, TextRec* t, const std::function<void()>& change) {
  t->status |= kTextInUse;
  PdtDraw(page, t, 0);
  change();
  t->status &= ~kTextInUse;
  PdtDraw(page, t, 1);
}

std::string StringOf(const TextRec& t) {
  // Each code can take two bytes, and the extra byte ends the string.
  char buf[2 * kTextMaxCodes + 1] = {};
  Short2Char(buf, t.codes, t.count);
  return buf;
}

// Takes both width and height from the font's measurement, so the height may differ from the one
// just set. Line number, codes, count and height must be up to date before the call, and the
// corners are placed after it.
void Rewiden(TextRec* t, const ElemDesign& d) {
  const FmtXY wh = FNT_CalcStrWidth(d.ctx, t->textLineNo, t->codes, t->height, t->count);
  t->width = wh.x;
  t->height = wh.y;
}

}  // namespace

// The corners are derived data: call this after a change to the flags, origin, width or height, or
// they keep describing the old outline.
void TextDlg_PlaceCorners(TextRec* t) {
  FmtXY c[4]{};
  FNT_CalcArea(t->flags, t->x, t->y, t->width, t->height, &c[0], &c[1], &c[2], &c[3]);
  for (int i = 0; i < 4; ++i) t->corner[i] = {c[i].x, c[i].y};
}

TextDlgModel::TextDlgModel(by_flag::Found* entry, bool change, ElemAskLevel askLevel, EditBatch* batch)
    : entry_(entry), change_(change), askLevel_(askLevel), batch_(batch) {}

TextRec* TextDlgModel::Rec() const { return PdtFoundRecord(*entry_); }
DataPH* TextDlgModel::Page() const { return dam_GetDataInPage(TextMarkKind::kKind, entry_->serial); }
int16_t TextDlgModel::Level() const { return TextMarkKind::Level(Page()); }

std::string TextDlgModel::Caption() const { return change_ ? "文字変更" : "文字"; }

std::vector<std::string> TextDlgModel::Lines() const {
  const TextRec* t = Rec();
  if (!t) return {};
  const ElemOrigin o = ElemFrame_Origin();
  int32_t lineWidth = 0;
  {
    ElemDesign d;
    if (void* tl = d.ctx ? DDM_Open_TextLineTable(d.ctx) : nullptr) lineWidth = TTL_Get_TextLinWidth(d.ctx, tl, t->textLineNo);
  }
  const int16_t level = Level();
  const bool mirrored = (t->flags & 1u) != 0;
  return {ElemLine("ライン番号", ElemFormat("%3d", t->textLineNo)),
          ElemLine("ライン幅", ElemMm3(lineWidth)),
          ElemLine("文字高", ElemMm3(t->height)),
          ElemLine("座標Ｘ", ElemCoord(t->x, o.x)),
          ElemLine("座標Ｙ", ElemCoord(t->y, o.y)),
          ElemLine("反射", mirrored ? "ＯＮ" : "ＯＦＦ"),
          ElemLine("回転角", ElemDeg((t->flags >> 8) / 1000.0)),
          ElemLine("論理レベル", ElemLevelText(level)),
          ElemLine("物理レベル", ElemFormat("%3d", ElemLayerOf(level))),
          ElemLine("文字列", plat::FromSjis(StringOf(*t)))};
}

bool TextDlgModel::HasEditor(int line) const {
  if (!change_) return false;
  switch (line) {
    case 0: case 2: case 3: case 4: case 5: case 6: case 7: case 9: return true;
    default: return false;
  }
}

bool TextDlgModel::Guard(plat::Hwnd owner) { return Rec() && ElemFrame_LevelFree(owner, Level()); }

bool TextDlgModel::Edit(int line, plat::Hwnd owner) {
  TextRec* t = Rec();
  if (!t) return false;
  switch (line) {
    case 0: return EditLineNo(owner);
    case 2: return EditHeight(owner);
    case 3: case 4: return EditCoord(line == 3, owner);
    // The mirror has two states, so choosing the line flips it without a prompt. The corners
    // depend on the flag and are placed again.
    case 5:
      Redraw(Page(), t, [t] {
        t->flags ^= 1u;
        TextDlg_PlaceCorners(t);
      });
      return true;
    case 6: return EditAngle(owner);
    case 7: return EditLevel(owner);
    case 9: return EditString(owner);
    default: return false;
  }
}

bool TextDlgModel::EditLineNo(plat::Hwnd owner) {
  int32_t rows = 0;
  {
    ElemDesign d;
    if (void* tl = d.ctx ? DDM_Open_TextLineTable(d.ctx) : nullptr) rows = TTL_Get_TLtbl_UseNum(tl);
  }
  int32_t v = 0;
  // Without a context, a table or a used row, rows stays 0 and the edit ends before the prompt,
  // which would otherwise have no valid range.
  if (rows < 1 || QuilletInteger(owner, &v, 1, rows, 1, 0) != 1) return false;
  TextRec* t = Rec();
  // Width and corners stay those of the old row until height or string change.
  Redraw(Page(), t, [t, v] { t->textLineNo = v; });
  return true;
}

bool TextDlgModel::EditHeight(plat::Hwnd owner) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (!env) return false;
  const EnvSizeLimit lim = ENV_GetSizeLimit(env, 8);
  double mm = 0;
  // The limits are kept in board units and turned into millimetres for the prompt; the accepted
  // value is turned back below.
  if (QuilletFloat(owner, &mm, lim.min / kUnitsPerMm, lim.max / kUnitsPerMm, 1, 0) != 1) return false;
  TextRec* t = Rec();
  Redraw(Page(), t, [t, mm] {
    t->height = dtol(mm * kUnitsPerMm);
    ElemDesign d;
    // The width follows from the new height, and the corners need both, so this order matters.
    Rewiden(t, d);
    TextDlg_PlaceCorners(t);
  });
  return true;
}

bool TextDlgModel::EditCoord(bool xAxis, plat::Hwnd owner) {
  const ElemOrigin o = ElemFrame_Origin();
  const int32_t origin = xAxis ? o.x : o.y;
  double v = 0;
  // The user types a position relative to the shown origin, so the limits move with it. With the
  // origin at 100 mm the prompt takes -1600 to 1400, which keeps the board position within 1500 mm
  // either way.
  if (QuilletFloat(owner, &v, -kMaxAbsMm - origin / kUnitsPerMm, kMaxAbsMm - origin / kUnitsPerMm, 1, 0) != 1)
    return false;
  const int64_t units = ElemFrame_FromShownMm(v, origin);
  // The check is made in 64 bits, before the value is narrowed to the record's 32-bit coordinate.
  if (units < INT32_MIN || units > INT32_MAX) return false;
  TextRec* t = Rec();
  Redraw(Page(), t, [t, xAxis, units] {
    (xAxis ? t->x : t->y) = static_cast<int32_t>(units);
    TextDlg_PlaceCorners(t);
  });
  return true;
}

bool TextDlgModel::EditAngle(plat::Hwnd owner) {
  double deg = 0;
  if (QuilletFloat(owner, &deg, 0.0, 359.9, 1, 0) != 1) return false;
  const uint32_t thousandths = static_cast<uint32_t>(static_cast<int64_t>(deg * 1000.0)) & 0xFFFFFFu;
  TextRec* t = Rec();
  Redraw(Page(), t, [t, thousandths] {
    // Replaces the angle and keeps the low byte, mirror included. For 45.5 degrees, 45500 is
    // 0xB1BC, so a mirrored text with no other low bits gets 0xB1BC01.
    t->flags = (thousandths << 8) | (t->flags & 0xFFu);
    TextDlg_PlaceCorners(t);
  });
  return true;
}

bool TextDlgModel::EditLevel(plat::Hwnd owner) {
  if (!askLevel_ || !batch_) return false;
  ElemDesign d;
  if (!d.ctx) return false;
  // The batch entry holding the text now (the picked one, or the one an
  // earlier level move made).
  TextRec* old = Rec();
  // Count() stands for not found. The search comes before the level prompt, so a text the batch
  // does not hold is refused without asking.
  size_t held = batch_->Count();
  for (size_t i = 0; i < batch_->Count(); ++i)
    if (batch_->TextRecord(d.ctx, i) == old) held = i;
  if (held == batch_->Count()) return false;
  const int to = askLevel_(owner, Level());
  if (to <= 0) return false;
  DataPH* oldPage = Page();
  old->status |= kTextInUse;
  PdtDraw(oldPage, old, 0);
  // The copy is stored first (the store tells it registered), without the
  // old record's marks; the old record is deleted only once the copy is in.
  TextRec copy = *old;
  copy.status &= ~(kTextInUse | kTextHeld | kTextDeleted);
  DataPH* newPage = nullptr;
  TextRec* moved = PDT_InsertNewData(static_cast<int16_t>(to), &copy, &newPage);
  if (!moved || !newPage) {
    // The old text was already wiped, so a failed insert must clear the mark and draw it again.
    old->status &= ~kTextInUse;
    PdtDraw(oldPage, old, 1);
    return false;
  }
  batch_->DeleteText(d.ctx, held);
  // The new text is held in its place until the edit ends: later lines
  // change it, and the commit tells that and lets it go.
  batch_->Touch(d.ctx, newPage, moved, 0);
  *entry_ = by_flag::FoundAt<TextMarkKind>(newPage, moved);
  PdtDraw(newPage, moved, 1);
  return true;
}

bool TextDlgModel::EditString(plat::Hwnd owner) {
  TextRec* t = Rec();
  char buf[kStringMaxBytes + 1] = {};
  const std::string now = StringOf(*t);
  // At most 61 bytes are copied into a zeroed buffer of 62, so the string stays terminated even
  // when it is cut.
  std::strncpy(buf, now.c_str(), kStringMaxBytes);
  if (QuilletString(owner, buf, kStringMaxBytes, 1, 2) != 1) return false;
  Redraw(Page(), t, [t, &buf] {
    uint16_t codes[kTextMaxCodes] = {};
    const int count = Char2Short(codes, buf, static_cast<int>(std::strlen(buf)));
    // The whole array is copied, zeros included, so a shorter string leaves none of the old codes
    // behind the new count.
    std::memcpy(t->codes, codes, sizeof codes);
    t->count = static_cast<int16_t>(count);
    ElemDesign d;
    Rewiden(t, d);
    TextDlg_PlaceCorners(t);
  });
  return true;
}
