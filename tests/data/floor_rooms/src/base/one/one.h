#pragma once
#include "base/two/two.h"
