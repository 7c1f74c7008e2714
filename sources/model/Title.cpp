#include "model/Title.h"

#include "model/DrawContext.h"
#include "model/ShapeHost.h"

Title::Title(const wxString& t, const wxPoint& pos, ShapeHost* c) : Shape(pos, 0, c) {
    canvas = c;
    text = t;
    Title::SetDefaults();
    // The base constructor centred its default box on pos; a title starts at pos.
    origin = pos;
    Title::SetSize(150);
}

Shape* Title::Clone() const {
    Title* copy = new Title(*this);
    copy->arrows.clear();
    return copy;
}

void Title::SetDefaults() {
    arrows.clear();
    penColor = wxColour(255, 255, 255);
    penWidth = 0;
    fillColor = wxColour(255, 255, 255);
    ObjName = "TITLE";
    font = SwissFont().Bold();
    fontsize = canvas ? canvas->NewObjects().titleFontSize : 30;
}

bool Title::SetSize(int) {
    const int m = FromDIP(5);
    const wxSize ts = GetTextSize(text, fontsize);
    rect = wxRect(origin.x, origin.y, ts.x + 2 * m, ts.y + m);
    textRect = rect;
    return true;
}

void Title::ComputeTextRect(double) {
    const int m = FromDIP(5);
    const wxSize ts = CachedTextSize(fontsize);
    textRect = wxRect(rect.x, rect.y, ts.x + 2 * m, ts.y + 2 * m);
    rect = textRect;
}

void Title::Draw(wxDC& dc, wxGraphicsContext*, const DrawContext& ctx) {
    if (!IsVisible)
        return;
    DrawText(dc, ctx);
}

void Title::PrepareText(wxDC& dc) {
    SelectTextStyle(dc, fontsize, textColor);
    ComputeTextRect(1.0);
}

void Title::DrawText(wxDC& dc, const DrawContext& ctx) {
    PrepareText(dc);
    // Unwrapped: only the line feeds of the text break it.
    LayoutFor(dc, -1).Draw(dc, textRect);
    if (ctx.IsSelected(this)) {
        dc.SetPen(wxPen(wxColour(255, 0, 0), 2, wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(rect);
    }
}

wxRect Title::GetDrawBounds(wxDC& dc, const DrawContext&) {
    // The box is measured in a smaller font than the one drawn, with wrapping the drawing does
    // not do, so the label can overflow it.
    PrepareText(dc);
    const TextLayout& l = LayoutFor(dc, -1);
    wxRect block(l.Origin(textRect), wxSize(l.blockWidth, l.blockHeight));
    return wxRect(rect).Inflate(2, 2).Union(block.Inflate(2, 2));
}
