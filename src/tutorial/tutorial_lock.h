#pragma once
// Which cells of the training ground may not be changed: the floor layer and
// everything under it, every wall line (fence and gates included) at any
// height, and, when placing, anything from the fence top up. Zone blocks,
// trees and the house stay diggable, since the lessons dig them; the blend
// margin outside the fence is free.
#include "tutorial/tutorial_base.h"

class TutorialLock {
public:
    static bool locked(const TutorialBase& base, int face, int i, int j, int y, bool placing = false) {
        return base.built() && base.locked(face, i, j, y, placing);
    }
};
