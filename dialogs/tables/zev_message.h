// The dialog library's message boxes: texts 2001-2121 of its string table with
// "%1" and "%2" filled, captioned with the library's name "ZevDlg", exclamation
// icon; questions (2001-2005, 2119-2121) have Yes and No, the rest only OK. The
// owner is the active window. Shown through the platform's message box, so
// tests answer them with its hook.
#pragma once
#include <string>
#include <string_view>

#include "dialogs/zevdlg_api.h"

namespace zev {

enum ZevMsgId : int {
  kMsgOverwrite = 2001,         // %1 file name
  kMsgDiscardChanges = 2002,    // Cancel with changes
  kMsgClearDrcErrors = 2003,
  kMsgLayerSettingLost = 2004,  // %1 layer
  kMsgNoFlashLayer = 2005,
  kMsgOpenWrite = 2101,         // %1 file name, also 2102-2105
  kMsgWriteError = 2102,
  kMsgOpenRead = 2103,
  kMsgReadError = 2104,
  kMsgBadFormat = 2105,
  kMsgNotGiven = 2106,          // %1 the missing item
  kMsgCannotEnter = 2107,
  kMsgNoMoreInput = 2108,
  kMsgSameDCode = 2109,
  kMsgInternalError = 2110,     // %1 the failing function's name
  kMsgBadData = 2111,
  kMsgNoMoreEntries = 2112,
  kMsgHoleClearanceMinus1 = 2113,
  kMsgNoHoleClearance = 2114,
  kMsgNotSpecified = 2115,      // %1 e.g. "基準サイズ"
  kMsgPairTaken = 2116,         // %1 level, %2 pair number
  kMsgPairLayerTaken = 2117,
  kMsgNoViaLayer = 2118,
  kMsgSaveChanges = 2119,
  kMsgClearNormalRules = 2120,
  kMsgClearAreaRules = 2121,
};

inline constexpr const char* kZevCaption = "ZevDlg";

// Whether id is a question (Yes and No) rather than a notice.
bool ZevMessageIsQuestion(int id);
// The text of id with every "%1" replaced by a1 and every "%2" by a2 (UTF-8);
// "" for an id the table lacks.
std::string ZevMessageText(int id, std::string_view a1 = {}, std::string_view a2 = {});
// Shows the box: plat::IDOK for a notice, plat::IDYES or plat::IDNO for a question.
ZEVDLG_API int ZevMessage(int id, std::string_view a1 = {}, std::string_view a2 = {});

}  // namespace zev
