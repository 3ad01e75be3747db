#pragma once
// The rules that fit a fence or gate to its cell of the warped block grid,
// as pure functions: the cell's width along the prop's own x axis and depth
// across it, and which arms a fence post grows from its neighbours and the
// walls beside it.
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

struct FenceCellFit {
    double width = 1.0;  // along the prop's x axis
    double depth = 1.0;
    bool along_i = true;
    glm::dvec3 floor_centre{0.0};
};

class FenceFit {
public:
    static constexpr const char* ARM_KEYS[4] = {"+x", "-x", "+z", "-z"};

    static FenceCellFit cell_fit(int face, int i, int j, int y, const glm::dvec3& x_axis);
    // "+x" / "-x" when |x| >= |z|, else "+z" / "-z".
    static std::string arm_key(const glm::dvec3& local);
    // The grid direction (di, dj) of a column step in the prop's own space.
    static glm::dvec3 local_dir(int face, int i, int j, const glm::dmat3& basis, int di, int dj);
    // The wanted arms as a signature in the order +x, -x, +z, -z: the
    // neighbours' keys, the wall keys along x, and a straight piece through
    // the post for a lone post or the end of a run.
    static std::string arms(const std::vector<std::string>& neighbour_keys, const std::vector<std::string>& wall_keys);
    static std::vector<std::string> split(const std::string& signature);
    // The eight corners of block cell (face, i, j, y): bit 0 steps i, bit 1
    // steps j, bit 2 steps a layer up.
    static std::vector<glm::dvec3> cell_corners(int face, int i, int j, int y);
};
