// The fixed grids of a new model filled with shapes.

#include "frame/ShapeBands.h"

#include <algorithm>

std::vector<BandShape> LayOutBands(const std::array<int, 5>& counts,
                                   const std::function<int(int)>& dip) {
    std::vector<BandShape> placed;
    int yBase = 0;
    for (int band = 0; band < 5; ++band) {
        const int n = std::max(counts[band], 0);
        if (n == 0)
            continue;
        const int kind = band + 1;
        // Column and row steps; odd rows of hexagons and circles sit half a column to the right
        // so that they nest into the row above.
        int dx, dy, left, top;
        bool shiftOddRows;
        switch (kind) {
            case 1: dx = 180, dy = 160, left = dip(100), top = dip(100), shiftOddRows = true; break;
            case 2:
                dx = dip(50) + 150, dy = dip(30) + 150;
                left = dip(100), top = dip(100), shiftOddRows = true;
                break;
            case 3:
            case 4:
                dx = dip(10) + 180, dy = dip(5) + (3 * dx) / 4;
                left = dip(100) + dip(10), top = dip(10) + dip(100), shiftOddRows = false;
                break;
            default:
                dx = dip(35) + 150, dy = dip(10) + 150;
                left = dip(100), top = dip(100), shiftOddRows = true;
                break;
        }
        const int perRow = std::min(n, 10);
        int lastY = 0;
        for (int i = 0; i < n; ++i) {
            const int r = i / perRow, c = i % perRow;
            const int x = left + c * dx + (shiftOddRows && r % 2 == 1 ? dx / 2 : 0);
            const int y = top + r * dy + yBase;
            placed.push_back({kind, wxPoint(x, y)});
            lastY = y;
        }
        yBase = lastY + dip(50);
    }
    return placed;
}
