// Reading a file as the programs do: the reader hands its refusal back and
// shows nothing itself; the caller shows it.
#pragma once

#include "estimatefile/file_refusal.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

namespace nm::test {

// Calls `read` with a refusal to fill; checks that the reader showed no box
// and shows the refusal it handed back.
template <class Read>
auto readShowingRefusal(const RecordingMessages& messages, Read read) {
    FileRefusal refused;
    const size_t before = messages.shown.size();
    const auto result = read(&refused);
    EXPECT_EQ(messages.shown.size(), before) << "the reader showed a box itself";
    if (!refused.message.isEmpty()) showRefusal(refused);
    return result;
}

}  // namespace nm::test
