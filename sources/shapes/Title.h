#pragma once
// A free title: bold text without a body, whose box follows the size of its text.

#include "shapes/Shape.h"

class Title : public Shape {
public:
    Title(const wxString& text, const wxPoint& pos, PlexaraCanvas* canvas);
    Title(const Title& other) = default;

    Shape* Clone() const override;
    bool SetSize(int size) override;
    void ComputeTextRect() override;
    void Draw(wxDC& dc, wxGraphicsContext* gc) override;
    void DrawText(wxDC& dc) override;
    void SetDefaults() override;
    wxRect GetDrawBounds(wxDC& dc) override;

private:
    // The text as drawn: unwrapped, split at line feeds only.
    struct Label {
        wxString text;
        int pointSize = -1;
        double dcScale = 0;
        const void* dcKind = nullptr;
        std::vector<wxString> lines;
        std::vector<int> lineWidths;
        int blockWidth = 0, blockHeight = 0, lineHeight = 0;
    };
    // Measures the label in the DC's current font, or reuses the last measurement.
    const Label& MeasureLabel(wxDC& dc);
    // Selects the title's font and colours into the DC and lays out textRect and rect.
    void PrepareText(wxDC& dc);
    // Top-left corner of the label block, centred in textRect as wxDC::DrawLabel centres it.
    wxPoint LabelOrigin(const Label& l) const;

    Label label;
};
