// The rename list's lines.
#include "editor/files/merge_rename_model.h"

#include <cstdio>
#include <cstring>

#include "editor/shell/editor_strings.h"
#include "platform/sjis.h"

namespace {
// A name that fills the whole field has no NUL, so the length stops at kMergeAssignBytes instead
// of running into the next field.
std::string Name(const char* field) { return plat::FromSjis(std::string(field, strnlen(field, kMergeAssignBytes))); }
}  // namespace

std::vector<std::string> MergeRename_Lines(const MergeRenameList* list) {
  std::vector<std::string> lines;
  if (!list) return lines;
  const auto* entries = MergeRenameEntries(const_cast<MergeRenameList*>(list));
  for (int32_t i = 0; i < list->count; ++i) {
    // A longer line is cut to 255 bytes and still ends in NUL. The Name temporaries live until the
    // snprintf statement ends, so their c_str pointers hold.
    char line[256];
    std::snprintf(line, sizeof line, EDT_LoadString(EDS_MERGE_RENAME_LINE), Name(entries[i].oldName).c_str(),
                  Name(entries[i].newName).c_str());
    lines.push_back(line);
  }
  return lines;
}

bool MergeRename_Closes(int command) { return command == 1; }
