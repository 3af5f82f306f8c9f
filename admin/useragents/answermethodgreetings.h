// The greeting user agents the server's answer methods name, read where a
// window is about to take a box away (deleting it, or changing it): every
// answer method of "answer_method_list" is {NAME {GREETING ...} ...}, and
// an answer method that names the box must be given another. One reader
// for every such window, so that a method that cannot be read is said the
// same way in each, never taken for one that names no box.
#pragma once

#include "admin/tcl/tclrows.h"

#include <QString>

struct CAnswerMethodGreeting {
    QString method;
    // Empty when the method names no greeting user agent.
    QString greeting;

    // The script's reply less the word the server answers it with.
    static QString ListOf(const QString &reply);
    static CTclRead<CTclRows<CAnswerMethodGreeting>> ReadList(const QString &list);
    // What a window says of the list, or of one method, it could not read.
    static QString UnreadableMessage(const CUnreadable &unreadable);
};
