#pragma once
// The model the brainstorming dialog puts its ideas into while it is open; the canvas of the
// model implements it.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

class BrainstormTarget {
public:
    virtual ~BrainstormTarget() = default;
    // One shape per text, of `kind` (1 to 5: hexagon, flat hexagon, rectangle, rounded
    // rectangle, circle), at free places; selected or not.
    virtual void AddShapesFromTexts(const wxArrayString& texts, int kind, bool select) = 0;
    // Groups the selection into a new cluster with the given outline and asks for its title.
    virtual void CreateCluster(int style) = 0;
    // The theme as a free title at the top, in front, with what is below it moved clear.
    virtual void AddThemeTitle(const wxString& theme) = 0;
    // Runs `change` as one step back.
    virtual void EditAsOneStep(const std::function<void()>& change) = 0;

protected:
    BrainstormTarget() = default;
    BrainstormTarget(const BrainstormTarget&) = default;
    BrainstormTarget& operator=(const BrainstormTarget&) = default;
};
