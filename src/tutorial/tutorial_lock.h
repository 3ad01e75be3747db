#pragma once
// Which cells of the training ground may not be changed: at or below the
// ground's base layer, on its grid lines, and (when placing) at or above the
// fence top. Until the ground's layout is drawn nothing stands on the planet,
// so no cell is locked.
#include "tutorial/tutorial_base.h"

class TutorialLock {
public:
    static bool locked(const TutorialBase& base, int face, int i, int j, int y, bool placing = false);
};
