// A design in memory with helpers to build signal records for the net tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_string.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"
#include "tests/core/db/store/memory_store.h"

namespace tolva::test {

// A pin figure of a test part.
struct PinFig {
  int16_t pinNo;
  const char* name;
  int32_t viaNo, x, y;
};

// A placed part with a pin page of 'pins' SymPins and a pin figure page.
inline SymPlace* AddTestPart(DDMContext* ctx, const char* assign, std::initializer_list<const char*> pins,
                             std::initializer_list<PinFig> figs) {
  DAMHandle* dam = ctx->dam;
  auto No = [&](const void* data) { return DAM_GetPageNo(dam, data); };
  SymPlace* part = DDM_SymPlaceCreate(ctx, nullptr, nullptr, 0);
  std::strncpy(part->assignName, assign, 31);
  // From here on the part is known by its page number, because adding pages to it can hand back
  // another pointer than the one held so far.
  DAMPageNo partNo = No(part);
  // The page has a head of 16 bytes, 78 bytes for each pin and 4 for the closing mark: two pins
  // need 16 + 156 + 4 = 176 bytes.
  void* pinPage = DAM_CreatePage(dam, 10, kPageCodeSymPin, uint32_t(16 + 78 * pins.size() + 4));
  char* at = static_cast<char*>(pinPage) + 16;
  for (const char* name : pins) {
    SymPin pin{};
    pin.length = 78;
    pin.kind = 1;
    std::strncpy(pin.pinName, name, 31);
    // The pins lie 78 bytes apart, the second one at offset 94, so each is built in a local record
    // and copied in as bytes.
    std::memcpy(at, &pin, sizeof pin);
    at += 78;
  }
  // The closing mark is a record of length 4 with 0xFFFF where a pin has its kind. It fills the
  // last 4 bytes of the page.
  RecPut<uint16_t>(at, 0, 4);
  RecPut<uint16_t>(at, 2, 0xFFFF);
  // There is room for one figure more than asked for, so the page has a size even if 'figs' is
  // empty; the count set below tells how many are in use.
  void* figPage = DAM_CreatePage(dam, 7, kPageCodePinFigure, uint32_t(60 * figs.size() + 60));
  int32_t n = 0;
  for (const PinFig& f : figs) {
    char* rec = static_cast<char*>(figPage) + 60 * n++;
    RecPut<int16_t>(rec, kPinRecPinNo, f.pinNo);
    std::strncpy(rec + kPinRecName, f.name, 13);
    RecPut<int32_t>(rec, kPinRecViaNo, f.viaNo);
    RecPut<int32_t>(rec, kPinRecX, f.x);
    RecPut<int32_t>(rec, kPinRecY, f.y);
  }
  DAM_SetCount(dam, figPage, n);
  // Each call returns the part to go on with, and the next one must be given that pointer.
  part = DDM_SymAddPageNo(ctx, static_cast<SymPlace*>(DAM_GetPage(dam, partNo)), pinPage);
  part = DDM_SymAddPageNo(ctx, part, figPage);
  EXPECT_GT(DDM_PCBInf_AddSymPage(ctx, part), 0);
  // The part is fetched afresh by number, so the caller gets a pointer that is valid after the
  // pages and the root entry were added.
  return static_cast<SymPlace*>(DAM_GetPage(dam, partNo));
}

struct NetDesign : MemoryStore {
  // The root's net list, as page numbers.
  std::vector<DAMPageNo> NetList() {
    PCBInfData* root = DDM_Open_PCBInfData(ctx);
    std::vector<DAMPageNo> out;
    // List 1 of the root is the net list; the entries are returned in the order they have there.
    for (int32_t i = 0; i < root->lists[1].count; ++i) out.push_back(DDM_PCBInf_GetEntry(root, 1, i));
    return out;
  }
  int32_t Count(const void* page) { return DAM_GetCount(dam(), page); }
  int32_t Max(const void* page) { return DAM_GetMax(dam(), page); }
  // The page size includes the page header, which is taken off here.
  uint32_t DataBytes(const void* page) { return DAM_GetPageSize(dam(), page) - kDataPHBytes; }
  SymPlace* Part(const char* assign, std::initializer_list<const char*> pins, std::initializer_list<PinFig> figs) {
    return AddTestPart(ctx, assign, pins, figs);
  }
};

// A string record of 'capacity' slots with the given points (kinds and values
// as given), used = points.size().
struct StringBuf {
  // The buffer starts out zeroed, so fields and points that a test does not set are 0. The
  // pointers from head() and pt() lead into it and must not outlive it.
  std::vector<char> bytes;
  explicit StringBuf(int32_t capacity) : bytes(size_t(SigStringBytes(capacity))) {
    // The length field has 16 bits, so the capacity must be small enough for the record's bytes to
    // fit in it.
    head()->length = static_cast<uint16_t>(SigStringBytes(capacity));
    head()->kind = kSigKindString;
    head()->capacity = capacity;
  }
  SigStringData* head() { return reinterpret_cast<SigStringData*>(bytes.data()); }
  SigPoint* pt(int32_t i) { return SigStringPoint(bytes.data(), i); }
  StringBuf& Add(uint16_t kind, int32_t x, int32_t y, int32_t value = 0) {
    // Takes the next free slot and raises 'used'. The capacity is not checked here: StringBuf s(3)
    // has room for three calls of Add.
    SigPoint* p = pt(head()->used++);
    p->kind = kind;
    p->x = x;
    p->y = y;
    p->value = value;
    return *this;
  }
  void* data() { return bytes.data(); }
};

}  // namespace tolva::test
