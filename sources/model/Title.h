#pragma once
// A free title: bold text without a body, whose box follows the size of its text.

#include "model/Shape.h"

class Title : public Shape {
public:
    Title(const wxString& text, const wxPoint& pos, ShapeHost* canvas);
    Title(const Title& other) = default;

    Shape* Clone() const override;
    bool SetSize(int size) override;
    void ComputeTextRect() override;
    void Draw(wxDC& dc, wxGraphicsContext* gc) override;
    void DrawText(wxDC& dc) override;
    void SetDefaults() override;
    wxRect GetDrawBounds(wxDC& dc) override;

private:
    // Selects the title's font and colours into the DC and lays out textRect and rect.
    void PrepareText(wxDC& dc);
};
