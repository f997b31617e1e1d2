// Changes taken back by the calls the edit recorded: a kept commit keeps
// them for the command's take back, which runs them newest first; a plain
// commit forgets them; an edit still open is reversed by the engine's reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/editops/edit_batch_inverse.h"

namespace {

struct EditBatchInverse : ::testing::Test {
  std::vector<std::string> ran;
  // Two changes, each with its reverse call.
  void TwoChanges(EditBatch& batch) {
    for (const char* name : {"first", "second"})
      batch.Kind<EditInverseKind>().Record([this, name](DDMContext*) { ran.push_back(name); });
  }
};

TEST_F(EditBatchInverse, AKeptCommitIsReversedNewestFirstByTheTakeBackAloneAndOnce) {
  EditBatch batch;
  TwoChanges(batch);
  ASSERT_TRUE(batch.CommitKept(nullptr));
  EXPECT_TRUE(batch.Kept()) << "kept with no records of its own";
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(EditBatch::TakeBackOpen(nullptr), 0) << "a kept edit is no open edit";
  EXPECT_TRUE(ran.empty());

  ASSERT_TRUE(batch.TakeBack(nullptr));
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "first"}));
  EXPECT_FALSE(batch.Kept());
  EXPECT_FALSE(batch.TakeBack(nullptr)) << "nothing left to reverse";
  EXPECT_EQ(ran.size(), 2u);
}

TEST_F(EditBatchInverse, APlainCommitLetsTheChangesStandAndTheResetReversesAnOpenEdit) {
  EditBatch committed;
  TwoChanges(committed);
  ASSERT_TRUE(committed.Commit(nullptr));
  EXPECT_FALSE(committed.Kept());
  EXPECT_FALSE(committed.TakeBack(nullptr));
  EXPECT_TRUE(ran.empty());

  EditBatch open;
  TwoChanges(open);
  EXPECT_EQ(EditBatch::TakeBackOpen(nullptr), 1);
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "first"}));
  EXPECT_TRUE(open.Empty());
}

TEST_F(EditBatchInverse, ANullCallIsNoChange) {
  EditBatch batch;
  batch.Kind<EditInverseKind>().Record(nullptr);
  EXPECT_TRUE(batch.Empty());
  EXPECT_FALSE(batch.CommitKept(nullptr));
}

}  // namespace
