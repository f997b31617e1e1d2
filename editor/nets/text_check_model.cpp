// The assign text check's work on the design, run by its panel on the UI
// thread while the command waits (the waiting command's locks count as
// held by it). Parts are walked in page order, texts in page and record
// order, so the lists come out in the design's order; the texts of the
// level are read once and found by their string, so a check takes time in
// proportion to the parts and texts, not to their product.
//
// NOTES ON THE DESIGN
// (1) The tallies and lists have fixed room (36,000 rotations, 1,000
//     entries per list); what goes past it is left out and flagged, so the
//     panel can say so.
// (2) The marker level is kept in the environment word at byte 3204.
// (3) Markers are deleted and drawn as runs over the design (the edit
//     batch's run kind): the core calls tell each record, the run closes
//     with the members' redraw request and, when its result is final, one
//     repaint of the whole view. A check is not taken back.
#include "editor/nets/text_check_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "core/base/font/font.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/text_checks.h"
#include "core/editops/design_run_kind.h"
#include "core/editops/fig_level_clear.h"
#include "core/base/view/view_port.h"
#include "core/db/parts/part_records.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_kinds.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/text_kind_marks.h"
#include "platform/sjis.h"

namespace {

std::string TextString(const TextRec& t) {
  char bytes[2 * kTextMaxCodes + 1];
  const int n = Short2Char(bytes, t.codes, std::clamp<int>(t.count, 0, kTextMaxCodes));
  return std::string(bytes, size_t(n));
}

std::string AssignOf(const SymbolRec& s) {
  char name[kSymAssignBytes + 1] = {};
  std::memcpy(name, s.assignName, kSymAssignBytes);
  Moji_spacecut(name);
  return name;
}

bool Mirrored(uint32_t flags) { return (flags & 1u) != 0; }
bool OfSide(const SymbolRec& s, int side) { return Mirrored(s.placement) == (side == 1); }

// fn(part) for every live part, in page order.
template <typename Fn>
void ForEachPart(Fn fn) {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    const SymbolRec* s = PdpSymRecord(p);
    if (s && !(s->head & kPdpDeleted)) fn(*s);
  }
}

// fn(text) for every live text on the level until it answers false.
template <typename Fn>
void ForEachText(int16_t level, Fn fn) {
  by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t l, TextRec& t) {
    if (l != level || (t.status & kTextDeleted)) return true;
    return fn(t);
  });
}

// The live texts of a level in page and record order, found by string.
struct LevelText {
  uint32_t flags;
  FmtXY origin;
};
struct LevelTexts {
  std::vector<LevelText> all;
  std::unordered_map<std::string, std::vector<size_t>> byString;
  explicit LevelTexts(int16_t level) {
    ForEachText(level, [&](const TextRec& t) {
      byString[TextString(t)].push_back(all.size());
      all.push_back({t.flags, {t.x, t.y}});
      return true;
    });
  }
  const std::vector<size_t>* Named(const std::string& s) const {
    auto it = byString.find(s);
    return it == byString.end() ? nullptr : &it->second;
  }
};

std::string Entry(const std::string& s) { return s.substr(0, kTextCheckEntryBytes - 1); }

bool Add(std::vector<std::string>& list, const std::string& s, bool& full) {
  if (list.size() >= kTextCheckListRows) return full = true, false;
  list.push_back(Entry(s));
  return true;
}

// Ends a marker run: the members asked to redraw, the whole view drawn again
// when 'repaint'.
void EndRun(DDMContext* ctx, bool repaint) {
  EditBatch batch(repaint ? VPT_DefaultWindow() : nullptr);
  batch.Kind<DesignRunKind>().Ran(true);
  batch.RepaintWhole();
  batch.Commit(ctx);
}

// 0 when the user keeps the marker level's lines; 1 when it held none or
// they were deleted (a run ended, repainted when 'repaint').
int DeleteMarkers(DDMContext* ctx, int16_t marker, plat::Hwnd owner, bool repaint) {
  bool any = false;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t l, QNFigRec& r) {
    any = l == marker && !(r.status & kFigDeleted);
    return !any;
  });
  if (!any) return 1;
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  const char* name = levels ? TLV_Get_LevelName(levels, marker) : nullptr;
  char text[256];
  std::snprintf(text, sizeof text, "「レベル%d %s」のマーカー及びすべての図形線を削除します。\nよろしいですか？", marker,
                plat::FromSjis(name ? name : "").c_str());
  if (plat::MessageBox(owner, text, "アサイン文字検査", plat::MB_OKCANCEL) != plat::IDOK) return 0;
  FigLevel_DeleteLines(marker);
  EndRun(ctx, repaint);
  return 1;
}

}  // namespace

TextCheckCounts TextCheckCount(int16_t level, int side) {
  TextCheckCounts c;
  std::unordered_map<int32_t, size_t> at;  // rotation -> its pair
  ForEachText(level, [&](const TextRec& t) {
    if (Mirrored(t.flags) != (side == 1)) ++c.mirrored;
    else ++c.unmirrored;
    const int32_t rot = static_cast<int32_t>(t.flags) >> 8;
    if (auto it = at.find(rot); it != at.end()) {
      ++c.angles[it->second].second;
    } else if (c.angles.size() < kTextCheckAngles) {
      at.emplace(rot, c.angles.size());
      c.angles.push_back({rot, 1});
    } else {
      c.full = true;
    }
    return true;
  });
  return c;
}

std::vector<std::string> TextCheckAngleLines(const TextCheckCounts& counts) {
  std::vector<std::string> out;
  for (const auto& [rot, n] : counts.angles) {
    char line[48];
    std::snprintf(line, sizeof line, "%7.1lf:%7ld", rot / 1000.0, static_cast<long>(n));
    out.push_back(line);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TextCheckLists TextCheckAssignLists(int16_t level, int side) {
  TextCheckLists lists;
  const LevelTexts texts(level);
  ForEachPart([&](const SymbolRec& s) {
    if (!OfSide(s, side)) return;
    const std::string a = AssignOf(s);
    const std::vector<size_t>* same = texts.Named(a);
    const size_t n = same ? same->size() : 0;
    for (size_t k = 0; k < n; ++k)
      if (Mirrored(texts.all[(*same)[k]].flags) != (side == 1)) Add(lists.mismatch, a, lists.full);
    if (n == 0 && !a.empty()) Add(lists.missing, a, lists.full);
    for (size_t k = 0; n >= 2 && k < n; ++k) Add(lists.duplicate, a, lists.full);
  });
  return lists;
}

std::vector<std::string> TextCheckSorted(std::vector<std::string> lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    return std::strncmp(a.c_str(), b.c_str(), kTextCheckEntryBytes) < 0;
  });
  return lines;
}

int TextCheckMarkersDelete(DDMContext* ctx, int16_t marker, plat::Hwnd owner) {
  return DeleteMarkers(ctx, marker, owner, true);
}

int TextCheckMarkers(DDMContext* ctx, int16_t level, int16_t marker, int side, int32_t lineNo, plat::Hwnd owner) {
  if (!DeleteMarkers(ctx, marker, owner, false)) return 0;
  // The lines to draw first: inserting may move the pages being walked.
  std::vector<std::pair<FmtXY, FmtXY>> lines;
  const LevelTexts texts(level);
  ForEachPart([&](const SymbolRec& s) {
    if (!OfSide(s, side)) return;
    if (const std::vector<size_t>* same = texts.Named(AssignOf(s))) {
      const LevelText& t = texts.all[same->front()];
      lines.push_back({{s.x, s.y}, t.origin});
    }
  });
  for (const auto& [from, to] : lines) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, lineNo, -1, -1, -1, from.x, from.y, to.x, to.y);
    DataPH* page = nullptr;
    PDL_InsertNewData(marker, &r, &page);
  }
  EndRun(ctx, true);
  return 1;
}

bool TextCheckFindPart(const std::string& name, TextCheckJump* out) {
  char want[kTextCheckEntryBytes + 1] = {};
  std::strncpy(want, name.c_str(), kTextCheckEntryBytes);
  Moji_spacecut(want);
  bool found = false;
  ForEachPart([&](const SymbolRec& s) {
    if (found || plat::SjisCompareNoCase(AssignOf(s).c_str(), want) != 0) return;
    found = true;
    // Corners 1 and 3 of the outline (x, y pairs from the first).
    const int32_t* b = s.body;
    *out = TextCheckJump{{b[0], b[5], b[4], b[1]}, {s.x, s.y}};
  });
  return found;
}

bool TextCheckFindText(int16_t level, const std::string& name, int k, TextCheckJump* out) {
  bool found = false;
  ForEachText(level, [&](const TextRec& t) {
    if (TextString(t) != name || k-- > 0) return true;
    // The origin's corner and the opposite one.
    *out = TextCheckJump{{t.corner[1].x, t.corner[2].y, t.corner[2].x, t.corner[1].y}, {t.x, t.y}};
    found = true;
    return false;
  });
  return found;
}

std::vector<std::pair<int16_t, std::string>> TextCheckMarkerLevels(DataPH* levels) {
  std::vector<std::pair<int16_t, std::string>> out;
  const int32_t n = levels ? TLV_Get_Level_UseNum(levels) : 0;
  for (int16_t k = 1; k <= n; ++k) {
    const uint32_t type = TLV_GetLevCode_DatType(levels, k);
    if (type != 0 && type != 1 && type != 11) continue;
    const char* name = TLV_Get_LevelName(levels, k);
    out.push_back({k, name ? name : ""});
  }
  return out;
}

int32_t TextCheck_MarkerLevel(const EnvironTable* env) { return env ? env->textCheckMarkerLevel : 0; }
void TextCheck_SetMarkerLevel(EnvironTable* env, int32_t level) {
  if (env) env->textCheckMarkerLevel = level;
}
