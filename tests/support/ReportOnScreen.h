#pragma once

#include "core/TT.h"
#include "framework/StyledTextField.h"
#include "search/PMC.h"
#include "ui/ResultWin.h"

#include <QPoint>
#include <QRect>
#include <QTextCursor>

// What a test that drives the real windows sees of the report in the drawer.
namespace report_on_screen {

// The drawer shows the finished report of the word.
inline bool IsDoneFor(const QString &word)
{
    ResultWin *const drawer = ResultWin::Instance();
    return drawer->isVisible() && !PMC::IsAnySearchRunning()
        && drawer->ResultField().Text().startsWith(u'\r' + (u'"' + word + u'"') + TT::REP_Found());
}

// A point over the middle of the text's character at the position, in the
// report field's viewport.
inline QPoint ViewportPointAt(fw::StyledTextField &field, int position)
{
    QTextCursor cursor(field.document());
    cursor.setPosition(position);
    const QRect caret = field.cursorRect(cursor);
    return {caret.left() + 2, caret.center().y()};
}

} // namespace report_on_screen
