#pragma once
// Asks how many shapes of each kind a new model starts with.

#include <wx/dialog.h>

#include <array>

class wxSpinCtrl;

class AddShapesDlg : public wxDialog {
public:
    // Pointy hexagons, flat hexagons, rectangles, rounded rectangles and circles: identifiers
    // 6062 to 6066, each 0 to 100.
    std::array<wxSpinCtrl*, 5> counters{};

    explicit AddShapesDlg(wxWindow* parent);

    // The five counts, in counter order.
    std::array<int, 5> Counts() const;
};
