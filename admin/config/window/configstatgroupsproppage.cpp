// See configstatgroupsproppage.h.
#include "admin/config/window/configstatgroupsproppage.h"

#include "admin/config/depot/configdepot.h"
#include "admin/config/window/configpropsheet.h"

// The base page does the work; this page supplies the Statistical kind and the texts below.
CConfigStatGroupsPropPage::CConfigStatGroupsPropPage()
    : CConfigPortGroupsPage(IDD, QStringLiteral("Statistical Port Groups"),
                            CConfigPropSheet::ID_CONFIG_STAT_GROUPS, CPortGroupList::Statistical)
{
}

// A reference, so the base page reads and writes the depot text in place.
QString &CConfigStatGroupsPropPage::DepotText()
{
    return Depot()->m_statisticalGroups;
}

// An empty result accepts the ID. `row` is the 1-based grid row, skipped so that a group keeping
// its own ID is not refused.
QString CConfigStatGroupsPropPage::RefuseId(const QString &id, int row) const
{
    if (id == QLatin1String("0"))
        return QStringLiteral("Statistical Port Group ID '0' is reserved for all ports.") + TryAnotherId();
    for (int i = 0; i < m_groups.Count(); ++i)
        if (i != row - 1 && m_groups.At(i).id == id)
            return QStringLiteral("There is already a Statistical Port Group ID '%1'.").arg(id) +
                   TryAnotherId();
    return QString();
}

QString CConfigStatGroupsPropPage::RemoveQuestion(const QString &id) const
{
    return QStringLiteral("Are you sure you want to remove Statistical Port Group '%1'?").arg(id);
}

int CConfigStatGroupsPropPage::RowAfterRemoval(int row) const
{
    // For example, removing row 3 of 3 leaves 2 groups and selects row 2, while removing row 2
    // keeps row 2, which now holds the next group.
    return qMin(row, m_groups.Count());
}

bool CConfigStatGroupsPropPage::AskNewId(QString &id)
{
    // No question is asked: the next free statistical ID is taken and accepted.
    id = m_groups.NextStatisticalId();
    return true;
}
