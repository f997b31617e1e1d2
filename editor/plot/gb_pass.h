// What the Gerber element passes share: the D-code list of a pass, the lists
// of table numbers already reported, the D-code of one element, the choice
// of the move and draw templates by a point's role, the walks over the
// design's pages the passes read, and the pass skeleton (pre-passes, then
// per D-code one aperture selection and the output steps panel after panel).
//
// The design is only read: the D-code an element's pre-pass chose travels to
// its output step in a map per pass, keyed by page and record.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "dialogs/options/gb_out_param.h"
#include "editor/plot/gb_aperture.h"
#include "editor/plot/gb_codes.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"

// ---- D-code list --------------------------------------------------------------

void GbDcodeList_Clear(OutRunState& run);
// Appends the D-code when no entry equals it (n and -n are two entries).
void GbDcodeList_Add(OutRunState& run, int16_t dcode);
// Ascending by absolute value.
void GbDcodeList_Sort(OutRunState& run);
const std::vector<int16_t>& GbDcodeList_Get(const OutRunState& run);

// Table numbers whose missing-D-code line has been written in one pre-pass:
// at most 512; past that every further number is reported each time.
class GbReportedList {
 public:
  // True when the line is to be written (the number is remembered if room).
  bool Report(int32_t number);

 private:
  std::vector<int32_t> numbers_;
};

// ---- D-code of one element ----------------------------------------------------

// The summary lines of a family of elements (printf formats in UTF-8 with the
// base-size number, or the table number and the base-size number, then the
// line end).
struct GbFamily {
  const char* autoLine;
  const char* missingLine;
  bool autoTakesInt = false;
};

enum class GbDcodeOutcome { kOk, kStop, kAppendFailed };

// The D-code of an element of base size aptNo (0: not written). kStop: the
// automatic-D-code line and "処理中止" have been written, the run ends.
// kAppendFailed: the missing-D-code line could not be written (*dcode 0).
GbDcodeOutcome GbElementDcode(OutRunState& run, const GbOutParam* p, int32_t aptNo, int32_t tableNo,
                              const GbFamily& family, GbReportedList* reported, int16_t* dcode);
// The D-code of a base-size number: the table's, 0 for none.
int16_t GbDcodeOfApt(const GbOutParam* p, int32_t aptNo);

// ---- Writing points ----------------------------------------------------------

struct GbWriter {
  OutRunState* run;
  OutHandle h;
  plat::Hwnd owner;
  GbOutParam* p;
  const GbCodeTbl* codes;
  GbDcodeUse* use;
  DDMContext* ctx;

  int At(const GbCodeTemplate& t, int32_t x, int32_t y) const {
    return GbOutCoord(*run, h, owner, &p->cur, t, codes->eob, x, y);
  }
  // Start and end of a single stroke; first and last point of a chain.
  const GbCodeTemplate& StrokeStart() const { return codes->move.eobBeforeD ? codes->draw : codes->move; }
  const GbCodeTemplate& StrokeEnd() const { return codes->move.eobBeforeD ? codes->move : codes->draw; }
  const GbCodeTemplate& ChainFirst() const { return codes->draw.eobBeforeD ? codes->draw : codes->move; }
  const GbCodeTemplate& ChainLast() const { return StrokeEnd(); }
  int Stroke(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    return At(StrokeStart(), x1, y1) && At(StrokeEnd(), x2, y2);
  }
  void Use(int32_t aptNo, int holeKind, int16_t key) const {
    GbDcodeUse_Add(use, run->gbCurDcode, aptNo, holeKind, key);
  }
};

// ---- Design walks --------------------------------------------------------------

// The output levels of the current file, in list order.
std::vector<int16_t> GbOutputLevels(const OutRunState& run, const GbOutParam* p);
bool GbIsOutputLevel(const OutRunState& run, const GbOutParam* p, int16_t level);
// The swap level of the work table (the level itself when it has none).
int16_t GbSwapLevel(const GbOutParam* p, int16_t level);

struct GbPart {
  DAMPageNo page;
  PlaceFlags placement;
  int32_t x, y;
  int32_t shapeKey;
  int32_t partKey;
  bool Mirrored() const { return (placement & kPlaceMirrorX) != 0; }
  FmtXY Place(int32_t px, int32_t py) const;
  // The level a shape page of the given level lands on.
  int16_t Level(const GbOutParam* p, int16_t pageLevel) const { return Mirrored() ? GbSwapLevel(p, pageLevel) : pageLevel; }
};

// The placed parts not deleted, in page order.
std::vector<GbPart> GbLiveParts();
// The pages of a data kind with key 1 (level) or key 4 (shape or part) equal
// to key, in page order.
std::vector<DataPH*> GbPagesByKey(int kind, int keyIndex, int32_t key);
std::vector<DataPH*> GbPagesOfKind(int kind);

// The pages of a data kind by key 4 (shape or part), in page order, from one
// walk over the kind's pages.
class GbPagesByOwner {
 public:
  explicit GbPagesByOwner(int kind);
  const std::vector<DataPH*>& Of(int32_t key) const;

 private:
  std::unordered_map<int32_t, std::vector<DataPH*>> pages_;
};

// The shape pages of one kind that land on the output levels, per output
// level in list order and per placed part in page order (the parts and the
// pages are read at the first walk).
class GbPartShapePages {
 public:
  GbPartShapePages(const OutRunState& run, const GbOutParam* p, int kind) : run_(run), p_(p), kind_(kind) {}
  void ForEach(const std::function<void(const GbPart&, int16_t level, DataPH*)>& fn) const;

 private:
  const OutRunState& run_;
  const GbOutParam* p_;
  int kind_;
  mutable std::unique_ptr<GbPagesByOwner> pages_;
  mutable std::vector<GbPart> parts_;
};

// The chosen D-codes of one pass's elements by page and record.
class GbDcodeMap {
 public:
  void Set(const DataPH* page, int32_t index, int16_t dcode);
  int16_t Get(const DataPH* page, int32_t index) const;

 private:
  std::unordered_map<DAMPageNo, std::vector<int16_t>> pages_;
};

// ---- Pass skeleton ------------------------------------------------------------

using GbPrePass = std::function<int()>;
using GbOutStep = std::function<int(const GbWriter&)>;

// Empties the D-code list, runs the pre-passes (stopping at the first that
// fails: nothing is written), sorts the list, opens the Gerber file and, per
// D-code, selects it and runs the steps panel after panel. 1 when gbError is
// 0 at the end; planes: the loop ends at a failed step and a failed close
// sets no bit.
int GbRunPass(OutRunState& run, GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use, DDMContext* ctx,
              const std::vector<GbPrePass>& prePasses, const std::vector<GbOutStep>& steps, bool planes = false);

// Tests of the writer run: while set, a pass (1 vias … 5 texts) answers the
// hook's result instead of writing the design.
using GbPassHook = std::function<int(int pass, OutRunState&, GbOutParam*, GbCodeTbl*, GbDcodeUse*)>;
void GbPassTest_SetHook(GbPassHook hook);
// The hook's answer for the pass, or -1 to run the pass.
int GbPassTest_Answer(int pass, OutRunState& run, GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use);

// The design context of a pass on the work file; null without a design.
class GbDesign {
 public:
  GbDesign();
  ~GbDesign();
  GbDesign(const GbDesign&) = delete;
  GbDesign& operator=(const GbDesign&) = delete;
  DDMContext* ctx() const { return ctx_; }

 private:
  DDMContext* ctx_;
};

// A pass of figure and part elements (planes, texts): pre-passes FigDcodes
// then PartDcodes, output steps Fig then Part.
template <typename Pass>
int GbRunTwoSourcePass(int number, OutRunState& run, GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use, bool planes) {
  if (const int answer = GbPassTest_Answer(number, run, p, codes, use); answer >= 0) return answer;
  GbDesign design;
  Pass pass(run, p, design.ctx());
  GbDcodeList_Clear(run);
  return GbRunPass(
      run, p, codes, use, design.ctx(), {[&] { return pass.FigDcodes(); }, [&] { return pass.PartDcodes(); }},
      {[&](const GbWriter& w) { return pass.Fig(w); }, [&](const GbWriter& w) { return pass.Part(w); }}, planes);
}
