#pragma once
// What the sky asks of the game once its nodes exist: the game scene hooks
// the storm to the hero, the sounds and the server, and online the sky to
// the server's clock and bolts (app/sky_links.cpp). Every World that installs
// the sky part links one.
class SkyPart;

class SkyHost {
public:
    virtual ~SkyHost() = default;
    // At the end of the part's start; its sky, clouds and storm are made.
    virtual void sky_started(SkyPart& part) = 0;
};
