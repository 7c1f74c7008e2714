#pragma once
// A free title: bold text without a body, whose box follows the size of its text.

#include "model/Shape.h"

class Title : public Shape {
public:
    Title(const wxString& text, const wxPoint& pos, ShapeHost* canvas);
    Title(const Title& other) = default;

    Shape* Clone() const override;
    bool SetSize(int size) override;
    void ComputeTextRect(double zoom) override;
    void Draw(wxDC& dc, wxGraphicsContext* gc, const DrawContext& ctx) override;
    void DrawText(wxDC& dc, const DrawContext& ctx) override;
    void SetDefaults() override;
    wxRect GetDrawBounds(wxDC& dc, const DrawContext& ctx) override;

private:
    // Selects the title's font and colours into the DC and lays out textRect and rect.
    void PrepareText(wxDC& dc);
};
