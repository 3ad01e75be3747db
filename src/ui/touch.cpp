#include "ui/touch.h"
