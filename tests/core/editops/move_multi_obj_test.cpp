// The multi-part move's work object: initialising and freeing.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "core/editops/move_multi_obj.h"
#include "core/select/select_obj.h"
#include "tests/core/db/store/memory_store.h"

namespace {

using MoveMultiObjTest = tolva::test::MemoryStore;

TEST_F(MoveMultiObjTest, InitClearsPointersAndKeepsRect) {
  EXPECT_EQ(DDM_MoveSymMulti_InitObj(nullptr), nullptr);
  MoveSymMultiObj obj;
  // Filling the object with a non-zero pattern first means a pointer that the initialiser forgets
  // cannot pass as null by chance.
  std::memset(&obj, 0x5A, sizeof obj);
  obj.rect[0] = 7;
  EXPECT_EQ(DDM_MoveSymMulti_InitObj(&obj), &obj);
  for (SelectObj* list : {obj.symList, obj.qnLineList, obj.qnViaList, obj.planeList, obj.sigLineList,
                          obj.sigViaList, obj.ratsList, obj.textList})
    EXPECT_EQ(list, nullptr);
  EXPECT_EQ(obj.arcSave, nullptr);
  // The rectangle is outside what the initialiser resets, so a value set beforehand survives.
  EXPECT_EQ(obj.rect[0], 7);
}

TEST_F(MoveMultiObjTest, DeleteFreesEveryListAndTheArcCopies) {
  // Leaks are found by comparing the count of live heap blocks with this starting value, which
  // must be read before the lists are made.
  const long before = MemTestLiveBlocks();
  MoveSymMultiObj obj;
  DDM_MoveSymMulti_InitObj(&obj);
  SelectObj** lists[] = {&obj.symList, &obj.qnLineList, &obj.qnViaList, &obj.planeList,
                         &obj.sigLineList, &obj.sigViaList, &obj.ratsList, &obj.textList};
  // Passing null instead of a list makes a new one, so each of the eight pointers gets its own
  // allocation.
  for (SelectObj** l : lists) *l = DDM_SelectObj_AddData(ctx, nullptr, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
  obj.arcSave = static_cast<ArcSaveRec*>(MemAlloc(nullptr, 2 * sizeof(ArcSaveRec), nullptr));
  obj.arcSaveCount = 2;
  ASSERT_GT(MemTestLiveBlocks(), before);
  DDM_MoveSymMulti_DeleteObj(ctx, &obj);
  EXPECT_EQ(MemTestLiveBlocks(), before);
  for (SelectObj** l : lists) EXPECT_EQ(*l, nullptr);
  EXPECT_EQ(obj.arcSave, nullptr);
  EXPECT_EQ(obj.arcSaveCount, 0);
  // The second call relies on the first having nulled the pointers and the count; left as they
  // were, the same blocks would be freed twice.
  DDM_MoveSymMulti_DeleteObj(ctx, &obj);  // an empty object stays empty
  EXPECT_EQ(MemTestLiveBlocks(), before);
}

}  // namespace
