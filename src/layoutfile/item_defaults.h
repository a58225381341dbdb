// The number options of print items in old layouts that carry none.
#pragma once

namespace nm {

bool DefaultShowKanma(int item);
bool DefaultShowYen(int item);

}  // namespace nm
