// Defined vias and via numbers (0x2060): operation 1 runs the via-number
// function the sub-mode names with the message's values; operation 3 gives
// the part pin at a point a new via number.
#include <cstring>

#include "core/concurrent/apply/apply_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/element_lookup.h"
#include "core/nets/near_pin_via.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/sym_place.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"

namespace {

constexpr int kStrPinFailed = 2426, kStrCaption = 2301;

// Logs the refusal itself, so a caller that gets false has only to return.
bool Needs(const ApplyMsg& m, int32_t bytes) {
  if (m.payloadBytes >= bytes) return true;
  ApplyRefuse(m, "via-number payload too short");
  return false;
}

// Copies the point out because the payload bytes need not be aligned for FmtXY. The caller must
// have passed Needs for sizeof(FmtXY) first.
FmtXY PointOf(const ApplyMsg& m) {
  FmtXY p;
  std::memcpy(&p, m.payload, sizeof p);
  return p;
}

// The sub-mode decides both what the payload holds (a record, a point or a table row) and how the
// values v[1] to v[6] map to arguments, so each case checks its own payload size before reading
// anything.
void Register(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  DDMContext* ctx = run.ctx;
  const int32_t* v = m.v;
  switch (m.subMode) {
    case 0: {
      if (!Needs(m, sizeof(QNFigRec))) return;
      // Of the sent record only the element number is used; the pin that gets the new via number
      // is the one found here under that number.
      const int32_t elno = RecGet<int32_t>(m.payload, offsetof(QNFigRec, elementNo));
      if (ApplyBadElno(run, elno)) return;
      QNFigRec* pin = QNPINSearch_tdm(ctx, elno);
      if (!pin) return ApplyNotFound(run);
      DDM_SetPinNewViaNo(ctx, m.level, pin, v[1], v[3], static_cast<int16_t>(v[2]), 1, v[4]);
      return;
    }
    case 1: {
      if (!Needs(m, kSigViaBytes)) return;
      const int32_t elno = RecGet<int32_t>(m.payload, offsetof(SigVia, elementNo));
      if (ApplyBadElno(run, elno)) return;
      SigVia* via = ApplyFindSigVia(ctx, elno);
      if (!via) return ApplyNotFound(run);
      // The fourth argument is the via number the local via has now, whereas the pin case above
      // passes value 3 of the message.
      DDM_SetViaNewViaNo(ctx, m.level, via, v[1], via->viaNo, static_cast<int16_t>(v[2]), 1, v[4]);
      return;
    }
    case 2: {
      if (!Needs(m, sizeof(FmtXY))) return;
      const FmtXY p = PointOf(m);
      DDM_SigPlaceGetDefVia2ViaNo(ctx, &p, m.level, v[1], v[5], v[4], static_cast<int16_t>(v[2]),
                                  static_cast<int16_t>(v[3]));
      return;
    }
    case 3: {
      if (!Needs(m, sizeof(FmtXY))) return;
      const FmtXY p = PointOf(m);
      DDM_SigPlaceGetDefVia2ViaNo2(ctx, &p, m.level, v[1], v[5], v[4]);
      return;
    }
    case 4: {
      if (!Needs(m, sizeof(QNViaTblRec))) return;
      QNViaTblRec row;
      std::memcpy(&row, m.payload, sizeof row);
      TVT_AddViaTblRec(ctx, &row);
      return;
    }
    case 5: case 6: {
      if (!Needs(m, sizeof(FmtXY))) return;
      const FmtXY p = PointOf(m);
      // Both sub-modes take a point and values 1 to 4; they differ in the function called and in
      // the argument after the level, 1 for pins and 0 for vias.
      if (m.subMode == 5) DDM_Tdv_ViaNoUpdate_Pin(ctx, &p, m.level, 1, v[1], v[2], v[3], v[4]);
      else DDM_Tdv_ViaNoUpdate_Via(ctx, &p, m.level, 0, v[1], v[2], v[3], v[4]);
      return;
    }
    case 7: {
      if (!Needs(m, sizeof(QNFigRec))) return;
      const int32_t elno = RecGet<int32_t>(m.payload, offsetof(QNFigRec, elementNo));
      if (ApplyBadElno(run, elno)) return;
      // Looks among the figure vias of the level pages, not the signal vias that sub-mode 1
      // searches.
      FoundRec f = ApplyFindLevelRecord(ctx, kPageCodeFigViaPage, sizeof(QNFigRec), offsetof(QNFigRec, elementNo), elno);
      if (!f.rec) return ApplyNotFound(run);
      DDM_dRC_SetViaNewViaNo(ctx, m.level, reinterpret_cast<QNFigRec*>(f.rec), v[1], v[2], static_cast<int16_t>(v[3]),
                             v[4], v[5], v[6]);
      return;
    }
    default: return;
  }
}

void PinAtPoint(ApplyRun& run) {
  const ApplyMsg& m = run.m;
  if (!Needs(m, sizeof(FmtXY))) return;
  const FmtXY p = PointOf(m);
  void* figPage = nullptr;
  int32_t index = -1;
  // The search also yields the page and index of the pin, which the next two steps need to reach
  // its symbol pin. Each step runs only if the one before succeeded, so the initial index of -1 is
  // not used when no pin is found.
  QNFigRec* pin = DDM_SigTmpLine_GetSamePntPin(run.ctx, m.level, p.x, p.y, &figPage, &index);
  void* pinPage = pin ? DDM_GetSymPinPage_QnPinPage(run.ctx, figPage) : nullptr;
  SymPin* symPin = pinPage ? DDM_GetSymPinAdr_QnPin(run.ctx, figPage, index, pinPage) : nullptr;
  // A failure at any of the three steps ends here, before either record is changed.
  if (!symPin) return ApplyBoxId(run, kStrPinFailed, kStrCaption, true);
  // The symbol pin and the figure record both carry the number, so they are written together to
  // stay equal.
  symPin->viaNo = m.v[1];
  pin->tableNo = m.v[1];
}

}  // namespace

void ApplyViaTables(ApplyRun& run) {
  if (run.m.operation == 1) return Register(run);
  if (run.m.operation == 3) PinAtPoint(run);
}
