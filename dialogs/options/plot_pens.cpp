// The pen and mark page of the plot dialog.
#include "dialogs/options/plot_pens.h"

#include <algorithm>
#include <cstdio>

#include "core/base/geometry/geometry_types.h"
#include "dialogs/options/plot_model.h"
#include "keyin/quillet.h"

namespace zev {
namespace {

// Turns the shown setting's pen table and the record's base-size rows into list texts, and writes
// pens, marks and width flags back for the chosen lines. List lines count from 0 and size rows
// from 1, so methods taking lines add 1; row 0 serves only the preview. Pen rows are reached
// through Entry, whose null result means no table or a row out of range. The editing methods
// return whether something was written and leave the redrawing to the caller.
constexpr int kOrnixBase = 128;
const char* const kShapes[9] = {"円", "角", "円中抜き", "角中抜き", "円ｻｰﾏﾙ90", "角ｻｰﾏﾙ90", "円ｻｰﾏﾙ45", "角ｻｰﾏﾙ45", "異形"};
const char* const kUses[4] = {"ﾗｲﾝ", "ﾌﾗｯｼｭ", "共用", ""};
const char* const kKinds[4] = {"", "ﾗﾝﾄﾞ", "ｻｰﾏﾙ", "ｸﾘｱ"};

// Zero gives an empty text, so unused sizes stay blank in the list; 150000 gives "1.500".
std::string Mm(int32_t v) {
  if (v == 0) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v / kUnitsPerMm);
  return buf;
}

std::string Number(int32_t v) { return v ? std::to_string(v) : std::string(); }

// Use 2 (shared) passes both tests and use 3 passes neither, so a row with use 3 gets no pen from
// ApplyPen.
bool TakesLine(uint32_t use) { return use == 0 || use == 2; }
bool TakesFlash(uint32_t use) { return use == 1 || use == 2; }

}  // namespace

bool& PlotOrnixMode() {
  static bool on = false;
  return on;
}

const std::vector<int>& PlotPensModel::MarkButtonIds() {
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    // The range leaves out the ids of the header pen buttons and the pen count.
    for (int id = 1512; id <= 1533; ++id)
      if (id != kPlotAllLine && id != kPlotAllFlash && id != kPlotPenCount) v.push_back(id);
    for (int id = 1535; id <= 1550; ++id) v.push_back(id);
    // The first range gives 19 ids and the second 16; cutting to 34 drops 1550, so the last place
    // goes to 1551, the button of caption 0.
    v.resize(34);
    v.push_back(1551);
    return v;
  }();
  return ids;
}

const std::vector<int>& PlotPensModel::MarkLabelIds() {
  static const std::vector<int> ids = [] {
    // The order must match MarkButtonIds: 2 labels, 32 from the range and the last one make the
    // same 35 places.
    std::vector<int> v = {1681, 2};
    for (int id = 1682; id <= 1713; ++id) v.push_back(id);
    v.push_back(1714);
    return v;
  }();
  return ids;
}

int PlotPensModel::CaptionNumber(int b) { return b < 34 ? b + 1 : 0; }

// Caption 0 comes last on its tab: tab 1 runs from 35 (k = 1) to 68 (k = 34), then 69. On tab 2, k
// = 24 gives 93, the last mark with a picture, and k = 25 already gives 94, which means none.
int PlotPensModel::MarkOf(int k, int tab) {
  if (tab == 1) return k == 0 ? 69 : k + 34;
  if (tab == 2) return k == 0 ? 94 : k + 69;
  return k;
}

std::string PlotPensModel::Picture(int b, int tab) {
  const int mark = MarkOf(CaptionNumber(b), tab);
  if (mark >= kPlotMarks) return "MUJI";
  char buf[16];
  std::snprintf(buf, sizeof buf, "MARK%02d", mark);
  return buf;
}

std::string PlotPensModel::Label(int b, int tab) {
  const int k = CaptionNumber(b);
  if (k == 0) return tab == 1 ? "69" : std::string();
  const int mark = MarkOf(k, tab);
  return mark < kPlotMarks ? std::to_string(mark) : std::string();
}

int PlotPensModel::Rows() const { return host_.SizeCount(); }

PlotPenRow* PlotPensModel::Entry(int row) const {
  PlotPenTbl* t = host_.Pens();
  return t && row >= 0 && row <= host_.SizeCount() ? &t->rows[row] : nullptr;
}

// Reads the row without a range check, so callers test Entry first.
uint32_t PlotPensModel::Use(int row) const { return host_.Record()->sizeTbl->rows[row].flags & 3; }

std::vector<std::string> PlotPensModel::Columns(int i) const {
  const int row = i + 1;
  const PlotSizeRow& s = host_.Record()->sizeTbl->rows[row];
  std::string number = std::to_string(s.number);
  // Number 130 shows as "Ornix2", while 128 itself stays a plain number.
  if (PlotOrnixMode() && s.number > kOrnixBase) number = "Ornix" + std::to_string(s.number - kOrnixBase);
  const unsigned kind = (s.flags >> 2) & 7;
  const PlotPenRow* e = Entry(row);
  // Stands in when there is no pen row: pens and mark show blank and the width shows "OFF".
  const PlotPenRow none{};
  const PlotPenRow& pens = e ? *e : none;
  // Codes without a name (a shape above 8, a kind above 3, a width flag from
  // a file other than 0 and 1) show as empty.
  return {number,
          Mm(s.outX),
          Mm(s.outY),
          Mm(s.inX),
          Mm(s.inY),
          s.shape >= 0 && s.shape <= 8 ? kShapes[s.shape] : "",
          kUses[s.flags & 3],
          kind <= 3 ? kKinds[kind] : "",
          Number(pens.linePen),
          Number(pens.flashPen),
          Number(pens.mark),
          pens.widthFlag == 0 ? "OFF" : pens.widthFlag == 1 ? "ON" : ""};
}

int PlotPensModel::PenCount() const { return host_.Pens() ? host_.Pens()->pens : 0; }

void PlotPensModel::SetPenCount(int pens) {
  if (host_.Pens()) host_.Pens()->pens = static_cast<int16_t>(pens);
}

bool PlotPensModel::EnterPenCount(plat::Hwnd owner) {
  int32_t v = 0;
  // Without a pen table the test ends before the keyboard box opens; a result other than 1 leaves
  // the count as it was.
  if (!host_.Pens() || QuilletInteger(owner, &v, 1, 999, 1, 0) != 1) return false;
  SetPenCount(v);
  return true;
}

// A null 'lines' means every size row, whereas an empty vector changes nothing.
bool PlotPensModel::ApplyPen(bool flash, int pen, const std::vector<int>* lines) {
  std::vector<int> rows;
  if (lines) {
    for (int i : *lines) rows.push_back(i + 1);
  } else {
    for (int r = 1; r <= Rows(); ++r) rows.push_back(r);
  }
  bool changed = false;
  for (int r : rows) {
    PlotPenRow* e = Entry(r);
    if (!e || r < 1 || !(flash ? TakesFlash(Use(r)) : TakesLine(Use(r)))) continue;
    // The pen goes into both the dialog's pen table and the record's size row, so the two agree
    // for the shown file.
    PlotSizeRow& s = host_.Record()->sizeTbl->rows[r];
    (flash ? e->flashPen : e->linePen) = pen;
    (flash ? s.flashPen : s.linePen) = pen;
    changed = true;
  }
  return changed;
}

bool PlotPensModel::ToggleWidth(const std::vector<int>& lines) {
  bool changed = false;
  for (int i : lines) {
    PlotPenRow* e = Entry(i + 1);
    if (!e || i < 0 || e->linePen == 0) continue;
    e->widthFlag = e->widthFlag == 0 ? 1 : 0;
    changed = true;
  }
  return changed;
}

bool PlotPensModel::PressMark(int k, int tab, const std::vector<int>& lines) {
  const int mark = MarkOf(k, tab);
  if (mark >= kPlotMarks) return false;
  bool changed = false;
  for (int i : lines) {
    PlotPenRow* e = Entry(i + 1);
    if (!e || i < 0 || Use(i + 1) == 0) continue;
    e->mark = static_cast<int16_t>(mark);
    changed = true;
  }
  return changed;
}

int PlotPensModel::PreviewMark(const std::vector<int>& lines) const {
  const int row = lines.empty() ? 0 : *std::min_element(lines.begin(), lines.end()) + 1;
  const PlotPenRow* e = Entry(row);
  return e ? e->mark : -1;
}

}  // namespace zev
