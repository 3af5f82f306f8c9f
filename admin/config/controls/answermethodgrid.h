// The grid of answer methods, one row a method, that the configuration
// window's Answer Methods page and the configuration wizard's answer-method
// step both show: its four columns, their choice lists (the greeting user
// agents the methods name, the telephone-system integration groups) and the
// check of a typed group. The two differ in what a typed name, greeting or
// ring count leads to (the window asks in dialogs and creates a missing
// greeting user agent, the wizard only warns), so those stay with the pages.
#pragma once

#include "admin/config/controls/namechoices.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

class CAnswerMethodList;
struct AnswerMethodRecord;
class CSpreadSheetEx;

class CAnswerMethodGrid {
public:
    enum Column { NameColumn = 1, GreetingColumn, RingsColumn, GroupColumn };

    // The grid is the page's; nothing is written into it before Initialise.
    explicit CAnswerMethodGrid(CSpreadSheetEx *grid) : m_grid(grid) {}
    // The choices of a site of many thousand greetings or groups are freed
    // off the interface thread.
    ~CAnswerMethodGrid();
    CAnswerMethodGrid(const CAnswerMethodGrid &) = delete;
    CAnswerMethodGrid &operator=(const CAnswerMethodGrid &) = delete;

    // Writes the four column headers and the widths of the first three
    // columns (the group column takes the width they leave); from now on
    // the grid shows the methods.
    void Initialise(const QStringList &headers, std::initializer_list<double> widths);
    bool IsReady() const { return m_ready; }
    // Writes method `n` into row `n` (the page fills its rows in slices).
    void FillRow(const CAnswerMethodList &methods, int n);
    // What column `col` shows of a method; a method whose entry is no list
    // shows that entry, marked unreadable, in its name column and nothing
    // else.
    static QString ShownText(const AnswerMethodRecord &record, int col);
    void FitColumns(int methodCount);

    // The distinct greeting numbers of `methods` (CAnswerMethodList::
    // GreetingNumbers), which every row's greeting column offers. True when
    // they changed: the rows the grid holds then offer the old list until
    // they are made again.
    bool RebuildGreetingList(const CAnswerMethodList &methods);
    bool TakeGreetingNumbers(CNameChoices numbers);
    bool ListsGreeting(const QString &number) const { return m_greetings.Contains(number); }

    // The groups a method may name; true when they changed.
    bool SetGroupNames(const QStringList &names);
    void TakeGroupNames(CNameChoices names);
    // A typed group is taken when it has no blank and names a known group.
    bool IsGroupName(const QString &text) const { return !text.contains(u' ') && m_groups.Contains(text); }

    // The message that refuses a name another method has.
    static QString NameTakenMessage(const QString &name);

private:
    CSpreadSheetEx *m_grid;
    bool m_ready = false;
    // The two lists the combo cells offer.
    CNameChoices m_greetings;
    CNameChoices m_groups;
};
