// The elements of a list read in place: a reply of a hundred thousand
// records is read element by element without copying it. A list made of
// plain words and braced words (the shape the server answers in) is cut
// where it stands; any other text goes to the Tcl library's reader, whose
// rules are the ones that count, so the elements are always the reader's.
// The elements of a list cut in place are views into the text split, which
// must outlive them.
#pragma once

#include <QByteArrayView>
#include <QVarLengthArray>

#include <memory>

class CTclFields {
public:
    qsizetype size() const { return m_views.size(); }
    bool isEmpty() const { return m_views.isEmpty(); }
    QByteArrayView at(qsizetype i) const { return m_views[i]; }

private:
    friend class CTclList;
    // False when the text is not only plain and braced words.
    bool splitPlain(QByteArrayView list);
    // False when the text is no list.
    bool splitWithTcl(QByteArrayView list);

    QVarLengthArray<QByteArrayView, 24> m_views;
    // Owns the texts of m_views when the Tcl reader made them.
    std::shared_ptr<const char *> m_vector;
};
