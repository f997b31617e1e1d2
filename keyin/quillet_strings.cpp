// String table of the value-input library: prompts, messages and the debug
// texts of the entry functions, kept in one place.
#include "keyin/quillet_strings.h"

namespace quillet {

const char* QuilletLoadString(int id) {
  switch (id) {
    case kStrPromptString: return "文字列を入力してください";
    case kStrPromptNumber: return "数値を入力してください";
    case kStrPromptCoord: return "座標値を入力してください";
    case kStrPromptCoordY: return "座標値Ｙを入力してください";
    case kStrPromptTemplate: return "ﾅﾝﾊﾞﾘﾝｸﾞする位置を*に換えて入力";
    case kStrPromptStart: return "ﾅﾝﾊﾞﾘﾝｸﾞのｽﾀｰﾄの数値を入力";
    case kStrAlreadyRegistered: return "同じ文字列が登録されています\n登録しますか？";
    case kStrNoStar: return "「*」がありません";
    case kStrManyStars: return "「*」が複数あります";
    case kStrOutOfRange: return "入力値が範囲外です";
    case kStrClickList: return "登録1または2をクリックしてください";
    case kStrNotInitialized:
      return "Quillet is not Initialize. QuilletInitialize must be call before this function.\n";
    case kStrTooLong: return "String is too long. QuilletString returns FALSE.\n";
    default: return "";
  }
}

}  // namespace quillet
