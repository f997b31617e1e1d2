// The payload a plane page is reported with to the member client: a fixed
// 57,968 bytes from the page header on. A shorter page is padded with zeros,
// so nothing past its end is read.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

inline constexpr int32_t kPzbReportBytes = 57968;

// The page from its header on, kPzbReportBytes long.
QNT_API std::vector<unsigned char> PZB_ReportPayload(const DataPH* page);
