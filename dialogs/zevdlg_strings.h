// The dialog library's string resources: every text its dialogs show, by id.
// Texts are UTF-8.
#pragma once

namespace zev {

enum StringId : int {
  // Real-time check notice.
  kStrRtNoticeOk = 10500,
  // Progress box.
  kStrDoingCancel = 17100,    // the cancel button
  kStrDoingQuestion = 17101,  // asked when it is pressed
  kStrDoingConfirm = 17102,   // caption of that question
  kStrDoingBar = 17103,       // window text of the bar
  // Start hint.
  kStrHintCaption = 30800,
  kStrHintClose = 30801,
  kStrHintGoOnGroup = 30802,
  kStrHintGoOn = 30803,
  kStrHintNewGroup = 30804,
  kStrHintNew = 30805,
  kStrHintFileGroup = 30806,
  kStrHintFile = 30807,
  // Signal-line settings table and its value lists.
  kStrSlnHeadNumber = 40000,   // then the seven other column headers
  kStrSlnKeyFirst = 40010,     // the 30 filter keys in key order
  kStrSlnNetCount = 40040,
  kStrSlnKeyGroup = 40041,
  kStrSlnMulti = 40042,
  kStrSlnMove = 40043,
  kStrSlnCsvOut = 40044,
  kStrSlnCsvIn = 40045,
  kStrSlnOk = 40046,
  kStrSlnCancel = 40047,
  kStrSlnListCancel = 40048,
  // Palette.
  kStrPaletteCaption = 41000,
  kStrPaletteClose = 41001,
  // Rule table editor (dialog 157 and its pages 150-152).
  kStrRuleCaption = 41400,
  kStrRuleLabelFirst = 41401,  // labels of the dialog and its pages, to 41431
  kStrRuleGridFirst = 41440,   // headers and row names of the clearance grids, to 41459
};

// The text of id, or "" when the library has none.
const char* ZevLoadString(int id);

}  // namespace zev
