// The texts of the generic edit commands (ids 2400-2599 of the editor's
// string space).
#pragma once

enum EditStringId : int {
  EDS_EDIT_AREA_OVER = 2400,
  EDS_EDIT_CAPTION_COPY = 2401,
  EDS_EDIT_CAPTION_MOVE = 2402,
  EDS_EDIT_COPY_COUNT_ERROR = 2403,
  EDS_EDIT_CAPTION_LINE_COPY = 2404,
  EDS_EDIT_MOVE_PART_NET = 2405,
  EDS_EDIT_CAPTION_EDIT_MOVE = 2406,
  EDS_EDIT_DELETE_PART_NET = 2407,
  EDS_EDIT_CAPTION_EDIT_DELETE = 2408,
  // The bundle commands, in this order.
  EDS_BUNDLE_SHORT_LINE = 2409,
  EDS_BUNDLE_VIA_ON_CORNER = 2410,
  EDS_BUNDLE_VIA_CONTACT = 2411,
  EDS_BUNDLE_CAPTION_CORNER = 2412,
  EDS_BUNDLE_CAPTION_MOVE = 2413,
};

// The text of the id, or "" when there is none.
const char* EDIT_LoadString(int id);
