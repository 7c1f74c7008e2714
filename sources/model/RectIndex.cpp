// The first free place in an area: a sweep down the rows where a free place can start (row 0
// and the rows just below a rectangle), keeping the columns covered by the band of rows a
// rectangle of the wanted height would take.

#include "model/RectIndex.h"

#include <algorithm>

RectIndex::RectIndex(const wxSize& a) : area(a) {}

void RectIndex::Insert(const wxRect& r) {
    if (r.width <= 0 || r.height <= 0)
        return;
    // In 64 bits: a rectangle far out must not wrap around into the area.
    const long long right = static_cast<long long>(r.x) + r.width;
    const long long bottom = static_cast<long long>(r.y) + r.height;
    if (right <= 0 || bottom <= 0 || r.x >= area.x || r.y >= area.y)
        return;
    boxes.push_back({std::max(r.x, 0), static_cast<int>(std::min<long long>(right, area.x)),
                     std::max(r.y, 0), static_cast<int>(std::min<long long>(bottom, area.y))});
}

void RectIndex::Sync() {
    if (sorted == boxes.size())
        return;
    auto topLess = [this](int a, int b) { return boxes[a].top < boxes[b].top; };
    auto bottomLess = [this](int a, int b) { return boxes[a].bottom < boxes[b].bottom; };
    const size_t added = boxes.size() - sorted;
    if (added * 8 > boxes.size()) {
        // Many new ones: sort everything again, counting (rows lie in [0, area.y]).
        auto order = [this](std::vector<int>& ids, int Box::*row) {
            std::vector<int> first(static_cast<size_t>(area.y) + 2, 0);
            for (const Box& b : boxes)
                ++first[b.*row + 1];
            for (size_t i = 1; i < first.size(); ++i)
                first[i] += first[i - 1];
            ids.resize(boxes.size());
            for (size_t i = 0; i < boxes.size(); ++i)
                ids[first[boxes[i].*row]++] = static_cast<int>(i);
        };
        order(byTop, &Box::top);
        order(byBottom, &Box::bottom);
    } else {
        // A few: each goes to its place.
        for (size_t i = sorted; i < boxes.size(); ++i) {
            const int id = static_cast<int>(i);
            byTop.insert(std::upper_bound(byTop.begin(), byTop.end(), id, topLess), id);
            byBottom.insert(std::upper_bound(byBottom.begin(), byBottom.end(), id, bottomLess), id);
        }
    }
    sorted = boxes.size();
}

wxPoint RectIndex::FindFreeSpot(const wxSize& size) {
    const int w = size.x, h = size.y;
    const wxPoint none(-1, -1);
    if (w <= 0 || h <= 0)
        return (w <= area.x && h <= area.y) ? wxPoint(0, 0) : none;
    if (w > area.x || h > area.y)
        return none;
    Sync();

    // Nothing was freed since the previous search, so a size at least as large has no free place
    // above the row that search ended on (the first free place only moves down or right).
    int y = 0;
    if (w >= lastSize.x && h >= lastSize.y)
        y = lastRow;
    lastSize = size;
    auto finish = [this](int row, const wxPoint& p) {
        lastRow = row;
        return p;
    };
    if (y + h > area.y)
        return finish(y, none);

    // The band of rows [y, y + h) and the rectangles crossing it.
    columns.Reset(area.x);
    for (const Box& b : boxes)
        if (b.top < y + h && b.bottom > y)
            columns.Cover(b.left, b.right, 1);
    auto top = std::lower_bound(byTop.begin(), byTop.end(), y + h,
                                [this](int id, int v) { return boxes[id].top < v; });
    auto bottom = std::upper_bound(byBottom.begin(), byBottom.end(), y,
                                   [this](int v, int id) { return v < boxes[id].bottom; });
    for (;;) {
        const int x = columns.FirstRun(w);
        if (x >= 0)
            return finish(y, wxPoint(x, y));
        // A free place can only start again just below a rectangle.
        if (bottom == byBottom.end())
            return finish(area.y, none);
        const int next = boxes[*bottom].bottom;
        if (next + h > area.y)
            return finish(next, none);
        // Those ending on the new row leave the band (if they were in it)...
        for (; bottom != byBottom.end() && boxes[*bottom].bottom == next; ++bottom) {
            const Box& b = boxes[*bottom];
            if (b.top < y + h)
                columns.Cover(b.left, b.right, -1);
        }
        // ... and those starting above its new lower edge join it, unless already gone.
        for (; top != byTop.end() && boxes[*top].top < next + h; ++top) {
            const Box& b = boxes[*top];
            if (b.bottom > next)
                columns.Cover(b.left, b.right, 1);
        }
        y = next;
    }
}

// ---------------------------------------------------------------------------------------------
// Covered columns

void RectIndex::Columns::Reset(int w) {
    width = std::max(w, 0);
    count.assign(width, 0);
    const int blocks = (width + kBlock - 1) / kBlock;
    freeInBlock.assign(blocks, kBlock);
    if (blocks > 0)
        freeInBlock.back() = width - (blocks - 1) * kBlock;
}

void RectIndex::Columns::Cover(int begin, int end, int delta) {
    // Each column counts how many rectangles cover it; a block's free count changes when one
    // becomes covered or free.
    if (delta > 0) {
        for (int c = begin; c < end; ++c)
            if (count[c]++ == 0)
                --freeInBlock[c / kBlock];
    } else {
        for (int c = begin; c < end; ++c)
            if (--count[c] == 0)
                ++freeInBlock[c / kBlock];
    }
}

int RectIndex::Columns::FirstRun(int length) const {
    int run = 0;  // free columns just left of column c
    for (int c = 0; c < width;) {
        const int block = c / kBlock, blockEnd = std::min(c + kBlock, width);
        const int free = freeInBlock[block];
        if (free == 0) {
            run = 0;
            c = blockEnd;
        } else if (free == blockEnd - c) {
            run += free;
            c = blockEnd;
            if (run >= length)
                return c - run;
        } else {
            for (; c < blockEnd; ++c) {
                run = count[c] == 0 ? run + 1 : 0;
                if (run >= length)
                    return c + 1 - run;
            }
        }
    }
    return -1;
}
