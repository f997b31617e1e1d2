// Phase and header lines of the design rule check's report, and the messages
// of its progress window.
//
// Lines are built in UTF-8, turned into CP932 for the report and cut in CP932
// bytes where the report's layout asks for it. A cut never splits a
// double-byte character: a lone lead byte would swallow the "]" behind it.
#include "editor/drc/drc_log.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "core/base/progress/progress.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_state.h"
#include "platform/sjis.h"

namespace {

// The position in the array is the phase number, so an entry added or removed in the middle would
// shift every later phase away from its DrcPhase value. Each text holds at most one placeholder.
constexpr const char* kPhaseTexts[] = {
    "[ＤＲＣ開始] (%s)",                        // 0
    "[ネットデータの初期化]",                   // 1
    "[塗り込み図形の展開(%d)]",                 // 2
    "[部品の展開(%d)]",                         // 3
    "[ＶＩＡの展開(%d)]",                       // 4
    "[レベル内エラー出力(%d)]",                 // 5
    "[ネットファイル出力]",                     // 6
    "[ＤＲＣエラー出力]",                       // 7
    "[配線済みラッツの削除]",                   // 8
    "[線長リスト出力]",                         // 9
    "[ＤＲＣ終了] (%s)",                        // 10
    "[オペレータによる処理中断]",               // 11
    "[エラー数オーバーによる処理中断］",        // 12
    "[ラインの論理ネット更新の実行]",           // 13
    "[ネット比較エラーあり]",                   // 14
    "[ラインの論理ネットを更新]",               // 15
    "[塗り込みデータ異常のため処理を中断]",     // 16
    "[ユーザによるキャンセルのため処理を中断]", // 17
    "[ハッチングＤＲＣ開始] (%s)",              // 18
    "[ハッチングＤＲＣ終了] (%s)",              // 19
    "[塗り込みＤＲＣ開始] (%s)\r\n",            // 20
    "[塗り込みＤＲＣ終了] (%s)",                // 21
    "[塗り込みハッチング検査開始] (%s)\r\n",    // 22
    "[塗り込みハッチング検査終了] (%s)",        // 23
    "[塗り込みのチェック] (%s)",                // 24
    "[部品ピンの展開] (%s)",                    // 25
    "[信号ＶＩＡの展開] (%s)",                  // 26
};
// Entry i is the text of phase 100 + i.
constexpr const char* kLatePhaseTexts[] = {
    "[ラッツ削除]",                 // 100
    "[信号線化処理]",               // 101
    "[信号線化処理終了]",           // 102
    "[線長リスト処理終了]",         // 103
    "[浮きパターン・断線]",         // 104
};

// Both limits count CP932 bytes, in which a full-width character takes two.
constexpr int kHeadBytes = 60;   // report header line before "]("
constexpr int kShortBytes = 43;  // DrcProgressText before "]("
constexpr int kBarSteps = 20;

const char* PhaseText(int phase) {
  constexpr int early = static_cast<int>(std::size(kPhaseTexts));
  constexpr int late = static_cast<int>(std::size(kLatePhaseTexts));
  // The first table answers 0 to 26 and the second 100 to 104. A number in the gap, such as 27,
  // falls through to the empty text.
  if (phase >= 0 && phase < early) return kPhaseTexts[phase];
  if (phase >= 100 && phase < 100 + late) return kLatePhaseTexts[phase - 100];
  return "";
}

std::string TimeText() {
  char buf[24];
  DrcFile_TimeText(buf, sizeof buf);
  return buf;
}

// The text with a "%s" replaced by the time or a "%d" by the value.
std::string FillPhase(const char* text, int16_t value) {
  // The text is searched, not used as a printf format, so a phase without a placeholder simply
  // ignores the value.
  std::string out(text);
  if (const size_t at = out.find("%s"); at != std::string::npos) out.replace(at, 2, TimeText());
  if (const size_t at = out.find("%d"); at != std::string::npos) out.replace(at, 2, std::to_string(value));
  return out;
}

// The first 'bytes' bytes of a CP932 text, one byte fewer where the cut would
// leave a lead byte without its trail.
std::string CutSjis(const std::string& s, size_t bytes) {
  // The walk starts at the front because a trail byte can have the value of a lead byte, so the
  // bytes around the cut alone do not tell where a character begins. With a limit of 4, "[" and
  // two double-byte characters (5 bytes) are cut to 3.
  size_t at = 0;
  while (at < s.size()) {
    const size_t step = plat::SjisIsLeadByte(static_cast<unsigned char>(s[at])) && at + 1 < s.size() ? 2 : 1;
    if (at + step > bytes) break;
    at += step;
  }
  return s.substr(0, at);
}

// "<head>" + 20 blanks, cut, then "](<time>)\n"; CP932.
std::string HeaderLine(const std::string& headUtf8, size_t cut, const std::string& time) {
  // The blanks put "](" in a steady column. "[Ｖｉａとラインの接続チェック" is 29 bytes, 49 with the blanks, and
  // a cut to 43 leaves 14 of them.
  return CutSjis(plat::ToSjis(headUtf8) + std::string(20, ' '), cut) + "](" + time + ")\n";
}

// Appends one CP932 line to the report; 1, or 0 when it was not written.
int AppendLine(const char* reportPath, const std::string& line) {
  // The report is opened and closed for each line, so no handle is held between two lines of a
  // run.
  DrcHandle h = DrcFile_Open(nullptr, reportPath, false);
  const int ok = DrcFile_Write(nullptr, h, line.c_str());
  DrcFile_Close(nullptr, h);
  return ok;
}

// Both kinds of header line end here. The short form is stored in the run state before the report
// path is looked at, so a null path or a failed write still leaves the new progress text in place.
int WriteHeader(const std::string& pair, const char* check, int16_t levelA, int16_t levelB,
                const char* reportPath) {
  // Read once, so that the short and the long form carry the same time.
  const std::string time = TimeText();
  const std::string shortForm = HeaderLine("[" + pair + check, kShortBytes, time);
  DrcRunState& s = DrcRun_State();
  std::snprintf(s.progressText, sizeof s.progressText, "%s", shortForm.c_str());
  if (reportPath == nullptr) return 1;
  const std::string head = "処理レベル：" + std::to_string(levelA) + ":" + std::to_string(levelB) + "[" + pair + check;
  return AppendLine(reportPath, HeaderLine(head, kHeadBytes, time));
}

}  // namespace

// Numbers without a case, such as 8, 9 or 30, get the default text. The half-width names save room
// before the cut: "部品ﾚｼﾞｽﾄﾗｲﾝ" takes 12 bytes in CP932 where full-width letters would take 18.
const char* DrcLog_KindName(int kind, int side) {
  switch (kind) {
    case 1: return "Ｖｉａ";
    case 2: return "ライン";
    case 3: return "塗り込み";
    case 4: return "部品ライン";
    case 5: return "部品ピン";
    case 6: return "部品塗り込み";
    case 7: return "ハッチング";
    case 10: return "シルク文字";
    case 11: return "レジストピン";
    case 12: return "レジストＶｉａ";
    case 13: return "レジストライン";
    case 14: return "レジスト塗り込み";
    case 15: return "シルクピン";
    case 16: return "シルクＶｉａ";
    case 17: return "シルクライン";
    case 18: return "シルク塗り込み";
    case 19: return "部品ﾚｼﾞｽﾄﾗｲﾝ";
    case 20: return "部品ｼﾙｸﾗｲﾝ";
    case 21: return "シルク文字";
    case 22: return side == 0 ? "その他" : "レジスト図形";
    case 23: return "部品シルク文字";
    case 24: return "部品ﾊｯﾁﾝｸﾞ";
    case 25: return "部品ﾚｼﾞｽﾄ塗込";
    case 26: return "部品ｼﾙｸ塗込";
    case 27: return "文字";
    case 28: return "部品内文字";
    case 31: return "禁止エリア";
    case 32: return "高さ制限エリア";
    case 33: return "部品外形";
    case 34: return side == 0 ? "配線層図形" : "その他";
    default: return "その他";
  }
}

// The line goes to the report in CP932 and to the window in UTF-8. The window message carries a
// pointer into a local string, which is valid only until this function returns.
int DrcLog_Phase(int16_t phase, int16_t value, const char* reportPath) {
  const std::string utf8 = FillPhase(PhaseText(phase), value) + "\n";
  DrcHandle h = DrcFile_Open(nullptr, reportPath, false);
  if (!DrcFile_Write(nullptr, h, plat::ToSjis(utf8).c_str())) {
    DrcFile_Close(nullptr, h);
    return 0;
  }
  ProgressPort* port = DrcRun_State().progress;
  PROGRESS_Send(port, WM_DOING_SETTEXT, 0, reinterpret_cast<intptr_t>(utf8.c_str()));
  DrcProgress_Step(nullptr, port, nullptr, kBarSteps, kBarSteps);
  DrcFile_Close(nullptr, h);
  return 1;
}

int DrcLog_ConnectCheck(int16_t kindA, int16_t kindB, int16_t levelA, int16_t levelB, int, int,
                        const char* reportPath) {
  // The sides matter for the text: kind 22 reads "その他" as the first of a pair and "レジスト図形" as the
  // second.
  const std::string pair = std::string(DrcLog_KindName(kindA, 0)) + "と" + DrcLog_KindName(kindB, 1);
  return WriteHeader(pair, "の接続チェック", levelA, levelB, reportPath);
}

int DrcLog_ContinuityCheck(int viaFlag, int16_t levelA, int16_t levelB, int, int, const char* reportPath) {
  const std::string pair = std::string(viaFlag == 0 ? "部品ピン" : "信号ＶＩＡ") + "と塗り込み";
  return WriteHeader(pair, "の導通チェック", levelA, levelB, reportPath);
}

intptr_t DrcProgress_Send(ProgressPort* port, int n, intptr_t wParam, intptr_t lParam) {
  // The message id is WM_DOING_ISCANCEL + n, so the range check keeps other port messages from
  // being sent through here.
  if (port == nullptr || n < 1 || n > 6) return 0;
  // Declared outside the branch because lParam may point into it until the send below has
  // returned.
  std::string utf8;
  if ((n == 1 || n == 6) && lParam != 0) {
    utf8 = plat::FromSjis(reinterpret_cast<const char*>(lParam));
    lParam = reinterpret_cast<intptr_t>(utf8.c_str());
  }
  return PROGRESS_Send(port, static_cast<uint32_t>(WM_DOING_ISCANCEL + n), wParam, lParam);
}

int DrcProgress_Step(plat::Hwnd, ProgressPort* window, const char*, int all, int done) {
  // The order turns round here: the function takes (all, done) but the message carries done first.
  PROGRESS_Send(window, WM_DOING_SETPOS, done, all);
  return 1;
}

// A view from 100 to 900 and a dialog 301 wide give 100 + 400 - 150 = 350 for the left edge and
// 651 for the right. Nothing is clamped, so a dialog wider than the view starts to the left of it.
LtrbRect DrcDlg_CentreOnView(const LtrbRect& view, const LtrbRect& dialog) {
  const int32_t w = dialog.right - dialog.left, h = dialog.bottom - dialog.top;
  const int32_t left = view.left + (view.right - view.left) / 2 - w / 2;
  const int32_t top = view.top + (view.bottom - view.top) / 2 - h / 2;
  return LtrbRect{left, top, left + w, top + h};
}
