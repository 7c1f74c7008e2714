/*
 * Caches that let the canvas repaint only what changed. PaintIndex keeps one entry per model
 * object in drawing order, with its bounds and hashes of its look and content, and reports the
 * bounds that changed or that everything must be drawn again. PaintPicture keeps a device-pixel
 * bitmap of the view, redraws only the damaged pixels, and can show a scaled, moved copy of itself
 * while the view scrolls or zooms. ShownFrame stores the last frame, and DragPicture stores
 * everything beneath the dragged objects so that each drag step draws only those objects and the
 * arrows. FillCache keeps drawn fills on shared cairo pages, keyed by look, scale and sub-pixel
 * phase. FarStamps copies small shapes from sheets of their look, drawn at 16 × 16 sub-pixel
 * phases, straight into the target image between Begin and End.
 */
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
#include <array>
#include <bitset>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

// The kind decides how an entry records its look: kPlain entries keep their fields directly, the
// others keep a hash; DragPicture also counts trailing kArrow entries.
enum Kind : unsigned char { kPlain, kArrow, kLine, kCluster };

// Each Add folds one value into h by xor with shifted copies of h and a multiplication, so the
// result depends on the values and on the order they are added in.
struct Hash {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void Add(std::uint64_t v) {
        h = (h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2))) * 0x100000001b3ull;
    }
    // Coordinates are cast to 32-bit unsigned, so a negative one adds its two's-complement bits,
    // widened without sign extension.
    void Add(const wxPoint& p) {
        Add(static_cast<std::uint32_t>(p.x));
        Add(static_cast<std::uint32_t>(p.y));
    }
    // A rectangle adds four values: its position, then its width and height.
    void Add(const wxRect& r) {
        Add(r.GetPosition());
        Add(wxPoint(r.width, r.height));
    }
    // A colour that is not ok adds a value one past the largest 32-bit number, which no RGBA value
    // can equal, so an unset colour never adds what a set one does.
    void Add(const wxColour& c) { Add(c.IsOk() ? c.GetRGBA() : 0xffffffffull + 1); }
};

// The toolkit's cairo drawing under `gc` and its transformation `m`, when it draws over what
// is there and only scales and moves (a turned or skewed drawing would need a picture per
// place); null otherwise.
cairo_t* ScaledCairo(wxGraphicsContext* gc, cairo_matrix_t& m) {
    // Only the cairo renderer's contexts qualify, and only with over composition; any other
    // renderer or mode gives null and the caller draws another way.
    wxGraphicsRenderer* cairoRenderer = wxGraphicsRenderer::GetCairoRenderer();
    if (!gc || !cairoRenderer || gc->GetRenderer() != cairoRenderer ||
        gc->GetCompositionMode() != wxCOMPOSITION_OVER)
        return nullptr;
    cairo_t* cr = static_cast<cairo_t*>(gc->GetNativeContext());
    if (!cr)
        return nullptr;
    cairo_get_matrix(cr, &m);
    // Skew terms reject turned drawings; a scale of zero or below rejects collapsed and flipped
    // ones.
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0)
        return nullptr;
    return cr;
}

// The casts are tried in this order and the first that succeeds decides the kind; anything else is
// kPlain.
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
void AddLook(Hash& h, const Shape* s, Kind kind, const DrawContext& ctx) {
    // Adds the rectangle, the three flags in bits 0 to 2, the text's length and the font size,
    // then what each kind adds of its own.
    h.Add(s->rect);
    h.Add((ctx.IsSelected(s) ? 1u : 0u) | (s->IsVisible ? 2u : 0u) | (s->IsClustered ? 4u : 0u));
    // Only the length, so typing a character changes the look at once; the text itself is hashed
    // by AddContent, which Update runs only after an edit.
    h.Add(s->text.length());
    h.Add(static_cast<std::uint32_t>(s->fontsize));
    switch (kind) {
        case kArrow: {
            const Arrow* a = static_cast<const Arrow*>(s);
            h.Add(a->tailPt);
            h.Add(a->headPt);
            for (const wxPoint& p : a->stairs)
                h.Add(p);
            // The style sits in the low bits and dangling in bit 8, so the two cannot mix for
            // styles below 256.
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
            // The member count goes in first, then each non-null member's look under its own kind,
            // so any member moving changes the cluster's look.
            h.Add(c->members.size());
            for (const Shape* m : c->members)
                if (m)
                    AddLook(h, m, KindOf(m), ctx);
            break;
        }
        default: break;
    }
}

// What an object holds that only an edit changes.
void AddContent(Hash& h, const Shape* s, Kind kind) {
    // The text is hashed whole through std::hash over a wide string view of its characters, and
    // that hash is added as one value.
    h.Add(std::hash<std::wstring_view>()(std::wstring_view(s->text.wc_str(), s->text.length())));
    h.Add(s->fillColor);
    h.Add(s->textColor);
    h.Add(s->penColor);
    h.Add(static_cast<std::uint32_t>(s->style));
    h.Add(s->penWidth);
    h.Add(static_cast<std::uint32_t>(s->number));
    h.Add(static_cast<std::uint32_t>(s->numberfontsize));
    // Bit 0 is set when the note is empty, bit 1 when the object has a link: the icons drawn
    // depend on both.
    h.Add((s->note.empty() ? 1u : 0u) | (s->HasLink() ? 2u : 0u));
    // A font that is not ok adds -1 as its point size.
    h.Add(static_cast<std::uint32_t>(s->font.IsOk() ? s->font.GetPointSize() : -1));
    // A cluster's content includes every non-null member's content, recursively.
    if (kind == kCluster)
        for (const Shape* m : static_cast<const Cluster*>(s)->members)
            if (m)
                AddContent(h, m, KindOf(m));
}

// Same bit layout as the flags in AddLook: selected, visible, clustered.
unsigned Flags(const Shape* s, const DrawContext& ctx) {
    return (ctx.IsSelected(s) ? 1u : 0u) | (s->IsVisible ? 2u : 0u) | (s->IsClustered ? 4u : 0u);
}

// Records how an object looks now; true when that differs from what the entry held.
bool TakeLook(PaintIndex::Entry& e, const Shape* s, const DrawContext& ctx) {
    // Plain objects compare four stored fields, which is cheaper than hashing; the entry is
    // overwritten with the new values whenever one differs.
    if (e.kind == kPlain) {
        const unsigned flags = Flags(s, ctx);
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
    // Other kinds compare one hash of their look, members included for clusters; a collision would
    // leave a change unseen.
    Hash look;
    AddLook(look, s, static_cast<Kind>(e.kind), ctx);
    if (look.h == e.look)
        return false;
    e.look = look.h;
    return true;
}

// The class of the DC's implementation, so a window DC and a memory DC give different keys; null
// when the DC has no implementation.
const void* DcKind(wxDC& dc) {
    return dc.GetImpl() ? dc.GetImpl()->GetClassInfo() : nullptr;
}

}  // namespace

// The deleters are defined here, where the cached types are complete, so that the canvas can hold
// them by unique_ptr without their definitions.
void PlexaraCanvas::PaintCacheDeleter::operator()(PaintIndex* p) const {
    delete p;
}

// Made on first use and kept across paints, so DragPicture and later updates reuse its entries.
PaintIndex& PlexaraCanvas::KeptPaintIndex() {
    if (!paintIndex)
        paintIndex.reset(new PaintIndex);
    return *paintIndex;
}

void PlexaraCanvas::PaintCacheDeleter::operator()(PaintPicture* p) const {
    delete p;
}

void PlexaraCanvas::PaintCacheDeleter::operator()(FillCache* p) const {
    delete p;
}

void PlexaraCanvas::PaintCacheDeleter::operator()(ScreenPaint* p) const {
    delete p;
}

// An empty key is not valid, so the next Update rebuilds every entry.
void PaintIndex::Clear() {
    entries.clear();
    key = Key();
}

// Appends, for each object whose look or content changed, its old and new bounds to `changed`;
// when the objects, their order or the view's scale or options changed, it sets `everything` and
// rebuilds. It never sets `everything` to false, so a caller may pass it in true.
void PaintIndex::Update(PlexaraCanvas& canvas, wxDC& dc, std::vector<wxRect>& changed,
                        bool& everything) {
    double sx = 1, sy = 1;
    // Only the x scale goes into the key.
    dc.GetUserScale(&sx, &sy);
    const DrawContext ctx = canvas.ViewContext();
    Key now;
    now.revision = canvas.Revision();
    now.zoom = ctx.zoom;
    now.scale = sx;
    now.dcKind = DcKind(dc);
    now.showNumbers = ctx.numbers;
    now.showIcons = ctx.icons;
    now.clustersBelow = canvas.ClustersBelow();
    now.solidColor = ctx.solidFill;
    now.valid = true;
    // Another scale measures every label anew.
    bool rebuild = !key.valid || now.zoom != key.zoom || now.scale != key.scale ||
                   now.dcKind != key.dcKind || now.showNumbers != key.showNumbers ||
                   now.showIcons != key.showIcons || now.clustersBelow != key.clustersBelow ||
                   now.solidColor != key.solidColor;
    // Content hashes are taken again only when the canvas's revision moved, since only an edit
    // changes them.
    const bool edited = now.revision != key.revision;
    // The key is replaced before the comparison, so the next call compares with this one.
    key = now;

    // One pass over the model in drawing order, checking each object against its entry; any
    // other object, or another order, and the entries are made again.
    const size_t before = changed.size();
    // Counts the entries matched so far in drawing order.
    size_t i = 0;
    auto check = [&](Shape* s) {
        if (rebuild)
            return;
        // Running past the entries, a different pointer, or the same address now holding another
        // type, and the whole index is rebuilt.
        if (i >= entries.size() || entries[i].shape != s ||
            entries[i].type != &typeid(*s)) {  // another object at a deleted one's address
            rebuild = true;
            return;
        }
        Entry& e = entries[i++];
        // TakeLook stores the new look in the entry whether or not it changed.
        const bool moved = TakeLook(e, s, ctx);
        std::uint64_t content = e.content;
        if (edited) {
            Hash h;
            AddContent(h, s, static_cast<Kind>(e.kind));
            content = h.h;
        }
        // An object with the same look and content adds no rectangle.
        if (!moved && content == e.content)
            return;
        e.content = content;
        // The old bounds go in before they are replaced and the new ones after, so both where the
        // object was and where it is now are redrawn: a shape moved from (10,10) to (50,10) adds
        // both rectangles.
        changed.push_back(e.bounds);
        e.bounds = s->GetDrawBounds(dc, ctx);
        changed.push_back(e.bounds);
    };
    // Walks the canvas's shapes, skipping null and clustered ones, whose looks and contents their
    // cluster's entry includes; the walk stops as soon as a rebuild is decided.
    auto visitShapes = [&](auto&& visit) {
        const std::vector<Shape*>& list = canvas.Shapes();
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
    // The drawing order: clusters below or above the plain shapes as ClustersBelow says, and
    // arrows always last, which DragPicture relies on.
    auto visitAll = [&](auto&& visit) {
        auto clusters = [&] {
            for (Cluster* c : canvas.Clusters())
                if (c)
                    visit(c);
        };
        if (canvas.ClustersBelow())
            clusters();
        visitShapes(visit);
        if (!canvas.ClustersBelow())
            clusters();
        for (Arrow* a : canvas.Arrows())
            if (a)
                visit(a);
    };
    if (!rebuild) {
        visitAll(check);
        // Fewer objects than entries also forces a rebuild.
        rebuild = rebuild || i != entries.size();
    }
    if (!rebuild)
        return;

    // Rectangles added before the rebuild was found are dropped: everything is drawn anyway.
    changed.resize(before);
    everything = true;
    order.clear();
    // Cleared so that visitShapes does not stop at the first object.
    rebuild = false;  // the visit stops at nothing now
    visitAll([&](Shape* s) { order.push_back(s); });
    // Another scale alone leaves what each object holds as it was.
    bool same = !edited && entries.size() == order.size();
    entries.resize(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        Entry& e = entries[k];
        same = same && e.shape == order[k] && e.type == &typeid(*order[k]);
        if (!same) {
            e.shape = order[k];
            e.kind = KindOf(e.shape);
            e.type = &typeid(*e.shape);
        }
        // An impossible rectangle and an all-ones hash make TakeLook record the object's look
        // afresh.
        e.rect = wxRect(0, 0, -1, -1);  // so that the look is taken whatever it is
        e.look = ~std::uint64_t(0);
        TakeLook(e, e.shape, ctx);
        if (!same) {
            Hash content;
            AddContent(content, e.shape, static_cast<Kind>(e.kind));
            e.content = content.h;
        }
        // Bounds are always measured again, since the scale or DC may have changed.
        e.bounds = e.shape->GetDrawBounds(dc, ctx);
    }
}

// ---------------------------------------------------------------------------------------------

void PaintPicture::Clear() {
    // Dropping the bitmap and clearing the index means the next Paint draws everything.
    bitmap = wxBitmap();
    index.Clear();
    valid = false;
}

// Draws the canvas into a 24-bit bitmap the size of the DC, in device pixels, then copies the
// bitmap to the DC. The bitmap stays valid while the size, origins and scale stay the same, and
// the index then decides which pixels need drawing again.
void PaintPicture::Paint(PlexaraCanvas& canvas, wxDC& dc) {
    const wxSize size = dc.GetSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // A new size needs a new bitmap, and a new bitmap is drawn whole.
    if (!bitmap.IsOk() || bitmap.GetSize() != size) {
        bitmap = wxBitmap(size, 24);
        valid = false;
    }
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    const wxPoint device = dc.GetDeviceOrigin(), logical = dc.GetLogicalOrigin();
    // Any scroll or zoom moves every pixel, so the picture is drawn whole.
    if (device != deviceOrigin || logical != logicalOrigin || sx != scale)
        valid = false;
    deviceOrigin = device;
    logicalOrigin = logical;
    scale = sx;
    revision = canvas.Revision();
    // Reset so that the first preview after this paint is not taken as one already shown.
    previewScale = 0;

    {
        // The memory DC gets the same scale and origins, so logical drawing lands on the same
        // device pixels it would on the DC.
        wxMemoryDC pdc(bitmap);
        pdc.SetUserScale(sx, sy);
        pdc.SetDeviceOrigin(device.x, device.y);
        pdc.SetLogicalOrigin(logical.x, logical.y);
        std::vector<wxRect> changed;
        // An invalid picture is drawn whole; Update may also decide so.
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
                // Each logical rectangle becomes device pixels; GetRight() + 1 and GetBottom() + 1
                // cover its last pixel. At scale 2 with zero origins, (10,10,20,5) becomes
                // (20,20)-(60,30), inflated to (18,18,44,14).
                const wxPoint a(pdc.LogicalToDeviceX(r.x), pdc.LogicalToDeviceY(r.y));
                const wxPoint b(pdc.LogicalToDeviceX(r.GetRight() + 1),
                                pdc.LogicalToDeviceY(r.GetBottom() + 1));
                damage.Union(wxRect(a, b).Inflate(2));
            }
            // Damage is kept within the bitmap.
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
                // Every indexed object is drawn again, but only the damaged pixels change, so
                // unchanged objects overlapping the damage are redrawn with it.
                pdc.SetDeviceClippingRegion(damage);
                canvas.DrawIndexed(pdc, index);
                pdc.DestroyClippingRegion();
            }
        }
        // Valid even when nothing changed: the bitmap still shows the model.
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

// Shows a scaled, moved copy of the last full picture instead of painting, and returns true when
// it did. It needs a valid picture of the DC's size, no edit since it was drawn, and at least
// kPreviewObjects objects; otherwise the caller paints normally.
bool PaintPicture::PaintPreview(PlexaraCanvas& canvas, wxDC& dc) {
    const wxSize size = dc.GetSize();
    if (!valid || !bitmap.IsOk() || bitmap.GetSize() != size || revision != canvas.Revision() ||
        index.Entries().size() < kPreviewObjects)
        return false;
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    const wxPoint device = dc.GetDeviceOrigin(), logical = dc.GetLogicalOrigin();
    if (device == deviceOrigin && logical == logicalOrigin && sx == scale)
        return false;  // the picture is of this view: the full paint costs nothing
    if (device == previewDevice && logical == previewLogical && sx == previewScale)
        return false;  // shown already: now the picture itself
    // Remembered so that the same view is previewed once, then painted for real.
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
    // Whatever the moved picture does not cover is white.
    dc.Clear();
    {
        // The graphics context may be null, in which case nothing but the white is drawn.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
        cairo_matrix_t m;
        if (cairo_t* cr = ScaledCairo(gc.get(), m)) {
            // Straight from the picture's own pixels: the toolkit's DrawBitmap would first
            // convert the whole picture twice (some 20 ms of a window's first paint).
            cairo_save(cr);
            // Translate, then scale, so that the picture's pixel (0,0) lands at (x,y) and each
            // pixel spans k device pixels.
            cairo_translate(cr, x, y);
            cairo_scale(cr, k, k);
            bitmap.SetSourceSurface(cr, 0, 0);
            // The fast filter samples the scaled picture without smoothing.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
            cairo_paint(cr);
            cairo_restore(cr);
        } else if (gc) {
            gc->SetInterpolationQuality(wxINTERPOLATION_FAST);
            gc->DrawBitmap(bitmap, x, y, size.x * k, size.y * k);
        }
    }
    // The DC's own transformation back, for the caller's further drawing.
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
    // The view start, client size, zoom and DPI factor: any change in them makes the stored frame
    // wrong.
    Key k;
    k.viewStart = canvas.GetViewStart();
    k.size = canvas.GetClientSize();
    k.zoom = canvas.Zoom();
    k.scale = canvas.GetDPIScaleFactor();
    return k;
}

// Copies the stored frame only when nothing in its key changed; `copied` counts these copies.
bool ShownFrame::Show(const PlexaraCanvas& canvas, wxDC& dc) {
    if (!valid || !bitmap.IsOk() || !(KeyOf(canvas) == key))
        return false;
    dc.DrawBitmap(bitmap, 0, 0);
    ++copied;
    return true;
}

// Runs `paint` into a bitmap of the client size at the window's DPI scale, copies it to the DC and
// keeps it with its key. A client area of no size only invalidates the frame.
void ShownFrame::Draw(PlexaraCanvas& canvas, wxDC& dc, const std::function<void(wxDC&)>& paint) {
    const Key now = KeyOf(canvas);
    if (now.size.x <= 0 || now.size.y <= 0) {
        valid = false;
        return;
    }
    // Recreated when the logical size or the scale factor changed.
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
    // The key is stored after drawing, so a frame is valid only once it is complete.
    key = now;
    valid = true;
    ++drawn;
}

// ---------------------------------------------------------------------------------------------
// Drag steps

bool DragPicture::Paint(PlexaraCanvas& canvas, wxDC& dc) {
    // Copies a stored picture of every object drawn before the moving ones, then draws the moving
    // objects and everything after them over it, at each drag step. Returns false when the moving
    // objects are not the last non-arrow entries, and the caller then paints normally.
    const wxSize size = dc.GetSize();
    if (size.x <= 0 || size.y <= 0)
        return false;
    // What the drag moves: the pressed object alone, or the whole selection.
    std::vector<const Shape*> now;
    // With one object selected, the canvas's current object is taken as the one moving.
    if (canvas.Selection().size() == 1)
        now.push_back(canvas.Current());
    else
        now.assign(canvas.Selection().begin(), canvas.Selection().end());
    if (now.empty() || std::find(now.begin(), now.end(), nullptr) != now.end())
        return false;
    // Sorted for the binary searches below and for comparing with the stored `moving`.
    std::sort(now.begin(), now.end());

    PaintIndex& index = canvas.KeptPaintIndex();
    std::vector<wxRect> changed;
    bool everything = false;
    // The shared index is brought up to the model's order before its entries are inspected.
    index.Update(canvas, dc, changed, everything);
    const std::vector<PaintIndex::Entry>& entries = index.Entries();
    // The moving objects must be the last ones drawn before the arrows, so that drawing them
    // over the rest keeps the order; the arrows are drawn over everything anyway.
    size_t arrows = entries.size();
    // Trailing arrow entries are skipped. With 10 entries, the last 3 of them arrows, and 2 moving
    // objects: arrows = 7, first = 5, and entries 5 and 6 must both be moving.
    while (arrows > 0 && entries[arrows - 1].kind == kArrow)
        --arrows;
    if (arrows < now.size())
        return false;
    const size_t first = arrows - now.size();
    // Each of those entries must be one of the moving objects.
    for (size_t i = first; i < arrows; ++i)
        if (!std::binary_search(now.begin(), now.end(), entries[i].shape))
            return false;

    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    const wxPoint device = dc.GetDeviceOrigin(), logical = dc.GetLogicalOrigin();
    // View options that change the drawing, packed into bits, so a change of any of them redraws
    // the background.
    const unsigned look = (canvas.ShowsNumbers() ? 1u : 0u) | (canvas.ShowsIcons() ? 2u : 0u) |
                          (canvas.SolidFill() ? 4u : 0u) | (canvas.ClustersBelow() ? 8u : 0u);
    // A new size, scroll, zoom, edit, view option or set of moving objects invalidates the
    // background picture.
    if (!bitmap.IsOk() || bitmap.GetSize() != size || device != deviceOrigin ||
        logical != logicalOrigin || sx != scale || canvas.Revision() != revision || look != flags ||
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
        // The background holds only the entries before `first`, drawn with the view's scale and
        // origins.
        canvas.DrawIndexed(pdc, index, 0, first);
        deviceOrigin = device;
        logicalOrigin = logical;
        scale = sx;
        revision = canvas.Revision();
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
    // The moving objects and the arrows after them are drawn over the copied picture in the view's
    // own coordinates.
    canvas.DrawIndexed(dc, index, first);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Fill pictures

std::size_t FillCache::KeyHash::operator()(const Key& k) const {
    // Every look value, then the four doubles by their bit patterns, copied with memcpy, then the
    // offset flag.
    Hash h;
    for (int v : k.look.values)
        h.Add(static_cast<std::uint32_t>(v));
    for (double d : {k.scaleX, k.scaleY, k.phaseX, k.phaseY}) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        h.Add(bits);
    }
    h.Add(k.offset);
    return static_cast<std::size_t>(h.h);
}

namespace {

// A page of small fill pictures, the largest picture put on one, and the memory a cache may
// take.
constexpr int kFillPage = 1024;
// Pictures with a side larger than this get a surface of their own instead of a place on a page.
constexpr int kMostOnPage = 256;
// At most 16 MiB of pages and own surfaces together.
constexpr std::size_t kMostFillBytes = 16u << 20;
// One page is 1024 × 1024 × 4 bytes, 4 MiB, so the budget holds four pages with nothing else.
constexpr std::size_t kPageBytes = std::size_t(kFillPage) * kFillPage * 4;

}  // namespace

// Own surfaces are destroyed; pages are kept and packing starts again at the top of the first, so
// later pictures overwrite the old ones.
void FillCache::Clear() {
    for (auto& entry : pictures)
        if (entry.second.own)
            cairo_surface_destroy(entry.second.surface);
    pictures.clear();
    ownBytes = 0;
    page = 0;
    shelfTop = shelfHeight = shelfX = 0;
}

// Frees the pages as well as everything Clear frees.
void FillCache::Release() {
    Clear();
    for (cairo_surface_t* p : pages)
        cairo_surface_destroy(p);
    pages.clear();
}

// Finds room for a picture. Large pictures get their own surface within the budget; small ones go
// left to right on a shelf as tall as its tallest picture, then on a new shelf below, then on a
// new page. With shelfX 900 on a shelf 40 high, a 200 × 30 picture does not fit (1100 > 1024) and
// goes at (0, 40).
bool FillCache::Place(Picture& picture) {
    const wxSize size = picture.size;
    const auto fresh = [](const wxSize& sz) -> cairo_surface_t* {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sz.x, sz.y);
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
            return s;
        cairo_surface_destroy(s);
        return nullptr;
    };
    // Bytes already taken: every page plus every own surface.
    const std::size_t taken = pages.size() * kPageBytes + ownBytes;
    if (size.x > kMostOnPage || size.y > kMostOnPage) {
        const std::size_t bytes = static_cast<std::size_t>(size.x) * size.y * 4;
        if (taken + bytes > kMostFillBytes || !(picture.surface = fresh(size)))
            return false;
        picture.own = true;
        picture.at = wxPoint();
        ownBytes += bytes;
        return true;
    }
    if (shelfX + size.x > kFillPage) {  // a new shelf below
        shelfTop += shelfHeight;
        shelfX = shelfHeight = 0;
    }
    if (shelfTop + size.y > kFillPage) {  // a new page
        ++page;
        shelfTop = shelfX = shelfHeight = 0;
    }
    // The page index may have just passed the last page: a new one is made, within the budget.
    if (page >= pages.size()) {
        cairo_surface_t* added = nullptr;
        if (taken + kPageBytes > kMostFillBytes || !(added = fresh(wxSize(kFillPage, kFillPage))))
            return false;
        pages.push_back(added);
    }
    picture.surface = pages[page];
    picture.own = false;
    picture.at = wxPoint(shelfX, shelfTop);
    // The next picture on this shelf starts after this one.
    shelfX += size.x;
    shelfHeight = std::max(shelfHeight, size.y);
    return true;
}

// Fills a shape by copying a cached picture of its fill to the window's cairo surface, drawing the
// picture first when it is missing. Returns false when the shape gives no fill look or the context
// is not a plain scaled cairo one, and the caller then fills normally.
bool FillCache::Fill(wxGraphicsContext* gc, const Shape& shape, const DrawContext& ctx) {
    FillLook look;
    wxRect area;
    if (!shape.FillLookOf(ctx, look, area))
        return false;
    cairo_matrix_t m;
    cairo_t* cr = ScaledCairo(gc, m);
    if (!cr)
        return false;
    // Pictures are drawn at one x scale; another clears them all.
    if (m.xx != scale) {
        Clear();
        scale = m.xx;
    }

    // The area's first device pixel, and where in it the area starts, as the toolkit places
    // the outline's corners.
    const double left = m.xx * area.x + m.x0, top = m.yy * area.y + m.y0;
    const wxPoint pixel(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)));
    Key key;
    key.look = look;
    key.scaleX = m.xx;
    key.scaleY = m.yy;
    key.phaseX = left - pixel.x;
    key.phaseY = top - pixel.y;
    // The offset flag is part of the key, since it changes where the outline lands.
    key.offset = gc->OffsetEnabled();

    auto found = pictures.find(key);
    if (found == pictures.end()) {
        // Room around the area for its soft edges and the toolkit's half-pixel pen offset.
        const int margin = 2 + static_cast<int>(std::ceil(std::max(m.xx, m.yy)));
        Picture picture;
        picture.origin = wxPoint(-margin, -margin);
        // An area 40 wide at scale 1.5 with phase 0.5 needs ceil(60.5) = 61 pixels, 69 with the
        // margins.
        picture.size =
            wxSize(static_cast<int>(std::ceil(m.xx * area.width + key.phaseX)) + 2 * margin,
                   static_cast<int>(std::ceil(m.yy * area.height + key.phaseY)) + 2 * margin);
        if (!Place(picture)) {
            // The memory allowed is taken: start again.
            Clear();
            // After a Clear, a second failure means the picture cannot be placed at all.
            if (!Place(picture))
                return false;
        }
        // The window's transformation, moved by whole pixels so that the picture's top left
        // is the area's first pixel less the margin; only the picture's place is drawn on.
        cairo_t* into = cairo_create(picture.surface);
        // Only the picture's slot is cleared to transparent and drawn on: the slot may hold an
        // older picture after a Clear, and its neighbours on the page must stay.
        cairo_rectangle(into, picture.at.x, picture.at.y, picture.size.x, picture.size.y);
        cairo_clip(into);
        cairo_set_operator(into, CAIRO_OPERATOR_CLEAR);
        cairo_paint(into);
        cairo_set_operator(into, CAIRO_OPERATOR_OVER);
        cairo_matrix_t moved = m;
        // The translation moves by whole pixels only, so the sub-pixel phase of the fill inside
        // the picture matches the window's.
        moved.x0 += picture.at.x - (pixel.x + picture.origin.x);
        moved.y0 += picture.at.y - (pixel.y + picture.origin.y);
        cairo_set_matrix(into, &moved);
        {
            std::unique_ptr<wxGraphicsContext> drawing(
                wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(into));
            // The same antialiasing and offset as the window's context, so the picture matches a
            // direct fill.
            drawing->SetAntialiasMode(gc->GetAntialiasMode());
            drawing->EnableOffset(key.offset);
            shape.FillBody(drawing.get(), ctx);
        }
        // The context goes before the flush, and the flush makes the drawing visible before the
        // surface is used as a source.
        cairo_destroy(into);
        cairo_surface_flush(picture.surface);
        found = pictures.emplace(key, picture).first;
        ++drawn;
    } else {
        ++copied;
    }

    const Picture& picture = found->second;
    // The copy is placed in device pixels under an identity matrix; the source is shifted so that
    // the slot at picture.at meets `at`, and the rectangle keeps the rest of the page out.
    const wxPoint at = pixel + picture.origin;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, picture.surface, at.x - picture.at.x, at.y - picture.at.y);
    cairo_rectangle(cr, at.x, at.y, picture.size.x, picture.size.y);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Far-out shapes copied from sheets of their look

namespace {

// Cells per pixel, along each axis: where in its first pixel a copied shape may start.
constexpr int kPhases = 16;
// The largest cell copied: larger shapes are few in a window and drawn by the toolkit.
constexpr int kMostCell = 32;

// Premultiplied `source` over the premultiplied pixel `d`, as the toolkit composes them.
inline void Over(std::uint32_t& d, std::uint32_t source) {
    // Alpha 0 leaves the pixel, 255 replaces it; otherwise red with blue, and alpha with green,
    // are each scaled by 255 − a two channels at a time, dividing by 255 with rounding.
    const std::uint32_t a = source >> 24;
    if (a == 0)
        return;
    if (a == 255) {
        d = source;
        return;
    }
    const std::uint32_t keep = 255 - a;
    std::uint32_t rb = (d & 0x00ff00ffu) * keep + 0x00800080u;
    // A channel of 200 under a = 128: 200 × 127 + 128 = 25528, then (25528 + 99) >> 8 = 100.
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    std::uint32_t ag = ((d >> 8) & 0x00ff00ffu) * keep + 0x00800080u;
    // Alpha and green are already shifted up eight bits, so they are masked in place without
    // shifting back.
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    // For premultiplied input each channel of source is at most a, and the kept part at most 255 −
    // a, so no channel overflows.
    d = source + rb + ag;
}

// Splits a device coordinate into its pixel and the sixteenth of a pixel it starts at.
inline void Place(double device, int& pixel, int& phase) {
    // The coordinate is rounded to sixteenths of a pixel.
    const long long q = std::llround(device * kPhases);
    // Division rounds down for negatives too: device −0.1 gives q = −2, pixel −1 and phase 14;
    // device 2.3 gives q = 37, pixel 2 and phase 5.
    const long long p = (q >= 0 ? q : q - (kPhases - 1)) / kPhases;
    // The pixel is clamped to ±2^28 to stay in int range; the phase comes from the unclamped
    // value.
    pixel = static_cast<int>(std::clamp<long long>(p, -(1 << 28), 1 << 28));
    phase = static_cast<int>(q - p * kPhases);
}

}  // namespace

// One look drawn into kPhases × kPhases cells of one surface, a cell per sub-pixel phase, each
// drawn on first use; the context, outline, brush and pen are kept for drawing further cells.
struct FarStamps::Sheet {
    _cairo_surface* surface = nullptr;
    cairo_t* cr = nullptr;
    std::unique_ptr<wxGraphicsContext> gc;
    wxGraphicsPath outline;
    wxGraphicsBrush brush;
    wxGraphicsPen pen;
    wxRect area;  // of the shape the outline is taken from; every shape of the look has it
    wxSize cell;
    // One bit per cell: set once the cell is drawn and its drawn part measured.
    std::bitset<kPhases * kPhases> ready;
    // The part of each cell the look drew into, from the cell's top left.
    std::array<wxRect, kPhases * kPhases> drawnPart;
    // Released in reverse order of making: the graphics objects and context made on cr before cr,
    // and cr before its surface.
    ~Sheet() {
        outline = wxGraphicsPath();
        brush = wxGraphicsBrush();
        pen = wxGraphicsPen();
        gc.reset();
        if (cr)
            cairo_destroy(cr);
        if (surface)
            cairo_surface_destroy(surface);
    }
};

FarStamps::FarStamps() = default;
// Clear frees every sheet.
FarStamps::~FarStamps() {
    Clear();
}

std::size_t FarStamps::KeyHash::operator()(const Key& k) const {
    // The look's values, the offset flag and the antialias flag: each sheet is drawn for one
    // combination.
    Hash h;
    for (int v : k.look.values)
        h.Add(static_cast<std::uint32_t>(v));
    h.Add(k.offset);
    h.Add(k.antialias);
    return static_cast<std::size_t>(h.h);
}

void FarStamps::Clear() {
    // The last-sheet shortcut points into `sheets`, so it is forgotten along with them.
    last = nullptr;
    sheets.clear();
    bytes = 0;
}

// Prepares direct writes into the image the context draws into. It returns false, leaving Draw
// refusing every shape, unless the context is a scaled cairo one over an ARGB32 or RGB24 image
// with no device scale, a whole-pixel device offset and a clip of whole rectangles. Draws after a
// successful Begin must end with End.
bool FarStamps::Begin(wxGraphicsContext* context) {
    gc = nullptr;
    writing = false;
    cairo_matrix_t m;
    cairo_t* cr = ScaledCairo(context, m);
    if (!cr)
        return false;
    // The group target is the surface drawing currently goes to, a pushed group included.
    cairo_surface_t* surface = cairo_get_group_target(cr);
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return false;
    double sx = 1, sy = 1, ox = 0, oy = 0;
    cairo_surface_get_device_scale(surface, &sx, &sy);
    cairo_surface_get_device_offset(surface, &ox, &oy);
    // A whole-pixel offset lets user space map onto the surface's pixels by an integer shift.
    if (sx != 1 || sy != 1 || ox != std::floor(ox) || oy != std::floor(oy))
        return false;
    const wxRect bounds(0, 0, cairo_image_surface_get_width(surface),
                        cairo_image_surface_get_height(surface));

    // The clip, in the picture's pixels: whole rectangles only.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    // cairo reports an error status when the clip cannot be given as rectangles.
    bool whole = list->status == CAIRO_STATUS_SUCCESS;
    clip.clear();
    for (int i = 0; whole && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        whole = r.x == std::floor(r.x) && r.y == std::floor(r.y) &&
                r.width == std::floor(r.width) && r.height == std::floor(r.height);
        // Moved by the device offset into the surface's pixels and kept within its bounds.
        wxRect pixels(static_cast<int>(r.x + ox), static_cast<int>(r.y + oy),
                      static_cast<int>(r.width), static_cast<int>(r.height));
        pixels.Intersect(bounds);
        if (whole && !pixels.IsEmpty())
            clip.push_back(pixels);
    }
    cairo_rectangle_list_destroy(list);
    if (!whole)
        return false;

    // Cells and their drawings depend on the scale, so another scale drops every sheet.
    if (m.xx != scaleX || m.yy != scaleY) {
        Clear();
        scaleX = m.xx;
        scaleY = m.yy;
    }
    // The x scale, x offset, y scale and y offset that take user space to device pixels.
    matrix[0] = m.xx;
    matrix[1] = m.x0;
    matrix[2] = m.yy;
    matrix[3] = m.y0;
    surfaceOffset = wxPoint(static_cast<int>(ox), static_cast<int>(oy));
    target = surface;
    // The stride addresses the target's rows for the direct writes.
    stride = cairo_image_surface_get_stride(surface);
    gc = context;
    return true;
}

// Scale 1 gives 3 pixels; scale 2.5 gives 5.
int FarStamps::Margin() const {
    // Room around the outline for its pen, the toolkit's half-pixel pen offset and soft edges.
    return 2 + static_cast<int>(std::ceil(std::max(scaleX, scaleY)));
}

// At scale 1 an area 20 × 10 needs 20 + 1 + 6 = 27 by 10 + 1 + 6 = 17 pixels and fits; one 30 wide
// needs 37 and gets an empty size.
wxSize FarStamps::CellFor(const wxRect& area) const {
    const int margin = Margin();
    const wxSize cell(static_cast<int>(std::ceil(scaleX * area.width)) + 1 + 2 * margin,
                      static_cast<int>(std::ceil(scaleY * area.height)) + 1 + 2 * margin);
    if (cell.x > kMostCell || cell.y > kMostCell)
        return wxSize();
    return cell;
}

// True only between a successful Begin and End, for shapes with an outline look small enough for a
// cell.
bool FarStamps::Fits(const Shape& shape) const {
    FillLook look;
    wxRect area;
    return gc && shape.OutlineLook(look, area) && CellFor(area) != wxSize();
}

// The sheet for a shape's outline look with the given fill and pen colours, made when missing;
// `area` receives the shape's outline area.
FarStamps::Sheet* FarStamps::SheetFor(const Shape& shape, wxUint32 fill, wxUint32 pen,
                                      wxRect& area) {
    Key key;
    if (!shape.OutlineLook(key.look, area))
        return nullptr;
    // The fill and pen colours are written into values 4 and 5 of the look, so shapes that differ
    // only in colour get separate sheets.
    key.look.values[4] = static_cast<int>(fill);
    key.look.values[5] = static_cast<int>(pen);
    key.offset = gc->OffsetEnabled();
    key.antialias = gc->GetAntialiasMode() != wxANTIALIAS_NONE;
    // Shapes drawn one after the other mostly share their look.
    if (last && key == lastKey)
        return last;
    // Checked only on a miss of the last sheet: a hit uses the size already known to fit.
    const wxSize cell = CellFor(area);
    if (cell == wxSize())
        return nullptr;
    auto found = sheets.find(key);
    if (found == sheets.end()) {
        std::unique_ptr<Sheet> sheet = NewSheet(shape, fill, pen, area, cell, key);
        if (!sheet)
            return nullptr;
        found = sheets.emplace(key, std::move(sheet)).first;
    }
    last = found->second.get();
    lastKey = key;
    return last;
}

// A sheet holds kPhases² cells of 4-byte pixels: a 27 × 17 cell needs 27 × 17 × 256 × 4 = 470016
// bytes. Passing 32 MiB drops every sheet first.
std::unique_ptr<FarStamps::Sheet> FarStamps::NewSheet(const Shape& shape, wxUint32 fill,
                                                      wxUint32 pen, const wxRect& area,
                                                      const wxSize& cell, const Key& key) {
    constexpr std::size_t kMostBytes = 32u << 20;
    const std::size_t size = static_cast<std::size_t>(cell.x) * cell.y * kPhases * kPhases * 4;
    if (bytes + size > kMostBytes)
        Clear();
    auto sheet = std::make_unique<Sheet>();
    sheet->surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cell.x * kPhases, cell.y * kPhases);
    // On failure the sheet's destructor frees what was made.
    if (cairo_surface_status(sheet->surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    sheet->cr = cairo_create(sheet->surface);
    sheet->gc.reset(
        wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(sheet->cr));
    if (!sheet->gc)
        return nullptr;
    // Antialiasing in the key maps back to the default mode or none.
    sheet->gc->SetAntialiasMode(key.antialias ? wxANTIALIAS_DEFAULT : wxANTIALIAS_NONE);
    sheet->gc->EnableOffset(key.offset);
    sheet->outline = sheet->gc->CreatePath();
    if (!shape.AddOutline(sheet->outline))
        return nullptr;
    sheet->brush = sheet->gc->CreateBrush(wxBrush(wxColour(fill), wxBRUSHSTYLE_SOLID));
    sheet->pen = sheet->gc->CreatePen(wxPen(wxColour(pen), 1, wxPENSTYLE_SOLID));
    sheet->area = area;
    sheet->cell = cell;
    // Bytes are counted only for sheets that were made.
    bytes += size;
    return sheet;
}

// The cell at column phaseX, row phaseY is cleared of its clip, drawn, then scanned for the part
// it covers. With phaseX 5, cell width 27 and margin 3, area.x maps to 135 + 3 + 0.3125 =
// 138.3125.
void FarStamps::DrawCell(Sheet& sheet, int phaseX, int phaseY) {
    // The look's outline moved so that its area starts that far into the cell's first pixel
    // past the margin, filled and outlined as a batch of far shapes is.
    cairo_t* cr = sheet.cr;
    const int cellLeft = phaseX * sheet.cell.x, cellTop = phaseY * sheet.cell.y;
    const int margin = Margin();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    cairo_rectangle(cr, cellLeft, cellTop, sheet.cell.x, sheet.cell.y);
    cairo_clip(cr);
    cairo_matrix_t m;
    cairo_matrix_init(&m, scaleX, 0, 0, scaleY,
                      cellLeft + margin + double(phaseX) / kPhases - scaleX * sheet.area.x,
                      cellTop + margin + double(phaseY) / kPhases - scaleY * sheet.area.y);
    cairo_set_matrix(cr, &m);
    // Filled without a pen, then outlined, then both cleared from the sheet's context.
    sheet.gc->SetPen(wxNullGraphicsPen);
    sheet.gc->SetBrush(sheet.brush);
    sheet.gc->FillPath(sheet.outline, wxWINDING_RULE);
    sheet.gc->SetPen(sheet.pen);
    sheet.gc->StrokePath(sheet.outline);
    sheet.gc->SetPen(wxNullGraphicsPen);
    sheet.gc->SetBrush(wxNullGraphicsBrush);
    cairo_restore(cr);
    // Flushed before its pixels are read directly.
    cairo_surface_flush(sheet.surface);

    // Only what was drawn into is copied.
    const unsigned char* data = cairo_image_surface_get_data(sheet.surface);
    const int rowBytes = cairo_image_surface_get_stride(sheet.surface);
    // Bounds of every pixel with non-zero alpha; a cell with none gets an empty part, which Copy
    // skips.
    int left = sheet.cell.x, top = sheet.cell.y, right = -1, bottom = -1;
    for (int y = 0; y < sheet.cell.y; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + (cellTop + y) * rowBytes) + cellLeft;
        for (int x = 0; x < sheet.cell.x; ++x)
            if (row[x] >> 24) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    sheet.drawnPart[static_cast<std::size_t>(phaseY * kPhases + phaseX)] =
        right < 0 ? wxRect() : wxRect(left, top, right - left + 1, bottom - top + 1);
    sheet.ready.set(static_cast<std::size_t>(phaseY * kPhases + phaseX));
    ++drawn;
}

// Copies a shape into the target from its sheet: the cell for the sub-pixel phase of the area's
// top left, drawn on first use, over the pixels less the margin, then grey bars for any text.
// Returns false without Begin or without a sheet, and the caller then draws the shape.
bool FarStamps::Draw(const Shape& shape, const DrawContext& ctx, wxUint32 fill, wxUint32 pen) {
    if (!gc)
        return false;
    wxRect area;
    Sheet* sheet = SheetFor(shape, fill, pen, area);
    if (!sheet)
        return false;
    int pixelX, pixelY, phaseX, phaseY;
    // With x scale 1, x offset 0.3 and area.x 10: device 10.3, so pixel 10 and phase 5.
    Place(matrix[0] * area.x + matrix[1], pixelX, phaseX);
    Place(matrix[2] * area.y + matrix[3], pixelY, phaseY);
    if (!sheet->ready[static_cast<std::size_t>(phaseY * kPhases + phaseX)])
        DrawCell(*sheet, phaseX, phaseY);

    // Pending cairo drawing is flushed before the first direct write, so the writes land over it.
    if (!writing) {
        cairo_surface_flush(target);
        pixels = cairo_image_surface_get_data(target);
        writing = true;
    }
    const int margin = Margin();
    // The device offset takes the user-space pixel to the surface's own.
    Copy(*sheet, phaseX, phaseY, wxPoint(pixelX - margin, pixelY - margin) + surfaceOffset);
    if (!shape.text.empty()) {
        // The bars are in user units and go through the stored matrix to device pixels.
        shape.TextBars(ctx, bars);
        for (const wxRect2DDouble& b : bars) {
            const double left = matrix[0] * b.m_x + matrix[1], top = matrix[2] * b.m_y + matrix[3];
            WriteBar(left, top, left + matrix[0] * b.m_width, top + matrix[2] * b.m_height);
        }
    }
    ++copied;
    return true;
}

// Only the cell's drawn part is composed, row by row, within the clip; each source row is found
// from the target row's distance to `at`.
void FarStamps::Copy(const Sheet& sheet, int cellX, int cellY, const wxPoint& at) {
    const wxRect& part = sheet.drawnPart[static_cast<std::size_t>(cellY * kPhases + cellX)];
    if (part.IsEmpty())
        return;
    const unsigned char* source = cairo_image_surface_get_data(sheet.surface);
    const int sourceStride = cairo_image_surface_get_stride(sheet.surface);
    ForEachClippedRow(wxRect(at + part.GetPosition(), part.GetSize()),
                      [&](int y, int left, int width, std::uint32_t* d) {
                          const auto* s = reinterpret_cast<const std::uint32_t*>(
                                              source +
                                              (cellY * sheet.cell.y + y - at.y) * sourceStride) +
                                          cellX * sheet.cell.x + (left - at.x);
                          for (int x = 0; x < width; ++x)
                              Over(d[x], s[x]);
                      });
}

void FarStamps::WriteBar(double left, double top, double right, double bottom) {
    // The grey of the text bars, over each pixel as much as the bar covers of it.
    left += surfaceOffset.x;
    right += surfaceOffset.x;
    top += surfaceOffset.y;
    bottom += surfaceOffset.y;
    // A bar of no width or height draws nothing.
    if (!(right > left && bottom > top))
        return;
    // Covers every pixel the bar touches, partly or whole.
    const wxRect bar(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                     static_cast<int>(std::ceil(right) - std::floor(left)),
                     static_cast<int>(std::ceil(bottom) - std::floor(top)));
    ForEachClippedRow(bar, [&](int y, int first, int width, std::uint32_t* d) {
        // Vertical coverage times 255, once per row.
        const double covY = (std::min<double>(y + 1, bottom) - std::max<double>(y, top)) * 255;
        for (int i = 0; i < width; ++i) {
            const int x = first + i;
            const double covX = std::min<double>(x + 1, right) - std::max<double>(x, left);
            // On a fully covered row, a bar from x 10.25 to 12.5 gives pixel 10 alpha 191 and grey
            // 112, pixel 11 alpha 255 and grey 150, pixel 12 alpha 128 and grey 75.
            const auto a = static_cast<std::uint32_t>(covX * covY + 0.5);
            const std::uint32_t g = (150 * a + 127) / 255;
            Over(d[i], a << 24 | g << 16 | g << 8 | g);
        }
    });
}

// For each clip rectangle, each row of the area inside it is passed with its y, first x, width and
// a pointer already at that first pixel.
template <typename Row>
void FarStamps::ForEachClippedRow(const wxRect& area, Row&& row) {
    for (const wxRect& c : clip) {
        wxRect r = area;
        r.Intersect(c);
        if (r.IsEmpty())
            continue;
        for (int y = r.y; y < r.GetBottom() + 1; ++y)
            row(y, r.x, r.width, reinterpret_cast<std::uint32_t*>(pixels + y * stride) + r.x);
    }
}

// Marks the target dirty so that cairo knows its pixels were written from outside; nothing happens
// when no shape was written.
void FarStamps::End() {
    if (!writing)
        return;
    cairo_surface_mark_dirty(target);
    writing = false;
}
