// Run-time lookup of a window's controls by name, compared without case and
// then checked for the expected class; a missing or wrong control is null.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

QObject* FindByName(const QObject* root, const QString& name);

template <class T>
T* FindControl(const QObject* root, const QString& name)
{
    return qobject_cast<T*>(FindByName(root, name));
}

// Name index of a window built once; lookups cost one hash probe. A control
// destroyed since is missing, as it would be to a search by name.
class NameIndex {
public:
    void Add(QObject* object);
    void Rebuild(const QObject* root);
    QObject* Find(const QString& name) const { return index_.value(name.toLower()).data(); }
    template <class T>
    T* Get(const QString& name) const { return qobject_cast<T*>(Find(name)); }
    int Size() const { return int(index_.size()); }

private:
    QHash<QString, QPointer<QObject>> index_;
};
