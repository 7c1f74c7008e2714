// Painting, coordinates, zoom and its animations, the scrollable area and free places in it,
// tool cursors.

#include "canvas/PlexaraCanvas.h"

#include "app/Resources.h"
#include "frame/CommandIds.h"
#include "frame/PlexaraFrame.h"
#include "shapes/Arrow.h"
#include "shapes/Cluster.h"
#include "shapes/Shape.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <memory>

// ---------------------------------------------------------------------------------------------
// Painting

void PlexaraCanvas::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintModel(dc);
}

void PlexaraCanvas::OnSize(wxSizeEvent& event) {
    Refresh();
    event.Skip();
}

void PlexaraCanvas::PaintModel(wxDC& dc, bool cull) {
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    DoPrepareDC(dc);

    const wxPen guide(wxColour(0, 0, 255), 4, wxPENSTYLE_DOT);
    if (rubberBand) {
        dc.SetPen(guide);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(wxRect(startPoint, lastPoint));
    }
    if (dragging && (mode == ID_LINE || mode == ID_STRAIGHT_ARROW || mode == ID_STAIRS_ARROW ||
                     mode == ID_CURVED_ARROW)) {
        if (mode == ID_LINE && KeyState(WXK_SHIFT)) {
            if (std::abs(lastPoint.x - startPoint.x) > std::abs(lastPoint.y - startPoint.y))
                lastPoint.y = startPoint.y;
            else
                lastPoint.x = startPoint.x;
        }
        dc.SetPen(guide);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawLine(startPoint, lastPoint);
    }

    // Objects wholly outside the window are not drawn; their bounds hold all they draw.
    const wxSize device = dc.GetSize();
    const wxPoint topLeft(dc.DeviceToLogicalX(0), dc.DeviceToLogicalY(0));
    const wxPoint bottomRight(dc.DeviceToLogicalX(device.x), dc.DeviceToLogicalY(device.y));
    wxRect visible(topLeft, bottomRight);
    // A repaint of part of the window (a drag step) draws only what reaches into that part.
    wxRect clip;
    dc.GetClippingBox(clip);
    if (!clip.IsEmpty())
        visible.Intersect(clip);

    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    if (!gc)
        return;
    auto draw = [&](Shape* s) {
        if (s && (!cull || s->GetDrawBounds(dc).Intersects(visible)))
            s->Draw(dc, gc.get());
    };
    auto drawShapes = [&] {
        for (Shape* s : shapes)
            if (s && !s->IsClustered)
                draw(s);
    };
    auto drawClusters = [&] {
        for (Cluster* c : clusters)
            draw(c);
    };
    if (clustersBelow) {
        drawClusters();
        drawShapes();
    } else {
        drawShapes();
        drawClusters();
    }
    for (Arrow* a : arrows)
        draw(a);
}

// ---------------------------------------------------------------------------------------------
// Coordinates

void PlexaraCanvas::DeviceToLogical(wxPoint& p) {
    wxClientDC dc(this);
    DoPrepareDC(dc);
    p = wxPoint(dc.DeviceToLogicalX(p.x), dc.DeviceToLogicalY(p.y));
}

void PlexaraCanvas::LogicalToDevice(wxPoint& p) {
    wxClientDC dc(this);
    DoPrepareDC(dc);
    p = wxPoint(dc.LogicalToDeviceX(p.x), dc.LogicalToDeviceY(p.y));
}

// ---------------------------------------------------------------------------------------------
// Zoom

void PlexaraCanvas::SetZoom(double z) {
    zoom = z;
    SetScale(z, z);
}

void PlexaraCanvas::ShowZoomText() {
    if (frame)
        frame->SetStatusText(wxString::Format("Zoom level : %.0f%%", zoom * 100), 2);
}

void PlexaraCanvas::KeepPointUnder(const wxPoint& m, double before) {
    int ppuX = 1, ppuY = 1;
    GetScrollPixelsPerUnit(&ppuX, &ppuY);
    ppuX = std::max(ppuX, 1);
    ppuY = std::max(ppuY, 1);
    const wxPoint u = CalcUnscrolledPosition(m);
    const int x = static_cast<int>(u.x / before * zoom - m.x) / ppuX;
    const int y = static_cast<int>(u.y / before * zoom - m.y) / ppuY;
    Scroll(x, y);
}

void PlexaraCanvas::ZoomIn() {
    const wxPoint m = ScreenToClient(wxGetMousePosition());
    const double before = zoom;
    SetZoom(before * 1.2);
    KeepPointUnder(m, before);
    ShowZoomText();
    Refresh();
}

void PlexaraCanvas::ZoomOut() {
    const wxPoint m = ScreenToClient(wxGetMousePosition());
    const double before = zoom;
    SetZoom(before / 1.2);
    KeepPointUnder(m, before);
    ShowZoomText();
    Refresh();
}

wxRealPoint PlexaraCanvas::UnscrolledLogical(const wxPoint& client) const {
    const wxPoint u = CalcUnscrolledPosition(client);
    return wxRealPoint(u.x / zoom, u.y / zoom);
}

void PlexaraCanvas::StartAnimatedZoom(double target, const wxPoint& anchor) {
    anchorLogical = UnscrolledLogical(anchor);
    zoomStart = zoom;
    zoomTarget = target;
    zoomAnchor = anchor;
    animSteps = 10;
    animStep = 0;
    fitAnimation = false;
    zoomTimer->Start(15);
}

void PlexaraCanvas::ZoomToFit() {
    bool any = false;
    wxRect b;
    auto add = [&](const Shape* s) {
        if (!s)
            return;
        b = any ? b.Union(s->rect) : s->rect;
        any = true;
    };
    for (const Shape* s : shapes)
        add(s);
    for (const Cluster* c : clusters)
        add(c);
    if (!any)
        return;
    int cw = 0, ch = 0;
    GetClientSize(&cw, &ch);
    if (cw <= 0 || ch <= 0)
        return;
    zoomStart = zoom;
    const int mx = static_cast<int>(b.width * 0.1), my = static_cast<int>(b.height * 0.1);
    const int W = b.width + 2 * mx, H = b.height + 2 * my;
    zoomTarget = std::min(static_cast<double>(ch) / H, static_cast<double>(cw) / W);
    const int cx = b.x + W / 2 - mx, cy = b.y + H / 2 - my;
    int ppuX = 1, ppuY = 1;
    GetScrollPixelsPerUnit(&ppuX, &ppuY);
    ppuX = std::max(ppuX, 1);
    ppuY = std::max(ppuY, 1);
    animTargetView.x = static_cast<int>(std::floor((cx - cw / zoomTarget * 0.5) / ppuX));
    animTargetView.y = static_cast<int>(std::floor((cy - ch / zoomTarget * 0.5) / ppuY));
    animTargetView.x = std::max(animTargetView.x, 0);
    animTargetView.y = std::max(animTargetView.y, 0);
    animSteps = 20;
    animStep = 0;
    fitAnimation = true;
    zoomTimer->Start(16);
}

void PlexaraCanvas::OnZoomTimer(wxTimerEvent&) {
    if (animStep >= animSteps) {
        SetZoom(zoomTarget);
        zoomTimer->Stop();
        if (fitAnimation)
            Scroll(animTargetView.x, animTargetView.y);
        fitAnimation = false;
        return;
    }
    if (animStep == 0 && fitAnimation)
        anchorLogical = UnscrolledLogical(zoomAnchor);
    SetZoom(zoomStart + static_cast<double>(animStep + 1) / animSteps * (zoomTarget - zoomStart));
    // Scroll from the point the animation started under the anchor: working from where the
    // last step ended would add up each step's rounding to whole scroll units.
    int ppuX = 1, ppuY = 1;
    GetScrollPixelsPerUnit(&ppuX, &ppuY);
    Scroll(
        static_cast<int>(std::lround((anchorLogical.x * zoom - zoomAnchor.x) / std::max(ppuX, 1))),
        static_cast<int>(std::lround((anchorLogical.y * zoom - zoomAnchor.y) / std::max(ppuY, 1))));
    ShowZoomText();
    Refresh();
    ++animStep;
}

void PlexaraCanvas::OnMouseWheel(wxMouseEvent& event) {
    EndTextEdit();
    if (event.GetWheelRotation() > 0)
        ZoomIn();
    else
        ZoomOut();
    Refresh();
    event.Skip();
}

void PlexaraCanvas::OnSetFocus(wxFocusEvent& event) {
    if (frame)
        frame->CanvasFocused(this);
    ShowZoomText();
    event.Skip();
}

// ---------------------------------------------------------------------------------------------
// The model's area: its bounds, the scrollable area, free places

namespace {

struct Interval {
    int begin, end;  // [begin, end)
};

}  // namespace

wxPoint PlexaraCanvas::FindFreeSpot(const wxRect& rect, const Shape* except) const {
    // The row-by-row scan's first free place always lies on row 0 or on a row just below a
    // shape, and in column 0 or just right of a shape: moving a free place up or left keeps it
    // free until it meets an occupied row or column. So only those rows and columns are tried.
    std::vector<wxRect> occupied;
    occupied.reserve(shapes.size() + clusters.size());
    auto collect = [&](const Shape* s) {
        if (s && s != except && s->rect.width > 0 && s->rect.height > 0)
            occupied.push_back(s->rect);
    };
    for (const Shape* s : shapes)
        collect(s);
    for (const Cluster* c : clusters)
        collect(c);

    const wxSize virt = freeSpotArea;
    const int w = rect.width, h = rect.height;
    if (w <= 0 || h <= 0)
        return (w <= virt.x && h <= virt.y) ? wxPoint(0, 0) : wxPoint(-1, -1);

    std::vector<int> rows{0};
    for (const wxRect& r : occupied)
        rows.push_back(r.y + r.height);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    std::vector<Interval> spans;
    for (int y : rows) {
        if (y < 0)
            continue;
        if (y + h > virt.y)
            break;
        spans.clear();
        for (const wxRect& r : occupied)
            if (r.y < y + h && r.y + r.height > y)
                spans.push_back({r.x, r.x + r.width});
        std::sort(spans.begin(), spans.end(),
                  [](const Interval& a, const Interval& b) { return a.begin < b.begin; });
        int x = 0;
        for (const Interval& s : spans) {
            if (s.begin >= x + w)
                break;
            if (s.end > x)
                x = s.end;
        }
        if (x + w <= virt.x)
            return wxPoint(x, y);
    }
    return wxPoint(-1, -1);
}

void PlexaraCanvas::DoPrepareDC(wxDC& dc) {
    wxScrolledWindow::DoPrepareDC(dc);
    dc.SetLogicalOrigin(viewOrigin.x, viewOrigin.y);
}

wxRect PlexaraCanvas::ModelBounds() const {
    wxRect b;
    bool any = false;
    auto add = [&](const Shape* s) {
        if (!s)
            return;
        const wxRect r = s->Footprint();
        b = any ? b.Union(r) : r;
        any = true;
    };
    for (const Shape* s : shapes)
        add(s);
    for (const Cluster* c : clusters)
        add(c);
    return b;
}

void PlexaraCanvas::UpdateScrollArea() {
}

void PlexaraCanvas::ScrollIntoView(const wxRect&) {
}

// ---------------------------------------------------------------------------------------------
// Tool mode and cursors

void PlexaraCanvas::LoadCursors() {
    struct Slot {
        int index;
        const char* file;
        int size;
        wxPoint hotSpot;
    };
    const wxPoint none(-1, -1);
    const Slot slots[] = {
        {0, "cursors/flathexagon.svg", 32, {5, 5}},    {1, "cursors/hexagon.svg", 32, none},
        {2, "cursors/circle.svg", 32, none},           {3, "cursors/rectangle.svg", 32, none},
        {4, "cursors/roundedrectangle.svg", 32, none}, {5, "cursors/link.svg", 32, {5, 5}},
        {7, "cursors/breaklink.svg", 32, {5, 5}},      {8, "cursors/delete.svg", 32, {5, 5}},
        {9, "cursors/paint.svg", 24, {5, 5}},          {10, "cursors/move.svg", 32, none},
        {11, "cursors/pointing.svg", 32, {16, 0}},     {12, "cursors/note.svg", 32, {5, 5}},
        {13, "cursors/erasenote.svg", 32, {5, 5}},     {14, "cursors/panning.svg", 32, {5, 5}},
    };
    for (const Slot& slot : slots) {
        // Hot spots are given in device-independent pixels, like the pictures.
        const wxSize size = FromDIP(wxSize(slot.size, slot.size));
        const wxPoint hot = slot.hotSpot == none ? none : FromDIP(slot.hotSpot);
        cursors[slot.index] = Resources::SvgCursor(slot.file, size, hot);
    }
}

void PlexaraCanvas::SetMode(int id) {
    mode = id;
    if (!frame)
        return;
    frame->currentMode = id;
    frame->PressToolButton(id);
    UpdateCursor();
}

void PlexaraCanvas::UpdateCursor() {
    int slot = -1;
    switch (mode) {
        case ID_FLAT_HEXAGON: slot = 0; break;
        case ID_HEXAGON: slot = 1; break;
        case ID_CIRCLE: slot = 2; break;
        case ID_RECTANGLE: slot = 3; break;
        case ID_ROUNDED_RECTANGLE: slot = 4; break;
        case ID_LINK: slot = 5; break;
        case ID_BREAK_LINK: slot = 7; break;
        case ID_DELETE: slot = 8; break;
        case ID_SHAPE_COLOUR:
        case ID_TEXT_COLOUR: slot = 9; break;
        case ID_ADD_NOTE: slot = 12; break;
        case ID_DELETE_NOTE: slot = 13; break;
        case ID_PANNING: slot = 14; break;
        case ID_TITLE: SetCursor(wxCursor(wxCURSOR_IBEAM)); return;
        case ID_LINE:
        case ID_STRAIGHT_ARROW:
        case ID_STAIRS_ARROW:
        case ID_CURVED_ARROW: SetCursor(wxCursor(wxCURSOR_CROSS)); return;
        default: SetCursor(wxCursor(wxCURSOR_ARROW)); return;
    }
    SetCursor(cursors[slot]);
}
