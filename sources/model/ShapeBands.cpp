// The fixed grids of a new model filled with shapes.

#include "model/ShapeBands.h"

#include <algorithm>

namespace {

// How far a shape made around a point reaches above and below it: hexagons are built around
// their centre (corner distance two thirds of 150), rectangles from a box 1.2 x 150 wide, three
// quarters as high, 3/8 of its width above the point; circles from a 180 box 67 above it.
struct Reach {
    int above, below;
};

Reach ReachOf(int kind, const std::function<int(int)>& dip) {
    const int corner = static_cast<int>(dip(150) / 1.5);
    switch (kind) {
        case 1: return {corner, corner};
        case 2: {
            const int half = static_cast<int>(corner * 0.8660254 + 1);
            return {half, half};
        }
        case 3:
        case 4: {
            const int w = static_cast<int>(dip(150) * 1.2);
            return {(3 * w) / 8, (3 * w) / 4 - (3 * w) / 8};
        }
        default: return {67, 180 - 67};
    }
}

}  // namespace

std::vector<BandShape> LayOutBands(const std::array<int, 5>& counts,
                                   const std::function<int(int)>& dip) {
    std::vector<BandShape> placed;
    // The lowest point of the band above, or the top of the canvas with a margin.
    int floor = dip(20);
    for (int band = 0; band < 5; ++band) {
        const int n = std::max(counts[band], 0);
        if (n == 0)
            continue;
        const int kind = band + 1;
        // Column and row steps; odd rows of hexagons and circles sit half a column to the right
        // so that they nest into the row above.
        int dx, dy, left;
        bool shiftOddRows;
        switch (kind) {
            case 1: dx = 180, dy = 160, left = dip(100), shiftOddRows = true; break;
            case 2:
                dx = dip(50) + 150, dy = dip(30) + 150;
                left = dip(100), shiftOddRows = true;
                break;
            case 3:
            case 4:
                dx = dip(10) + 180, dy = dip(5) + (3 * dx) / 4;
                left = dip(100) + dip(10), shiftOddRows = false;
                break;
            default:
                dx = dip(35) + 150, dy = dip(10) + 150;
                left = dip(100), shiftOddRows = true;
                break;
        }
        // Every shape of the band starts below the band above, and rows never reach into each
        // other.
        const Reach reach = ReachOf(kind, dip);
        const int top = floor + dip(30) + reach.above;
        if (!shiftOddRows)
            dy = std::max(dy, reach.above + reach.below + dip(5));
        const int perRow = std::min(n, 10);
        int lastY = top;
        for (int i = 0; i < n; ++i) {
            const int r = i / perRow, c = i % perRow;
            const int x = left + c * dx + (shiftOddRows && r % 2 == 1 ? dx / 2 : 0);
            const int y = top + r * dy;
            placed.push_back({kind, wxPoint(x, y)});
            lastY = y;
        }
        floor = lastY + reach.below;
    }
    return placed;
}
