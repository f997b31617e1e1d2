// The value-input library's own texts: the strings the box shows by id, and
// the captions of the box and its controls by control id.
#pragma once

namespace quillet {

enum StringId : int {
  kStrPromptString = 1,
  kStrPromptNumber = 2,
  kStrPromptCoord = 3,
  kStrPromptCoordY = 4,
  kStrPromptTemplate = 5,
  kStrPromptStart = 6,
  kStrAlreadyRegistered = 7,
  kStrNoStar = 8,
  kStrManyStars = 9,
  kStrOutOfRange = 10,
  kStrClickList = 11,
  kStrNotInitialized = 16,
  kStrTooLong = 17,
};

// The text of an id (UTF-8); "" for an unknown id.
const char* QuilletLoadString(int id);

// The caption (UTF-8) of a control of the box by its id (key_ids.h), or of the
// box itself (kIdBox, also the caption of its message boxes); "" for a control
// without one. Letter and digit keys have none here: their faces follow the
// case and are made from the id.
const char* QuilletCaption(int id);

}  // namespace quillet
