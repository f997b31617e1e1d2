// The checks a run of the design rule check makes before it checks any
// clearance: the hatching of every fill must stay inside the fill
// ("PlaneHattingerr.log"), every fill must pass the plane check in its board
// mode ("PlaneDrcerr.log"), and every VIA in use must have a drill on each
// wiring layer where it has a flash (the run's drill messages).
//
// The fills visited: the fills of each DRC-on level (levels ascending, page
// order), then the shape fills of each placed part's shape whose level is
// DRC-on, each shape once, for the first part (page order) that places it.
// Deleted fills and parts are passed over.
#pragma once
#include <cstdint>
#include <string>

#include "core/base/check/drc_records.h"
#include "editor/drc/drc_report.h"
#include "editor/planes/plane_drc.h"
#include "platform/msgbox.h"

class DrcIndex;
struct DrcEdgeGrid;
struct DDMContext;
struct DRCParam;

inline constexpr char kDrcFillLogName[] = "PlaneDrcerr.log";
inline constexpr char kDrcHatchLogName[] = "PlaneHattingerr.log";

// The log's stored-form path: the design folder of the environment page, a
// '\' when it does not end with one, the name.
std::string DrcPlane_LogPath(const char* name);
// The same while that folder exists; when it is gone (the design moved or
// deleted since it was saved) the folder of the run's error report, so a run
// neither fails on its log nor reports a file error as fill findings.
std::string DrcPlane_LogPath(const char* name, const DRCParam* param);

// Hatching verification: the first hatch segment of each fill that leaves it
// is logged. 1 when a fill was logged or a log line could not be written,
// else 0. The count is not touched (the hatching findings are not counted).
int DrcPlane_HatchCheck(DDMContext* ctx, plat::Hwnd view, const DRCParam* param, int32_t* errorCount);

// One hatch segment against a converted fill: -1 when its centre line crosses
// an edge of the fill or an end lies outside it (pair->errorClass is then 3),
// else 0. Touching an edge is no error. Neither line nor work is changed.
// 'edges', when given, is a candidate index over the work's edges (boxes
// grown by the widest edge width) that the edges are asked from; 'grid', when
// given, the work's edges by place for the test of the ends.
int DrcPlane_HatchLineCheck(const DRCLA& line, const PlaneDrcWork& work, DrcCheckResult* pair,
                            const DrcIndex* edges = nullptr, const DrcEdgeGrid* grid = nullptr);

// Fill verification: every fill through PlaneDrc in board mode; each finding
// (but -1 and -2, which are not the fill's own geometry) is logged and adds 1
// to *errorCount. Returns *errorCount, or 1 at once when a line could not be
// written.
int DrcPlane_FillCheck(DDMContext* ctx, plat::Hwnd view, const DRCParam* param, int32_t* errorCount);

// Via drill verification: every VIA number used by a pin, a figure VIA or a
// signal VIA that is no dummy gets one message per wiring-layer flash that
// its drill does not reach (all of them when it has no valid drill). The
// messages are appended to the list.
void DrcVia_DrillCheck(DDMContext* ctx, DrcDrillMsgList* list);
