#pragma once
// A ribbon button bar that remembers which of its buttons are pressed and enabled. The toolkit's
// bar keeps that to itself; the frame and its tests need to read it back.

#include <wx/ribbon/buttonbar.h>

#include <set>

class ButtonBar : public wxRibbonButtonBar {
public:
    ButtonBar(wxWindow* parent, wxWindowID id = wxID_ANY)
        : wxRibbonButtonBar(parent, id, wxDefaultPosition, wxDefaultSize, 0) {}

    void EnableButton(int id, bool enable = true) override {
        if (!GetItemById(id))
            return;
        if (enable)
            disabled.erase(id);
        else
            disabled.insert(id);
        wxRibbonButtonBar::EnableButton(id, enable);
    }

    void ToggleButton(int id, bool checked) override {
        if (!GetItemById(id))
            return;
        if (checked)
            pressed.insert(id);
        else
            pressed.erase(id);
        wxRibbonButtonBar::ToggleButton(id, checked);
    }

    // Shows the remembered state again after a click flipped a toggle that nothing acted on.
    void Resync(int id) { wxRibbonButtonBar::ToggleButton(id, pressed.count(id) > 0); }

    bool HasButton(int id) const { return GetItemById(id) != nullptr; }
    bool IsButtonEnabled(int id) const { return HasButton(id) && !disabled.count(id); }
    bool IsButtonPressed(int id) const { return HasButton(id) && pressed.count(id); }

private:
    std::set<int> disabled, pressed;
};
