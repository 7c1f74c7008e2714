#pragma once
// The ribbon's buttons, panel by panel: the command each stands for, its label, its kind, its tip
// and its picture; and the menus the buttons with an arrow open. The ribbon is built from it;
// what the buttons do, and when they can be used, is the main window's command table.

#include "commands/KeyTable.h"

#include <vector>

enum class ButtonKind {
    Normal,
    Toggle,  // stays pressed while its tool is in use
    Hybrid,  // with an arrow that opens a menu of choices
};

struct RibbonCommand {
    int id;
    const char* label;
    ButtonKind kind;
    const char* help;
    const char* art;  // the picture: its identifier's name, lower case, without the prefix
    int size;         // of the picture, device-independent pixels
};

struct RibbonPanelOfCommands {
    const char* title;
    std::vector<RibbonCommand> buttons;
};

// The panels made of buttons alone, in the order the ribbon shows them.
const std::vector<RibbonPanelOfCommands>& RibbonTable();
// The buttons of the panel titled `panel`; none for another title.
const std::vector<RibbonCommand>& RibbonButtons(const char* panel);
// The choices of the menu under the arrow of button `buttonId` (Line, Cluster, Save as picture);
// none for another button.
const std::vector<MenuCommand>& DropdownItems(int buttonId);
