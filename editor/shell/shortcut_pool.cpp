// The shortcut pool and slot files.
#include "editor/shell/shortcut_pool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>

#include "core/base/heap/heap.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/command_def.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"

namespace {

// Reads and writes the shortcut panel's two files: the pool as raw records closed by one with
// group -1, and the slots as little-endian command ids. In memory a slot is an index into the pool
// instead, so it follows its command when pool positions change. The pool must therefore be loaded
// before the slots, and slots saved with the pool their indices belong to. Failures are reported
// through ErrMsgFormat and returned as 0.
std::string PoolPath() { return plat::ProgramFolder() + "ctamnu.bin"; }
std::string SlotPath() { return plat::ProgramFolder() + "ctsmnu.bin"; }

void Report(int error) { ErrMsgFormat(nullptr, error, EDT_LoadString(EDS_SHORTCUT_OPEN_CAPTION)); }

UserButtonRec EndRecord() {
  UserButtonRec r{};
  r.group = -1;
  return r;
}

void PutText(char* field, size_t bytes, const char* utf8) {
  const std::string sjis = plat::ToSjis(utf8);
  // snprintf cuts to the field and terminates it: the 5-byte caption keeps 4 bytes, room for two
  // double-byte characters.
  std::snprintf(field, bytes, "%s", sjis.c_str());
}

// Lowest byte first whatever the machine: 1745 is 0x6D1 and becomes D1 06 00 00.
void PutLe32(std::string* out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

int32_t Le32(const unsigned char* b) {
  return static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
}

// The pool's length up to (not including) its end record.
size_t Live(const std::vector<UserButtonRec>& pool) {
  // A pool without an end record counts in full.
  size_t n = 0;
  while (n < pool.size() && pool[n].group != -1) ++n;
  return n;
}

int Write(const std::string& path, const std::string& bytes) {
  if (plat::os::ReplaceFileContent(path, bytes)) return 1;
  Report(errno);
  return 0;
}

int IndexOfCommand(const std::vector<UserButtonRec>& pool, int32_t id) {
  const size_t n = Live(pool);
  for (size_t i = 0; i < n; ++i)
    if (pool[i].commandId == id) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Clears all five pages of 17 slots, including those the panel does not show.
void SHORTCUT_ClearSlots(ShortcutSlotTable* table) {
  for (auto& page : table->index)
    for (int32_t& slot : page) slot = -1;
}

std::vector<UserButtonRec> SHORTCUT_PoolOf(std::span<const CommandDef> defs) {
  std::vector<const CommandDef*> in_pool;
  for (const CommandDef& s : defs)
    if (s.shortcut.order >= 0) in_pool.push_back(&s);
  // Stable, so definitions with equal order keep their given sequence. Negative orders were left
  // out above.
  std::stable_sort(in_pool.begin(), in_pool.end(),
                   [](const CommandDef* a, const CommandDef* b) { return a->shortcut.order < b->shortcut.order; });
  std::vector<UserButtonRec> pool;
  for (const CommandDef* s : in_pool) {
    UserButtonRec r{};
    r.group = s->shortcut.group;
    r.commandId = s->menuId;
    PutText(r.caption, sizeof r.caption, s->shortcut.caption);
    PutText(r.description, sizeof r.description, s->shortcut.tooltip);
    pool.push_back(r);
  }
  return pool;
}

std::vector<UserButtonRec> SHORTCUT_BuiltInPool() { return COMMANDS_Editor().ShortcutPool(); }

int CTAMNU_MergeDefaults(std::vector<UserButtonRec>* pool) {
  // Cuts the end record and anything behind it, so new entries join the live part; a fresh end
  // record follows below.
  pool->resize(Live(*pool));
  int added = 0;
  for (const UserButtonRec& b : SHORTCUT_BuiltInPool()) {
    // Matched by command id alone: an entry from the file keeps its own texts even where the
    // built-in ones differ.
    if (IndexOfCommand(*pool, b.commandId) >= 0) continue;
    pool->push_back(b);
    added = 1;
  }
  pool->push_back(EndRecord());
  return added;
}

int CTAMNU_Save(const std::vector<UserButtonRec>& pool) {
  std::string bytes;
  // Only live records are copied and a new end record is added, so two entries give 3 x 218 = 654
  // bytes.
  const size_t n = Live(pool);
  bytes.append(reinterpret_cast<const char*>(pool.data()), n * sizeof(UserButtonRec));
  const UserButtonRec end = EndRecord();
  bytes.append(reinterpret_cast<const char*>(&end), sizeof end);
  return Write(PoolPath(), bytes);
}

int CTAMNU_Load(std::vector<UserButtonRec>* pool) {
  pool->clear();
  FILE* f = std::fopen(PoolPath().c_str(), "rb");
  if (!f) {
    // Only a missing file leads to the built-in pool. On another error the file may well exist,
    // and writing would replace its contents.
    if (errno != ENOENT) {
      Report(errno);
      return 0;
    }
    *pool = SHORTCUT_BuiltInPool();
    pool->push_back(EndRecord());
    // If this save fails the result is 0, although the pool is already filled.
    return CTAMNU_Save(*pool);
  }
  UserButtonRec r;
  size_t got = 0;
  while ((got = std::fread(&r, 1, sizeof r, f)) == sizeof r) pool->push_back(r);
  const bool failed = std::ferror(f);
  // Kept because fclose may change errno before the report.
  const int error = errno;
  std::fclose(f);
  if (failed) {
    Report(error);
    pool->clear();
    return 0;
  }
  // A partial last record is dropped; the merge ends the pool with its end
  // record whether the file had one or not.
  if (CTAMNU_MergeDefaults(pool)) return CTAMNU_Save(*pool);
  return 1;
}

int CTSMNU_Save(const ShortcutSlotTable& table, const std::vector<UserButtonRec>& pool) {
  // An index outside the live pool is written as -1. The file is 5 x 17 ids of 4 bytes, 340 bytes.
  const int live = static_cast<int>(Live(pool));
  std::string bytes;
  for (const auto& page : table.index)
    for (int32_t slot : page) PutLe32(&bytes, slot >= 0 && slot < live ? pool[slot].commandId : -1);
  return Write(SlotPath(), bytes);
}

int CTSMNU_Load(ShortcutSlotTable* table, const std::vector<UserButtonRec>& pool) {
  FILE* f = std::fopen(SlotPath().c_str(), "rb");
  if (!f) {
    if (errno != ENOENT) {
      Report(errno);
      return 0;
    }
    SHORTCUT_ClearSlots(table);
    return CTSMNU_Save(*table, pool);
  }
  unsigned char b[4];
  bool stop = false;
  for (auto& page : table->index) {
    for (int32_t& slot : page) {
      if (stop || std::fread(b, 1, 4, f) != 4) {
        // break leaves only the inner loop; the flag carries the stop to the remaining pages,
        // whose slots keep their values.
        stop = true;
        break;
      }
      const int32_t id = Le32(b);
      // With live ids 300, 301 and 302, a stored 301 becomes index 1 and a stored 999 becomes -1.
      slot = id == -1 ? -1 : IndexOfCommand(pool, id);
    }
  }
  const bool failed = std::ferror(f);
  const int error = errno;
  std::fclose(f);
  if (failed) {
    Report(error);
    return 0;
  }
  return 1;
}

int UserButton_GetFrom(int index, UserButtonRec* out, const std::vector<UserButtonRec>& pool) {
  // The sign is tested first, as a negative index would turn into a huge size_t.
  if (index < 0 || static_cast<size_t>(index) >= Live(pool)) return 0;
  *out = pool[index];
  // Set in the copy only; the pool's own record stays as loaded.
  out->position = index;
  return 1;
}
