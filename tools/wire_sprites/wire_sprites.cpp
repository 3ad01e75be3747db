// Paints the copper wire pictures: wire_sprites [out_dir] (default assets/sprayts).
// A picture is 16 × 16 texels lying on the tile with u along the tile's +x
// (direction code 0) and v along its +z (code 1). Each arm is a band from
// the centre to an edge, half orange and half dark copper; the orange half
// lies on the arm's orange side, as the game's sprite table says:
//   straight: arms 0 and 2, orange toward code 3
//   corner A: arm 2 orange toward 1, arm 3 orange toward 0
//   corner B: arm 2 orange toward 3, arm 3 orange toward 2
//   stub:     arm 0, orange toward 3
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include <stb_image_write.h>

namespace {

constexpr int N = 16;
constexpr uint8_t ORANGE[4] = {236, 132, 44, 255};
constexpr uint8_t COPPER[4] = {126, 64, 30, 255};

struct Picture {
    std::vector<uint8_t> px = std::vector<uint8_t>(N * N * 4, 0);
    void set(int x, int y, const uint8_t* c) {
        if (x < 0 || y < 0 || x >= N || y >= N) return;
        for (int k = 0; k < 4; ++k) px[size_t((y * N + x) * 4 + k)] = c[k];
    }
};

// Direction codes as texel steps: 0 = +u, 1 = +v, 2 = -u, 3 = -v.
constexpr int DU[4] = {1, 0, -1, 0};
constexpr int DV[4] = {0, 1, 0, -1};

// One arm: a band 6 texels wide from the centre square to the edge toward
// `arm`, orange on the half toward `orange_side`.
void arm(Picture& p, int arm, int orange_side) {
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const double u = x + 0.5 - N / 2.0, v = y + 0.5 - N / 2.0;
            const double along = u * DU[arm] + v * DV[arm];
            const double side = u * DU[orange_side] + v * DV[orange_side];
            const double cross = u * DU[(arm + 1) % 4] + v * DV[(arm + 1) % 4];
            if (along < -3.0 || std::abs(cross) > 3.0) continue;
            p.set(x, y, side > 0.0 ? ORANGE : COPPER);
        }
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "assets/sprayts";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const std::pair<const char*, std::map<int, int>> sprites[] = {
        {"copper_wire_straight.png", {{0, 3}, {2, 3}}},
        {"copper_wire_90.png", {{2, 1}, {3, 0}}},
        {"copper_wire_90vice_versa.png", {{2, 3}, {3, 2}}},
        {"copper_wire_0.png", {{0, 3}}},
    };
    int failed = 0;
    for (const auto& [file, arms] : sprites) {
        Picture p;
        for (const auto& [a, side] : arms) arm(p, a, side);
        const std::filesystem::path path = out / file;
        if (!stbi_write_png(path.string().c_str(), N, N, 4, p.px.data(), N * 4)) {
            std::fprintf(stderr, "wire_sprites: cannot write %s\n", path.string().c_str());
            ++failed;
        } else {
            std::printf("%s\n", path.string().c_str());
        }
    }
    return failed == 0 ? 0 : 1;
}
