#pragma once
#include "base/one/one.h"
#include "base/three/three.h"
