#pragma once
// Whether this program is a developer's build: every debug build, and a
// release started with --dev (it then offers the developer's server address).
#include <string>
#include <vector>

bool is_dev_build(const std::vector<std::string>& args);
