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
  // Level table, level row and combination names editors.
  kStrLvlCaption = 41600,
  kStrLvlHeadFirst = 41601,  // the 13 column headers in column order
  kStrLvlNoMarks = 41614,
  kStrLvlShownGroup = 41615,
  kStrLvlRegister = 41616,
  kStrLvlNames = 41617,
  kStrLvlViaGroup = 41618,
  kStrLvlViaClear = 41619,
  kStrLvlAllOn = 41620,
  kStrLvlWindowMap = 41621,
  kStrLvlOk = 41622,
  kStrLvlCancel = 41623,
  kStrLvlViaNone = 41624,
  kStrLvlUsageFirst = 41640,  // the 16 usage names
  kStrLvlTypeFirst = 41656,   // the 13 type names
  kStrLvrCaption = 41680,
  kStrLvrRow = 41681,
  kStrLvrDbConv = 41682,
  kStrLvrName = 41683,
  kStrLvrLayer = 41684,
  kStrLvrPosiNega = 41685,
  kStrLvrDefVia = 41686,
  kStrLvrColour = 41687,
  kStrLvrPalette = 41688,
  kStrLvrRule = 41689,
  kStrLvrRuleShow = 41690,
  kStrLvrOff = 41691,
  kStrLvrOn = 41692,
  kStrLvrDrc = 41693,
  kStrLvrPair = 41694,
  kStrLvrLock = 41695,
  kStrLvrClose = 41696,
  kStrLvrPosi = 41697,
  kStrLvrNega = 41698,
  kStrLvrUndefined = 41699,
  kStrLvrNoLock = 41700,
  kStrLvrUsage = 41701,
  kStrLvrType = 41702,
  kStrLvnCaption = 41710,
  kStrLvnNote = 41711,
};

// The text of id, or "" when the library has none.
const char* ZevLoadString(int id);

}  // namespace zev
