#include "loose/x/x.h"
#include "loose/y/y.h"
