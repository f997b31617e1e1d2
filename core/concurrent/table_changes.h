// Table edits carried to the other members of a concurrent design. A table
// editor (sizes, lines, plane and text lines, rules, the palette) copies the
// shared tables when it opens and, before it lets the data lock go, reports
// the bytes that differ as updates of code kTzcTableBytesCode; the others
// write those bytes into their own tables. While the editor is open the
// tables are held at the others, whose table editors then open read-only, so
// two designers never write the same table at once.
//
// The update: operation kTzmcUpdate, the table's page code as the element
// number, value 1 the offset of the bytes in the page data, value 2 the page
// data's size (a member whose table differs in size takes nothing), the
// bytes as the payload. The hold: kTzmcLock / kTzmcUnlock with element
// number kTzcTablesHoldKey (the manager lets it go for a member that dies).
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct TzcClientRec;

inline constexpr uint32_t kTzcTableBytesCode = 0xB2000;
inline constexpr int32_t kTzcTablesHoldKey = 1;
// The notice the application raises after it wrote into a table (wparam the
// table's page code): lists and views that show the tables are refreshed.
inline constexpr int kTzcMsgTablesNotice = 0x4116;

// The part of a table the members share: bytes [from, to) of the page data
// (to 0: to its end), less [keepFrom, keepTo), each designer's own (the line
// tables' active row).
struct TzcCarriedTable {
  uint32_t pageCode;
  uint32_t from, to;
  uint32_t keepFrom, keepTo;
};
// The carried table of the page code, or null.
QNT_API const TzcCarriedTable* TZMC_CarriedTable(uint32_t pageCode);

class QNT_API TzcTableChanges {
 public:
  // Copies the carried tables of the design as they are now.
  explicit TzcTableChanges(DDMContext* ctx);
  // Reports every run of bytes of those tables that differs now, in pieces a
  // packet carries: the number of reports, or -1 when one was not sent.
  int Report(TzcClientRec* client, DDMContext* ctx) const;

 private:
  struct Copy {
    const TzcCarriedTable* table;
    std::vector<unsigned char> bytes;  // the page data
  };
  std::vector<Copy> copies_;
};

// Holds (1) or lets go (0) the tables at the other members: 0, or what the
// report gave.
QNT_API int TZMC_HoldTables(TzcClientRec* client, int hold);
// 1 while another member holds the tables (its table editor is open).
QNT_API int TZMC_TablesHeldByOther();
// The holds of received updates: the member 'permit' holds (1) or lets go
// (0); all let go (the link to the others ended).
QNT_API void TzcTablesHeldBy(int permit, int hold);
QNT_API void TzcTablesHeldClear();
