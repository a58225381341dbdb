#include "low/inner/inner.h"
