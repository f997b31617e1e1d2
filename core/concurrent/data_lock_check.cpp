// The test of records and pages held by another designer: a record or page
// marked deleted stays in the design while another designer keeps it, and
// walkers must treat it as present until then.
#include "core/concurrent/data_lock_check.h"

#include "core/db/store/record_bytes.h"

namespace {

// Which bits mean deleted and held depends on the kind, so a deleted mask must be paired with the
// held mask of the same kind.
constexpr uint32_t kDeletedRecord = 0x80000000u;
constexpr uint32_t kHeldFigure = 0x800;
constexpr uint32_t kHeldText = 0x10000;
constexpr uint32_t kDeletedPlane = 0x8000;
constexpr uint32_t kHeldPlane = 0x400;
constexpr uint32_t kDeletedSignal = 0x1;
constexpr uint32_t kHeldSignal = 0x4000;
constexpr size_t kPartRecordPageNo = 180;  // in a placed-part page

uint32_t Word(const void* p, size_t offset) { return RecGet<uint32_t>(p, offset); }

// With the figure masks, 0x80000000 gives true, while 0x80000800 gives false because the held bit
// outweighs the deleted one.
bool Marked(uint32_t word, uint32_t deleted, uint32_t held) { return (word & deleted) && !(word & held); }

bool IsFigureCode(uint32_t code) {
  switch (code) {
    case 0x14000: case 0x24010: case 0x54050: case 0x54060: case 0x740A0: case 0x840B0: case 0x840C0:
    case 0x64090:  // part records
      return true;
    default:
      return false;
  }
}

}  // namespace

int DDM_DataLockCheck(DDMContext* ctx, const DataPH* header, const void* recordOrPage) {
  if (!recordOrPage) return 0;
  const DataPH* page = header ? header : DAM_GetPageHeader(recordOrPage);
  uint32_t code = page->dataCode;
  // Planes are settled here for both calling forms, since their marks sit in the page header's
  // status and not in the record.
  if (code == 0x44030 || code == 0x54080) return Marked(page->status, kDeletedPlane, kHeldPlane);
  if (header) {
    // These records keep their marks in the word at byte 4; the kinds below use byte 0.
    if (code == 0xA5020 || code == 0xA5030 || code == 0xA50D0 || code == 0xA50E0)
      return Marked(Word(recordOrPage, 4), kDeletedSignal, kHeldSignal);
    if (IsFigureCode(code)) return Marked(Word(recordOrPage, 0), kDeletedRecord, kHeldFigure);
    if (code == 0x34020 || code == 0x54070) return Marked(Word(recordOrPage, 0), kDeletedRecord, kHeldText);
    return 0;
  }
  switch (code) {
    case 0x3000: {
      uint32_t flags = Word(recordOrPage, 0);
      // The page's own held bit wins, then its deleted bit; with neither set, the part record it
      // links to decides.
      if (flags & kHeldSignal) return 0;
      if (flags & kDeletedSignal) return 1;
      // The link takes four bytes at 180, so a page whose size ends before header plus 184 is not
      // followed and counts as present.
      bool holdsLink = page->pageSize >= kDataPHBytes + kPartRecordPageNo + 4;
      const void* part = ctx && holdsLink ? DAM_GetPage(ctx->dam, Word(recordOrPage, kPartRecordPageNo)) : nullptr;
      return part ? Marked(Word(part, 0), kDeletedRecord, kHeldFigure) : 0;
    }
    case 0x3030: return Marked(Word(recordOrPage, 0), kDeletedSignal, kHeldSignal);
    case 0xA5030: return Marked(page->status, kDeletedSignal, kHeldSignal);
    default: return 0;
  }
}
