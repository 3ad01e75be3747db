#include "props/prop_services.h"

#include <fstream>
#include <sstream>

#include "props/prop_net.h"

const std::string& PropServices::model_bytes(const std::string& path) {
    auto it = _model_files.find(path);
    if (it != _model_files.end()) return it->second;
    std::string bytes;
    if (!resource_dir.empty()) {
        std::ifstream in(resource_dir / path, std::ios::binary);
        if (in) {
            std::ostringstream s;
            s << in.rdbuf();
            bytes = s.str();
        }
    }
    return _model_files.emplace(path, std::move(bytes)).first->second;
}

bool PropServices::networked() const { return net && net->networked(); }

void PropServices::remember_job(int planet, int64_t id, const std::string& key, int64_t value) {
    const auto at = std::make_pair(planet, id);
    if (value == 0) {
        auto it = job_cache.find(at);
        if (it == job_cache.end()) return;
        it->second.erase(key);
        if (it->second.empty()) job_cache.erase(it);
        return;
    }
    job_cache[at].set(key, value);
}
