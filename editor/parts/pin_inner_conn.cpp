/*
 * Reads inner-layer requests token by token and writes the results straight into the pin records.
 * Each token needs a pin of its name and then a replacement via; a failed lookup skips that token
 * only, so changes made by earlier tokens stay.
 */
#include "editor/parts/pin_inner_conn.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/db/pages/inner_table.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "platform/sjis.h"

namespace {

// Connected on inner layers, and its via taken from the inner-layer table.
constexpr uint32_t kInnerViaTaken = 0x02000000u;
constexpr uint32_t kInnerConnectedBits = kPdpInnerConnected | kInnerViaTaken;
constexpr char kCaption[] = "警　告";

void Warn(plat::Hwnd view, const std::string& text) {
  plat::MessageBeep(plat::MB_ICONHAND);
  plat::MessageBox(view, text, kCaption, plat::MB_OK);
}

// Bytes of the CP932 character at i (a lead byte at the end counts one).
size_t CharBytes(const std::string& s, size_t i) {
  return plat::SjisIsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

}  // namespace

int SymPinInnerConnSet(const char* def, DataPH* pins, DDMContext* ctx, plat::Hwnd view) {
  if (!pins || !def || def[0] != ':') return 1;
  const std::string rest(def + 1, strnlen(def + 1, kInnerTextMax));
  size_t i = 0;
  while (i < rest.size()) {
    if (rest[i] == ',' || rest[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < rest.size() && rest[end] != ',' && rest[end] != ' ') end += CharBytes(rest, end);
    end = std::min(end, rest.size());
    const int32_t letter = static_cast<unsigned char>(rest[i]);
    // In ":A1,B2" the first token has i 0 and end 2, giving letter 'A' and name "1"; a lone letter
    // gives an empty name.
    std::string name = rest.substr(i + 1, end > i + 1 ? end - i - 1 : 0);
    if (name.size() > size_t(kInnerPinNameMax)) name.resize(kInnerPinNameMax);
    // Moved on before the lookups, so the continues below cannot read the same token again.
    i = end;
    SymPinRec* pin = PDV_GetPinFromName(pins, name.c_str());
    if (!pin) {
      Warn(view, "指定されたピン(" + plat::FromSjis(name) + ")が見つかりません。内層導通しません。");
      continue;
    }
    const int32_t via = INN_Get_ChangeVia_Code(ctx, letter, pin);
    // Only the low 16 bits tell failure: 0xFFFF there reads as -1. On success the pin takes the
    // whole 32-bit value.
    if (static_cast<int16_t>(via & 0xFFFF) < 0) {
      Warn(view, "内層導通情報が見つかりません。内層導通しません。");
      continue;
    }
    pin->tableNo = via;
    pin->status |= kInnerConnectedBits;
  }
  return 1;
}
