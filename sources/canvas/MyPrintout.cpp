#include "canvas/MyPrintout.h"

#include "canvas/PlexaraCanvas.h"
#include "shapes/Arrow.h"
#include "shapes/Cluster.h"
#include "shapes/Shape.h"

#include <algorithm>

MyPrintout::MyPrintout(const wxString& title, PlexaraCanvas* c) : wxPrintout(title), canvas(c) {}

bool MyPrintout::OnBeginDocument(int startPage, int endPage) {
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

bool MyPrintout::HasPage(int page) {
    return page == 1;
}

void MyPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

wxRect2DDouble MyPrintout::VisibleArea(const PlexaraCanvas& c) {
    int cw = 0, ch = 0, vx = 0, vy = 0, ux = 1, uy = 1;
    c.GetClientSize(&cw, &ch);
    c.GetViewStart(&vx, &vy);
    c.GetScrollPixelsPerUnit(&ux, &uy);
    const double z = c.zoom > 0 ? c.zoom : 1.0;
    // In floating point, and never empty: a window smaller than one zoomed unit, or of no size
    // at all, still shows a point of the model.
    return wxRect2DDouble(vx * ux / z + c.viewOrigin.x, vy * uy / z + c.viewOrigin.y,
                          std::max(cw / z, 1.0), std::max(ch / z, 1.0));
}

double MyPrintout::FitScale(const wxRect& page, const wxRect2DDouble& visible) {
    if (page.width <= 0 || page.height <= 0 || visible.m_width <= 0 || visible.m_height <= 0)
        return 0;
    return std::min(page.height / visible.m_height, page.width / visible.m_width);
}

bool MyPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (page != 1 || !canvas || !dc)
        return false;
    // A DC that cannot draw prints nothing: that is a failure, not a page.
    if (!dc->IsOk())
        return false;
    const wxRect2DDouble v = VisibleArea(*canvas);
    // The page before any scaling: its top-left corner is where the visible part starts.
    const wxRect paper = GetLogicalPageRect();
    const double s = FitScale(paper, v);
    if (s <= 0)
        return false;
    const wxPoint corner(dc->LogicalToDeviceX(paper.x), dc->LogicalToDeviceY(paper.y));
    dc->SetUserScale(s, s);
    dc->SetDeviceOrigin(corner.x, corner.y);
    dc->SetLogicalOrigin(static_cast<wxCoord>(v.m_x), static_cast<wxCoord>(v.m_y));
    dc->SetBackground(*wxWHITE_BRUSH);
    dc->Clear();

    const wxRect visible(static_cast<int>(v.m_x), static_cast<int>(v.m_y),
                         static_cast<int>(v.m_width) + 1, static_cast<int>(v.m_height) + 1);
    // Clusters first, then free shapes, whatever the window draws first; objects reaching into
    // the visible part are printed whole.
    for (Cluster* c : canvas->clusters)
        if (c && c->rect.Intersects(visible))
            c->Print(*dc);
    for (Shape* s2 : canvas->shapes)
        if (s2 && !s2->IsClustered && s2->Footprint().Intersects(visible))
            s2->Print(*dc);
    for (Arrow* a : canvas->arrows)
        if (a)
            a->Print(*dc);
    return true;
}
