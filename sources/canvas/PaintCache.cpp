#include "canvas/PaintCache.h"

#include "canvas/PlexaraCanvas.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Line.h"
#include "model/Shape.h"

#include <cairo.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

enum Kind : unsigned char { kPlain, kArrow, kLine, kCluster };

struct Hash {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void Add(std::uint64_t v) {
        h = (h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2))) * 0x100000001b3ull;
    }
    void Add(const wxPoint& p) {
        Add(static_cast<std::uint32_t>(p.x));
        Add(static_cast<std::uint32_t>(p.y));
    }
    void Add(const wxRect& r) {
        Add(r.GetPosition());
        Add(wxPoint(r.width, r.height));
    }
    void Add(const wxColour& c) { Add(c.IsOk() ? c.GetRGBA() : 0xffffffffull + 1); }
};

Kind KindOf(const Shape* s) {
    if (dynamic_cast<const Arrow*>(s))
        return kArrow;
    if (dynamic_cast<const Line*>(s))
        return kLine;
    if (dynamic_cast<const Cluster*>(s))
        return kCluster;
    return kPlain;
}

// Where an object is and the state that changes without an edit (selection, a text being typed,
// a drag in progress).
void AddLook(Hash& h, const Shape* s, Kind kind) {
    h.Add(s->rect);
    h.Add((s->selected ? 1u : 0u) | (s->IsVisible ? 2u : 0u) | (s->IsClustered ? 4u : 0u));
    h.Add(s->text.length());
    h.Add(static_cast<std::uint32_t>(s->fontsize));
    switch (kind) {
        case kArrow: {
            const Arrow* a = static_cast<const Arrow*>(s);
            h.Add(a->tailPt);
            h.Add(a->headPt);
            for (const wxPoint& p : a->stairs)
                h.Add(p);
            h.Add(static_cast<std::uint32_t>(a->style) | (a->dangling ? 0x100u : 0u));
            break;
        }
        case kLine: {
            const Line* l = static_cast<const Line*>(s);
            h.Add(l->start);
            h.Add(l->end);
            h.Add(static_cast<std::uint32_t>(l->lineWidth));
            break;
        }
        case kCluster: {
            const Cluster* c = static_cast<const Cluster*>(s);
            h.Add(c->IsExpanded ? 1u : 0u);
            h.Add(c->members.size());
            for (const Shape* m : c->members)
                if (m)
                    AddLook(h, m, KindOf(m));
            break;
        }
        default: break;
    }
}

// What an object holds that only an edit changes.
void AddContent(Hash& h, const Shape* s, Kind kind) {
    h.Add(std::hash<std::wstring>()(s->text.ToStdWstring()));
    h.Add(s->fillColor);
    h.Add(s->textColor);
    h.Add(s->penColor);
    h.Add(static_cast<std::uint32_t>(s->style));
    h.Add(s->penWidth);
    h.Add(static_cast<std::uint32_t>(s->number));
    h.Add(static_cast<std::uint32_t>(s->numberfontsize));
    h.Add((s->note.empty() ? 1u : 0u) | (s->HasLink() ? 2u : 0u));
    h.Add(static_cast<std::uint32_t>(s->font.IsOk() ? s->font.GetPointSize() : -1));
    if (kind == kCluster)
        for (const Shape* m : static_cast<const Cluster*>(s)->members)
            if (m)
                AddContent(h, m, KindOf(m));
}

unsigned Flags(const Shape* s) {
    return (s->selected ? 1u : 0u) | (s->IsVisible ? 2u : 0u) | (s->IsClustered ? 4u : 0u);
}

// Records how an object looks now; true when that differs from what the entry held.
bool TakeLook(PaintIndex::Entry& e, const Shape* s) {
    if (e.kind == kPlain) {
        const unsigned flags = Flags(s);
        const std::size_t length = s->text.length();
        if (e.rect == s->rect && e.flags == flags && e.textLength == length &&
            e.fontsize == s->fontsize)
            return false;
        e.rect = s->rect;
        e.flags = flags;
        e.textLength = length;
        e.fontsize = s->fontsize;
        return true;
    }
    Hash look;
    AddLook(look, s, static_cast<Kind>(e.kind));
    if (look.h == e.look)
        return false;
    e.look = look.h;
    return true;
}

const void* DcKind(wxDC& dc) {
    return dc.GetImpl() ? dc.GetImpl()->GetClassInfo() : nullptr;
}

}  // namespace

void PlexaraCanvas::PaintCacheDeleter::operator()(PaintIndex* p) const {
    delete p;
}

void PlexaraCanvas::PaintCacheDeleter::operator()(PaintPicture* p) const {
    delete p;
}

void PlexaraCanvas::PaintCacheDeleter::operator()(ScreenPaint* p) const {
    delete p;
}

void PaintIndex::Clear() {
    entries.clear();
    key = Key();
}

void PaintIndex::Update(PlexaraCanvas& canvas, wxDC& dc, std::vector<wxRect>& changed,
                        bool& everything) {
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    Key now;
    now.revision = canvas.revision;
    now.zoom = canvas.zoom;
    now.scale = sx;
    now.dcKind = DcKind(dc);
    now.showNumbers = canvas.showNumbers;
    now.showIcons = canvas.showIcons;
    now.clustersBelow = canvas.clustersBelow;
    now.solidColor = canvas.solidColor;
    now.valid = true;
    // Another scale measures every label anew.
    bool rebuild = !key.valid || now.zoom != key.zoom || now.scale != key.scale ||
                   now.dcKind != key.dcKind || now.showNumbers != key.showNumbers ||
                   now.showIcons != key.showIcons || now.clustersBelow != key.clustersBelow ||
                   now.solidColor != key.solidColor;
    const bool edited = now.revision != key.revision;
    key = now;

    // One pass over the model in drawing order, checking each object against its entry; any
    // other object, or another order, and the entries are made again.
    const size_t before = changed.size();
    size_t i = 0;
    auto check = [&](Shape* s) {
        if (rebuild)
            return;
        if (i >= entries.size() || entries[i].shape != s ||
            entries[i].type != &typeid(*s)) {  // another object at a deleted one's address
            rebuild = true;
            return;
        }
        Entry& e = entries[i++];
        const bool moved = TakeLook(e, s);
        std::uint64_t content = e.content;
        if (edited) {
            Hash h;
            AddContent(h, s, static_cast<Kind>(e.kind));
            content = h.h;
        }
        if (!moved && content == e.content)
            return;
        e.content = content;
        changed.push_back(e.bounds);
        e.bounds = s->GetDrawBounds(dc);
        changed.push_back(e.bounds);
    };
    auto visitShapes = [&](auto&& visit) {
        const std::vector<Shape*>& list = canvas.shapes;
        for (size_t j = 0; j < list.size() && !rebuild; ++j) {
            // The model's objects lie all over memory: ask for the next ones' lines early.
            if (j + 8 < list.size() && list[j + 8]) {
                const Shape* next = list[j + 8];
                __builtin_prefetch(next);
                __builtin_prefetch(&next->rect);
                __builtin_prefetch(&next->text);
            }
            if (list[j] && !list[j]->IsClustered)
                visit(list[j]);
        }
    };
    auto visitAll = [&](auto&& visit) {
        auto clusters = [&] {
            for (Cluster* c : canvas.clusters)
                if (c)
                    visit(c);
        };
        if (canvas.clustersBelow)
            clusters();
        visitShapes(visit);
        if (!canvas.clustersBelow)
            clusters();
        for (Arrow* a : canvas.arrows)
            if (a)
                visit(a);
    };
    if (!rebuild) {
        visitAll(check);
        rebuild = rebuild || i != entries.size();
    }
    if (!rebuild)
        return;

    changed.resize(before);
    everything = true;
    order.clear();
    rebuild = false;  // the visit stops at nothing now
    visitAll([&](Shape* s) { order.push_back(s); });
    entries.resize(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        Entry& e = entries[k];
        e.shape = order[k];
        e.kind = KindOf(e.shape);
        e.type = &typeid(*e.shape);
        e.rect = wxRect(0, 0, -1, -1);  // so that the look is taken whatever it is
        e.look = ~std::uint64_t(0);
        TakeLook(e, e.shape);
        Hash content;
        AddContent(content, e.shape, static_cast<Kind>(e.kind));
        e.content = content.h;
        e.bounds = e.shape->GetDrawBounds(dc);
    }
}

// ---------------------------------------------------------------------------------------------

void PaintPicture::Clear() {
    bitmap = wxBitmap();
    index.Clear();
    valid = false;
}

void PaintPicture::Paint(PlexaraCanvas& canvas, wxDC& dc) {
    const wxSize size = dc.GetSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    if (!bitmap.IsOk() || bitmap.GetSize() != size) {
        bitmap = wxBitmap(size, 24);
        valid = false;
    }
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    const wxPoint device = dc.GetDeviceOrigin(), logical = dc.GetLogicalOrigin();
    if (device != deviceOrigin || logical != logicalOrigin || sx != scale)
        valid = false;
    deviceOrigin = device;
    logicalOrigin = logical;
    scale = sx;
    revision = canvas.revision;
    previewScale = 0;

    {
        wxMemoryDC pdc(bitmap);
        pdc.SetUserScale(sx, sy);
        pdc.SetDeviceOrigin(device.x, device.y);
        pdc.SetLogicalOrigin(logical.x, logical.y);
        std::vector<wxRect> changed;
        bool everything = !valid;
        index.Update(canvas, pdc, changed, everything);
        if (everything) {
            pdc.SetBackground(*wxWHITE_BRUSH);
            pdc.Clear();
            canvas.DrawIndexed(pdc, index);
        } else if (!changed.empty()) {
            // The device pixels the changes touch, two more for rounding and anti-aliased edges.
            wxRect damage;
            for (const wxRect& r : changed) {
                if (r.IsEmpty())
                    continue;
                const wxPoint a(pdc.LogicalToDeviceX(r.x), pdc.LogicalToDeviceY(r.y));
                const wxPoint b(pdc.LogicalToDeviceX(r.GetRight() + 1),
                                pdc.LogicalToDeviceY(r.GetBottom() + 1));
                damage.Union(wxRect(a, b).Inflate(2));
            }
            damage.Intersect(wxRect(size));
            if (!damage.IsEmpty()) {
                // Cleared in device pixels, then drawn again with the view's scroll and zoom.
                // The white reaches past the clipped area, so that no edge of it is blended.
                pdc.SetUserScale(1, 1);
                pdc.SetDeviceOrigin(0, 0);
                pdc.SetLogicalOrigin(0, 0);
                pdc.SetDeviceClippingRegion(damage);
                pdc.SetPen(*wxTRANSPARENT_PEN);
                pdc.SetBrush(*wxWHITE_BRUSH);
                pdc.DrawRectangle(wxRect(damage).Inflate(2));
                pdc.DestroyClippingRegion();
                pdc.SetUserScale(sx, sy);
                pdc.SetDeviceOrigin(device.x, device.y);
                pdc.SetLogicalOrigin(logical.x, logical.y);
                pdc.SetDeviceClippingRegion(damage);
                canvas.DrawIndexed(pdc, index);
                pdc.DestroyClippingRegion();
            }
        }
        valid = true;
    }

    // The picture is in device pixels: copy it without the DC's scroll and zoom.
    dc.SetUserScale(1, 1);
    dc.SetDeviceOrigin(0, 0);
    dc.SetLogicalOrigin(0, 0);
    dc.DrawBitmap(bitmap, 0, 0);
    dc.SetUserScale(sx, sy);
    dc.SetDeviceOrigin(device.x, device.y);
    dc.SetLogicalOrigin(logical.x, logical.y);
}

bool PaintPicture::PaintPreview(PlexaraCanvas& canvas, wxDC& dc) {
    const wxSize size = dc.GetSize();
    if (!valid || !bitmap.IsOk() || bitmap.GetSize() != size || revision != canvas.revision ||
        index.Entries().size() < kPreviewObjects)
        return false;
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    const wxPoint device = dc.GetDeviceOrigin(), logical = dc.GetLogicalOrigin();
    if (device == deviceOrigin && logical == logicalOrigin && sx == scale)
        return false;  // the picture is of this view: the full paint costs nothing
    if (device == previewDevice && logical == previewLogical && sx == previewScale)
        return false;  // shown already: now the picture itself
    previewDevice = device;
    previewLogical = logical;
    previewScale = sx;
    // Where the picture's top-left pixel lands in the new view, and how large it shows there.
    const double k = sx / scale;
    const double x = ((0.0 - deviceOrigin.x) / scale + logicalOrigin.x - logical.x) * sx + device.x;
    const double y = ((0.0 - deviceOrigin.y) / scale + logicalOrigin.y - logical.y) * sy + device.y;
    dc.SetUserScale(1, 1);
    dc.SetDeviceOrigin(0, 0);
    dc.SetLogicalOrigin(0, 0);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
        if (gc) {
            gc->SetInterpolationQuality(wxINTERPOLATION_FAST);
            gc->DrawBitmap(bitmap, x, y, size.x * k, size.y * k);
        }
    }
    dc.SetUserScale(sx, sy);
    dc.SetDeviceOrigin(device.x, device.y);
    dc.SetLogicalOrigin(logical.x, logical.y);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The window's own paints

ScreenPaint::~ScreenPaint() = default;

// ---------------------------------------------------------------------------------------------
// The frame last shown

ShownFrame::Key ShownFrame::KeyOf(const PlexaraCanvas& canvas) {
    Key k;
    k.viewStart = canvas.GetViewStart();
    k.size = canvas.GetClientSize();
    k.zoom = canvas.zoom;
    k.scale = canvas.GetDPIScaleFactor();
    return k;
}

bool ShownFrame::Show(const PlexaraCanvas& canvas, wxDC& dc) {
    if (!valid || !bitmap.IsOk() || !(KeyOf(canvas) == key))
        return false;
    dc.DrawBitmap(bitmap, 0, 0);
    ++copied;
    return true;
}

void ShownFrame::Draw(PlexaraCanvas& canvas, wxDC& dc, const std::function<void(wxDC&)>& paint) {
    const Key now = KeyOf(canvas);
    if (now.size.x <= 0 || now.size.y <= 0) {
        valid = false;
        return;
    }
    if (!bitmap.IsOk() || bitmap.GetLogicalSize() != wxSize(now.size) ||
        bitmap.GetScaleFactor() != now.scale) {
        bitmap = wxBitmap();
        bitmap.CreateWithDIPSize(now.size, now.scale, 24);
    }
    {
        wxMemoryDC memory(bitmap);
        paint(memory);
    }
    dc.DrawBitmap(bitmap, 0, 0);
    key = now;
    valid = true;
    ++drawn;
}

// ---------------------------------------------------------------------------------------------
// Drag steps

bool DragPicture::Paint(PlexaraCanvas& canvas, wxDC& dc) {
    const wxSize size = dc.GetSize();
    if (size.x <= 0 || size.y <= 0)
        return false;
    // What the drag moves: the pressed object alone, or the whole selection.
    std::vector<const Shape*> now;
    if (canvas.selection.size() == 1)
        now.push_back(canvas.current);
    else
        now.assign(canvas.selection.begin(), canvas.selection.end());
    if (now.empty() || std::find(now.begin(), now.end(), nullptr) != now.end())
        return false;
    std::sort(now.begin(), now.end());

    if (!canvas.paintIndex)
        canvas.paintIndex.reset(new PaintIndex);
    PaintIndex& index = *canvas.paintIndex;
    std::vector<wxRect> changed;
    bool everything = false;
    index.Update(canvas, dc, changed, everything);
    const std::vector<PaintIndex::Entry>& entries = index.Entries();
    // The moving objects must be the last ones drawn before the arrows, so that drawing them
    // over the rest keeps the order; the arrows are drawn over everything anyway.
    size_t arrows = entries.size();
    while (arrows > 0 && entries[arrows - 1].kind == kArrow)
        --arrows;
    if (arrows < now.size())
        return false;
    const size_t first = arrows - now.size();
    for (size_t i = first; i < arrows; ++i)
        if (!std::binary_search(now.begin(), now.end(), entries[i].shape))
            return false;

    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    const wxPoint device = dc.GetDeviceOrigin(), logical = dc.GetLogicalOrigin();
    const unsigned look = (canvas.showNumbers ? 1u : 0u) | (canvas.showIcons ? 2u : 0u) |
                          (canvas.solidColor ? 4u : 0u) | (canvas.clustersBelow ? 8u : 0u);
    if (!bitmap.IsOk() || bitmap.GetSize() != size || device != deviceOrigin ||
        logical != logicalOrigin || sx != scale || canvas.revision != revision || look != flags ||
        now != moving)
        valid = false;
    if (!valid) {
        if (!bitmap.IsOk() || bitmap.GetSize() != size)
            bitmap = wxBitmap(size, 24);
        wxMemoryDC pdc(bitmap);
        pdc.SetBackground(*wxWHITE_BRUSH);
        pdc.Clear();
        pdc.SetUserScale(sx, sy);
        pdc.SetDeviceOrigin(device.x, device.y);
        pdc.SetLogicalOrigin(logical.x, logical.y);
        canvas.DrawIndexed(pdc, index, 0, first);
        deviceOrigin = device;
        logicalOrigin = logical;
        scale = sx;
        revision = canvas.revision;
        flags = look;
        moving = now;
        valid = true;
    }

    // The picture is in device pixels: copy it without the DC's scroll and zoom.
    dc.SetUserScale(1, 1);
    dc.SetDeviceOrigin(0, 0);
    dc.SetLogicalOrigin(0, 0);
    dc.DrawBitmap(bitmap, 0, 0);
    dc.SetUserScale(sx, sy);
    dc.SetDeviceOrigin(device.x, device.y);
    dc.SetLogicalOrigin(logical.x, logical.y);
    canvas.DrawIndexed(dc, index, first);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Gradient fills kept as pictures
//
// Filling a body with its gradient is most of a paint at 100 %, and the toolkit works out the
// gradient's colour along each span from where the span starts: a picture copied onto the window
// gives the same pixels only when it was filled with the same outline, spans starting where they
// start in the window. So a picture holds the body's own fill, drawn through the same calls with
// the window's scale, moved by whole device pixels; copied over the window it blends its
// anti-aliased edge exactly as the fill would (both blend the coverage-weighted colour over what
// is below, rounding once). The scale must map logical units and the picture's offset onto whole
// device pixels in the toolkit's fixed-point numbers: 1, 2 and 4 pixels a unit do, other zooms
// fill in place.

struct FillPictures::Store {
    // A picture in premultiplied ARGB, placed by whole device pixels from a body's anchor (the
    // top-left corner of its rect).
    struct Picture {
        std::unique_ptr<unsigned char[]> pixels;
        cairo_surface_t* surface = nullptr;
        int stride = 0;
        wxPoint offset;  // of its top-left pixel from the anchor
        wxSize size;
        // A label's picture: the pixels its text changed (from the anchor), or unusable when the
        // text reaches out of the body's plain inside.
        wxRect ink;
        bool usable = true;

        Picture(const wxPoint& at, const wxSize& extent) : offset(at), size(extent) {
            stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, size.x);
            pixels.reset(new unsigned char[static_cast<size_t>(stride) * size.y]());
            surface = cairo_image_surface_create_for_data(pixels.get(), CAIRO_FORMAT_ARGB32,
                                                          size.x, size.y, stride);
        }
        Picture(const Picture&) = delete;
        Picture& operator=(const Picture&) = delete;
        ~Picture() { cairo_surface_destroy(surface); }

        size_t Bytes() const { return static_cast<size_t>(stride) * size.y; }
        std::uint32_t Pixel(int x, int y) const {  // from the picture's top-left pixel
            std::uint32_t p;
            std::memcpy(&p, pixels.get() + static_cast<size_t>(y) * stride + 4 * x, 4);
            return p;
        }
        // Draws through a graphics context on the picture, mapped as `window` maps the window
        // with the picture's top-left pixel at `corner` (device pixels), then keeps the result.
        bool Draw(cairo_t* window, const cairo_matrix_t& m, const wxPoint& corner,
                  wxGraphicsRenderer* renderer, const std::function<bool(wxGraphicsContext*)>& draw) {
            cairo_t* into = cairo_create(surface);
            bool drawn = false;
            {
                std::unique_ptr<wxGraphicsContext> gc(renderer->CreateContextFromNativeContext(into));
                if (gc) {
                    cairo_matrix_t moved = m;
                    moved.x0 = m.x0 - corner.x;
                    moved.y0 = m.y0 - corner.y;
                    cairo_set_matrix(into, &moved);
                    cairo_set_antialias(into, cairo_get_antialias(window));
                    cairo_set_tolerance(into, cairo_get_tolerance(window));
                    cairo_set_operator(into, CAIRO_OPERATOR_OVER);
                    cairo_font_options_t* options = cairo_font_options_create();
                    cairo_get_font_options(window, options);
                    cairo_set_font_options(into, options);
                    cairo_font_options_destroy(options);
                    drawn = draw(gc.get());
                }
            }
            cairo_destroy(into);
            cairo_surface_flush(surface);
            return drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
        }
        // Copies the part `area` (device pixels, in the window) of the picture placed with its
        // top-left pixel at `corner` onto the window.
        void CopyTo(cairo_t* window, const wxPoint& corner, const wxRect& area) const {
            cairo_save(window);
            cairo_identity_matrix(window);
            cairo_set_source_surface(window, surface, corner.x, corner.y);
            cairo_rectangle(window, area.x, area.y, area.width, area.height);
            cairo_fill(window);
            cairo_restore(window);
        }
    };
    using Pictures = std::unordered_map<std::string, std::unique_ptr<Picture>>;
    Pictures fills, labels;
    size_t bytes = 0;
    std::string key;  // scratch

    // The body last filled from a picture in this paint, where its label may follow.
    struct Last {
        const Shape* shape = nullptr;
        const Picture* fill = nullptr;
        cairo_surface_t* target = nullptr;
        cairo_matrix_t matrix{};
        wxPoint anchor;
    } last;

    // Makes room for a picture of `size` pixels: everything goes when the pictures would take
    // too much (a paint draws again what it shows).
    void Reserve(const wxSize& size);
};

namespace {

constexpr size_t kPictureBytes = 64u << 20;
constexpr size_t kPictures = 4096;

template <typename T>
void AppendBytes(std::string& key, const T& v) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void AppendBytes(std::string& key, const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    AppendBytes(key, utf8.length());
    key.append(utf8.data(), utf8.length());
}

// The window's context behind `gc` when a picture copied onto it at whole pixels can give the
// pixels drawing gives: an image drawn on at one pixel to the device unit, mapped by a scale of
// 1, 2 or 4 pixels a unit (exact in the toolkit's fixed-point numbers) and a whole-pixel offset.
cairo_t* PictureWindow(wxGraphicsContext* gc, cairo_matrix_t& m) {
    cairo_t* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (!cr || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return nullptr;
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    double scaleX = 0, scaleY = 0, shiftX = 0, shiftY = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &shiftX, &shiftY);
    if (scaleX != 1 || scaleY != 1 || shiftX != 0 || shiftY != 0)
        return nullptr;
    cairo_get_matrix(cr, &m);
    const double z = m.xx;
    if (!(z == 1 || z == 2 || z == 4) || m.yy != z || m.xy != 0 || m.yx != 0 ||
        m.x0 != std::floor(m.x0) || m.y0 != std::floor(m.y0) || std::fabs(m.x0) > 1e7 ||
        std::fabs(m.y0) > 1e7)
        return nullptr;
    return cr;
}

// The part of `area` (device pixels) the window shows, as long as what the window's edge or its
// clipping cuts off are whole rows: the rows left are filled along the same spans, each row on
// its own, whereas a cut at a side would start or end spans elsewhere. Empty otherwise.
wxRect ShownRows(cairo_t* cr, const cairo_matrix_t& m, const wxRect& area) {
    cairo_surface_t* target = cairo_get_target(cr);
    const wxRect image(0, 0, cairo_image_surface_get_width(target),
                       cairo_image_surface_get_height(target));
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    wxRect shown;
    if (list->status == CAIRO_STATUS_SUCCESS)
        for (int i = 0; i < list->num_rectangles && shown.IsEmpty(); ++i) {
            // Clip rectangles are in user units, on whole device pixels (checked by the caller).
            const cairo_rectangle_t& r = list->rectangles[i];
            wxRect clip(static_cast<int>(std::lround(r.x * m.xx + m.x0)),
                        static_cast<int>(std::lround(r.y * m.yy + m.y0)),
                        static_cast<int>(std::lround(r.width * m.xx)),
                        static_cast<int>(std::lround(r.height * m.yy)));
            clip.Intersect(image);
            // With one clipping rectangle rows may be cut; among several the area must lie
            // wholly in one.
            const bool rows = list->num_rectangles == 1 && clip.x <= area.x &&
                              clip.GetRight() >= area.GetRight();
            if (rows || clip.Contains(area))
                shown = clip.Intersect(area);
        }
    cairo_rectangle_list_destroy(list);
    return shown;
}

}  // namespace

void FillPictures::Store::Reserve(const wxSize& size) {
    const size_t more = static_cast<size_t>(size.x) * size.y * 4;
    if (bytes + more <= kPictureBytes && fills.size() + labels.size() < kPictures)
        return;
    last = Last();
    fills.clear();
    labels.clear();
    bytes = 0;
}

FillPictures::FillPictures() : store(new Store) {}
FillPictures::~FillPictures() = default;

size_t FillPictures::Count() const {
    return store->fills.size();
}

size_t FillPictures::LabelCount() const {
    return store->labels.size();
}

void FillPictures::NewPaint() {
    store->last = Store::Last();
}

bool FillPictures::Draw(const Shape& shape, wxGraphicsContext* gc) {
    Store& st = *store;
    st.last = Store::Last();
    if (!shape.FillsWithGradient())
        return false;
    cairo_matrix_t m;
    cairo_t* cr = PictureWindow(gc, m);
    if (!cr)
        return false;
    const double z = m.xx;

    // The outline relative to the body's anchor, the top-left corner of its rect: the key.
    wxGraphicsPath path = gc->CreatePath();
    if (!shape.AddOutline(path))
        return false;
    const wxRect& r = shape.rect;
    std::string& key = st.key;
    key.clear();
    AppendBytes(key, &typeid(shape));
    AppendBytes(key, shape.style);
    AppendBytes(key, z);
    AppendBytes(key, shape.fillColor.IsOk() ? shape.fillColor.GetRGBA() : 0u);
    AppendBytes(key, r.GetSize());
    AppendBytes(key, cairo_get_antialias(cr));
    AppendBytes(key, cairo_get_tolerance(cr));
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    {
        cairo_path_t* native = static_cast<cairo_path_t*>(path.GetNativePath());
        if (!native)
            return false;
        for (int i = 0; i < native->num_data; i += native->data[i].header.length) {
            const cairo_path_data_t& head = native->data[i];
            AppendBytes(key, head.header.type);
            for (int k = 1; k < head.header.length; ++k) {
                const double x = native->data[i + k].point.x - r.x;
                const double y = native->data[i + k].point.y - r.y;
                AppendBytes(key, x);
                AppendBytes(key, y);
                minX = any ? std::min(minX, x) : x;
                minY = any ? std::min(minY, y) : y;
                maxX = any ? std::max(maxX, x) : x;
                maxY = any ? std::max(maxY, y) : y;
                any = true;
            }
        }
        path.UnGetNativePath(native);
    }
    if (!any)
        return false;

    // Where the picture goes: whole device pixels around the outline, with room for its
    // anti-aliased edge.
    const wxPoint anchor(static_cast<int>(z * r.x + m.x0), static_cast<int>(z * r.y + m.y0));
    const wxPoint offset(static_cast<int>(std::floor(z * minX)) - 2,
                         static_cast<int>(std::floor(z * minY)) - 2);
    const wxSize size(static_cast<int>(std::ceil(z * maxX)) + 3 - offset.x,
                      static_cast<int>(std::ceil(z * maxY)) + 3 - offset.y);
    if (size.x <= 0 || size.y <= 0 || size.x > 4096 || size.y > 4096)
        return false;
    const wxRect box(anchor + offset, size);
    const wxRect shown = ShownRows(cr, m, box);
    if (shown.IsEmpty())
        return false;

    auto found = st.fills.find(key);
    if (found == st.fills.end()) {
        st.Reserve(size);
        auto picture = std::make_unique<Store::Picture>(offset, size);
        if (!picture->Draw(cr, m, box.GetPosition(), gc->GetRenderer(),
                           [&](wxGraphicsContext* into) { return shape.FillBody(into); }))
            return false;
        st.bytes += picture->Bytes();
        found = st.fills.emplace(key, std::move(picture)).first;
    }
    const Store::Picture& picture = *found->second;
    if (picture.offset != offset || picture.size != size)
        return false;
    picture.CopyTo(cr, box.GetPosition(), shown);
    st.last.shape = &shape;
    st.last.fill = &picture;
    st.last.target = cairo_get_target(cr);
    st.last.matrix = m;
    st.last.anchor = anchor;
    return true;
}

// A label over a fill drawn from a picture: the text's pixels depend only on the fill below
// them, the same for every body of that look, so that a picture of the fill's part with the text
// drawn over it, copied where the text changed pixels, gives what drawing gives. Only when what
// the text touches lies in the fill's plain inside, clear of the outline's pen.
bool FillPictures::DrawLabel(const Shape& shape, wxDC& dc, const TextLayout& layout,
                             const wxRect& box) {
    Store& st = *store;
    const Store::Last last = st.last;
    st.last = Store::Last();
    if (last.shape != &shape || !last.fill || layout.lines.empty())
        return false;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc || dc.GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT ||
        dc.GetLogicalFunction() != wxCOPY)
        return false;
    cairo_matrix_t m;
    cairo_t* cr = PictureWindow(gc, m);
    if (!cr || cairo_get_target(cr) != last.target ||
        std::memcmp(&m, &last.matrix, sizeof m) != 0)
        return false;
    const double z = m.xx;
    const wxFont& font = dc.GetFont();
    const wxColour colour = dc.GetTextForeground();
    if (!font.IsOk() || !colour.IsOk())
        return false;

    // The lines where TextLayout::Draw puts them, from the body's rect.
    const wxRect& r = shape.rect;
    const wxPoint at = layout.Origin(box);
    std::string& key = st.key;
    key.clear();
    AppendBytes(key, last.fill);
    AppendBytes(key, font.GetPointSize());
    AppendBytes(key, font.GetWeight());
    AppendBytes(key, font.GetStyle());
    AppendBytes(key, (font.GetUnderlined() ? 1 : 0) | (font.GetStrikethrough() ? 2 : 0));
    AppendBytes(key, font.GetFaceName());
    AppendBytes(key, colour.GetRGBA());
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        AppendBytes(key, wxPoint(at.x - r.x + (layout.blockWidth - layout.lineWidths[i]) / 2,
                                 at.y - r.y + static_cast<int>(i) * layout.lineHeight));
        AppendBytes(key, layout.lines[i]);
    }

    auto found = st.labels.find(key);
    if (found == st.labels.end()) {
        // The text block with a line's height of room around it, within the fill's picture.
        const Store::Picture& fill = *last.fill;
        const int room = static_cast<int>(std::ceil(z * layout.lineHeight)) + 4;
        wxRect area(static_cast<int>(z * (at.x - r.x)), static_cast<int>(z * (at.y - r.y)),
                    static_cast<int>(std::ceil(z * layout.blockWidth)),
                    static_cast<int>(std::ceil(z * layout.blockHeight)));
        area.Inflate(room, room);
        area.Intersect(wxRect(fill.offset, fill.size));
        if (area.IsEmpty())
            return false;
        st.Reserve(area.GetSize());
        auto picture = std::make_unique<Store::Picture>(area.GetPosition(), area.GetSize());
        const wxPoint from = area.GetPosition() - fill.offset;
        for (int y = 0; y < area.height; ++y)
            std::memcpy(picture->pixels.get() + static_cast<size_t>(y) * picture->stride,
                        fill.pixels.get() + static_cast<size_t>(from.y + y) * fill.stride +
                            4 * from.x,
                        4 * static_cast<size_t>(area.width));
        cairo_surface_mark_dirty(picture->surface);
        const bool drawn = picture->Draw(
            cr, m, last.anchor + area.GetPosition(), gc->GetRenderer(),
            [&](wxGraphicsContext* into) {
                into->SetFont(font, colour);
                wxPoint line = at;
                for (size_t i = 0; i < layout.lines.size(); ++i) {
                    if (!layout.lines[i].empty())
                        into->DrawText(layout.lines[i],
                                       line.x + (layout.blockWidth - layout.lineWidths[i]) / 2,
                                       line.y);
                    line.y += layout.lineHeight;
                }
                return true;
            });
        if (!drawn)
            return false;
        // The pixels the text changed; they must stay off the picture's edge (the text might
        // reach further) and, with room for the outline's pen, inside the fill's opaque inside.
        wxRect ink;
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x)
                if (picture->Pixel(x, y) != fill.Pixel(from.x + x, from.y + y))
                    ink.Union(wxRect(x, y, 1, 1));
        bool usable = true;
        if (!ink.IsEmpty()) {
            usable = wxRect(1, 1, area.width - 2, area.height - 2).Contains(ink);
            const int pen = static_cast<int>(2 * z) + 2;
            wxRect plain = ink;
            plain.Offset(from);
            plain.Inflate(pen, pen);
            usable = usable && wxRect(wxPoint(0, 0), fill.size).Contains(plain);
            for (int y = plain.y; usable && y <= plain.GetBottom(); ++y)
                for (int x = plain.x; usable && x <= plain.GetRight(); ++x)
                    usable = (fill.Pixel(x, y) >> 24) == 0xff;
            ink.Offset(area.GetPosition());
        }
        picture->ink = ink;
        picture->usable = usable;
        st.bytes += picture->Bytes();
        found = st.labels.emplace(key, std::move(picture)).first;
    }
    const Store::Picture& label = *found->second;
    if (!label.usable)
        return false;
    if (label.ink.IsEmpty())
        return true;
    const wxRect ink =
        ShownRows(cr, m, wxRect(last.anchor + label.ink.GetPosition(), label.ink.GetSize()));
    if (ink.IsEmpty())
        return false;
    label.CopyTo(cr, last.anchor + label.offset, ink);
    return true;
}

bool PlexaraCanvas::DrawKeptFill(const Shape& shape, wxGraphicsContext* gc) {
    return screenPaint && screenPaint->fills.Draw(shape, gc);
}

bool PlexaraCanvas::DrawKeptLabel(const Shape& shape, wxDC& dc, const TextLayout& layout,
                                  const wxRect& box) {
    return screenPaint && screenPaint->fills.DrawLabel(shape, dc, layout, box);
}
