// The placed parts as rows, shared by the placed-parts list and the parts
// list output, and the placed-parts list's model. Every sort is stable, so
// rows of equal names keep the order they had; the view and its lines are
// rebuilt after each change.
#include "editor/parts/placed_parts_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/editops/edit_batch_part.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_zoom_area.h"
#include "platform/sjis.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"

namespace {

// Copies at most n - 1 bytes of a field of 'room' bytes, trailing blanks cut.
void CopyCut(char* out, size_t n, const char* field, size_t room) {
  // The field may fill its whole room without a terminator, so the length is bounded by strnlen
  // rather than strlen.
  size_t len = strnlen(field, room);
  // The cut to n - 1 comes before the blanks are trimmed, so blanks left at the end by the cut go
  // too.
  len = std::min(len, n - 1);
  while (len > 0 && field[len - 1] == ' ') --len;
  std::memcpy(out, field, len);
  out[len] = '\0';
}

}  // namespace

// Copies the part's values out of its page, so the row stays usable on its own; later edits find
// the page again by elementNo.
PartListRow PartList_RowOf(DataPH* page, int32_t rowNo) {
  const SymbolRec& s = *PdpRecords<SymbolRec>(page);
  PartListRow r{};
  r.rowNo = rowNo;
  // Bounded by both the source field and the row's own array less one; the zeroed row supplies the
  // terminator. Unlike the two names below, trailing blanks stay.
  const size_t assign = strnlen(s.assignName, std::min(sizeof r.assignName - 1, sizeof s.assignName));
  std::memcpy(r.assignName, s.assignName, assign);
  CopyCut(r.partName, sizeof r.partName, s.partName, sizeof s.partName);
  if (DataPH* shape = PDP_GetSymUseShapeData(page)) {
    const ShapeRec& sh = *PdpRecords<ShapeRec>(shape);
    CopyCut(r.shapeName, sizeof r.shapeName, sh.name, sizeof sh.name);
  }
  r.x = s.x, r.y = s.y;
  r.placement = int32_t(s.placement);
  r.status = int32_t(s.head);
  r.elementNo = s.elementNo;
  r.side = s.side;
  return r;
}

// Walks the symbol pages twice: the first pass counts them to reserve room, the second fills in
// the rows. The count includes pages the second pass skips, so it is an upper bound.
void PartList_GatherAll(std::vector<PartListRow>* rows) {
  rows->clear();
  size_t n = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) ++n;
  rows->reserve(n);
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    if (PdpRecords<SymbolRec>(p)->head & 0x80000000u) continue;
    // Numbered by the rows already taken, not by pages passed, so skipped pages leave no gaps in
    // rowNo.
    rows->push_back(PartList_RowOf(p, int32_t(rows->size())));
  }
}

// The mirror bit swaps the answer: a normal part gives 1, mirrored 2, while a reversed part gives
// 2, mirrored 1.
int PartList_Side(int32_t side, int32_t placement) {
  const bool mirrored = (placement & 1) != 0;
  if (side == kSideNormal) return mirrored ? 2 : 1;
  if (side == kSideReversed) return mirrored ? 1 : 2;
  return 0;
}

namespace {

constexpr size_t kCompared = 25;  // characters of a name the sorts compare

// Upper-cases ASCII letters only. The trail byte of a Shift-JIS character can have the value of a
// lower-case letter, so it is stepped over; changing it would turn the character into another one.
std::string Upper(const char* s) {
  std::string u(s);
  for (size_t i = 0; i < u.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(u[i]);
    if (plat::SjisIsLeadByte(c)) {
      ++i;
      continue;
    }
    if (c >= 'a' && c <= 'z') u[i] = char(c - 'a' + 'A');
  }
  return u;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits from 'at' on, without leading zeros, for a comparison by value.
std::string_view Number(const std::string& s, size_t at) {
  size_t end = at;
  while (end < s.size() && IsDigit(s[end])) ++end;
  while (at + 1 < end && s[at] == '0') ++at;
  // One digit is kept even when all are zeros: "007" gives "7" and "000" gives "0". The view
  // points into s, which must outlive it.
  return std::string_view(s).substr(at, end - at);
}

// Without leading zeros the longer number is the larger, so "9" comes before "10" by length, and
// equal lengths compare as text. No integer is formed, so a long run of digits cannot overflow.
bool NumberLess(std::string_view a, std::string_view b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Row indexes by upper-cased name on its first characters, empty names first.
template <typename Name>
std::vector<std::pair<std::string, uint32_t>> ByName(const std::vector<PartListRow>& rows, Name name) {
  std::vector<std::pair<std::string, uint32_t>> keyed;
  keyed.reserve(rows.size());
  // The second value is the row's index in rows before sorting; WriteBack reads it as the place to
  // fetch from.
  for (size_t i = 0; i < rows.size(); ++i) keyed.push_back({Upper(name(rows[i])), uint32_t(i)});
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first.empty() || b.first.empty()) return a.first.empty() && !b.first.empty();
    // Names that agree in their first kCompared bytes count as equal and keep their earlier order.
    return a.first.compare(0, kCompared, b.first, 0, kCompared) < 0;
  });
  return keyed;
}

// The rows in the new order, moved in place (the list can be large); each
// position keeps its order value and key.
void WriteBack(std::vector<PartListRow>& rows, const std::vector<std::pair<std::string, uint32_t>>& keyed) {
  // Position i has to receive the row at keyed[i].second. Following each cycle of that permutation
  // needs only one spare row. With sources 2, 0, 1: row 0 is saved, row 2 moves to 0, row 1 to 2,
  // and the saved row goes to 1. The indexes must be a true permutation of the rows, or a cycle
  // would not close.
  const size_t n = rows.size();
  std::vector<int32_t> order(n);
  bool keys = false;
  for (size_t i = 0; i < n; ++i) order[i] = rows[i].rowNo, keys = keys || rows[i].sortKey[0];
  // The full copy is made only when some row has a sort key, since the keys must be put back by
  // position after the rows have moved.
  std::vector<PartListRow> kept = keys ? rows : std::vector<PartListRow>{};
  std::vector<bool> done(n);
  for (size_t i = 0; i < n; ++i) {
    if (done[i] || keyed[i].second == i) continue;
    // Saved first because the cycle overwrites position i at once; it fills the last place of the
    // cycle.
    const PartListRow first = rows[i];
    for (size_t j = i;;) {
      done[j] = true;
      const size_t from = keyed[j].second;
      if (from == i) {
        rows[j] = first;
        break;
      }
      rows[j] = rows[from];
      j = from;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    rows[i].rowNo = order[i];
    if (keys) std::memcpy(rows[i].sortKey, kept[i].sortKey, sizeof rows[i].sortKey);
  }
}

bool Live(const SymbolRec& s) { return !(s.head & 0x80000000u); }

// A scan over all symbol pages, so each call costs the size of the design. Null means that no live
// part has the number any more.
DataPH* LivePart(int32_t elementNo) {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    const SymbolRec& s = *PdpRecords<SymbolRec>(p);
    if (Live(s) && s.elementNo == elementNo) return p;
  }
  return nullptr;
}


}  // namespace

// One object for the whole run, so a model built later starts with the filter, sort mode and
// position left by the one before.
PlacedPartsMemory& PlacedParts_Memory() {
  static PlacedPartsMemory memory;
  return memory;
}

std::string PlacedParts_Line(const PartListRow& row) {
  const bool mirrored = (row.placement & 1) != 0;
  std::string place, side;
  switch (row.side) {
    // The mirror bit swaps the two side texts, and kSideReversed swaps them back, the same rule as
    // in PartList_Side.
    case kSideNormal: place = "　　--　", side = mirrored ? "　半" : "　部"; break;
    case kSideReversed: place = "　　逆　", side = mirrored ? "　部" : "　半"; break;
    case kSideMark: place = "　マーク", side = "　　　"; break;
    default: break;
  }
  char line[260];
  // Widths count bytes, hence the conversion to Shift-JIS first, where a full-width character
  // takes two. The three placement texts are eight bytes each, so they overrun their width of 6
  // equally and the columns still line up.
  std::snprintf(line, sizeof line - 1, "%-19s%-32s%-3d%6s%6s", row.assignName, row.shapeName, int(row.placement & 1),
                plat::ToSjis(place).c_str(), plat::ToSjis(side).c_str());
  // The sign must stay the last character: the window reads the lock state from it and cuts it off
  // before drawing.
  return std::string(line) + ((uint32_t(row.status) & kPartLocked) ? "+" : "-");
}

// Plain text order without the number step of the assign sort, so "R10" comes before "R2" here.
void PlacedParts_SortBySymbol(std::vector<PartListRow>& rows) {
  WriteBack(rows, ByName(rows, [](const PartListRow& r) { return r.shapeName; }));
}

void PlacedParts_SortByAssign(std::vector<PartListRow>& rows) {
  // The text sort has to come first: it brings names with the same prefix and a following digit
  // next to each other, which the run search below depends on.
  auto keyed = ByName(rows, [](const PartListRow& r) { return r.assignName; });
  // Runs of names sharing the text before their first digit go by the number
  // after it (names beginning with a digit share the empty text); names
  // without a digit stay where they are.
  size_t i = 0;
  while (i < keyed.size() && keyed[i].first.empty()) ++i;
  while (i < keyed.size()) {
    // A byte search is enough here, as no Shift-JIS trail byte has the value of a digit.
    const size_t digit = keyed[i].first.find_first_of("0123456789");
    if (digit == std::string::npos) {
      ++i;
      continue;
    }
    const std::string prefix = keyed[i].first.substr(0, digit);
    size_t end = i + 1;
    // A name joins the run only if its first digit stands at the same place after the same prefix.
    while (end < keyed.size() && keyed[end].first.size() > digit && IsDigit(keyed[end].first[digit]) &&
           keyed[end].first.compare(0, digit, prefix) == 0 &&
           keyed[end].first.find_first_of("0123456789") == digit)
      ++end;
    // Turns R1, R10, R2 into R1, R2, R10. Equal numbers, such as R1A and R1B, keep the text order
    // from the first sort.
    std::stable_sort(keyed.begin() + long(i), keyed.begin() + long(end), [digit](const auto& a, const auto& b) {
      return NumberLess(Number(a.first, digit), Number(b.first, digit));
    });
    i = end;
  }
  WriteBack(rows, keyed);
}

// Keeps the pointer to the full list, which must outlive the model. The order matters: lines are
// made from the view after sorting, because a line's index is also its row's index in view_.
PlacedPartsModel::PlacedPartsModel(std::vector<PartListRow>* all) : all_(all) {
  PlacedPartsMemory& m = PlacedParts_Memory();
  Build(m.filter);
  if (!view_.empty()) Sort();
  Refill("");
  if (!view_.empty()) current_ = m.remember ? std::clamp(m.position, 0, int(view_.size()) - 1) : 0;
}

// Fills the view with copies in the full list's order, so Edit has to update both lists.
void PlacedPartsModel::Build(int filter) {
  view_.clear();
  auto take = [this](auto keep) {
    for (const PartListRow& r : *all_)
      if (keep(r)) view_.push_back(r);
  };
  // The letter ids run from 1015 for 'A' to 1040 for 'Z'; subtracting 950 gives the letter back.
  if (filter >= 950 + 'A' && filter <= 950 + 'Z') {
    const char upper = char(filter - 950), lower = char(upper - 'A' + 'a');
    // Two passes put all names with the capital letter before those with the small one until a
    // sort rearranges them.
    take([upper](const PartListRow& r) { return r.assignName[0] == upper; });
    take([lower](const PartListRow& r) { return r.assignName[0] == lower; });
  } else if (filter == kPartsFilterDigits) {
    take([](const PartListRow& r) { return IsDigit(r.assignName[0]); });
  } else if (filter == kPartsFilterSigns) {
    take([](const PartListRow& r) {
      const char c = r.assignName[0];
      // An empty name begins with the terminator and so counts as a sign, as do names starting
      // with a double-byte character.
      return !IsDigit(c) && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z');
    });
  } else if (filter == kPartsFilterLocked) {
    take([](const PartListRow& r) { return (uint32_t(r.status) & kPartLocked) != 0; });
  } else {
    // Every other id keeps all rows, including 0, the filter's starting value.
    take([](const PartListRow&) { return true; });
  }
}

// Input order does nothing here, so it holds only right after Build has refilled the view.
void PlacedPartsModel::Sort() {
  const int mode = PlacedParts_Memory().sortMode;
  if (mode == kPartsSortAssign) PlacedParts_SortByAssign(view_);
  if (mode == kPartsSortSymbol) PlacedParts_SortBySymbol(view_);
}

// Matches the line by its full text, and the last of several equal lines wins. Without a match the
// old position stays, clamped to the view. When the position is not remembered, the first line
// becomes current whatever was found.
void PlacedPartsModel::Refill(const std::string& reselect) {
  PlacedPartsMemory& m = PlacedParts_Memory();
  lines_.clear();
  lines_.reserve(view_.size());
  for (const PartListRow& r : view_) lines_.push_back(PlacedParts_Line(r));
  if (!reselect.empty())
    for (size_t i = 0; i < lines_.size(); ++i)
      if (lines_[i] == reselect) m.position = int(i);
  if (view_.empty()) {
    current_ = -1;
    return;
  }
  m.position = std::clamp(m.position, 0, int(view_.size()) - 1);
  if (!m.remember) m.position = 0;
  current_ = m.position;
}

void PlacedPartsModel::SetCurrent(int line) {
  current_ = line >= 0 && size_t(line) < view_.size() ? line : -1;
  PlacedParts_Memory().position = PlacedParts_Memory().remember && current_ >= 0 ? current_ : 0;
}

void PlacedPartsModel::Filter(int id) {
  PlacedPartsMemory& m = PlacedParts_Memory();
  // Taken before Refill replaces lines_, as the line's index means nothing in the new view.
  const std::string was = current_ >= 0 ? lines_[size_t(current_)] : "";
  // These two buttons also change the sort mode; the other filters keep the mode in force.
  if (id == kPartsFilterAll) m.sortMode = kPartsSortAssign;
  if (id == kPartsFilterInputOrder) m.sortMode = kPartsSortInput;
  m.filter = id;
  Build(id);
  Sort();
  Refill(was);
}

void PlacedPartsModel::Header(int id) {
  // The window connects all its header buttons here; those without a sort end at this line.
  if (id != 1745 && id != 1746) return;
  const std::string was = current_ >= 0 ? lines_[size_t(current_)] : "";
  PlacedParts_Memory().sortMode = id == 1745 ? kPartsSortAssign : kPartsSortSymbol;
  // Sorts the view as it stands, so the filter stays and rows with equal names keep the order of
  // the previous sort.
  Sort();
  Refill(was);
}

template <typename Fn>
void PlacedPartsModel::Edit(const std::vector<int>& selected, Fn change) {
  if (selected.empty()) return;
  PlacedPartsMemory& m = PlacedParts_Memory();
  // Set before Refill, which makes this line current again; selected is expected in ascending
  // order, so this is the topmost one.
  m.position = m.remember ? selected.front() : 0;
  // The flags change nothing drawn: a batch without a view, which tells
  // each part updated once.
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  EditBatch batch;
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    if (*it < 0 || size_t(*it) >= view_.size()) continue;
    PartListRow& row = view_[size_t(*it)];
    change(row);
    // The full list gets the change too, or the next Build would bring back the old state. The
    // view is not filtered again, so a part just unlocked stays visible under the locked filter.
    for (PartListRow& r : *all_)
      if (r.elementNo == row.elementNo) r.status = row.status, r.side = row.side;
    // The page goes to Follow before its record is written, and the record stays as it was when
    // Follow refuses.
    if (DataPH* p = LivePart(row.elementNo); p && batch.Kind<PartEditKind>().Follow(ctx, p)) {
      SymbolRec& s = *PdpRecords<SymbolRec>(p);
      s.head = uint32_t(row.status);
      s.side = int16_t(row.side);
    }
  }
  if (ctx) {
    batch.Commit(ctx);
    DDM_Close(ctx);
  }
  // No text is passed for reselection, since the edit may have altered the line itself, for
  // example its final '-' to '+'.
  Refill("");
}

void PlacedPartsModel::Lock(const std::vector<int>& selected, bool on) {
  Edit(selected, [on](PartListRow& r) {
    r.status = int32_t(on ? uint32_t(r.status) | kPartLocked : uint32_t(r.status) & ~kPartLocked);
  });
}

void PlacedPartsModel::Mark(const std::vector<int>& selected, int16_t side) {
  Edit(selected, [side](PartListRow& r) { r.side = side; });
}

bool PlacedPartsModel::AssignOf(std::string* out) const {
  if (current_ < 0) return false;
  *out = view_[size_t(current_)].assignName;
  return true;
}

bool PlacedPartsModel::SymbolOf(std::string* out) const {
  if (current_ < 0) return false;
  *out = view_[size_t(current_)].shapeName;
  return true;
}

bool PlacedPartsModel::Pan(double margin) const {
  if (current_ < 0) return false;
  // The row is only a copy, so the part is looked up again; it may have gone since the rows were
  // gathered.
  DataPH* p = LivePart(view_[size_t(current_)].elementNo);
  if (!p) return false;
  SymbolRec& s = *PdpRecords<SymbolRec>(p);
  // The bit is set only for the length of the zoom; a return added between here and the clearing
  // below would leave it on the part.
  s.head |= kPdpHeld;
  const int32_t at[2] = {s.x, s.y};
  int32_t lo[2], hi[2];
  VIEW_CenteredBounds(at, s.body, lo, hi);
  ViewZoomToArea(lo[0], lo[1], hi[0], hi[1], margin);
  s.head &= ~kPdpHeld;
  return true;
}

void PlacedPartsModel::Close() {
  if (!PlacedParts_Memory().remember) PlacedParts_Memory().position = 0;
}
