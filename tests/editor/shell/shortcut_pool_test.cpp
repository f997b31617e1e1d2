/*
 * Checks the two files behind the shortcut panel byte by byte: the pool of button records and the
 * slot table. Apart from the first-use test, each test writes a file by hand, loads it and
 * compares what comes out. The pool is loaded before the slots, because the slot file names
 * commands by id and loading turns each id into a position in the pool.
 */
#include "editor/shell/shortcut_pool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

std::string ReadAll(const std::string& name) {
  std::ifstream f(plat::ProgramFolder() + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
void WriteAll(const std::string& name, const std::string& bytes) {
  std::ofstream f(plat::ProgramFolder() + name, std::ios::binary);
  f << bytes;
}
// A record's bytes in memory are also its form in the file, so files can be put together by
// joining these strings.
std::string Bytes(const UserButtonRec& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }
// Fields not set here are zero, and the caption comes from the last two digits of the id: 40053
// gives "u53".
UserButtonRec Entry(int group, int id) {
  UserButtonRec r{};
  r.group = group;
  r.commandId = id;
  std::snprintf(r.caption, sizeof r.caption, "u%d", id % 100);
  return r;
}

TEST(ShortcutPool, FirstUseWritesTheBuiltInPoolAndEmptySlots) {
  // The built-ins are the command definitions' shortcut entries (their list is pinned by
  // the frozen-table test); here the file they make.
  const size_t built = SHORTCUT_BuiltInPool().size();
  std::vector<UserButtonRec> pool;
  ASSERT_EQ(CTAMNU_Load(&pool), 1);
  EXPECT_EQ(pool.size(), built + 1);
  EXPECT_EQ(pool.back().group, -1);
  const std::string file = ReadAll("ctamnu.bin");
  EXPECT_EQ(file.size(), (built + 1) * 218);
  EXPECT_EQ(file.substr(0, 218), Bytes(pool[0]));
  EXPECT_EQ(pool[0].commandId, 138);
  EXPECT_EQ(pool[built - 1].commandId, SHORTCUT_BuiltInPool().back().commandId);

  ShortcutSlotTable slots;
  // 0 is a valid pool position, so an entry that the loader failed to overwrite would show up as a
  // filled slot.
  for (auto& page : slots.index)
    for (int32_t& s : page) s = 0;  // whatever the table held
  ASSERT_EQ(CTSMNU_Load(&slots, pool), 1);
  const std::string slotFile = ReadAll("ctsmnu.bin");
  // An empty slot is -1, which is four FF bytes, and the file holds 85 of them.
  EXPECT_EQ(slotFile, std::string(85 * 4, '\xFF'));
  for (auto& page : slots.index)
    for (int32_t s : page) EXPECT_EQ(s, -1);
}

TEST(ShortcutPool, MissingBuiltInsAreAppendedAfterTheUsersEntries) {
  std::string file = Bytes(Entry(2, 40053)) + Bytes(Entry(9, 99999)) + Bytes(Entry(13, 117));
  UserButtonRec end{};
  end.group = -1;
  file += Bytes(end);
  WriteAll("ctamnu.bin", file);
  std::vector<UserButtonRec> pool;
  // Entries are matched by command id. With 259 built-ins the result is 3 + 259 - 2 + 1 = 261
  // records, the last being the end record.
  ASSERT_EQ(CTAMNU_Load(&pool), 1);
  // Two of the three are built-ins (40053 and 117): the others follow.
  ASSERT_EQ(pool.size(), 3u + SHORTCUT_BuiltInPool().size() - 2u + 1u);
  EXPECT_EQ(pool[0].commandId, 40053);
  EXPECT_EQ(pool[1].commandId, 99999);
  EXPECT_EQ(pool[2].commandId, 117);
  // 138 heads the built-in list, so the missing built-ins are appended from its start.
  EXPECT_EQ(pool[3].commandId, 138);
  EXPECT_EQ(pool.back().group, -1);
  EXPECT_EQ(ReadAll("ctamnu.bin").size(), pool.size() * 218) << "rewritten with the appended entries";
  int count40053 = 0;
  for (const auto& r : pool) count40053 += r.commandId == 40053;
  EXPECT_EQ(count40053, 1);
}

TEST(ShortcutPool, APoolWithoutEndRecordOrWithAPartialOneStillEnds) {
  std::vector<UserButtonRec> built = SHORTCUT_BuiltInPool();
  std::string file;
  for (const auto& r : built) file += Bytes(r);
  // 100 bytes are less than one record of 218, so the loader drops them and supplies the end
  // record itself.
  file += std::string(100, '\x01');  // half a record, no end record
  WriteAll("ctamnu.bin", file);
  std::vector<UserButtonRec> pool;
  ASSERT_EQ(CTAMNU_Load(&pool), 1);
  EXPECT_EQ(pool.size(), built.size() + 1);
  EXPECT_EQ(pool.back().group, -1);
  UserButtonRec out;
  const int last = static_cast<int>(built.size()) - 1;
  EXPECT_EQ(UserButton_GetFrom(last, &out, pool), 1);
  EXPECT_EQ(out.position, last);
  // The end record sits at this position but does not count as an entry.
  EXPECT_EQ(UserButton_GetFrom(last + 1, &out, pool), 0);
}

TEST(ShortcutPool, SlotsNameCommandsAndUnknownOnesBecomeEmpty) {
  std::vector<UserButtonRec> pool;
  ASSERT_EQ(CTAMNU_Load(&pool), 1);
  std::string file;
  // Lays a value out as four bytes, lowest first: 117 gives 75 00 00 00. The shift works on an
  // unsigned value, so -1 comes out as four FF bytes.
  auto le = [](int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return s;
  };
  file = le(117) + le(-1) + le(424242);  // a short file: the rest stays
  WriteAll("ctsmnu.bin", file);
  ShortcutSlotTable slots;
  SHORTCUT_ClearSlots(&slots);
  // This slot lies beyond the 12 bytes of the file, so loading must leave it alone.
  slots.index[3][0] = 5;
  ASSERT_EQ(CTSMNU_Load(&slots, pool), 1);
  EXPECT_EQ(slots.index[0][0], 3);  // 117 is the fourth built-in
  EXPECT_EQ(slots.index[0][1], -1);
  // No pool entry has the id 424242, so the slot becomes empty instead of keeping a position that
  // is not there.
  EXPECT_EQ(slots.index[0][2], -1);
  EXPECT_EQ(slots.index[3][0], 5);
  ASSERT_EQ(CTSMNU_Save(slots, pool), 1);
  const std::string saved = ReadAll("ctsmnu.bin");
  // Saving writes the whole table, although the file loaded held three entries.
  EXPECT_EQ(saved.size(), 340u);
  EXPECT_EQ(saved.substr(0, 4), le(117));
  // Page 3 starts at byte 3 * 17 * 4 = 204, and position 5 goes back to the file as that entry's
  // command id.
  EXPECT_EQ(saved.substr(3 * 17 * 4, 4), le(pool[5].commandId));
}

}  // namespace
