// The base of the configuration window's pages. The sheet gives each page
// three links before it adds it: the page's menu command id, the sheet and
// the depot. A page parses the depot's texts it owns in LoadFromDepot (run
// once, when the sheet has loaded the depot, before any page has a window)
// and writes them back in SaveToDepot, marking itself not modified; an edit
// marks it modified, which enables the sheet's Apply button. The sheet asks
// every page to store: a page never shown stores nothing, unless another
// page changed its records (a renamed integration group on the answer
// methods).
//
// A page that becomes active tells the main window (WM_CONFIG_PAGE_SHOWN)
// and the sheet its command id; help on a page opens that command's topic.
//
// A page's grid of many thousand rows is filled in slices between which the
// interface goes on; the page is greyed meanwhile, so nothing is edited on a
// half-filled grid, and the sheet holds OK and Apply until it is filled.
//
// A page whose list is no Tcl list holds none of it: it says so when it is
// shown, refuses every edit of it, and writes the server's text back as it
// is, so a first Add never overwrites what it could not show. The other
// pages go on working. A part of a list that is no list (an entry, a voice
// port's line, a group's patterns) is shown marked unreadable, is not
// edited and goes back as the server holds it; the first such part is
// said when the page is shown.
#pragma once

#include "admin/session/offinterfacework.h"
#include "admin/session/zltexception.h"
#include "admin/tcl/tclread.h"
#include "platform/mfc/propertypage.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <utility>

class CConfigDepot;
class CConfigPropSheet;
class CSpreadSheet;
class CSlicedFill;

class CConfigPropPage : public CPropertyPage {
    Q_OBJECT
public:
    CConfigPropPage(int dialogId, const QString &caption, int commandId);
    // A grid of many thousand rows goes a slice at a time after the page.
    ~CConfigPropPage() override;

    int CommandId() const { return m_commandId; }
    void SetLinks(CConfigPropSheet *sheet, CConfigDepot *depot);
    CConfigPropSheet *Sheet() const { return m_configSheet; }
    CConfigDepot *Depot() const { return m_depot; }
    // A host other than the configuration sheet (the configuration wizard)
    // names the pages that call each other here; the sheet's own pages
    // find each other through the sheet.
    void SetPeers(const QList<CConfigPropPage *> &peers) { m_peers = peers; }
    template <class Page> Page *FindPeer() const
    {
        for (CConfigPropPage *peer : peers())
            if (auto *page = dynamic_cast<Page *>(peer))
                return page;
        return nullptr;
    }
    CConfigPropPage *PeerOfCommand(int commandId) const;

    virtual void LoadFromDepot() = 0;
    virtual void SaveToDepot() = 0;
    // After the depot was written back (the Scheduler page reads its jobs
    // again).
    virtual void AfterWriteBack() {}
    // A name being edited that other pages have not taken up yet (the
    // Answer Methods page's name cell); FinishNameEdit publishes it.
    virtual bool HoldsUnfinishedNameEdit() const { return false; }
    virtual void FinishNameEdit() {}
    // The changes the page holds that it does not write, each said with
    // why; the sheet tells them with its question before it writes.
    virtual QStringList UnstoredChanges() const { return {}; }
    // A port group page: for each voice port, at index port - 1, the names
    // of its groups that hold it, as its records stand now (the Voice Ports
    // page shows them).
    virtual QList<QStringList> GroupsByPort() const { return {}; }

    // Whether the page's grid is still being filled (its editing is held).
    bool IsFilling() const;

    // Tells the main window and the sheet; a page that overrides it calls it.
    bool OnSetActive() override;
    // What is typed on the page is taken, with its checks, before another
    // page shows (or OK and Apply store the pages); a refused check keeps
    // the page. A page that overrides it calls it.
    bool OnKillActive() override;

    // Why a value the page cannot read is not edited, in the sentence every
    // window says (adminstrings.h): the server variable (or what holds the
    // value), the value, and what is wrong with it (else that it is no Tcl
    // list).
    static QString UnreadableValueMessage(const QString &name, const QString &value, const QString &fault = {});

protected:
    // What `work` makes of the depot's texts (records of a list of many
    // thousand elements, or of megabytes), made off the interface thread
    // while the windows go on painting; `what` names the records. The work
    // takes copies of the texts and touches no widget. A cancelled wait
    // throws a CZltException, which ends the load.
    template <class Result> static Result MadeOffInterface(const QString &what, std::function<Result()> work)
    {
        return offInterface<Result>(QStringLiteral("Reading the %1\u2026").arg(what),
                                    QStringLiteral("The %1 were not read: the wait was cancelled.").arg(what),
                                    std::move(work));
    }
    // The same for what a page's save makes of its records for the depot;
    // a cancelled wait ends the save before anything is written.
    template <class Result> static Result PreparedOffInterface(const QString &what, std::function<Result()> work)
    {
        return offInterface<Result>(
            QStringLiteral("Preparing the %1 for the server\u2026").arg(what),
            QStringLiteral("The %1 were not written: the wait was cancelled. Your changes are kept.").arg(what),
            std::move(work));
    }

    // Makes the grid's rows 1 to `count` with `makeRow`, a slice at a time,
    // the page greyed until every row is made; then `finished` runs (at
    // once for a short list). A fill under way is dropped: the rows are
    // made again from the records as they are now.
    void FillRowsInSlices(int count, std::function<void(int row)> makeRow,
                          std::function<void()> finished = {});
    // The same for rows 1 to `count` of `grid` alone, whose rows are made
    // as the fill reaches them: the page gives the grid its rows with
    // SetMaxRowsForFill (or RestoreColumnWidthForFill) first.
    void FillGridInSlices(CSpreadSheet *grid, int count, std::function<void(int row)> makeRow,
                          std::function<void()> finished = {});

    // The page's list, server variable `variable`, is no Tcl list, or
    // `fault` (an empty variable: it was read). The page disables its
    // editing controls.
    void SetUnreadableList(const QString &variable, const QString &value, const QString &fault = {});
    bool IsListUnreadable() const { return !m_unreadableVariable.isEmpty(); }
    // The first part of the page's list that is no Tcl list, or `fault`,
    // `name` saying which ("answer method entry 3", "Line3"); an empty
    // name: none.
    void SetUnreadablePart(const QString &name, const QString &value, const QString &fault = {});
    // The entries of the page's list, server variable `variable`, that the
    // page cannot read, each named by its place in the list (by its own
    // variable without `variable`): the first is said with its fault, and
    // how many more there are. None: none said.
    void SetUnreadableEntries(const QString &variable, const QList<CUnreadable> &entries);
    // Says that the page's list cannot be read, so it is not edited.
    void TellListUnreadable() const;

private:
    template <class Result>
    static Result offInterface(const QString &notice, const QString &cancelled, std::function<Result()> work)
    {
        std::optional<Result> made = COffInterfaceWork::Run<Result>(notice, std::move(work));
        if (!made)
            throw CZltException(cancelled);
        return std::move(*made);
    }
    QList<CConfigPropPage *> peers() const;

    int m_commandId;
    QList<CConfigPropPage *> m_peers;
    CConfigPropSheet *m_configSheet = nullptr;
    CConfigDepot *m_depot = nullptr;
    CSlicedFill *m_fill;
    // The page was greyed by a fill that outlasted its first slice.
    bool m_heldForFill = false;
    QString m_unreadableVariable;
    QString m_unreadableValue;
    QString m_unreadableFault;
    QString m_unreadablePart;
    QString m_unreadablePartValue;
    QString m_unreadablePartFault;
    bool m_unreadableTold = false;
};
