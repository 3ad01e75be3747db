#pragma once
// Whatever shows the player a short notice (the HUD). The World finds it by
// node name and speaks to it through this alone, so the World's library does
// not sit on top of the interface's.
#include <string_view>

class NoticeSink {
public:
    virtual ~NoticeSink() = default;
    virtual void notify(std::string_view text) = 0;
};
