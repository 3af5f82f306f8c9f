// A long step of a report (storing a run's rows, laying out or printing its
// pages, opening the report database) as the administrator sees it: a
// progress titled "Reports" with the step's label, its bar and Cancel.
#pragma once

#include "admin/session/offinterfacework.h"

class CReportWork : public COffInterfaceWork {
public:
    // `total`: how many steps the whole is (rows, or pages); 0 until a
    // Restart gives it.
    CReportWork(const QString &label, qint64 total, QWidget *parent = nullptr)
        : COffInterfaceWork(QStringLiteral("Reports"), label, total, parent)
    {
    }
};
