// The two message lines at the top of the drawing view: the routing message
// strip (a routing step's refusal) and the real-time clearance message (the
// finding of the check of the last step), and the texts they show.
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"

struct DDMContext;

// The strip: clear 1 only invalidates it (the next paint removes the text);
// clear 0 shows the text (CP932, up to 1999 bytes) on the strip's colour. 1.
int SigShowMessageStrip(int clear, const char* sjis);

// The text of a routing error code into out (at least 256 bytes; CP932),
// empty for a code without one. The placement table of continuous routing
// is the same without the -61 row.
void SigRouteErrorText(DDMContext* ctx, int code, char* out, bool placement = false);
inline void SigPlaceErrText(DDMContext* ctx, int code, char* out) { SigRouteErrorText(ctx, code, out, true); }

// What the message reads of a real-time finding.
struct RtDrcElement {
  int32_t flags;   // its second byte is 3 for a test terminal pin
  int32_t kind;    // 3 fill, 4 line of a pin, 5 pin, 6 fill of a pin, 8 line, 9 via
  int32_t net;     // -1 none, 0 figure data, else the net
  int32_t signal;  // non-zero for signal data
};
struct RtDrcMessage {
  RtDrcElement a, b;
  int32_t errorKind;  // 1 contact, 2 hole contact, 3 cross, 4 and 5 T branch, 6 overlap, 7 two nets
  int32_t level;      // below 1: none
  int32_t distance;   // design units; below 0 (below 1 for holes): not measured
  int32_t clearance;  // design units
};
RtDrcMessage SigRtDrcMessageOf(const DrcCheckResult& r);

// The three pieces of the message (CP932): what (the two elements; 2000
// bytes), how (the error; 2000 bytes) and the level's name with a blank.
// The what text.
const char* SigFormatRtDrcMessage(DDMContext* ctx, const RtDrcMessage& m, char* what, char* how, char* level);
// Shows the message of the pending finding, or only clears it when none is
// pending. 1.
int SigShowRtDrcMessage();
// Clears the pending finding before a checked step.
void SigClearRtDrcError();
