#pragma once

#include <QColor>
#include <QList>
#include <QString>

// What several parts of the search engine share.
namespace PMC {

// The search field's text colour for a known word.
inline const QColor kKnownWordColor(0, 200, 0);

// The online sources, as the report and the menus name them.
inline const QString kWortschatz = QStringLiteral("Uni Leipzig Wortschatz");
inline const QString kWordNet = QStringLiteral("WordNet Online");

// The report's line ends.
inline const QString kLineEnd = QStringLiteral("\r");
inline const QString kTwoLineEnds = QStringLiteral("\r\r");

// Records a styled run of the report by its start and end offsets.
inline void RecordRun(QList<qint64> &markers, qint64 start, qint64 end)
{
    markers.append(start);
    markers.append(end);
}

} // namespace PMC
