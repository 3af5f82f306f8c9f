// The Generate Reports dialog: a user-agent report laid out by a report
// template. The administrator chooses a kind and one of its templates, a
// range of user-agent numbers and, for mailboxes, a statistics start date;
// the dialog asks the server for the template's properties of every user
// agent in the range, stores one row per user agent in "OPTION2LOG" and the
// column captions in "FIELDNAMELOG" in one transaction, and shows the
// kind's layout. It uses the application's session and closes after one
// run, whatever the run gave.
//
// What grows with the site is done off the interface thread, under a
// progress with Cancel: the replies taken apart, the rows joined with the
// agents (and the event maps asked for, box by box), then the rows stored.
// A Cancel, in a wait for the server or in a progress, ends the whole run:
// nothing more is asked of the server, nothing stored, nothing shown, and
// the dialog says that the report was cancelled.
#pragma once

#include "admin/reports/db/reportcolumnvalue.h"
#include "admin/reports/templates/reporttemplatefile.h"
#include "admin/session/serverreply.h"
#include "admin/tcl/tclread.h"
#include "platform/mfc/dialog.h"

#include <QDateTime>
#include <QList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class COffInterfaceWork;
class CServerCommandChannel;
class COption2LogTable;
class QComboBox;

class CRunReport : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 211,
        IDC_TEMPLATE = 1463,
        IDC_FIRST_ID = 1487,
        IDC_LAST_ID = 1488,
        IDC_START_DATE = 1489,
        IDC_KIND = 1490,
    };
    using Columns = std::array<ReportColumnValue, 10>;

    // `isAllowed`: whether the administrator may see a mailbox; empty when
    // the administrator is not restricted. `now` gives the local date and
    // time (tests fix it).
    CRunReport(CServerCommandChannel &channel, std::function<bool(qint64)> isAllowed, QWidget *parent = nullptr,
               std::function<QDateTime()> now = {});
    ~CRunReport() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange *dx) override;

private:
    void FillTemplateList();
    void OnSelchangeType();
    // False when the date typed was refused.
    bool OnKillfocusStartDate();
    bool LoadTemplate();
    bool RunReport(const QList<ReportTemplateRecord> &records);
    // The index of the first column without a key; the column count when
    // every column has one.
    static int firstEmptyColumn(const Columns &columns);
    bool RunMailboxReport(Columns &columns, int count);
    bool RunUserAgentReport(Columns &columns, int count, int typeId);
    struct MadeRows;
    // The event-map columns of `userAgent` (report row `row`) still ".",
    // from its maps, read one by one; false when a map cannot be read (the
    // row left out, said in `made`), nothing when a read got no answer (its
    // reply then in `made`).
    std::optional<bool> GetEventMaps(Columns &columns, int count, const QString &userAgent, qsizetype row,
                                     MadeRows &made) const;
    void EndWithOK();
    // One query of the report `title`; false when the report goes no
    // further (a refusal, or a cancelled wait, was told).
    bool request(const QString &title, const QString &command, QString &reply);
    // What a run made of the server's replies off the interface thread.
    struct MadeRows {
        QList<Columns> rows;
        // A reply that cannot be read: no report is made.
        std::optional<CUnreadable> unreadable;
        // The rows of the replies that cannot be read, left out.
        QList<CUnreadable> leftOut;
        // A row outside the administrator's boxes was left out.
        bool leftOutside = false;
        // The reply of a read that got no answer.
        std::optional<CServerReply> unanswered;
        // The first event-map read the server refused, what it was to
        // read, and how many it refused: their columns keep ".".
        std::optional<CServerReply> refusedMap;
        QString refusedMapName;
        qsizetype refusedMaps = 0;
    };
    // Runs `make` under the progress "Reading <title>..." and says what
    // became of it; the rows to store, or false when there are none to
    // store (told).
    bool makeRows(const QString &title, const std::function<void(COffInterfaceWork &, MadeRows &)> &make,
                  QList<Columns> &rows);
    // On the work's thread: the mailbox report's rows, joined with the
    // agents of the AllUA reply and their event maps.
    void joinMailboxRows(const QString &reply, const QString &agents, Columns &columns, int count,
                         COffInterfaceWork &work, MadeRows &made) const;
    // On the work's thread: an AMIS or VPIM report's rows as they came.
    static void copyUserAgentRows(const QString &reply, Columns &columns, int count, COffInterfaceWork &work,
                                  MadeRows &made);
    // Stores the rows of the report `title`, then its columns' captions, off
    // the interface thread; false when nothing was stored (told, or cancelled).
    bool store(const QString &title, const Columns &columns, int count, const QList<Columns> &rows);
    void showReport(const QString &layout, const QString &title);

    CServerCommandChannel &m_channel;
    std::function<bool(qint64)> m_isAllowed;
    std::function<QDateTime()> m_now;
    std::unique_ptr<COption2LogTable> m_table;
    int m_nFirstUserID = 0;
    int m_nLastUserID = 99999999;
    int m_nTypeId = 1;
    QString m_strStartDate;
    QString m_strExtension;
    QString m_folder;
    QComboBox *m_kinds;
    QComboBox *m_templates;
};
