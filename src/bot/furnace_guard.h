#pragma once
// FurnaceGuard: whether a guarded wreck's ground keeps every errand from the
// house's furnace, so smelting waits and other work goes on.
class Bot;
class BotBuilder;

namespace FurnaceGuard {

// The house's furnace (or, before it stands, its place) lies in a guard's
// ground with every stand that reaches it: its errands would walk into a
// refused walk. Says so in the bot's log at most once a minute.
bool held(const BotBuilder& builder, Bot& bot);

}  // namespace FurnaceGuard
