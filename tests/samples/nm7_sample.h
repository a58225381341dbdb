// Version 7 samples under the names their users know.
#pragma once

#include "samples/legacy_sample.h"

namespace nm::samples {

inline constexpr int kNm7RecordSize = 844;

inline QByteArray nm7Bytes(const SampleModel& model) { return legacyBytes(model, SampleVersion::V7); }

}  // namespace nm::samples
