/*
 * Routes, draws, prints, hit-tests and saves arrows that join two shapes which are not lines or
 * arrows, and finds the shape a saved arrow end stands for. An arrow holds pointers to its tail
 * and head shapes and adds itself to each end's arrows list, which its destructor clears again.
 * Reroute recomputes the route (ComputeStairs for style 2, ComputePoints otherwise), and
 * CheckPoints then sets dangling, which keeps the arrow out of drawing, printing, hit testing and
 * bounds. Drawing, bounds and printing share ControlPoint, ArrowHead and a curved label layout
 * cached on ends, style, text and scale. Save writes the centres of the end shapes, and
 * ArrowEndIndex maps such points back to shapes, first by exact centre and then through a grid of
 * boxes.
 */
#include "model/Arrow.h"

#include "model/Cluster.h"
#include "model/Defaults.h"
#include "model/DrawContext.h"
#include "model/ShapeXml.h"

#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const double kPi = 3.141592653589793;

// Integer centre, rounded down for odd sizes: x = 10 and width = 5 give 12.
wxPoint Centre(const wxRect& r) {
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

// Quadratic Bézier point at t from a through control k to b: t = 0 gives a, t = 1 gives b, and t =
// 0.5 gives a/4 + k/2 + b/4, the anchor that ComputeTextRect uses for curved labels.
wxPoint2DDouble Bezier(const wxPoint& a, const wxPoint2DDouble& k, const wxPoint& b, double t) {
    const double u = 1 - t;
    return wxPoint2DDouble(u * u * a.x + 2 * u * t * k.m_x + t * t * b.x,
                           u * u * a.y + 2 * u * t * k.m_y + t * t * b.y);
}

// Distance from p to the segment a-b: the projection parameter is clamped to [0, 1] so the nearest
// point stays on the piece, and a zero-length piece measures to a. Example: a (0,0), b (10,0), p
// (15,3) gives t 1.5, clamped to 1, so the distance is hypot(5,3), about 5.83.
double DistanceToPiece(const wxPoint& p, const wxPoint2DDouble& a, const wxPoint2DDouble& b) {
    const double dx = b.m_x - a.m_x, dy = b.m_y - a.m_y;
    const double len2 = dx * dx + dy * dy;
    double t = 0;
    if (len2 > 0)
        t = std::clamp(((p.x - a.m_x) * dx + (p.y - a.m_y) * dy) / len2, 0.0, 1.0);
    return std::hypot(p.x - (a.m_x + t * dx), p.y - (a.m_y + t * dy));
}

// The curve sampled in `n` equal steps of t, with the length of the polyline up to each sample.
void SampleCurve(const wxPoint& a, const wxPoint2DDouble& k, const wxPoint& b, int n,
                 std::vector<wxPoint2DDouble>& pts, std::vector<double>& len) {
    // Every sample starts as a, so pts[0] is a and len[0] is 0. len.back() ends as the whole
    // polyline length, which the label code centres on.
    pts.assign(n + 1, wxPoint2DDouble(a.x, a.y));
    len.assign(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        pts[i] = Bezier(a, k, b, static_cast<double>(i) / n);
        len[i] = len[i - 1] + std::hypot(pts[i].m_x - pts[i - 1].m_x, pts[i].m_y - pts[i - 1].m_y);
    }
}

// Inclusive bounding box, so both end pixels count: (0,0) and (3,5) give a 4 by 6 box. The list
// must not be empty, since its first point is read.
wxRect BoxOf(std::initializer_list<wxPoint> points) {
    int minX = points.begin()->x, maxX = minX, minY = points.begin()->y, maxY = minY;
    for (const wxPoint& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return wxRect(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

// Casts toward zero, so -0.5 becomes 0 and not -1.
wxPoint Truncated(const wxPoint2DDouble& p) {
    return wxPoint(static_cast<int>(p.m_x), static_cast<int>(p.m_y));
}

}  // namespace

// Style 2 is routed as stairs and every other style through ComputePoints. Either way the arrow
// ends up in both ends' arrows lists.
Arrow::Arrow(Shape* tail, Shape* head, int s) : Shape(wxPoint(0, 0), 0, nullptr) {
    style = s;
    IsVisible = true;
    dangling = false;
    ObjName = "ARROW";
    font = SwissFont();
    font.SetPointSize(12);
    text.clear();
    if (!CanJoin(tail) || !CanJoin(head)) {
        // Never attached, so that no object keeps a pointer to an arrow it cannot carry.
        dangling = true;
        return;
    }
    tailShape = tail;
    headShape = head;
    if (style == 2)
        ComputeStairs();
    else
        ComputePoints();
    // Runs after routing because it tests the end points the route just set.
    CheckPoints();
}

Arrow::~Arrow() {
    // Removes every copy of this arrow from each end's list, so that no shape keeps a pointer to a
    // deleted arrow.
    for (Shape* end : {tailShape, headShape}) {
        if (!end)
            continue;
        auto& list = end->arrows;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

bool Arrow::CanJoin(const Shape* s) {
    // Compared with wide strings made once, not converted from narrow literals at each call.
    static const wxString line("LINE"), arrow("ARROW");
    // A null pointer, a line or another arrow can never be an end.
    return s && s->ObjName != line && s->ObjName != arrow;
}

// ---------------------------------------------------------------------------------------------
// Routing

wxPoint Arrow::Crossing(const Shape* s, const wxPoint& from, const wxPoint& to,
                        const wxPoint& fallback) {
    // Where the segment from-to meets the border of s; when IntersectBorder finds no crossing, the
    // fallback, usually the shape's centre.
    wxPoint pt;
    if (s->IntersectBorder(Segment(from.x, from.y, to.x, to.y), &pt))
        return pt;
    return fallback;
}

// With a live head, this is where the line from the head's centre toward the tail point crosses
// the head's border. Failing that, it tries the line toward the bottom-right corner of the arrow's
// rect, and then falls back to the centre. A missing or destroyed head keeps the stored headPt.
wxPoint Arrow::FindHeadPt() {
    if (!headShape || headShape->destroyed)
        return headPt;
    const wxPoint k = Centre(headShape->rect);
    wxPoint pt;
    if (!headShape->IntersectBorder(Segment(k.x, k.y, tailPt.x, tailPt.y), &pt))
        pt = Crossing(headShape, k, wxPoint(rect.x + rect.width - 1, rect.y + rect.height - 1), k);
    return pt;
}

// Mirrors FindHeadPt for the tail, with the top-left corner of the arrow's rect as the second
// direction tried.
wxPoint Arrow::FindTailPt() {
    if (!tailShape || tailShape->destroyed)
        return tailPt;
    const wxPoint k = Centre(tailShape->rect);
    wxPoint pt;
    if (!tailShape->IntersectBorder(Segment(k.x, k.y, headPt.x, headPt.y), &pt))
        pt = Crossing(tailShape, k, rect.GetPosition(), k);
    return pt;
}

// The route is valid only when both ends exist and are not destroyed, and neither found end point
// lies inside the opposite shape's rect, as happens when the shapes overlap. The function returns
// dangling, so true means invalid.
bool Arrow::CheckPoints() {
    const bool valid = tailShape && !tailShape->destroyed &&
                       !tailShape->rect.Contains(FindHeadPt()) && headShape &&
                       !headShape->destroyed && !headShape->rect.Contains(FindTailPt());
    dangling = !valid;
    return dangling;
}

// Both ends must be non-null, since they are dereferenced. The duplicate check lets every reroute
// call this again without adding the arrow twice.
void Arrow::Attach() {
    for (Shape* end : {headShape, tailShape})
        if (std::find(end->arrows.begin(), end->arrows.end(), this) == end->arrows.end())
            end->arrows.push_back(this);
}

// The ends are the border crossings of the line between the two centres. Both middle stairs points
// take the midpoint, so code that reads stairs sees a straight route. Example: tailPt (10,0) and
// headPt (90,40) give stairs[1] = stairs[2] = (50,20).
void Arrow::ComputePoints() {
    if (!tailShape || !headShape)
        return;
    Attach();
    const wxPoint tc = Centre(tailShape->rect), hc = Centre(headShape->rect);
    tailPt = Crossing(tailShape, tc, hc, tc);
    headPt = Crossing(headShape, hc, tc, hc);
    const wxPoint m((headPt.x + tailPt.x) / 2, (headPt.y + tailPt.y) / 2);
    stairs[0] = tailPt;
    stairs[1] = m;
    stairs[2] = m;
    stairs[3] = headPt;
    GetBoundingRect();
}

void Arrow::ComputeStairs() {
    if (!tailShape || !headShape) {
        dangling = true;
        return;
    }
    // Attached even while dangling: a move of either object must be able to route it again,
    // and deleting either object must delete it.
    Attach();
    CheckPoints();
    if (dangling)
        return;
    const wxRect T = tailShape->rect, H = headShape->rect;
    const int xt = T.x, yt = T.y, xh = H.x, yh = H.y;
    const wxPoint tc = Centre(T), hc = Centre(H);
    const int dx = hc.x - tc.x, dy = hc.y - tc.y;
    const int tR = xt + T.width - 1, tB = yt + T.height - 1;
    const int hR = xh + H.width - 1, hB = yh + H.height - 1;
    // Direction codes: 4 means the head is above or level and 8 below, plus 2 when the head is to
    // the right and 1 when to the left, giving 5, 6, 9 or 10. Nearly horizontal routes are 17
    // (head left) or 18 (head right), nearly vertical ones 36 (head above) or 40 (head below).
    // Example: tc (100,100) and hc (300,50) give dx 200 and dy -50, so 4 + 2 = 6.
    direction = 0;

    // Centres less than 20 apart both ways leave no room for a route, so the arrow is dangling.
    if (std::abs(dx) < 20 && std::abs(dy) < 20) {
        dangling = true;
        return;
    }
    if (std::abs(dx) < 20)
        direction = tc.y < hc.y ? 40 : 36;
    else if (std::abs(dy) < 20)
        direction = tc.x < hc.x ? 18 : 17;
    else
        direction = (hc.y <= tc.y ? 4 : 8) + (tc.x < hc.x ? 2 : 1);

    wxRect box;
    if (direction == 5 || direction == 6 || direction == 9 || direction == 10) {
        const bool headAbove = direction == 5 || direction == 6;
        // g is the gap between the facing horizontal edges, and it is positive only when the
        // shapes do not overlap vertically. Example: tail top yt = 200 and head bottom hB = 150
        // give g = 50 and my = 200 - 25 = 175.
        const int g = headAbove ? yt - hB : yh - tB;
        if (g > 0) {
            // Vertical, horizontal at the middle of the gap, vertical.
            const int my = (headAbove ? yt : yh) - (g >> 1);
            stairs[1] = wxPoint(tc.x, my);
            stairs[2] = wxPoint(hc.x, my);
        } else {
            // Horizontal, vertical between the facing edges, horizontal.
            int mx;
            // mx lies halfway between the facing vertical edges: the tail's left and head's right
            // for 5 and 9, the head's left and tail's right for 6 and 10. The shift rounds toward
            // minus infinity.
            if (direction == 5)
                mx = (xt + hR) / 2;
            else if (direction == 9)
                mx = xt - ((xt - hR) >> 1);
            else
                mx = xh - ((xh - tR) >> 1);
            stairs[1] = wxPoint(mx, tc.y);
            stairs[2] = wxPoint(mx, hc.y);
        }
        // The first and last segments leave each shape where they cross its border, or at the
        // centre when no crossing is found.
        stairs[0] = Crossing(tailShape, tc, stairs[1], tc);
        stairs[3] = Crossing(headShape, hc, stairs[2], hc);
        // box becomes the arrow's rect and spans the route between the facing edges, or the
        // centres' offsets, for each of the four diagonal codes.
        switch (direction) {
            case 5:
                box = g > 0 ? wxRect(hc.x, hB, tc.x - hc.x + 1, yt - hB + 1)
                            : wxRect(hR, hc.y, xt - hR + 1, tc.y - hc.y + 1);
                break;
            case 6:
                box = g > 0 ? wxRect(tc.x, hB, dx + 1, yt - hB + 1)
                            : wxRect(tR, hc.y, xh - tR + 1, tc.y - hc.y + 1);
                break;
            case 9:
                box = g > 0 ? wxRect(hc.x, tB, tc.x - hc.x + 1, yh - tB + 1)
                            : wxRect(hR, tc.y, xt - hR + 1, dy + 1);
                break;
            default:
                box = g > 0 ? wxRect(tc.x, tB, dx + 1, yh - tB + 1)
                            : wxRect(tR, tc.y, xh - tR + 1, dy + 1);
                break;
        }
    } else {
        // Nearly aligned: one straight segment between the borders. The head's crossing is
        // sought from its own centre, as for straight arrows: a circle finds its border only
        // along a segment that starts inside it.
        stairs[0] = Crossing(tailShape, tc, hc, tc);
        stairs[3] = Crossing(headShape, hc, tc, hc);
        wxPoint middle;
        // For 17 and 18 the middle is the midpoint of the two ends. For 36 and 40 it takes the
        // centres' mean x and the middle of the vertical gap. Each box is a strip 5 units thick
        // (±2) around the line.
        switch (direction) {
            case 17:
            case 18:
                middle = wxPoint((stairs[0].x + stairs[3].x) / 2, (stairs[0].y + stairs[3].y) / 2);
                box = direction == 17 ? wxRect(hR, hc.y - 2, xt - hR + 1, tc.y - hc.y + 5)
                                      : wxRect(tR, tc.y - 2, xh - tR + 1, 5);
                break;
            case 36:
                middle = wxPoint((tc.x + hc.x) / 2, (hB + yt) / 2);
                box = wxRect(tc.x - 2, hB, 5, yt - hB + 1);
                break;
            default:
                middle = wxPoint((tc.x + hc.x) / 2, (yh + tB) / 2);
                box = wxRect(tc.x - 2, tB, hc.x - tc.x + 5, yh - tB + 1);
                break;
        }
        stairs[1] = stairs[2] = middle;
    }
    // tailPt and headPt follow the routed ends, so FindHeadPt, FindTailPt, ArrowHead and Save's
    // fallback all use the stair ends.
    tailPt = stairs[0];
    headPt = stairs[3];
    rect = Normalised(box);
}

// Used after an end changes; the route style decides the routing, as in the constructor. Without
// both ends the arrow becomes dangling and keeps its old points.
void Arrow::Reroute() {
    if (tailShape && headShape) {
        if (style == 2)
            ComputeStairs();
        else
            ComputePoints();
        CheckPoints();
    } else {
        dangling = true;
    }
}

// Style 1 boxes its two ends. Style 2 and curved styles box the four stairs points, which for
// curved styles come from ComputePoints' straight route rather than the curve. Any other style
// keeps rect unchanged. The result is null while dangling.
const wxRect* Arrow::GetBoundingRect() {
    if (dangling)
        return nullptr;
    if (style == 1)
        rect = BoxOf({tailPt, headPt});
    else if (style == 2 || IsCurved())
        rect = BoxOf({stairs[0], stairs[1], stairs[2], stairs[3]});
    return &rect;
}

// ---------------------------------------------------------------------------------------------
// Geometry shared by drawing, printing and hit testing

wxPoint2DDouble Arrow::ControlPoint(double bulge) const {
    // Offsets the chord's midpoint by bulge along the unit normal (dy, -dx). Example: tail (0,0)
    // and head (200,0) give normal (0,-200) of length 200, so bulge 100 puts k at (100,-100).
    // Coincident ends give the midpoint itself.
    const wxPoint2DDouble mid((tailPt.x + headPt.x) * 0.5, (tailPt.y + headPt.y) * 0.5);
    const double nx = headPt.y - tailPt.y, ny = -(headPt.x - tailPt.x);
    const double len = std::hypot(nx, ny);
    if (len == 0)
        return mid;
    return wxPoint2DDouble(mid.m_x + bulge * nx / len, mid.m_y + bulge * ny / len);
}

Arrow::Head Arrow::ArrowHead() const {
    Head head;
    const double L = headLength, a = headAngle;
    // Straight and stairs heads point along the last segment, tail-head or stairs[2]-stairs[3].
    // Each side is the unit direction turned by ±headAngle and pulled back headLength from the
    // tip. Example: F (0,0) and T (100,0) give left (100 - L cos a, -L sin a) and right (100 - L
    // cos a, L sin a). A zero-length segment leaves the head invalid.
    if (style == 1 || style == 2) {
        const wxPoint T = style == 1 ? headPt : stairs[3];
        const wxPoint F = style == 1 ? tailPt : stairs[2];
        const double len = std::hypot(T.x - F.x, T.y - F.y);
        if (len == 0)
            return head;
        const double ux = (T.x - F.x) / len, uy = (T.y - F.y) / len;
        const double c = std::cos(a), s = std::sin(a);
        head.tip = wxPoint2DDouble(T.x, T.y);
        head.left = wxPoint2DDouble(T.x - L * (c * ux - s * uy), T.y - L * (c * uy + s * ux));
        head.right = wxPoint2DDouble(T.x - L * (c * ux + s * uy), T.y - L * (c * uy - s * ux));
        head.valid = true;
    } else if (IsCurved()) {
        // The curve's tangent at its head points from the control point to headPt. Adding pi turns
        // it back along the curve, and the sides open by ±headAngle from there. Any other style
        // returns an invalid head.
        const wxPoint2DDouble k = ControlPoint(100);
        const double w = std::atan2(headPt.y - k.m_y, headPt.x - k.m_x) + kPi;
        head.tip = wxPoint2DDouble(headPt.x, headPt.y);
        head.left = wxPoint2DDouble(headPt.x + L * std::cos(w - a), headPt.y + L * std::sin(w - a));
        head.right =
            wxPoint2DDouble(headPt.x + L * std::cos(w + a), headPt.y + L * std::sin(w + a));
        head.valid = true;
    }
    return head;
}

std::vector<Arrow::PlacedChar> Arrow::CurvedLabelLayout(const std::vector<double>& widths) const {
    std::vector<PlacedChar> placed;
    // Lays out at most as many characters as both text and widths have. The label is centred on
    // the curve's 200-step polyline length: a length of 300 with widths totalling 100 starts the
    // first character at 100.
    const size_t count = std::min<size_t>(widths.size(), text.length());
    if (count == 0)
        return placed;
    std::vector<wxPoint2DDouble> pts;
    std::vector<double> len;
    SampleCurve(tailPt, ControlPoint(100), headPt, 200, pts, len);

    // Flips when the chord points more than a quarter turn away from rightward, that is, when the
    // head lies left of the tail. Exactly vertical chords are not flipped.
    const bool flip = std::atan2(headPt.y - tailPt.y, headPt.x - tailPt.x) > kPi / 2 ||
                      std::atan2(headPt.y - tailPt.y, headPt.x - tailPt.x) < -kPi / 2;
    // A leftward arrow is followed from its tail with the characters reversed, so that the
    // text, turned half a turn, reads left to right.
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = flip ? count - 1 - i : i;
    double total = 0;
    for (size_t i = 0; i < count; ++i)
        total += widths[i];

    double pos = (len.back() - total) / 2;
    const size_t last = len.size() - 1;
    for (size_t index : order) {
        const double cw = widths[index];
        const double q = pos + cw / 2;
        // Before the start, or past the end, of the curve the character follows the straight
        // prolongation of the first or last piece.
        size_t j = 1;
        // Linear search for the first sample whose running length reaches the character's midpoint
        // q, stopping at the last piece. A q past the end therefore gives f above 1, and a
        // negative q gives f below 0.
        while (j < last && len[j] < q)
            ++j;
        const wxPoint2DDouble& a = pts[j - 1];
        const wxPoint2DDouble& b = pts[j];
        const double piece = len[j] - len[j - 1];
        const double f = piece > 0 ? (q - len[j - 1]) / piece : 0;
        PlacedChar pc;
        pc.ch = wxString(text[index]);
        pc.x = a.m_x + f * (b.m_x - a.m_x);
        pc.y = a.m_y + f * (b.m_y - a.m_y);
        // The character takes the angle of the piece it sits on, plus a half turn when flipped.
        pc.angle = std::atan2(b.m_y - a.m_y, b.m_x - a.m_x) + (flip ? kPi : 0);
        pc.width = cw;
        placed.push_back(pc);
        pos += cw;
    }
    return placed;
}

const std::vector<Arrow::PlacedChar>& Arrow::CachedCurvedLayout() {
    // Lays the label out again only when the ends, style, measured text or scale changed.
    // labelMetrics must already hold per-character widths for the current text, as DrawLabel
    // measures before calling. The returned reference stays valid until the next recomputation.
    auto& c = curvedLayout;
    if (c.tail != tailPt || c.head != headPt || c.style != style || c.text != labelMetrics.text ||
        c.scale != labelMetrics.scale) {
        c.tail = tailPt;
        c.head = headPt;
        c.style = style;
        c.text = labelMetrics.text;
        c.scale = labelMetrics.scale;
        c.chars = CurvedLabelLayout(labelMetrics.charWidths);
    }
    return c.chars;
}

// ---------------------------------------------------------------------------------------------
// Hit testing and text box

bool Arrow::Contains(const wxPoint& pt) const {
    // An arrow that is not drawn cannot be clicked either.
    if (!IsShown())
        return false;
    // A stairs arrow is hit when the point is near any of its three segments.
    if (style == 2) {
        for (int i = 0; i < 3; ++i)
            if (Segment(stairs[i].x, stairs[i].y, stairs[i + 1].x, stairs[i + 1].y).IsNear(pt))
                return true;
        return false;
    }
    if (style == 4) {
        // The curve is hit-tested as 30 straight pieces within 5 DIP, with the bulge scaled by
        // FromDIP.
        const wxPoint2DDouble k = ControlPoint(FromDIP(100));
        const double tolerance = FromDIP(5);
        wxPoint2DDouble previous(tailPt.x, tailPt.y);
        for (int i = 1; i <= 30; ++i) {
            const wxPoint2DDouble next = Bezier(tailPt, k, headPt, i / 30.0);
            if (DistanceToPiece(pt, previous, next) <= tolerance)
                return true;
            previous = next;
        }
        return false;
    }
    // Any other style is tested as the straight segment between its ends.
    return Segment(tailPt.x, tailPt.y, headPt.x, headPt.y).IsNear(pt);
}

void Arrow::ComputeTextRect(double zoom) {
    // The label box has the text's height, its bottom on the anchor, and is centred horizontally
    // with a 200 DIP margin. Example: a text size of 80 by 15 gives half = 140 and a box 280 wide
    // starting 140 left of the anchor. A curved anchor is the curve's point at t = 0.5. Other
    // styles leave textRect as it was.
    const wxSize ts = CachedTextSize(static_cast<int>(12 * zoom));
    const int m = FromDIP(200);
    const int half = (ts.x + m) / 2;
    wxPoint anchor;
    if (style == 1) {
        anchor = wxPoint(static_cast<int>((tailPt.x + headPt.x) / 2.0),
                         static_cast<int>((tailPt.y + headPt.y) / 2.0));
    } else if (style == 2) {
        anchor = wxPoint((stairs[1].x + stairs[2].x) / 2, (stairs[1].y + stairs[2].y) / 2);
    } else if (IsCurved()) {
        const wxPoint2DDouble k = ControlPoint(FromDIP(100));
        anchor = wxPoint(static_cast<int>(0.5 * k.m_x + 0.25 * tailPt.x + 0.25 * headPt.x),
                         static_cast<int>(0.5 * k.m_y + 0.25 * tailPt.y + 0.25 * headPt.y));
    } else {
        return;
    }
    textRect = wxRect(anchor.x - half, anchor.y - ts.y, ts.x + m, ts.y);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void Arrow::DrawLabel(wxDC& dc, wxGraphicsContext* gc) {
    if (text.empty())
        return;
    // gc must be non-null. Curved labels are measured per character and each character is drawn
    // turned about its placed point, 20 units off the curve. Other labels are measured whole and
    // drawn centred on the middle of tail-head or of the middle stairs segment, raised 20 or 12
    // and turned by UprightAngle.
    gc->SetFont(font, *wxBLACK);
    if (IsCurved()) {
        labelMetrics.Measure(gc, text, font.GetPointSize(), DcScale(dc), true);
        for (const PlacedChar& pc : CachedCurvedLayout()) {
            gc->PushState();
            gc->Translate(pc.x, pc.y);
            gc->Rotate(pc.angle);
            gc->DrawText(pc.ch, -pc.width / 2, -20);
            gc->PopState();
        }
        return;
    }
    labelMetrics.Measure(gc, text, font.GetPointSize(), DcScale(dc), false);
    const wxPoint from = style == 1 ? tailPt : stairs[1];
    const wxPoint to = style == 1 ? headPt : stairs[2];
    const double w = labelMetrics.width, h = labelMetrics.height;
    gc->PushState();
    gc->Translate((from.x + to.x) * 0.5, (from.y + to.y) * 0.5);
    gc->Rotate(UprightAngle(to.x - from.x, to.y - from.y));
    gc->DrawText(text, -w / 2, -h / 2 - (style == 1 ? 20 : 12));
    gc->PopState();
}

bool Arrow::IsShown() const {
    // An arrow to a member of a collapsed cluster would point at nothing.
    auto hidden = [](const Shape* end) { return end && !end->IsVisible; };
    return IsVisible && !dangling && !hidden(tailShape) && !hidden(headShape);
}

void Arrow::Draw(wxDC& dc, wxGraphicsContext* gc, const DrawContext& ctx) {
    if (!IsShown() || !gc)
        return;
    // A selected arrow is drawn with a red pen, any other with a black one, 2 wide.
    gc->SetPen(wxPen(ctx.IsSelected(this) ? wxColour(255, 0, 0) : *wxBLACK, 2, wxPENSTYLE_SOLID));
    if (style == 1) {
        gc->StrokeLine(tailPt.x, tailPt.y, headPt.x, headPt.y);
        DrawLabel(dc, gc);
    } else if (style == 2) {
        const wxPoint2DDouble route[4] = {stairs[0], stairs[1], stairs[2], stairs[3]};
        gc->StrokeLines(4, route);
        DrawLabel(dc, gc);
    } else if (IsCurved()) {
        const wxPoint2DDouble k = ControlPoint(100);
        wxGraphicsPath path = gc->CreatePath();
        path.MoveToPoint(tailPt.x, tailPt.y);
        // The curved route is one quadratic path through ControlPoint(100), and its head is an
        // open V of two strokes.
        path.AddQuadCurveToPoint(k.m_x, k.m_y, headPt.x, headPt.y);
        gc->StrokePath(path);
        const Head head = ArrowHead();
        gc->StrokeLine(head.tip.m_x, head.tip.m_y, head.left.m_x, head.left.m_y);
        gc->StrokeLine(head.tip.m_x, head.tip.m_y, head.right.m_x, head.right.m_y);
        DrawLabel(dc, gc);
    }
    if (style == 1 || style == 2) {
        const Head head = ArrowHead();
        // Straight and stairs heads are stroked as one open V polyline, and only when the last
        // segment has a length.
        if (head.valid) {
            gc->SetBrush(*wxWHITE_BRUSH);
            const wxPoint2DDouble strokes[3] = {head.left, head.tip, head.right};
            gc->StrokeLines(3, strokes);
        }
    }
    if (style == 1 || style == 2 || IsCurved()) {
        gc->SetBrush(*wxWHITE_BRUSH);
        // The tail is marked with a disc of radius 5 DIP at the first route point.
        const int r = ctx.FromDIP(5), d = ctx.FromDIP(10);
        const wxPoint p = style == 2 ? stairs[0] : tailPt;
        gc->DrawEllipse(p.x - r, p.y - r, d, d);
    }
    // Clears pen and brush so that later drawing on this context does not inherit them.
    gc->SetPen(wxNullGraphicsPen);
    gc->SetBrush(wxNullGraphicsBrush);
}

wxRect Arrow::GetDrawBounds(wxDC& dc, const DrawContext& ctx) {
    // Invisible or dangling arrows paint nothing, so they get an empty rect. This test does not
    // look at the ends' visibility.
    if (!IsVisible || dangling)
        return wxRect();
    wxRect bounds;
    wxPoint labelFrom, labelTo;
    if (style == 1) {
        bounds = BoxOf({tailPt, headPt});
        labelFrom = tailPt;
        labelTo = headPt;
    } else if (style == 2) {
        bounds = BoxOf({stairs[0], stairs[1], stairs[2], stairs[3]});
        labelFrom = stairs[1];
        labelTo = stairs[2];
    } else if (IsCurved()) {
        // The curve lies within the triangle of its ends and control point.
        const wxPoint2DDouble k = ControlPoint(100);
        bounds = BoxOf(
            {tailPt, headPt,
             wxPoint(static_cast<int>(std::floor(k.m_x)), static_cast<int>(std::floor(k.m_y))),
             wxPoint(static_cast<int>(std::ceil(k.m_x)), static_cast<int>(std::ceil(k.m_y)))});
    } else {
        return wxRect();  // no route, no arrowhead, no tail mark
    }
    const int aa = AntiAliasMargin(dc);
    // Arrowhead strokes and the tail disc reach out from the route's ends; the pen is 2 wide.
    const int reach = static_cast<int>(std::ceil(std::max(headLength, 1.0 * ctx.FromDIP(5)))) + 1;
    bounds.Inflate(reach + aa);
    if (text.empty())
        return bounds;

    const int size = font.GetPointSize();
    const double scale = DcScale(dc);
    if (IsCurved()) {
        // Uses the cached layout only when the metrics match the current text, size and scale in
        // per-character form. Each character then counts as a circle of radius hypot(half width,
        // 20 + height).
        if (labelMetrics.Matches(text, size, scale, true)) {
            for (const PlacedChar& pc : CachedCurvedLayout()) {
                const int r = static_cast<int>(
                                  std::ceil(std::hypot(pc.width / 2, 20 + labelMetrics.height))) +
                              aa;
                bounds.Union(wxRect(static_cast<int>(pc.x) - r - 1, static_cast<int>(pc.y) - r - 1,
                                    2 * r + 3, 2 * r + 3));
            }
        } else {
            // Not laid out at this scale yet: no character strays further from the curve than
            // the whole label's length and height.
            wxCoord w = 0, h = 0;
            dc.GetTextExtent(text, &w, &h, nullptr, nullptr, &font);
            bounds.Inflate(w + 2 * h + 20 + aa);
        }
        return bounds;
    }
    double slack = 0;
    const wxRealPoint measured = labelMetrics.SizeForBounds(dc, text, font, scale, &slack);
    const double w = measured.x, h = measured.y;
    const double lift = style == 1 ? 20 : 12;
    // A straight label turned about the midpoint stays within a circle of radius hypot(w/2, h/2 +
    // lift) plus slack. Example: w 60, h 10 and lift 20 give hypot(30, 25), about 39.05, so r = 40
    // + aa.
    const int r = static_cast<int>(std::ceil(std::hypot(w / 2, h / 2 + lift) + slack)) + aa;
    const wxPoint mid((labelFrom.x + labelTo.x) / 2, (labelFrom.y + labelTo.y) / 2);
    bounds.Union(wxRect(mid.x - r - 1, mid.y - r - 1, 2 * r + 3, 2 * r + 3));
    return bounds;
}

// ---------------------------------------------------------------------------------------------
// Printing

void Arrow::PrintCurve(wxDC& dc) {
    // Prints the curve as 50 straight lines between truncated sample points, then the head as two
    // lines.
    const wxPoint2DDouble k = ControlPoint(100);
    wxPoint previous = tailPt;
    for (int i = 1; i <= 50; ++i) {
        const wxPoint next = Truncated(Bezier(tailPt, k, headPt, i / 50.0));
        dc.DrawLine(previous, next);
        previous = next;
    }
    const Head head = ArrowHead();
    dc.DrawLine(Truncated(head.tip), Truncated(head.left));
    dc.DrawLine(Truncated(head.tip), Truncated(head.right));
    if (text.empty())
        return;

    std::vector<wxPoint2DDouble> pts;
    std::vector<double> len;
    // The label uses a finer 500-step sampling, with character widths measured in the DC's current
    // font.
    SampleCurve(tailPt, k, headPt, 500, pts, len);
    std::vector<double> widths;
    double total = 0;
    for (wxUniChar ch : text) {
        wxCoord w = 0;
        dc.GetTextExtent(wxString(ch), &w, nullptr);
        widths.push_back(w);
        total += w;
    }
    double pos = (len.back() - total) / 2;
    double previousAngle = 0;
    const int lastIndex = static_cast<int>(pts.size()) - 1;
    for (size_t i = 0; i < widths.size(); ++i) {
        const double cw = widths[i];
        const double q = pos + cw / 2;
        int j = 1;
        while (j <= lastIndex && len[j] < q)
            ++j;
        // A character whose midpoint falls in the last two pieces, or past the end, stops the
        // label; the characters after it are not printed.
        if (j >= static_cast<int>(pts.size()) - 2)
            break;
        const double piece = len[j] - len[j - 1];
        const double f = piece > 0 ? (q - len[j - 1]) / piece : 0;
        const wxPoint2DDouble p(pts[j - 1].m_x + f * (pts[j].m_x - pts[j - 1].m_x),
                                pts[j - 1].m_y + f * (pts[j].m_y - pts[j - 1].m_y));
        // The tangent is taken across the samples two either side of the piece, clamped at both
        // ends of the curve.
        const wxPoint2DDouble& a = pts[std::max(j - 2, 0)];
        const wxPoint2DDouble& b = pts[std::min(j + 2, lastIndex)];
        // The DC turns text counter-clockwise: a rightward stretch of the curve gives 0.
        double angle = std::atan2(a.m_x - b.m_x, a.m_y - b.m_y) + kPi / 2;
        // Keeps each angle within half a turn of the previous one, so the rotation does not jump
        // by a full turn between neighbouring characters.
        while (angle - previousAngle > kPi)
            angle -= 2 * kPi;
        while (angle - previousAngle < -kPi)
            angle += 2 * kPi;
        previousAngle = angle;
        const wxString ch(text[i]);
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(ch, &w, &h);
        const int x =
            static_cast<int>(h / 2.0 * std::sin(angle) - w / 2.0 * std::cos(angle) + p.m_x);
        const int y =
            static_cast<int>(p.m_y - w / 2.0 * std::sin(angle) - h / 2.0 * std::cos(angle));
        dc.DrawRotatedText(ch, x, y, angle * 180 / kPi);
        pos += cw;
    }
}

void Arrow::Print(wxDC& dc) {
    if (!IsShown())
        return;
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 2, wxPENSTYLE_SOLID));
    dc.SetFont(font);
    if (style == 1) {
        dc.DrawLine(tailPt, headPt);
        if (!text.empty()) {
            const double e = std::atan2(headPt.y - tailPt.y, headPt.x - tailPt.x);
            // f keeps the text upright by turning leftward chords half a turn, so f lies in
            // [-pi/2, pi/2]. The DC turns counter-clockwise, hence -f in degrees.
            const double f = (e >= -kPi / 2 && e <= kPi / 2) ? e : e + kPi;
            const wxPoint m((tailPt.x + headPt.x) / 2, (tailPt.y + headPt.y) / 2);
            wxCoord w = 0, h = 0;
            dc.GetTextExtent(text, &w, &h);
            const int x = static_cast<int>(h / 2.0 * std::sin(f) - w / 2.0 * std::cos(f) + m.x);
            const int y =
                static_cast<int>(m.y + w / 2.0 * std::sin(f) + h / 2.0 * std::cos(f)) - 20;
            dc.DrawRotatedText(text, x, y, -f * 180 / kPi);
        }
    } else if (style == 2) {
        for (int i = 0; i < 3; ++i)
            dc.DrawLine(stairs[i], stairs[i + 1]);
        if (!text.empty()) {
            const wxPoint s1 = stairs[1], s2 = stairs[2];
            const double e = std::atan2(s2.y - s1.y, s2.x - s1.x);
            const double f = (e >= -kPi / 2 && e <= kPi / 2) ? e : e + kPi;
            wxCoord w = 0, h = 0;
            dc.GetTextExtent(text, &w, &h);
            dc.DrawRotatedText(text, (s1.x + s2.x) / 2 - w / 2, (s1.y + s2.y) / 2 - h / 2 - 20,
                               f * 180 / kPi);
        }
    } else if (IsCurved()) {
        PrintCurve(dc);
    } else {
        return;
    }
    // Curved arrows reach this point too: PrintCurve already drew their head, so only the tail
    // disc is added for them.
    dc.SetBrush(*wxWHITE_BRUSH);
    const int r = FromDIP(5), d = FromDIP(10);
    const wxPoint p = style == 2 ? stairs[0] : tailPt;
    dc.DrawEllipse(p.x - r, p.y - r, d, d);
    if (style == 1 || style == 2) {
        const Head head = ArrowHead();
        if (head.valid) {
            dc.DrawLine(Truncated(head.left), Truncated(head.tip));
            dc.DrawLine(Truncated(head.tip), Truncated(head.right));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Model file

void Arrow::Save(wxXmlNode* node) const {
    // Ends are saved as the centres of their shapes rather than the route points, so ArrowEndIndex
    // can match each to its shape exactly when loading. An end without a shape writes its stored
    // point.
    const wxPoint head = headShape ? Centre(headShape->rect) : headPt;
    const wxPoint tail = tailShape ? Centre(tailShape->rect) : tailPt;
    node->AddAttribute("ObjName", "ARROW");
    node->AddAttribute("style", wxString::Format("%d", style));
    node->AddAttribute("headX", wxString::Format("%d", head.x));
    node->AddAttribute("headY", wxString::Format("%d", head.y));
    node->AddAttribute("tailX", wxString::Format("%d", tail.x));
    node->AddAttribute("tailY", wxString::Format("%d", tail.y));
    node->AddAttribute("text", text);
    // What the properties dialog gives an arrow, written only when it carries something, so
    // that a plain arrow is stored as it always was. A new arrow has the defaults of an object
    // without a canvas.
    if (!note.empty())
        node->AddAttribute("note", note);
    if (fillColor != Defaults::ShapeFill())
        node->AddAttribute("fillColor", ShapeXml::ColourText(fillColor));
    if (textColor != Defaults::Text())
        node->AddAttribute("textColor", ShapeXml::ColourText(textColor));
    if (!fileName.empty())
        node->AddAttribute("fileName", fileName);
    if (!URL.empty())
        node->AddAttribute("URL", URL);
    if (fontsize != Defaults::kShapeFontSize)
        node->AddAttribute("fontsize", ShapeXml::IntText(fontsize));
    if (numberfontsize != Defaults::kNumberFontSize)
        node->AddAttribute("numberfontsize", ShapeXml::IntText(numberfontsize));
}

Shape* FindArrowEnd(const std::vector<Shape*>& shapes, const std::vector<Cluster*>& clusters,
                    const wxPoint& pt) {
    // Builds a whole index for one lookup; callers that resolve many points can build one
    // ArrowEndIndex and call Find repeatedly.
    return ArrowEndIndex(shapes, clusters).Find(pt);
}

namespace {

unsigned long long PointKey(const wxPoint& p) {
    // Packs x into the high 32 bits and y into the low 32 through unsigned casts, so negative
    // coordinates still give distinct keys: (1,2) gives 2^32 + 2.
    return (static_cast<unsigned long long>(static_cast<unsigned int>(p.x)) << 32) |
           static_cast<unsigned int>(p.y);
}

}  // namespace

ArrowEndIndex::ArrowEndIndex(const std::vector<Shape*>& s, const std::vector<Cluster*>& c)
    : shapes(s), clusters(c) {
    // An arrow stores the centres of the objects it joins, so the object whose centre is the
    // stored point is the one it was saved with, wherever that lies: a member of a collapsed
    // cluster (hidden), a member at an ellipse cluster's corner, a shape lying under another.
    // Members are hidden exactly when their cluster is collapsed, so a member counts whenever
    // its cluster can be seen. The first object in that order keeps a centre.
    auto add = [this](Shape* s) {
        if (s && Arrow::CanJoin(s))
            centres.emplace(PointKey(Centre(s->rect)), s);
    };
    for (Cluster* k : clusters)
        if (k && k->IsVisible)
            add(k);
    for (Cluster* k : clusters)
        if (k && k->IsVisible)
            for (Shape* m : k->members)
                add(m);
    for (Shape* s : shapes)
        if (s && s->IsVisible)
            add(s);
}

namespace {

// The shift floors negative coordinates, so x = -1 falls in cell -1 and x = 255 in cell 0.
constexpr int kCellShift = 8;        // cells of 256 x 256 units
constexpr long long kMaxCells = 64;  // a box covering more is tried for every point

unsigned long long CellKey(int cx, int cy) {
    return PointKey(wxPoint(cx, cy));
}

}  // namespace

void ArrowEndIndex::IndexBoxes() const {
    // Built lazily on the first Find that misses the centres. Unlike the centre map, it takes
    // every cluster and shape whatever its visibility. Ids follow insertion order, clusters first,
    // so a lower id means an earlier preference.
    boxesIndexed = true;
    auto add = [this](Shape* s) {
        // Only a box holding the point can hold it: empty ones never do.
        if (!s || !Arrow::CanJoin(s) || s->rect.width <= 0 || s->rect.height <= 0)
            return;
        const int id = static_cast<int>(holders.size());
        holders.push_back(s);
        const wxRect& r = s->rect;
        const int x0 = r.x >> kCellShift, x1 = (r.x + r.width - 1) >> kCellShift;
        const int y0 = r.y >> kCellShift, y1 = (r.y + r.height - 1) >> kCellShift;
        // Example: a 1000 by 300 box at the origin covers cells 0..3 by 0..1, which is 8 cells and
        // stays in the grid. Boxes over 64 cells go to the large list, which is tried for every
        // point instead.
        if (static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells) {
            large.push_back(id);
            return;
        }
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx)
                cells[CellKey(cx, cy)].push_back(id);
    };
    for (Cluster* k : clusters)
        add(k);
    for (Shape* s : shapes)
        add(s);
}

Shape* ArrowEndIndex::Find(const wxPoint& pt) const {
    const auto found = centres.find(PointKey(pt));
    if (found != centres.end())
        return found->second;
    // No object is centred there (a file written elsewhere): the first cluster, then free shape,
    // that holds the point. Only the objects whose boxes share its cell are tried, in that order.
    if (!boxesIndexed)
        IndexBoxes();
    auto holds = [&](int id) {
        Shape* s = holders[id];
        // The rect test is a quick filter before the shape's own, exact Contains.
        return s->rect.Contains(pt) && s->Contains(pt);
    };
    int first = -1;
    const auto cell = cells.find(CellKey(pt.x >> kCellShift, pt.y >> kCellShift));
    if (cell != cells.end()) {
        // Ids sit in each cell list in ascending order, so the first match is the lowest id in the
        // cell.
        for (int id : cell->second) {
            if (holds(id)) {
                first = id;
                break;
            }
        }
    }
    for (int id : large) {
        // A large box can win only with a lower id than the cell's match, so the result is the
        // lowest id holding the point.
        if (first >= 0 && id > first)
            break;
        if (holds(id)) {
            first = id;
            break;
        }
    }
    return first >= 0 ? holders[first] : nullptr;
}
