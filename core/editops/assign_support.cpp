/*
 * Keeps the current part and pin name of the assign entry in the shared edit state, and works out
 * and marks assign prefixes for the assign edit. The part is held as a position in the store, not
 * as a pointer, and is looked up and checked again on each request. Marking walks the design's
 * parts, reduces each assign name to its prefix and compares that with the edit's rows.
 */
#include "core/editops/assign_support.h"

#include <cstring>

#include "core/db/pages/text_checks.h"
#include "core/db/parts/part_lookup.h"
#include "core/db/parts/shape_index.h"
#include "core/db/store/design_session.h"
#include "core/editops/edit_ops_state.h"
#include "core/select/select_obj.h"
#include "platform/sjis.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Copies at most max bytes of text (never half a double-byte character) and
// a terminating zero.
void CopyCut(char* out, const char* text, size_t max) {
  size_t n = 0;
  while (text[n]) {
    // A lead byte right before the terminator counts as one byte, so the scan cannot step over the
    // end. With max 3 and two double-byte characters, n stops at 2, since 2 + 2 exceeds 3.
    const size_t step = plat::SjisIsLeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] ? 2 : 1;
    if (n + step > max) break;
    n += step;
  }
  std::memcpy(out, text, n);
  out[n] = '\0';
}

}  // namespace

// The old position is cleared first, so null leaves no current part. The result comes from a fresh
// lookup, so it can be null even for a part just given, for example without a session context.
SymbolRec* DDM_PanAssSetQnSymAdr(SymbolRec* part) {
  EditOpsPartAt& at = EditOpsStateOf().currentPart;
  at = EditOpsPartAt{};
  if (part) {
    const DataPH* h = DAM_GetPageHeader(part);
    at = EditOpsPartAt{DAM_GetStoreHandle(), h->pageNo, h->dataCode, part->elementNo};
  }
  return DDM_PanAssGetQnSymAdr();
}

SymbolRec* DDM_PanAssGetQnSymAdr() {
  const EditOpsPartAt& at = EditOpsStateOf().currentPart;
  if (!at.page) return nullptr;
  DDMContext* ctx = DDM_SessionContext();
  if (!ctx || ctx->dam->store != at.store) return nullptr;
  auto* part = static_cast<SymbolRec*>(DAM_GetPage(ctx->dam, at.page));
  // A page number can come to hold other data, so the page code and element number must match as
  // well before the record is handed out.
  if (!part || DAM_GetPageHeader(part)->dataCode != at.pageCode || part->elementNo != at.elementNo) return nullptr;
  return part;
}

const char* DDM_PanAssSetQnPinName(const char* name) {
  char* buf = EditOpsStateOf().pinName;
  // The buffer is zeroed before name is read, so name must not point into it.
  std::memset(buf, 0, kPanAssPinNameBytes);
  if (name) CopyCut(buf, name, kPanAssPinNameBytes - 1);
  return buf;
}

const char* DDM_PanAssGetQnPinName() { return EditOpsStateOf().pinName; }

void DDM_ChangeAssGetAlph(const char* assign, char* out, char marker) {
  if (!out) return;
  out[0] = '\0';
  if (!assign) return;
  char text[kSymAssignBytes];
  CopyCut(text, assign, kSymAssignBytes - 1);
  // "IC12" gives "IC"; a text without digits is kept whole, and an empty one stays empty.
  if (!IsDigit(text[0])) {
    size_t n = 0;
    while (text[n] && !IsDigit(text[n]))
      n += plat::SjisIsLeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] ? 2 : 1;
    text[n] = '\0';
  } else {
    // Blanks go first, as otherwise they would hide the marker: with marker '-', "12- " becomes
    // "12-" and then "12".
    Moji_spacecut(text);
    const size_t n = std::strlen(text);
    if (n > 0 && text[n - 1] == marker) text[n - 1] = '\0';
  }
  // Copies the full kSymAssignBytes however short the prefix is, so out must have that much room.
  std::memcpy(out, text, kSymAssignBytes);
}

int32_t DDM_ChangeAssDspFlg(DDMContext* ctx, const AssignEditState* edit, int set) {
  if (!ctx) return 0;
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  if (!cond) return 0;
  int32_t counted = 0;
  while (SelectObj* sel = DDM_GetNextSymbolData(ctx, cond)) {
    DataPH* page = DDM_GetSelectQnSymAdr(ctx, sel);
    auto* part = page ? static_cast<SymbolRec*>(DAM_GetPageData(page)) : nullptr;
    if (part && part->assignName[0]) {
      bool found = false;
      // With set given but no edit, nothing is found or counted, so the marks are cleared and the
      // result is 0.
      if (set && edit) {
        char prefix[kSymAssignBytes];
        DDM_ChangeAssGetAlph(part->assignName, prefix, edit->marker);
        for (int32_t i = 0; !found && edit->rows && i < edit->count; ++i)
          found = plat::SjisCompareNoCaseN(prefix, edit->rows[i].prefix, kSymAssignBytes) == 0;
        // Counts each part tested, whether or not its prefix matched.
        ++counted;
      }
      part->head = found ? part->head | kPartAssignEditMark : part->head & ~kPartAssignEditMark;
    }
    // Each selection object is freed here, also when it led to no part, so the loop body must not
    // skip this line.
    DDM_SelectObjFree(ctx, sel);
  }
  DDM_DelSelCondition(ctx, cond);
  return set ? counted : 0;
}

SymPlace* DDM_ChangeAssGetSymPlace(DDMContext* ctx, const DataPH* partPage) {
  return ctx && partPage ? DDM_GetSymSymPlace_groupQN(ctx, partPage->key[3].value) : nullptr;
}
