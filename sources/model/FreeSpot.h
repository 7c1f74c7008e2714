#pragma once
// Free places in a model, for searches one after the other.

#include "model/RectIndex.h"

#include <wx/gdicmn.h>

class Model;
class Shape;

// The footprints of the model's free shapes and clusters, all but `except`'s, in the fixed
// `area` its free places are searched in. Placing several shapes in turn: search, move the shape
// there, Insert its footprint, and search again for the next one; the result is each time what
// a single search would find.
RectIndex OccupiedArea(const Model& model, const wxSize& area, const Shape* except);
