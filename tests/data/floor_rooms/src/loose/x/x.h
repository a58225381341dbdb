#pragma once
#include "loose/y/y.h"
