// Under the sanitizers a test of scale leaves out its large input: the
// large sample only repeats the small sample's checks at length, at many
// times the cost there. The optimised pass runs every large input.
#pragma once

#include <gtest/gtest.h>

#ifdef NM_SANITIZED
#define NM_SKIP_LARGE_INPUT() GTEST_SKIP() << "large input left out under the sanitizers"
#else
#define NM_SKIP_LARGE_INPUT() static_cast<void>(0)
#endif
