// A widget into which the administrator types text that it takes in as an
// edit only later (a grid's cell editor takes it when the cell is left, a
// form's field when it is applied). What is typed is an edit from the first
// key: every way out of the window (each way to close it, a row change,
// New, a page change, Run) takes it through TypedText (typedtext.h), with
// the checks leaving it would run, and asks about it with the window's
// other changes; it is never dropped without a word.
#pragma once

class TypedTextHolder {
public:
    // Whether it holds typed text not yet taken in. A cell opened and left
    // without a choice, or a field typed back to what it showed, holds
    // none.
    virtual bool HoldsTypedText() const = 0;
    // Takes the typed text in as leaving it would, with the same checks:
    // true when taken (or there was none), false when a check refused it;
    // the check has said why, and the window stays.
    virtual bool TakeTypedText() = 0;

protected:
    ~TypedTextHolder() = default;
};
