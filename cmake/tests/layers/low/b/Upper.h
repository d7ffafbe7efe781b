#pragma once
#include "low/a/Lower.h"
#include "high/High.h"
