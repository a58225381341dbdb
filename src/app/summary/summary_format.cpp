// Number texts of the material summary grid; see summary_format.h.
#include "app/summary/summary_format.h"

#include "platform/db/field.h"

namespace nm {

QString TrimLeftBlanks(const QString& s) {
    int i = 0;
    while (i < s.size() && s[i].unicode() <= 0x20) ++i;
    return s.mid(i);
}

QString TrimBlanks(const QString& s) {
    qsizetype last = s.size();
    while (last > 0 && s[last - 1].unicode() <= 0x20) --last;
    return TrimLeftBlanks(s.left(last));
}

QString PlainNumberText(double value) { return db::NumberText(value); }

}  // namespace nm
