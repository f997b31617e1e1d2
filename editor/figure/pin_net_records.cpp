// Whole-record reads of the dimension, pin and net panel records, and the pin
// name as one 64-bit word.
#include "editor/figure/pin_net_records.h"

#include <cstring>

#include "editor/figure/pin_settings.h"

namespace pin_net {

namespace {

// The name sits at offset 0 of the record, so the address of the words is also the address of its
// eight bytes. The assertion guards this: moving or resizing the name would make the 64-bit access
// cover other fields.
std::atomic_ref<uint64_t> NameWord(const PanelRecord* r) {
  static_assert(offsetof(PinCreateRec, name) == 0 && sizeof(PinCreateRec::name) == sizeof(uint64_t));
  void* word = const_cast<int32_t*>(r->words);
  return std::atomic_ref<uint64_t>(*static_cast<uint64_t*>(word));
}

}  // namespace

// One load takes all eight bytes together, so a name being replaced on another thread is seen
// either old or new, never mixed.
std::array<char, 8> PinName(const PanelRecord* r) {
  const uint64_t w = NameWord(r).load(std::memory_order_relaxed);
  std::array<char, 8> name;
  std::memcpy(name.data(), &w, sizeof w);
  name[7] = '\0';
  return name;
}

void SetPinName(PanelRecord* r, const char* name) {
  char field[8] = {};
  // strnlen stops at eight bytes, so a longer name is not read further. A null name gives length 0
  // and stores eight zeros.
  const size_t n = name ? SjisFitLength(name, strnlen(name, sizeof field), sizeof field) : 0;
  std::memcpy(field, name, n);
  uint64_t w;
  std::memcpy(&w, field, sizeof w);
  NameWord(r).store(w, std::memory_order_relaxed);
}

DimTextRec DimText(const PanelRecord* r) {
  // The values are matched by position, so their order has to follow the declaration of
  // DimTextRec.
  return {Get(r, &DimTextRec::textMode), Get(r, &DimTextRec::decimals), Get(r, &DimTextRec::height),
          Get(r, &DimTextRec::dimMode),  Get(r, &DimTextRec::flashHole), Get(r, &DimTextRec::diaRadius),
          Get(r, &DimTextRec::textGiven), Get(r, &DimTextRec::centred)};
}

// Each field is read separately: a panel write in between can leave old and new fields side by
// side in the copy.
PinCreateRec PinCreate(const PanelRecord* r) {
  PinCreateRec v{};
  const std::array<char, 8> name = PinName(r);
  std::memcpy(v.name, name.data(), sizeof v.name);
  v.startNo = Get(r, &PinCreateRec::startNo);
  v.step = Get(r, &PinCreateRec::step);
  v.pitch = Get(r, &PinCreateRec::pitch);
  v.count = Get(r, &PinCreateRec::count);
  v.rotation = Get(r, &PinCreateRec::rotation);
  v.defViaNo = Get(r, &PinCreateRec::defViaNo);
  v.defViaConv = Get(r, &PinCreateRec::defViaConv);
  return v;
}

NetCheckPanelRec NetCheck(const PanelRecord* r) {
  return {Get(r, &NetCheckPanelRec::autoScaleOff), Get(r, &NetCheckPanelRec::totalLength)};
}

// The name goes through a local copy with its eighth byte set to zero, as v.name may fill all
// eight: "ABCDEFGH" is passed on as "ABCDEFG".
void PutPinCreate(PanelRecord* r, const PinCreateRec& v) {
  char name[8];
  std::memcpy(name, v.name, sizeof name);
  name[7] = '\0';
  SetPinName(r, name);
  Set(r, &PinCreateRec::startNo, v.startNo);
  Set(r, &PinCreateRec::step, v.step);
  Set(r, &PinCreateRec::pitch, v.pitch);
  Set(r, &PinCreateRec::count, v.count);
  Set(r, &PinCreateRec::rotation, v.rotation);
  Set(r, &PinCreateRec::defViaNo, v.defViaNo);
  Set(r, &PinCreateRec::defViaConv, v.defViaConv);
}

}  // namespace pin_net
