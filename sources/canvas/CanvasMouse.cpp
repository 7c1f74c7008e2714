// The left button, motion, double click and leaving the window: placing shapes, selecting,
// moving, dragging line ends, the hexagon magnet, drawing lines and arrows, the rubber band,
// panning, dropping shapes into clusters, and the hints shown while hovering.

#include "canvas/PlexaraCanvas.h"

#include "commands/CommandIds.h"
#include "canvas/CanvasHost.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Line.h"
#include "model/Shape.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <utility>

PlexaraCanvas::KeyReader PlexaraCanvas::keyState = [](wxKeyCode key) { return wxGetKeyState(key); };

void PlexaraCanvas::SetKeyState(KeyReader read) {
    keyState = std::move(read);
}

namespace {

bool IsArrowMode(int mode) {
    return mode == ID_STRAIGHT_ARROW || mode == ID_STAIRS_ARROW || mode == ID_CURVED_ARROW;
}

int ArrowStyleFor(int mode) {
    switch (mode) {
        case ID_STAIRS_ARROW: return 2;
        case ID_CURVED_ARROW: return 4;
        default: return 1;
    }
}

bool IsHexagon(const Shape* s) {
    return s && (s->ObjName == "HEX" || s->ObjName == "FLATHEX");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Small helpers

void PlexaraCanvas::ShowHint(const wxString& text) {
    if (frame)
        frame->ShowStatus(text, 0);
}

void PlexaraCanvas::CaptureMouseOnce() {
    if (!HasCapture())
        CaptureMouse();
}

void PlexaraCanvas::ReleaseMouseIfHeld() {
    if (HasCapture())
        ReleaseMouse();
}

bool PlexaraCanvas::IsOnLinkIcon(const Shape* s, const wxPoint& p) const {
    return s->IsOnLinkIcon(p, showIcons);
}

bool PlexaraCanvas::IsOnNoteIcon(const Shape* s, const wxPoint& p) const {
    if (!s->IsVisible || !showIcons || s->note.empty())
        return false;
    const wxRect& r = s->rect;
    return wxRect(r.x + r.width / 2 - 20, r.y + r.height - 31, 32, 30).Contains(p);
}

// ---------------------------------------------------------------------------------------------
// Press

void PlexaraCanvas::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    EndTextEdit();
    keyMoveRun = false;
    placedShape = nullptr;
    wxPoint p = event.GetPosition();
    DeviceToLogical(p);
    startPoint = p;
    // A drag abandoned by leaving the window must not keep its shape out of the hit test.
    current = nullptr;
    if (Shape* s = FindShapeAt(p))
        PressOnShape(p, s);
    else
        PressOnCanvas(p);
    Refresh();
}

void PlexaraCanvas::PressOnCanvas(const wxPoint& p) {
    Deselect(nullptr);
    if (Shape* placed = PlaceShape(p)) {
        // Typing now writes its idea, as after a double click.
        placedShape = placed;
        return;
    }
    switch (mode) {
        case ID_TITLE: EditNewTitle(p); break;
        case ID_SELECTION:
            SetCursor(wxCursor(wxCURSOR_CROSS));
            CaptureMouseOnce();
            rubberBand = true;
            lastPoint = p;
            break;
        case ID_PANNING: {
            panning = true;
            panStart = p;
            LogicalToDevice(panStart);
            GetViewStart(&panViewStart[0], &panViewStart[1]);
            CaptureMouseOnce();
            break;
        }
        case ID_LINE:
            CaptureMouseOnce();
            ShowHint("Press SHIFT and drag mouse to get Horizontal or vertical line");
            dragging = true;
            break;
        default: break;
    }
}

Shape* PlexaraCanvas::PlaceShape(const wxPoint& p) {
    // Each Add is an edit of its own, with its snapshot taken before the shape appears.
    switch (mode) {
        case ID_CIRCLE: return AddCircle(p.x, p.y);
        case ID_RECTANGLE: return AddRectangle(p.x, p.y, 0);
        case ID_HEXAGON: return AddHexagon(p.x, p.y);
        case ID_FLAT_HEXAGON: return AddFlatHexagon(p.x, p.y);
        case ID_ROUNDED_RECTANGLE: return AddRectangle(p.x, p.y, 2);
        default: return nullptr;
    }
}

void PlexaraCanvas::PressOnShape(const wxPoint& p, Shape* s) {
    if (keyState(WXK_ALT))
        Select(s);
    else
        Deselect(nullptr);
    switch (mode) {
        case ID_TITLE: EditShapeText(s); break;
        case ID_SELECTION:
            Select(s);
            Refresh();
            BringToFront(s);
            current = s;
            CaptureMouseOnce();
            if (Line* line = s->ObjName == "LINE" ? dynamic_cast<Line*>(s) : nullptr) {
                // A press near an end drags that end only.
                const int a = std::max(2 * line->lineWidth, 6);
                if (HandleSquare(line->start, a).Contains(p))
                    handleDrag = 1;
                else if (HandleSquare(line->end, a).Contains(p))
                    handleDrag = 2;
            }
            dragging = true;
            lastPoint = p;
            break;
        case ID_DELETE: DeleteShape(s); break;
        case ID_LINK:
            SelectLast(s);
            AddLink();
            break;
        case ID_BREAK_LINK:
            SelectLast(s);
            BreakLink();
            break;
        case ID_ADD_NOTE:
            if (s->ObjName == "TITLE")
                break;
            SelectLast(s);
            AddNote();
            break;
        case ID_DELETE_NOTE:
            SelectLast(s);
            EraseNote();
            break;
        case ID_SHAPE_COLOUR:
        case ID_TEXT_COLOUR:
            Select(s);
            Edit([&] {
                for (Shape* o : selection) {
                    if (mode == ID_SHAPE_COLOUR)
                        o->fillColor = NewObjects().fill;
                    else
                        o->textColor = NewObjects().text;
                }
            });
            break;
        case ID_STRAIGHT_ARROW:
        case ID_STAIRS_ARROW:
        case ID_CURVED_ARROW:
        case ID_LINE:
            current = s;
            startPoint = p;
            CaptureMouseOnce();
            dragging = true;
            break;
        default:
            Select(s);
            Refresh();
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Motion

void PlexaraCanvas::OnMotion(wxMouseEvent& event) {
    wxPoint p = event.GetPosition();
    DeviceToLogical(p);
    if (!HasCapture() && mode == ID_SELECTION) {
        Hover(p);
        return;
    }
    const bool leftDrag = event.Dragging() && event.LeftIsDown();
    // What the moving objects covered before the step and cover after it: only that is
    // painted again, so a drag costs the same in a model of any size.
    wxRect damage;
    if (dragging && leftDrag) {
        wxClientDC measure(this);
        DoPrepareDC(measure);
        SetCursor(cursors[10]);
        lastDelta = p - lastPoint;
        // The state before a move is one step back, whatever the move then does. Drawing a line
        // or an arrow moves nothing: its edit comes with the release.
        if (!dragEdit && mode == ID_SELECTION && (lastDelta != wxPoint(0, 0) || handleDrag != 0))
            dragEdit = std::make_unique<EditScope>(*this, true, EditScope::Kind::Marked);
        wxRect bounds = MovingBounds(measure);
        if (selection.size() == 1) {
            Line* line =
                current && current->ObjName == "LINE" ? dynamic_cast<Line*>(current) : nullptr;
            if (line && (handleDrag == 1 || handleDrag == 2)) {
                (handleDrag == 1 ? line->start : line->end) = p;
            } else if (current) {
                current->Move(lastDelta);
            }
            Changed(current);
            if (magnet && IsHexagon(current))
                RunMagnet(p);
        } else {
            for (Shape* s : selection)
                if (s) {
                    s->Move(lastDelta);
                    Changed(s);
                }
        }
        bounds.Union(MovingBounds(measure));
        if (!bounds.IsEmpty()) {
            const wxPoint a(measure.LogicalToDeviceX(bounds.x), measure.LogicalToDeviceY(bounds.y));
            const wxPoint b(measure.LogicalToDeviceX(bounds.GetRight() + 1),
                            measure.LogicalToDeviceY(bounds.GetBottom() + 1));
            // Two pixels more for rounding and anti-aliased edges.
            damage = wxRect(a, b).Inflate(2);
        }
    }
    if (panning && leftDrag) {
        const wxPoint device = event.GetPosition();
        const int dx = device.x - panStart.x, dy = device.y - panStart.y;
        int ux = 1, uy = 1;
        GetScrollPixelsPerUnit(&ux, &uy);
        ux = std::max(ux, 1);
        uy = std::max(uy, 1);
        const wxSize virt = GetVirtualSize(), client = GetClientSize();
        const int mx = static_cast<int>(std::ceil(std::max(0, virt.x - client.x) / double(ux)));
        const int my = static_cast<int>(std::ceil(std::max(0, virt.y - client.y) / double(uy)));
        Scroll(std::min(mx, std::max(0, panViewStart[0] - dx / ux)),
               std::min(my, std::max(0, panViewStart[1] - dy / uy)));
        Refresh(false);
    }
    UpdateCursor();
    lastPoint = p;
    if (!damage.IsEmpty())
        RefreshRect(damage, false);
    else if (dragging || panning || rubberBand) {
        // A guide drawn under the shapes (rubber band, line or arrow being drawn): all of it.
        Refresh();
    }
    event.Skip();
}

wxRect PlexaraCanvas::MovingBounds(wxDC& dc) {
    std::vector<Shape*> moving;
    if (selection.size() == 1)
        moving.push_back(current);
    else
        moving = selection;
    wxRect bounds;
    const DrawContext ctx = ViewContext();
    auto add = [&](Shape* s) {
        if (s)
            bounds.Union(s->GetDrawBounds(dc, ctx));
    };
    for (Shape* s : moving) {
        if (!s)
            continue;
        add(s);
        for (Arrow* a : s->arrows)
            add(a);
        if (s->ObjName == "CLUSTER")
            for (Shape* m : static_cast<Cluster*>(s)->members)
                for (Arrow* a : m->arrows)
                    add(a);
    }
    return bounds;
}

void PlexaraCanvas::Hover(const wxPoint& p) {
    Shape* s = FindShapeAt(p);
    if (!s) {
        if (editingText)
            return;
        UpdateCursor();
        ShowHint("");
        return;
    }
    if (IsOnLinkIcon(s, p)) {
        SetCursor(cursors[11]);
        ShowHint(!s->fileName.empty() ? s->fileName : s->URL);
        return;
    }
    if (IsOnNoteIcon(s, p)) {
        SetCursor(cursors[11]);
        ShowNote(s, wxGetMousePosition());
        return;
    }
    if (s->ObjName != "LINE") {
        SetCursor(cursors[10]);
        ShowHint(s->text);
        return;
    }
    if (const Line* line = dynamic_cast<const Line*>(s)) {
        if (HandleSquare(line->start, 6).Contains(p) || HandleSquare(line->end, 6).Contains(p)) {
            SetCursor(cursors[11]);
            ShowHint("Click and drag to move the end or start of the line");
            return;
        }
    }
    SetCursor(cursors[10]);
    ShowHint("You can Click and drag the start or the end of the line");
}

// The square of side 2 * half centred on an end of a line, where a press grabs that end.
wxRect PlexaraCanvas::HandleSquare(const wxPoint& centre, int half) {
    return wxRect(centre.x - half, centre.y - half, 2 * half, 2 * half);
}

// ---------------------------------------------------------------------------------------------
// Magnet

void PlexaraCanvas::RunMagnet(const wxPoint& p) {
    Hex* h = static_cast<Hex*>(current);
    double theta = std::atan2(p.y - lastPoint.y, p.x - lastPoint.x) * 180.0 / M_PI;
    if (theta < 0)
        theta += 360;
    int side = 0;
    if (h->ObjName == "HEX") {
        side = std::min(static_cast<int>(theta / 60), 5);
        SnapHexagon(h, side, FromDIP(50));
    } else {
        side = (theta < 30 || theta >= 330) ? 0 : static_cast<int>((theta + 30) / 60);
        SnapFlatHexagon(h, side, FromDIP(50));
    }
}

bool PlexaraCanvas::SnapHexagon(Hex* moving, int side, double distance) {
    return SnapToNeighbour(moving, side, distance, "HEX");
}

bool PlexaraCanvas::SnapFlatHexagon(Hex* moving, int side, double distance) {
    return SnapToNeighbour(moving, side, distance, "FLATHEX");
}

bool PlexaraCanvas::SnapToNeighbour(Hex* h, int i, double d, const wxString& kind) {
    if (!h || !h->HasAllVertices() || i < 0 || i > 5)
        return false;
    const wxRect reach = wxRect(h->rect).Inflate(static_cast<int>(d));
    const double e = FromDIP(1);
    const int c = (i + 3) % 6;
    const wxPoint& a1 = h->vertices[i];
    const wxPoint& a2 = h->vertices[(i + 1) % 6];
    Hex* candidate = nullptr;
    for (Shape* s : Shapes()) {
        Hex* q = dynamic_cast<Hex*>(s);
        if (!q || q == h)
            continue;
        // Hexagons of both orientations do not tile: the magnet keeps out of mixed models.
        if (q->ObjName != kind)
            return false;
        if (!q->HasAllVertices() || !reach.Intersects(q->rect))
            continue;
        const double delta = SegmentDistance(a1, a2, q->vertices[c], q->vertices[(c + 1) % 6]);
        if (e < delta && delta < d) {
            candidate = q;
            d = delta;
        }
    }
    if (!candidate)
        return false;
    h->Move(candidate->vertices[c] - h->vertices[(i + 1) % 6]);
    return true;
}

double PlexaraCanvas::SegmentDistance(const wxPoint& a1, const wxPoint& a2, const wxPoint& b1,
                                      const wxPoint& b2) {
    const double d1x = a2.x - a1.x, d1y = a2.y - a1.y;
    const double d2x = b2.x - b1.x, d2y = b2.y - b1.y;
    const double rx = a1.x - b1.x, ry = a1.y - b1.y;
    const double a = d1x * d1x + d1y * d1y, e = d2x * d2x + d2y * d2y;
    const double f = d2x * rx + d2y * ry;
    double s = 0, t = 0;
    if (a > 0 || e > 0) {
        if (a == 0) {
            t = std::clamp(f / e, 0.0, 1.0);
        } else {
            const double c = d1x * rx + d1y * ry;
            if (e == 0) {
                s = std::clamp(-c / a, 0.0, 1.0);
            } else {
                const double b = d1x * d2x + d1y * d2y;
                const double denom = a * e - b * b;
                s = denom != 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
                t = (b * s + f) / e;
                if (t < 0) {
                    t = 0;
                    s = std::clamp(-c / a, 0.0, 1.0);
                } else if (t > 1) {
                    t = 1;
                    s = std::clamp((b - c) / a, 0.0, 1.0);
                }
            }
        }
    }
    const double px = std::round(a1.x + d1x * s), py = std::round(a1.y + d1y * s);
    const double qx = std::round(b1.x + d2x * t), qy = std::round(b1.y + d2y * t);
    return std::hypot(px - qx, py - qy);
}

// ---------------------------------------------------------------------------------------------
// Release

void PlexaraCanvas::OnLeftUp(wxMouseEvent& event) {
    // A drag's edit ends with the release, the drop into a cluster included.
    const std::unique_ptr<EditScope> drag = std::move(dragEdit);
    // The newest state is the model after the edit this release ends; a plain click, which
    // changes nothing, records nothing.
    if (revision != pushedRevision && !IsEditing())
        PushState(Freeze());
    wxPoint p = event.GetPosition();
    DeviceToLogical(p);
    if (panning) {
        dragging = false;
        panning = false;
        ReleaseMouseIfHeld();
    }
    if (dragging) {
        if (mode == ID_LINE) {
            if (event.ShiftDown())
                p = lastPoint;
            ReleaseMouseIfHeld();
            dragging = false;
            rubberBand = false;
            ShowHint("");
            // A click without a drag draws nothing.
            if (p != startPoint)
                Edit([&] { model.AddShape(new Line(startPoint, p, this)); });
            Refresh();
            current = nullptr;
        } else if (IsArrowMode(mode)) {
            ReleaseMouseIfHeld();
            dragging = false;
            rubberBand = false;
            Shape* target = FindShapeAt(p);
            // Arrows join two different shapes or clusters, never lines.
            if (target && current && target != current && Arrow::CanJoin(target) &&
                Arrow::CanJoin(current)) {
                Edit([&] {
                    Arrow* arrow = new Arrow(current, target, ArrowStyleFor(mode));
                    arrow->canvas = this;
                    model.AddArrow(arrow);
                });
            }
            current = nullptr;
            return;
        }
        SetCursor(wxCursor(wxCURSOR_ARROW));
        ReleaseMouseIfHeld();
        handleDrag = 0;
        if (current) {
            if (current->ObjName == "CLUSTER") {
                dragging = false;
                rubberBand = false;
                current = nullptr;
                lastDelta = wxPoint(0, 0);
                return;
            }
            DropCurrent(p);
            dragging = false;
            lastDelta = wxPoint(0, 0);
            current = nullptr;
        }
    } else if (rubberBand) {
        ReleaseMouseIfHeld();
        SelectInRect(wxRect(startPoint, lastPoint));
        startPoint = lastPoint = wxPoint(0, 0);
        current = nullptr;
        rubberBand = false;
        Refresh();
    }
    UpdateCursor();
    event.Skip();
}

void PlexaraCanvas::DropCurrent(const wxPoint& p) {
    Shape* const moved = current;
    if (moved->IsClustered)
        RemoveShapeFromCluster(moved);
    Shape* target = FindShapeAt(p);
    if (!target || target == moved)
        return;
    Cluster* into = nullptr;
    if (target->ObjName == "CLUSTER")
        into = static_cast<Cluster*>(target);
    else if (target->IsClustered)
        into = target->cluster;
    if (into && into != moved->cluster) {
        Edit([&] {
            Cluster* from = moved->cluster;
            AddToCluster(into, moved);
            // The cluster it came from closes up around the members it has left.
            if (from && !from->members.empty())
                ReorganiseCluster(from);
            ReorganiseCluster(into);
        });
    }
    if (editedShape)
        Deselect(editedShape);
    else
        Deselect(nullptr);
    Refresh();
}

// ---------------------------------------------------------------------------------------------
// Rubber band, double click, leaving

void PlexaraCanvas::SelectInRect(const wxRect& r) {
    ClearSelection();
    // A shape is taken when the band holds its footprint (a line's: the box of its two ends).
    // The model's shapes lie all over memory: the next ones are asked for ahead.
    const std::vector<Shape*>& shapes = Shapes();
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (i + 8 < shapes.size() && shapes[i + 8]) {
            __builtin_prefetch(shapes[i + 8]);
            __builtin_prefetch(&shapes[i + 8]->rect);
            selectedObjects.Prefetch(shapes[i + 8]);
        }
        Shape* s = shapes[i];
        if (s && r.Contains(s->Footprint()))
            MarkSelected(s);
    }
    for (Cluster* c : Clusters())
        if (c && r.Contains(c->rect))
            MarkSelected(c);
    Refresh();
    // What was chosen comes to the front, in the order it was chosen: the free shapes in their
    // order, then the clusters, which then come above the shapes.
    model.BringToFront([this](const Shape* s) { return s && IsSelected(s); });
    for (const Cluster* c : Clusters())
        if (c && IsSelected(c))
            clustersBelow = false;
}

void PlexaraCanvas::OnLeftDClick(wxMouseEvent& event) {
    wxPoint p = event.GetPosition();
    DeviceToLogical(p);
    startPoint = p;
    // The press just before this one made the shape `current`, which the hit test skips.
    Shape* const pressed = current;
    current = nullptr;
    Shape* s = FindShapeAt(p);
    current = pressed;
    if (!s)
        return;
    if (IsOnLinkIcon(s, p)) {
        OpenLink(s);
        return;
    }
    if (IsOnNoteIcon(s, p)) {
        SelectLast(s);
        AddNote();
        return;
    }
    EditShapeText(s);
}

void PlexaraCanvas::OnLeaveWindow(wxMouseEvent& event) {
    // What the drag moved so far stays moved, as one step back.
    dragEdit.reset();
    if (dragging) {
        if (mode == ID_LINE)
            ShowHint("");
        dragging = false;
        ReleaseMouseIfHeld();
        current = nullptr;
        handleDrag = 0;
    }
    if (rubberBand) {
        rubberBand = false;
        ReleaseMouseIfHeld();
    }
    event.Skip();
}

void PlexaraCanvas::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // Another window took the mouse: whatever was being dragged is abandoned.
    dragEdit.reset();
    dragging = false;
    rubberBand = false;
    panning = false;
    current = nullptr;
    handleDrag = 0;
    Refresh();
}
