// The routing message strips (see sig_strips.h).
//
// NOTES ON THE DESIGN
// (1) Both lines are drawn through the view port's device context straight
//     into the view's backing image, after the strip's rectangle was
//     invalidated and repainted: they stay until the next paint of that
//     part of the view.
// (2) The clearance message is drawn in three pieces placed by the device
//     context's average character width: the elements in its text colour,
//     the level in blue, the error in black.
#include "editor/routing/sig_strips.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "core/base/view/view_port.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/editops/realtime_check.h"
#include "core/editops/sig_error_level.h"
#include "core/nets/sig_lin_nets.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/shell_port.h"
#include "platform/dc.h"
#include "platform/sjis.h"

namespace {

// Words the refusals of routing steps and the findings of the real-time check, and draws them over
// the top of the drawing view. A finding is reduced to an RtDrcMessage, formatted into three
// buffers and painted by a lambda that Draw calls with the view's device context. Text stays in
// CP932 through all the formatting and is converted back only at TextOut. The pending flag in the
// environment table decides whether a finding is shown; SigClearRtDrcError resets it.
constexpr plat::Rect kStrip{0, 0, 800, 20};
constexpr plat::Rect kRtStrip{0, 0, 800, 30};

std::string S(const char* utf8) { return plat::ToSjis(utf8); }

// The buffer must hold 2000 bytes and already be terminated. A piece that does not fit is dropped
// whole, so no two-byte character is cut: after 1990 bytes a piece of 9 still fits, one of 10 does
// not.
void Append(char* out, const std::string& piece) {
  const size_t have = std::strlen(out);
  if (have + piece.size() < 2000) std::memcpy(out + have, piece.c_str(), piece.size() + 1);
}

// The format is converted before snprintf reads it. This works because no second byte of a CP932
// character equals the percent sign. A format with a single %s ignores b.
std::string Fmt(const char* utf8, const char* a, const char* b = "") {
  char buf[600];
  std::snprintf(buf, sizeof buf, S(utf8).c_str(), a, b);
  return buf;
}

std::string NetName(DDMContext* ctx, int32_t net) {
  char name[256] = {};
  SigLin_GetNetNo2NetName(ctx, net, name);
  return name;
}

// Both conditions count: flags 0x0300 has 3 in its second byte, but the pin is a test terminal
// only when it also has no net (-1).
bool TestTerminal(const RtDrcElement& e) { return e.net == -1 && ((e.flags >> 8) & 0xFF) == 3; }

// Sets terminal but never resets it, so one flag can be passed through First and Second. A via
// that is not signal data gets a text only for net -1 or 0; other nets and unlisted kinds give an
// empty string.
std::string First(DDMContext* ctx, const RtDrcElement& e, bool& terminal) {
  const std::string n = NetName(ctx, e.net);
  switch (e.kind) {
    case 3: return S("塗り込みと");
    case 4: return Fmt("信号%sのピンのラインと", n.c_str());
    case 5:
      if (TestTerminal(e)) {
        terminal = true;
        return Fmt("信号%sのピン（テスト端子）と", n.c_str());
      }
      return Fmt("信号%sのピンと", n.c_str());
    case 6: return Fmt("信号%sのピンの塗り込みと", n.c_str());
    case 8: return Fmt("信号%sのラインと", n.c_str());
    case 9:
      if (e.signal) return Fmt("信号%sのＶＩＡと", n.c_str());
      return e.net == -1 || e.net == 0 ? S("図形のＶＩＡと") : std::string();
    default: return {};
  }
}

// Unlike First, this also splits lines (kind 8) by the signal word: a signal line is named by its
// net, a figure line only for net -1 or 0.
std::string Second(DDMContext* ctx, const RtDrcElement& e, bool& terminal) {
  const std::string n = NetName(ctx, e.net);
  switch (e.kind) {
    case 3: return S("塗り込みが ");
    case 4: return Fmt("信号%sのピンのラインが ", n.c_str());
    case 5:
      if (TestTerminal(e)) {
        terminal = true;
        return Fmt("信号%sのピン（テスト端子）と", n.c_str());
      }
      return Fmt("信号%sのピンが ", n.c_str());
    case 6: return Fmt("信号%sのピンの塗り込みが ", n.c_str());
    case 8:
      if (e.signal) return Fmt("信号%sのラインが ", n.c_str());
      return e.net == -1 || e.net == 0 ? S("図形ラインが ") : std::string();
    case 9:
      if (e.signal) return Fmt("信号%sのＶＩＡが ", n.c_str());
      return e.net == -1 || e.net == 0 ? S("図形のＶＩＡが ") : std::string();
    default: return {};
  }
}

std::string Measured(const char* utf8, double d, double c) {
  char buf[200];
  std::snprintf(buf, sizeof buf, S(utf8).c_str(), d, c);
  return buf;
}

// The paint callback runs before Draw returns, so callers may capture their local buffers by
// reference. Without a view port or device context nothing is drawn and the callers still return
// 1.
void Draw(const plat::Rect& rect, const std::function<void(plat::Dc&)>& paint) {
  const plat::Hwnd view = SHELL_Port().ViewWindow();
  VPT_Invalidate(view, &rect, true);
  ViewPort* port = VPT_Find(view);
  plat::Dc* dc = port ? port->AcquireDc() : nullptr;
  if (!dc) return;
  paint(*dc);
  port->ReleaseDc(dc);
}

}  // namespace

int SigShowMessageStrip(int clear, const char* sjis) {
  if (clear) {
    VPT_Invalidate(SHELL_Port().ViewWindow(), &kStrip, true);
    return 1;
  }
  char text[2000] = {};
  // The zeroed buffer and the length of one less than its size keep the text terminated; a null
  // text becomes an empty one.
  std::strncpy(text, sjis ? sjis : "", sizeof text - 1);
  Draw(kStrip, [&](plat::Dc& dc) {
    dc.SetBkColor(0xDCDCF0);
    dc.TextOut(0, 0, plat::FromSjis(text));
  });
  return 1;
}

void SigRouteErrorText(DDMContext* ctx, int code, char* out, bool placement) {
  std::string t;
  if (code == -41 || (code == -61 && !placement)) t = S("ラインが導通しなくなります。");
  else if (code == -31) t = S("最小値より短くなってしまいます。");
  else if (code == -23) t = S("フラッシュの設定がないので接続できません。");
  else if (code == -22) t = S("ホールの設定が間違っています。");
  else if (code == -21) t = S("ＶＩＡ表に追加できません。");
  else if ((code >= -17 && code <= -13) || (code >= -5 && code <= -1)) t = S("ネット番号が違います。");
  else if (code == -12 || code == -11) {
    char name[33] = {};
    void* vias = ctx ? DDM_Open_ViaTable(ctx) : nullptr;
    const ViaLayerRec* rows = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
    // The error level picks the via layer row. Outside 1 to 128, or without a table, the name
    // stays empty and the message is still given.
    const int32_t row = GetSigEntErrorLevel();
    if (rows && row >= 1 && row <= 128) std::memcpy(name, rows[row].name, sizeof rows[row].name);
    t = Fmt("VIAﾚｲﾔｰ %s でネット番号の違うランドが接続", name);
  }
  std::snprintf(out, 256, "%s", t.c_str());
}

RtDrcMessage SigRtDrcMessageOf(const DrcCheckResult& r) {
  RtDrcMessage m{};
  // The values are positional and must follow RtDrcElement: flags, kind, net, signal. An element
  // counts as signal data when its source pointer is set.
  m.a = {r.attrA, r.kindA, r.logicalNetA, r.source_a != nullptr ? 1 : 0};
  m.b = {r.attrB, r.kindB, r.logicalNetB, r.source_b != nullptr ? 1 : 0};
  m.errorKind = r.errorClass;
  m.level = r.level;
  m.distance = r.distance;
  m.clearance = r.clearance;
  return m;
}

const char* SigFormatRtDrcMessage(DDMContext* ctx, const RtDrcMessage& m, char* what, char* how, char* level) {
  what[0] = how[0] = level[0] = '\0';
  // Collected from both elements before the switch below: for error kind 7 a test terminal on
  // either side turns the wording from a wrong connection into a connection.
  bool terminal = false;
  Append(what, First(ctx, m.a, terminal));
  Append(what, Second(ctx, m.b, terminal));
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  if (m.level >= 1 && levels) std::snprintf(level, 64, "%s ", TLV_Get_LevelName(levels, static_cast<int16_t>(m.level)));
  const double d = m.distance / kUnitsPerMm, c = m.clearance / kUnitsPerMm;
  std::string t;
  switch (m.errorKind) {
    // A contact distance of 0 is still printed as a measurement, whereas for holes 0 already
    // counts as not measured.
    case 1: t = m.distance < 0 ? S("で接触") : Measured("で接触%6.5fmm(<%6.5fmm)", d, c); break;
    case 2: t = m.distance < 1 ? S("で穴と接触") : Measured("で穴と接触%6.5fmm(<%6.5fmm)", d, c); break;
    case 3: t = S("でクロス"); break;
    case 4:
    case 5: t = S("でＴ分岐"); break;
    case 6: t = S("で重複している"); break;
    case 7:
      t = Fmt(terminal ? "で接続 ﾈｯﾄ %s - %s" : "で誤接続 ﾈｯﾄ %s - %s", NetName(ctx, m.a.net).c_str(),
              NetName(ctx, m.b.net).c_str());
      break;
    default: {
      char buf[64];
      std::snprintf(buf, sizeof buf, S("未定義エラー（%5d)").c_str(), m.errorKind);
      t = buf;
    }
  }
  Append(how, t);
  return what;
}

int SigShowRtDrcMessage() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const DrcCheckResult* err = DDM_RT_GetErr();
  if (!env || !env->rtCheckErrorPending || !err) {
    VPT_Invalidate(SHELL_Port().ViewWindow(), &kRtStrip, true);
    return 1;
  }
  char what[2000], how[2000], level[256];
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  SigFormatRtDrcMessage(ctx, SigRtDrcMessageOf(*err), what, how, level);
  // The context can be closed before drawing because the three texts are already copied into local
  // buffers.
  if (ctx) DDM_Close(ctx);
  Draw(kRtStrip, [&](plat::Dc& dc) {
    // The width of 8 is the starting value in case the metrics call leaves it unchanged.
    int w = 8, h = 0;
    dc.GetTextMetrics(&w, &h);
    dc.SetBkColor(0xB4DCF0);
    dc.TextOut(0, 0, plat::FromSjis(what));
    // The byte count serves as a column count, a two-byte character standing for two columns. With
    // w = 8, a 20-byte text puts the level at 20 * 8 - 3 = 157, and a 3-byte level puts the error
    // at 157 + 24 - 8 = 173.
    const int x1 = static_cast<int>(std::strlen(what)) * w - 3;
    dc.SetTextColor(0xFF0000);
    dc.TextOut(x1, 0, plat::FromSjis(level));
    dc.SetTextColor(0x000000);
    dc.TextOut(x1 + static_cast<int>(std::strlen(level)) * w - 8, 0, plat::FromSjis(how));
  });
  return 1;
}

void SigClearRtDrcError() {
  // Only the flag is reset; a message already on the view stays until that part is painted again.
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) env->rtCheckErrorPending = 0;
}
