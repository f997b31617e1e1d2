// String tables of the value-input library: prompts, messages and the debug
// texts of the entry functions; the captions of the box and its keys.
//
// Keep the rows of each table sorted by id.
#include "keyin/quillet_strings.h"

#include "keyin/key_ids.h"
#include "platform/string_rows.h"

namespace quillet {
namespace {

// Ids need not be contiguous, only ascending: they go from 11 (kStrClickList) to 16
// (kStrNotInitialized). The last two rows end in a newline because DebugOut writes them with
// fputs, which adds none.
constexpr plat::StringRow kStrings[] = {
    {kStrPromptString, "文字列を入力してください"},
    {kStrPromptNumber, "数値を入力してください"},
    {kStrPromptCoord, "座標値を入力してください"},
    {kStrPromptCoordY, "座標値Ｙを入力してください"},
    {kStrPromptTemplate, "ﾅﾝﾊﾞﾘﾝｸﾞする位置を*に換えて入力"},
    {kStrPromptStart, "ﾅﾝﾊﾞﾘﾝｸﾞのｽﾀｰﾄの数値を入力"},
    {kStrAlreadyRegistered, "同じ文字列が登録されています\n登録しますか？"},
    {kStrNoStar, "「*」がありません"},
    {kStrManyStars, "「*」が複数あります"},
    {kStrOutOfRange, "入力値が範囲外です"},
    {kStrClickList, "登録1または2をクリックしてください"},
    {kStrNotInitialized, "Quillet is not Initialize. QuilletInitialize must be call before this function.\n"},
    {kStrTooLong, "String is too long. QuilletString returns FALSE.\n"},
};

// Rows follow the numeric order of the control ids, not the place of the keys on the box. Only ids
// must be unique; a caption may repeat, as "#" does for kIdSymbolFirst + 0 and kIdHash.
constexpr plat::StringRow kCaptions[] = {
    {kIdBox, "画面キーボード"},
    {kIdLabel1, "登録1"},
    {kIdSort1, "ｿｰﾄ"},
    {kIdChoose1, "選択"},
    {kIdLabel2, "登録2"},
    {kIdSort2, "ｿｰﾄ"},
    {kIdChoose2, "選択"},
    {kIdReg, "REG"},
    {kIdMemoX, "X"},
    {kIdMemoY, "Y"},
    {kIdNum, "NUM"},
    {kIdNumUp, "*UP"},
    {kIdSymbolRow, "記"},
    {kIdListArea, "登"},
    {kIdCut, "CUT"},
    {kIdCopy, "COPY"},
    {kIdPaste, "貼"},
    {kIdLog, "LOG"},
    {kIdLayout, "配"},
    {kIdDate, "日"},
    {kIdDel, "DEL"},
    {kIdBs, "BS"},
    {kIdAc, "AC"},
    // The special symbol row: double-byte characters, typed as they are shown.
    {kIdSpecialFirst + 0, "Ω"},
    {kIdSpecialFirst + 1, "Θ"},
    {kIdSpecialFirst + 2, "μ"},
    {kIdSpecialFirst + 3, "π"},
    {kIdSpecialFirst + 4, "φ"},
    {kIdSpecialFirst + 5, "Σ"},
    {kIdSpecialFirst + 6, "＆"},
    {kIdSpecialFirst + 7, "℃"},
    {kIdSpecialFirst + 8, "÷"},
    {kIdSpecialFirst + 9, "≠"},
    {kIdSpecialFirst + 10, "±"},
    {kIdSpecialFirst + 11, "＜"},
    {kIdSpecialFirst + 12, "＞"},
    {kIdSpecialFirst + 13, "～"},
    // The symbol keys: the characters they type.
    {kIdSymbolFirst + 0, "#"},
    {kIdSymbolFirst + 1, "%"},
    {kIdSymbolFirst + 2, "("},
    {kIdSymbolFirst + 3, ")"},
    {kIdSymbolFirst + 4, "="},
    {kIdSymbolFirst + 5, ":"},
    {kIdSymbolFirst + 6, "*"},
    {kIdSymbolFirst + 7, "/"},
    {kIdSymbolFirst + 8, "+"},
    {kIdCase, "cp"},
    {kIdFullWidth, "全"},
    {kIdSpace1, "sp"},
    {kIdComma1, ","},
    {kIdPeriod1, "."},
    {kIdEnter, "Enter"},
    {kIdMinus, "-"},
    {kIdComma2, ","},
    {kIdPeriod2, "."},
    {kIdSpace2, "sp"},
    {kIdHash, "#"},
    {kIdClose, "閉"},
    {kIdEsc, "ESC"},
};

// Evaluated at compile time, so a misplaced row or an id used twice stops the build.
static_assert(plat::StringRowsSorted(kStrings), "string rows must be sorted by id and unique");
static_assert(plat::StringRowsSorted(kCaptions), "caption rows must be sorted by id and unique");
// Ties the rows written as First + n to their id ranges: 14 special characters (+0 to +13) and 9
// symbols (+0 to +8). A range resized in key_ids.h fails here until this line is changed; change
// the rows along with it, since only the ids are compared.
static_assert(kIdSpecialLast == kIdSpecialFirst + 13 && kIdSymbolLast == kIdSymbolFirst + 8);

}  // namespace

// DebugOut passes the result straight to fputs, which must not get a null pointer, so an id
// without a row, such as 12, has to give "".
const char* QuilletLoadString(int id) { return plat::FindStringRow(kStrings, id); }

// Control ids and StringId values are separate number spaces, so an id handed to the wrong lookup
// finds nothing or an unrelated text.
const char* QuilletCaption(int id) { return plat::FindStringRow(kCaptions, id); }

}  // namespace quillet
