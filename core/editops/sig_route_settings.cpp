// The shared signal settings (see sig_route_settings.h).
//
// The common settings page keeps its values unaligned after its header:
// they are copied in and out bytewise.
#include "core/editops/sig_route_settings.h"

#include <cstring>

#include "core/db/figures/via_kind.h"

namespace {

// Byte range of one value, counted from the end of the page header. A size of 0 stands for no
// value, and At turns it into null.
struct Slot {
  size_t at;
  size_t size;
};

Slot SlotOf(SigRoutePds which) {
  switch (which) {
    case SigRoutePds::kClearanceOn: return {offsetof(PdsCommon, routeClearanceOn), 4};
    case SigRoutePds::kClearanceMm: return {offsetof(PdsCommon, routeClearanceMm), 8};
    case SigRoutePds::kAutoScale: return {offsetof(PdsCommon, routeAutoScale), 4};
    case SigRoutePds::kMode: return {offsetof(PdsCommon, routeMode), 4};
    case SigRoutePds::kContrast: return {offsetof(PdsCommon, routeContrast), 4};
    case SigRoutePds::kAngleLock: return {offsetof(PdsCommon, routeAngleLock), 4};
    case SigRoutePds::kPairClearance: return {offsetof(PdsCommon, pairClearance), 4};
  }
  return {0, 0};
}

char* At(const DataPH* page, Slot s) {
  // The page must hold the header and the whole value: a 4-byte value at offset s.at needs a
  // pageSize of at least kDataPHBytes + s.at + 4. A shorter page gives null, so a load leaves the
  // field as it was and a save writes nothing.
  if (!page || s.size == 0 || page->pageSize < kDataPHBytes + s.at + s.size) return nullptr;
  return reinterpret_cast<char*>(const_cast<DataPH*>(page)) + kDataPHBytes + s.at;
}

// T must have the size SlotOf gives for the value, since sizeof v bytes are copied while At has
// checked only the slot's size: double for kClearanceMm, int32_t for the others.
template <typename T>
void Read(const DataPH* page, SigRoutePds which, T& field) {
  if (const char* p = At(page, SlotOf(which))) {
    T v{};
    std::memcpy(&v, p, sizeof v);
    SigStore(field, v);
  }
}

}  // namespace

// The fields are loaded one after another, so a panel storing meanwhile can leave rubberClr and
// rubberClrMm from different moments. A field added to the record needs its line here, or the copy
// keeps it at zero.
SigRouteSettings SigRouteSnapshot(const SigRouteSettings& s) {
  SigRouteSettings c{};
  c.routeLevelCount = SigLoad(s.routeLevelCount);
  c.delMode = SigLoad(s.delMode);
  c.ratsPickMode = SigLoad(s.ratsPickMode);
  c.ratsKeep = SigLoad(s.ratsKeep);
  c.ratsAdd = SigLoad(s.ratsAdd);
  c.autoScale = SigLoad(s.autoScale);
  c.routeMode = SigLoad(s.routeMode);
  c.contrast = SigLoad(s.contrast);
  c.angleLock = SigLoad(s.angleLock);
  c.rubberClr = SigLoad(s.rubberClr);
  c.rubberClrMm = SigLoad(s.rubberClrMm);
  c.ratsGenerate = SigLoad(s.ratsGenerate);
  c.swapLevel = SigLoad(s.swapLevel);
  c.netRatsLevel = SigLoad(s.netRatsLevel);
  c.netRatsLineNo = SigLoad(s.netRatsLineNo);
  c.freeTszIndex = SigLoad(s.freeTszIndex);
  c.contRatsLineNo = SigLoad(s.contRatsLineNo);
  c.cornerMode = SigLoad(s.cornerMode);
  c.filletMm = SigLoad(s.filletMm);
  c.chamferMm = SigLoad(s.chamferMm);
  c.cornerFlagA = SigLoad(s.cornerFlagA);
  c.cornerFlagB = SigLoad(s.cornerFlagB);
  c.cornerDrc = SigLoad(s.cornerDrc);
  c.cornerContrast = SigLoad(s.cornerContrast);
  c.parallelMulti = SigLoad(s.parallelMulti);
  // The name is loaded byte by byte, so a store going on at the same time can mix two names. The
  // forced last zero still ends the string after at most 64 characters.
  for (size_t i = 0; i < sizeof c.ratsNetName; ++i) c.ratsNetName[i] = SigLoad(s.ratsNetName[i]);
  c.ratsNetName[sizeof c.ratsNetName - 1] = '\0';
  c.pairClearance = SigLoad(s.pairClearance);
  c.taper = SigTaperSnapshot(s.taper);
  return c;
}

void SigRoutePdsLoad(const DataPH* page, SigRouteSettings* s) {
  if (!s) return;
  // Each value is checked on its own: a page too short for one still supplies those that fit.
  Read(page, SigRoutePds::kAutoScale, s->autoScale);
  Read(page, SigRoutePds::kContrast, s->contrast);
  Read(page, SigRoutePds::kAngleLock, s->angleLock);
  Read(page, SigRoutePds::kClearanceOn, s->rubberClr);
  Read(page, SigRoutePds::kClearanceMm, s->rubberClrMm);
  Read(page, SigRoutePds::kMode, s->routeMode);
  Read(page, SigRoutePds::kPairClearance, s->pairClearance);
}

void SigRoutePdsSave(DataPH* page, const SigRouteSettings& s, SigRoutePds which) {
  char* p = At(page, SlotOf(which));
  if (!p) return;
  // The number of bytes written follows from the field's type, so it must agree with the slot size
  // that At checked for the same value.
  auto put = [&](auto v) { std::memcpy(p, &v, sizeof v); };
  switch (which) {
    case SigRoutePds::kClearanceOn: put(SigLoad(s.rubberClr)); break;
    case SigRoutePds::kClearanceMm: put(SigLoad(s.rubberClrMm)); break;
    case SigRoutePds::kAutoScale: put(SigLoad(s.autoScale)); break;
    case SigRoutePds::kMode: put(SigLoad(s.routeMode)); break;
    case SigRoutePds::kContrast: put(SigLoad(s.contrast)); break;
    case SigRoutePds::kAngleLock: put(SigLoad(s.angleLock)); break;
    case SigRoutePds::kPairClearance: put(SigLoad(s.pairClearance)); break;
  }
}
