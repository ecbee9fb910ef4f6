#pragma once

// Picks the Quick scene graph before the first window exists.
void chooseSceneGraph();
