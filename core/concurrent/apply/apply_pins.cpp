// Pins of placed parts: the 60-byte pin figure records (0x740A0) and the
// 78-byte part-pin records of the parts' pin pages (0xA5000).
#include <cstring>
#include <vector>

#include "core/concurrent/apply/apply_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/record_bytes.h"
#include "core/editops/via_number_update.h"
#include "core/nets/element_lookup.h"
#include "core/nets/pin_distinct.h"
#include "core/nets/sym_place.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sym_walk_internal.h"

namespace {

// Carries out the operations a message asks for on two kinds of pin record: the pin figures, and
// the part-pin records reached through the placed parts. ApplyPins chooses the branch by message
// code; each branch checks payload size and element number before it looks the record up, then
// edits it in place and mostly ends with an invalidation. The found pointers lead straight into
// the pages, so a change here is a change to the design itself.
constexpr uint32_t kHeldMarks = kFigDeleted | kFigHeldByOther;
constexpr int32_t kPinBoxWidths = 40, kNoApertureWidth = 10000;

void PinFigures(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  // Registering stores nothing for a pin figure; the view is only invalidated.
  if (m.operation == 1) return ApplyInvalidate(run, false);
  if (m.operation == 3 && m.subMode == 1) {
    int32_t refused = 0, failed = 0;
    DDM_SigDataUpdateViaNo_PinBox(run.ctx, 0x0002, m.v[1], &refused, &failed);
    return;
  }
  if (m.operation == 3 && m.subMode == 2) {
    std::vector<ApplyBlock> blocks;
    // The record is taken from the second block, so a stream needs two blocks, and that one must
    // hold a whole QNFigRec before its fields are read.
    if (!ApplyBlocks(m, &blocks) || blocks.size() < 2 || blocks[1].bytes < int32_t(sizeof(QNFigRec))) {
      return ApplyRefuse(m, "pin name stream malformed");
    }
    const int32_t elno = RecGet<int32_t>(blocks[1].data, offsetof(QNFigRec, elementNo));
    if (ApplyBadElno(run, elno)) return;
    PinPair local{};
    // Keeps the page header along with the record, because the part-pin renaming below takes both
    // as a pair.
    ForEachPresentPin(run.ctx, [&](QNFigRec& pin, void* page, int32_t) {
      if (pin.elementNo != elno) return false;
      local = {DAM_GetPageHeader(page), reinterpret_cast<char*>(&pin)};
      return true;
    });
    if (!local.record) return ApplyNotFound(run);
    auto* pin = reinterpret_cast<QNFigRec*>(local.record);
    std::memcpy(pin->u.via.name, reinterpret_cast<const QNFigRec*>(blocks[1].data)->u.via.name,
                sizeof pin->u.via.name);
    // The received name may fill the field to its last byte, so the end is forced.
    pin->u.via.name[sizeof pin->u.via.name - 1] = 0;
    DDM_SetSymPinPinName_FromQnPin(run.ctx, local);
    return;
  }
  if (m.operation == 3 && m.payloadBytes < int32_t(sizeof(QNFigRec))) return ApplyRefuse(m, "pin record too short");
  if (m.operation < 2 || m.operation > 5) return;
  if (ApplyBadElno(run, m.v[1])) return;
  QNFigRec* pin = QNPINSearch_tdm(run.ctx, m.v[1]);
  if (!pin) return ApplyNotFound(run);
  switch (m.operation) {
    case 3:
      if (m.subMode != 0) return;
      // The whole record is replaced, status included; the sender's in-use and held bits are then
      // dropped, as they describe its session and not this one.
      std::memcpy(pin, m.payload, sizeof *pin);
      pin->status &= ~(kFigInUse | kFigHeld);
      return ApplyInvalidate(run, false);
    case 2:
      pin->status = (pin->status & ~0x4001u) | 1u;
      return ApplyInvalidate(run, true);
    case 4: {
      pin->status |= kHeldMarks;
      // The box is a single point, grown on each side by 40 * 10000 + 1 = 400001, a fixed size
      // that needs no lookup of the pin's real shape.
      const int32_t half = kPinBoxWidths * kNoApertureWidth + 1;
      const int32_t box[4] = {pin->p.pos.x, pin->p.pos.y, pin->p.pos.x, pin->p.pos.y};
      return ApplyInvalidateBox(run, box, half, true);
    }
    case 5:
      pin->status &= ~kHeldMarks;
      return ApplyInvalidate(run, false);
    default: return;
  }
}

// The part-pin record with the element number, over the parts of the root.
SymPin* FindPartPin(DDMContext* ctx, int32_t elno) {
  SymPin* found = nullptr;
  for (int32_t k = 0, n = SymPartCount(ctx); k < n && !found; ++k) {
    SymPlace* part = SymPartAt(ctx, k);
    if (!part) continue;
    ForEachPartPage(ctx, part, kPageCodeSymPin, [&](void* page) {
      // The page callback cannot stop the walk, so the tests of found keep the first match and
      // skip the rest. A null slot or kind 0xFFFF ends a page.
      for (int32_t i = 0; !found; ++i) {
        SymPin* pin = SymPinAt(page, i);
        if (!pin || pin->kind == 0xFFFF) break;
        if (pin->elementNo == elno) found = pin;
      }
    });
  }
  return found;
}

void PartPins(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (m.operation == 1) return ApplyInvalidate(run, false);
  if (m.operation == 3 && m.payloadBytes < kSymPinBytes) return ApplyRefuse(m, "part-pin record shorter than 78 bytes");
  if (m.operation < 2 || m.operation > 5) return;
  if (m.operation == 3 && m.level == 1) {
    // The part-pin record of the pin figure with value 1 takes the payload's number.
    if (ApplyBadElno(run, m.v[1])) return;
    QNFigRec* pin = QNPINSearch_tdm(run.ctx, m.v[1]);
    if (!pin) return ApplyNotFound(run);
    for (int32_t k = 0, n = SymPartCount(run.ctx); k < n; ++k) {
      SymPlace* part = SymPartAt(run.ctx, k);
      if (!part || part->symbolNo != m.v[2]) continue;
      ForEachPartPage(run.ctx, part, kPageCodeSymPin, [&](void* page) {
        for (int32_t i = 0;; ++i) {
          SymPin* sp = SymPinAt(page, i);
          if (!sp || sp->kind == 0xFFFF) break;
          // There is no break after a match: each pin with this pin number, on each part with the
          // symbol number of value 2, takes the new element number.
          if (sp->pinNo == pin->pinNo) sp->elementNo = RecGet<int32_t>(m.payload, offsetof(SymPin, elementNo));
        }
      });
    }
    return;
  }
  // An update finds its record by the number inside the payload, the other operations by value 1.
  const int32_t elno = m.operation == 3 ? RecGet<int32_t>(m.payload, offsetof(SymPin, elementNo)) : m.v[1];
  if (ApplyBadElno(run, elno)) return;
  SymPin* pin = FindPartPin(run.ctx, elno);
  if (!pin) return ApplyNotFound(run);
  switch (m.operation) {
    case 3: {
      // The first four bytes of the local record outlive the copy, which otherwise replaces all 78
      // bytes.
      const uint32_t head = RecGet<uint32_t>(pin, 0);
      std::memcpy(pin, m.payload, kSymPinBytes);
      RecPut<uint32_t>(pin, 0, head);
      break;
    }
    // Deleting ends a hold: 0x4001 becomes 0x0001, so the pin no longer counts as held.
    case 2: pin->status = (pin->status & ~0x4001u) | 1u; break;
    case 4: pin->status |= 0x4001u; break;
    case 5: pin->status &= ~0x4001u; break;
    default: return;
  }
  ApplyInvalidate(run, m.operation == 2 || m.operation == 4);
}

}  // namespace

void ApplyPins(ApplyRun& run) {
  if (run.m.code == kPageCodePinFigure) return PinFigures(run);
  PartPins(run);
}
