// Refusing a file by the reading rules.
#include "estimatefile/legacy/reading_rules.h"

#include "platform/messages.h"

namespace nm::legacy {

void refuseFile(const ReadingRules& rules, const QString& message, const QString& fileName) {
    if (rules.refusal)
        *rules.refusal = message + QStringLiteral(" (") + fileName + QStringLiteral(")");
    else
        showWarningYes(message);
}

}  // namespace nm::legacy
