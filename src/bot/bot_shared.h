#pragma once
// The board of bot records: every bot on one machine writes a small public
// record into the shared "bots" folder of the user data folder, and reads
// everyone else's. Records are whole files written atomically; a reader
// skips what it cannot trust (a file too big, unparsable, with numbers that
// are not finite or cells off the planet's grid) and anything older than 6 h.
// Each bot owns one board with its own 10 s cache.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "bot/bot_file_writer.h"
#include "engine/files/json_file.h"

class BotShared {
public:
    static constexpr double STALE = 6.0 * 3600.0;
    static constexpr double CACHE = 10.0;
    static constexpr uintmax_t MAX_BYTES = 256 * 1024;

    // `folder`: the shared folder; `unix_clock`: Unix seconds; `clock`:
    // the reader's running seconds (the cache's age).
    BotShared(std::filesystem::path folder, std::function<double()> unix_clock, std::function<double()> clock);

    // Writes the record as "<slug of its name>.json" with "t" = now. This
    // board reads it back from memory, whether or not the file is down yet.
    void publish(const engine::Json& record);
    // How records reach the folder: a plain write unless the bot hands its writer.
    BotFileWriter::Write write = BotFileWriter::write_now;
    // Every trusted record younger than 6 h, by nickname.
    const std::map<std::string, engine::Json>& all();
    // The next read goes to the folder, whatever the cache's age.
    void refresh() { _cache_t = -1.0e18; }
    bool is_bot(const std::string& nick);
    std::vector<engine::Json> others(const std::string& me, const std::string& server, int planet);
    std::vector<engine::Json> fresh(const std::string& me, const std::string& server, int planet, double age = 150.0);
    // Of the others' records holding a position under `key`, the one nearest
    // `near`, strictly within max_d and strictly beyond min_d.
    std::optional<glm::dvec3> chest_of(const std::string& me, const std::string& server, int planet,
                                       const std::string& key, const glm::dvec3& near, double max_d = 400.0,
                                       double min_d = -1.0);

    // An explorer's rocket as another bot published it.
    struct Rocket {
        std::optional<glm::dvec3> chest, ship;
        bool ready = false, seated = false, go = false;
        int dest = -1;
        std::string name;
    };
    // Of the others' rockets with a ship or a chest, the one whose ship
    // (else chest) is nearest `near`, strictly within max_d.
    std::optional<Rocket> rocket_of(const std::string& me, const std::string& server, int planet,
                                    const glm::dvec3& near, double max_d = 700.0);

    static std::optional<glm::dvec3> to_v3(const engine::Json& value);
    // Whether a parsed record may be believed (finite numbers, cells on the grid).
    static bool trusted(const engine::Json& record);
    // A vector as [x, y, z].
    static engine::Json v3(const glm::dvec3& v) { return engine::Json::array({v.x, v.y, v.z}); }

    const std::filesystem::path& folder() const { return _folder; }

private:
    std::filesystem::path _folder;
    std::function<double()> _unix;
    std::function<double()> _clock;
    std::map<std::string, engine::Json> _cache;
    double _cache_t = -1.0e18;
    // The records this board published, by name.
    std::map<std::string, engine::Json> _mine;
};
