// Ids of the design merge's texts in the core library's string table.
#pragma once

enum : int {
  kIdsMergeChecking = 4100,
  kIdsMergeNewerFile = 4101,     // "%d": the file's version
  kIdsMergeShapePins = 4102,     // "%s": the shape name
  kIdsMergeCaption = 4103,
  kIdsMergeNoSignals = 4104,
  kIdsMergeSignalCaption = 4105,
  kIdsMergeDeletedShape = 4106,
  kIdsMergeLandQuestion = 4107,  // "%s": the list of via numbers
  kIdsMergeLandCaption = 4108,
  kIdsMergeLandMore = 4109,
  kIdsMergeShapeNameUsed = 4110,  // "%s": the shape name
  kIdsMergePartNameUsed = 4111,   // "%s": the part name
};
