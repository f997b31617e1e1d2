// Control ids of the keyboard box. The Qt dialog names its widgets after them,
// so tests and callers find a control by its id.
#pragma once

namespace quillet {

enum KeyId : int {
  kIdDefault = 1,  // hidden default button (Enter of the keyboard)
  kIdBox = 101,    // the box itself
  kIdEdit = 1000,
  kIdPrompt = 1002,
  kIdCombo1 = 1003,
  kIdLabel1 = 1004,
  kIdSort1 = 1005,
  kIdChoose1 = 1006,
  kIdCombo2 = 1007,
  kIdLabel2 = 1008,
  kIdSort2 = 1009,
  kIdChoose2 = 1010,
  kIdStripSymbols = 1011,
  kIdStripLists = 1012,
  kIdReg = 1013,
  kIdMemoX = 1014,
  kIdMemoY = 1015,
  kIdNum = 1016,
  kIdNumUp = 1017,
  kIdSymbolRow = 1018,  // 記
  kIdListArea = 1019,   // 登
  kIdCut = 1020,
  kIdCopy = 1021,
  kIdPaste = 1022,      // 貼
  kIdLog = 1023,
  kIdLayout = 1024,     // 配
  kIdDate = 1025,       // 日
  kIdLetterA = 1026,
  kIdLetterZ = 1051,
  kIdDigit0 = 1052,
  kIdDigit9 = 1061,
  kIdDel = 1062,
  kIdBs = 1063,
  kIdAc = 1064,
  kIdSpecialFirst = 1065,
  kIdSpecialLast = 1078,
  kIdSymbolFirst = 1079,  // # % ( ) = : * / +
  kIdSymbolLast = 1087,
  kIdCase = 1088,         // cp
  kIdFullWidth = 1089,    // 全
  kIdSpace1 = 1090,
  kIdComma1 = 1091,
  kIdPeriod1 = 1092,
  kIdEnter = 1093,
  kIdMinus = 1094,
  kIdComma2 = 1095,
  kIdPeriod2 = 1096,
  kIdSpace2 = 1097,
  kIdHash = 1098,
  kIdClose = 1101,  // 閉
  kIdEsc = 1102,
  kIdHistoryList = 1001,  // list of the history dialog
};

inline bool IsLetterKey(int id) { return id >= kIdLetterA && id <= kIdLetterZ; }
inline bool IsDigitKey(int id) { return id >= kIdDigit0 && id <= kIdDigit9; }
inline bool IsSpecialKey(int id) { return id >= kIdSpecialFirst && id <= kIdSpecialLast; }
inline bool IsSymbolKey(int id) { return id >= kIdSymbolFirst && id <= kIdSymbolLast; }

}  // namespace quillet
