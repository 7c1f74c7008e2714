/*
 * Holds the menu bar's table and the canvas's key table, and turns key descriptions into the help
 * page's markup. Both tables are function-local statics built on the first call and kept until the
 * program ends, so the references and pointers handed out stay valid. FindCanvasKey turns an
 * event's modifier state into wxMOD_ flags and scans CanvasKeyTable for the first row with the
 * same key code and modifiers. HelpKeysOfAccel parses a menu accelerator, and HelpKeysOfNames
 * splits a canvas key's space-separated names. Both pass each key through Kbd and join the pieces
 * with "+".
 */
#include "commands/KeyTable.h"

#include "commands/CommandIds.h"

#include <wx/accel.h>
#include <wx/event.h>
#include <wx/tokenzr.h>

// Each menu lists its items top to bottom. An item with id 0 and empty strings is a separator.
// Accelerators are written with "-" or "+" and in mixed case, and HelpKeysOfAccel reads every one
// through the toolkit's parser rather than as plain text.
const std::vector<MenuOfCommands>& MenuTable() {
    // Alt with a letter opens the menu whose title has that letter marked (File, Edit): no
    // accelerator may be one of those.
    static const std::vector<MenuOfCommands> menus = {
        {"&File",
         {{ID_NEW, "Create a new model", "Ctrl-N"},
          {ID_OPEN, "Open a saved model...", "Ctrl-O"},
          {ID_OPEN_TEMPLATE, "Open a template...", "Ctrl+Shift+O"},
          {0, "", ""},
          {ID_IMPORT_TEXT, "Import a text file...", "Ctrl-I"},
          {ID_IMPORT_MAP, "Import...", ""},
          {0, "", ""},
          {ID_SAVE, "Save", "Ctrl-S"},
          {ID_SAVE_AS, "Save as...", "Ctrl+Shift+S"},
          {ID_SAVE_PICTURE, "Save as a picture (*.jpg)", ""},
          {ID_EXPORT_MODEL, "Export the whole model (PNG, SVG, PDF)...", ""},
          {ID_SAVE_TEXT, "Save as a text file (*.txt)", ""},
          {ID_EXPORT_MAP, "Export...", ""},
          {ID_SAVE_TEMPLATE, "Save as template...", ""},
          {0, "", ""},
          {wxID_PRINT, "Print the current model...", "Ctrl-P"},
          {ID_PAGE_SETUP, "Printing setup...", "Ctrl+Alt-P"},
          {wxID_PREVIEW, "Print preview", "Ctrl+Shift-P"},
          {0, "", ""},
          {wxID_EXIT, "Quit", "Ctrl-Q"}}},
        {"&Edit",
         {{wxID_CUT, "Cut", "Ctrl+X"},
          {wxID_COPY, "Copy", "Ctrl-C"},
          {wxID_PASTE, "Paste", "Ctrl-V"},
          {ID_UNDO, "Undo", "Ctrl-Z"},
          {ID_REDO, "Redo", "Ctrl+Shift-Z"},
          {0, "", ""},
          {ID_PROPERTIES, "Edit shapes property", "Ctrl-E"},
          {0, "", ""},
          {ID_FIND, "Find...", "Ctrl+Shift-F"}}},
        {"Shapes",
         {{ID_SELECTION, "Selection", "Alt-S"},
          {0, "", ""},
          {ID_HEXAGON, "Hexagon", "Alt-H"},
          {ID_FLAT_HEXAGON, "Flat hexagon", "Alt+Shift-H"},
          {ID_RECTANGLE, "Rectangle", "Alt-R"},
          {ID_ROUNDED_RECTANGLE, "Rounded rectangle", "Alt+Shift-R"},
          {ID_CIRCLE, "Circle", "Alt-C"},
          {ID_TITLE, "Free title", "Alt-T"},
          {ID_LINE, "Line", "ALT-L"},
          {0, "", ""},
          {ID_STRAIGHT_ARROW, "Straight arrow", "ALT-A"},
          {ID_STAIRS_ARROW, "Stairs arrow", "ALT+SHIFT-A"},
          {ID_CURVED_ARROW, "Curved arrow", "ALT+SHIFT-C"}}},
        {"Tools",
         {{ID_DELETE, "Delete", "DEL"},
          {0, "", ""},
          {ID_LINK, "Link a shape", "Ctrl-L"},
          {ID_BREAK_LINK, "Break a link", "Ctrl+Shift-L"},
          {ID_ADD_NOTE, "Add a note to a shape", "Ctrl-T"},
          {ID_DELETE_NOTE, "Erase a note", "Ctrl+Shift-T"},
          {0, "", ""},
          {ID_CLUSTER, "Create a cluster", "Ctrl-K"},
          {ID_UNCLUSTER, "Uncluster", "CTRL+SHIFT+K"},
          {0, "", ""},
          {ID_COLLAPSE, "Collapse all the clusters", "Ctrl+Alt+C"},
          {ID_EXPAND, "Expand the collapsed clusters", "Ctrl+Alt+E"},
          {ID_DISTILL, "Distill into a new model", "Ctrl-D"},
          {0, "", ""},
          {ID_BRAINSTORMING, "Capture/Branstorming mode", "Ctrl-B"},
          {ID_ASK_AI, "Ask your AI", "Ctrl+Shift-B"}}},
        {"Display",
         {{ID_FULL_SCREEN, "Full screen", "Ctrl-W"},
          {0, "", ""},
          {ID_ZOOM_IN, "Zoom in", "Ctrl+="},
          {ID_ZOOM_OUT, "Zoom out", "Ctrl+-"},
          {ID_ZOOM_TO_FIT, "Zoom to fit", "CTRL-F"},
          {ID_PANNING, "Drag the model / Panning", "ALT-D"},
          {0, "", ""},
          {ID_SHAPE_COLOUR, "Change the shape's colour", ""},
          {ID_TEXT_COLOUR, "Change the text colour", ""}}},
        {"Help",
         {{wxID_HELP, "Tutorial", "Ctrl-H"},
          {ID_KEYBOARD_SHORTCUTS, "Keyboard shortcuts", "Alt-K"},
          {ID_ALL_FUNCTIONS, "List of All the functions", "Ctrl+Alt+A"},
          {ID_HOW_TO, "How to...", "CTRL+Alt-F"},
          {0, "", ""},
          {wxID_PREFERENCES, "Preferences", "Alt-P"},
          {ID_CHECK_UPDATES, "Check for updates", ""},
          {0, "", ""},
          {wxID_ABOUT, "About", ""}}},
    };
    return menus;
}

// The WXK_ADD and WXK_SUBTRACT rows repeat keypad actions with empty names and text. FindCanvasKey
// still matches them, but they carry nothing for the help page to show. A nonzero command ties a
// key to the menu item that does the same thing.
const std::vector<CanvasKey>& CanvasKeyTable() {
    using A = CanvasAction;
    static const std::vector<CanvasKey> keys = {
        {0, WXK_LEFT, A::MoveLeft, 0, "\u2190", "Move every selected object 2 units left"},
        {0, WXK_UP, A::MoveUp, 0, "\u2191", "Move every selected object 2 units up"},
        {0, WXK_RIGHT, A::MoveRight, 0, "\u2192", "Move every selected object 2 units right"},
        {0, WXK_DOWN, A::MoveDown, 0, "\u2193", "Move every selected object 2 units down"},
        {wxMOD_CONTROL, 'A', A::SelectAll, 0, "Ctrl A", "Select every free shape"},
        {wxMOD_CONTROL, 'C', A::Copy, wxID_COPY, "Ctrl C", "Copy the selection"},
        {wxMOD_CONTROL, 'X', A::Cut, wxID_CUT, "Ctrl X", "Cut the selection"},
        {wxMOD_CONTROL, 'V', A::Paste, wxID_PASTE, "Ctrl V", "Paste"},
        {wxMOD_CONTROL, '=', A::ZoomIn, ID_ZOOM_IN, "Ctrl =", "Zoom in around the pointer"},
        {wxMOD_CONTROL, '+', A::ZoomIn, ID_ZOOM_IN, "Ctrl +", "Zoom in around the pointer"},
        {wxMOD_CONTROL, '-', A::ZoomOut, ID_ZOOM_OUT, "Ctrl -", "Zoom out around the pointer"},
        {wxMOD_CONTROL, '0', A::ZoomActualSize, 0, "Ctrl 0", "Zoom to 100 %"},
        {0, WXK_NUMPAD_ADD, A::ZoomIn, ID_ZOOM_IN, "Keypad+", "Zoom in around the pointer"},
        {0, WXK_ADD, A::ZoomIn, ID_ZOOM_IN, "", ""},
        {0, WXK_NUMPAD_SUBTRACT, A::ZoomOut, ID_ZOOM_OUT, "Keypad-", "Zoom out around the pointer"},
        {0, WXK_SUBTRACT, A::ZoomOut, ID_ZOOM_OUT, "", ""},
        {0, WXK_DELETE, A::Delete, ID_DELETE, "Delete", "Delete the selection"},
        {0, WXK_ESCAPE, A::PutToolDown, 0, "Escape", "Put the shape or arrow tool down"},
    };
    return keys;
}

// For example, Ctrl+Shift with '=' is not a letter, so the mask drops Shift, Ctrl is left, and the
// "Ctrl =" row gives ZoomIn. For Ctrl with 'a', the code is raised to 'A' and Shift stays in the
// mask, so Ctrl+Shift+A matches no row. The check below 128 keeps WXK_ codes for special keys out
// of the letter test.
const CanvasKey* FindCanvasKey(int modifiers, int keyCode) {
    // Letters are the same key in either case; for the other keys Shift only picks the
    // character ("+" is Shift+"=" on many keyboards), so only Ctrl and Alt tell them apart.
    const bool letter = keyCode < 128 && wxIsalpha(keyCode);
    if (letter)
        keyCode = wxToupper(keyCode);
    const int mask = letter ? wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT : wxMOD_CONTROL | wxMOD_ALT;
    for (const CanvasKey& k : CanvasKeyTable())
        if (k.keyCode == keyCode && (k.modifiers & mask) == (modifiers & mask))
            return &k;
    return nullptr;
}

// Only Ctrl, Alt and Shift go into the flags, so any other modifier held during the event has no
// effect on the match.
const CanvasKey* FindCanvasKey(const wxKeyEvent& event) {
    int modifiers = 0;
    if (event.ControlDown())
        modifiers |= wxMOD_CONTROL;
    if (event.AltDown())
        modifiers |= wxMOD_ALT;
    if (event.ShiftDown())
        modifiers |= wxMOD_SHIFT;
    return FindCanvasKey(modifiers, event.GetKeyCode());
}

namespace {

// Most names just get wrapped in <kbd>. "Del" is spelled out as "Delete". The two keypad names
// return at once with a note, and keypad minus shows the Unicode minus sign rather than a hyphen.
wxString Kbd(const wxString& name) {
    wxString shown = name;
    if (shown == "Del")
        shown = "Delete";
    else if (shown == "Keypad+")
        return wxString::FromUTF8("<kbd>+</kbd> (numeric keypad)");
    else if (shown == "Keypad-")
        return wxString::FromUTF8("<kbd>\u2212</kbd> (numeric keypad)");
    return "<kbd>" + shown + "</kbd>";
}

}  // namespace

// The parser wants "label<TAB>accelerator", so a dummy label comes before the tab. If the text
// cannot be parsed, the result is an empty string. Modifiers always come out in the order Ctrl,
// Alt, Shift, whatever order the text used. For example, "Ctrl+Shift-S" becomes
// "<kbd>Ctrl</kbd>+<kbd>Shift</kbd>+<kbd>S</kbd>".
wxString HelpKeysOfAccel(const wxString& accel) {
    // Read as the menus read it, so that however the text writes it the page names the key.
    wxAcceleratorEntry entry;
    if (!entry.FromString("x\t" + accel))
        return wxString();
    wxString out;
    const int flags = entry.GetFlags();
    if (flags & wxACCEL_CTRL)
        out += Kbd("Ctrl") + "+";
    if (flags & wxACCEL_ALT)
        out += Kbd("Alt") + "+";
    if (flags & wxACCEL_SHIFT)
        out += Kbd("Shift") + "+";
    const int code = entry.GetKeyCode();
    // Delete is named by its word here, before its code reaches the character conversion below.
    if (code == WXK_DELETE)
        return out + Kbd("Delete");
    // Codes below 128 are raised to upper case, so "Ctrl-n" shows N, while symbols such as '='
    // pass through unchanged. Codes of 128 and above are used as the character as they are.
    const int shown = code < 128 ? static_cast<int>(wxToupper(code)) : code;
    return out + Kbd(wxString(wxUniChar(shown)));
}

// For example, "Ctrl +" splits at the space into "Ctrl" and "+", giving
// "<kbd>Ctrl</kbd>+<kbd>+</kbd>". A single name such as "Keypad+" gets Kbd's keypad wording. Empty
// names give an empty string.
wxString HelpKeysOfNames(const wxString& names) {
    wxString out;
    wxStringTokenizer tokens(names, " ");
    while (tokens.HasMoreTokens()) {
        if (!out.empty())
            out += "+";
        out += Kbd(tokens.GetNextToken());
    }
    return out;
}
