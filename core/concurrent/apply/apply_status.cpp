// The status words of received updates. Figure records, texts and parts
// mark a hold with their deleted bit and a held bit (0x80000800, texts
// 0x80010000); plane pages with 0x8400; signal data with 0x4001 (0x0002
// selected).
#include "core/concurrent/apply/apply_status.h"

namespace {

constexpr uint32_t kFigDel = 0x80000000u, kFigHold = 0x800u, kFigInUse = 0x40000000u, kFigHigh = 0x20000000u;
constexpr uint32_t kTextHold = 0x10000u;
constexpr uint32_t kPlaneDel = 0x8000u, kPlaneHold = 0x0400u, kPlaneInUse = 0x4000u, kPlaneHigh = 0x2000u;
constexpr uint32_t kSigDel = 0x1u, kSigSel = 0x2u, kSigHold = 0x4000u;

uint32_t SetBy(uint32_t s, uint32_t bit, bool on) { return on ? (s | bit) : (s & ~bit); }

// The marks of a kind held by a deleted and a held bit: operation 2 deletes
// (the hold let go), 4 holds (the in-use bit follows the level field, 0 for
// a kind without one), 5 lets a held record go by clearing 'release'.
uint32_t HeldMarks(uint32_t s, const TzcStep& st, uint32_t del, uint32_t hold, uint32_t inUse, uint32_t release) {
  if (st.operation == 2) return (s & ~hold) | del;
  if (st.operation == 4) return SetBy(s | del | hold, inUse, st.level != 0);
  if (st.operation == 5 && (s & hold)) return s & ~release;
  return s;
}

uint32_t DeletedBit(TzcRecKind k) {
  switch (k) {
    case TzcRecKind::Plane: return kPlaneDel;
    case TzcRecKind::Rats: case TzcRecKind::SigVia: case TzcRecKind::SigString: return kSigDel;
    default: return kFigDel;
  }
}

}  // namespace

uint32_t TZC_HeldBit(TzcRecKind k) {
  switch (k) {
    case TzcRecKind::Text: return kTextHold;
    case TzcRecKind::Plane: return kPlaneHold;
    case TzcRecKind::Rats: case TzcRecKind::SigVia: case TzcRecKind::SigString: return kSigHold;
    default: return kFigHold;
  }
}

bool TZC_Held(TzcRecKind k, uint32_t s) { return (s & TZC_HeldBit(k)) != 0; }
bool TZC_Present(TzcRecKind k, uint32_t s) { return !(s & DeletedBit(k)) || TZC_Held(k, s); }

uint32_t TZC_RegisteredStatus(TzcRecKind k, const TzcStep& st, uint32_t in) {
  const bool held = st.subMode == 1;
  switch (k) {
    case TzcRecKind::FigLine: return (in & ~(0x1111u | kFigHigh)) | (held ? kFigDel | kFigHold : 0);
    case TzcRecKind::FigVia: return (in & ~(kFigInUse | kFigHigh)) | (held ? kFigDel | kFigHold : 0);
    case TzcRecKind::Text: return held ? kFigDel | kTextHold : 0;
    case TzcRecKind::Plane: return held ? kPlaneDel | kPlaneHold : 0;
    case TzcRecKind::Part: return in | kFigDel | kFigHold;
    default: return in;
  }
}

uint32_t TZC_UpdatedStatus(TzcRecKind k, const TzcStep& st, uint32_t local, uint32_t in) {
  switch (k) {
    case TzcRecKind::FigLine:
    case TzcRecKind::FigVia: {
      if (k == TzcRecKind::FigVia) local &= ~kFigInUse;
      uint32_t s = st.value2 == 1 ? local : in;
      s &= ~(kFigInUse | kFigHigh);
      return st.level == 2 ? s | kFigInUse : s;
    }
    case TzcRecKind::Text: return in & ~(kFigInUse | kFigHigh);
    case TzcRecKind::Plane: {
      const uint32_t s = local & ~(kPlaneInUse | kPlaneHigh);
      return st.level == 2 ? s | kPlaneInUse : s;
    }
    case TzcRecKind::Part: return st.level == 1 ? in : local;
    case TzcRecKind::Rats:
      if (st.level == 1) return in & ~0x6u;
      return st.level == 2 ? in : local;
    case TzcRecKind::SigVia:
      if (st.level == 0) return in & ~0x6u;
      return st.level == 2 ? in : local;
    case TzcRecKind::SigString:
      if (st.level == 1) return local;
      return (in & ~(0x6u | 0x8000u)) | (local & kSigSel);
  }
  return local;
}

uint32_t TZC_MarkedStatus(TzcRecKind k, const TzcStep& st, uint32_t s) {
  const bool sel = st.level != 0;
  switch (k) {
    case TzcRecKind::FigLine:
    case TzcRecKind::FigVia:
      return HeldMarks(s, st, kFigDel, kFigHold, kFigInUse, kFigDel | kFigHold | kFigInUse);
    case TzcRecKind::Text: return HeldMarks(s, st, kFigDel, kTextHold, 0, kFigDel | kTextHold);
    case TzcRecKind::Plane:
      if (st.operation == 5 && (s & 1u)) return s;  // a page with bit 0 set is never let go
      return HeldMarks(s, st, kPlaneDel, kPlaneHold, kPlaneInUse, kPlaneDel | kPlaneInUse | kPlaneHigh | kPlaneHold);
    case TzcRecKind::Part:
      // The delete's deleted bit follows value 2 (1 deletes, 0 restores).
      if (st.operation == 2) return SetBy(s & ~(kFigDel | kFigHold), kFigDel, st.value2 != 0);
      if (st.operation == 4) return SetBy(s | kFigDel | kFigHold, kFigInUse, sel);
      if (st.operation == 5) return s & ~(kFigDel | kFigHold | kFigInUse | kFigHigh);
      return s;
    case TzcRecKind::Rats:
      if (st.operation == 2) return ((s & ~(kSigHold | kSigDel)) | kSigDel) | (sel ? kSigSel : 0);
      if (st.operation == 4) {
        if (!(s & kSigDel)) return SetBy(s | kSigHold | kSigDel, kSigSel, sel);
        return sel ? s | kSigSel : s;
      }
      if (st.operation == 5 && (s & kSigHold)) return s & ~(kSigHold | kSigDel | kSigSel);
      return s;
    case TzcRecKind::SigVia: return HeldMarks(s, st, kSigDel, kSigHold, kSigSel, kSigHold | kSigDel | kSigSel);
    case TzcRecKind::SigString: return HeldMarks(s, st, kSigDel, kSigHold, kSigSel, kSigHold | kSigDel | 0x8006u);
  }
  return s;
}
