#pragma once
// Where the game keeps its files. The per-user data folder holds saves,
// settings, accounts and world files; the resource folder holds the assets the
// game was shipped with. Both can be moved by environment variables, so tests
// and servers run in folders of their own:
//   LUMIVARDEN_USER_DIR  the user data folder (else $XDG_DATA_HOME/lumivarden,
//                        else ~/.local/share/lumivarden)
//   LUMIVARDEN_ASSETS    the resource folder (else "assets" beside the program,
//                        else "assets" in the working folder)
#include <filesystem>
#include <string_view>

namespace engine {

// The user data folder, created when missing.
std::filesystem::path user_data_dir();
// A file or folder inside the user data folder.
std::filesystem::path user_path(std::string_view relative);

// The resource folder. A missing folder gives a warning (once) and the path
// anyway: every asset is optional unless its caller says otherwise.
std::filesystem::path resource_dir();
// A file inside the resource folder, e.g. resource_path("textures/blocks/stone.png").
std::filesystem::path resource_path(std::string_view relative);

// A UTF-8 string to a path and back, whatever the locale.
std::filesystem::path path_from_utf8(std::string_view utf8);
std::string path_to_utf8(const std::filesystem::path& path);

}  // namespace engine
