#include "high/high.h"
#include "mid/mid.h"
