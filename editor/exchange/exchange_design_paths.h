// The open design's folder and name as the exchange commands build their
// file names from them.
#pragma once
#include <string>

struct DDMContext;

// The design folder with the blanks at its end cut ("" without a design).
std::string Exchange_DesignFolder(DDMContext* dc);
// The design's file name ("" without a design).
std::string Exchange_DesignName(DDMContext* dc);
// The folder and the name joined by exactly one separator (none added to an
// empty folder or one that already ends in a separator, CP932-aware).
std::string Exchange_InFolder(const std::string& folder, const std::string& name);
