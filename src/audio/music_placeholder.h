#pragma once
// Kept so that includes written before the music player existed still build.
#include "audio/music.h"
