#pragma once
// The graphics of the scene in drawing order: canvases back to front by sorting order, then
// hierarchy order within each. Hit testing walks the same list from the end.
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class Graphic;

struct DrawItem {
    Graphic* graphic;
    Affine world;          // local → reference space
    float alpha;           // product of the canvas groups above
    bool clipped;          // inside a RectMask
    Rect clip;             // the mask's rectangle in reference space
    bool blocksRaycasts;   // no canvas group above turns raycasts off
    int canvasOrder;
};

void CollectDrawItems(const World& world, std::vector<DrawItem>& out);

}  // namespace engine
