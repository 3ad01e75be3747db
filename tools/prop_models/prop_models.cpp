// prop_models [out_dir]: writes every placed prop's model and every model held
// in the hand as a .glb at its path under out_dir (default: the resource folder).
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/files/user_paths.h"
#include "hand_shapes.h"
#include "prop_shapes.h"
#include "town_shapes.h"

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? std::filesystem::path(argv[1]) : engine::resource_dir();
    int failed = 0;
    std::vector<PropShape> shapes = prop_shapes();
    for (PropShape& s : hand_shapes()) shapes.push_back(std::move(s));
    for (PropShape& s : town_shapes()) shapes.push_back(std::move(s));
    for (const PropShape& s : shapes) {
        GlbBuilder b;
        s.build(b);
        const std::string path = (out / std::string(s.path)).string();
        if (!b.write(path)) {
            std::fprintf(stderr, "prop_models: cannot write %s\n", path.c_str());
            ++failed;
        } else {
            std::printf("%s\n", path.c_str());
        }
    }
    return failed == 0 ? 0 : 1;
}
