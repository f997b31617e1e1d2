// The assign text check's panel procedure. It works on the design on the UI
// thread while the text check command waits in its request; a jump is its
// only answer to the command.
//
// NOTES ON THE DESIGN
// (1) The lists keep their entries in Shift-JIS beside what the controls
//     show, so a jump finds its part or text by the entry's own bytes.
// (2) Without a level that can take markers, the marker switch and the
//     marker-level list stay disabled and no markers are drawn.
// (3) A jump to a part or text that has gone beeps and answers nothing.
// (4) The view is drawn again by the marker runs alone: a check or switch
//     that changed no marker leaves it as it is.
#include "editor/nets/text_check_panel.h"

#include <cstdio>

#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/nets/text_check_model.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_jump.h"
#include "platform/sjis.h"

namespace {

// Both window pointers stay null until TextCheck_SetWindows is called, so Run tests each before
// use: without the mismatch window its list is skipped, and without the side window a level that
// needs the question counts as cancelled.
TextCheckMismatchWindow g_mismatch = nullptr;
TextCheckSideWindow g_side = nullptr;

// Module state of the check: the side and the marker line number last used.
int g_sideNow = 0;
int32_t g_lineNo = 1;
// The answer's data: read by the command after the answer.
FmtXY g_jump{};

constexpr char kJumpHint[] = "ｱｻｲﾝｴﾗｰﾘｽﾄｸﾘｯｸで部品へｼﾞｬﾝﾌﾟします";
constexpr char kCut[] = "検査結果が多すぎるため、一部を表示していません";

// Converts entry by entry without dropping or reordering, so row i of a control is still entry i
// of the Shift-JIS list. Jump depends on that match.
std::vector<std::string> Utf8(const std::vector<std::string>& sjis) {
  std::vector<std::string> out;
  for (const std::string& s : sjis) out.push_back(plat::FromSjis(s));
  return out;
}
std::vector<bool> None(size_t n) { return std::vector<bool>(n, false); }
// An index outside the rows marks nothing, so callers may pass -1 or a row of an empty list.
// Only(3, 1) gives false, true, false.
std::vector<bool> Only(size_t n, int at) {
  std::vector<bool> v(n, false);
  if (at >= 0 && size_t(at) < n) v[size_t(at)] = true;
  return v;
}
// The first marked row, or -1 when none is; callers test for the -1 before they index.
int Selected(const PanelControls& c, int id) {
  const std::vector<bool> sel = c.ListSelection(id);
  for (size_t i = 0; i < sel.size(); ++i)
    if (sel[i]) return int(i);
  return -1;
}
// The literals of this file are UTF-8, while the status line is handed Shift-JIS.
void Status(const char* utf8) { SHELL_Port().SetStatusText(plat::ToSjis(utf8).c_str()); }

// Holds the work design open for one scope: the destructor closes what the initialiser opened.
// Keep it a local and do not copy it, since every copy would close the same context. Without a
// work store ctx is null and Levels() gives null, which the callers check.
struct Design {
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  ~Design() {
    if (ctx) DDM_Close(ctx);
  }
  DataPH* Levels() const { return ctx ? DDM_Open_LevelTable(ctx) : nullptr; }
};

// Shown fills the controls, Run computes the results for a chosen level, and Jump, Sort and
// MarkerSwitch work on what Run left behind. Rows are turned back into levels or names through the
// member vectors, so a control's list and its vector must be changed together.
class TextCheckPanel : public PanelProc {
 public:
  void Create(PanelControls& c) override {
    Design d;
    markerLevels_ = TextCheckMarkerLevels(d.Levels());
    ClearCounts(c);
    c.SetCheck(kTxChkMarkers, true);
    c.SetCheck(kTxChkSort, false);
    marker_ = TextCheck_MarkerLevel(ENV_Of(DDM_SessionContext()));
  }

  void Shown(PanelControls& c, bool on) override {
    // Hiding needs no work, as everything below is rebuilt from the design's tables at the next
    // show.
    if (!on) return;
    Design d;
    DataPH* levels = d.Levels();
    levels_.clear();
    std::vector<std::string> names;
    const int32_t n = levels ? TLV_Get_Level_UseNum(levels) : 0;
    for (int16_t k = 1; k <= n; ++k) {
      const char* name = TLV_Get_LevelName(levels, k);
      levels_.push_back(k);
      names.push_back(plat::FromSjis(name ? name : ""));
    }
    // The first level is marked, but the check is not run here: the counts and lists stay empty
    // until a level is chosen.
    c.SetList(kTxChkLevel, names, Only(names.size(), 0));
    markerLevels_ = TextCheckMarkerLevels(levels);
    std::vector<std::string> markers;
    // Stays 0 when the kept marker level is no longer among the possible ones, so the first of
    // them is marked instead and marker_ follows it below. The environment is not written until
    // TakeMarkerLevel runs.
    int markerAt = 0;
    for (size_t i = 0; i < markerLevels_.size(); ++i) {
      markers.push_back(std::to_string(markerLevels_[i].first) + " " + plat::FromSjis(markerLevels_[i].second));
      if (markerLevels_[i].first == marker_) markerAt = int(i);
    }
    c.SetList(kTxChkMarkerLevel, markers, Only(markers.size(), markerAt));
    if (!markerLevels_.empty()) marker_ = markerLevels_[size_t(markerAt)].first;
    void* lt = d.ctx ? DDM_Open_LineLineTable(d.ctx) : nullptr;
    std::vector<std::string> lines;
    // A null line table ends the loop at once and leaves the list empty. Widths are stored in
    // design units and shown in millimetres.
    for (int32_t k = 1; lt && k <= TLL_Get_ZLinTbl_DispNum(lt); ++k) {
      char line[48];
      std::snprintf(line, sizeof line, "%3ld  %2.3lf", static_cast<long>(k), TLL_Get_ZLinWidth(d.ctx, lt, k) / kUnitsPerMm);
      lines.push_back(line);
    }
    c.SetList(kTxChkMarkerLine, lines, Only(lines.size(), g_lineNo - 1));
    ClearCounts(c);
    ClearLists(c);
    const bool markersPossible = !markerLevels_.empty();
    c.SetCheck(kTxChkMarkers, markersPossible);
    c.Enable(kTxChkMarkers, markersPossible);
    c.Enable(kTxChkMarkerLevel, markersPossible);
    c.SetCheck(kTxChkSort, false);
  }

  void Command(PanelControls& c, int id, int code) override {
    if (id == kTxChkLevel && code == kPanelSelChanged) return Run(c);
    if ((id == kTxChkMissing || id == kTxChkDuplicate) && code == kPanelSelChanged) return Jump(c, id);
    if (id == kTxChkSort && code == kPanelClicked) return Sort(c);
    if (id == kTxChkMarkers && code == kPanelClicked) return MarkerSwitch(c);
    if (id == kTxChkMarkerLevel && code == kPanelSelChanged) {
      TakeMarkerLevel(c);
      return;
    }
    if (id == kTxChkMarkerLine && code == kPanelSelChanged) {
      const int at = Selected(c, kTxChkMarkerLine);
      if (at >= 0) g_lineNo = at + 1;
    }
  }

 private:
  void ClearCounts(PanelControls& c) {
    c.SetText(kTxChkUnmirrored, "");
    c.SetText(kTxChkMirrored, "");
    c.SetList(kTxChkAngles, {}, {});
  }
  void ClearLists(PanelControls& c) {
    // The saved copies go too, so that switching the sort off cannot bring back entries of an
    // earlier check.
    missing_.clear(), duplicate_.clear(), savedMissing_.clear(), savedDuplicate_.clear();
    c.SetList(kTxChkMissing, {}, {});
    c.SetList(kTxChkDuplicate, {}, {});
  }
  void ShowLists(PanelControls& c) {
    c.SetList(kTxChkMissing, Utf8(missing_), None(missing_.size()));
    c.SetList(kTxChkDuplicate, Utf8(duplicate_), None(duplicate_.size()));
  }
  // Gives 0 when no row is marked; level numbers start at 1, so callers take 0 as no level.
  int16_t Level(const PanelControls& c) const {
    const int at = Selected(c, kTxChkLevel);
    return at >= 0 && size_t(at) < levels_.size() ? levels_[size_t(at)] : int16_t{0};
  }
  // Without a valid row it returns false and leaves both marker_ and the environment's value
  // unchanged.
  bool TakeMarkerLevel(const PanelControls& c) {
    const int at = Selected(c, kTxChkMarkerLevel);
    if (at < 0 || size_t(at) >= markerLevels_.size()) return false;
    marker_ = markerLevels_[size_t(at)].first;
    TextCheck_SetMarkerLevel(ENV_Of(DDM_SessionContext()), marker_);
    return true;
  }
  bool MarkersOn(const PanelControls& c) const { return c.Checked(kTxChkMarkers) && !markerLevels_.empty(); }

  void Run(PanelControls& c) {
    // Comes first so that the markers drawn at the end go on the level the list shows now.
    TakeMarkerLevel(c);
    const int16_t level = Level(c);
    if (level <= 0) return;
    Design d;
    DataPH* levels = d.Levels();
    // Bits 4 to 7 of the level code hold the type: 0x25 gives 2, which is side 1, the mirrored
    // parts. Type 1 is side 0, and for other values the user is asked.
    const uint32_t type = levels ? (TLV_GetLevelCode(levels, level) >> 4) & 15 : 0;
    if (type == 1 || type == 2) {
      g_sideNow = type == 1 ? 0 : 1;
    } else {
      int side = 0;
      // Cancelled: the old results are cleared because they belong to another choice of level.
      // g_sideNow keeps its value, and marker lines already drawn are not touched.
      if (!g_side || g_side(c.Window(), &side) != 1) {
        ClearCounts(c);
        c.SetCheck(kTxChkMarkers, !markerLevels_.empty());
        c.SetCheck(kTxChkSort, false);
        ClearLists(c);
        return;
      }
      g_sideNow = side;
    }
    const TextCheckCounts counts = TextCheckCount(level, g_sideNow);
    char text[32];
    std::snprintf(text, sizeof text, "%12ld", static_cast<long>(counts.unmirrored));
    c.SetText(kTxChkUnmirrored, text);
    std::snprintf(text, sizeof text, "%12ld", static_cast<long>(counts.mirrored));
    c.SetText(kTxChkMirrored, text);
    const std::vector<std::string> angles = TextCheckAngleLines(counts);
    c.SetList(kTxChkAngles, angles, None(angles.size()));
    ClearLists(c);
    // New results arrive in the order found, so the switch must be off to agree with them; the
    // next tick then saves this order.
    c.SetCheck(kTxChkSort, false);
    const TextCheckLists lists = TextCheckAssignLists(level, g_sideNow);
    missing_ = lists.missing;
    duplicate_ = lists.duplicate;
    ShowLists(c);
    // Sorted while still Shift-JIS, as TextCheckSorted compares bytes, and converted afterwards.
    // The two result lists are filled before this window opens.
    if (!lists.mismatch.empty() && g_mismatch) g_mismatch(c.Window(), Utf8(TextCheckSorted(lists.mismatch)));
    // The result is not looked at: cancelling the question about old markers leaves the counts and
    // lists standing.
    if (MarkersOn(c)) TextCheckMarkers(d.ctx, level, int16_t(marker_), g_sideNow, g_lineNo, c.Window());
    Status(counts.full || lists.full ? kCut : kJumpHint);
  }

  void Jump(PanelControls& c, int id) {
    const std::vector<std::string>& list = id == kTxChkMissing ? missing_ : duplicate_;
    // Read before the list is set again, because that call clears the selection.
    const int at = Selected(c, id);
    c.SetList(id, Utf8(list), None(list.size()));  // the click leaves no mark
    if (at < 0 || size_t(at) >= list.size()) return;
    TextCheckJump target;
    bool found = false;
    if (id == kTxChkMissing) {
      found = TextCheckFindPart(list[size_t(at)], &target);
    } else {
      // A name is listed once per text, so the equal entries directly above the clicked one tell
      // which text is meant. With R1, R1, R1 and the third row clicked, k is 2 and the third text
      // named R1 is looked up.
      int k = 0;
      for (int i = at - 1; i >= 0 && list[size_t(i)] == list[size_t(at)]; --i) ++k;
      found = TextCheckFindText(Level(c), list[size_t(at)], k, &target);
    }
    if (!found) return SHELL_Port().MessageBeep(plat::MB_ICONINFORMATION);
    ViewCenterOnRect(target.rect);
    // The answer carries a pointer, so the point lies in module storage that outlives this call.
    g_jump = target.point;
    DIN_Answer(DIN_ANS_PANEL, 0, &g_jump);
  }

  void Sort(PanelControls& c) {
    // Ticking saves the order found before sorting; unticking copies it back rather than trying to
    // undo the sort.
    if (c.Checked(kTxChkSort)) {
      savedMissing_ = missing_, savedDuplicate_ = duplicate_;
      missing_ = TextCheckSorted(missing_), duplicate_ = TextCheckSorted(duplicate_);
    } else {
      missing_ = savedMissing_, duplicate_ = savedDuplicate_;
    }
    ShowLists(c);
  }

  void MarkerSwitch(PanelControls& c) {
    if (markerLevels_.empty()) return;
    Design d;
    if (c.Checked(kTxChkMarkers)) {
      const int16_t level = Level(c);
      // Uses g_sideNow as it stands; the side is not asked for or worked out from the level here.
      if (level > 0) TextCheckMarkers(d.ctx, level, int16_t(marker_), g_sideNow, g_lineNo, c.Window());
    } else {
      TextCheckMarkersDelete(d.ctx, int16_t(marker_), c.Window());
    }
  }

  std::vector<int16_t> levels_;
  // Level number and Shift-JIS name, in the row order of the marker-level list.
  std::vector<std::pair<int16_t, std::string>> markerLevels_;
  int32_t marker_ = 0;
  // Entries in the order shown; the saved pair holds the order found while the sort is on.
  std::vector<std::string> missing_, duplicate_, savedMissing_, savedDuplicate_;
};

}  // namespace

void TextCheck_SetWindows(TextCheckMismatchWindow mismatch, TextCheckSideWindow side) {
  g_mismatch = mismatch;
  g_side = side;
}

std::unique_ptr<PanelProc> TextCheckPanelProc() { return std::make_unique<TextCheckPanel>(); }
