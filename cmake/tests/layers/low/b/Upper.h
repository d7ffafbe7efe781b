#pragma once
#include "low/a/Hidden.h"
#include "low/a/Lower.h"
#include "high/High.h"
