#pragma once
// The wild life's figures: the desert flytrap ("Head" with its three
// "Petal_" nodes, which the plant's code turns), the wolf and the sparrow
// (named parts the animals' code poses from their rest turn), and the pale
// figure of the deep caves. Each faces the way its code expects and stands
// with its feet on y = 0.
#include <vector>

#include "alien_figures.h"

const std::vector<AlienFigure>& wild_figures();
