#pragma once
// Where "New with shapes" puts its shapes: one band per kind, top to bottom, each a grid of at
// most ten shapes a row.

#include <wx/gdicmn.h>

#include <array>
#include <functional>
#include <vector>

// The kinds of shapes made from counts or texts: 1 pointy hexagon, 2 flat hexagon, 3 rectangle,
// 4 rounded rectangle, 5 circle.
struct BandShape {
    int kind;
    wxPoint origin;  // the creation point of the shape
};

// The shapes for `counts` (pointy hexagons, flat hexagons, rectangles, rounded rectangles,
// circles), band after band in that order, row by row. `dip` turns device-independent pixels
// into pixels of the window that shows them; the other steps are logical units. Negative counts
// count as 0.
std::vector<BandShape> LayOutBands(const std::array<int, 5>& counts,
                                   const std::function<int(int)>& dip);
