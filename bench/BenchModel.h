#pragma once
// Models the benchmarks measure, built by code straight into a canvas (one edit per shape would
// take an undo snapshot each): random hexagons with two-line ideas, arrows, some clusters.

#include "canvas/PlexaraCanvas.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"

#include <random>

// `count` hexagons of both kinds, numbered, with two-line ideas, at random places of the square
// [0, side] x [0, side].
inline void AddRandomHexagons(PlexaraCanvas* canvas, int count, int side, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pos(0, side);
    canvas->GetModel().Reserve(count, 0, 0);
    for (int i = 0; i < count; ++i) {
        Shape* s = new Hex(wxPoint(pos(rng), pos(rng)), i % 2, canvas);
        s->number = canvas->GetModel().TakeNumber();
        s->fontsize = canvas->NewObjects().fontSize;
        s->canvas = canvas;
        s->text = wxString::Format("Idea %d\nand its second line", i);
        canvas->GetModel().AddShape(s);
    }
}

// An arrow from each free shape of the first `count` to the next one: a quarter of a model
// joined when `count` is a quarter of its shapes.
inline void JoinPairs(PlexaraCanvas* canvas, int count, int style = 1) {
    for (int i = 0; i + 1 < count && i + 1 < static_cast<int>(canvas->Shapes().size()); i += 2) {
        Arrow* a = new Arrow(canvas->Shapes()[i], canvas->Shapes()[i + 1], style);
        a->canvas = canvas;
        canvas->GetModel().AddArrow(a);
    }
}

// `count` clusters of `members` hexagons in a grid each, side by side from x = `left`.
inline void AddClusters(PlexaraCanvas* canvas, int count, int members, int left) {
    const int columns = 4, step = 300, width = columns * step + 200;
    for (int c = 0; c < count; ++c) {
        Cluster* cluster = new Cluster(wxPoint(0, 0), 2);
        cluster->canvas = canvas;
        const int x = left + c * (width + 100), rows = (members + columns - 1) / columns;
        cluster->rect = wxRect(x, 100, width, rows * step + 200);
        cluster->text = wxString::Format("Cluster %d", c);
        cluster->fontsize = canvas->NewObjects().clusterFontSize;
        for (int m = 0; m < members; ++m) {
            Shape* s = new Hex(wxPoint(x + 150 + (m % columns) * step, 250 + (m / columns) * step),
                               0, canvas);
            s->number = canvas->GetModel().TakeNumber();
            s->fontsize = canvas->NewObjects().fontSize;
            s->canvas = canvas;
            s->text = wxString::Format("Member %d\nof cluster %d", m, c);
            s->IsClustered = true;
            s->cluster = cluster;
            cluster->members.push_back(s);
        }
        canvas->GetModel().AddCluster(cluster);
    }
}
