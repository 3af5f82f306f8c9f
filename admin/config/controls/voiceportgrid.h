// The grid of voice ports, one row a port, that the configuration window's
// Voice Ports page and the configuration wizard's voice-port step both show:
// the port number locked in column 1, the extension typed in column 2 and
// the answer method chosen in column 3 from the methods' names, with the
// check of a typed extension. The window's page adds its port-group columns
// and follows the current row; the wizard's step also checks a typed method.
#pragma once

#include "admin/config/controls/namechoices.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

class CSpreadSheetEx;
class CVoicePortList;
struct VoicePortRecord;

class CVoicePortGrid {
public:
    enum Column { ColPort = 1, ColExtension, ColAnswerMethod };

    // The grid is the page's; nothing is written into it before Initialise.
    explicit CVoicePortGrid(CSpreadSheetEx *grid) : m_grid(grid) {}
    // The choices of a site of many thousand methods are freed off the
    // interface thread.
    ~CVoicePortGrid();
    CVoicePortGrid(const CVoicePortGrid &) = delete;
    CVoicePortGrid &operator=(const CVoicePortGrid &) = delete;

    // Writes the column headers (the grid gets that many columns) and the
    // widths of the first columns; the last one is fitted to the width the
    // others leave. From now on the grid shows the ports.
    void Initialise(const QStringList &headers, std::initializer_list<double> widths);
    bool IsReady() const { return m_ready; }
    void FitColumns(int portCount);
    // Gives the grid a row a port and writes its first three columns; a
    // port whose line is no list, and a method that is not among the
    // choices, show marked unreadable in cells that take no edit.
    void FillRows(const CVoicePortList &ports);

    // The methods a port may take: those the server holds (their names as
    // read, `answer_method_list` order) until the answer-method page tells
    // its names, which every row's column 3 then offers.
    void TakeAnswerMethodNames(CNameChoices names);
    void SetAnswerMethodList(CNameChoices names, int portCount);
    const QStringList &AnswerMethodNames() const { return m_methods.names; }
    // Methods the grid offered that the list no longer has.
    const QStringList &WithdrawnAnswerMethodNames() const { return m_withdrawnNames; }
    // A method given to ports under a new name is one of their choices.
    void AddAnswerMethodName(const QString &name);

    // Takes an extension typed into `row`; one with a blank is refused: the
    // message, the record's extension back in the cell, and the move off it
    // held back. True when taken.
    bool TakeExtension(int row, VoicePortRecord &record, const QString &text);
    // Takes a method typed or chosen in `row`: none, or one of the choices;
    // another is refused with the message and the record's method back in
    // the cell. True when taken.
    bool TakeAnswerMethod(int row, VoicePortRecord &record, const QString &text);
    // Keeps the active cell on (col, row) after a refused extension; true
    // when it did.
    bool HoldBackRefusedMove(int col, int row, bool *cancel);
    // A new entry starts without the hold-back of an earlier one.
    void ForgetRefusal() { m_refused = false; }

private:
    CSpreadSheetEx *m_grid;
    int m_lastColumn = ColAnswerMethod;
    bool m_ready = false;
    bool m_refused = false;
    CNameChoices m_methods;
    QStringList m_withdrawnNames;
};
