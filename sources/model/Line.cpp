/*
 * Draws, hit-tests, prints and stores a free straight segment, with an optional label centred on
 * its midpoint and turned to run along it. Label sizes come from LabelMetrics, which keeps the
 * graphics context's measure until the text, point size, scale or per-character mode changes. Draw
 * fills that cache, and GetDrawBounds reads it; before the first draw, GetDrawBounds falls back to
 * the DC's measure plus slack. Draw turns the label with UprightAngle, while Print works out its
 * own angle from the reversed direction.
 */
#include "model/Line.h"

#include "model/Defaults.h"
#include "model/DrawContext.h"
#include "model/ShapeHost.h"
#include "model/ShapeXml.h"

#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace ShapeXml;

namespace {

const double kPi = 3.141592653589793;

}  // namespace

// Adding pi may leave the angle above pi, which rotates the same as subtracting 2pi. For example,
// (dx, dy) = (-1, 0) gives atan2 = pi, turned to 2pi, so the text reads left to right.
double UprightAngle(double dx, double dy) {
    double angle = std::atan2(dy, dx);
    if (angle > kPi / 2 || angle < -kPi / 2)
        angle += kPi;
    return angle;
}

// Only the horizontal scale is returned; the vertical one is read and dropped.
double DcScale(wxDC& dc) {
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    return sx;
}

// Two units plus one device pixel in logical units, rounded up. A scale of 0.5 gives 2 + 2 = 4, a
// scale of 2 gives 2 + 1 = 3, and a non-positive scale gives 3.
int AntiAliasMargin(wxDC& dc) {
    const double s = DcScale(dc);
    return 2 + (s > 0 ? static_cast<int>(std::ceil(1.0 / s)) : 1);
}

// Only a whole-label measure (perChar false) at the same point size and scale counts as a hit,
// with no slack. Otherwise the DC's extent may differ from the graphics context's, so the text
// height is allowed as slack.
wxRealPoint LabelMetrics::SizeForBounds(wxDC& dc, const wxString& t, const wxFont& font, double s,
                                        double* slack) const {
    *slack = 0;
    if (Matches(t, font.GetPointSize(), s, false))
        return wxRealPoint(width, height);
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(t, &tw, &th, nullptr, nullptr, &font);
    *slack = th;
    return wxRealPoint(tw, th);
}

// Per character, widths add up and the height is the tallest character's. Cached fields are reset
// first, so a previous per-character measure leaves nothing behind.
void LabelMetrics::Measure(wxGraphicsContext* gc, const wxString& t, int size, double s,
                           bool perChar) {
    if (Matches(t, size, s, perChar))
        return;
    text = t;
    pointSize = size;
    scale = s;
    perCharacter = perChar;
    charWidths.clear();
    charHeights.clear();
    width = height = 0;
    if (perChar) {
        for (wxUniChar ch : t) {
            double w = 0, h = 0;
            gc->GetTextExtent(wxString(ch), &w, &h);
            charWidths.push_back(w);
            charHeights.push_back(h);
            width += w;
            height = std::max(height, h);
        }
    } else {
        gc->GetTextExtent(t, &width, &height);
    }
}

// ---------------------------------------------------------------------------------------------

Line::Line(const wxPoint& s, const wxPoint& e, ShapeHost* c)
    : Shape(wxPoint(0, 0), 0, c), start(s), end(e) {
    IsVisible = true;
    ObjName = "LINE";
    font = SwissFont();
    font.SetPointSize(12);
    text.clear();
    // Without a host, the width and colour come from the built-in defaults instead of the canvas's
    // current choices.
    if (canvas) {
        lineWidth = canvas->NewLineWidth();
        fillColor = canvas->NewLineColour();
    } else {
        lineWidth = Defaults::kLineWidth;
        fillColor = Defaults::Line();
    }
}

// The copy keeps every field but starts with no arrows attached.
Shape* Line::Clone() const {
    Line* copy = new Line(*this);
    copy->arrows.clear();
    return copy;
}

const wxRect* Line::GetBoundingRect() {
    return nullptr;
}

wxRegion Line::GetRegion() const {
    return wxRegion();
}

// Projects pt onto the segment, clamping to the ends, and hits within 5 units. A zero-length line
// is never hit. For example, (0,0)-(10,0) with pt (20,3) gives t = 2 clamped to 1, and a distance
// of about 10.4, so it misses.
bool Line::Contains(const wxPoint& pt) const {
    const double dx = end.x - start.x, dy = end.y - start.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0)
        return false;
    const double t = std::clamp(((pt.x - start.x) * dx + (pt.y - start.y) * dy) / len2, 0.0, 1.0);
    return std::hypot(pt.x - (start.x + t * dx), pt.y - (start.y + t * dy)) <= 5.0;
}

// The rect is FromDIP(200) wider than the text and sits just above the midpoint.
void Line::ComputeTextRect(double zoom) {
    const wxSize ts = CachedTextSize(static_cast<int>(12 * zoom));
    const int a = ts.x + FromDIP(200);
    const int mx = static_cast<int>((start.x + end.x) / 2.0);
    const int my = static_cast<int>((start.y + end.y) / 2.0);
    textRect = wxRect(mx - a / 2, my - ts.y, a, ts.y);
}

// Width 2 gives 4, below 5, so the grip is 6; width 4 gives 8.
int Line::GripSize() const {
    return 2 * lineWidth < 5 ? 6 : 2 * lineWidth;
}

wxRect Line::Extent() const {
    return wxRect(start, end);
}

void Line::Draw(wxDC& dc, wxGraphicsContext* gc, const DrawContext& ctx) {
    if (!IsVisible || !gc)
        return;
    const bool selected = ctx.IsSelected(this);
    // A selected line is stroked red instead of its colour, and gets grips on both ends.
    if (selected) {
        gc->SetBrush(*wxTRANSPARENT_BRUSH);
        gc->SetPen(wxPen(wxColour(255, 0, 0), lineWidth, wxPENSTYLE_SOLID));
    } else {
        gc->SetPen(wxPen(fillColor, lineWidth, wxPENSTYLE_SOLID));
    }
    gc->StrokeLine(start.x, start.y, end.x, end.y);
    if (selected) {
        gc->SetBrush(*wxWHITE_BRUSH);
        gc->SetPen(wxPen(*wxBLACK, 2, wxPENSTYLE_SOLID));
        const int s = GripSize(), h = s / 2;
        gc->DrawRectangle(start.x - h, start.y - h, s, s);
        gc->DrawRectangle(end.x - h, end.y - h, s, s);
    }
    if (!text.empty()) {
        gc->SetFont(font, fillColor);
        labelMetrics.Measure(gc, text, font.GetPointSize(), DcScale(dc), false);
        const double w = labelMetrics.width, h = labelMetrics.height;
        gc->PushState();
        gc->Translate((start.x + end.x) * 0.5, (start.y + end.y) * 0.5);
        gc->Rotate(UprightAngle(end.x - start.x, end.y - start.y));
        // The label is centred on the midpoint in the rotated frame and lifted 20 units off the
        // line.
        gc->DrawText(text, -w / 2, -h / 2 - 20);
        gc->PopState();
    }
    // Clears the pen and brush so the next shape drawn does not inherit them.
    gc->SetPen(wxNullGraphicsPen);
    gc->SetBrush(wxNullGraphicsBrush);
}

wxRect Line::GetDrawBounds(wxDC& dc, const DrawContext& ctx) {
    if (!IsVisible)
        return wxRect();
    const int aa = AntiAliasMargin(dc);
    // Round caps reach half the pen width beyond the ends.
    wxRect bounds = Extent().Inflate(lineWidth / 2 + aa);
    if (ctx.IsSelected(this))
        bounds.Inflate(std::max(0, GripSize() / 2 + 1 + aa - (lineWidth / 2 + aa)));
    if (!text.empty()) {
        double slack = 0;
        const wxRealPoint size = labelMetrics.SizeForBounds(dc, text, font, DcScale(dc), &slack);
        const double w = size.x, h = size.y;
        // Radius of a circle around the midpoint that holds the offset label at any angle. For w
        // 40 and h 10, hypot(20, 25) is about 32.02, so r = 33 + slack + aa.
        const int r = static_cast<int>(std::ceil(std::hypot(w / 2, h / 2 + 20) + slack)) + aa;
        const wxPoint mid((start.x + end.x) / 2, (start.y + end.y) / 2);
        bounds.Union(wxRect(mid.x - r - 1, mid.y - r - 1, 2 * r + 3, 2 * r + 3));
    }
    return bounds;
}

void Line::Print(wxDC& dc) {
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(fillColor, lineWidth, wxPENSTYLE_SOLID));
    dc.DrawLine(start, end);
    if (text.empty())
        return;
    // The angle is folded into [-pi/2, pi/2] by hand. The x and y computed below place the rotated
    // text's corner so that its centre falls near the midpoint, shifted 20 up; DrawRotatedText
    // takes degrees.
    const double a = std::atan2(start.y - end.y, start.x - end.x);
    const double d = (a >= -kPi / 2 && a <= kPi / 2) ? a : a + kPi;
    const int mx = (end.x + start.x) / 2, my = (end.y + start.y) / 2;
    dc.SetFont(font);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    const int x = static_cast<int>(h / 2.0 * std::sin(d) - w / 2.0 * std::cos(d) + mx);
    const int y = static_cast<int>(my + w / 2.0 * std::sin(d) + h / 2.0 * std::cos(d)) - 20;
    dc.DrawRotatedText(text, x, y, -d * 180 / kPi);
}

void Line::Move(const wxPoint& delta) {
    start += delta;
    end += delta;
}

void Line::Save(wxXmlNode* node) const {
    node->AddAttribute("ObjName", "LINE");
    node->AddAttribute("style", wxString::Format("%d", style));
    node->AddAttribute("startX", wxString::Format("%d", start.x));
    node->AddAttribute("startY", wxString::Format("%d", start.y));
    node->AddAttribute("endX", wxString::Format("%d", end.x));
    node->AddAttribute("endY", wxString::Format("%d", end.y));
    node->AddAttribute("lineWidth", wxString::Format("%d", lineWidth));
    node->AddAttribute("fillColor", fillColor.GetAsString(wxC2S_HTML_SYNTAX));
    node->AddAttribute("text", text);
}

void Line::Load(wxXmlNode* node) {
    ObjName = "LINE";
    IsVisible = true;
    start = wxPoint(ReadCoordinate(node, wxS("startX")), ReadCoordinate(node, wxS("startY")));
    end = wxPoint(ReadCoordinate(node, wxS("endX")), ReadCoordinate(node, wxS("endY")));
    lineWidth = ReadInt(node, wxS("lineWidth"), 1, 0, kMaxPenWidth);
    const wxString* colour = FindAttribute(node, wxS("fillColor"));
    // A missing attribute is parsed as black.
    fillColor = ParseColour(colour ? *colour : wxString("#000000"));
    // A colour that cannot be read draws black, as a line without one.
    if (!fillColor.IsOk())
        fillColor = *wxBLACK;
    text = ReadText(node, wxS("text"));
}
