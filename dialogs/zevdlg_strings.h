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
  // Base-size table (149) and base-size row editor (140).
  kStrSizCaption = 41100,
  kStrSizHeadFirst = 41101,  // the 14 column headers, left to right
  kStrSizDCodeGroup = 41115,
  kStrSizSerial = 41116,
  kStrSizAuto = 41117,
  kStrSizBlank = 41118,
  kStrSizAssign = 41119,
  kStrSizShownGroup = 41120,
  kStrSizClear = 41121,
  kStrSizOk = 41122,
  kStrSizCancel = 41123,
  kStrSizShapeFirst = 41124,         // list names of shapes 0-8
  kStrSizShapeButtonThermal = 41133,  // button names of shapes 4-7
  kStrSizUseFirst = 41137,            // uses 0-2
  kStrSizClassFirst = 41140,          // classes 1-3
  kStrSizSetCaption = 41150,
  kStrSizSetNumber = 41151,
  kStrSizSetDb = 41153,
  kStrSizSetSlit = 41154,
  kStrSizSetSlitNote = 41155,
  kStrSizSetFixed = 41156,
  kStrSizSetShapeCode = 41158,
  kStrSizSetRefer = 41159,
  kStrSizSetMake = 41160,
  kStrSizSetClose = 41161,
  kStrSizOuterXFirst = 41163,
  kStrSizOuterYFirst = 41164,
  kStrSizSameCodeSize = 41165,
  kStrSizSameCodeShape = 41166,
  kStrSizSameCodeThermal = 41167,
  kStrSizThermalUndrawable = 41168,
  // Line (139/138), plane-line (143/144) and text-line (145/146) tables.
  kStrLinCaptionFirst = 41200,  // list and row editor of lines, plane lines, text lines
  kStrLinHeadBase = 41206,
  kStrLinHeadWidth = 41207,
  kStrLinHeadOutline = 41208,
  kStrLinHeadText = 41209,
  kStrLinHeadColour = 41210,
  kStrLinHeadDisplay = 41211,
  kStrLinHeadDrc = 41212,
  kStrLinHeadPriority = 41214,
  kStrLinHeadScale = 41216,
  kStrLinHeadGap = 41217,
  kStrLinShapeRound = 41218,
  kStrLinShapeSquare = 41219,
  kStrLinNone = 41220,
  kStrLinModeFill = 41221,
  kStrLinModeThin = 41222,
  kStrLinModeOutline = 41223,
  kStrLinOn = 41224,
  kStrLinOff = 41225,
  kStrLinKindPositive = 41226,
  kStrLinKindNegative = 41227,
  kStrLinKindDashed = 41228,
  kStrLinActive = 41229,
  kStrLinDefault = 41230,
  kStrLinBatchGroup = 41231,
  kStrLinChange = 41232,
  kStrLinModeGroup = 41233,
  kStrLinInit = 41234,
  kStrLinSetNumber = 41235,
  kStrLinSetAll = 41236,
  kStrLinSetUsed = 41237,
  kStrLinSetUnused = 41238,
  kStrLinSetBase = 41239,
  kStrLinSetSolid = 41240,
  kStrLinSetDashLength = 41241,
  kStrLinSetDashGap = 41242,
  kStrLinSetSingle = 41243,
  kStrLinSetSizeGroup = 41244,
  kStrLinSetOuterX = 41245,
  kStrLinSetOuterY = 41246,
  kStrLinSetTake = 41247,
  kStrLinSetPriorityGroup = 41248,
  kStrLinSetPriority = 41249,
  kStrLinSetSwitchGroup = 41250,
  kStrLinSetDrc = 41251,
  kStrLinSetSwDisplay = 41252,
  kStrLinSetSwRewrite = 41253,
  kStrLinSetSwSearch = 41254,
  kStrLinSetParamGroup = 41255,
  kStrLinSetColour = 41256,
  kStrLinSetNoColour = 41257,
  kStrPlnSetNumber = 41258,
  kStrPlnSetWidth = 41259,
  kStrPlnSetParamGroup = 41260,
  kStrPlnModeInner = 41261,
  kStrTxtSetNumber = 41262,
  kStrTxtSetWidth = 41263,
  kStrTxtSetParamGroup = 41264,
  kStrTxtSetGap = 41265,
  kStrTxtSetHeight = 41266,
  kStrTxtSetFont = 41267,
  kStrTxtSetItalic = 41268,
  kStrTxtSetPlacement = 41269,
  // Rule table editor (dialog 157 and its pages 150-152).
  kStrRuleCaption = 41400,
  kStrRuleLabelFirst = 41401,  // labels of the dialog and its pages, to 41431
  kStrRuleGridFirst = 41440,   // headers and row names of the clearance grids, to 41459
  kStrHolCaption = 41800,
  kStrHolHeadFirst = 41801,   // the 11 column headers, left to right
  kStrHolShapeFirst = 41812,  // shapes 0-2
  kStrHolKindFirst = 41815,   // kinds 1-5 as the lists show them
  kStrHolMenuFirst = 41820,   // the kind menu's items, kinds 0-5
  kStrHolNoColour = 41826,
  kStrHolSetCaption = 41830,
  kStrHolSetNumber = 41831,
  kStrHolSetName = 41832,
  kStrHolSetSizeGroup = 41834,
  kStrHolSetSpanGroup = 41835,
  kStrHolSetThrough = 41836,
  kStrHolSetFrom = 41837,
  kStrHolSetTo = 41838,
  kStrHolSetToolGroup = 41839,
  kStrHolFromLayer = 41840,
  kStrHolToLayer = 41841,
  kStrHolFromBelowTo = 41842,
  kStrHolSpanRefused = 41843,
  kStrDfvCaption = 41900,
  kStrDfvNumberGroup = 41901,
  kStrDfvAll = 41902,
  kStrDfvRegistered = 41903,
  kStrDfvUnregistered = 41904,
  kStrDfvHoleGroup = 41905,
  kStrDfvSetting = 41906,
  kStrDfvHoleNumber = 41907,
  kStrDfvSelect = 41908,
  kStrDfvHoleTable = 41909,
  kStrDfvTake = 41910,
  kStrDfvGridGroup = 41911,
  kStrDfvCopyFrom = 41912,
  kStrDfvCopyGroup = 41913,
  kStrDfvCopy = 41914,
  kStrDfvSizeGroup = 41915,
  kStrDfvBase = 41916,
  kStrDfvActive = 41917,
  kStrDfvRegister = 41918,
  kStrDfvCancel = 41919,
  kStrDfvName = 41920,
  kStrDfvParamGroup = 41921,
  kStrDfvShownGroup = 41922,
  kStrDfvNoHole = 41923,
  kStrDfvLayerName = 41924,
  kStrDfvPadFirst = 41925,  // grid columns 1-4: "結線", "未結", "ｻｰﾏﾙ", "ｸﾘｱ"
  kStrDfvMissHoleAndNumber = 41929,
  kStrDfvMissHole = 41930,
  kStrDfvMissNumber = 41931,
  kStrDfvMissSize = 41932,
  kStrDfvNoThermalOrClear = 41933,
  kStrDfvOnlyThermal = 41934,
  kStrDfvNoThermal = 41935,
  kStrDfvMixedKinds = 41936,
  kStrDfvClearAllQuestion = 41937,
};

// The text of id, or "" when the library has none.
const char* ZevLoadString(int id);

}  // namespace zev
