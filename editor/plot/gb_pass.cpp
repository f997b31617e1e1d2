// The shared parts of the Gerber element passes (see the header).
#include "editor/plot/gb_pass.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "core/base/geometry/rotation.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/plot/out_run_state.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"

namespace {

// Supplies what the element passes share. Pre-passes work out a D-code per element through
// GbElementDcode and collect the distinct codes in the run's list. GbRunPass then sorts that list,
// opens the file and runs every output step once per code and panel, so an element is written only
// while its own code is selected. The page walks feed both phases, and GbDcodeMap carries the
// choice from one to the other. The run state holds the list, the current code and the warning and
// error bits, so the pre-passes must finish before output starts.
GbPassHook g_hook;

constexpr size_t kReportedMax = 512;

}  // namespace

void GbDcodeList_Clear(OutRunState& run) { run.gbDcodes.clear(); }

void GbDcodeList_Add(OutRunState& run, int16_t dcode) {
  std::vector<int16_t>& list = run.gbDcodes;
  if (std::find(list.begin(), list.end(), dcode) == list.end()) list.push_back(dcode);
}

void GbDcodeList_Sort(OutRunState& run) {
  // Being stable, the sort leaves n and -n in the order they were added: -12, 5, 12 becomes 5,
  // -12, 12.
  std::stable_sort(run.gbDcodes.begin(), run.gbDcodes.end(),
                   [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
}

const std::vector<int16_t>& GbDcodeList_Get(const OutRunState& run) { return run.gbDcodes; }

bool GbReportedList::Report(int32_t number) {
  if (std::find(numbers_.begin(), numbers_.end(), number) != numbers_.end()) return false;
  if (numbers_.size() < kReportedMax) numbers_.push_back(number);
  return true;
}

int16_t GbDcodeOfApt(const GbOutParam* p, int32_t aptNo) {
  return p->apertureTbl ? GbApt_GetDcode(aptNo, p->apertureTbl) : 0;
}

// A negative table entry marks an automatic D-code: it ends the run when autoDcode is 0 and is
// otherwise passed on with its sign. An entry of 0 leaves the element out and sets the warning
// bit; a table number already reported returns kOk with *dcode 0 and adds no second line.
GbDcodeOutcome GbElementDcode(OutRunState& r, const GbOutParam* p, int32_t aptNo, int32_t tableNo,
                              const GbFamily& family, GbReportedList* reported, int16_t* dcode) {
  const int16_t d = GbDcodeOfApt(p, aptNo);
  *dcode = 0;
  if (d < 0 && p->cur.autoDcode == 0) {
    // The argument type has to match the family's printf format, since int and long may differ in
    // size.
    if (family.autoTakesInt)
      OutSummaryAppend(r, OutFormat(family.autoLine, int(aptNo), r.outEol), 0);
    else
      OutSummaryAppend(r, OutFormat(family.autoLine, long(aptNo), r.outEol), 0);
    OutSummaryAppend(r, OutFormat("処理中止%s", r.outEol), 0);
    return GbDcodeOutcome::kStop;
  }
  if (d == 0) {
    if (!reported->Report(tableNo)) return GbDcodeOutcome::kOk;
    r.gbWarn |= 1;
    return OutSummaryAppend(r, OutFormat(family.missingLine, long(tableNo), long(aptNo), r.outEol), 0)
               ? GbDcodeOutcome::kOk
               : GbDcodeOutcome::kAppendFailed;
  }
  *dcode = d;
  return GbDcodeOutcome::kOk;
}

// ---- Design walks --------------------------------------------------------------

std::vector<int16_t> GbOutputLevels(const OutRunState& run, const GbOutParam* p) {
  std::vector<int16_t> out;
  const GbOutFile& f = p->files[run.gbFileIndex];
  // A 0 ends the level list early; a full list has no terminator, so the index bound is needed as
  // well.
  for (int i = 0; i < kGbFileLevels && f.levels[i] != 0; ++i) out.push_back(f.levels[i]);
  return out;
}

bool GbIsOutputLevel(const OutRunState& run, const GbOutParam* p, int16_t level) {
  const GbOutFile& f = p->files[run.gbFileIndex];
  for (int i = 0; i < kGbFileLevels && f.levels[i] != 0; ++i)
    if (f.levels[i] == level) return true;
  return false;
}

int16_t GbSwapLevel(const GbOutParam* p, int16_t level) {
  // The count is itself a valid row index, so a level equal to it is still looked up.
  if (!p->levelTbl || level < 0 || level > p->levelTbl->count) return level;
  return p->levelTbl->rows[level].swapLevel;
}

FmtXY GbPart::Place(int32_t px, int32_t py) const {
  // Mirroring and rotation act about the shape's own origin, so they must come before the shift to
  // the part's position.
  const FmtXY q = MrrAndRotAtGenten(px, py, placement);
  return PointOffset(q.x, q.y, x, y);
}

std::vector<GbPart> GbLiveParts() {
  std::vector<GbPart> out;
  for (DataPH* h = dam_PrevPage(nullptr, kKindParts, 0, 0); h; h = dam_PrevPage(h, kKindParts, 0, 0)) {
    // A page too short for one SymbolRec is passed over before its data is read as one.
    if (h->pageSize < kDataPHBytes + sizeof(SymbolRec)) continue;
    const auto& s = *static_cast<const SymbolRec*>(DAM_GetPageData(h));
    if (s.head & kPdpDeleted) continue;
    out.push_back({h->pageNo, s.placement, s.x, s.y, s.shapeKey, dam_Get_key_of_DataPH(h, 4)});
  }
  return out;
}

std::vector<DataPH*> GbPagesByKey(int kind, int keyIndex, int32_t key) {
  std::vector<DataPH*> out;
  for (DataPH* h = dam_PrevPage(nullptr, kind, keyIndex, key); h; h = dam_PrevPage(h, kind, keyIndex, key))
    out.push_back(h);
  return out;
}

std::vector<DataPH*> GbPagesOfKind(int kind) { return GbPagesByKey(kind, 0, 0); }

GbPagesByOwner::GbPagesByOwner(int kind) {
  for (DataPH* h : GbPagesOfKind(kind)) pages_[dam_Get_key_of_DataPH(h, 4)].push_back(h);
}

const std::vector<DataPH*>& GbPagesByOwner::Of(int32_t key) const {
  // A shared empty list lets the function return a reference for a key without pages.
  static const std::vector<DataPH*> kNone;
  const auto it = pages_.find(key);
  return it == pages_.end() ? kNone : it->second;
}

void GbPartShapePages::ForEach(const std::function<void(const GbPart&, int16_t, DataPH*)>& fn) const {
  // Parts and pages are loaded together at the first walk and reused by later ones, which matters
  // because output steps walk again for each D-code and panel.
  if (!pages_) {
    pages_ = std::make_unique<GbPagesByOwner>(kind_);
    parts_ = GbLiveParts();
  }
  for (const int16_t level : GbOutputLevels(run_, p_))
    for (const GbPart& part : parts_)
      for (DataPH* h : pages_->Of(part.shapeKey))
        if (part.Level(p_, int16_t(dam_Get_key_of_DataPH(h, 1))) == level) fn(part, level, h);
}

void GbDcodeMap::Set(const DataPH* page, int32_t index, int16_t dcode) {
  std::vector<int16_t>& v = pages_[page->pageNo];
  // Skipped records get 0, which means not written: setting index 3 on a new page makes four
  // entries, the first three 0.
  if (v.size() <= size_t(index)) v.resize(size_t(index) + 1, 0);
  v[size_t(index)] = dcode;
}

int16_t GbDcodeMap::Get(const DataPH* page, int32_t index) const {
  const auto it = pages_.find(page->pageNo);
  return it == pages_.end() || size_t(index) >= it->second.size() ? 0 : it->second[size_t(index)];
}

// ---- Pass skeleton ------------------------------------------------------------

GbDesign::GbDesign() : ctx_(ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr) {}

GbDesign::~GbDesign() {
  if (ctx_) DDM_Close(ctx_);
}

// The D-code list is not emptied here; the caller clears it before the pre-passes fill it, as
// GbRunTwoSourcePass does, or codes of an earlier pass would be selected again.
int GbRunPass(OutRunState& r, GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use, DDMContext* ctx,
              const std::vector<GbPrePass>& prePasses, const std::vector<GbOutStep>& steps, bool planes) {
  for (const GbPrePass& pre : prePasses)
    if (!pre()) return 0;
  GbDcodeList_Sort(r);
  const OutHandle h = OutCreateFile(nullptr, r.gbFilePath, OutAccess::kWrite, OutDisposition::kOpenAlways);
  if (h == kOutNoFile) {
    ErrMsgFormat(nullptr, errno, EDT_LoadString(EDS_GB_FILE_OPEN_CAP));
    return 0;
  }
  OutBufferBegin(r, h);
  const GbWriter w{&r, h, nullptr, p, codes, use, ctx};
  bool failed = false;
  for (const int16_t d : GbDcodeList_Get(r)) {
    // Each D-code starts again from the first panel, while the aperture is selected just once for
    // all panels.
    GbRepeat_Init(r, &p->cur);
    // Steps compare their elements' codes with this value, and GbWriter::Use records usage under
    // it, so it must be set before they run.
    r.gbCurDcode = d;
    if (!GbSelectDcode(r, h, nullptr, &p->cur, codes->aperture, codes->eob)) {
      failed = true;
      break;
    }
    do {
      for (const GbOutStep& step : steps)
        if (!step(w)) {
          failed = true;
          // This leaves only the step loop; the failed flag then ends the panel and D-code loops.
          break;
        }
    } while (!failed && GbRepeat_Next(r, &p->cur) == 0);
    if (failed || r.gbError != 0) break;
  }
  // A block that could not be written has been reported and the file closed.
  if (!OutBufferEnd(r, nullptr, h, 0)) return 0;
  if (!OutCloseFile(r, nullptr, h, 0)) {
    if (planes) return 0;
    r.gbError |= kGbErrClose;
    return 0;
  }
  // For planes the failed flag alone decides the result; for the other passes gbError alone does,
  // so a step there has to set gbError for its failure to reach the caller.
  if (planes) return failed ? 0 : 1;
  return r.gbError == 0 ? 1 : 0;
}

void GbPassTest_SetHook(GbPassHook hook) { g_hook = std::move(hook); }

int GbPassTest_Answer(int pass, OutRunState& run, GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use) {
  // Callers treat a negative answer as no hook and go on to run the real pass.
  return g_hook ? g_hook(pass, run, p, codes, use) : -1;
}
