// The names a grid's combo cells offer (methods, greeting user agents,
// integration groups): in their order, as a set to look a typed or stored
// name up, and joined once as the cells take them. A site may hold many
// thousand, so a page makes them where it reads its records, off the
// interface thread, and hands them to its grid whole.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

struct CNameChoices {
    QStringList names;
    QSet<QString> lookup;
    QString joined;

    static CNameChoices Of(QStringList names)
    {
        CNameChoices choices;
        choices.lookup = QSet<QString>(names.cbegin(), names.cend());
        choices.joined = names.join(u'\t');
        choices.names = std::move(names);
        return choices;
    }
    bool Contains(const QString &name) const { return lookup.contains(name); }
};
