// The right button's menus, distilling clusters into a new model, the ribbon's colours and the
// properties dialog. Pictures, exports and printing are in CanvasOutput.cpp.

#include "canvas/PlexaraCanvas.h"
#include "dialogs/PropertyDlg.h"
#include "commands/CommandIds.h"
#include "canvas/CanvasHost.h"
#include "services/ExternalOpen.h"
#include "services/SafeFile.h"
#include "services/TextClean.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>

#include <algorithm>
#include <memory>

namespace {

// Command identifiers of the edit menu, answered by the main window.
constexpr int kCut = 5031, kCopy = 5032, kPaste = 5033;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The right button

void PlexaraCanvas::OnRightDown(wxMouseEvent& event) {
    SetFocus();
    // A right click while typing keeps the text first, as any other command does.
    if (editingText || editedShape)
        EndTextEdit();
    wxPoint p = event.GetPosition();
    DeviceToLogical(p);
    startPoint = p;
    Shape* s = FindShapeAt(p);
    if (s) {
        ShowShapeMenu(s, event.GetPosition());
        return;
    }
    wxMenu menu;
    menu.Append(kPaste, "Paste");
    menu.AppendSeparator();
    if (popupMenu)
        popupMenu(menu, event.GetPosition());
    else
        PopupMenu(&menu, event.GetPosition());
    SetMode(ID_SELECTION);
}

void PlexaraCanvas::ShowShapeMenu(Shape* s, const wxPoint& position) {
    if (!s)
        return;
    // The menu acts on the selection, which now ends with the object clicked.
    SelectLast(s);
    Refresh();
    wxMenu menu;
    menu.Append(kCopy, "Copy");
    menu.Append(kCut, "Cut");
    menu.Append(ID_DELETE, "Delete");
    menu.AppendSeparator();
    menu.Append(ID_LINK, "Add a link");
    menu.Append(ID_BREAK_LINK, "Break a link");
    menu.Append(ID_ADD_NOTE, "Add a note");
    menu.Append(ID_DELETE_NOTE, "Erase a note");
    menu.AppendSeparator();
    menu.Append(ID_PROPERTIES, "Edit properties...");
    if (popupMenu)
        popupMenu(menu, position);
    else
        PopupMenu(&menu, position);
    SetMode(ID_SELECTION);
}

// ---------------------------------------------------------------------------------------------
// Distill

void PlexaraCanvas::Distill() {
    if (Clusters().empty()) {
        wxMessageBox("Nothing to distill !", "Distill", wxOK | wxICON_ERROR);
        return;
    }
    const bool anyTitle = std::any_of(Clusters().begin(), Clusters().end(),
                                      [](const Cluster* c) { return c && !c->text.empty(); });
    if (!anyTitle) {
        wxMessageBox("Cluster  has no text !\nNothing to distill.", "Distill");
        return;
    }
    if (!frame)
        return;
    PlexaraCanvas* distilled = frame->CreateCanvas();
    if (!distilled)
        return;
    int x = FromDIP(150), y = FromDIP(150);
    for (const Cluster* c : Clusters()) {
        if (c && !c->text.empty()) {
            distilled->Edit([&] {
                Shape* h = distilled->AddHexagon(x, y);
                h->text = c->text;
                // A link back to the model it was distilled from.
                h->fileName = fileName;
            });
        }
        // Untitled clusters leave their place in the row empty.
        if (distilled->GetClientSize().y < y)
            y += 200;
        x += 200;
    }
    frame->AddModelPage(distilled, "Distill from " + wxFileName(fileName).GetName(), false);
    distilled->SetMode(ID_SELECTION);
}

// ---------------------------------------------------------------------------------------------
// Colours from the ribbon

void PlexaraCanvas::SetShapesColour(const wxColour& colour) {
    // What is painted next takes the colour too.
    ModelDefaults defaults = model.NewObjects();
    defaults.fill = colour;
    model.SetNewObjects(defaults);
    const bool changes = std::any_of(selection.begin(), selection.end(),
                                     [&](const Shape* s) { return s && s->fillColor != colour; });
    // Recolouring is a change of the model, one step back however many objects it paints.
    if (changes)
        Edit([&] {
            for (Shape* s : selection)
                if (s)
                    s->fillColor = colour;
        });
    Refresh();
}

void PlexaraCanvas::SetTextColour(const wxColour& colour) {
    ModelDefaults defaults = model.NewObjects();
    defaults.text = colour;
    model.SetNewObjects(defaults);
    const bool changes = std::any_of(selection.begin(), selection.end(),
                                     [&](const Shape* s) { return s && s->textColor != colour; });
    if (changes)
        Edit([&] {
            for (Shape* s : selection)
                if (s)
                    s->textColor = colour;
        });
    Refresh();
}

// ---------------------------------------------------------------------------------------------
// Properties

void PlexaraCanvas::EditProperties() {
    // The object the menu was opened on, or the one chosen last.
    Shape* s = LastSelected();
    if (!s)
        return;
    PropertyDlg dialog(this, s);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const PropertyChanges change = ReadPropertyDialog(dialog, *s);
    auto everyShape = [this](const auto& apply) {
        for (Shape* o : Shapes())
            if (o)
                apply(o);
        for (Cluster* c : Clusters())
            if (c)
                for (Shape* m : c->members)
                    if (m)
                        apply(m);
    };
    const bool spreadColour = dialog.applyColourCheck->GetValue();
    const bool spreadFont = dialog.applyFontCheck->GetValue();
    bool spreadChanges = false;
    if (spreadColour)
        everyShape([&](Shape* o) { spreadChanges |= o->fillColor != change.fillColour; });
    if (spreadFont)
        everyShape([&](Shape* o) {
            spreadChanges |= o->ObjName != "TITLE" && o->fontsize != change.fontSize;
        });
    // OK on what was left as it was is no change to the model.
    if (!change.Differs(*s) && !spreadChanges)
        return;
    // One step back covers the whole dialog, the spreading over the model included.
    Edit([&] {
        change.ApplyTo(*s);
        if (spreadColour)
            everyShape([&](Shape* o) { o->fillColor = change.fillColour; });
        if (spreadFont)
            everyShape([&](Shape* o) {
                if (o->ObjName != "TITLE")
                    o->fontsize = change.fontSize;
            });
    });
    Refresh();
}

PlexaraCanvas::PropertyChanges PlexaraCanvas::ReadPropertyDialog(const PropertyDlg& dialog,
                                                                 const Shape& s) {
    PropertyChanges c;
    // What the person left alone comes back exactly as it was: a picker may give back the
    // colour without its opacity, a spin control only what it can show.
    auto sameColour = [](const wxColour& a, const wxColour& b) {
        return a.IsOk() == b.IsOk() &&
               (!a.IsOk() ||
                (a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue()));
    };
    c.fillColour = sameColour(dialog.fillColour, s.fillColor) ? s.fillColor : dialog.fillColour;
    c.textColour = sameColour(dialog.textColour, s.textColor) ? s.textColor : dialog.textColour;
    c.text = CleanText(dialog.idea);
    c.note = CleanText(dialog.noteText);
    c.fontSize = dialog.fontSpin->GetValue();
    c.numberFontSize = dialog.numberSpin->GetValue();
    // The link field shows the file name, or the web address when there is no file name. An
    // edited link replaces both: a web address is opened in the browser, anything else as a
    // file, so that what a double click opens is what was typed.
    const wxString shown = !s.fileName.empty() ? s.fileName : s.URL;
    c.fileName = s.fileName;
    c.url = s.URL;
    if (dialog.link != shown) {
        const wxString link = wxString(dialog.link).Trim().Trim(false);
        c.fileName.clear();
        c.url.clear();
        if (ExternalOpen::IsWebAddress(link))
            c.url = link;
        else
            c.fileName = link;
    }
    return c;
}

bool PlexaraCanvas::PropertyChanges::Differs(const Shape& s) const {
    return s.fillColor != fillColour || s.textColor != textColour || s.text != text ||
           s.note != note || s.fileName != fileName || s.URL != url || s.fontsize != fontSize ||
           s.numberfontsize != numberFontSize;
}

void PlexaraCanvas::PropertyChanges::ApplyTo(Shape& s) const {
    s.fillColor = fillColour;
    s.textColor = textColour;
    s.text = text;
    s.note = note;
    s.fileName = fileName;
    s.URL = url;
    s.fontsize = fontSize;
    s.numberfontsize = numberFontSize;
}
