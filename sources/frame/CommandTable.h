#pragma once
// Every command of the main window, one row each: what it runs, what the selected model must
// hold for it to be usable, and which of its controls follow that. The identifiers, the menus
// and the keys come from commands/; this table says what each of them does. RunCommand and the
// enabled states of the menus and the ribbon are worked out from it and from nothing else.

#include <vector>

class PlexaraCanvas;
class PlexaraFrame;

// What the selected model must hold for a command to be usable.
enum class Needs {
    Nothing,    // usable with or without a model
    Model,      // a model is open
    Anything,   // a shape or a cluster
    Shapes,     // a free shape
    Clusters,   // a cluster
    Selection,  // something selected
    Clipboard,  // something copied
    Changes,    // unsaved changes
};

// Which controls of a command are enabled and disabled with it.
enum Follows : unsigned {
    FollowsNothing = 0,
    MenuItem = 1,  // the menu item, while a model is open
    Button = 2,    // the ribbon button, while a model is open
    // The ribbon button goes grey when no model is open; the others keep their state then.
    ButtonOffWithoutModel = 4,
};

struct FrameCommand {
    int id;
    // `canvas`: the selected model, whatever was being typed in it kept; null when none is open.
    void (*run)(PlexaraFrame& frame, PlexaraCanvas* canvas, int id);
    Needs enabled = Needs::Nothing;
    unsigned follows = FollowsNothing;
    // For a toggle whose ribbon button shows the model's state: that state.
    bool (*checked)(const PlexaraCanvas& canvas) = nullptr;
};

// In identifier order, as AllCommandIds lists them.
const std::vector<FrameCommand>& FrameCommandTable();
// The row of command `id`, or null.
const FrameCommand* FindFrameCommand(int id);
// Whether a command that needs `needs` is usable while `canvas` is the selected model (null:
// none is open).
bool IsUsable(Needs needs, const PlexaraCanvas* canvas);
