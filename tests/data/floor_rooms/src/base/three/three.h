#pragma once
#include "base/one/one.h"
