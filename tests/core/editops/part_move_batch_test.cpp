// The part move through the part kind of an edit batch, on a part with a
// string and a rats of net 5 at its first pin: the move told once between
// its holds, and one take back giving the part and its string back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_part.h"
#include "tests/core/nets/part_move_fixture.h"

namespace {

struct PartMoveBatch : part_move_test::PartMoveDesign {
  DataPH* sym = nullptr;
  ConnectLineEntry line{};
  ConnectRatsEntry rats{};

  void SetUp() override {
    PartMoveDesign::SetUp();
    SymPlace* part = AddPart({{1, 900, 0, 5, 71}, {1, 1100, 0, 0, 72}});
    sym = SymbolOf(part, 3, 1000, 0);
    AddString(5, 1, 1, {{kSigPointFirst, 3000, 0}, {kSigPointLine, 2000, 0}, {kSigPointLine, 900, 0}});
    AddRats(5, 1, 1, {900, 0}, {900, 5000});
    line = LineEntry(5, 0, 2);
    rats = RatsEntry(5, 0, 1, 0);
    TZMC_TestTakeReports();
  }
  PartMoveLinks Links() { return PartMoveLinks{0, nullptr, 1, &rats, 1, &line}; }
  SymbolRec& Sym() { return *PdpRecords<SymbolRec>(sym); }
  // Each report as operation:code:subMode/level:elementNo.
  static std::vector<std::string> Told() {
    std::vector<std::string> out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      char text[64];
      std::snprintf(text, sizeof text, "%d:%x:%d/%d:%d", r.operation, r.dataCode, r.subMode, r.levelOrMode,
                    r.elementNo);
      out.push_back(text);
    }
    return out;
  }
  static std::string Update(uint32_t code, int32_t sub, int32_t level, int32_t elementNo) {
    char text[64];
    std::snprintf(text, sizeof text, "3:%x:%d/%d:%d", code, sub, level, elementNo);
    return text;
  }
  // What the core's move tells of this part: the symbol record, the part
  // page, the part pins, the pin figures, the rats, the string's point 2.
  std::vector<std::string> MoveReports() {
    SymPlace* part = PartPage(sym);
    return {Update(0x64090, 0, 0, 903),
            Update(0x64090, 1, 0, 803),
            Update(0xA5000, 0, 0, PinOf(part, 0)->elementNo),
            Update(0xA5000, 0, 0, PinOf(part, 1)->elementNo),
            Update(0x740A0, 0, 0, 71),
            Update(0x740A0, 0, 0, 72),
            Update(0xA5020, 0, 1, AllRats(5)[0]->elementNo),
            Update(0xA5030, 1, 2, StringOf(5)->elementNo)};
  }
};

// A net claimed between two access warning resets (a hold with or without
// the selected flag claims it alike).
std::vector<std::string> Claimed(int32_t net) {
  char text[32];
  std::snprintf(text, sizeof text, "3:f00d0:1/%d:0", net);
  return {"3:f00b0:0/0:0", text, "3:f00b0:0/0:0"};
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(PartMoveBatch, AMoveIsToldOnceBetweenItsHoldsAndOneTakeBackGivesThePartAndItsStringBack) {
  for (const bool madeAnew : {false, true}) {
    SCOPED_TRACE(madeAnew ? "rats made anew by the clean-ups" : "rats kept");
    EditBatch batch(view);
    PartEditKind& parts = batch.Kind<PartEditKind>();
    ASSERT_TRUE(parts.Touch(ctx, view, sym, 0));
    ASSERT_TRUE(parts.Carry(ctx, view, 0, Links()));
    Told();

    std::vector<std::string> atCleanUps;
    ASSERT_TRUE(parts.Move(ctx, batch, view, 0, {1000, 0}, {1500, 200}, {}, {}, [&] { atCleanUps = Told(); }));
    // Held with the selected flag (the string, the rats, the part), the
    // move's records once each, the part held without the flag; the
    // clean-ups run then.
    EXPECT_EQ(atCleanUps, Join({Claimed(5), Claimed(5), {"4:64090:0/1:903"}, MoveReports(),
                                {"4:64090:0/0:903"}}));
    // After them: the string and the rats held without the flag, the redraw.
    EXPECT_EQ(Told(), Join({Claimed(5), Claimed(5), {"3:0:0/0:0"}}));
    EXPECT_EQ(Sym().x, 1500);
    EXPECT_EQ(SigStringPoint(StringOf(5), 2)->x, 1400);
    EXPECT_EQ(Sym().head & (kPdpInUse | kPdpHeld), 0u);

    std::vector<std::string> atGiveBack;
    parts.OnTakeBack(0, [&](DDMContext*) {
      atGiveBack = Told();
      return madeAnew;
    });
    const size_t invalidations = port.Invalidations().size();
    ASSERT_TRUE(batch.TakeBack(ctx));
    EXPECT_EQ(atGiveBack, Join({Claimed(5), {"4:64090:0/1:903"}, Claimed(5)}));
    // Rats made anew took the held ones off: they are held again. Then the
    // part held and moved back (told once each), everything let go.
    EXPECT_EQ(Told(), Join({madeAnew ? Claimed(5) : std::vector<std::string>{}, {"4:64090:0/1:903"},
                            MoveReports(), {"5:64090:0/0:903", "3:f00d0:0/5:0", "3:f00d0:0/5:0", "5:64090:0/0:903",
                                            "3:0:0/0:0"}}));
    EXPECT_EQ(port.Invalidations().size(), invalidations + 1) << "one repaint";
    EXPECT_EQ(Sym().x, 1000);
    EXPECT_EQ(Sym().y, 0);
    EXPECT_EQ(PinOf(PartPage(sym), 0)->x, 900);
    EXPECT_EQ(SigStringPoint(StringOf(5), 2)->x, 900);
    EXPECT_EQ(SigStringPoint(StringOf(5), 2)->y, 0);
    EXPECT_EQ(AllRats(5)[0]->x1, 900);
    EXPECT_EQ(Sym().head & (kPdpInUse | kPdpHeld), 0u);
    EXPECT_TRUE(batch.Empty());
  }
}

// A part without its part page: the core moves nothing, the clean-ups do not
// run and the take back has no move to give back.
TEST_F(PartMoveBatch, APartTheCoreCannotMoveIsNotMoved) {
  EditBatch batch(view);
  PartEditKind& parts = batch.Kind<PartEditKind>();
  ASSERT_TRUE(parts.Touch(ctx, view, sym, 0));
  sym->key[3].value = 77;
  Told();
  bool ran = false;
  EXPECT_FALSE(parts.Move(ctx, batch, view, 0, {1000, 0}, {1500, 0}, {}, {}, [&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(Sym().x, 1000);
  sym->key[3].value = 3;
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(Sym().x, 1000);
}

}  // namespace
