// The designer's layout objects by name.
//
// A layout object's name is a kind prefix ("LPrt", "KPrt", "SPrt", "IPrt",
// "GPrt", "MPrt", "HPrt"), the layout digit 1 to 7 and a number. The index
// is kept as objects come and go, so that a look-up by name and the next
// free number of a prefix cost a hash probe each, never a walk over the
// objects.
#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QWidget>

#include <vector>

namespace nm::designer {

// The name has "Prt" at characters 2 to 4 and a layout digit at 5.
bool IsLayoutObjectName(const QString& name);
// The name's layout digit (its fifth character), 0 when it has none.
int LayoutOfName(const QString& name);

class ObjectIndex : public QObject {
public:
    // Indexes the object under its objectName(); it leaves the index when
    // it is destroyed.
    void Add(QWidget* object);

    QWidget* Find(const QString& name) const { return byName_.value(name); }
    bool Contains(const QString& name) const { return byName_.contains(name); }
    qsizetype Count() const { return byName_.size(); }
    std::vector<QWidget*> Objects() const;
    // The objects in the order they were added (the order a layout file
    // keeps within each kind).
    std::vector<QWidget*> ObjectsInCreationOrder() const;

    // The smallest n from 1 on for which no object of any layout is named
    // prefix + layout digit + n: a layout read with more than 10000 objects
    // of a kind still gets a name no object has.
    int NextObjectNumber(const QString& prefix) const;

private:
    void Forget(const QString& name);

    QHash<QString, QWidget*> byName_;
    QHash<QString, quint64> serialOf_;
    QMap<quint64, QWidget*> created_;
    quint64 nextSerial_ = 0;
    // Per prefix: how many objects over all layouts carry each number.
    QHash<QString, QHash<int, int>> numbers_;
};

}  // namespace nm::designer
