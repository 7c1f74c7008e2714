#pragma once
// An arrow joins a tail object to a head object and is routed again whenever either moves.

#include "shapes/Shape.h"

class Arrow : public Shape {
public:
    wxPoint tailPt;
    wxPoint headPt;
    wxPoint stairs[4];
    int direction = 0;
    Shape* tailShape = nullptr;
    Shape* headShape = nullptr;
    double headLength = 10.0;
    double headAngle = 0.5235987755982988;
    bool dangling = false;

    Arrow(Shape* tail, Shape* head, int style);

    // Routes the arrow again after one of its objects moved; dangling when one is missing.
    void Reroute();
};
