#include "tutorial/tutorial_base.h"

void TutorialBase::build(int /*zones_done*/) {}

glm::ivec2 TutorialBase::local_of(int /*face*/, int /*i*/, int /*j*/) const { return OUT; }

bool TutorialBase::inside(int x, int z) const { return x >= -9 && x <= 76 && z >= -9 && z <= 42; }

int TutorialBase::height_at(int /*x*/, int /*z*/, int natural) const { return natural; }

BlockId TutorialBase::cell(int /*x*/, int /*z*/, int /*a*/) const { return -1; }
