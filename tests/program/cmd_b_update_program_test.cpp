// The update commands in the running program, one table row each: on the
// board, the command from its menu item with its panel's record as the user
// leaves it (new via, line or text-line values, a pin name), the element
// picked or boxed, the question answered yes, and the command finished; the
// picked elements then hold the new values and the view shows the design.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/store/page_lists.h"
#include "editor/edit/edit_panels.h"
#include "editor/edit/update_panels.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/pin_marked.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/board_fixture.h"
#include "tests/program/cmd_b_steps.h"

namespace {

using namespace tolva::program;

constexpr const char* kSure = "よろしいですか？[Y|N]";
constexpr const char* kPickVia = "ＶＩＡを指定してください";
constexpr const char* kPickPin = "ピンを指定してください";
constexpr const char* kPickLine = "ラインを指定して下さい";
constexpr const char* kChainEnd = "層交換するラインを指定して下さい「どこまで」";
constexpr const char* kPickText = "文字を指定して下さい";
constexpr const char* kBoxPins = "図形をBOXで指定してください";

// What the design holds afterwards, counted by the row.
struct Seen {
  int viasOnPinRow = 0;   // figure vias of the pins' via row
  int pinsOnViaRow = 0;   // part pins of the vias' via row
  int linesOfRow2 = 0;    // figure lines of line row 2
  int tallTexts = 0;      // texts 4 mm high
  std::string viaName = "";  // the figure via's pin name
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << s.viasOnPinRow << " vias, " << s.pinsOnViaRow << " pins, " << s.linesOfRow2 << " lines, " << s.tallTexts
      << " texts, via name \"" << s.viaName << "\"";
}

Seen Look() {
  Seen s;
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (!FigIsDeleted(r)) {
      s.viasOnPinRow += r.tableNo == redraw_board::kPinRow;
      s.viaName = r.u.via.name;
    }
    return true;
  });
  by_flag::ForEachRecord<PinKind>([&](DataPH*, int16_t, QNFigRec& r) {
    s.pinsOnViaRow += !FigIsDeleted(r) && r.tableNo == redraw_board::kViaRow;
    return true;
  });
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    s.linesOfRow2 += !FigIsDeleted(r) && r.tableNo == 2;
    return true;
  });
  for (DataPH* p = dam_PrevPage(nullptr, kKindTexts, 0, 0); p; p = dam_PrevPage(p, kKindTexts, 0, 0))
    for (int32_t i = 0; i < p->cnt; ++i)
      s.tallTexts += static_cast<TextRec*>(DAM_GetPageData(p))[i].height == 4 * kMm;
  return s;
}

void Words(int panel, std::initializer_list<int32_t> words) {
  int w = 0;
  for (int32_t v : words) edit_panel::Set(PANEL_Record(MAIN_GetState(), panel), w++, v);
}

struct UpdateRow {
  int menu;
  std::function<void()> panel;  // the panel as the user leaves it
  std::vector<Step> steps;      // ending with the finish
  Seen after;
};

void PrintTo(const UpdateRow& r, std::ostream* os) { *os << r.menu; }

constexpr int32_t M = kMm;

const UpdateRow kRows[] = {
    {.menu = 40286,  // VIA(単)
     .panel = [] { Words(kViaNoPanelNo, {0, 1, redraw_board::kPinRow}); },
     .steps = {{kPickVia, 50 * M, 10 * M}, {kSure, 50 * M, 10 * M}, {kPickVia, 50 * M, 10 * M, Press::kFinish}},
     .after = {.viasOnPinRow = 1}},
    {.menu = 40287,  // VIA(BOX)
     .panel = [] { Words(kViaNoPanelNo, {0, 1, redraw_board::kPinRow}); },
     .steps = {{kPickVia, 48 * M, 8 * M}, {kPickVia, 52 * M, 12 * M}, {kSure, 50 * M, 10 * M},
               {kPickVia, 0, 0, Press::kFinish}},
     .after = {.viasOnPinRow = 1}},
    {.menu = 40288,  // PIN(単): the part's first pin
     .panel = [] { Words(kViaNoPanelNo, {0, 1, redraw_board::kViaRow}); },
     .steps = {{kPickPin, 30 * M, 30 * M}, {kSure, 30 * M, 30 * M}, {kPickPin, 30 * M, 30 * M, Press::kFinish}},
     .after = {.pinsOnViaRow = 1}},
    {.menu = 40289,  // PIN(BOX): its first two pins (pads 1.5 mm wide, 1 mm apart)
     .panel = [] { Words(kViaNoPanelNo, {0, 1, redraw_board::kViaRow}); },
     .steps = {{kPickPin, 29 * M + M / 2, 29 * M}, {kPickPin, 31 * M, 31 * M}, {kSure, 30 * M, 30 * M},
               {kPickPin, 0, 0, Press::kFinish}},
     .after = {.pinsOnViaRow = 2}},
    {.menu = 40299,  // ライン(単): the outline's bottom side
     .panel = [] { Words(kLineNoPanelNo, {0, 1, 2}); },
     .steps = {{kPickLine, 20 * M, 0}, {kSure, 20 * M, 0}, {kPickLine, 20 * M, 0, Press::kFinish}},
     .after = {.linesOfRow2 = 1}},
    {.menu = 40295,  // ライン(チェイン): bottom side to right side
     .panel = [] { Words(kLineNoPanelNo, {0, 1, 2}); },
     .steps = {{kPickLine, 20 * M, 0}, {kChainEnd, 60 * M, 20 * M}, {kSure, 60 * M, 20 * M},
               {kPickLine, 0, 20 * M, Press::kFinish}},
     .after = {.linesOfRow2 = 2}},
    {.menu = 40296,  // ライン(BOX): the level-2 diagonal
     .panel = [] { Words(kLineNoPanelNo, {0, 1, 2}); },
     .steps = {{kPickLine, 4 * M, 4 * M}, {kPickLine, 26 * M, 16 * M}, {kSure, 26 * M, 16 * M},
               {kPickLine, 0, 0, Press::kFinish}},
     .after = {.linesOfRow2 = 1}},
    {.menu = 40297,  // 文字(単): the text 4 mm high
     .panel = [] { Words(kTextLinePanelNo, {0, 1, 0, 1, 1, 4 * kMm}); },
     .steps = {{kPickText, 7 * M, 31 * M}, {kSure, 7 * M, 31 * M}, {kPickText, 7 * M, 31 * M, Press::kFinish}},
     .after = {.tallTexts = 1}},
    {.menu = 40298,  // 文字(BOX)
     .panel = [] { Words(kTextLinePanelNo, {0, 1, 0, 1, 1, 4 * kMm}); },
     .steps = {{kPickText, 4 * M, 29 * M}, {kPickText, 16 * M, 34 * M}, {kSure, 7 * M, 31 * M},
               {kPickText, 0, 0, Press::kFinish}},
     .after = {.tallTexts = 1}},
    {.menu = 40300,  // ピン名: the figure via named from "P*"
     .panel =
         [] {
           PanelRecord* r = PANEL_Record(MAIN_GetState(), kPinNamePanelNo);
           std::memset(r->words, 0, 64);
           std::memcpy(r->words, "P*", 2);
           edit_panel::Set(r, 16, 1);
           edit_panel::Set(r, 17, 2);
         },
     .steps = {{kBoxPins, 48 * M, 8 * M}, {kBoxPins, 52 * M, 12 * M}, {kSure, 50 * M, 10 * M},
               {kBoxPins, 0, 0, Press::kFinish}},
     .after = {.viaName = "P1"}},
};

class ProgramUpdate : public ::testing::TestWithParam<UpdateRow> {};

TEST_P(ProgramUpdate, ThePickedElementsTakeThePanelsValues) {
  const UpdateRow& row = GetParam();
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm / 2));
  ASSERT_EQ(Look(), Seen{});
  ASSERT_TRUE(editor.MenuId(row.menu));
  // The panel opens with the command; the user sets it before picking.
  ASSERT_TRUE(editor.WaitPrompt(row.steps.front().prompt)) << editor.Prompt();
  row.panel();
  QPoint last;
  ASSERT_TRUE(Play(editor, row.steps, &last));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Look(), row.after);
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramUpdate, ::testing::ValuesIn(kRows));

// A no at the question leaves the element as it was, and the view shows the
// design (the element's highlight taken away).
TEST(ProgramUpdateNo, TheElementStaysAndTheViewShowsTheDesign) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm / 2));
  ASSERT_TRUE(editor.MenuId(40286));  // VIA(単)
  ASSERT_TRUE(editor.WaitPrompt(kPickVia));
  Words(kViaNoPanelNo, {0, 1, redraw_board::kPinRow});
  QPoint last;
  ASSERT_TRUE(Play(editor,
                   {{kPickVia, 50 * M, 10 * M},
                    {kSure, 50 * M, 10 * M, Press::kRight},
                    {kPickVia, 50 * M, 10 * M, Press::kFinish}},
                   &last));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Look(), Seen{});
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

}  // namespace
