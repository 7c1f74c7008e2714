#include "shapes/Title.h"

#include "canvas/PlexaraCanvas.h"

Title::Title(const wxString& t, const wxPoint& pos, PlexaraCanvas* c) : Shape(pos, 0, c) {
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
    selected = false;
    ObjName = "TITLE";
    font = wxSWISS_FONT->Bold();
    fontsize = canvas ? canvas->titleFontSize : 30;
}

bool Title::SetSize(int) {
    const int m = FromDIP(5);
    const wxSize ts = GetTextSize(text, fontsize);
    rect = wxRect(origin.x, origin.y, ts.x + 2 * m, ts.y + m);
    textRect = rect;
    return true;
}

void Title::ComputeTextRect() {
    const int m = FromDIP(5);
    const wxSize ts = CachedTextSize(fontsize);
    textRect = wxRect(rect.x, rect.y, ts.x + 2 * m, ts.y + 2 * m);
    rect = textRect;
}

void Title::Draw(wxDC& dc, wxGraphicsContext*) {
    if (!IsVisible)
        return;
    if (!selected) {
        penColor = wxColour(255, 255, 255);
        penWidth = 0;
    }
    DrawText(dc);
}

void Title::PrepareText(wxDC& dc) {
    SetFontPointSize(fontsize);
    dc.SetFont(font);
    dc.SetTextForeground(textColor);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    ComputeTextRect();
}

const Title::Label& Title::MeasureLabel(wxDC& dc) {
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    const void* kind = dc.GetImpl() ? dc.GetImpl()->GetClassInfo() : nullptr;
    const int pointSize = dc.GetFont().GetPointSize();
    Label& l = label;
    if (l.text == text && l.pointSize == pointSize && l.dcScale == sx && l.dcKind == kind)
        return l;
    l.text = text;
    l.pointSize = pointSize;
    l.dcScale = sx;
    l.dcKind = kind;
    dc.GetMultiLineTextExtent(text, &l.blockWidth, &l.blockHeight, &l.lineHeight);
    l.lines.assign(1, wxString());
    for (wxUniChar ch : text) {
        if (ch == '\n')
            l.lines.emplace_back();
        else
            l.lines.back() += ch;
    }
    l.lineWidths.assign(l.lines.size(), 0);
    for (size_t i = 0; i < l.lines.size(); ++i)
        if (!l.lines[i].empty())
            dc.GetTextExtent(l.lines[i], &l.lineWidths[i], nullptr);
    return l;
}

wxPoint Title::LabelOrigin(const Label& l) const {
    return wxPoint((textRect.GetLeft() + textRect.GetRight() + 1 - l.blockWidth) / 2,
                   (textRect.GetTop() + textRect.GetBottom() + 1 - l.blockHeight) / 2);
}

void Title::DrawText(wxDC& dc) {
    PrepareText(dc);
    const Label& l = MeasureLabel(dc);
    wxPoint at = LabelOrigin(l);
    for (size_t i = 0; i < l.lines.size(); ++i) {
        if (!l.lines[i].empty())
            dc.DrawText(l.lines[i], at.x + (l.blockWidth - l.lineWidths[i]) / 2, at.y);
        at.y += l.lineHeight;
    }
    if (selected) {
        dc.SetPen(wxPen(wxColour(255, 0, 0), 2, wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(rect);
    }
}

wxRect Title::GetDrawBounds(wxDC& dc) {
    // The box is measured in a smaller font than the one drawn, with wrapping the drawing does
    // not do, so the label can overflow it.
    PrepareText(dc);
    const Label& l = MeasureLabel(dc);
    const wxRect block(LabelOrigin(l), wxSize(l.blockWidth, l.blockHeight));
    return wxRect(rect).Inflate(2, 2).Union(block.Inflate(2, 2));
}
