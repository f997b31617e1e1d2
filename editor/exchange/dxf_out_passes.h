// The ENTITIES section of a DXF output file: seven passes over the design,
// each for one kind of element and restricted to the file's eight level
// slots (a slot holding 0 is empty). Lines, arcs and texts of the board are
// polylines of their real widths, lands of vias and pins their outer
// outlines, planes their outlines without width, and parts are drawn from
// their shapes as placed.
//
// The design is only read. The passes for signal vias, pads and parts end at
// the first text that cannot be written; the others go on.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "editor/exchange/dxf_out_cmd.h"
#include "editor/plot/plane_outline.h"

struct DDMContext;
struct DDMLHead;

// The signal lines and signal vias of every net, made at their first use
// and kept for the files of one run (the design does not change while a run
// writes); freed with the object.
class DxfRunLists {
 public:
  explicit DxfRunLists(DDMContext* ctx) : ctx_(ctx) {}
  ~DxfRunLists();
  DxfRunLists(const DxfRunLists&) = delete;
  DxfRunLists& operator=(const DxfRunLists&) = delete;
  // Null when the design has no net groups or none of the kind.
  const DDMLHead* Lines();
  const DDMLHead* Vias();

 private:
  DDMContext* ctx_;
  bool linesMade_ = false, viasMade_ = false;
  DDMLHead* lines_ = nullptr;
  DDMLHead* vias_ = nullptr;
};

// Opens the section, runs the passes in this order (whatever each answers)
// and ends the file. 1.
int DxfWriteEntities(DxfOutFile& f, DDMContext* ctx, const int16_t levels[8]);

// Each pass: 1, or 0 where it ends early.
int DxfSignalLinesOut(DxfOutFile& f, DDMContext* ctx, const int16_t levels[8]);
int DxfSignalViasOut(DxfOutFile& f, DDMContext* ctx, const int16_t levels[8]);
int DxfFigureLinesOut(DxfOutFile& f, DDMContext* ctx, const int16_t levels[8]);
int DxfPadsOut(DxfOutFile& f, DDMContext* ctx, const int16_t levels[8]);
int DxfPartsOut(DxfOutFile& f, DDMContext* ctx, const int16_t levels[8]);
int DxfPlanesOut(DxfOutFile& f, DDMContext* ctx, const int16_t levels[8]);
int DxfTextsOut(DxfOutFile& f, DDMContext* ctx, const int16_t levels[8]);

// A line or arc of a dashed line type as its dashes, each a wide straight
// piece (so the dashes of an arc are chords). 1.
int DxfWriteDashedLine(DxfOutFile& f, DDMContext* ctx, const QNFigRec& r);
// A plane's outline list: lines as lines, arcs as arcs. 1.
int DxfOutlineOut(DxfOutFile& f, OutlineList* list);
// The same for a plane of a part's shape, placed with the part (mirrored,
// angle in 1/1000 degree, origin). 1.
int DxfPartOutlineOut(DxfOutFile& f, OutlineList* list, bool mirrored, int32_t angle, FmtXY origin);
// The outer outline of an aperture-size row's land about the centre: a
// circle for the round shapes (codes 0, 2, 4, 6), four lines for the
// rectangular ones (1, 3, 5, 7), nothing for the others.
int DxfWriteLand(DxfOutFile& f, DDMContext* ctx, int32_t apertureNo, FmtXY centre);
