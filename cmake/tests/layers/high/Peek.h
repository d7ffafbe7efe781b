#pragma once
#include "low/a/Hidden.h"
