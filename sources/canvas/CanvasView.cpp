// Painting, coordinates, zoom and its animations, the scrollable area and free places in it,
// tool cursors.

#include "canvas/PlexaraCanvas.h"

#include "services/Resources.h"
#include "canvas/PaintCache.h"
#include "commands/CommandIds.h"
#include "canvas/CanvasHost.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

constexpr double kMinZoom = 0.01, kMaxZoom = 100.0;
// No scrollable area grows beyond this many pixels, whatever coordinates a model holds.
constexpr double kMaxAreaPixels = 1 << 28;

// Pixels per scroll unit, each at least 1.
wxSize PixelsPerUnit(const wxScrolledWindow& w) {
    int x = 1, y = 1;
    w.GetScrollPixelsPerUnit(&x, &y);
    return wxSize(std::max(x, 1), std::max(y, 1));
}

// An unscrolled position in pixels as the nearest scroll position in units. Never negative:
// the toolkit reads -1 as "leave this direction alone".
int ToUnits(double pixels, int unit) {
    return static_cast<int>(std::clamp(std::round(pixels / unit), 0.0, kMaxAreaPixels));
}

// The logical point (unrounded) under a point of the window's client area.
wxRealPoint LogicalAt(const PlexaraCanvas& c, const wxPoint& client) {
    const wxPoint u = c.CalcUnscrolledPosition(client);
    return wxRealPoint(u.x / c.Zoom() + c.viewOrigin.x, u.y / c.Zoom() + c.viewOrigin.y);
}

// Scrolls, to the nearest scroll unit, so that logical point p shows at client position `at`.
void ShowAt(PlexaraCanvas& c, const wxRealPoint& p, const wxPoint& at) {
    const wxSize unit = PixelsPerUnit(c);
    c.Scroll(ToUnits((p.x - c.viewOrigin.x) * c.Zoom() - at.x, unit.x),
             ToUnits((p.y - c.viewOrigin.y) * c.Zoom() - at.y, unit.y));
}

struct ScrollArea {
    wxPoint origin;  // logical
    wxSize size;     // pixels
};

// The scrollable area at `zoom`. It starts at logical (0, 0), or left of and above the model
// where the model reaches into negative coordinates; it reaches half a window past the model, so
// that any part of the model can be brought to the middle of the window; and it always holds the
// area a new canvas has, from (0, 0) on.
ScrollArea AreaOf(const PlexaraCanvas& c, double zoom) {
    wxRect model = c.ModelBounds();
    // A fitted view may reach past the model (a model near (0, 0), centred in the window): the
    // area holds it too, or the view could not start there.
    if (!model.IsEmpty() && !c.fittedView.IsEmpty())
        model.Union(c.fittedView);
    const bool empty = model.width <= 0 && model.height <= 0;
    // The whole window rather than its client area: scroll bars coming and going must not
    // change the area again.
    const wxSize unit = PixelsPerUnit(c), window = c.GetSize(), least = c.FromDIP(wxSize(100, 100));
    auto axis = [&](int begin, int length, int windowSide, int leastMargin, int initial, int ppu,
                    int& origin, int& size) {
        const double margin = std::max(windowSide / 2, leastMargin) + 2.0 * ppu;
        origin = 0;
        if (!empty && begin < 0) {
            // In whole scroll units: at 100 % a change of origin then moves the view exactly.
            const double start = std::floor((begin - margin / zoom) / ppu) * ppu;
            origin = static_cast<int>(std::max(start, -kMaxAreaPixels));
        }
        double end = -origin * zoom + initial;
        if (!empty)
            end = std::max(end, (static_cast<double>(begin) + length - origin) * zoom + margin);
        size = static_cast<int>(std::ceil(std::min(end, kMaxAreaPixels)));
    };
    ScrollArea area;
    axis(model.x, model.width, window.x, least.x, c.FreeSpotArea().x, unit.x, area.origin.x,
         area.size.x);
    axis(model.y, model.height, window.y, least.y, c.FreeSpotArea().y, unit.y, area.origin.y,
         area.size.y);
    return area;
}

// The logical point that shows at client position `at` when the view starts at `view` (scroll
// units) at `zoom`, on the area that zoom has.
wxRealPoint LogicalAtView(const PlexaraCanvas& c, const wxPoint& view, const wxPoint& at,
                          double zoom) {
    const wxSize unit = PixelsPerUnit(c);
    const wxPoint origin = AreaOf(c, zoom).origin;
    return wxRealPoint((view.x * unit.x + at.x) / zoom + origin.x,
                       (view.y * unit.y + at.y) / zoom + origin.y);
}

// Zooms to `target` (within the bounds) keeping the logical point under the mouse in place. At
// a bound nothing changes.
void ZoomAroundMouse(PlexaraCanvas& c, double target) {
    target = std::clamp(target, kMinZoom, kMaxZoom);
    if (target == c.Zoom())
        return;
    const wxPoint m = c.ScreenToClient(wxGetMousePosition());
    // Taken before the zoom: the new area may be smaller and cut the old scroll position.
    const wxRealPoint p = LogicalAt(c, m);
    c.SetZoom(target);
    ShowAt(c, p, m);
    c.ShowZoomText();
    c.Refresh();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Painting

void PlexaraCanvas::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    if (!screenPaintCache)
        screenPaintCache.reset(new ScreenPaint);
    ShownFrame& shown = screenPaintCache->shown;
    // Nothing new to show: the toolkit asks again for what the window already shows.
    if (shown.Show(*this, dc))
        return;
    // Far out in a large model, the first paint after a zoom or a scroll step shows the last
    // picture moved and scaled at once; the full picture follows at the paint asked for here.
    // The frame is made in memory and copied to the window whole: scaled straight onto the
    // window, the picture costs the X server tens of milliseconds.
    const bool mayPreview = zoom < kPictureZoom && paintPicture && !dragging && !rubberBand;
    bool previewed = false;
    shown.Draw(*this, dc, [this, mayPreview, &previewed](wxDC& into) {
        if (mayPreview) {
            DoPrepareDC(into);
            previewed = paintPicture->PaintPreview(*this, into);
            if (previewed)
                return;
            // Back to device pixels: the full paint prepares the DC itself.
            into.SetUserScale(1, 1);
            into.SetLogicalOrigin(0, 0);
            into.SetDeviceOrigin(0, 0);
        }
        PaintModel(into);
    });
    if (previewed) {
        // Not the frame of this view: the next paint draws the full picture.
        shown.Invalidate();
        CallAfter([this] { Refresh(false); });
    }
}

void PlexaraCanvas::Refresh(bool eraseBackground, const wxRect* rect) {
    if (screenPaintCache)
        screenPaintCache->shown.Invalidate();
    wxScrolledWindow::Refresh(eraseBackground, rect);
}

void PlexaraCanvas::OnSize(wxSizeEvent& event) {
    // The area reaches half a window past the model.
    UpdateScrollArea();
    // Only a window that really changed size is painted again as a whole; a size event of an
    // unchanged window shows nothing new.
    const wxSize size = GetClientSize();
    if (size != sizeSeen) {
        sizeSeen = size;
        Refresh();
    }
    event.Skip();
}

DrawContext PlexaraCanvas::ViewContext() const {
    DrawContext ctx;
    ctx.zoom = zoom;
    ctx.simplified = paintSimplified;
    ctx.icons = showIcons;
    ctx.numbers = showNumbers;
    ctx.solidFill = model.SolidFill();
    ctx.window = this;
    ctx.pictograms = Resources::SvgBitmap;
    ctx.selection = &selectedObjects;
    // The window's paints at 100 % and closer copy the gradient fills they drew before.
    if (keepFills && zoom >= 1.0)
        ctx.fills = fillCache.get();
    return ctx;
}

DrawContext PlexaraCanvas::OutputContext(double scale) const {
    DrawContext ctx = ViewContext();
    ctx.zoom = scale;
    ctx.simplified = false;
    ctx.selection = nullptr;
    ctx.fills = nullptr;
    return ctx;
}

void PlexaraCanvas::PaintModel(wxDC& dc, bool cull) {
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    DoPrepareDC(dc);

    const wxPen guide(wxColour(0, 0, 255), 4, wxPENSTYLE_DOT);
    bool guides = false;
    if (rubberBand) {
        dc.SetPen(guide);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(wxRect(startPoint, lastPoint));
        guides = true;
    }
    if (dragging && (mode == ID_LINE || mode == ID_STRAIGHT_ARROW || mode == ID_STAIRS_ARROW ||
                     mode == ID_CURVED_ARROW)) {
        if (mode == ID_LINE && keyState(WXK_SHIFT)) {
            if (std::abs(lastPoint.x - startPoint.x) > std::abs(lastPoint.y - startPoint.y))
                lastPoint.y = startPoint.y;
            else
                lastPoint.x = startPoint.x;
        }
        dc.SetPen(guide);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawLine(startPoint, lastPoint);
        guides = true;
    }

    // The window's paints leave out what is too small to be seen; below 100 % only, so that
    // nothing changes where every pixel shows.
    struct Simplify {
        bool& flag;
        Simplify(bool& f, bool on) : flag(f) { flag = on; }
        ~Simplify() { flag = false; }
    } simplify(paintSimplified, zoom < 1.0);

    // The shape being typed into is drawn without its text: the editor over it shows what is
    // typed. Its text is set aside only while this paint draws.
    struct HideEditedText {
        Shape* shape;
        wxString text;
        explicit HideEditedText(Shape* s) : shape(s) {
            if (shape)
                text.swap(shape->text);
        }
        ~HideEditedText() {
            if (shape)
                shape->text.swap(text);
        }
    } hideEditedText(editingText ? editedShape : nullptr);

    // The window's own paints (never an export) draw far-out plain shapes in batches and drag
    // steps over a picture of what stays put.
    struct Screen {
        PlexaraCanvas& canvas;
        Screen(PlexaraCanvas& c, bool on) : canvas(c) {
            if (!on)
                return;
            if (!c.screenPaintCache)
                c.screenPaintCache.reset(new ScreenPaint);
            c.screenPaint = c.screenPaintCache.get();
        }
        ~Screen() { canvas.screenPaint = nullptr; }
    } screen(*this, cull);

    // Below 100 % the gradient fills are drawn in place: their pictures' memory goes back.
    if (cull && paintSimplified && fillCache)
        fillCache->Release();
    // Far zoomed out the objects come from the picture kept between paints, unless a guide lies
    // under them.
    if (cull && !guides && zoom < kPictureZoom) {
        if (!paintPicture)
            paintPicture.reset(new PaintPicture);
        paintPicture->Paint(*this, dc);
        return;
    }
    if (cull && paintPicture)
        paintPicture.reset();  // zoomed in: no need to hold the picture's memory
    if (cull && !paintSimplified)
        screenPaint->stamps.Clear();  // nor the far-out shapes' cells
    // A drag step draws the moving objects over a picture of what stays put.
    if (cull && !guides && dragging && mode == ID_SELECTION) {
        if (!screenPaint->drag)
            screenPaint->drag = std::make_unique<DragPicture>();
        if (screenPaint->drag->Paint(*this, dc))
            return;
    } else if (cull && screenPaint->drag) {
        screenPaint->drag.reset();
    }
    DrawObjects(dc, cull);
}

namespace {

// The part of the model a prepared DC shows, within its clipping box when it has one.
wxRect VisibleLogical(wxDC& dc) {
    const wxSize device = dc.GetSize();
    const wxPoint topLeft(dc.DeviceToLogicalX(0), dc.DeviceToLogicalY(0));
    const wxPoint bottomRight(dc.DeviceToLogicalX(device.x), dc.DeviceToLogicalY(device.y));
    wxRect visible(topLeft, bottomRight);
    // A repaint of part of the window (a drag step) draws only what reaches into that part.
    wxRect clip;
    dc.GetClippingBox(clip);
    if (!clip.IsEmpty())
        visible.Intersect(clip);
    return visible;
}

}  // namespace

namespace {

// Far out, plain shapes a few pixels wide are copied from their look's cells (FarStamps) when
// the window's picture takes copies; runs of larger ones of the same colours, one after the
// other in drawing order, are filled as one outline and stroked with one pen, and their text
// bars filled as one path. A run is cut every few dozen shapes: the toolkit's work on one
// outline grows faster than its corners (sorting every edge, buffers taken fresh from the
// system at each paint), and a paint of 50,000 shapes took three times as long as in runs of 64.
class FarBatch {
public:
    // Shapes a few pixels wide are copied by `stamps` (if given) instead.
    FarBatch(wxGraphicsContext* gc, const DrawContext& ctx, FarStamps* stamps)
        : gc(gc), ctx(ctx), stamps(stamps), outlines(gc->CreatePath()), bars(gc->CreatePath()) {}
    ~FarBatch() { Flush(); }

    // Takes `s` into the batch, or answers false when it must be drawn on its own.
    bool Add(Shape* s) {
        wxUint32 f, p;
        if (!s->FarLook(ctx, f, p))
            return false;
        if (stamps) {
            if (batched > 0 && stamps->Fits(*s))
                Flush();  // what the batch holds lies below
            if (batched == 0 && stamps->Draw(*s, ctx, f, p))
                return true;
        }
        if (batched > 0 && (f != fill || p != pen || batched >= kMostBatched))
            Flush();
        if (!s->AddOutline(outlines))
            return false;
        fill = f;
        pen = p;
        ++batched;
        if (!s->text.empty()) {
            s->TextBars(ctx, scratch);
            for (const wxRect2DDouble& b : scratch)
                bars.AddRectangle(b.m_x, b.m_y, b.m_width, b.m_height);
            hasBars = hasBars || !scratch.empty();
        }
        return true;
    }

    // Draws what was taken; the next object is drawn over it.
    void Flush() {
        if (stamps)
            stamps->End();
        if (batched == 0)
            return;
        if (!(fill == brushColour && !brush.IsNull())) {
            brush = gc->CreateBrush(wxBrush(wxColour(fill), wxBRUSHSTYLE_SOLID));
            brushColour = fill;
        }
        if (!(pen == penColour && !outlinePen.IsNull())) {
            outlinePen = gc->CreatePen(wxPen(wxColour(pen), 1, wxPENSTYLE_SOLID));
            penColour = pen;
        }
        gc->SetBrush(brush);
        gc->FillPath(outlines, wxWINDING_RULE);
        gc->SetPen(outlinePen);
        gc->StrokePath(outlines);
        if (hasBars) {
            if (grey.IsNull())
                grey = gc->CreateBrush(wxBrush(wxColour(150, 150, 150)));
            gc->SetPen(wxNullGraphicsPen);
            gc->SetBrush(grey);
            gc->FillPath(bars, wxWINDING_RULE);
        }
        gc->SetPen(wxNullGraphicsPen);
        gc->SetBrush(wxNullGraphicsBrush);
        outlines = gc->CreatePath();
        bars = gc->CreatePath();
        batched = 0;
        hasBars = false;
    }

private:
    static constexpr size_t kMostBatched = 64;
    wxGraphicsContext* gc;
    const DrawContext& ctx;
    FarStamps* stamps;
    wxGraphicsPath outlines, bars;
    wxUint32 fill = 0, pen = 0, brushColour = 0, penColour = 0;  // wxColour::GetRGB
    wxGraphicsBrush brush, grey;
    wxGraphicsPen outlinePen;
    std::vector<wxRect2DDouble> scratch;
    size_t batched = 0;
    bool hasBars = false;
};

}  // namespace

void PlexaraCanvas::DrawIndexed(wxDC& dc, const PaintIndex& index, size_t from, size_t to) {
    const wxRect visible = VisibleLogical(dc);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    if (!gc)
        return;
    const DrawContext ctx = ViewContext();
    std::unique_ptr<FarBatch> batch;
    if (screenPaint && paintSimplified) {
        FarStamps* stamps = &screenPaint->stamps;
        batch =
            std::make_unique<FarBatch>(gc.get(), ctx, stamps->Begin(gc.get()) ? stamps : nullptr);
    }
    const std::vector<PaintIndex::Entry>& entries = index.Entries();
    to = std::min(to, entries.size());
    for (size_t i = from; i < to; ++i) {
        const PaintIndex::Entry& e = entries[i];
        if (!e.bounds.Intersects(visible))
            continue;
        if (batch) {
            if (batch->Add(e.shape))
                continue;
            batch->Flush();
        }
        e.shape->Draw(dc, gc.get(), ctx);
    }
}

void PlexaraCanvas::ForEachInDrawingOrder(const std::function<void(Shape*)>& draw) {
    auto drawShapes = [&] {
        for (Shape* s : Shapes())
            if (s && !s->IsClustered)
                draw(s);
    };
    auto drawClusters = [&] {
        for (Cluster* c : Clusters())
            if (c)
                draw(c);
    };
    if (clustersBelow) {
        drawClusters();
        drawShapes();
    } else {
        drawShapes();
        drawClusters();
    }
    for (Arrow* a : Arrows())
        if (a)
            draw(a);
}

void PlexaraCanvas::DrawObjects(wxDC& dc, bool cull) {
    // Objects wholly outside the window are not drawn; their bounds hold all they draw. The
    // window's paints find them through the index of bounds kept from the last paint.
    if (cull) {
        PaintIndex& index = KeptPaintIndex();
        std::vector<wxRect> changed;
        bool everything = false;
        index.Update(*this, dc, changed, everything);
        DrawIndexed(dc, index);
        return;
    }
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    if (!gc)
        return;
    const DrawContext ctx = ViewContext();
    ForEachInDrawingOrder([&](Shape* s) { s->Draw(dc, gc.get(), ctx); });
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

void PlexaraCanvas::DoPrepareDC(wxDC& dc) {
    wxScrolledWindow::DoPrepareDC(dc);
    dc.SetLogicalOrigin(viewOrigin.x, viewOrigin.y);
}

wxRealPoint PlexaraCanvas::UnscrolledLogical(const wxPoint& client) const {
    return LogicalAt(*this, client);
}

// ---------------------------------------------------------------------------------------------
// Zoom

void PlexaraCanvas::SetZoom(double z) {
    if (std::isnan(z))
        return;
    zoom = std::clamp(z, kMinZoom, kMaxZoom);
    SetScale(zoom, zoom);
    UpdateScrollArea();
}

void PlexaraCanvas::ShowIcons(bool show) {
    showIcons = show;
    Refresh();
}

void PlexaraCanvas::ShowNumbers(bool show) {
    showNumbers = show;
    Refresh();
}

void PlexaraCanvas::ShowZoomText() {
    if (frame)
        frame->ShowStatus(wxString::Format("Zoom level : %.0f%%", zoom * 100), 2);
}

void PlexaraCanvas::ZoomIn() {
    ZoomAroundMouse(*this, zoom * 1.2);
}

void PlexaraCanvas::ZoomOut() {
    ZoomAroundMouse(*this, zoom / 1.2);
}

void PlexaraCanvas::ZoomToActualSize() {
    ZoomAroundMouse(*this, 1.0);
}

void PlexaraCanvas::StartAnimatedZoom(double target, const wxPoint& anchor) {
    anchorLogical = UnscrolledLogical(anchor);
    zoomStart = zoom;
    zoomTarget = std::clamp(target, kMinZoom, kMaxZoom);
    zoomAnchor = anchor;
    animSteps = 10;
    animStep = 0;
    fitAnimation = false;
    zoomTimer->Start(15);
}

void PlexaraCanvas::ZoomToFit() {
    if (Shapes().empty() && Clusters().empty())
        return;
    int cw = 0, ch = 0;
    GetClientSize(&cw, &ch);
    if (cw <= 0 || ch <= 0)
        return;
    const wxRect b = ModelBounds();
    const int mx = static_cast<int>(b.width * 0.1), my = static_cast<int>(b.height * 0.1);
    const int W = std::max(b.width + 2 * mx, 1), H = std::max(b.height + 2 * my, 1);
    zoomStart = zoom;
    // Half a scroll unit of room on each side: the view starts on whole units, and the box with
    // its margins must still be wholly inside the window however the centring rounds.
    const wxSize unit = PixelsPerUnit(*this);
    const double roomX = std::max(cw - unit.x, 1), roomY = std::max(ch - unit.y, 1);
    zoomTarget = std::clamp(std::min(roomY / H, roomX / W), kMinZoom, kMaxZoom);
    // The part of the model the fitted window shows, the model's centre in its middle; then the
    // view start that shows it, on the scrollable area the target zoom will have.
    fittedView = wxRect(static_cast<int>(std::floor(b.x + b.width / 2.0 - cw / 2.0 / zoomTarget)),
                        static_cast<int>(std::floor(b.y + b.height / 2.0 - ch / 2.0 / zoomTarget)),
                        static_cast<int>(std::ceil(cw / zoomTarget)),
                        static_cast<int>(std::ceil(ch / zoomTarget)));
    const ScrollArea area = AreaOf(*this, zoomTarget);
    animTargetView =
        wxPoint(ToUnits((b.x + b.width / 2.0 - area.origin.x) * zoomTarget - cw / 2.0, unit.x),
                ToUnits((b.y + b.height / 2.0 - area.origin.y) * zoomTarget - ch / 2.0, unit.y));
    zoomAnchor = wxPoint(cw / 2, ch / 2);
    anchorLogical = UnscrolledLogical(zoomAnchor);
    animSteps = 20;
    animStep = 0;
    fitAnimation = true;
    zoomTimer->Start(16);
}

void PlexaraCanvas::OnZoomTimer(wxTimerEvent&) {
    if (animStep >= animSteps) {
        zoomTimer->Stop();
        SetZoom(zoomTarget);
        if (fitAnimation)
            Scroll(animTargetView.x, animTargetView.y);
        fitAnimation = false;
        return;
    }
    const double f = static_cast<double>(animStep + 1) / animSteps;
    SetZoom(zoomStart + f * (zoomTarget - zoomStart));
    // Every step places a point worked out from where the animation began, never from where the
    // last step ended: each step's rounding to whole scroll units would add up.
    wxRealPoint p = anchorLogical;
    if (fitAnimation) {
        // The window's centre glides from where it was to the centre of the fitted view.
        const wxRealPoint end = LogicalAtView(*this, animTargetView, zoomAnchor, zoomTarget);
        p = wxRealPoint(anchorLogical.x + (end.x - anchorLogical.x) * f,
                        anchorLogical.y + (end.y - anchorLogical.y) * f);
    }
    ShowAt(*this, p, zoomAnchor);
    ShowZoomText();
    Refresh();
    ++animStep;
}

void PlexaraCanvas::OnMouseWheel(wxMouseEvent& event) {
    EndTextEdit();
    if (frame && frame->WheelScrolls() && !event.ControlDown()) {
        // The scrolled window's own handling moves the view.
        event.Skip();
        return;
    }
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
    for (const Shape* s : Shapes())
        add(s);
    for (const Cluster* c : Clusters())
        add(c);
    return b;
}

void PlexaraCanvas::UpdateScrollArea() {
    const ScrollArea area = AreaOf(*this, zoom);
    int vx = 0, vy = 0;
    GetViewStart(&vx, &vy);
    const wxPoint shift = viewOrigin - area.origin;
    viewOrigin = area.origin;
    if (GetVirtualSize() != area.size)
        SetVirtualSize(area.size);
    if (shift == wxPoint(0, 0))
        return;
    // The area now starts elsewhere: scroll by as much, so that what is on screen stays put.
    const wxSize unit = PixelsPerUnit(*this);
    Scroll(ToUnits(vx * unit.x + shift.x * zoom, unit.x),
           ToUnits(vy * unit.y + shift.y * zoom, unit.y));
    Refresh();
}

wxPoint PlexaraCanvas::StoredViewStart() const {
    int vx = 0, vy = 0;
    GetViewStart(&vx, &vy);
    const wxSize unit = PixelsPerUnit(*this);
    return wxPoint(ToUnits(vx * unit.x + viewOrigin.x * zoom, unit.x),
                   ToUnits(vy * unit.y + viewOrigin.y * zoom, unit.y));
}

void PlexaraCanvas::ScrollToStoredViewStart(const wxPoint& units) {
    // The area must reach the position before the scroll, or the scroll would stop short.
    UpdateScrollArea();
    const wxSize unit = PixelsPerUnit(*this);
    Scroll(ToUnits(static_cast<double>(units.x) * unit.x - viewOrigin.x * zoom, unit.x),
           ToUnits(static_cast<double>(units.y) * unit.y - viewOrigin.y * zoom, unit.y));
}

void PlexaraCanvas::ScrollIntoView(const wxRect& r) {
    // The area must already hold r, or the scroll would stop short of it.
    UpdateScrollArea();
    int vx = 0, vy = 0;
    GetViewStart(&vx, &vy);
    const wxSize unit = PixelsPerUnit(*this), client = GetClientSize();
    // Per axis: the view start in scroll units that shows [begin, end) (logical) with the least
    // scrolling; its top-left part when it is larger than the window.
    auto axis = [this](int view, int begin, int length, int origin, int window, int ppu) {
        const double from = (begin - origin) * zoom, to = (begin + length - origin) * zoom;
        const double shown = static_cast<double>(view) * ppu;
        if (to - from > window || from < shown)
            return std::max(0, static_cast<int>(std::floor(from / ppu)));
        if (to > shown + window)
            return static_cast<int>(std::ceil((to - window) / ppu));
        return view;
    };
    const int x = axis(vx, r.x, std::max(r.width, 0), viewOrigin.x, client.x, unit.x);
    const int y = axis(vy, r.y, std::max(r.height, 0), viewOrigin.y, client.y, unit.y);
    if (x != vx || y != vy)
        Scroll(x, y);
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
    frame->SelectTool(id);
    UpdateCursor();
    const bool shapeTool = id == ID_CIRCLE || id == ID_RECTANGLE || id == ID_HEXAGON ||
                           id == ID_FLAT_HEXAGON || id == ID_ROUNDED_RECTANGLE;
    if (shapeTool)
        ShowHint("Double-click or type to write in a shape");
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
