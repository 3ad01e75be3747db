#pragma once
// The alien kinds' figures: each a bone tree of coloured boxes under
// "Armature" (Body, Head, legs, arms, tail) with the clips the game plays
// by the alien's state, written at the kind's model path.
#include <vector>

#include "glb_builder.h"

struct AlienFigure {
    const char* path;
    void (*build)(GlbBuilder&);
};

const std::vector<AlienFigure>& alien_figures();
