// One event-map record as the server sends it: names and values in pairs
// ("evMapId 12 scenario 5 eventId 18 app Greeting param {}"). Every window
// that reads event maps (the mailbox record, the IVR agent dialogs, the
// notification list, Generate Reports) reads them here, so that a record
// the server sent broken is told the same way everywhere: the record, its
// number, scenario and event must read; the application and its parameter
// are texts, empty when the server leaves them out.
#pragma once

#include "admin/tcl/tclread.h"

#include <QList>
#include <QString>

struct CEventMapEntry {
    // "evMapId" as the server spells it, a number.
    QString recordNumber;
    qint32 scenario = -1;
    qint32 eventId = 0;
    QString app;
    QString param;

    static CTclRead<CEventMapEntry> Read(const QString &record);
    // The records of a "GetEventMaps4UA" or "GetEventMaps4Scenario" reply:
    // element 0 is the scenario they belong to, each later one a record.
    // The whole reply cannot be read when one of its records cannot:
    // nothing of it is taken as the box's maps.
    static CTclRead<QList<CEventMapEntry>> ReadList(const QString &reply);
};
