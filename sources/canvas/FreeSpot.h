#pragma once
// Free places on the canvas, for searches one after the other.

#include "model/RectIndex.h"

class PlexaraCanvas;
class Shape;

// The footprints of the canvas's shapes and clusters, all but `except`'s, in the fixed area its
// free places are searched in. Placing several shapes in turn: search, move the shape there,
// Insert its footprint, and search again for the next one; the result is each time what
// PlexaraCanvas::FindFreeSpot would find.
RectIndex OccupiedArea(const PlexaraCanvas& canvas, const Shape* except);
