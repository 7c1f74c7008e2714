#pragma once
// The one table of keys: the menus with their items and accelerators, and the keys the drawing
// surface answers itself. The menu bar is built from it, the canvas looks its keys up in it, and
// the keyboard shortcuts help page is checked against it, so that no key does two things and
// no page says something else.

#include <wx/string.h>

#include <vector>

class wxKeyEvent;

struct MenuCommand {
    int id;             // the command identifier; 0 for a separator
    const char* label;  // the item's text without its key
    const char* key;    // the accelerator as the menu writes it ("Ctrl+Shift-S"), or "" for none
};

struct MenuOfCommands {
    const char* title;  // "&File": the ampersand marks the Alt mnemonic
    std::vector<MenuCommand> items;
};

// The menu bar, left to right.
const std::vector<MenuOfCommands>& MenuTable();

// What the canvas does with a key it answers itself.
enum class CanvasAction {
    MoveLeft,
    MoveUp,
    MoveRight,
    MoveDown,
    SelectAll,
    Copy,
    Cut,
    Paste,
    ZoomIn,
    ZoomOut,
    ZoomActualSize,
    Delete,
    PutToolDown,
};

struct CanvasKey {
    int modifiers;  // wxMOD_CONTROL and the like; shift is ignored for symbol keys
    int keyCode;    // WXK_ or the character
    CanvasAction action;
    int command;       // the menu command it does the same as, or 0
    const char* keys;  // how the help page writes it, keys separated by spaces ("Ctrl +")
    const char* what;  // what the help page says it does
};

const std::vector<CanvasKey>& CanvasKeyTable();

// The canvas key the event is, or null.
const CanvasKey* FindCanvasKey(const wxKeyEvent& event);
const CanvasKey* FindCanvasKey(int modifiers, int keyCode);

// How the help page writes a key: "<kbd>Ctrl</kbd>+<kbd>S</kbd>". `accel` is in the toolkit's
// form (MenuCommand::key).
wxString HelpKeysOfAccel(const wxString& accel);
// The same for a canvas key's space-separated names.
wxString HelpKeysOfNames(const wxString& names);
