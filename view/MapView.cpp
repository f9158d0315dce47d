#include "MapView.h"

// Placeholder until the map view is drawn.
void PaintFrame(const World&, Canvas&, const SpriteList&, const SpriteList&) {}
