// The pin-creation settings of the class page and the pin names made from a
// pattern, on a new design in memory.
#include "editor/figure/pin_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/db/figures/via_kind.h"
#include "core/db/files/db_init.h"
#include "platform/sjis.h"
#include "tests/core/db/store/memory_store.h"

namespace {

// Every test begins with what DDM_Initialize writes into an empty store, so the class page exists
// before a reader asks for it.
struct PinSettings : tolva::test::MemoryStore {
  void SetUp() override {
    MemoryStore::SetUp();
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
    ASSERT_NE(PDV_Get_PdvClass(), nullptr);
  }
  // Gives the stored page itself, not a copy: what a test writes here is what the PinInfo readers
  // see next.
  PdvClass* Page() { return static_cast<PdvClass*>(DAM_GetPageData(PDV_Get_PdvClass())); }
};

TEST_F(PinSettings, ANewDesignGivesStarOneOnePitchTwoFiftyFourOneAndNoRotation) {
  const DataPH* page = PDV_Get_PdvClass();
  char name[8];
  PinInfo_CopyName(page, name, sizeof name);
  EXPECT_STREQ(name, "*");
  EXPECT_EQ(PinInfo_GetStartNo(page), 1);
  EXPECT_EQ(PinInfo_GetStepNo(page), 1);
  // 254000 units are 2.54 mm at 100000 units to the millimetre.
  EXPECT_EQ(PinInfo_GetPitch(page), 254000);
  EXPECT_EQ(PinInfo_GetPinCount(page), 1);
  EXPECT_EQ(PinInfo_GetRotation(page), 0);
}

TEST_F(PinSettings, TheReadersFollowThePageAndAFullNameStopsAtItsField) {
  PdvClass* p = Page();
  std::memcpy(p->name, "ABCDEFGH", 8);  // no zero in the field
  // A copy that ran on to the next zero byte would give "ABCDEFGH11".
  p->value12 = 0x3131;                   // "11" right after it
  p->value14 = -2;
  p->value16 = 127000;
  p->value20 = 40;
  p->value24 = 270000;
  const DataPH* page = PDV_Get_PdvClass();
  EXPECT_EQ(PinInfo_GetName(page), p->name);
  char wide[32];
  std::memset(wide, 'x', sizeof wide);
  PinInfo_CopyName(page, wide, sizeof wide);
  EXPECT_STREQ(wide, "ABCDEFGH") << "the start number's bytes are not part of the name";
  char panel[8];
  PinInfo_CopyName(page, panel, sizeof panel);
  // Eight bytes of room hold seven characters and the terminator, so the last letter is dropped.
  EXPECT_STREQ(panel, "ABCDEFG");
  EXPECT_EQ(PinInfo_GetStartNo(page), 0x3131);
  EXPECT_EQ(PinInfo_GetStepNo(page), -2);
  EXPECT_EQ(PinInfo_GetPitch(page), 127000);
  EXPECT_EQ(PinInfo_GetPinCount(page), 40);
  EXPECT_EQ(PinInfo_GetRotation(page), 270000);
}

// The number is cut to 16 bits before it is written: 70000 - 65536 = 4464. A pattern without a
// star ignores the number, and an empty pattern gives an empty name, still with the result 1.
TEST(PinNumFormat, StarsBecomeTheNumberAndOtherPatternsStayAsTheyAre) {
  struct Case {
    const char* pattern;
    int32_t number;
    const char* name;
  } cases[] = {
      {"P*", 5, "P5"},      {"GND", 5, "GND"},     {"GND", 32000, "GND"}, {"*", -3, "-3"},
      {"A*B*", 12, "A12B12"}, {"*", 70000, "4464"},  // taken as a 16-bit value
      {"", 1, ""},
  };
  for (const Case& c : cases) {
    char out[32];
    EXPECT_EQ(PinNumFormat(out, sizeof out, c.pattern, c.number), 1);
    EXPECT_STREQ(out, c.name) << c.pattern << " " << c.number;
  }
}

TEST(PinNumFormat, TheNameStaysInsideTheCallersBufferAndKeepsCharactersWhole) {
  char buf[8];
  std::memset(buf, '#', sizeof buf);
  // Room for 4 means three characters and a terminator, so the text is used up before the star is
  // reached.
  PinNumFormat(buf, 4, "PIN*", 12345);
  EXPECT_STREQ(buf, "PIN");
  EXPECT_EQ(std::string(buf + 4, 4), "####") << "nothing written past the room given";
  const std::string pi = plat::ToSjis("ピ");  // two bytes
  // An exact fit: two bytes of kana, one digit and the terminator make 4.
  PinNumFormat(buf, 4, (pi + "*").c_str(), 7);
  EXPECT_EQ(std::string(buf), pi + "7");
  // "A", the kana and the terminator would need 4 bytes. Cutting at the room's edge would leave a
  // lead byte alone, so the whole character goes.
  PinNumFormat(buf, 3, ("A" + pi).c_str(), 7);
  EXPECT_STREQ(buf, "A") << "a double-byte character is not split";
}

}  // namespace
