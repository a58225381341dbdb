// The version 7 reader under the names its callers know.
#pragma once

#include "estimatefile/legacy/legacy_reader.h"

namespace nm::nm7 {

using legacy::LoadMisFile7;
using legacy::LoadTargets;
inline constexpr int kLoadNotNm7 = legacy::kLoadNotThisVersion;

}  // namespace nm::nm7
