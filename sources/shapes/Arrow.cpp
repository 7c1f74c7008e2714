/*
 * Creates an arrow between two shapes and marks it dangling, as Reroute also does.
 */
#include "shapes/Arrow.h"

Arrow::Arrow(Shape* tail, Shape* head, int s) : Shape(wxPoint(0, 0), 0, nullptr)
{
    style = s;
    tailShape = tail;
    headShape = head;
    ObjName = "ARROW";
    dangling = true;
}

void Arrow::Reroute() { dangling = true; }
