// A routing command's kept reading against updates another member sends:
// the apply path of concurrent design writes through a context of its own,
// so the holder's next step reads the strings again and sees the update.
#include <gtest/gtest.h>

#include "core/editops/pnt_obj_check.h"
#include "core/editops/probe_step.h"
#include "core/editops/probe_step_internal.h"
#include "core/editops/sig_place_buffer.h"
#include "core/nets/sig_register.h"
#include "tests/core/concurrent/apply/apply_fixture.h"
#include "tests/core/nets/net_fixture.h"

namespace {

using apply_test::Update;

constexpr int32_t kNet = 7, kElement = 19;
constexpr uint32_t kStringCode = 0xA5030;
constexpr int kDelete = 2, kLock = 4;

struct ProbeStepApply : apply_test::ApplyFixture {
  ProbeStepSession session;
  SigPlaceTmpItem item{};

  void SetUp() override {
    ApplyFixture::SetUp();
    // A string (0,0) (0,900) (300,900) of the net on level 1.
    tolva::test::StringBuf s(3);
    s.Add(kSigPointFirst, 0, 0, 900).Add(kSigPointLine, 0, 900, 300).Add(kSigPointLine, 300, 900, 7);
    s.head()->level = 1;
    s.head()->elementNo = kElement;
    DAMPageNo no{};
    ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), kNet, "N", "", &no), 0);
    // A segment of the net ending on the string's middle vertex.
    DDM_SigPlace_MakeTmpLine(&item, ctx, 0, -500, 900, 0, 900, kNet, -1, 1, 1);
  }
  // The holder's step: what lies at the segment's end, marked strings
  // passed over.
  int Step() {
    session.Begin();
    const ProbeStepScope scope(ctx);
    FmtXY at{};
    return DDM_SigPlace_PntObjCheck(ctx, &item, kPntObjEnd, 1, 0, &at);
  }
};

TEST_F(ProbeStepApply, AnUpdateAppliedBetweenStepsIsSeenByTheNextStep) {
  const struct {
    const char* name;
    int operation;
  } cases[] = {{"the string locked (marked)", kLock}, {"the string deleted", kDelete}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Step(), kPntObjLine);
    ASSERT_EQ(Step(), kPntObjLine);
    const uint64_t kept = ProbeStepKeptUses();
    Apply(Update(c.operation, kStringCode, 0, 1, {kElement}));
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(ProbeStepKeptUses(), kept) << "the reading was made again";
    Apply(Update(5, kStringCode, 0, 0, {kElement}));  // unlocked again (a deleted one stays deleted)
  }
}

}  // namespace
