#pragma once
// A small scene of named nodes made of coloured boxes and cylinders, with
// rotation clips, written as one binary glTF file. Every node keeps its name,
// so that the game finds "Rotor" or "Lever" in the loaded model.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/render/image.h"
#include "engine/render/mesh.h"

class GlbBuilder {
public:
    struct Look {
        glm::vec3 color{0.7f};
        float roughness = 0.8f;
        float metallic = 0.0f;
        glm::vec3 emission{0.0f};
        std::string name;  // the material's name ("glow..." lights up on lamps)
        // When x >= 0: the look samples the builder's picture (see texture()),
        // every face of a shape mapped onto this (u0, v0, u1, v1) rectangle;
        // color then tints the picture.
        glm::vec4 texture_rect{-1.0f};
        bool textured() const { return texture_rect.x >= 0.0f; }
    };
    // A plain look: its colour, roughness, metal, glow and material name.
    static Look paint(const glm::vec3& colour, float roughness, float metallic = 0.0f,
                      const glm::vec3& emission = glm::vec3(0.0f), const char* name = "") {
        Look l;
        l.color = colour;
        l.roughness = roughness;
        l.metallic = metallic;
        l.emission = emission;
        l.name = name;
        return l;
    }

    // A node under `parent` (-1: a root); returns its index.
    int node(const std::string& name, int parent = -1, const glm::vec3& at = glm::vec3(0.0f),
             const glm::quat& turn = glm::quat(1, 0, 0, 0), const glm::vec3& scale = glm::vec3(1.0f));
    // Shapes added to a node's mesh (the mesh takes the node's name).
    void box(int node, const glm::vec3& size, const glm::vec3& centre, const Look& look,
             const glm::quat& turn = glm::quat(1, 0, 0, 0));
    void cylinder(int node, float radius_top, float radius_bottom, float height, const glm::vec3& centre,
                  const Look& look, int sides = 12, const glm::quat& turn = glm::quat(1, 0, 0, 0));
    // A rotation clip of one node from its rest turn to `to` over `seconds`.
    void clip(const std::string& name, int node, const glm::quat& from, const glm::quat& to, float seconds);
    // One node's rotation keys in a clip; tracks of one clip name make one
    // animation, so a clip can move many nodes.
    void track(const std::string& clip_name, int node, std::vector<float> times, std::vector<glm::quat> turns);
    // The one picture that textured looks sample, embedded in the file as a PNG.
    void texture(engine::Image picture) { _picture = std::move(picture); }
    bool write(const std::string& path) const;

private:
    struct Shape {
        engine::SurfaceArrays arrays;
        Look look;
    };
    struct Node {
        std::string name;
        int parent;
        glm::vec3 at;
        glm::quat turn;
        glm::vec3 scale;
        std::vector<Shape> shapes;
    };
    struct Clip {
        std::string name;
        int node;
        std::vector<float> times;
        std::vector<glm::quat> turns;
    };
    void _add(int node, engine::SurfaceArrays a, const glm::vec3& centre, const glm::quat& turn, const Look& look);
    std::vector<Node> _nodes;
    std::vector<Clip> _clips;
    engine::Image _picture;
};
