#pragma once
// Reaches low/'s hidden header through another one.
#include "high/Peek.h"
inline int reach() { return Hidden::kValue; }
