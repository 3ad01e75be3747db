#include "props/placed_prop.h"
