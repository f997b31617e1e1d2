// The walks the Gerber line and arc passes share: the figure-line pages of
// the output levels, the shape-line pages of the placed parts that land on
// them, the signal lines of every net per level (made once a pass), the
// signal strings for their tapers, and the D-code pre-passes over them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/line_list.h"
#include "editor/plot/gb_pass.h"

// The three families of one element kind (figure, part, signal).
struct GbFigFamilies {
  GbFamily figure, part, signal;
};

// A line or arc pass: its pre-passes (figure, signal, part) and output steps
// (figure tapers, figure elements, signal tapers, signal elements, part
// elements) run by the pass skeleton.
template <typename Pass>
int GbRunFigurePass(int number, OutRunState& run, GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use,
                    const GbFigFamilies& f, bool failOnAppend) {
  if (const int answer = GbPassTest_Answer(number, run, p, codes, use); answer >= 0) return answer;
  GbDesign design;
  Pass pass(run, p, design.ctx());
  GbDcodeList_Clear(run);
  return GbRunPass(
      run, p, codes, use, design.ctx(),
      {[&] { return pass.walk_.FigureDcodes(f.figure, failOnAppend); },
       [&] { return pass.walk_.SignalDcodes(f.signal, failOnAppend); },
       [&] { return pass.walk_.PartDcodes(f.part, failOnAppend); }},
      {[&](const GbWriter& w) { return pass.TapersFig(w); }, [&](const GbWriter& w) { return pass.Fig(w); },
       [&](const GbWriter& w) { return pass.TapersSig(w); }, [&](const GbWriter& w) { return pass.Sig(w); },
       [&](const GbWriter& w) { return pass.Part(w); }});
}

// The signal vias of every net, made once a run for the via passes of all
// its files and kept in the run (freed by GbPassesRunEnd).
const DDMLHead* GbSignalVias(OutRunState& run, DDMContext* ctx);

class GbFigureWalk {
 public:
  // isArc: arcs (any kind but a line) instead of lines.
  GbFigureWalk(OutRunState& run, GbOutParam* p, DDMContext* ctx, bool isArc);
  ~GbFigureWalk();
  GbFigureWalk(const GbFigureWalk&) = delete;
  GbFigureWalk& operator=(const GbFigureWalk&) = delete;

  bool Takes(const QNFigRec& r) const { return isArc_ ? r.kind != kFigKindLine : r.kind == kFigKindLine; }
  // The base size of a line number and its D-code (0: none), looked up once
  // per line number: a pass asks for every segment and every D-code.
  int32_t AptOfLine(int32_t lineNo) const;
  int16_t DcodeOfLine(int32_t lineNo) const;
  // Line type 2 in its low bits: the line is written in pieces.
  bool Broken(int32_t lineNo) const;
  // The pieces of a broken line or arc (MemFree the list), or null.
  DDMLHead* Split(const QNFigRec& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;

  // fn(level, page) for the figure-line pages of every output level.
  void FigurePages(const std::function<void(int16_t, DataPH*)>& fn) const;
  // fn(part, level, page) for the shape-line pages that land on an output
  // level, per output level and part.
  void PartPages(const std::function<void(const GbPart&, int16_t, DataPH*)>& fn) const;

  // Pre-passes: 1, or 0 to stop. failOnAppend: a missing-D-code line that
  // cannot be written stops the pre-pass.
  int FigureDcodes(const GbFamily& f, bool failOnAppend);
  int PartDcodes(const GbFamily& f, bool failOnAppend);
  int SignalDcodes(const GbFamily& f, bool failOnAppend);

  int16_t Dcode(const DataPH* page, int32_t i) const { return dcodes_.Get(page, i); }
  // The signal lines and arcs of an output level (null for none).
  DDMLHead* SignalList(int16_t level) const;

  // write(taper list, base size) for each taper of the figure elements of
  // the current D-code (the list is the writer's to free); stops at the
  // first 0.
  int FigureTapers(const GbWriter& w, const std::function<int(DDMLHead*, int32_t)>& write) const;

  // fn(string) for every live string of every net on the level.
  void SignalStrings(int16_t level, const std::function<void(const void*)>& fn) const;

  OutRunState& run() const { return run_; }
  GbOutParam* p() const { return p_; }
  DDMContext* ctx() const { return ctx_; }

 private:
  int PageDcodes(DataPH* page, const GbFamily& f, bool failOnAppend, bool zeroLineQuiet, GbReportedList* rep);
  void MakeSignalLists();

  OutRunState& run_;
  GbOutParam* p_;
  DDMContext* ctx_;
  bool isArc_;
  GbDcodeMap dcodes_;
  std::vector<std::pair<int16_t, DDMLHead*>> signalLists_;
  bool signalsMade_ = false;
  GbPartShapePages shapePages_;
  struct LineCodes {
    bool known = false;
    int32_t apt = 0;
    int16_t dcode = 0;
  };
  LineCodes Codes(int32_t lineNo) const;
  mutable std::vector<LineCodes> lineCodes_;
};
