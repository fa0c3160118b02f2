/*
 * Finds objects by object name without regard to case, either by scanning every descendant or
 * through a hash keyed by the lowercased name.
 */
#include "platform/Finder.h"

QObject* FindByName(const QObject* root, const QString& name)
{
    if (!root || name.isEmpty())
        return nullptr;
    const auto all = root->findChildren<QObject*>();
    for (QObject* o : all)
        if (o->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return o;
    return nullptr;
}

void NameIndex::Add(QObject* object)
{
    if (object && !object->objectName().isEmpty())
        index_.insert(object->objectName().toLower(), object);
}

void NameIndex::Rebuild(const QObject* root)
{
    index_.clear();
    for (QObject* o : root->findChildren<QObject*>())
        Add(o);
}
