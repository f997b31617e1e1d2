// The notice and help dialogs' table.
#include "editor/shell/notice_model.h"

#include "editor/shell/editor_strings.h"

namespace {

// Holds the text ids, fields and buttons of the notice boxes and the rule by which a command ends
// one. A caller first gets an entry with Notice_Find, then hands that entry to Notice_OnCommand
// with each command. Nothing here keeps state between commands.
const std::vector<NoticeDef>& Table() {
  // Built on the first call and constant afterwards, so pointers and references to its entries
  // stay valid while dialogs use them.
  static const std::vector<NoticeDef> table = {
      {NOTICE_TEMPLATE, EDS_NOTICE_TEMPLATE_CAPTION, EDS_NOTICE_OPEN, EDS_CANCEL, true, EDS_NOTICE_TEMPLATE_GROUP,
       {{1010, EDS_NOTICE_TEMPLATE_WHAT, 0, 0},
        {1011, EDS_NOTICE_TEMPLATE_TPW, EDS_NOTICE_TEMPLATE_TPW_LABEL, 0},
        {1012, EDS_NOTICE_TEMPLATE_PCB, EDS_NOTICE_TEMPLATE_PCB_LABEL, 0}},
       333, EDS_NOTICE_TEMPLATE_PICTURE},
      {NOTICE_TEMPLATE_OUT, EDS_NOTICE_TEMPLATE_OUT_CAPTION, EDS_NOTICE_TEMPLATE_OUT_CAPTION, EDS_CANCEL, true,
       EDS_NOTICE_TEMPLATE_GROUP,
       {{1010, EDS_NOTICE_TEMPLATE_WHAT, 0, 0},
        {1011, EDS_NOTICE_TEMPLATE_TPW, EDS_NOTICE_TEMPLATE_TPW_LABEL, EDS_NOTICE_TEMPLATE_OUT_NOTE},
        {1012, EDS_NOTICE_TEMPLATE_PCB, EDS_NOTICE_TEMPLATE_PCB_LABEL, EDS_NOTICE_TEMPLATE_OUT_NOTE}},
       333, EDS_NOTICE_TEMPLATE_PICTURE},
      {NOTICE_LAYERS_HELP, EDS_NOTICE_LAYERS_CAPTION, EDS_NOTICE_CLOSE, 0, false, 0,
       {{0, EDS_NOTICE_LAYERS_RANGE, 0, 0}, {0, EDS_NOTICE_LAYERS_WHERE, 0, 0}}, 0, 0},
      {NOTICE_WORK_FILE_HELP, EDS_NOTICE_WORK_FILE_CAPTION, EDS_NOTICE_CLOSE, 0, false, 0,
       {{0, EDS_NOTICE_WORK_FILE_WHAT, 0, 0}, {0, EDS_NOTICE_WORK_FILE_ADVICE, 0, 0}}, 0, 0},
      {NOTICE_TPW_MERGE, EDS_NOTICE_TPW_MERGE_CAPTION, EDS_NOTICE_YES, EDS_NOTICE_NO, true, 0,
       {{1010, EDS_NOTICE_TPW_MERGE_OPTIONS, 0, 0}, {1011, EDS_NOTICE_TPW_MERGE_CAUTION, EDS_NOTICE_CAUTION, 0}}, 0, 0},
      {NOTICE_AUTO_VOID_HELP, EDS_NOTICE_AUTO_VOID_CAPTION, EDS_NOTICE_CLOSE, 0, true, 0,
       {{1010, EDS_NOTICE_AUTO_VOID_TEXT, 0, 0}}, 0, 0},
      {NOTICE_PATTERN_MERGE, EDS_NOTICE_PATTERN_MERGE_CAPTION, EDS_NOTICE_YES, EDS_NOTICE_NO, true, 0,
       {{1010, EDS_NOTICE_PATTERN_MERGE_TEXT, 0, 0}}, 0, 0},
  };
  return table;
}

}  // namespace

// Gives the first entry with this id, so a second entry with the same id would never be found.
const NoticeDef* Notice_Find(int id) {
  for (const NoticeDef& s : Table())
    if (s.id == id) return &s;
  return nullptr;
}

// Writes *result only when it returns true; on false the caller's value is left as it was.
bool Notice_OnCommand(const NoticeDef& def, int command, int* result) {
  if (command == 1) {
    *result = 1;
    return true;
  }
  // Depends on escapeEnds and not on a second button: NOTICE_AUTO_VOID_HELP has one button yet
  // ends with 0 on Escape, while NOTICE_LAYERS_HELP ignores command 2.
  if (command == 2 && def.escapeEnds) {
    *result = 0;
    return true;
  }
  return false;
}
