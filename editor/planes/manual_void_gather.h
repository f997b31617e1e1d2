// The manual void's gathering: the elements a box or a polygon picks out,
// marked in the design with their group and appended to the void item list
// the void engine takes, and taken back group by group.
//
// Marks: figure VIAs, figure lines and pins get status bits 2 and 0x20000000
// and the group in their work word; planes page status bit 2 and the group
// in their outline head's work word; parts bits 0x20000002 and the group in
// their work word; signal string points mark bit 4 (the segment that
// begins at the point; its group is kept in the list); signal VIAs status
// bit 4 and the group in their spare word.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/void/passes/void_types.h"

struct DDMContext;
struct DataPH;
struct SelectObj;

inline constexpr int32_t kManualVoidCapacity = 65000;
inline constexpr uint32_t kMvMark = 0x2, kMvHighlight = 0x20000000u, kMvSigMark = 0x4;

// Which classes a gathering takes and how.
struct MvClasses {
  bool vias = false;   // figure VIAs (VIA or hole clearance set)
  bool lines = false;  // figure lines
  bool planes = false;
  bool pins = false;   // pin target 1: pins
  bool parts = false;  // pin target 0: whole parts
  int32_t planeNet = -1;  // the plane's net (-1 none)
  int32_t sameNetBits = 0;
};

// The void item list and which group each item belongs to. The list never
// grows past its capacity: a gathering that reaches it stops appending.
class MvList {
 public:
  MvList();
  ManualVoidItems* Items() { return &items_; }
  int32_t Count() const { return items_.count; }
  // Appends; false (nothing appended) when the list is full.
  bool Append(const ManualVoidItem& item, int32_t group);
  // The items of the group, in order.
  std::vector<ManualVoidItem> OfGroup(int32_t group) const;
  // Takes the group's items out.
  void Remove(int32_t group);
  void Reset(DAMPageNo plane);
  bool full() const { return full_; }
  void ClearFull() { full_ = false; }

  // A pin marked through a pad shape (not listed: the void engine finds the
  // pad shapes of marked parts by their pins' mark), with its part's mark
  // when the gathering set it.
  struct PadPin {
    DAMPageNo pinPage;
    int32_t index;
    DAMPageNo partPage;  // empty when the part was marked already
    int32_t group;
  };
  void AddPadPin(const PadPin& pin) { padPins_.push_back(pin); }
  // Takes the group's pad pins out.
  std::vector<PadPin> TakePadPins(int32_t group);
  // The pad lines and pad planes gathered since the plane was picked
  // (handed to the void engine).
  int32_t padLines = 0, padPlanes = 0;

 private:
  std::vector<ManualVoidItem> storage_;
  std::vector<int32_t> groups_;
  std::vector<PadPin> padPins_;
  ManualVoidItems items_{};
  bool full_ = false;
};

// The classes' elements meeting the box {four corners} on the level, marked
// with the group and appended in the order VIAs, lines, planes, pins or
// parts, then signal string segments and signal VIAs; the number gathered.
int32_t ManualVoid_GatherBox(DDMContext* ctx, const FmtXY box[4], int32_t group, int16_t level,
                             const MvClasses& c, MvList& list);
// Pins through the pad lines and pad planes of placed parts on displayed
// levels of the level's layer: a pad line whose ends, grown by half its
// width, meet the box {four corners}, or that crosses a box edge, and a pad
// plane with a vertex in the box, mark their pin (0x4000) and its part (2)
// with the group and add to list.padLines or list.padPlanes; the number of
// pins marked.
int32_t ManualVoid_GatherPadLines(DDMContext* ctx, const FmtXY box[4], int32_t group, int16_t level, MvList& list);
// The same for a polygon: a pad line with an end inside or crossing an edge,
// a pad plane with a vertex inside.
int32_t ManualVoid_GatherPadLinesPolygon(DDMContext* ctx, const std::vector<FmtXY>& polygon, int32_t group,
                                         int16_t level, MvList& list);
// The same for a closed polygon: VIAs and pins with their centre inside,
// lines with an end inside or crossing an edge, planes with every vertex
// inside, parts with a corner inside.
int32_t ManualVoid_GatherPolygon(DDMContext* ctx, const std::vector<FmtXY>& polygon, int32_t group, int16_t level,
                                 const MvClasses& c, MvList& list);
// The chain of figure lines joined end to end on one level from the first
// picked line to the second (the same line: that line alone), marked with
// the group and appended; the number gathered (0 when no chain joins them).
int32_t ManualVoid_GatherChain(DDMContext* ctx, int16_t firstSerial, int32_t firstIndex, int16_t secondSerial,
                               int32_t secondIndex, int32_t group, const MvClasses& c, MvList& list);
// The signal segments and signal VIAs of a route list (a chain picked on
// signal lines), marked with the group and appended in the route's order;
// the number gathered.
int32_t ManualVoid_GatherRoute(DDMContext* ctx, const SelectObj* route, int32_t group, MvList& list);
// Takes the marks of the group's elements away and its items out.
void ManualVoid_Unmark(DDMContext* ctx, int32_t group, MvList& list);
// Clears the work words of every figure VIA, pin, figure line, plane, part
// and signal VIA (the groups of an earlier gathering).
void ManualVoid_ClearMarks(DDMContext* ctx);
