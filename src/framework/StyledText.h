#pragma once

#include <QList>
#include <QString>
#include <QTextCharFormat>

#include <functional>

namespace fw {

// A field's whole text with its style runs, as one value: what one field
// gives and another takes whole. Implicitly shared, so that handing it on
// copies nothing.
struct StyledText
{
    struct Run
    {
        int start = 0;
        int length = 0;
        QTextCharFormat format;

        bool operator==(const Run &) const = default;
    };

    // Carriage returns as line ends.
    QString text;
    // Every character's format before the runs.
    QTextCharFormat base;
    // Merged into the base, in this order: a later run's properties win.
    QList<Run> runs;

    bool operator==(const StyledText &) const = default;
};

// Called between the steps of a long operation on a text, where the caller
// may yield to other threads and events; false ends the operation there.
using BetweenSteps = std::function<bool()>;

} // namespace fw
