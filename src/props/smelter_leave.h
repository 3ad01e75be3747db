#pragma once
// What a job station does when its player leaves an online game: it hands
// its running jobs to the server before the link closes. Members of the group
// "smelters" implement it; the HUD's leaving sequence calls it.
class SmelterLeave {
public:
    virtual ~SmelterLeave() = default;
    virtual void flush_smelt_before_leave() = 0;
};
