#pragma once
// The find bar under the models: a text field, where the shown match stands among all of them
// ("2 of 5"), previous and next buttons, and a close button. Enter shows the next match,
// Shift+Enter the previous one, Escape closes the bar.

#include <wx/panel.h>
#include <wx/weakref.h>

class PlexaraFrame;
class wxBitmapButton;
class wxStaticText;
class wxTextCtrl;

class FindBar : public wxPanel {
public:
    explicit FindBar(PlexaraFrame* frame);

    wxTextCtrl* field = nullptr;
    wxStaticText* count = nullptr;
    wxBitmapButton* previousButton = nullptr;
    wxBitmapButton* nextButton = nullptr;
    wxBitmapButton* closeButton = nullptr;

    // Shows the bar with the keyboard in its field, the text there selected.
    void Open();
    // Hides it and gives the keyboard back to the model shown.
    void Close();
    // Shows the next (or previous) match in the model shown.
    void Step(bool forward);
    // Works out "n of m" again when the query, the model, its changes or its selection moved on
    // since the last time; `always`: whatever moved.
    void UpdateCount(bool always = false);

private:
    PlexaraFrame* frame;
    // What the count shown was worked out for.
    wxWeakRef<wxWindow> countedCanvas;
    unsigned long countedRevision = 0;
    wxString countedQuery;
    const void* countedSelection = nullptr;
    size_t countedSelectionSize = 0;

    void OnCharHook(wxKeyEvent& event);
    void OnIdle(wxIdleEvent& event);
};
