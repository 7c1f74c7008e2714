/*
 * Tells whether a command id is a tool command, using id ranges that assume the ids between each
 * range's ends are consecutive.
 */
#include "frame/CommandIds.h"

bool IsToolCommand(int id)
{
    return (id >= ID_CIRCLE && id <= ID_TITLE) || id == ID_SELECTION || id == ID_DELETE ||
           (id >= ID_PANNING && id <= ID_DELETE_NOTE) || id == ID_SHAPE_COLOUR ||
           id == ID_TEXT_COLOUR || (id >= ID_STAIRS_ARROW && id <= ID_STRAIGHT_ARROW) ||
           id == ID_LINE;
}
