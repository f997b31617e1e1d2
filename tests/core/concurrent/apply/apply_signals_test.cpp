// Received updates of rats, signal vias, signal strings and the net lock.
#include "core/concurrent/net_lock_report.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_via.h"
#include "core/nets/string_record_walk_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "tests/core/concurrent/apply/apply_fixture.h"
#include "tests/core/nets/net_fixture.h"

namespace {

using apply_test::Update;
using apply_test::Values;
using tolva::test::StringBuf;

constexpr int32_t kNet = 7;

// Fills one net with rats, vias and strings through the registering calls, then finds the stored
// records by walking the net data. The registering calls are given local records, so a test must
// look at the stored ones to see what Apply did. Deleted records stay in the walks and are told
// apart by status bit 0x1.
struct ApplySignals : apply_test::ApplyFixture {
  Rats* AddRat(int32_t elno) {
    Rats r{};
    r.length = kRatsBytes;
    r.kind = kSigKindRats;
    r.elementNo = elno;
    r.x2 = 50;
    // The group is registered under the number and the name N, which AddVia and AddString use too,
    // so the records of a test share one net.
    EXPECT_GT(DDM_RegistorRats(ctx, &r, kNet, "N", ""), 0);
    return FindRat(elno);
  }
  Rats* FindRat(int32_t elno) {
    Rats* found = nullptr;
    ForEachNetDataPage(ctx, [&](NetGrpData&, void* page, uint32_t code) {
      // The page code is part of the loop condition, so pages of other kinds are passed over
      // without reading their slots as rats. Returning true from the callback ends the walk.
      for (int32_t i = 0; code == kPageCodeRats && i < SigPageCount(ctx, page); ++i) {
        auto* r = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, i));
        if (r && r->elementNo == elno) found = r;
      }
      return found != nullptr;
    });
    return found;
  }
  SigVia* AddVia(int32_t elno) {
    // The filler rat has number 999, away from the numbers the tests look up, and is added only
    // when the net has no group yet.
    if (!NetGrpFind(ctx, kNet)) AddRat(999);  // a via joins a named net group only
    SigVia v{};
    DDM_MakeFmtSigVia(ctx, 1, kNet, 0, 10, 10, &v);
    // The number is set after the formatting call, which fills in the record.
    v.elementNo = elno;
    return static_cast<SigVia*>(DDM_RegistorSigVia(ctx, &v, kNet, "N", "", nullptr));
  }
  // A string of three points (0,0) (0,900) (300,900) with its lengths.
  static StringBuf ThreePoints(int32_t elno) {
    StringBuf s(3);
    // The last argument of a point is the length of the segment to the next one: 900, then 300.
    // The final point has no next one, so its 7 is an arbitrary value that a recomputation should
    // replace.
    s.Add(kSigPointFirst, 0, 0, 900).Add(kSigPointLine, 0, 900, 300).Add(kSigPointLine, 300, 900, 7);
    s.head()->level = 1;
    s.head()->elementNo = elno;
    return s;
  }
  void AddString(StringBuf& s) {
    DAMPageNo no{};
    // Zero counts as success here, unlike for rats and pin references, where the result must be
    // above zero.
    EXPECT_GE(DDM_RegistorSigLine2(ctx, s.data(), kNet, "N", "", &no), 0);
  }
  // Every string with the element number, in walk order.
  std::vector<SigStringData*> Strings(int32_t elno) {
    std::vector<SigStringData*> out;
    ForEachNetString(ctx, [&](NetGrpData&, SigStringData* s) {
      if (s->elementNo == elno) out.push_back(s);
      // Returning false keeps the walk going, so deleted strings and later duplicates are
      // collected too.
      return false;
    });
    return out;
  }
};

TEST_F(ApplySignals, RatLockSelectedHoldsItAndTheUnlockClears) {
  Rats* r = AddRat(31);
  Apply(Update(4, 0xA5020, 0, 1, {31}));
  // For signal data the hold is 0x4001 and 0x2 marks it as selected, together 0x4003. The bit 0x1
  // without 0x4000 means deleted, which is what the delete below leaves.
  EXPECT_EQ(r->status & 0x4003u, 0x4003u);
  EXPECT_TRUE(NetGrpFind(ctx, kNet)->status & 0x4000u) << "the net is marked held";
  Apply(Update(5, 0xA5020, 0, 0, {31}));
  EXPECT_EQ(r->status & 0x4003u, 0u);
  // The net's own mark goes once its one rat is free again.
  EXPECT_FALSE(NetGrpFind(ctx, kNet)->status & 0x4000u);
  Apply(Update(2, 0xA5020, 0, 0, {31}));
  EXPECT_EQ(r->status & 0x4003u, 0x1u);
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(ApplySignals, ViaUnlockWithoutTheHoldChangesNothingButDrawsIt) {
  SigVia* v = AddVia(41);
  v->status = 0x10u;
  const size_t before = port.Invalidations().size();
  Apply(Update(5, 0xA5040, 0, 0, {41}));
  EXPECT_EQ(v->status, 0x10u);
  // The redraw is requested even though the status did not change.
  EXPECT_GT(port.Invalidations().size(), before);
  Apply(Update(4, 0xA5040, 0, 1, {41}));
  EXPECT_EQ(v->status, 0x4013u);
  Apply(Update(5, 0xA5040, 0, 0, {41}));
  EXPECT_EQ(v->status, 0x10u);
}

TEST_F(ApplySignals, DeleteOfAStringThatExistsOnlyDeletedSaysSo) {
  StringBuf s = ThreePoints(17);
  // Registered as already deleted, so the search finds the number but no live string. That gives a
  // different box from a number that is absent, such as 18 below.
  s.head()->status = 0x1u;
  AddString(s);
  Apply(Update(2, 0xA5030, 0, 0, {17}));
  const std::vector<std::pair<std::string, std::string>> want{{"削除のみ存在 elno= 17", "データサーチ異常"}};
  EXPECT_EQ(TakeBoxes(), want);
  Apply(Update(2, 0xA5030, 0, 0, {18}));
  EXPECT_EQ(TakeBoxes().size(), 1u) << "a number nobody has: the not-found box";
}

TEST_F(ApplySignals, StringLockMarksEveryPointAndDeleteMarksThemDeleted) {
  StringBuf s = ThreePoints(19);
  AddString(s);
  SigStringData* str = Strings(19).at(0);
  Apply(Update(4, 0xA5030, 0, 1, {19}));
  EXPECT_EQ(str->status & 0x4003u, 0x4003u);
  // The marks are held twice, on the string and on each of its points, and both must change
  // together.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(SigStringPoint(str, i)->marks & 0x4003u, 0x4003u) << i;
  Apply(Update(5, 0xA5030, 0, 0, {19}));
  EXPECT_EQ(str->status & 0x4003u, 0u);
  // The mask also takes in 0x4, so the unlock must not leave that bit on a point either.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(SigStringPoint(str, i)->marks & 0x4007u, 0u) << i;
  Apply(Update(2, 0xA5030, 0, 0, {19}));
  EXPECT_EQ(str->status & 0x4001u, 0x1u);
  for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(SigStringPoint(str, i)->marks & 0x1u) << i;
}

TEST_F(ApplySignals, NetLockOnANetInUseWarnsOnceUntilTheReset) {
  AddRat(51);
  SigVia* v = AddVia(52);
  // The in-use bit is on the net group, not on its records. It causes the warning but does not
  // stop the lock, as the checks on the rat and the via show.
  NetGrpFind(ctx, kNet)->status |= 0x2000u;
  const std::string warning =
      "          　　　　！！　同時アクセスエラー　！！\n現在キャッチしているデータをキャンセルしてから再選択してください。";
  // For this code the level field carries the net number, and the field after the code is 1 to
  // lock and 0 to unlock.
  Apply(Update(3, 0xF00D0, 1, kNet, {1, 0}));
  auto boxes = TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, warning);
  EXPECT_EQ(boxes[0].second, "信号線");
  EXPECT_EQ(FindRat(51)->status & 0x4001u, 0x4001u);
  EXPECT_EQ(v->status & 0x4001u, 0x4001u);
  // The net is still in use here, so only the memory of the earlier warning keeps the box away.
  // The unlock does not clear that memory; the update with 0xF00B0 does.
  Apply(Update(3, 0xF00D0, 1, kNet, {1, 0}));
  EXPECT_TRUE(TakeBoxes().empty()) << "shown once before a reset";
  Apply(Update(3, 0xF00D0, 0, kNet, {1, 0}));
  EXPECT_EQ(FindRat(51)->status & 0x4003u, 0u);
  EXPECT_EQ(v->status & 0x4001u, 0u);
  Apply(Update(3, 0xF00B0, 0, 0, {}));
  Apply(Update(3, 0xF00D0, 1, kNet, {1, 0}));
  EXPECT_EQ(TakeBoxes().size(), 1u) << "after the reset it is shown again";
}

// A net outside 16 bits is locked by its whole number in value 5; a net that
// its cut number would name is left alone.
TEST_F(ApplySignals, NetLockOfANetAbove32767NamesItWhole) {
  // Cut to 16 bits, 70000 becomes 70000 - 65536 = 4464. Both nets exist, so a lock that used the
  // cut number would hold rat 62 instead of rat 61.
  constexpr int32_t kWide = 70000, kCut = int16_t(70000);
  for (const auto& [net, elno] : {std::pair{kWide, 61}, std::pair{kCut, 62}}) {
    Rats r{};
    r.length = kRatsBytes;
    r.kind = kSigKindRats;
    r.elementNo = elno;
    r.x2 = 50;
    ASSERT_GT(DDM_RegistorRats(ctx, &r, net, net == kWide ? "W" : "C", ""), 0);
  }
  // The level field holds a marker in place of a net number, which tells the receiver to read the
  // whole number from the fifth value.
  Apply(Update(3, kTzcNetLockCode, 1, kTzcWideNetLevel, {0, 1, 0, 0, kWide}));
  EXPECT_EQ(FindRat(61)->status & 0x4001u, 0x4001u);
  EXPECT_EQ(FindRat(62)->status & 0x4001u, 0u);
  Apply(Update(3, kTzcNetLockCode, 0, kTzcWideNetLevel, {0, 1, 0, 0, kWide}));
  EXPECT_EQ(FindRat(61)->status & 0x4001u, 0u);
}

// The net lock holds the pins its pin references name (of this net number
// only) and the unlock frees just the held ones.
TEST_F(ApplySignals, NetLockHoldsThePinsOfTheNet) {
  SymPlace* part = tolva::test::AddTestPart(ctx, "U1", {"1", "2", "3"},
                                            {{1, "1", 0, 0, 0}, {2, "2", 0, 100, 0}, {3, "3", 0, 200, 0}});
  ASSERT_NE(part, nullptr);
  // The page number is kept so that the part can be fetched again after the references are
  // registered, without relying on the earlier pointer.
  const DAMPageNo partNo = DAM_GetPageNo(ctx->dam, part);
  AddRat(51);
  for (int32_t pin : {0, 1, 2}) {
    PinRef ref;
    // The third reference is registered in the group of net 7 but names net 8 itself. Being in the
    // group is not enough; the number in the reference decides.
    DDM_MakeFmtPinRef(&ref, ctx, partNo, pin, pin == 2 ? kNet + 1 : kNet);  // pin 3 of another net number
    ASSERT_GT(DDM_RegistorPinRef(ctx, &ref, kNet, "N", ""), 0);
  }
  std::vector<QNFigRec*> pins;
  ForEachPartPage(ctx, static_cast<SymPlace*>(DAM_GetPage(ctx->dam, partNo)), kPageCodePinFigure, [&](void* page) {
    for (int i = 0; i < 3; ++i) pins.push_back(reinterpret_cast<QNFigRec*>(page) + i);
  });
  ASSERT_EQ(pins.size(), 3u);
  // Deleted is the high bit without 0x800. The lock must not turn it into a hold, or the later
  // unlock would clear it and bring the pin back.
  pins[1]->status = 0x80000000u;  // deleted: left alone
  Apply(Update(3, 0xF00D0, 1, kNet, {1, 0}));
  EXPECT_EQ(pins[0]->status, 0x80000800u);
  EXPECT_EQ(pins[1]->status, 0x80000000u);
  EXPECT_EQ(pins[2]->status, 0u) << "a reference of another net number";
  Apply(Update(3, 0xF00D0, 0, kNet, {1, 0}));
  EXPECT_EQ(pins[0]->status, 0u);
  EXPECT_EQ(pins[1]->status, 0x80000000u);
}

// Moving one point: the centre, the offset, and the placements before and after.
std::vector<unsigned char> MoveStream(int32_t dx, int32_t dy) {
  apply_test::Stream s;
  // With the centre at the origin and both placements 0, the result is a plain shift by the
  // offset.
  const int32_t centre[2] = {0, 0}, offset[2] = {dx, dy};
  const uint32_t from = 0, to = 0;
  s.Add(centre, sizeof centre, 1).Add(offset, sizeof offset, 2).Add(&from, 4, 3).Add(&to, 4, 4);
  auto* b = static_cast<const unsigned char*>(s.data());
  return {b, b + s.size()};
}

TEST_F(ApplySignals, MovingOnePointRecomputesItsOwnSegmentOnly) {
  StringBuf s = ThreePoints(23);
  AddString(s);
  SigStringData* str = Strings(23).at(0);
  std::vector<unsigned char> move = MoveStream(0, 100);
  // The level field is the index of the point to move, here 0.
  Apply(Update(3, 0xA5030, 1, 0, {23}, move.data(), int32_t(move.size())));
  EXPECT_EQ(SigStringPoint(str, 0)->y, 100);
  // The point goes from y 0 to 100 while its neighbour stays at 900, so the segment becomes 800.
  EXPECT_EQ(SigStringPoint(str, 0)->value, 800);
  EXPECT_EQ(SigStringPoint(str, 1)->value, 300) << "segment 1 is left";
  Apply(Update(3, 0xA5030, 1, 2, {23}, move.data(), int32_t(move.size())));
  EXPECT_EQ(SigStringPoint(str, 2)->y, 1000);
  EXPECT_EQ(SigStringPoint(str, 2)->value, 0) << "the last point has no segment";
  // Three points have indices 0 to 2, so 3 is the first one outside. The unchanged y of 1000 shows
  // that the offset was not applied a second time.
  Apply(Update(3, 0xA5030, 1, 3, {23}, move.data(), int32_t(move.size())));
  EXPECT_EQ(SigStringPoint(str, 2)->y, 1000) << "an index beyond the string is refused";
}

TEST_F(ApplySignals, ReplacingStringsInPlaceAndLonger) {
  StringBuf s = ThreePoints(27);
  AddString(s);
  // The same number of points: copied in place, the local length and kind kept.
  StringBuf same = ThreePoints(27);
  same.pt(1)->x = 55;
  // These are marks from the sender's side; the copy must take the points without them.
  same.head()->status = 0x8006u;
  Apply(Update(3, 0xA5030, 0, 0, {27}, same.data(), int32_t(same.bytes.size())));
  std::vector<SigStringData*> now = Strings(27);
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(SigStringPoint(now[0], 1)->x, 55);
  EXPECT_EQ(now[0]->status & 0x8006u, 0u);

  // Five points where three are held: registered anew, the old one deleted.
  StringBuf longer(5);
  longer.Add(kSigPointFirst, 0, 0).Add(kSigPointLine, 0, 900).Add(kSigPointLine, 300, 900)
      .Add(kSigPointLine, 300, 0).Add(kSigPointLine, 600, 0);
  longer.head()->level = 1;
  longer.head()->elementNo = 27;
  Apply(Update(3, 0xA5030, 0, 0, {27}, longer.data(), int32_t(longer.bytes.size())));
  now = Strings(27);
  // The replaced string stays in the net with its deleted bit set, so two are found and the loop
  // below skips the deleted one.
  ASSERT_EQ(now.size(), 2u);
  int live = 0;
  for (SigStringData* str : now) {
    if (str->status & 1u) continue;
    ++live;
    ASSERT_EQ(str->used, 5);
    for (int32_t i = 0; i < 5; ++i) {
      EXPECT_EQ(SigStringPoint(str, i)->x, longer.pt(i)->x) << i;
      EXPECT_EQ(SigStringPoint(str, i)->y, longer.pt(i)->y) << i;
    }
  }
  EXPECT_EQ(live, 1);
  EXPECT_TRUE(TakeBoxes().empty());

  // A string claiming more points than its payload holds is refused.
  StringBuf lying = ThreePoints(27);
  // The claim is 40 points while the bytes hold three. The string count must stay at two, the
  // deleted one and the live one of five points.
  lying.head()->capacity = 40;
  Apply(Update(3, 0xA5030, 0, 0, {27}, lying.data(), int32_t(lying.bytes.size())));
  EXPECT_EQ(Strings(27).size(), 2u);
}


// Pin figures (0x740A0) and part pins (0xA5000) of a placed part.
TEST_F(ApplySignals, PinAndPartPinMarksByOperation) {
  SymPlace* part = tolva::test::AddTestPart(ctx, "U1", {"1"}, {{1, "1", 0, 0, 0}});
  ASSERT_NE(part, nullptr);
  QNFigRec* pin = nullptr;
  SymPin* partPin = nullptr;
  // The part has a single pin, so the first record of the page is the one wanted in both walks.
  ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) { pin = reinterpret_cast<QNFigRec*>(page); });
  ForEachPartPage(ctx, part, kPageCodeSymPin, [&](void* page) { partPin = SymPinAt(page, 0); });
  ASSERT_NE(pin, nullptr);
  ASSERT_NE(partPin, nullptr);
  pin->elementNo = 61;
  partPin->elementNo = 62;
  // The two codes address the same pin in two forms with different marks: the figure is held by
  // 0x80000800, the part pin by 0x4001. Deleting the held part pin clears 0x4000 and leaves 0x1.
  struct Case {
    uint32_t code;
    int operation;
    uint32_t before, after;
  } cases[] = {
      {0x740A0, 4, 0x0u, 0x80000800u}, {0x740A0, 5, 0x80000800u, 0x0u},
      {0xA5000, 4, 0x0u, 0x4001u},     {0xA5000, 5, 0x4001u, 0x0u},
      {0xA5000, 2, 0x4000u, 0x1u},
  };
  for (const Case& c : cases) {
    uint32_t& status = c.code == 0x740A0 ? pin->status : partPin->status;
    // The status is written directly before each operation, so no case depends on the result of
    // the one before it.
    status = c.before;
    Apply(Update(c.operation, c.code, 0, 0, {c.code == 0x740A0 ? 61 : 62}));
    EXPECT_EQ(status, c.after) << std::hex << c.code << " operation " << c.operation;
  }
  EXPECT_TRUE(TakeBoxes().empty());
}

}  // namespace
