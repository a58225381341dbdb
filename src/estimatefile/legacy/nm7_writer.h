// The version 7 writer under the names its callers know.
#pragma once

#include "estimatefile/legacy/legacy_writer.h"

namespace nm::nm7 {

using legacy::SaveMisFile7;
using legacy::SaveSources;

}  // namespace nm::nm7
