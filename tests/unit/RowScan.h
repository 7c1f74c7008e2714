#pragma once
// The plain free-place search the fast one must agree with.

#include <wx/gdicmn.h>

#include <vector>

// Tries every row from the top and, in a row, every place from the left, jumping past each
// rectangle in the way. Empty rectangles occupy nothing.
inline wxPoint RowScan(const std::vector<wxRect>& rects, const wxSize& size, const wxSize& area) {
    if (size.x <= 0 || size.y <= 0)
        return (size.x <= area.x && size.y <= area.y) ? wxPoint(0, 0) : wxPoint(-1, -1);
    for (int y = 0; y + size.y <= area.y; ++y) {
        int x = 0;
        while (x + size.x <= area.x) {
            const wxRect candidate(x, y, size.x, size.y);
            bool hit = false;
            for (const wxRect& r : rects) {
                if (r.width > 0 && r.height > 0 && candidate.Intersects(r)) {
                    x = r.x + r.width;
                    hit = true;
                    break;
                }
            }
            if (!hit)
                return wxPoint(x, y);
        }
    }
    return wxPoint(-1, -1);
}
