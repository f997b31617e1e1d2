// The shortcut panel's lasting state: the pool of commands ("ctamnu.bin")
// and which pool entry sits in which page and slot ("ctsmnu.bin"), both in
// the program folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct CommandDef;

#pragma pack(push, 1)
// One pool entry as stored (texts Shift-JIS, zero-terminated).
struct UserButtonRec {
  int32_t group;       // the command's category 0-14; -1 ends a pool
  int32_t commandId;   // the menu id the button runs
  char caption[5];
  char description[201];
  int32_t position;    // the entry's index in the copies handed out
};
#pragma pack(pop)
static_assert(sizeof(UserButtonRec) == 218);
static_assert(offsetof(UserButtonRec, commandId) == 4 && offsetof(UserButtonRec, caption) == 8);
static_assert(offsetof(UserButtonRec, description) == 13 && offsetof(UserButtonRec, position) == 214);

inline constexpr int kShortcutPages = 5;
inline constexpr int kShortcutSlots = 17;
inline constexpr int kShortcutShownPages = 4;
inline constexpr int kShortcutShownSlots = 16;

// Pool indices by page and slot (-1 empty); a table never loaded is empty.
struct ShortcutSlotTable {
  int32_t index[kShortcutPages][kShortcutSlots];
};
void SHORTCUT_ClearSlots(ShortcutSlotTable* table);

// The built-in pool, without its end record: the shortcut entries of the
// editor's command definitions, or of the given definitions, in the order of their keys.
std::vector<UserButtonRec> SHORTCUT_BuiltInPool();
std::vector<UserButtonRec> SHORTCUT_PoolOf(std::span<const CommandDef> defs);

// Loads the pool: reads the file and adds the built-ins it lacks (writing it
// again when any were added), or writes the built-in pool when there is no
// file. The pool ends with its end record. 1, or 0 after the system's error
// text under the caption "開く".
int CTAMNU_Load(std::vector<UserButtonRec>* pool);
// Appends the built-ins whose command ids the pool lacks before its end
// record; 1 when any were appended.
int CTAMNU_MergeDefaults(std::vector<UserButtonRec>* pool);
// Writes the whole pool (it must end with its end record).
int CTAMNU_Save(const std::vector<UserButtonRec>& pool);
// Reads the slots (command ids turned into pool indices, ids the pool lacks
// into empty slots; a short file leaves the slots it lacks), or writes an
// empty table when there is no file. 1, or 0 after the message.
int CTSMNU_Load(ShortcutSlotTable* table, const std::vector<UserButtonRec>& pool);
int CTSMNU_Save(const ShortcutSlotTable& table, const std::vector<UserButtonRec>& pool);

// A copy of the entry at index with its index as position: 1, or 0 when the
// pool's end record lies at or before index.
int UserButton_GetFrom(int index, UserButtonRec* out, const std::vector<UserButtonRec>& pool);
