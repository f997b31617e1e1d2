// What every corner edit of signal strings does the same way: finding the
// string an entry names, redrawing (erase marks, page lists, tapers), and the
// real-time check of the edited pieces. Reporting a string is
// SigStringReport (core/nets/sig_string_report.h).
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "platform/msgbox.h"

struct DDMLHead;
struct NetGrpData;
struct SelectGrpData;
struct SigStringData;
struct SigTaper;

// The string an entry names with its page and net group.
struct CEditTarget {
  void* page = nullptr;
  SigStringData* s = nullptr;
  NetGrpData* grp = nullptr;
};
// False when the page is missing or not a string page, or the string or the
// net group is missing.
bool CEditEntryTarget(DDMContext* ctx, const SelectGrpData& e, CEditTarget* out);

// Sends the list to the view (when there is one) and frees it.
void CEditSendFree(DDMContext* ctx, plat::Hwnd view, uint32_t wParam, DDMLHead* list);
// Repaints every live string of the target's page.
void CEditRedrawPage(DDMContext* ctx, plat::Hwnd view, const CEditTarget& t);
// Erases the segments around corner c: erase marks on c-1..c+1, the page
// repainted, the marks cleared again.
void CEditEraseAround(DDMContext* ctx, plat::Hwnd view, const CEditTarget& t, int32_t c);
// Rewrites a stored taper: erased from the view, replaced by 'changed',
// drawn again.
void CEditReplaceTaper(DDMContext* ctx, plat::Hwnd view, SigTaper* stored, const SigTaper& changed);
// The same with only the far end of the tapered segment moved.
void CEditReaimTaper(DDMContext* ctx, plat::Hwnd view, SigTaper* stored, FmtXY far);

// The real-time check of records from..to of a list (those that exist), one
// at a time, each with its own level and net; every violation beeps.
void CEditCheckRecords(DDMContext* ctx, plat::Hwnd view, const DDMLHead* list, int32_t from, int32_t to);
// The same for the drawn pieces of segments from..to of a string, with the
// given level and net.
void CEditCheckSegments(DDMContext* ctx, plat::Hwnd view, const void* string, int32_t from, int32_t to,
                        int16_t level, int32_t net);

// Strings an edit changes in place: each is remembered as it was when first
// touched and, at the end of the call, reported once (update, sub-mode 0,
// level field 0) when it differs; changes undone within the call are not
// reported. The strings must stay where they are until Report.
class CEditChangedStrings {
 public:
  void Touch(const SigStringData* s);
  void Report();

 private:
  struct Seen {
    const SigStringData* s;
    std::vector<char> before;
  };
  std::vector<Seen> seen_;
};
// Reports a taper changed in place (update, level field 0).
void CEditReportTaper(const SigTaper* t);
