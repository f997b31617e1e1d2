/*
 * Repairs the pins of placed parts in three separate passes: dropping part pins that have no
 * number, cutting blanks from names, and rebuilding the net links of pins. A pin reference names
 * its pin by part page and slot index, so the dropping and relinking passes first gather the live
 * references in a map under that pair, then walk the parts against it. Dropping reads the net
 * links that relinking rewrites, and changes the indexes that relinking matches on, so the order
 * of the two affects the result.
 */
#include "core/nets/pin_load_fixups.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <map>
#include <utility>

#include "core/base/res/string_table.h"
#include "core/db/pages/text_checks.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sym_walk_internal.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace {

constexpr size_t kPinRecNameBytes = 14;

// Cuts the blanks of a name field that may lack its terminating zero.
void CutBlanks(char* field, size_t bytes) {
  // The copy stops at 63 bytes, so the zeroed buffer still ends in a zero that the field itself
  // may lack. A name filling all 14 bytes of its field is terminated at text[14] before the cut.
  char text[64] = {};
  std::memcpy(text, field, bytes < sizeof text - 1 ? bytes : sizeof text - 1);
  Moji_spacecut(text);
  // Clearing the whole field first leaves zeros behind a shortened name instead of the tail of the
  // old one.
  std::memset(field, 0, bytes);
  std::memcpy(field, text, strnlen(text, bytes));
}

// The name of the shape a part uses (UTF-8), empty when it cannot be found.
std::string ShapeNameOf(DDMContext* ctx, const SymPlace* part) {
  DataPH* rec = dAM_GetPage(ctx->dam, part->partRecordPage);
  DataPH* shape = rec && rec->dataCode == kPageCodeSymbol ? PDP_GetSymUseShapeData(rec) : nullptr;
  if (!shape) return {};
  const ShapeRec* s = PdpRecords<ShapeRec>(shape);
  return plat::FromSjis(std::string(s->name, strnlen(s->name, sizeof s->name)));
}

}  // namespace

int DDM_NotPinNoPinDef_Delete(DDMContext* ctx, plat::Hwnd owner) {
  if (!ctx) return 1;
  // (part page, pin index) -> the live pin references naming the pin.
  std::map<std::pair<DAMPageNo, int32_t>, std::vector<PinRef*>> refs;
  ForEachNetPage(ctx, kPageCodePinRef, [&](NetGrpData*, int32_t, void* page) {
    for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i) {
      auto* r = static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, i));
      // The first slot that holds no pin reference ends the page, even when the page count is
      // higher.
      if (!r || r->kind != kSigKindPinRef) break;
      if (!(r->status & kSigStsDeleted)) refs[{r->partPage, r->pinIndex}].push_back(r);
    }
    return false;
  });
  ForEachLivePart(ctx, [&](SymPlace* part) {
    const DAMPageNo partNo = DAM_GetPageNo(ctx->dam, part);
    ForEachPartPage(ctx, part, kPageCodeSymPin, [&](void* page) {
      int32_t kept = 0, k = 0;
      for (SymPin* pin; (pin = SymPinAt(page, k)) != nullptr; ++k) {
        std::vector<PinRef*>* named = nullptr;
        // The map keeps the indexes from before the compaction, so the lookup uses k, the old
        // slot, although earlier pins may already have moved down.
        if (auto it = refs.find({partNo, k}); it != refs.end()) named = &it->second;
        if (pin->status & kSigStsDeleted) continue;
        if (pin->pinNo > 0) {
          if (named)
            for (PinRef* r : *named) r->pinIndex = kept;
          // kept never exceeds k, so the move overwrites only slots already handled. With pin
          // numbers 5, 0, 7 the third pin moves from slot 2 to slot 1, and its references change
          // from 2 to 1.
          if (kept != k) std::memmove(SymPinAt(page, kept), pin, kSymPinBytes);
          ++kept;
          continue;
        }
        if (pin->pinName[0] != '\0') {
          char text[256];
          std::snprintf(text, sizeof text, QNT_LoadString(kStrPinWithoutNumber), ShapeNameOf(ctx, part).c_str(),
                        plat::FromSjis(std::string(pin->pinName, strnlen(pin->pinName, sizeof pin->pinName))).c_str());
          plat::MessageBox(owner, text, QNT_LoadString(kStrWarningCaption), plat::MB_OK);
        }
        const bool hadNet = std::any_of(std::begin(pin->netPages), std::end(pin->netPages),
                                        [](DAMPageNo no) { return !IsPagenoEmpty(no); });
        if (hadNet && named)
          for (PinRef* r : *named) r->status |= kSigStsDeleted;
      }
      char* end = static_cast<char*>(page) + kSigPageFirstRecord + int64_t{kSymPinBytes} * kept;
      // The loop above still needs the old end of the page, so the new end record is written after
      // it, right behind the last kept pin. For the pins 5, 0, 7 it lands at slot 2 and the count
      // becomes 2.
      RecPut<uint16_t>(end, 0, kSigEndRecordBytes);
      RecPut<uint16_t>(end, 2, kSigKindEnd);
      DAM_SetCount(ctx->dam, page, kept);
    });
  });
  return 1;
}

int DDM_PinName_SpaceCut(DDMContext* ctx) {
  if (!ctx) return 1;
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    if (!part) continue;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      for (int32_t k = 0, count = PinRecCount(ctx, page); k < count; ++k)
        CutBlanks(PinRecAt(ctx, page, k) + kPinRecName, kPinRecNameBytes);
    });
    ForEachPartPage(ctx, part, kPageCodeSymPin,
                    [&](void* page) { ForEachSymPin(page, [](SymPin* pin) { CutBlanks(pin->pinName, sizeof pin->pinName); }); });
  }
  return 1;
}

int DDM_PinDefNetPageUpdate(DDMContext* ctx) {
  if (!ctx) return 1;
  // (part page, pin index) -> the first net that references the pin.
  std::map<std::pair<DAMPageNo, int32_t>, DAMPageNo> firstNet;
  ForEachNetPage(ctx, kPageCodePinRef, [&](NetGrpData* grp, int32_t, void* page) {
    for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i) {
      const auto* r = static_cast<const PinRef*>(SigFixedSlot(page, kPinRefBytes, i));
      if (!r || r->kind != kSigKindPinRef) break;
      // emplace leaves an existing entry alone, so the first net in walk order wins when several
      // hold a live reference to the same pin.
      if (!(r->status & kSigStsDeleted)) firstNet.emplace(std::pair{r->partPage, r->pinIndex}, DAM_GetPageNo(ctx->dam, grp));
    }
    return false;
  });
  ForEachLivePart(ctx, [&](SymPlace* part) {
    const DAMPageNo partNo = DAM_GetPageNo(ctx->dam, part);
    ForEachPartPage(ctx, part, kPageCodeSymPin, [&](void* page) {
      int32_t k = 0;
      ForEachSymPin(page, [&](SymPin* pin) {
        // Deleted pins are counted as well, because a reference stores the slot position and not
        // the rank among live pins.
        const int32_t index = k++;
        if (pin->status & kSigStsDeleted) return;
        const auto it = firstNet.find({partNo, index});
        // Only slot 0 has an initialiser and the language zeroes the rest, so copying the whole
        // array also clears links left in the other slots.
        const DAMPageNo links[kSymPinNetSlots] = {it == firstNet.end() ? MakeDAMPageNo(0, 0) : it->second};
        std::memcpy(pin->netPages, links, sizeof links);
      });
    });
  });
  return 1;
}
