// Plane registration: the plane held in the plane edit work written into the
// design, checked first (by mode), as a new page with an element number and
// an announcement, over its own page, or onto a larger page when it grew.
#pragma once
#include <cstdint>

// Modes: a new plane (checked, numbered, announced), an edited plane
// (checked), no check (after deletes and copies), a moved plane (checked).
inline constexpr int16_t kPzbRegisterNew = 1;
inline constexpr int16_t kPzbRegisterEdited = 2;
inline constexpr int16_t kPzbRegisterNoCheck = 3;
inline constexpr int16_t kPzbRegisterMoved = 4;

// While two or more designers are joined, planes of more records are refused.
inline constexpr int32_t kPzbConcurrentMaxRecords = 1445;

// The byte size of a plane page for n records: 512 doubled until the
// records after the 112-byte header (40 bytes each) fit.
int32_t PzbPageBytes(int32_t records);
// How many records a plane page of that byte size holds.
int32_t PzbPageCapacity(int32_t bytes);

// Registers the work's plane. page above 0 names the page to replace, else
// the work's page is used (0: a new plane, which takes an element number).
// *outPage (when given) gets the number of a page made new. Nothing is
// reported or repainted: the command's edit batch does that. 1 registered;
// 0 refused (concurrent-design limit, plane check) or failed (missing page,
// no page to append), the design as it was.
int PzbEditRegister(int32_t page, int16_t* outPage, int16_t mode);
