// Pin-creation settings: the readers of the class page's pin fields and the
// pin names made from a pattern.
//
// NOTES ON THE DESIGN
// (1) The class page comes with the design file, so its 8-byte name need not
//     end in a zero: every read stops at the field's end.
// (2) Pin names are CP932: a cut never splits a double-byte character.
#include "editor/figure/pin_settings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/figures/via_kind.h"
#include "platform/sjis.h"

namespace {

const PdvClass* Settings(const DataPH* page) {
  if (!page || page->pageSize < kDataPHBytes + sizeof(PdvClass)) return nullptr;
  return static_cast<const PdvClass*>(DAM_GetPageData(page));
}

template <typename T>
T Field(const DataPH* page, T PdvClass::*field, T fresh) {
  const PdvClass* s = Settings(page);
  if (!s) return fresh;
  T v;
  std::memcpy(&v, &(s->*field), sizeof v);  // the page data is packed
  return v;
}

constexpr char kFreshName[8] = "*";

}  // namespace

const char* PinInfo_GetName(const DataPH* page) {
  const PdvClass* s = Settings(page);
  return s ? s->name : kFreshName;
}
int16_t PinInfo_GetStartNo(const DataPH* page) { return Field<int16_t>(page, &PdvClass::value12, 1); }
int16_t PinInfo_GetStepNo(const DataPH* page) { return Field<int16_t>(page, &PdvClass::value14, 1); }
int32_t PinInfo_GetPitch(const DataPH* page) { return Field<int32_t>(page, &PdvClass::value16, 254000); }
int32_t PinInfo_GetPinCount(const DataPH* page) { return Field<int32_t>(page, &PdvClass::value20, 1); }
int32_t PinInfo_GetRotation(const DataPH* page) { return Field<int32_t>(page, &PdvClass::value24, 0); }

void PinInfo_CopyName(const DataPH* page, char* out, size_t room) {
  if (!out || room == 0) return;
  const char* name = PinInfo_GetName(page);
  const size_t n = SjisFitLength(name, strnlen(name, sizeof(PdvClass::name)), room);
  std::memcpy(out, name, n);
  out[n] = '\0';
}

size_t SjisFitLength(const char* text, size_t len, size_t room) {
  if (!text || room == 0) return 0;
  size_t at = 0;
  while (at < len) {
    const size_t step = plat::SjisIsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < len ? 2 : 1;
    if (at + step > room - 1) break;
    at += step;
  }
  return at;
}

int PinNumFormat(char* out, size_t room, const char* pattern, int32_t number) {
  if (!out || room == 0) return 1;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(static_cast<int16_t>(number)));
  std::string name;
  const size_t len = pattern ? std::strlen(pattern) : 0;
  for (size_t i = 0; i < len; ++i) {
    if (plat::SjisIsLeadByte(static_cast<unsigned char>(pattern[i])) && i + 1 < len) {
      name.append(pattern + i, 2);
      ++i;
    } else if (pattern[i] == '*') {
      name += digits;
    } else {
      name += pattern[i];
    }
  }
  const size_t n = SjisFitLength(name.data(), name.size(), room);
  std::memcpy(out, name.data(), n);
  out[n] = '\0';
  return 1;
}
