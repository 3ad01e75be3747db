#pragma once
// A fence post's fit to its cell of the warped block grid: the cell's width
// and depth, the arms it grew toward its neighbours and the walls beside it,
// and the look of those arms hung under the prop's visual.
#include <string>

class PropLook;

class FenceArms {
public:
    void set_cell(double width, double depth);
    double cell_width() const { return _width; }
    double cell_depth() const { return _depth; }
    // Takes the arms as a signature ("+x-z"); false when they are the ones grown.
    bool grow(const std::string& signature);
    const std::string& arm_set() const { return _arms; }
    // How far an arm reaches from the post: half the cell along its key.
    double arm_length(const std::string& key) const;
    // The arms' look: copies of the model's picket and rails, or wooden boxes.
    void build_look(const PropLook& look) const;

private:
    double _width = 1.0;
    double _depth = 1.0;
    std::string _arms;
};
