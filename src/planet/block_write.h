#pragma once
// What became of the player's own block edit: refused here (nothing changed),
// written at once (offline), or sent to the server, which writes it when it
// agrees and says so with the cell's broadcast.
enum class BlockWrite { REFUSED, WRITTEN, SENT };
