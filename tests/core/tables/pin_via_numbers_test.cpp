/*
 * Tests how new via numbers are put on pin figures and carried on to the matching pins of the
 * part. The fixture builds a part from two pages, one of pins and one of pin figures, joined by
 * pin number. The tests change or request numbers, then read both pages again through the part's
 * page number. The net and layer lists serve as input to the connection call once entries are
 * marked as selected, and the caller frees them with MemFree.
 */
#include "core/tables/pin_via_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register_internal.h"
#include "tests/core/tables/via_board_fixture.h"

namespace {

using via_board::Apt;
using tables2_test::Put;

struct PinViaNumbers : via_board::ViaBoard {
  void SetUp() override {
    ViaBoard::SetUp();
    Up();
  }
  // A part with pin page and pin figure page: figure i is pin number
  // pinNos[i]; the part's page number.
  DAMPageNo PartWithPins(const std::vector<QNFigRec>& figs, int32_t distinct) {
    SymPlace* part = DDM_SymPlaceCreate(ctx, nullptr, nullptr, 0);
    DAMPageNo partNo = No(part);
    // Room for 16 bytes ahead of the pins, 78 bytes for each pin and a 4-byte closing record: two
    // pins need 16 + 156 + 4 = 176 bytes.
    void* pinPage = DAM_CreatePage(dam(), 10, kPageCodeSymPin, uint32_t(16 + 78 * distinct + 4));
    char* at = static_cast<char*>(pinPage) + 16;
    for (int32_t k = 0; k < distinct; ++k, at += 78) {
      // The via number starts at zero here, so a test that needs another start value sets it
      // through SymPinOf.
      SymPin pin{};
      pin.length = 78;
      pin.kind = 1;
      std::memcpy(at, &pin, sizeof pin);
    }
    // The loop has left the pointer just past the last pin, at offset 172 for two pins. The
    // closing record goes there, with its own length of 4 first.
    Put<uint16_t>(at, 0, 4);
    Put<uint16_t>(at, 2, 0xFFFF);
    // The page has space for one 60-byte record more than is filled, and the count set below tells
    // how many are real.
    auto* figPage = static_cast<QNFigRec*>(DAM_CreatePage(dam(), 7, kPageCodePinFigure, uint32_t(60 * figs.size() + 60)));
    for (size_t i = 0; i < figs.size(); ++i) figPage[i] = figs[i];
    DAM_SetCount(dam(), figPage, int32_t(figs.size()));
    // The part is fetched by page number again, and from here on the pointer returned by each call
    // replaces the previous one.
    part = DDM_SymAddPageNo(ctx, static_cast<SymPlace*>(DAM_GetPage(dam(), partNo)), pinPage);
    part = DDM_SymAddPageNo(ctx, part, figPage);
    EXPECT_GT(DDM_PCBInf_AddSymPage(ctx, part), 0);
    return partNo;
  }
  SymPlace* PartAt(DAMPageNo no) { return static_cast<SymPlace*>(DAM_GetPage(dam(), no)); }
  // k counts from zero, so pin number 1 is k = 0. The fixed step of 78 works because PartWithPins
  // gives all its pins that length.
  SymPin* SymPinOf(DAMPageNo part, int32_t k) {
    auto* page = static_cast<char*>(DDM_SymGetPageByCode(ctx, PartAt(part), kPageCodeSymPin));
    return reinterpret_cast<SymPin*>(page + 16 + 78 * k);
  }
  QNFigRec* FigOf(DAMPageNo part, int32_t i) {
    return static_cast<QNFigRec*>(DDM_SymGetPageByCode(ctx, PartAt(part), kPageCodePinFigure)) + i;
  }
  static QNFigRec PinNo(int16_t pinNo, int32_t viaNo, int32_t x, int32_t net) {
    QNFigRec r = Pin(viaNo, x, 0, net);
    r.pinNo = pinNo;
    return r;
  }
  int32_t GeneratedRow() {
    QNViaTblRec row{};
    row.defViaNo = 1;
    row.drlNo = 1;
    return TVT_AddViaTblRec(ctx, &row);
  }
};

TEST_F(PinViaNumbers, EveryRefreshedNumberReachesItsPartPin) {
  int32_t start = GeneratedRow();
  // Figures 0 and 2 share pin number 1 and the generated row, so one part pin stands behind two
  // figures. Figure 1 uses number 5, which must survive the update.
  DAMPageNo part = PartWithPins({PinNo(1, start, 0, 1), PinNo(2, 5, 100000, 1), PinNo(1, start, 0, 1)}, 2);
  SymPinOf(part, 0)->viaNo = start;
  SymPinOf(part, 1)->viaNo = 5;
  EXPECT_EQ(DDM_AllPinViaNoUpdate(ctx), 1);
  int32_t refreshed = FigOf(part, 0)->tableNo;
  EXPECT_NE(refreshed, start);
  EXPECT_EQ(Word(refreshed, 1), TVT_MakeAptNo(0, 1, Apt(1, 0)));
  EXPECT_EQ(SymPinOf(part, 0)->viaNo, refreshed);
  EXPECT_EQ(SymPinOf(part, 1)->viaNo, 5);
  EXPECT_EQ(FigOf(part, 2)->tableNo, refreshed);
}

TEST_F(PinViaNumbers, ListsAreSortedByNameAndByLayer) {
  // With no nets the result is null, not an empty list.
  EXPECT_EQ(DDM_PinInnConnectGetNetData(ctx), nullptr);
  EXPECT_EQ(DDM_PinInnConnectGetVLData(ctx), nullptr);  // no negative level
  // The names go in unsorted, and one has trailing blanks that must be gone in the list.
  for (const char* name : {"VCC  ", "A1", "GND"}) {
    NetGrpData* g = DDM_NetGrpCreate(ctx, int32_t(name[0]), name, "", 0);
    DDM_PCBInf_AddNetPage(ctx, g);
  }
  PinInnNetList* nets = DDM_PinInnConnectGetNetData(ctx);
  ASSERT_NE(nets, nullptr);
  ASSERT_EQ(nets->count, 3);
  EXPECT_EQ(nets->selectedCount, 0);
  std::vector<std::string> names;
  for (int i = 0; i < nets->count; ++i) names.push_back(nets->entries[i].netName);
  EXPECT_EQ(names, (std::vector<std::string>{"A1", "GND", "VCC"}));
  MemFree(nullptr, nets, nullptr);
  SetLevel(5, 1, 3);  // another data type on layer 1: a via layer after layer 4's
  SetNegative(5);
  SetNegative(2);
  SetNegative(4);
  Rebuild();
  PinInnViaLayerList* layers = DDM_PinInnConnectGetVLData(ctx);
  ASSERT_NE(layers, nullptr);
  ASSERT_EQ(layers->count, 3);
  // The unary plus yields a plain value, so the macro binds no reference to the record's field.
  EXPECT_EQ(+layers->entries[0].layer, 1);
  EXPECT_EQ(+layers->entries[1].layer, 2);
  EXPECT_EQ(+layers->entries[2].layer, 4);
  // Level 5 comes first because its layer is 1, although its via layer is higher than that of
  // level 4.
  EXPECT_EQ(layers->entries[0].viaLayer, ViaLayerOf(5));
  EXPECT_GT(ViaLayerOf(5), ViaLayerOf(4));
  MemFree(nullptr, layers, nullptr);
}

TEST_F(PinViaNumbers, InnerConnectionWritesTheNewNumberIntoThePinAndItsPartPin) {
  Line(1, 1, 0, 0, 9000, 0);
  Line(1, 4, 0, 0, 9000, 0);
  int32_t start = GeneratedRow();
  DAMPageNo part = PartWithPins({PinNo(1, start, 0, 1), PinNo(2, start, 100000, 2)}, 2);
  char ref[kPinRefBytes];
  DDM_MakeFmtPinRef(ref, ctx, part, 0, -1);
  ASSERT_GT(DDM_RegistorPinRef(ctx, ref, 1, "N", ""), 0);
  DDM_MakeFmtPinRef(ref, ctx, part, 1, -1);
  Net(2);
  ASSERT_GT(DDM_RegistorPinRef(ctx, ref, 2, "N", ""), 0);
  SetNegative(3);
  Rebuild();
  PinInnNetList* nets = DDM_PinInnConnectGetNetData(ctx);
  PinInnViaLayerList* layers = DDM_PinInnConnectGetVLData(ctx);
  ASSERT_NE(nets, nullptr);
  ASSERT_NE(layers, nullptr);
  PinInnConnParam lists{1, nets, layers};
  // The lists are filled, but both selected counts are still zero, so no pin is changed.
  EXPECT_EQ(DDM_PinInnConnect(ctx, &lists), 0);  // nothing chosen
  for (int i = 0; i < nets->count; ++i) {
    // The list is ordered by name, so an entry's position does not tell its net number. The number
    // is read from the net's page.
    auto* g = static_cast<NetGrpData*>(DAM_GetPage(dam(), nets->entries[i].netPage));
    nets->entries[i].selected = g->netNo == 1;
  }
  // The count is kept apart from the marks on the entries, so both have to be set.
  nets->selectedCount = 1;
  layers->entries[0].selected = 1;
  layers->selectedCount = 1;
  EXPECT_EQ(DDM_PinInnConnect(ctx, &lists), 1);
  int32_t n = FigOf(part, 0)->tableNo;
  EXPECT_NE(n, start);
  EXPECT_EQ(Word(n, ViaLayerOf(3)), TVT_MakeAptNo(1, 4, Apt(ViaLayerOf(3), 3)));
  EXPECT_EQ(SymPinOf(part, 0)->viaNo, n);
  // Both pins began with the same via number, so this shows that the change gives pin 1 another
  // number and leaves the shared row's user on net 2 alone.
  EXPECT_EQ(FigOf(part, 1)->tableNo, start);  // a net not chosen
  MemFree(nullptr, nets, nullptr);
  MemFree(nullptr, layers, nullptr);
}

}  // namespace
