#include "model/Shape.h"

#include "model/Arrow.h"
#include "model/Defaults.h"
#include "model/DrawContext.h"
#include "model/ShapeHost.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

// ---------------------------------------------------------------------------------------------
// Segment

namespace {

int Sign(double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

int Orient(const Segment& s, double px, double py) {
    return Sign((s.x2 - s.x1) * (py - s.y1) - (s.y2 - s.y1) * (px - s.x1));
}

}  // namespace

bool Segment::Crosses(const Segment& o) const {
    return Orient(*this, o.x1, o.y1) != Orient(*this, o.x2, o.y2) &&
           Orient(o, x1, y1) != Orient(o, x2, y2);
}

bool Segment::Intersection(const Segment& o, wxPoint2DDouble* pt) const {
    const double den = (y2 - y1) * (o.x2 - o.x1) - (x2 - x1) * (o.y2 - o.y1);
    if (den == 0)
        return false;
    // Solve (x1, y1) + t (dx, dy) = (o.x1, o.y1) + u (odx, ody).
    const double t = ((o.x1 - x1) * (o.y2 - o.y1) - (o.y1 - y1) * (o.x2 - o.x1)) / -den;
    const double u = ((o.x1 - x1) * (y2 - y1) - (o.y1 - y1) * (x2 - x1)) / -den;
    if (pt)
        *pt = wxPoint2DDouble(x1 + t * (x2 - x1), y1 + t * (y2 - y1));
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

double Segment::Distance(const wxPoint& pt) const {
    const double dx = x2 - x1, dy = y2 - y1;
    const double len2 = dx * dx + dy * dy;
    double px = x1, py = y1;
    if (len2 > 0) {
        const double t = std::clamp(((pt.x - x1) * dx + (pt.y - y1) * dy) / len2, 0.0, 1.0);
        px = x1 + t * dx;
        py = y1 + t * dy;
    }
    return std::hypot(pt.x - px, pt.y - py);
}

bool Segment::IsNear(const wxPoint& pt) const {
    return Distance(pt) <= 3.0;
}

wxFont SwissFont() {
    // One font shared by every object until one changes its own: a font apiece would scatter
    // tens of thousands of small allocations between the objects, and every pass over a large
    // model would pay for it. Made once, kept to the end (the toolkit may be gone by then).
    static const wxFont* const font =
        new wxFont(wxFontInfo(Defaults::kShapeFontSize).Family(wxFONTFAMILY_SWISS));
    return *font;
}

wxRect Normalised(wxRect r) {
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

namespace {

// Measurements differ between kinds of device context, so caches remember which kind they
// measured on.
const void* DcKind(wxDC& dc) {
    return dc.GetImpl() ? dc.GetImpl()->GetClassInfo() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Word wrap

wxString WrapText(wxDC& dc, const wxString& text, int width, int breakWidth) {
    breakWidth = std::max(width, breakWidth);
    // A shape shows at most the start of a huge text (the model keeps all of it): measuring
    // megabytes through the font machinery at every change would freeze the window.
    constexpr size_t kMaxShown = 10000;
    const wxString shown = text.length() > kMaxShown ? text.Left(kMaxShown) : text;
    wxString line, result;
    auto endLine = [&] {
        if (!result.empty())
            result += '\n';
        result += line;
        line.clear();
    };
    wxStringTokenizer words(shown, " ", wxTOKEN_STRTOK);
    while (words.HasMoreTokens()) {
        const wxString word = words.GetNextToken();
        wxString candidate = line;
        if (!line.empty())
            candidate += ' ';
        candidate += word;
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(candidate, &w, &h);
        if (w <= width) {
            line = candidate;
            continue;
        }
        if (!line.empty())
            endLine();
        dc.GetTextExtent(word, &w, &h);
        // A word wider than the shape (a line break inside it aside) is broken where it
        // reaches the edge, measured once for all its characters.
        wxArrayInt extents;
        if (w <= breakWidth || word.find('\n') != wxString::npos || width <= 0 ||
            !dc.GetPartialTextExtents(word, extents) || extents.size() != word.length()) {
            line = word;
            continue;
        }
        size_t start = 0;
        int before = 0;
        for (size_t i = 1; i < word.length(); ++i)
            if (extents[i] - before > width) {
                line = word.Mid(start, i - start);
                endLine();
                start = i;
                before = extents[i - 1];
            }
        line = word.Mid(start);
    }
    if (!line.empty())
        endLine();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Shape

Shape::Shape(const wxPoint& pos, int s, ShapeHost* c) : style(s), canvas(c), origin(pos) {
    const int w = static_cast<int>(FromDIP(150) * 1.2);
    const int h = w * 3 / 4;
    origin = wxPoint(pos.x - w / 2, pos.y - (3 * w) / 8);
    rect = wxRect(origin.x, origin.y, w, h);
    Shape::SetDefaults();
}

Shape::Shape(const Shape& other)
    : wxObject(),
      destroyed(other.destroyed),
      IsClustered(other.IsClustered),
      IsVisible(other.IsVisible),
      style(other.style),
      fillColor(other.fillColor),
      penColor(other.penColor),
      textColor(other.textColor),
      ObjName(other.ObjName),
      fileName(other.fileName),
      URL(other.URL),
      rect(other.rect),
      textRect(other.textRect),
      font(other.font),
      fontsize(other.fontsize),
      numberfontsize(other.numberfontsize),
      number(other.number),
      canvas(other.canvas),
      cluster(other.cluster),
      origin(other.origin),
      penWidth(other.penWidth),
      text(other.text),
      note(other.note),
      layout(other.layout),
      drawnText(other.drawnText),
      textSizeCache(other.textSizeCache) {}

Shape::~Shape() {
    // Deleting a shape deletes the arrows attached to it.
    const std::vector<Arrow*> attached = arrows;
    arrows.clear();
    for (Arrow* arrow : attached) {
        for (Shape* end : {arrow->headShape, arrow->tailShape}) {
            if (!end || end == this || end->destroyed)
                continue;
            auto& list = end->arrows;
            list.erase(std::remove(list.begin(), list.end(), arrow), list.end());
        }
        if (arrow->headShape == this)
            arrow->headShape = nullptr;
        if (arrow->tailShape == this)
            arrow->tailShape = nullptr;
        if (canvas)
            canvas->DeleteArrow(arrow);
    }
    destroyed = true;
}

Shape* Shape::Clone() const {
    Shape* copy = new Shape(*this);
    copy->arrows.clear();
    return copy;
}

const wxRect* Shape::GetBoundingRect() {
    return &rect;
}

bool Shape::SetSize(int size) {
    const int width = static_cast<int>(size * 1.2);
    const int height = width * 3 / 4;
    origin.x -= width / 2;
    origin.y -= (3 * width) / 8;
    rect = wxRect(origin.x, origin.y, width, height);
    return true;
}

wxRegion Shape::GetRegion() const {
    return wxRegion(rect);
}

wxPoint Shape::GetCenter() const {
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

int Shape::GetRadius() const {
    return 0;
}

void Shape::SetDefaults() {
    arrows.clear();
    ApplyCanvasDefaults();
    penWidth = 1;
    ObjName = "RECTANGLE";
    font = SwissFont();
}

void Shape::ApplyCanvasDefaults() {
    if (canvas) {
        fillColor = canvas->NewObjects().fill;
        textColor = canvas->NewObjects().text;
        fontsize = canvas->NewObjects().fontSize;
        numberfontsize = canvas->NewObjects().numberFontSize;
    } else {
        fillColor = Defaults::ShapeFill();
        textColor = Defaults::Text();
        fontsize = Defaults::kShapeFontSize;
        numberfontsize = Defaults::kNumberFontSize;
    }
}

int Shape::FromDIP(int d) const {
    return wxWindow::FromDIP(d, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Text layout

wxSize Shape::GetTextSize(const wxString& str, int pointSize) const {
    wxMemoryDC dc;
    const wxString lines = WrapText(dc, str, rect.width);
    // A zoom far out rounds the size down to nothing, which no font can have.
    wxFont measureFont(
        wxFontInfo(std::max(pointSize, 1)).Family(wxFONTFAMILY_SWISS).Bold(ObjName == "TITLE"));
    dc.SetFont(measureFont);
    wxCoord w = 0, h = 0;
    dc.GetMultiLineTextExtent(lines, &w, &h);
    return wxSize(w, h);
}

wxSize Shape::CachedTextSize(int pointSize) {
    const bool bold = ObjName == "TITLE";
    auto& c = textSizeCache;
    if (c.pointSize != pointSize || c.width != rect.width || c.bold != bold || c.text != text) {
        c.size = GetTextSize(text, pointSize);
        c.text = text;
        c.width = rect.width;
        c.pointSize = pointSize;
        c.bold = bold;
    }
    return c.size;
}

void Shape::ComputeTextRect(double zoom) {
    const int p = static_cast<int>(fontsize * zoom);
    const wxSize ts = CachedTextSize(p);
    const int m = FromDIP(5);
    textRect = wxRect(rect.x + m, rect.y + rect.height / 2 - ts.y / 2, rect.width - m, ts.y);
}

const TextLayout& Shape::LayoutFor(wxDC& dc, int width) {
    const wxFont& f = dc.GetFont();
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    TextLayout& l = layout;
    if (l.boxWidth == width && l.drawPointSize == f.GetPointSize() && l.dcScale == sx &&
        l.dcKind == DcKind(dc) && l.bold == (f.GetWeight() >= wxFONTWEIGHT_BOLD) && l.text == text)
        return l;
    l.text = text;
    l.boxWidth = width;
    l.drawPointSize = f.GetPointSize();
    l.dcScale = sx;
    l.dcKind = DcKind(dc);
    l.bold = f.GetWeight() >= wxFONTWEIGHT_BOLD;
    l.Measure(dc, width < 0 ? text : WrapText(dc, text, width, WordBreakWidth()));
    return l;
}

void TextLayout::Measure(wxDC& dc, const wxString& wrapped) {
    dc.GetMultiLineTextExtent(wrapped, &blockWidth, &blockHeight, &lineHeight);
    // Split as DrawLabel does: every line feed ends a line, the end of the text ends the last.
    lines.assign(1, wxString());
    for (wxUniChar ch : wrapped) {
        if (ch == '\n')
            lines.emplace_back();
        else
            lines.back() += ch;
    }
    lineWidths.assign(lines.size(), 0);
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty())
            dc.GetTextExtent(lines[i], &lineWidths[i], nullptr);
}

wxPoint TextLayout::Origin(const wxRect& box) const {
    return wxPoint((box.GetLeft() + box.GetRight() + 1 - blockWidth) / 2,
                   (box.GetTop() + box.GetBottom() + 1 - blockHeight) / 2);
}

namespace {

// One line of text, drawn as wxDC::DrawText draws it. A DC drawing through a graphics context of
// its own hands the line to the context, then measures it again to widen the DC's bounding box,
// which costs as much as the drawing: nothing here asks for that box, so the line goes straight
// to the context (with the DC's font and colour, on its transparent text background).
void DrawTextLine(wxDC& dc, const wxString& line, int x, int y) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (gc && dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT &&
        dc.GetLogicalFunction() == wxCOPY && line.find('\n') == wxString::npos) {
        if (!line.empty())
            gc->DrawText(line, x, y);
        return;
    }
    dc.DrawText(line, x, y);
}

}  // namespace

void TextLayout::Draw(wxDC& dc, const wxRect& box) const {
    wxPoint at = Origin(box);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty())
            DrawTextLine(dc, lines[i], at.x + (blockWidth - lineWidths[i]) / 2, at.y);
        at.y += lineHeight;
    }
}

void Shape::DrawWrappedLabel(wxDC& dc, double zoom) {
    const TextLayout& l = LayoutFor(dc, textRect.width);
    RememberLabelBlock(dc, wxRect(l.Origin(textRect), wxSize(l.blockWidth, l.blockHeight)), zoom);
    l.Draw(dc, textRect);
}

void Shape::RememberLabelBlock(wxDC& dc, const wxRect& block, double zoom) {
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    DrawnText& d = drawnText;
    d.text = text;
    d.size = rect.GetSize();
    d.fontsize = fontsize;
    d.zoom = zoom;
    d.dcScale = sx;
    d.dcKind = DcKind(dc);
    d.block = block;
    d.block.Offset(-rect.x, -rect.y);
}

void Shape::SetFontPointSize(int size) {
    // A size of 0 is kept in the model but drawn as the smallest a font can have.
    size = std::max(size, 1);
    if (font.GetPointSize() != size)
        font.SetPointSize(size);
}

namespace {

// Whether two fonts were set up alike. wxFont's own comparison also compares their sizes in
// pixels, which measures both through Pango: far too slow for every shape of every paint. The
// family is left out: the toolkit works it out from the face name (asking the font map), so
// equal face names have equal families.
bool SameFontSetting(const wxFont& a, const wxFont& b) {
    if (a.IsSameAs(b))
        return true;
    if (!a.IsOk() || !b.IsOk())
        return false;
    return a.GetPointSize() == b.GetPointSize() && a.GetWeight() == b.GetWeight() &&
           a.GetStyle() == b.GetStyle() && a.GetUnderlined() == b.GetUnderlined() &&
           a.GetStrikethrough() == b.GetStrikethrough() && a.GetEncoding() == b.GetEncoding() &&
           a.GetFaceName() == b.GetFaceName();
}

}  // namespace

void Shape::SelectTextStyle(wxDC& dc, int pointSize, const wxColour& colour) {
    SetFontPointSize(pointSize);
    // Giving a graphics DC a font builds a new native font each time, and neighbours nearly
    // always share theirs: only hand over what changed.
    if (!SameFontSetting(dc.GetFont(), font))
        dc.SetFont(font);
    if (dc.GetTextForeground() != colour)
        dc.SetTextForeground(colour);
    if (!(dc.GetBrush() == *wxTRANSPARENT_BRUSH))
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
}

void Shape::DrawText(wxDC& dc, const DrawContext& ctx) {
    SelectTextStyle(dc, fontsize, textColor);
    ComputeTextRect(ctx.zoom);
    DrawWrappedLabel(dc, ctx.zoom);
}

void Shape::PrintText(wxDC& dc) {
    SetFontPointSize(fontsize);
    dc.SetFont(font);
    dc.SetTextForeground(textColor);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Measured for the scale the DC draws at.
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    ComputeTextRect(sx);
    dc.DrawLabel(WrapText(dc, text, textRect.width, WordBreakWidth()), wxNullBitmap, textRect,
                 wxALIGN_CENTRE_HORIZONTAL | wxALIGN_CENTRE_VERTICAL);
}

// ---------------------------------------------------------------------------------------------
// Painting far zoomed out

namespace {

// Below this size on screen (points) a text cannot be read.
constexpr double kReadablePoints = 4.0;
// Over fewer pixels than this the light-to-dark gradient shows as one colour.
constexpr double kGradientPixels = 24.0;

}  // namespace

bool Shape::TextTooSmall(const DrawContext& ctx, int pointSize) const {
    return ctx.simplified && std::max(pointSize, 1) * ctx.zoom < kReadablePoints;
}

bool Shape::GradientInvisible(const DrawContext& ctx) const {
    return ctx.simplified && std::max(rect.width, rect.height) * ctx.zoom < kGradientPixels;
}

void Shape::DrawTextOrBars(wxDC& dc, wxGraphicsContext* gc, const DrawContext& ctx) {
    if (text.empty())
        return;
    if (!TextTooSmall(ctx, fontsize)) {
        DrawText(dc, ctx);
        return;
    }
    std::vector<wxRect2DDouble> bars;
    TextBars(ctx, bars);
    gc->SetPen(wxNullGraphicsPen);
    gc->SetBrush(gc->CreateBrush(wxBrush(wxColour(150, 150, 150))));
    for (const wxRect2DDouble& bar : bars)
        gc->DrawRectangle(bar.m_x, bar.m_y, bar.m_width, bar.m_height);
}

void Shape::TextBars(const DrawContext& ctx, std::vector<wxRect2DDouble>& bars) const {
    bars.clear();
    // As many bars as the text would have lines, each as wide as a line of that many
    // characters would be (half a point size to a character), centred in the box, nothing
    // measured.
    const double em = std::max(fontsize, 1) * 96.0 / 72.0;
    const int m = ctx.FromDIP(5);
    const double room = std::max(rect.width - 3 * m, 1);
    const double width = text.length() * em * 0.5;
    const int lines = std::max(1, std::min(static_cast<int>(std::ceil(width / room)),
                                           static_cast<int>(rect.height / (1.2 * em))));
    const double barWidth = std::min(width, room), barHeight = em * 0.6, step = em * 1.2;
    double y = rect.y + rect.height / 2.0 - lines * step / 2 + (step - barHeight) / 2;
    for (int i = 0; i < lines; ++i, y += step)
        bars.emplace_back(rect.x + (rect.width - barWidth) / 2, y, barWidth, barHeight);
}

bool Shape::FarLook(const DrawContext& ctx, wxUint32& fill, wxUint32& pen) const {
    if (!ctx.simplified || !IsVisible || ctx.IsSelected(this) || !fillColor.IsOk())
        return false;
    const bool solid = ctx.solidFill;
    if (!solid && !GradientInvisible(ctx))
        return false;
    if (!text.empty() && !TextTooSmall(ctx, fontsize))
        return false;
    if (ctx.numbers && number > 0 && !TextTooSmall(ctx, numberfontsize))
        return false;
    if (ctx.icons && (HasLink() || !note.empty()))
        return false;
    // Only kinds whose whole body is one outline; AddOutline answers for the kind.
    const wxUint32 rgb = fillColor.GetRGB();
    if (solid) {
        fill = rgb;
        pen = 0;  // black
        return true;
    }
    // The light fill and dark pen of the last colour asked: a model's shapes share a few.
    struct Shades {
        wxUint32 base = 0, fill = 0, pen = 0;
        bool known = false;
    };
    static thread_local Shades shades;
    if (!shades.known || shades.base != rgb) {
        shades.base = rgb;
        shades.fill = fillColor.ChangeLightness(145).GetRGB();
        shades.pen = fillColor.ChangeLightness(90).GetRGB();
        shades.known = true;
    }
    fill = shades.fill;
    pen = shades.pen;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Number and icons

void Shape::DrawNumber(wxDC& dc, const DrawContext& ctx) {
    if (number <= 0)
        return;
    SelectTextStyle(dc, numberfontsize, *wxBLACK);
    int x = rect.x + rect.width / 2;
    if (number >= 10)
        x -= ctx.FromDIP(10);
    const int y = rect.y + ((HasLink() && ctx.icons) ? ctx.FromDIP(40) : ctx.FromDIP(20));
    DrawTextLine(dc, wxString::Format("%d", number), x, y);
}

void Shape::DrawLinkIcon(wxDC& dc, const DrawContext& ctx) {
    const wxBitmap icon = ctx.Pictogram("pictograms/link.svg", wxSize(32, 32));
    if (icon.IsOk())
        dc.DrawBitmap(icon, rect.x + (rect.width - 32) / 2, rect.y + 32 / 2 - 7, true);
}

void Shape::DrawNoteIcon(wxDC& dc, const DrawContext& ctx) {
    const wxBitmap icon = ctx.Pictogram("pictograms/note.svg", wxSize(24, 24));
    if (icon.IsOk())
        dc.DrawBitmap(icon, rect.x + (rect.width - 24) / 2, rect.y + rect.height - 24 / 2 - 8,
                      true);
}

void Shape::DrawDecorations(wxDC& dc, const DrawContext& ctx) {
    if (ctx.numbers && !TextTooSmall(ctx, numberfontsize))
        DrawNumber(dc, ctx);
    if (ctx.icons) {
        if (HasLink())
            DrawLinkIcon(dc, ctx);
        if (!note.empty())
            DrawNoteIcon(dc, ctx);
    }
}

wxRect Shape::DecorationBounds(wxDC& dc, const DrawContext& ctx) {
    wxRect bounds = rect;
    if (!text.empty()) {
        double sx = 1, sy = 1;
        dc.GetUserScale(&sx, &sy);
        const DrawnText& d = drawnText;
        wxRect block;
        if (d.text == text && d.size == rect.GetSize() && d.fontsize == fontsize &&
            d.zoom == ctx.zoom && d.dcScale == sx && d.dcKind == DcKind(dc)) {
            // Where the label went when last drawn with the same text, box and scale; the
            // centring may round one unit differently at another position.
            block = d.block;
            block.Offset(rect.GetPosition());
            block.Inflate(2, 2);
        } else {
            // Not drawn at this scale yet: a box no text of this length can leave (no glyph is
            // wider or taller than three times the point size in logical units). Measuring
            // here would cost as much as drawing.
            const int em = 3 * std::max(fontsize, 1);
            const wchar_t* chars = text.wc_str();
            int lines = 1;
            for (size_t i = 0, n = text.length(); i < n; ++i)
                lines += chars[i] == L'\n' || chars[i] == L' ';
            const wxPoint c = rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
            const int halfW = static_cast<int>(std::min<size_t>(text.length(), 100000)) * em / 2 +
                              em + rect.width;
            const int halfH = std::min(lines, 100000) * em / 2 + em + rect.height;
            block = wxRect(c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH);
        }
        bounds.Union(block);
    }
    if (ctx.numbers && number > 0) {
        const int em = 3 * std::max(numberfontsize, 1);
        int digits = 1;
        for (int n = number; n >= 10; n /= 10)
            ++digits;
        bounds.Union(wxRect(rect.x + rect.width / 2 - ctx.FromDIP(10), rect.y + ctx.FromDIP(20),
                            digits * em + ctx.FromDIP(10), em + ctx.FromDIP(20)));
    }
    if (ctx.icons) {
        bounds.Union(wxRect(rect.x + (rect.width - 32) / 2, rect.y + 9, 32, 32));
        bounds.Union(wxRect(rect.x + (rect.width - 24) / 2, rect.y + rect.height - 20, 24, 24));
    }
    return bounds;
}

wxRect Shape::GetDrawBounds(wxDC& dc, const DrawContext& ctx) {
    // The red selection outline is 2 wide, centred on the edge.
    return DecorationBounds(dc, ctx).Union(wxRect(rect).Inflate(2, 2));
}

// ---------------------------------------------------------------------------------------------
// Drawing

wxGraphicsBrush Shape::FillBrush(wxGraphicsContext* gc, const DrawContext& ctx) const {
    if (ctx.solidFill)
        return gc->CreateBrush(wxBrush(fillColor, wxBRUSHSTYLE_SOLID));
    if (GradientInvisible(ctx))
        return gc->CreateBrush(wxBrush(fillColor.ChangeLightness(145), wxBRUSHSTYLE_SOLID));
    const wxColour light = fillColor.ChangeLightness(200);
    const wxColour dark = fillColor.ChangeLightness(90);
    return gc->CreateLinearGradientBrush(rect.x, rect.y, rect.x + rect.width - 1,
                                         rect.y + rect.height - 1, light, dark);
}

wxGraphicsPen Shape::OutlinePen(wxGraphicsContext* gc, const DrawContext& ctx) const {
    if (ctx.IsSelected(this))
        return gc->CreatePen(wxPen(wxColour(255, 0, 0), 2, wxPENSTYLE_SOLID));
    if (ctx.solidFill)
        return gc->CreatePen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    return gc->CreatePen(wxPen(fillColor.ChangeLightness(90), 1, wxPENSTYLE_SOLID));
}

void Shape::DrawBody(wxGraphicsContext* gc, const DrawContext& ctx) {
    wxGraphicsPath outline = gc->CreatePath();
    if (!AddOutline(outline))
        return;
    const wxGraphicsPen pen = OutlinePen(gc, ctx);
    if (!ctx.fills || !ctx.fills->Fill(gc, *this, ctx))
        FillAlong(gc, ctx, outline, pen);
    gc->SetPen(pen);
    gc->StrokePath(outline);
}

void Shape::FillBody(wxGraphicsContext* gc, const DrawContext& ctx) const {
    wxGraphicsPath outline = gc->CreatePath();
    if (AddOutline(outline))
        FillAlong(gc, ctx, outline, OutlinePen(gc, ctx));
}

void Shape::FillAlong(wxGraphicsContext* gc, const DrawContext& ctx, const wxGraphicsPath& outline,
                      const wxGraphicsPen& pen) const {
    // Under the outline's pen, as the toolkit fills a body it also outlines.
    gc->SetPen(pen);
    gc->SetBrush(FillBrush(gc, ctx));
    gc->FillPath(outline);
}

FillLook Shape::SizeLook(int kind) const {
    FillLook look;
    look.values[0] = kind;
    look.values[1] = style;
    look.values[2] = rect.width;
    look.values[3] = rect.height;
    return look;
}

bool Shape::OutlineLook(FillLook& look, wxRect& area) const {
    if (typeid(*this) != typeid(Shape) || (style != 0 && style != 2))
        return false;
    look = SizeLook(1);
    area = rect;
    return true;
}

bool Shape::FillLookOf(const DrawContext& ctx, FillLook& look, wxRect& area) const {
    if (ctx.solidFill || GradientInvisible(ctx) || !OutlineLook(look, area))
        return false;
    look.values[4] = static_cast<int>(fillColor.GetRGB());
    look.values[5] = ctx.IsSelected(this) ? 2 : 1;  // the pen the fill is placed by
    return true;
}

bool Shape::AddOutline(wxGraphicsPath& path) const {
    // Titles, clusters, lines and arrows derive from Shape but draw otherwise.
    if (typeid(*this) != typeid(Shape))
        return false;
    if (style == 0)
        path.AddRectangle(rect.x, rect.y, rect.width, rect.height);
    else if (style == 2)
        path.AddRoundedRectangle(rect.x, rect.y, rect.width, rect.height, 40.0);
    else
        return false;
    return true;
}

void Shape::Draw(wxDC& dc, wxGraphicsContext* gc, const DrawContext& ctx) {
    if (!IsVisible)
        return;
    DrawBody(gc, ctx);
    DrawTextOrBars(dc, gc, ctx);
    DrawDecorations(dc, ctx);
    gc->SetPen(wxNullGraphicsPen);
    gc->SetBrush(wxNullGraphicsBrush);
}

void Shape::Print(wxDC& dc) {
    dc.SetBrush(wxBrush(fillColor, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    if (style == 0)
        dc.DrawRectangle(rect);
    else if (style == 2)
        dc.DrawRoundedRectangle(rect, 40.0);
    if (!text.empty())
        PrintText(dc);
}

// ---------------------------------------------------------------------------------------------
// Hit testing, borders, moves

namespace {

// Division rounding towards minus infinity.
long long FloorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

bool PolygonRegionContains(const std::vector<wxPoint>& polygon, const wxPoint& pt) {
    // The region is what a non-antialiased fill of the polygon covers, and that fill works in
    // fixed point of 1/256 unit: each row of pixels is sampled just above its middle (127/256),
    // an edge crosses the row at the fixed-point x rounded down, and a crossing counts from the
    // pixel column its x rounds to (halves down). Between crossings the fill is inside or
    // outside by turns, and a gap of at most one column between two inside runs is filled.
    constexpr long long kOne = 256, kHalf = 127;
    const long long sample = kOne * pt.y + kHalf;
    std::vector<long long> crossings;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        long long x1 = kOne * polygon[j].x, y1 = kOne * polygon[j].y;
        long long x2 = kOne * polygon[i].x, y2 = kOne * polygon[i].y;
        if (y1 == y2)
            continue;
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        if (sample < y1 || sample >= y2)
            continue;
        crossings.push_back(x1 + FloorDiv((sample - y1) * (x2 - x1), y2 - y1));
    }
    std::sort(crossings.begin(), crossings.end());
    auto column = [&](long long x) { return FloorDiv(x + kHalf, kOne); };
    bool inside = false;
    bool open = false;
    long long start = 0;
    for (size_t k = 0; k < crossings.size(); ++k) {
        const long long end = column(crossings[k]);
        inside = !inside;
        if (inside) {
            if (!open) {
                open = true;
                start = end;
            }
        } else if (k + 1 == crossings.size() || column(crossings[k + 1]) > end + 1) {
            if (pt.x >= start && pt.x < end)
                return true;
            open = false;
        }
    }
    return false;
}

bool Shape::OutlineContains(const wxPoint& pt) const {
    return rect.Contains(pt);
}

bool Shape::Contains(const wxPoint& pt) const {
    if (!IsVisible || !rect.Contains(pt))
        return false;
    return OutlineContains(pt);
}

bool Shape::IsOnLinkIcon(const wxPoint& pt, bool iconsShown) const {
    if (!IsVisible || !iconsShown || !HasLink())
        return false;
    return wxRect(rect.x + rect.width / 2 - 20, rect.y + 10, 32, 20).Contains(pt);
}

bool Shape::IntersectBorder(const Segment& seg, wxPoint* pt) const {
    const double x = rect.x, y = rect.y;
    const double r = rect.x + rect.width - 1, b = rect.y + rect.height - 1;
    const Segment edges[] = {{x, y, r, y}, {r, y, r, b}, {x, b, r, b}, {x, y, x, b}};
    for (const Segment& e : edges) {
        wxPoint2DDouble p;
        if (seg.Crosses(e) && seg.Intersection(e, &p)) {
            *pt = wxPoint(static_cast<int>(p.m_x), static_cast<int>(p.m_y));
            return true;
        }
    }
    return false;
}

void Shape::Move(const wxPoint& delta) {
    rect.x += delta.x;
    rect.y += delta.y;
    RerouteArrows();
}

void Shape::RerouteArrows() {
    for (Arrow* arrow : arrows)
        arrow->Reroute();
}
