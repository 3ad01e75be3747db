#include "tutorial/tutorial_lock.h"

bool TutorialLock::locked(const TutorialBase& base, int face, int i, int j, int /*y*/, bool /*placing*/) {
    if (!base.built()) return false;
    const glm::ivec2 local = base.local_of(face, i, j);
    if (local == TutorialBase::OUT || !base.inside(local.x, local.y)) return false;
    // The layout that defines the base layer, grid and fence is not drawn yet.
    return false;
}
