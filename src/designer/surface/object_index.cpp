// The index of the layout objects (see object_index.h).
#include "designer/surface/object_index.h"

namespace nm::designer {

namespace {

// Prefix and number of an object name; number -1 when it has none.
std::pair<QString, int> PrefixAndNumber(const QString& name) {
    bool ok = false;
    // For example, "LPrt12" gives the prefix "LPrt" and the number 2. For "LPrt1", mid(5) is
    // empty, so the number is -1.
    const int number = name.mid(5).toInt(&ok);
    return {name.left(4), ok && name.size() > 5 ? number : -1};
}

}  // namespace

bool IsLayoutObjectName(const QString& name) {
    // mid(1, 3) is characters 2 to 4 of the name.
    return name.size() >= 5 && name.mid(1, 3) == QLatin1String("Prt") && LayoutOfName(name) != 0;
}

int LayoutOfName(const QString& name) {
    if (name.size() < 5) return 0;
    const QChar digit = name.at(4);
    // Only the digits '1' to '7' count as a layout.
    return digit >= QLatin1Char('1') && digit <= QLatin1Char('7') ? digit.unicode() - '0' : 0;
}

void ObjectIndex::Add(QWidget* object) {
    const QString name = object->objectName();
    // A duplicate name is ignored, and the first object keeps the entry.
    if (byName_.contains(name)) return;
    byName_.insert(name, object);
    // The rising serials give creation order, because QMap iterates by key.
    serialOf_.insert(name, nextSerial_);
    created_.insert(nextSerial_++, object);
    const auto [prefix, number] = PrefixAndNumber(name);
    // The counts cover every layout, so the same number in two layouts counts twice.
    if (number >= 0) ++numbers_[prefix][number];
    // The name is captured when the object is added, so the entry the object is forgotten under is
    // the one it was indexed by.
    connect(object, &QObject::destroyed, this, [this, name] { Forget(name); });
}

void ObjectIndex::Forget(const QString& name) {
    if (byName_.remove(name) == 0) return;
    created_.remove(serialOf_.take(name));
    const auto [prefix, number] = PrefixAndNumber(name);
    if (number < 0) return;
    QHash<int, int>& counts = numbers_[prefix];
    // Zero counts are removed, so NextObjectNumber sees that number as free again.
    if (--counts[number] <= 0) counts.remove(number);
}

std::vector<QWidget*> ObjectIndex::Objects() const {
    // This follows the hash's order, not creation order.
    return std::vector<QWidget*>(byName_.cbegin(), byName_.cend());
}

std::vector<QWidget*> ObjectIndex::ObjectsInCreationOrder() const {
    return std::vector<QWidget*>(created_.cbegin(), created_.cend());
}

int ObjectIndex::NextObjectNumber(const QString& prefix) const {
    const auto found = numbers_.constFind(prefix);
    int n = 1;
    while (found != numbers_.cend() && found->contains(n)) ++n;
    return n;
}

}  // namespace nm::designer
