// Texts typed in place: a text control laid over the shape (or, for a new free title, at the
// press position) whose content becomes the text when editing ends; and the canvas's own keys.

#include "canvas/PlexaraCanvas.h"

#include "canvas/CanvasHost.h"

#include "commands/CommandIds.h"
#include "commands/KeyTable.h"
#include "services/TextClean.h"
#include "model/Cluster.h"
#include "model/Shape.h"
#include "model/Title.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <limits>

// ---------------------------------------------------------------------------------------------
// The control

bool PlexaraCanvas::CreateTextCtrl(int fontSize, bool multiLine, bool bold) {
    if (textCtrl)
        CloseTextCtrl();
    long style =
        wxBORDER_NONE | wxTRANSPARENT_WINDOW | wxTE_PROCESS_ENTER | wxTE_RICH | wxTE_NO_VSCROLL;
    if (multiLine)
        style |= wxTE_MULTILINE | wxTE_CENTRE;
    wxTextCtrl* ctrl = new wxTextCtrl();
    if (!ctrl->Create(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, style,
                      wxDefaultValidator, "text")) {
        delete ctrl;
        return false;
    }
    const wxFont font(wxFontInfo(fontSize * zoom).Family(wxFONTFAMILY_SWISS).Bold(bold));
    if (!font.IsOk() || !ctrl->SetFont(font))
        wxLogError("Error in SetFont");
    ctrl->Hide();
    ctrl->Bind(wxEVT_KILL_FOCUS, [](wxFocusEvent& e) { e.Skip(); });
    ctrl->Bind(wxEVT_TEXT, &PlexaraCanvas::OnTextChanged, this);
    ctrl->Bind(wxEVT_KEY_DOWN, &PlexaraCanvas::OnTextKey, this);
    textCtrl = ctrl;
    return true;
}

bool PlexaraCanvas::ShouldScrollToChildOnFocus(wxWindow* child) {
    return child != textCtrl && wxScrolledWindow::ShouldScrollToChildOnFocus(child);
}

void PlexaraCanvas::CloseTextCtrl() {
    if (!textCtrl)
        return;
    wxTextCtrl* ctrl = textCtrl;
    textCtrl = nullptr;
    const bool hadFocus = FindFocus() == ctrl;
    ctrl->Unbind(wxEVT_TEXT, &PlexaraCanvas::OnTextChanged, this);
    ctrl->Unbind(wxEVT_KEY_DOWN, &PlexaraCanvas::OnTextKey, this);
    ctrl->Hide();
    ctrl->ChangeValue("");
    // The control may be ending its own key handler: it goes just after. The canvas takes the
    // keyboard back only then, as a window with a child that can type gives the focus to it.
    CallAfter([this, ctrl, hadFocus] {
        ctrl->Destroy();
        if (hadFocus)
            SetFocus();
    });
}

// ---------------------------------------------------------------------------------------------
// Starting

void PlexaraCanvas::EditNewTitle(const wxPoint& p) {
    // A text still being typed is kept before another editor opens.
    if (textCtrl)
        EndTextEdit();
    if (!CreateTextCtrl(NewObjects().titleFontSize, false, true))
        return;
    wxPoint at = p;
    LogicalToDevice(at);
    textCtrl->Move(at);
    textCtrl->SetBackgroundColour(*wxWHITE);
    textCtrl->ChangeValue("");
    wxClientDC dc(this);
    dc.SetFont(textCtrl->GetFont());
    const int h = dc.GetTextExtent("Hg").y;
    // As wide as the window leaves room for, so that what is typed stays in sight.
    const int room = GetClientSize().x - at.x;
    textCtrl->SetSize(std::max(FromDIP(120), std::min(FromDIP(400), room)), FromDIP(6) + h);
    textCtrl->Show();
    textCtrl->SetFocus();
    editingText = true;
    editedShape = nullptr;
    startPoint = p;
    ShowHint("Press \"Enter\" to stop editing");
}

void PlexaraCanvas::EditShapeText(Shape* s) {
    if (!s)
        return;
    if (textCtrl)
        EndTextEdit();
    PushUndo();
    editingText = true;
    editedShape = s;
    const double z = zoom;
    s->ComputeTextRect(z);
    const wxRect tr = s->textRect;
    wxPoint d = tr.GetTopLeft();
    LogicalToDevice(d);
    int w = static_cast<int>(tr.width * z);
    int y = d.y;
    const int f = s->fontsize;
    bool created = false;
    if (s->ObjName == "TITLE") {
        created = CreateTextCtrl(f, false, true);
    } else if (s->ObjName == "CLUSTER") {
        // Room above the members for a title the cluster does not have yet, made for good
        // when the typing ends.
        textRoomAbove = s->text.empty() ? static_cast<int>(std::floor(FromDIP(30) * z)) : 0;
        s->rect.y -= textRoomAbove;
        changeMarks.Lose();
        created = CreateTextCtrl(f, true, true);
        s->ComputeTextRect(z);
        y = d.y + static_cast<int>(std::floor(FromDIP(20) * z));
    } else {
        created = CreateTextCtrl(f, true, false);
        w -= static_cast<int>(std::floor(FromDIP(10) * z));
    }
    if (!created) {
        s->rect.y += textRoomAbove;
        textRoomAbove = 0;
        editingText = false;
        editedShape = nullptr;
        return;
    }
    textCtrl->Hide();
    textCtrl->SetBackgroundColour(s->ObjName == "ARROW" ? *wxWHITE : s->fillColor);
    textCtrl->SetForegroundColour(s->textColor);
    textCtrl->Move(d.x, y);
    textCtrl->SetSize(w, static_cast<int>(tr.height * z));
    textCtrl->ChangeValue(s->text);
    // The shape keeps its text meanwhile; the painter leaves it out under the control, and the
    // shape shows no selection.
    textBeforeEdit = s->text;
    reselectEdited = IsSelected(s);
    Deselect(s);
    textCtrl->Refresh();
    Refresh();
    textCtrl->Show();
    textCtrl->SetFocus();
    textCtrl->SetInsertionPointEnd();
    ShowHint("Press \"Enter\" to stop editing and \"CTRL + Enter\" for a new line");
}

// ---------------------------------------------------------------------------------------------
// While typing

void PlexaraCanvas::OnTextChanged(wxCommandEvent& event) {
    event.Skip();
    if (!textCtrl)
        return;
    const int n = textCtrl->GetNumberOfLines();
    const int d = textCtrl->GetCharHeight();
    const wxSize size = textCtrl->GetSize();
    const wxPoint pos = textCtrl->GetPosition();
    if (editedShape && editedShape->ObjName != "TITLE") {
        // Grow by whole lines, staying centred on the shape.
        if (n > 1 && size.y < n * d + 10) {
            textCtrl->Move(pos.x, pos.y - d / 2);
            textCtrl->SetSize(size.x, n * d + 10);
        }
        return;
    }
    wxMemoryDC dc;
    dc.SetFont(wxFont(wxFontInfo(NewObjects().titleFontSize).Family(wxFONTFAMILY_SWISS)));
    const int tw = dc.GetTextExtent(textCtrl->GetValue()).x;
    if (tw + 20 >= size.x)
        textCtrl->SetSize(size.x + 50, size.y);
}

void PlexaraCanvas::OnTextKey(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
        CancelTextEdit();
        return;
    }
    if (event.GetKeyCode() != WXK_RETURN) {
        event.Skip();
        return;
    }
    if (event.ControlDown()) {
        // A new line within the text.
        if (textCtrl)
            textCtrl->WriteText("\n");
        return;
    }
    EndTextEdit();
}

void PlexaraCanvas::OnTextEnter(wxCommandEvent&) {
    if (textCtrl)
        EndTextEdit();
}

// ---------------------------------------------------------------------------------------------
// Ending

Shape* PlexaraCanvas::AddTitle(const wxString& text, const wxPoint& pos) {
    Title* title = new Title(text, pos, this);
    EditAdding([&] {
        title->canvas = this;
        title->fontsize = NewObjects().titleFontSize;
        model.AddShape(title);
    });
    return title;
}

void PlexaraCanvas::AddThemeTitle(const wxString& theme) {
    Shape* title = AddTitle(theme, wxPoint(500, 10));
    BringToFront(title);
    MakeRoomBelow(title);
}

void PlexaraCanvas::MakeRoomBelow(const Shape* title) {
    if (!title)
        return;
    wxRect zone = title->rect;
    zone.height += FromDIP(10);
    bool reached = false;
    int top = std::numeric_limits<int>::max();
    auto look = [&](const Shape* o) {
        if (!o || o == title)
            return;
        reached = reached || o->rect.Intersects(zone);
        top = std::min(top, o->rect.y);
    };
    for (const Shape* o : Shapes())
        look(o);
    for (const Cluster* c : Clusters())
        look(c);
    if (!reached)
        return;
    Edit([&] {
        const wxPoint delta(0, zone.GetBottom() + 1 - top);
        for (Shape* o : Shapes())
            if (o && o != title)
                o->Move(delta);
        for (Cluster* c : Clusters())
            if (c)
                c->Move(delta);
    });
}

void PlexaraCanvas::EndTextEdit() {
    if (!textCtrl)
        return;
    // The room made above an untitled cluster is made again as part of the edit.
    if (editedShape && textRoomAbove) {
        editedShape->rect.y += textRoomAbove;
        changeMarks.Lose();
    }
    Edit([&] {
        if (!editingText)
            return;
        if (editedShape) {
            editedShape->rect.y -= textRoomAbove;
            textRoomAbove = 0;
        }
        // Whatever was pasted in: the shape keeps only what a save keeps.
        wxString value = CleanText(textCtrl->GetValue());
        if (editedShape) {
            if (!value.empty() && value.Last() == '\n')
                value.RemoveLast();
            editedShape->text = value;
            editedShape->ComputeTextRect(zoom);
        } else {
            AddTitle(value, startPoint);
        }
    });
    // A command given while typing acts on the shape typed into, as it was selected.
    if (editedShape && reselectEdited)
        Select(editedShape);
    DropTextEdit();
    SetMode(ID_SELECTION);
}

void PlexaraCanvas::CancelTextEdit() {
    if (!textCtrl)
        return;
    Shape* const s = editedShape;
    const bool reselect = reselectEdited;
    if (s && textRoomAbove) {
        s->rect.y += textRoomAbove;
        changeMarks.Lose();
    }
    DropTextEdit();
    if (s && reselect)
        Select(s);
    SetMode(ID_SELECTION);
}

void PlexaraCanvas::DropTextEdit() {
    textRoomAbove = 0;
    editedShape = nullptr;
    reselectEdited = false;
    editingText = false;
    textBeforeEdit.clear();
    CloseTextCtrl();
    ShowHint("");
    Refresh();
}

// ---------------------------------------------------------------------------------------------
// Canvas keys

void PlexaraCanvas::ClipboardCommand(int id) {
    switch (id) {
        case wxID_COPY:
            PushUndo();
            CopySelection();
            break;
        case wxID_CUT:
            // A copy, then the deletion as one step back.
            if (!selection.empty()) {
                CopySelection();
                DeleteShape(nullptr);
            }
            break;
        case wxID_PASTE: Paste(); break;
        default: break;
    }
}

void PlexaraCanvas::OnChar(wxKeyEvent& event) {
    Shape* s = placedShape;
    placedShape = nullptr;
    const wxChar c = event.GetUnicodeKey();
    const bool printable = c != WXK_NONE && c >= 32 && c != 127;
    if (!s || editingText || !printable || event.ControlDown() || event.AltDown() ||
        !HoldsObject(s)) {
        event.Skip();
        return;
    }
    // The first character opens the shape's text as a double click would, and goes into it.
    EditShapeText(s);
    if (textCtrl && editingText)
        textCtrl->WriteText(wxString(c));
}

void PlexaraCanvas::OnKeyDown(wxKeyEvent& event) {
    // The keys and what they do come from the key table, as the menus' and the help page's.
    const CanvasKey* found = FindCanvasKey(event);
    auto moveSelection = [this](int dx, int dy) {
        if (selection.empty())
            return;
        // A move by keys is an edit like any other; a run of them is one step back.
        {
            EditScope move(*this, !keyMoveRun, EditScope::Kind::Marked);
            for (Shape* s : selection)
                if (s) {
                    s->Move(wxPoint(dx, dy));
                    Changed(s);
                }
        }
        keyMoveRun = true;
    };
    using A = CanvasAction;
    const A action = found ? found->action : A::PutToolDown;
    const bool moveKey = found && (action == A::MoveLeft || action == A::MoveUp ||
                                   action == A::MoveRight || action == A::MoveDown);
    if (!moveKey)
        keyMoveRun = false;
    // Any key the canvas acts on ends the chance to type into the shape just placed.
    if (found)
        placedShape = nullptr;
    bool handled = found != nullptr;
    if (found) {
        switch (action) {
            case A::MoveLeft: moveSelection(-2, 0); break;
            case A::MoveUp: moveSelection(0, -2); break;
            case A::MoveRight: moveSelection(2, 0); break;
            case A::MoveDown: moveSelection(0, 2); break;
            case A::SelectAll: Select(nullptr); break;
            case A::Copy:
            case A::Cut:
            case A::Paste:
                // The main window runs the command, as from its menu, on the model it shows;
                // a canvas on its own runs it itself.
                if (frame && frame->SelectedCanvas() == this)
                    frame->RunCommand(found->command);
                else
                    ClipboardCommand(found->command);
                break;
            case A::ZoomIn: ZoomIn(); break;
            case A::ZoomOut: ZoomOut(); break;
            case A::ZoomActualSize: ZoomToActualSize(); break;
            case A::Delete: DeleteShape(nullptr); break;
            case A::PutToolDown:
                // Escape puts a shape or connection tool down.
                if (mode != ID_SELECTION)
                    SetMode(ID_SELECTION);
                else
                    handled = false;
                break;
        }
    }
    Refresh();
    // A key acted on here goes no further: the main window has accelerators for the same keys
    // and would act a second time.
    if (!handled)
        event.Skip();
}
