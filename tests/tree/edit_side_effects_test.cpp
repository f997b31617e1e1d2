// Core code outside the edit batch reports to the member client, marks in use
// and paints less over time, never more: a mutator takes an edit sink.
#include "tests/tree/edit_side_effects.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Measured before the edit sink came: 156 member client reports, 47 in-use
// marks, 85 paints, definitions and declarations counted with the calls.
// Counted as calls alone, the marks were 7 and the paints 59. The part move,
// the figure taper move, the signal segment change and cut, the net
// change's remake, the defined-via number updates, the old route's delete,
// the signal data delete and box delete, the level change (its ends too),
// the via row derivations' reports and the direct connection's number
// change tell their sink since; the direct connection's change hands its
// sink the pads to repaint in place of painting them. The tapers of the
// figure corner edits (move, add, delete, chamfer) and of the make-up too;
// so do a shape's expansion into figure data and its settling, and the
// undo and keep of a figure-line copy, the signal via delete with its rats,
// a figure taper made at a pad (shown through the sink), and the chain
// corner delete's new string and tapers. The in-use display of caught signal
// tapers tells its holds and lets-go to the sink, so do the multi-part
// move's marks and the taper box's highlighted lines. The figure tapers
// carried along whole-line edits (copy, delete, held delete and restore,
// level change) are told and shown through the sink, and so are the
// parallel move's rebuilt strings, their tapers and the replaced strings'
// marks, and the signal corner delete's tapers with its strings. A merge
// tells the parts, pins and nets it stores to the sink it is handed. The
// part move's clean-ups (short lines, rats and strings, and the rats it
// deletes or gives back) tell the move's batch; a rats deleted is told to
// the sink its caller hands in. The rats clean-up after the rule check and
// the rats level move tell theirs. A part pin taking its pin's via number
// is told to the sink of the via number edit, and so are the part pins of a
// pin figure page told by kind. The part move's holds of what it drags
// (sent only by the batch) and the netlist commands' whole-design report are
// allowed calls. Giving nets up into figure data tells the records it
// stores and removes, and the string tapers it moves, to its sink.
// Lower a figure when a count goes below it; never raise one.
constexpr int kMemberReports = 52;
constexpr int kInUseMarks = 7;
constexpr int kPaints = 41;

TEST(EditSideEffects, CoreOutsideTheBatchDoesNoMoreByItself) {
  const tree::EditSideEffects now = tree::CountEditSideEffects(TOLVA_SOURCE_DIR);
  const struct {
    const char* what;
    int count, figure;
  } rows[] = {{"member client reports", now.memberReports, kMemberReports},
              {"in-use marks", now.inUseMarks, kInUseMarks},
              {"paints", now.paints, kPaints}};
  for (const auto& r : rows) {
    EXPECT_LE(r.count, r.figure) << r.what << " in core outside the batch grew to " << r.count
                                 << ": hand them to the mutator's edit sink";
    EXPECT_GE(r.count, r.figure) << r.what << " went down to " << r.count << ": lower the figure in "
                                 << __FILE__ << " to that";
  }
}

// The counter sees calls, not comments, texts, nor the painters' and
// markers' own definitions and declarations (they change nothing by
// themselves), and leaves the batch, the member client's folder and an
// allowed call out (the rest of that call's file still counts).
TEST(EditSideEffects, CountsCallsOnlyWhereTheyAreCounted) {
  const fs::path root = fs::path(tolva::test::TempDir()) / "side_effects";
  fs::remove_all(root);
  auto write = [&](const char* rel, const char* text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  };
  write("core/nets/move.cpp",
        "void F() {\n  TZMC_UpdateData(c, 3);\n  TZMC_UpdateData2 (c, 3);\n  // TZMC_UpdateData(c, 3);\n"
        "  Say(\"TZMC_UpdateData(\");\n  DDM_SingleQNDataInuse(a);\n  DDM_SigTaperCripDataInUse(a);\n"
        "  LevelsInUse(a);\n  VPT_SendPaint(v, 1, l);\n  DDM_FigTaperRepaint(c, v, t, 1);\n"
        "  DDM_PaintFigData(c);\n  if (a && DDM_PaintVia(c)) return;\n}\n"
        "QNT_API int DDM_PaintLine(plat::Hwnd w);\nvoid DDM_FigTaperRepaint(DDMContext* c) {}\n"
        "const DspRect& DDM_RepaintBox();\n");
  write("core/editops/edit_batch_part.cpp", "void G() { TZMC_UpdateData(c, 3); VPT_Invalidate(v); }\n");
  write("core/concurrent/member_client.cpp", "void H() { TZMC_UpdateData(c, 3); }\n");
  write("core/editops/sig_place_rollback.cpp", "void R() { VPT_SendPaint(v, 1, l); TZMC_UpdateData(c, 3); }\n");
  write("editor/parts/part_move_cmd.cpp", "void K() { TZMC_UpdateData(c, 3); }\n");
  const tree::EditSideEffects n = tree::CountEditSideEffects(root);
  EXPECT_EQ(n.memberReports, 3);
  EXPECT_EQ(n.inUseMarks, 2);
  EXPECT_EQ(n.paints, 4);
}

}  // namespace
