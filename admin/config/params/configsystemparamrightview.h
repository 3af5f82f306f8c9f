// The System Parameters window's right pane: the description of the
// parameter selected in the list, read from the local help script
// "admincv.tcl" (see CParamHelpScript). It never becomes the active pane.
// The script in the current folder wins, so that an administrator can try
// texts of their own; otherwise the one installed in the suite's data
// folder (share/verbanta beside the program's bin folder) is read.
#pragma once

#include "admin/config/params/paramhelpscript.h"

#include <QWidget>

class CConfigSystemParamDoc;
class QPlainTextEdit;

class CConfigSystemParamRightView : public QWidget {
    Q_OBJECT
public:
    enum { IDD = 189, IDC_LABEL = 1372, IDC_TEXT = 1373 };
    static constexpr const char *kHelpFile = "admincv.tcl";
    // Characters of a description the pane shows at most, with the whole
    // length after them: a few screens of help. A script may set megabytes,
    // which laid out whole would hold the interface for minutes.
    static constexpr qsizetype kLongestDescription = 4000;

    // The help script to read: the current folder's, else the installed one.
    static QString HelpFilePath();

    explicit CConfigSystemParamRightView(CConfigSystemParamDoc &document, QWidget *parent = nullptr);

    // Has the help script (see HelpFilePath) read and evaluated; the texts
    // follow when it is done, and a script that cannot be read is reported
    // then. Meanwhile the pane stays empty.
    void OnInitialUpdate();
    // The list selected another parameter.
    void OnUpdate();

    QString Text() const;
    // The help script is still being read and evaluated.
    bool IsReadingHelp() const { return m_readingHelp; }

private:
    void onScriptFinished(bool ok, const QString &message);

    CConfigSystemParamDoc &m_document;
    CParamHelpScript m_script;
    bool m_readingHelp = false;
    QPlainTextEdit *m_text;
};
