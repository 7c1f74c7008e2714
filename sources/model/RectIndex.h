#pragma once
// The rectangles that occupy a fixed area, kept for finding the first free place in it: the
// place the plain row-by-row scan would find (top row first, leftmost in a row), without trying
// every row against every rectangle.

#include <wx/gdicmn.h>

#include <vector>

class RectIndex {
public:
    // The area runs from (0, 0) to `area` (exclusive); rectangles may lie anywhere.
    explicit RectIndex(const wxSize& area);

    // Adds an occupied rectangle. Empty rectangles, and those wholly outside the area, occupy
    // nothing.
    void Insert(const wxRect& r);

    // The first place, row by row from the top and left to right in a row, where a rectangle of
    // `size` lies inside the area without intersecting any rectangle added (touching edges do
    // not intersect); (-1, -1) when there is none. An empty size fits at (0, 0) when it is no
    // larger than the area.
    //
    // Rectangles are only ever added, so a later search for a size at least as large in both
    // directions starts from the row the previous one ended on: a batch of shapes placed one
    // after the other costs little more than one search.
    wxPoint FindFreeSpot(const wxSize& size);

    const wxSize& Area() const { return area; }

private:
    // A rectangle cut to the area: [left, right) x [top, bottom).
    struct Box {
        int left, right, top, bottom;
    };
    // Brings the rectangles added since the last search into the two orders.
    void Sync();

    // Columns of the area, each with how many of the rectangles crossing the current band of
    // rows cover it; answers where the first run of free columns of a given length starts.
    class Columns {
    public:
        void Reset(int width);
        void Cover(int begin, int end, int delta);
        // The first column of the leftmost run of at least `length` free columns, or -1.
        int FirstRun(int length) const;

    private:
        static constexpr int kBlock = 64;
        int width = 0;
        std::vector<int> count;
        // Free columns per block of kBlock columns: full blocks are passed over at once.
        std::vector<int> freeInBlock;
    };

    wxSize area;
    std::vector<Box> boxes;
    std::vector<int> byTop, byBottom;  // indexes into boxes, by top and by bottom
    size_t sorted = 0;                 // boxes[0, sorted) are in both orders
    Columns columns;
    // The previous search: a size at least as large finds nothing above its row.
    wxSize lastSize{-1, -1};
    int lastRow = 0;
};
