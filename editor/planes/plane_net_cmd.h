// Net names of planes: the two net numbers every plane carries (the physical
// one in its outline's start record, the logical one in key 3 of its page),
// set together by the plane net name command.
#pragma once
#include <cstdint>
#include <string>

#include "core/db/store/page_store.h"
#include "editor/shell/din_request.h"

struct DDMContext;
struct PzbEditWork;

// Box marking bit of the plane pages.
inline constexpr uint32_t kPzbNetBoxMark = 0x0002;

// "未結線" below 0, "断線" for 0, else the net's name or its number (CP932).
std::string PzbNetLabel(DDMContext* ctx, int32_t net);
// The two numbers of a plane page.
int32_t PzbPhysicalNet(const DataPH* plane);
int32_t PzbLogicalNet(const DataPH* plane);

// The four actions of the command, each on the answered request with the
// run's plane edit work; 1 or 0.
int PzbNetAddOne(DDMContext* ctx, DinRequest* req, PzbEditWork& work);
int PzbNetAddBox(DDMContext* ctx, DinRequest* req, PzbEditWork& work);
int PzbNetDeleteOne(DDMContext* ctx, DinRequest* req, PzbEditWork& work);
int PzbNetDeleteBox(DDMContext* ctx, DinRequest* req, PzbEditWork& work);
