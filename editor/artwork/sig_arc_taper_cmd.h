// Arc tapers where signal lines run into signal vias or pins: the work a box
// run collects (the straight segments and the vias in the box), its hold in
// the edit batch that shows it, and the runs that build the tapers. The
// commands are declared in artwork_commands.h.
//
// A segment is named by the element number of the point it starts at (its
// figure form's elementNo), a via by its own element number: the strings
// and vias are found again by them whenever the command has waited, since
// their pages may have moved meanwhile.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/line_list.h"
#include "core/editops/edit_batch_sig_candidates.h"

struct DDMContext;

// Candidate mark of a string or signal via collected by a run.
inline constexpr uint32_t kSigArcTaperCandidate = 0x4;

struct SigArcTaperWork {
  // Straight segments: level and figure form as the line list gives them
  // (status: the segment's taper marks 0x400000 and 0x200000).
  std::vector<DDMLRec> lines;
  // Vias: figure form (centre, via number; elementNo the via's).
  std::vector<DDMLRec> vias;
  void Clear() {
    lines.clear();
    vias.clear();
  }
};

// 5 x 5 pixels of the view in design units (1 x 1 without a view).
FmtXY SigArcTaperAperture();

// Appends every straight segment of the line list that lies in the box of
// the corners or crosses it (its ends tested with the aperture as margins);
// with anyStatus only those whose status holds one of its bits. The number
// appended.
int32_t SigArcTaperCollectLines(FmtXY corner1, FmtXY corner2, FmtXY aperture, const DDMLHead* list,
                                std::vector<DDMLRec>* out, uint32_t anyStatus = 0);
// Appends every via of the via list whose centre lies in the box (borders
// included, corners in any order), its element number taken into the
// figure form. The number appended.
int32_t SigArcTaperCollectVias(FmtXY corner1, FmtXY corner2, const DDMLHead* list, std::vector<DDMLRec>* out);

// The collected vias and the strings of the collected segments join the
// batch as its candidates (SigCandidateKind: marked, each string locked once,
// the view drawn again and the members asked to redraw); the batch's end
// takes the marks off again and draws the whole view again. False, nothing
// held, when nothing is collected.
bool SigArcTaperHold(DDMContext* ctx, plat::Hwnd view, EditBatch& batch, const SigArcTaperWork& work);

// The tapers of a run over the collected segments: for every shown level
// (the error-output level passed over while error output is on), every
// collected via (or every pin holding the pin mask) passing the via filter
// gives its flash on the level, and every collected segment of the level
// passing the line filter gets a taper at each untapered end lying in that
// flash. A built end marks its string point (0x0400 at the segment's start
// point, 0x0200 at its end point) and the string is told to 'told', which
// reports it with its used bytes once when the batch ends. *made counts
// the segments tapered, *errors those whose taper failed (not when both
// ends lie in the flash), each copied onto the error level while error
// output is on. Shows "実行中です" in the status line meanwhile.
void SigViaArcTaperBuildAll(DDMContext* ctx, SigArcTaperWork* work, SigCandidateKind& told, int32_t* made,
                            int32_t* errors);
void SigPinArcTaperBuildAll(DDMContext* ctx, uint32_t pinMask, SigArcTaperWork* work, SigCandidateKind& told,
                            int32_t* made, int32_t* errors);
