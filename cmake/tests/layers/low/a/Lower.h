#pragma once
#include "low/b/Upper.h"
