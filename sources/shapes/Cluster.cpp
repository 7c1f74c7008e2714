/*
 * Keeps a titled frame that owns its member shapes. Copying clones each member and points it at
 * the new cluster, while the destructor and DeleteMember delete members, using each member's
 * destroyed flag so none is freed twice. Collapse hides the members and shrinks the frame,
 * recording how far it shrank so that Expand can restore it. Drawing paints the body, then the
 * visible members, then the title. Save writes each member as a Shape child element, and Load
 * drops the current members before reading them back.
 */
#include "shapes/Cluster.h"

#include "canvas/ModelFile.h"
#include "canvas/PlexaraCanvas.h"
#include "shapes/Circle.h"
#include "shapes/Hex.h"
#include "shapes/Line.h"
#include "shapes/ShapeXml.h"

#include <wx/xml/xml.h>

#include <algorithm>
#include <cstdlib>

using namespace ShapeXml;

namespace {

// The logical area a DC shows, or an empty rectangle when the DC cannot tell.
wxRect VisibleArea(wxDC& dc) {
    const wxSize size = dc.GetSize();
    // With no size to convert, an empty rectangle tells Draw to draw every member rather than
    // none.
    if (size.x <= 0 || size.y <= 0)
        return wxRect();
    // Device corners (0,0) and (width,height) are mapped to logical coordinates.
    return wxRect(wxPoint(dc.DeviceToLogicalX(0), dc.DeviceToLogicalY(0)),
                  wxPoint(dc.DeviceToLogicalX(size.x), dc.DeviceToLogicalY(size.y)));
}

}  // namespace

Cluster::Cluster(const wxPoint& pos, int s) : Shape(pos, s, nullptr) {
    members.clear();
    IsExpanded = true;
    ObjName = "CLUSTER";
    text.clear();
    font = wxSWISS_FONT->Bold();
}

Cluster::Cluster(const Cluster& other)
    : Shape(other),
      IsExpanded(other.IsExpanded),
      shrinkLeft(other.shrinkLeft),
      shrinkTop(other.shrinkTop),
      shrinkWidth(other.shrinkWidth),
      shrinkHeight(other.shrinkHeight) {
    // Each member is cloned rather than shared and reparented to this cluster, so the two clusters
    // never delete the same shape.
    for (const Shape* m : other.members) {
        Shape* copy = m->Clone();
        copy->cluster = this;
        members.push_back(copy);
    }
}

Cluster::~Cluster() {
    // One at a time: a member's arrows leave the lists of the members not yet deleted.
    for (Shape* m : members) {
        if (!m->destroyed) {
            m->destroyed = true;
            delete m;
        }
    }
    members.clear();
}

Shape* Cluster::Clone() const {
    Cluster* copy = new Cluster(*this);
    // The copy starts with no arrows of its own.
    copy->arrows.clear();
    return copy;
}

void Cluster::DeleteMember(Shape* s) {
    // A null or already destroyed shape clears the whole cluster, deleting every member still
    // alive; Load relies on this to drop the old members.
    if (!s || s->destroyed) {
        for (Shape* m : members) {
            if (!m->destroyed) {
                m->destroyed = true;
                delete m;
            }
        }
        members.clear();
        return;
    }
    auto it = std::find(members.begin(), members.end(), s);
    if (it == members.end())
        return;
    members.erase(it);
    s->destroyed = true;
    delete s;
}

Shape* Cluster::HitTest(const wxPoint& p) {
    if (!Contains(p))
        return nullptr;
    // The first member in list order that contains p wins, ahead of the cluster itself.
    for (Shape* m : members)
        if (m && m->Contains(p))
            return m;
    return this;
}

void Cluster::Collapse() {
    for (Shape* m : members)
        m->IsVisible = false;
    const wxRect before = rect;
    // A negative Inflate moves each edge inward by 100, but a side shorter than 200 shrinks to
    // zero at its centre, so the shrink is measured: a 300-wide frame gives shrinkLeft 100 and
    // shrinkWidth 200, a 150-wide one 75 and 150.
    rect.Inflate(-100, -100);
    shrinkLeft = rect.x - before.x;
    shrinkTop = rect.y - before.y;
    shrinkWidth = before.width - rect.width;
    shrinkHeight = before.height - rect.height;
    RerouteArrows();
    IsExpanded = false;
}

void Cluster::Expand() {
    for (Shape* m : members)
        m->IsVisible = true;
    rect = wxRect(rect.x - shrinkLeft, rect.y - shrinkTop, rect.width + shrinkWidth,
                  rect.height + shrinkHeight);
    shrinkLeft = shrinkTop = 100;
    shrinkWidth = shrinkHeight = 200;
    RerouteArrows();
    IsExpanded = true;
}

void Cluster::SetDefaults() {
    arrows.clear();
    if (canvas) {
        // With a canvas, colours and sizes follow the canvas defaults; without one, fixed
        // fallbacks are used.
        fillColor = canvas->defaultClusterColour;
        textColor = canvas->defaultTextColour;
        fontsize = canvas->clusterFontSize;
        numberfontsize = canvas->defaultNumberFontSize;
    } else {
        fillColor = wxColour(147, 112, 219, wxALPHA_OPAQUE);
        textColor = wxColour(0, 0, 255);
        fontsize = 16;
        numberfontsize = 12;
    }
}

wxRegion Cluster::GetRegion() const {
    // Style 4 is an ellipse, approximated by a polygon; every other style, the rounded one
    // included, hits as its plain rectangle.
    if (style == 4) {
        const std::vector<wxPoint> points = EllipsePolygon(rect);
        return wxRegion(points.size(), points.data(), wxODDEVEN_RULE);
    }
    return wxRegion(rect);
}

void Cluster::ComputeTextRect() {
    const wxSize ts = CachedTextSize(fontsize);
    const int m = FromDIP(5);
    // When expanded, the title sits half a text height below the top; when collapsed, it is
    // centred: a frame at y 0, 40 high, with 20-high text puts it at y 10.
    if (IsExpanded)
        textRect = wxRect(rect.x + m, rect.y + ts.y / 2, rect.width - m, ts.y + m);
    else
        textRect =
            wxRect(rect.x + m, rect.y + rect.height / 2 - ts.y / 2, rect.width - m, ts.y + m);
}

void Cluster::DrawText(wxDC& dc) {
    SetFontPointSize(fontsize);
    dc.SetFont(font);
    dc.SetPen(wxPen(textColor, 1));
    dc.SetTextForeground(textColor);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    ComputeTextRect();
    DrawWrappedLabel(dc);
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

void Cluster::Draw(wxDC& dc, wxGraphicsContext* gc) {
    if (!IsVisible || !gc)
        return;
    gc->SetBrush(FillBrush(gc));
    gc->SetPen(OutlinePen(gc));
    // Style 3 is a rectangle, 2 a rounded one of radius 40, and 4 an ellipse; any other style
    // draws no body but still draws the members and the title.
    if (style == 3)
        gc->DrawRectangle(rect.x, rect.y, rect.width, rect.height);
    else if (style == 2)
        gc->DrawRoundedRectangle(rect.x, rect.y, rect.width, rect.height, 40.0);
    else if (style == 4)
        gc->DrawEllipse(rect.x, rect.y, rect.width, rect.height);
    // Members wholly outside the visible area are skipped, as the canvas skips free shapes.
    const wxRect visible = VisibleArea(dc);
    for (Shape* m : members) {
        // Only members flagged as clustered and visible are drawn; a collapsed cluster's members
        // are hidden, so it shows only its body and title.
        if (!m->IsClustered || !m->IsVisible)
            continue;
        if (visible.IsEmpty() || m->GetDrawBounds(dc).Intersects(visible))
            m->Draw(dc, gc);
    }
    DrawText(dc);
}

wxRect Cluster::GetDrawBounds(wxDC& dc) {
    if (!IsVisible)
        return wxRect();
    // Outline (the selection pen is 2 wide) and title; the title may overflow the frame.
    wxRect bounds = DecorationBounds(dc).Union(wxRect(rect).Inflate(2 + AntiAliasMargin(dc)));
    for (Shape* m : members)
        if (m->IsClustered && m->IsVisible)
            bounds.Union(m->GetDrawBounds(dc));
    return bounds;
}

void Cluster::Print(wxDC& dc) {
    if (!canvas)
        return;
    dc.SetBrush(wxBrush(fillColor, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    if (style == 3)
        dc.DrawRectangle(rect);
    else if (style == 2)
        dc.DrawRoundedRectangle(rect, 40.0);
    else if (style == 4)
        dc.DrawEllipse(rect);
    for (Shape* m : members)
        if (m->IsVisible)
            m->Print(dc);
    if (!text.empty())
        PrintText(dc);
}

void Cluster::Move(const wxPoint& delta) {
    rect.x += delta.x;
    rect.y += delta.y;
    // Members move by the same delta, keeping their place inside the frame.
    for (Shape* m : members)
        m->Move(delta);
    RerouteArrows();
}

// ---------------------------------------------------------------------------------------------
// Model file

void Cluster::Save(wxXmlNode* node) const {
    Shape::Save(node);
    node->AddAttribute(wxS("IsExpanded"), IntText(IsExpanded));
    // Kept in member order; appending after the last child is quick where AddChild walks the list.
    wxXmlNode* last = nullptr;
    for (const Shape* m : members) {
        if (!m)
            continue;
        wxXmlNode* child = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("Shape"));
        m->Save(child);
        node->InsertChildAfter(child, last);
        last = child;
    }
}

void Cluster::Load(wxXmlNode* node) {
    Shape::Load(node);
    // A file without IsExpanded loads the cluster collapsed.
    IsExpanded = ReadInt(node, wxS("IsExpanded"), 0) != 0;
    DeleteMember(nullptr);
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != wxS("Shape"))
            continue;
        // Each member is read as what it is; kinds this program does not know are left out.
        std::unique_ptr<Shape> m = ReadShapeElement(child, canvas);
        if (!m)
            continue;
        // Each member takes this cluster's canvas and owner, and is flagged as clustered so that
        // Draw includes it.
        m->canvas = canvas;
        m->cluster = this;
        m->IsClustered = true;
        members.push_back(m.release());
    }
}
