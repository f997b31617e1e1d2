// Received part streams (new parts placed, with or without their shape) and
// part-page updates, applied to a small design with one shape and one part.
#include <functional>

#include "core/db/parts/part_build.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/store/page_lists.h"
#include "core/nets/sym_walk_internal.h"
#include "tests/core/concurrent/apply/apply_fixture.h"
#include "tests/support/merge_source_design.h"

namespace {

using apply_test::Update;
using apply_test::Values;

// The hold is two bits together, 0x80000000 and 0x800. Checks must mask with the whole value and
// compare with it, since a plain non-zero test would pass with one bit set.
constexpr uint32_t kHeld = 0x80000800u;

// Builds the small local design and finds results in it by element number. The placed part serves
// twice: as existing data an update must respect, and as the source from which AddPart copies its
// stream blocks. The lookups walk the page lists or the placed parts afresh on each call, so after
// Apply they also see what the update added.
struct ApplyParts : apply_test::ApplyFixture {
  DataPH* shape = nullptr;
  DataPH* part = nullptr;

  void SetUp() override {
    ApplyFixture::SetUp();
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
    shape = merge_source::MakeShape("SHP3", 3);
    part = PlacePart(shape, "U1", 1000000, 2000000, 40);
    ASSERT_NE(part, nullptr);
  }
  // The element number is written before the via data and the emulation are made, so the placed
  // part that PlacedByElno finds carries the same number as the part page. The page is fetched
  // again by its number at the end, so the result does not rely on the first pointer still holding
  // after those calls.
  DataPH* PlacePart(DataPH* from, const char* assign, int32_t x, int32_t y, int32_t elno) {
    DataPH* p = PDP_AllocNewDataArea_Sym();
    const DAMPageNo no = p->pageNo;
    PDP_MakeQnSymbolData(ctx, p, from, "PARTA", assign, x, y, 0, kPdpSideFront);
    PdpRecords<SymbolRec>(p)->elementNo = elno;
    PDP_MakeQnSymbolViaData(ctx, p, from, x, y, 0);
    EXPECT_EQ(DDM_OneSymAndShpEmulationQN(ctx, p), 1);
    return dAM_GetPage(ctx->dam, no);
  }
  static DataPH* PinsOf(DataPH* p) { return PDP_GetCripSymUsePinData(p); }
  // The stream blocks of one part as the copy command sends them: the part
  // page, its pin page with one byte more, the placement block.
  static void AddPart(apply_test::Stream& s, DataPH* p, int32_t elno, int32_t index) {
    // The number is changed in a copy, so one local part can be sent several times under different
    // numbers without its own page changing.
    std::vector<char> page(reinterpret_cast<char*>(p), reinterpret_cast<char*>(p) + 290);
    reinterpret_cast<SymbolRec*>(page.data() + kDataPHBytes)->elementNo = elno;
    s.Add(page.data(), 290, 1, index);
    DataPH* pins = PinsOf(p);
    // Three pins give the page head plus 180 bytes plus one. The copy below stops one byte early,
    // so that extra byte stays zero and nothing is read past the last pin.
    std::vector<char> pinBytes(kDataPHBytes + 60 * size_t(pins->cnt) + 1, 0);
    std::memcpy(pinBytes.data(), pins, pinBytes.size() - 1);
    s.Add(pinBytes.data(), int32_t(pinBytes.size()), 2, index);
    const std::vector<char> place(172, 0);
    s.Add(place.data(), 172, 3, index);
  }
  SymPlace* PlacedByElno(int32_t elno) {
    // Empty entries are skipped, and the first part with the number wins. Null means no placed
    // part has it, which the tests use as proof that nothing was placed.
    for (int32_t k = 0, n = SymPartCount(ctx); k < n; ++k)
      if (SymPlace* p = SymPartAt(ctx, k); p && p->elementNo == elno) return p;
    return nullptr;
  }
  // Only the first record of a page is read, so this relies on a symbol page describing one part.
  DataPH* PartPageByElno(int32_t elno) {
    for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
      if (PdpRecords<SymbolRec>(p)->elementNo == elno) return p;
    return nullptr;
  }
  // Numbers come out in walk order and are not sorted, so comparing with an exact list checks the
  // numbering order as well as the values.
  std::vector<int32_t> PartPinNumbers(SymPlace* placed) {
    std::vector<int32_t> out;
    ForEachPartPage(ctx, placed, kPageCodeSymPin, [&](void* page) {
      ForEachSymPin(page, [&](SymPin* pin) { out.push_back(pin->elementNo); });
    });
    return out;
  }
  int PartPages() {
    int n = 0;
    for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) ++n;
    return n;
  }
};

// The field after the code, here 500, is the first pin number for the whole stream. Numbering runs
// on from part to part: three pins take 500 to 502, and the next part starts at 503.
TEST_F(ApplyParts, StreamOfTwoPartsPlacesBothHeldWithConsecutivePinNumbers) {
  apply_test::Stream s;
  AddPart(s, part, 71, 0);
  AddPart(s, part, 72, 1);
  Apply(Update(1, 0x64090, 500, 0, {}, s.data(), s.size()));
  EXPECT_TRUE(TakeBoxes().empty());
  for (int32_t elno : {71, 72}) {
    DataPH* page = PartPageByElno(elno);
    ASSERT_NE(page, nullptr) << elno;
    const SymbolRec* sym = PdpRecords<SymbolRec>(page);
    EXPECT_EQ(sym->head & kHeld, kHeld) << "placed held";
    EXPECT_EQ(sym->assignName[0], 0) << "assign text cleared";
    DataPH* pins = PinsOf(page);
    ASSERT_NE(pins, nullptr);
    ASSERT_EQ(pins->cnt, 3);
    for (int32_t i = 0; i < pins->cnt; ++i) {
      EXPECT_EQ(PdpRecords<SymPinRec>(pins)[i].phNet, -1);
      EXPECT_EQ(PdpRecords<SymPinRec>(pins)[i].lgNet, -1);
    }
  }
  ASSERT_NE(PlacedByElno(71), nullptr);
  ASSERT_NE(PlacedByElno(72), nullptr);
  EXPECT_EQ(PartPinNumbers(PlacedByElno(71)), (std::vector<int32_t>{500, 501, 502}));
  EXPECT_EQ(PartPinNumbers(PlacedByElno(72)), (std::vector<int32_t>{503, 504, 505}));
}

TEST_F(ApplyParts, StreamWithAShapeMakesTheShapeOnceAndPlacesOnIt) {
  DataPH* other = merge_source::MakeShape("OTHER", 2);
  DataPH* onOther = PlacePart(other, "U2", 0, 0, 41);
  std::vector<char> shapeBlock(reinterpret_cast<char*>(other), reinterpret_cast<char*>(other) + 206);
  // Nine bytes include the terminating zero. The new name makes the block a shape the design does
  // not have yet, though its contents are those of OTHER.
  std::memcpy(PdpRecords<ShapeRec>(reinterpret_cast<DataPH*>(shapeBlock.data()))->name, "NEWSHAPE", 9);
  for (int32_t elno : {81, 82}) {
    apply_test::Stream s;
    s.Add(shapeBlock.data(), 206, 4);
    AddPart(s, onOther, elno, 0);
    // The two parts go in separate updates, so the second has to look the shape up by name instead
    // of remembering it from its own stream. The first pin numbers are 600 and 610.
    Apply(Update(1, 0xF00F0, 600 + 10 * (elno - 81), 0, {}, s.data(), s.size()));
  }
  int32_t key = -1;
  ASSERT_NE(PDP_SameShapeUseCheck("NEWSHAPE", &key), nullptr);
  int shapes = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindShape, 0, 0); p; p = dam_NextPage(p, kKindShape, 0, 0)) ++shapes;
  // The three are SHP3, OTHER and one NEWSHAPE; a shape made per stream would give four.
  EXPECT_EQ(shapes, 3) << "the second stream found the shape made by the first";
  for (int32_t elno : {81, 82}) {
    DataPH* page = PartPageByElno(elno);
    ASSERT_NE(page, nullptr);
    // The copied part page still carries the key of OTHER, so this passes only if the receiver
    // replaces it with the key of the shape named in the stream.
    EXPECT_EQ(PdpRecords<SymbolRec>(page)->shapeKey, key);
    ASSERT_NE(PlacedByElno(elno), nullptr);
  }
  EXPECT_EQ(PartPinNumbers(PlacedByElno(82)), (std::vector<int32_t>{610, 611}));
}

TEST_F(ApplyParts, MalformedStreamsPlaceNothing) {
  const int before = PartPages();
  // Copies the stream into plain bytes so that a case can damage a well-formed stream after it is
  // built.
  auto bytesOf = [](const apply_test::Stream& s) {
    const auto* b = static_cast<const unsigned char*>(s.data());
    return std::vector<unsigned char>(b, b + s.size());
  };
  struct Case {
    const char* what;
    std::function<std::vector<unsigned char>()> payload;
  } cases[] = {
      {"pin count beyond its block",
       [&] {
         apply_test::Stream s;
         AddPart(s, part, 91, 0);
         AddPart(s, part, 92, 1);
         std::vector<unsigned char> b = bytesOf(s);
         // the second part's pin page head: after part 1 (3 blocks), its head and the part block
         const size_t at = 3 * 20 + 290 + (kDataPHBytes + 3 * 60 + 1) + 172 + 20 + 290 + 20 + offsetof(DataPH, cnt);
         // A thousand pins of 60 bytes would need 60000 bytes, while the block holds three. Part
         // 91 ahead of it is intact, so an unchanged page count shows that the whole stream is
         // checked before anything is placed.
         const int32_t lie = 1000;
         std::memcpy(b.data() + at, &lie, 4);
         return b;
       }},
      {"a block running past the payload",
       [&] {
         apply_test::Stream s;
         AddPart(s, part, 93, 0);
         std::vector<unsigned char> b = bytesOf(s);
         // The cut falls in the last block, the placement, after complete part and pin blocks.
         b.resize(b.size() - 5);
         return b;
       }},
      {"part block shorter than 290 bytes",
       [&] {
         apply_test::Stream s;
         s.Add(part, 200, 1);
         return bytesOf(s);
       }},
      {"pins before any part",
       [&] {
         apply_test::Stream s;
         // Kind 2 is the pin block, which has no part to belong to when no block of kind 1 came
         // before it.
         s.Add(part, 112, 2);
         return bytesOf(s);
       }},
  };
  for (const Case& c : cases) {
    const std::vector<unsigned char> p = c.payload();
    Apply(Update(1, 0x64090, 700, 0, {}, p.data(), int32_t(p.size())));
    EXPECT_EQ(PartPages(), before) << c.what;
  }
  // These blocks are well formed and would do for 0x64090; it is the code 0xF00F0 that also
  // demands a shape block of kind 4.
  apply_test::Stream noShape;
  AddPart(noShape, part, 94, 0);
  Apply(Update(1, 0xF00F0, 700, 0, {}, noShape.data(), noShape.size()));
  EXPECT_EQ(PartPages(), before) << "0xF00F0 without its shape block";
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(ApplyParts, APartWhoseShapeIsMissingLeavesNoPagesBehind) {
  const int before = PartPages();
  int pinPages = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymPin, 0, 0); p; p = dam_NextPage(p, kKindSymPin, 0, 0)) ++pinPages;
  // The key is changed in the local page because AddPart copies from there. The stream is then
  // well formed and fails only once its shape is looked up.
  PdpRecords<SymbolRec>(part)->shapeKey = 9999;  // as the stream carries it
  apply_test::Stream s;
  AddPart(s, part, 96, 0);
  Apply(Update(1, 0x64090, 800, 0, {}, s.data(), s.size()));
  EXPECT_EQ(PartPages(), before);
  int pinPagesAfter = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymPin, 0, 0); p; p = dam_NextPage(p, kKindSymPin, 0, 0)) ++pinPagesAfter;
  // Pin pages are counted apart from part pages, as a failure halfway could remove the part and
  // still leave its pins.
  EXPECT_EQ(pinPagesAfter, pinPages);
  EXPECT_EQ(PlacedByElno(96), nullptr);
}

TEST_F(ApplyParts, SinglePartPageAsTheOneOffSendersGiveItIsPlaced) {
  std::vector<char> page(reinterpret_cast<char*>(part), reinterpret_cast<char*>(part) + 290);
  reinterpret_cast<SymbolRec*>(page.data() + kDataPHBytes)->elementNo = 95;
  // The payload is the bare page with no block heads, and the number also travels as the first
  // value. The field that holds the first pin number for a stream is 0 here.
  Apply(Update(1, 0x64090, 0, 0, {95}, page.data(), 290));
  ASSERT_NE(PartPageByElno(95), nullptr);
  EXPECT_NE(PlacedByElno(95), nullptr);
}

TEST_F(ApplyParts, PartPageUpdateTakesThePlacedValuesAndRenamesTheType) {
  SymPlace* local = PlacedByElno(40);
  ASSERT_NE(local, nullptr);
  SymPlace in = *local;
  std::strcpy(in.assignName, "U9");
  in.originX = 7000000;
  in.placement = 90000u << 8;
  // These two page numbers and the capacity and count below are false on purpose. They describe
  // the sender's storage, and taking them over would point the local part at pages that are not
  // its own.
  in.shapeInfoPage = 0x12345;
  in.partRecordPage = 0x54321;
  in.capacity = 1000000;
  in.count = 999;
  std::vector<char> payload(200, 0);
  std::memcpy(payload.data(), &in, sizeof in);
  const SymPlace keep = *local;
  // With 1 after the code, the part is found by the element number inside the payload, as the
  // values are empty. The kept copy was taken beforehand because the update writes into the local
  // record.
  Apply(Update(3, 0x64090, 1, 0, {}, payload.data(), 200));
  local = PlacedByElno(40);
  ASSERT_NE(local, nullptr);
  EXPECT_STREQ(local->assignName, "U9");
  EXPECT_EQ(local->originX, 7000000);
  EXPECT_EQ(local->placement, 90000u << 8);
  EXPECT_EQ(local->shapeInfoPage, keep.shapeInfoPage) << "local pages stay";
  EXPECT_EQ(local->partRecordPage, keep.partRecordPage);
  EXPECT_EQ(local->capacity, keep.capacity);
  EXPECT_EQ(local->count, keep.count);
  EXPECT_EQ(local->flags, keep.flags);

  std::strcpy(PdpRecords<SymbolRec>(part)->partName, "RENAMED");
  // With 2 after the code, the part is named by the second value, 40. The payload does not contain
  // RENAMED, so the new name must come from the local part page changed just above.
  Apply(Update(3, 0x64090, 2, 0, {0, 40}, payload.data(), 200));
  local = PlacedByElno(40);
  DataPH* info = dAM_GetPage(ctx->dam, local->shapeInfoPage);
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(PdpRecords<ShapeInfo>(info)->name, "RENAMED");
  EXPECT_TRUE(TakeBoxes().empty());

  reinterpret_cast<SymPlace*>(payload.data())->elementNo = 4444;
  Apply(Update(3, 0x64090, 1, 0, {}, payload.data(), 200));
  EXPECT_EQ(TakeBoxes().size(), 1u) << "no part page with the number";
}

}  // namespace
