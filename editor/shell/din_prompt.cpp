// The prompt table: the instruction the status bar shows for a request.
//
// Prompt n is the editor's string n + 2. Each text is converted to Shift-JIS
// once, on first use, into a heap block of its own length that is kept for
// the rest of the run, so every caller gets the same pointer for a number.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "core/base/heap/heap.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/prompt_numbers.h"
#include "platform/sjis.h"
#include "platform/sync.h"

namespace {

constexpr size_t kLoadBytes = 1024;

struct DinMsgEntry {
  int stringId;
  char* text;  // null until first use
};

DinMsgEntry g_table[PROMPT_COUNT];
plat::CriticalSection g_table_cs;

// Loads prompt n into a block of exactly its length; null when memory runs out.
char* LoadPrompt(int string_id) {
  auto* block = static_cast<char*>(MemAlloc(nullptr, kLoadBytes, "DIN_GetMessage()"));
  if (!block) return nullptr;
  std::string sjis = plat::ToSjis(EDT_LoadString(string_id));
  size_t len = std::min(sjis.size(), kLoadBytes - 1);
  std::memcpy(block, sjis.data(), len);
  block[len] = '\0';
  auto* fitted = static_cast<char*>(MemReAlloc(nullptr, block, len + 1, "DIN_GetMessage()"));
  return fitted ? fitted : block;
}

}  // namespace

const char* DIN_GetMessage(int prompt_no) {
  if (prompt_no < 0 || prompt_no >= PROMPT_COUNT) prompt_no = 0;
  std::lock_guard<plat::CriticalSection> g(g_table_cs);
  DinMsgEntry& e = g_table[prompt_no];
  if (!e.text) {
    e.stringId = prompt_no + 2;
    e.text = LoadPrompt(e.stringId);
    if (!e.text) return "";
  }
  return e.text;
}
