// What is typed is an edit from the first key: the one notion of "this
// window holds changes" that counts what the administrator typed but the
// window has not yet taken in (an open cell editor's text, fields not yet
// applied, a typed name). Every way out of a window (each way to close it,
// the main window's close, a new login, a row change, New, a page or tab
// change, Run) first takes what is typed through TakeIn, with the checks
// leaving each field runs, and only then asks the window's own question
// about its changes (closequestion.h), so that the question covers the
// typed text; a refused check keeps the window where it is. The widgets
// that hold typed text say so through TypedTextHolder (typedtextholder.h);
// the grid (spreadsheet.h) is one.
#pragma once

class QWidget;

class TypedText {
public:
    // Whether a widget of `window` (or the window) holds typed text not yet
    // taken in.
    static bool IsHeldIn(const QWidget *window);
    // Takes in the typed text every widget of `window` holds, as leaving
    // each would: true when all of it was taken, false when a check refused
    // some (it has said why; the way out stops there).
    static bool TakeIn(QWidget *window);
};
