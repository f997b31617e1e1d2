// Sections of signal strings picked for deletion or a level change: the
// walk that groups a selection into runs over one string each, what of a
// string stays before and after its run (head and tail), the tail made a
// new string, and the removal of a point's tapers with its report.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"

struct SelectObj;

// Report of the release of a net before its strings change.
inline constexpr uint32_t kNetReleaseCode = 0xF00D0;
// Taper status sides: toward the next point, toward the previous one.
inline constexpr uint32_t kTaperTowardNext = 0x4000000;
inline constexpr uint32_t kTaperTowardPrev = 0x8000000;

// One run of consecutive selection entries over one string. c and d are the
// first and last picks of the whole selection when the run holds them, else
// -1: a run with neither is taken whole. What changes is told to the sink.
struct SigSectionRun {
  EditSink& sink;
  NetGrpData* grp;
  SigStringData* string;
  int32_t direction;
  int32_t a, b, c, d;
  int32_t net;
  const char* name;
  const char* name2;
};

// Walks group 0 of the selection, run by run (entries that are no string
// passed over). 1 when done (also for a null or empty selection); 0 when a
// page of an entry is missing or each returns 0.
int ForEachSelectedSection(DDMContext* ctx, EditSink& sink, const SelectObj* sel,
                           const std::function<int(const SigSectionRun&)>& each);

// Points kept at the head (H) and first point of the tail (T), -1 for none.
struct SectionCut {
  int32_t head = -1, tail = -1;
  bool single = false;  // both ends of the run given
};
SectionCut PlanSectionCut(const SigSectionRun& run);

// The tail's points, copied before the string changes.
class SectionTail {
 public:
  // False when a tail of two or more points is needed and the heap refuses.
  bool Take(const SigStringData* s, int32_t tail);
  ~SectionTail();
  SigPoint* points = nullptr;
  int32_t count = 0;
};

// Registers count points (copies; the first becomes a first point) as a new
// string of the net with count + 1 element numbers, told added.
// flagMask: the point marks kept (the level change passes its copies through
// the plain formatter instead, flagMask < 0). The stored record's bytes;
// empty when it is not stored.
std::vector<unsigned char> RegisterSectionString(DDMContext* ctx, EditSink& sink, SigPoint* points, int32_t count,
                                                 int32_t lineNo, int16_t level, int32_t physNet, int flagMask,
                                                 int32_t net, const char* name, const char* name2);

// The tail registered, then the old string deleted (a partial run's tail) or
// cut to its head and told changed. clearErase: a single run also clears the
// erase mark at the new end.
void KeepHeadAndTail(DDMContext* ctx, const SigSectionRun& run, const SectionCut& cut, SectionTail& tail,
                     bool clearErase);

// The string told deleted (status bit 0 set) or changed, whole.
void ReportStringDeleted(EditSink& sink, SigStringData* s);
void ReportStringUpdated(EditSink& sink, SigStringData* s);

// Takes the tapers of the mask out of point i and tells each removed one
// (values: the string's element number, i, mask), copying them to taken
// (room for two) when given. How many were taken.
int RemovePointTapersReported(DDMContext* ctx, EditSink& sink, NetGrpData* grp, SigStringData* s, int32_t i,
                              uint32_t mask, int32_t net, SigTaper* taken = nullptr);
