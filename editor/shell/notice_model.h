// The notice and help dialogs: small modal boxes that explain a step before
// the user takes it (templates, template output, merges) or answer a help
// button (layer count, work-file size, automatic void). Qt-free: what each
// dialog shows and how its buttons end it.
//
// They live in the shell because the shell's own dialogs (the design
// information, the start-up's template choice) show them as well as the
// file and plane commands.
#pragma once
#include <vector>

enum NoticeDialogId : int {
  NOTICE_TEMPLATE = 331,        // before a template is chosen
  NOTICE_TEMPLATE_OUT = 332,    // before the template output
  NOTICE_LAYERS_HELP = 334,     // the design information's layer count
  NOTICE_WORK_FILE_HELP = 335,  // the design information's work-file size
  NOTICE_TPW_MERGE = 360,       // before merging a design
  NOTICE_AUTO_VOID_HELP = 362,  // the automatic void panels
  NOTICE_PATTERN_MERGE = 444,   // before merging signal lines
};

struct NoticeField {
  int control;  // 1010-1012 edits; 0 a static text
  int text;     // editor string id
  int label;    // string shown above it, or 0
  int extra;    // a further paragraph appended to the text, or 0
};

struct NoticeDef {
  int id;
  int caption;  // editor string ids
  int button1;  // ends with 1
  int button2;  // ends with 0; 0 when the dialog has one button
  bool escapeEnds;  // Escape (command 2) ends it with 0
  int group;    // group box title around the fields, or 0
  std::vector<NoticeField> fields;
  int picture;  // icon beside the fields, or 0
  int pictureLabel;
};

// The dialog of id, or null.
const NoticeDef* Notice_Find(int id);
// Command (1 the first button, 2 the second or Escape): true and *result when
// it ends the dialog; the help boxes end only by their button.
bool Notice_OnCommand(const NoticeDef& def, int command, int* result);
