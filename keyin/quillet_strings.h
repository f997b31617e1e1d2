// The value-input library's own texts, by the ids the box uses.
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

// Caption of the box and of its message boxes.
inline constexpr const char* kBoxCaption = "画面キーボード";

}  // namespace quillet
