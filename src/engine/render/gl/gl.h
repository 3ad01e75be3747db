#pragma once
// The one place the GL backend includes GL from: epoxy must come first.
#include <epoxy/gl.h>
