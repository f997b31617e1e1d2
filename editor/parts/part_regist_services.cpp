// The part registration services over the registration data the command
// collected: the summary and the file dialog.
//
// NOTES ON THE DESIGN
// (1) The summary counts into arrays sized from the tables' row counts; a
//     number outside 1..rows (a via or line number from a broken file or a
//     row since removed) is left out rather than counted outside the array.
#include "editor/parts/part_regist_services.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/fig_taper_count.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/tables/line_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_command.h"
#include "editor/parts/text_report.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"
#include "platform/file_dialog.h"
#include "platform/sjis.h"

namespace {

// A null list or item array counts as empty, so the summary can pass any of the registration's
// lists unchecked.
template <typename Fn>
void Each(const PartRegistList* list, Fn fn) {
  if (!list || !list->items) return;
  for (int32_t i = 0; i < list->count; ++i) fn(list->items[i]);
}

// No table means no rows: every number is then left out of the counts.
int32_t Rows(void* table, int32_t (*count)(void*)) { return table ? count(table) : 0; }

// Counts by number into rows 1..n; numbers outside are skipped (note 1).
struct Counts {
  std::vector<int32_t> n;
  // One slot more than there are rows, so a number is its own index and slot 0 stays unused. With
  // 3 rows the vector has 4 slots and Add takes the numbers 1 to 3.
  explicit Counts(int32_t rows) : n(static_cast<size_t>(rows > 0 ? rows : 0) + 1, 0) {}
  void Add(int64_t number, int32_t k) {
    if (number >= 1 && number < static_cast<int64_t>(n.size())) n[static_cast<size_t>(number)] += k;
  }
};

// The heading goes before the first number that has a count; the later lines get blanks of its
// width instead. When every count is zero nothing is written, the heading included.
void Group(std::string& out, const char* head, const Counts& c, const char* unit) {
  bool first = true;
  for (size_t i = 1; i < c.n.size(); ++i) {
    if (!c.n[i]) continue;
    char line[64];
    std::snprintf(line, sizeof line, "No.%3d\t%3d%s\n", static_cast<int>(i), static_cast<int>(c.n[i]), unit);
    out += first ? head : "　　　　\t";
    out += line;
    first = false;
  }
}

std::string CutTrailingBlanks(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::string PartRegist_SummaryText(DDMContext* ctx, const PartRegistData* d) {
  std::string out;
  if (!d) return out;
  Counts vias(Rows(TVT_Of(ctx), TVT_Get_ViaTbl_UseNum));
  Each(d->vias, [&](const PartRegistRef& r) {
    const int32_t no = static_cast<const QNFigRec*>(r.record)->tableNo;
    // In via mode 2 only the low 16 bits are the via number: 0x00020005 counts as via 5.
    vias.Add(d->viaMode == 2 ? (no & 0xFFFF) : no, 1);
  });
  Counts lines(Rows(TLL_Of(ctx), TLL_Get_ZLinTbl_UseNum));
  // The length handed on below includes the unused slot 0, so it is the row count plus one.
  const int32_t lineRows = static_cast<int32_t>(lines.n.size());
  Each(d->lines, [&](const PartRegistRef& r) {
    const auto* line = static_cast<const QNFigRec*>(r.record);
    lines.Add(line->tableNo, 1);
    // The tapers are counted straight into the same array, without going through Add, so the call
    // needs the array's length.
    DDM_GetFigTaperNum(ctx, line, lines.n.data(), lineRows);
  });
  Counts texts(Rows(TTL_Of(ctx), TTL_Get_TLtbl_UseNum));
  Each(d->texts, [&](const PartRegistRef& r) { texts.Add(static_cast<const TextRec*>(r.record)->textLineNo, 1); });
  Group(out, "ＶＩＡ　\t", vias, "個");
  Group(out, "ライン　\t", lines, "本");
  Group(out, "文字　　\t", texts, "個");
  // Fills have no number, so one total is enough; it is shown even when it is 0, provided the list
  // exists.
  if (d->planes) {
    char line[64];
    std::snprintf(line, sizeof line, "      \t%3d個\n", static_cast<int>(d->planes->count));
    out += "塗り込み\t";
    out += line;
  }
  char height[64];
  // The height is held in design units and shown in millimetres.
  std::snprintf(height, sizeof height, "部品高さ　%3.4lf\n", d->height / kUnitsPerMm);
  return out + height;
}

int PartRegist_SummaryMsg(DDMContext* ctx, const PartRegistData* d) {
  const std::string text = PartRegist_SummaryText(ctx, d);
  // Any answer but OK gives 0.
  return VIEW_MessageBox(SHELL_Port().ViewWindow(), text, "確認", plat::MB_OKCANCEL) == plat::IDOK ? 1 : 0;
}

// The buffer must hold 520 bytes: the path in the first 260, the file title in the second.
int PartRegist_ChiFileDialog(plat::Hwnd owner, char* buffer) {
  if (!buffer) return 0;
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Save;
  call.owner = owner;
  call.title = "部品登録";
  call.filters = {{"部品(*.chi)", "*.CHI"}, {"全てのファイル(*.*)", "*.*"}};
  call.defaultExt = "chi";
  call.folder = TextReport_DesignFolder();
  call.name = CutTrailingBlanks(buffer);
  // The view lets go of the cursor before the dialog runs, and is repainted after it whether or
  // not a file was chosen.
  SHELL_Port().ViewReleaseCursor();
  const std::string chosen = plat::RunFileDialog(call);
  FigRepaintView();
  if (chosen.empty()) return 0;
  // Cleared only after a choice, so a cancelled dialog leaves the caller's name as it was.
  std::memset(buffer, 0, 520);
  std::snprintf(buffer, 260, "%s", chosen.c_str());
  const size_t slash = chosen.find_last_of('\\');
  // The title is cut from the full choice, not from the buffer, which may hold a shortened path:
  // "c:\lib\R10.chi" gives "R10.chi".
  const std::string title = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  std::snprintf(buffer + 260, 260, "%s", title.c_str());
  return 1;
}
