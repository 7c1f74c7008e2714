#include "model/Cluster.h"

#include "model/Circle.h"
#include "model/Defaults.h"
#include "model/DrawContext.h"
#include "model/Hex.h"
#include "model/Line.h"
#include "model/ModelElements.h"
#include "model/ShapeHost.h"
#include "model/ShapeXml.h"

#include <wx/xml/xml.h>

#include <algorithm>
#include <cstdlib>

using namespace ShapeXml;

namespace {

// The logical area a DC shows, or an empty rectangle when the DC cannot tell.
wxRect VisibleArea(wxDC& dc) {
    const wxSize size = dc.GetSize();
    if (size.x <= 0 || size.y <= 0)
        return wxRect();
    return wxRect(wxPoint(dc.DeviceToLogicalX(0), dc.DeviceToLogicalY(0)),
                  wxPoint(dc.DeviceToLogicalX(size.x), dc.DeviceToLogicalY(size.y)));
}

// Collapsing takes this much from every side of the frame...
constexpr int kCollapseShrink = 100;
// ...but leaves at least this much of it (or all of a smaller frame), so that a collapsed
// cluster can still be seen, clicked, expanded and joined by arrows.
constexpr int kMinCollapsedExtent = 40;

// What collapsing takes from one axis of a frame `extent` long: in all, and before its start.
void CollapseAxis(int extent, int* before, int* total) {
    const int keep = std::max(extent - 2 * kCollapseShrink, std::min(extent, kMinCollapsedExtent));
    *total = std::max(0, extent - keep);
    *before = *total / 2;
}

}  // namespace

Cluster::Cluster(const wxPoint& pos, int s) : Shape(pos, s, nullptr) {
    members.clear();
    IsExpanded = true;
    ObjName = "CLUSTER";
    text.clear();
    font = SwissFont().Bold();
}

Cluster::Cluster(const Cluster& other)
    : Shape(other),
      IsExpanded(other.IsExpanded),
      shrinkLeft(other.shrinkLeft),
      shrinkTop(other.shrinkTop),
      shrinkWidth(other.shrinkWidth),
      shrinkHeight(other.shrinkHeight) {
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
    copy->arrows.clear();
    return copy;
}

void Cluster::DeleteMember(Shape* s) {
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
    for (Shape* m : members)
        if (m && m->Contains(p))
            return m;
    return this;
}

void Cluster::Collapse() {
    for (Shape* m : members)
        m->IsVisible = false;
    ShrinkFrame();
    RerouteArrows();
    IsExpanded = false;
}

void Cluster::ShrinkFrame() {
    CollapseAxis(rect.width, &shrinkLeft, &shrinkWidth);
    CollapseAxis(rect.height, &shrinkTop, &shrinkHeight);
    rect = wxRect(rect.x + shrinkLeft, rect.y + shrinkTop, rect.width - shrinkWidth,
                  rect.height - shrinkHeight);
}

void Cluster::Expand() {
    for (Shape* m : members)
        m->IsVisible = true;
    rect = wxRect(rect.x - shrinkLeft, rect.y - shrinkTop, rect.width + shrinkWidth,
                  rect.height + shrinkHeight);
    ResetShrink();
    // A frame read from an older file, which did not keep what the collapse took, may come back
    // too small for its members: it grows to hold them again.
    const wxRect box = MembersBox();
    if (!box.IsEmpty() && !rect.Contains(box))
        rect.Union(wxRect(box).Inflate(MemberMargin()));
    RerouteArrows();
    IsExpanded = true;
}

void Cluster::ResetShrink() {
    shrinkLeft = shrinkTop = kCollapseShrink;
    shrinkWidth = shrinkHeight = 2 * kCollapseShrink;
}

wxRect Cluster::MembersBox() const {
    wxRect box;
    for (const Shape* m : members)
        if (m)
            box = box.IsEmpty() ? m->Footprint() : box.Union(m->Footprint());
    return box;
}

int Cluster::MemberMargin() const {
    // An ellipse's box must reach further beyond the members for the ellipse itself to hold them.
    return style == 4 ? 100 : 60;
}

void Cluster::SetDefaults() {
    arrows.clear();
    if (canvas) {
        fillColor = canvas->NewObjects().clusterFill;
        textColor = canvas->NewObjects().text;
        fontsize = canvas->NewObjects().clusterFontSize;
        numberfontsize = canvas->NewObjects().numberFontSize;
    } else {
        fillColor = Defaults::ClusterFill();
        textColor = Defaults::ClusterTextOffCanvas();
        fontsize = Defaults::kClusterFontSize;
        numberfontsize = Defaults::kNumberFontSize;
    }
}

wxRegion Cluster::GetRegion() const {
    if (style == 4) {
        const std::vector<wxPoint> points = EllipsePolygon(rect);
        return wxRegion(points.size(), points.data(), wxODDEVEN_RULE);
    }
    return wxRegion(rect);
}

bool Cluster::OutlineContains(const wxPoint& pt) const {
    return style == 4 ? PolygonRegionContains(EllipsePolygon(rect), pt) : rect.Contains(pt);
}

void Cluster::ComputeTextRect(double) {
    const wxSize ts = CachedTextSize(fontsize);
    const int m = FromDIP(5);
    if (IsExpanded)
        textRect = wxRect(rect.x + m, rect.y + ts.y / 2, rect.width - m, ts.y + m);
    else
        textRect =
            wxRect(rect.x + m, rect.y + rect.height / 2 - ts.y / 2, rect.width - m, ts.y + m);
}

void Cluster::DrawText(wxDC& dc, const DrawContext& ctx) {
    SetFontPointSize(fontsize);
    dc.SetFont(font);
    dc.SetPen(wxPen(textColor, 1));
    dc.SetTextForeground(textColor);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    ComputeTextRect(ctx.zoom);
    DrawWrappedLabel(dc, ctx.zoom);
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

void Cluster::Draw(wxDC& dc, wxGraphicsContext* gc, const DrawContext& ctx) {
    if (!IsVisible || !gc)
        return;
    gc->SetBrush(FillBrush(gc, ctx));
    gc->SetPen(OutlinePen(gc, ctx));
    if (style == 3)
        gc->DrawRectangle(rect.x, rect.y, rect.width, rect.height);
    else if (style == 2)
        gc->DrawRoundedRectangle(rect.x, rect.y, rect.width, rect.height, 40.0);
    else if (style == 4)
        gc->DrawEllipse(rect.x, rect.y, rect.width, rect.height);
    // Members wholly outside the visible area are skipped, as the canvas skips free shapes.
    const wxRect visible = VisibleArea(dc);
    for (Shape* m : members) {
        if (!m->IsClustered || !m->IsVisible)
            continue;
        if (visible.IsEmpty() || m->GetDrawBounds(dc, ctx).Intersects(visible))
            m->Draw(dc, gc, ctx);
    }
    DrawText(dc, ctx);
}

wxRect Cluster::GetDrawBounds(wxDC& dc, const DrawContext& ctx) {
    if (!IsVisible)
        return wxRect();
    // Outline (the selection pen is 2 wide) and title; the title may overflow the frame.
    wxRect bounds = DecorationBounds(dc, ctx).Union(wxRect(rect).Inflate(2 + AntiAliasMargin(dc)));
    for (Shape* m : members)
        if (m->IsClustered && m->IsVisible)
            bounds.Union(m->GetDrawBounds(dc, ctx));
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
    for (Shape* m : members)
        m->Move(delta);
    RerouteArrows();
}

// ---------------------------------------------------------------------------------------------
// Model file

void Cluster::Save(wxXmlNode* node) const {
    Shape::Save(node);
    node->AddAttribute(wxS("IsExpanded"), IntText(IsExpanded));
    // What the collapse took, so that expanding after reading gives back exactly the frame.
    if (!IsExpanded) {
        node->AddAttribute(wxS("shrinkLeft"), IntText(shrinkLeft));
        node->AddAttribute(wxS("shrinkTop"), IntText(shrinkTop));
        node->AddAttribute(wxS("shrinkWidth"), IntText(shrinkWidth));
        node->AddAttribute(wxS("shrinkHeight"), IntText(shrinkHeight));
    }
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
    // A cluster that cannot be seen could never be reached again, nor could its members.
    if (!FindAttribute(node, wxS("IsVisible")))
        IsVisible = true;
    IsExpanded = ReadInt(node, wxS("IsExpanded"), 0) != 0;
    ResetShrink();
    if (!IsExpanded) {
        // Files without these amounts read as the usual collapse of 100 from every side.
        shrinkWidth = ReadInt(node, wxS("shrinkWidth"), shrinkWidth, 0, kMaxExtent);
        shrinkHeight = ReadInt(node, wxS("shrinkHeight"), shrinkHeight, 0, kMaxExtent);
        shrinkLeft = ReadInt(node, wxS("shrinkLeft"), shrinkLeft, 0, shrinkWidth);
        shrinkTop = ReadInt(node, wxS("shrinkTop"), shrinkTop, 0, shrinkHeight);
    }
    DeleteMember(nullptr);
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != wxS("Shape"))
            continue;
        // Each member is read as what it is; kinds this program does not know are left out.
        std::unique_ptr<Shape> m = ReadShapeElement(child, canvas);
        if (!m)
            continue;
        m->canvas = canvas;
        m->cluster = this;
        m->IsClustered = true;
        // Members are shown exactly while their cluster is expanded.
        m->IsVisible = IsExpanded;
        members.push_back(m.release());
    }
    // Older files kept a small cluster collapsed to nothing at all, which can be neither seen
    // nor expanded, and a damaged file may give an open one no size: either gets a frame around
    // its members again, collapsed as usual when it was.
    if (rect.width <= 0 || rect.height <= 0) {
        const wxRect box = MembersBox();
        rect = box.IsEmpty() ? wxRect(rect.GetPosition(), wxSize(0, 0)) : box;
        rect.Inflate(MemberMargin());
        if (!IsExpanded)
            ShrinkFrame();
    }
}
