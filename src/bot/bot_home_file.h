#pragma once
// The bot's home file: where its house stands on one server and planet, and
// what of its work there outlives a restart (earthworks, quarry, shelters,
// scaffolds). One JSON object in the user data folder, written whole through
// a temporary file that is renamed into place. A file from anyone else's hand
// is read warily: a wrong type refuses the whole file, a cell off the
// planet's grid is dropped, and quarry numbers are clamped to what a quarry
// can be.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/json_file.h"
#include "planet/block_cell.h"

// A stair quarry near the house: column k stands at start + dir·k, k layers down.
struct QuarryRecord {
    static constexpr int DEEP = 50;
    static constexpr int SHALLOW = 14;
    static constexpr int CANDIDATES = 60;
    // Times a step's column is dug out again after its dig was cut short.
    static constexpr int REDIGS = 8;
    GridCell start{-1, -1, -1, -1};
    int di = 0, dj = 1;
    int step = 0;
    int max = SHALLOW;
    int n = 0;
    bool done = false;
    // Not saved: the walk back to the current column, the last step's cells,
    // ore detours at this step, the step whose column is being dug out again
    // and how many times it was.
    bool walked = false;
    std::vector<GridCell> cells;
    int ores_k = 0;
    int redug = -1;
    int redigs = 0;
};

struct BotHomeRecord {
    std::string key;
    std::string role;
    std::string kind = "big";
    GridCell site{-1, -1, -1, -1};
    bool done = false;
    std::optional<QuarryRecord> quarry;
    std::vector<GridCell> shelters, scaffold, dig, fill;
};

class BotHomeFile {
public:
    static constexpr uintmax_t MAX_BYTES = 1024 * 1024;

    // "bot_<slug>_home.json" in the user data folder.
    static std::filesystem::path path(const std::filesystem::path& user_dir, const std::string& nick);

    static engine::Json to_json(const BotHomeRecord& rec);
    static engine::Json quarry_json(const QuarryRecord& q);
    // The record of a parsed file, or nothing with the reason in `why`
    // ("key", "role", "kind" or the name of a field of the wrong type).
    static std::optional<BotHomeRecord> from_json(const engine::Json& doc, std::string& why);
    static std::optional<QuarryRecord> quarry_from(const engine::Json& q);

    // The file's record (a missing, oversized or unparsable file: nothing, why "missing").
    static std::optional<BotHomeRecord> read(const std::filesystem::path& file, std::string& why);
    // False when the file could not be written; the old one then stays.
    static bool write(const std::filesystem::path& file, const BotHomeRecord& rec);
    // The file's whole text for a record, as write() puts it down.
    static std::string text(const BotHomeRecord& rec);

    static bool on_grid(const GridCell& c);
    // A cell as a shared record writes one: four whole numbers on the grid, else nothing.
    static std::optional<GridCell> record_cell(const engine::Json& v);
};
