#pragma once
// UTF-8 to code points. Malformed bytes become U+FFFD, so text from files or
// the network can never stall or crash the text layout.
#include <string>
#include <string_view>

namespace engine {

std::u32string decode_utf8(std::string_view text);

}  // namespace engine
