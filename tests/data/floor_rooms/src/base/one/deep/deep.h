#pragma once

#include "base/three/three.h"
