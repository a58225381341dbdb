#pragma once
#include "loose/x/x.h"
