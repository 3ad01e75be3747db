#pragma once
// What the house cat looks like: a figure of coloured boxes in one of three
// coats (ginger tabby, grey tabby, black), posed every step from the cat's
// state and ground speed (a trot or run cycle, a swaying tail, one pose per
// state) and blended toward that pose. Presentation only.
#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "creatures/box_figure.h"

class HouseCat;

class HouseCatLook {
public:
    enum Part : size_t { BODY, HEAD, LIDS, TAIL1, TAIL2, LEG_FL, LEG_FR, LEG_BL, LEG_BR, COUNT };
    struct Coat {
        glm::dvec3 main, stripes, light;
    };
    static constexpr std::array<Coat, 3> COATS = {{
        {{0.88, 0.52, 0.2}, {0.66, 0.34, 0.1}, {0.97, 0.88, 0.72}},
        {{0.58, 0.58, 0.62}, {0.36, 0.36, 0.4}, {0.9, 0.9, 0.9}},
        {{0.13, 0.13, 0.15}, {0.06, 0.06, 0.07}, {0.95, 0.95, 0.95}},
    }};
    static std::vector<BoxFigure::Part> parts(int coat);

    explicit HouseCatLook(HouseCat& cat);
    void animate(double step);
    // The blended pose of a part (rotation, position offset), for tests.
    const glm::dvec3& rotation(Part p) const { return _rot[p]; }
    const glm::dvec3& offset(Part p) const { return _off[p]; }
    bool lids_shown() const { return _lids; }

private:
    HouseCat& _cat;
    BoxFigure* _figure = nullptr;
    double _phase = 0.0;
    bool _lids = false;
    std::array<glm::dvec3, COUNT> _rot{}, _off{};
};
