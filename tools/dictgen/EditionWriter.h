#pragma once

#include "EditionData.h"

#include <QString>
#include <QStringList>

namespace dictgen {

// The order of the rows and thus of the word numbers: shorter words first,
// then alphabetically ignoring case, then by code point. A fragment search
// reads the rows in this order and looks only at the first of them.
QStringList OrderedWords(const EditionData &data);

// Writes "DIC_DB_" + edition + ".tdb" and "DIC_WL_" + edition + ".tdb" into
// the folder; each file is first written under a temporary name, then
// renamed. Returns false after printing the reason.
bool WriteEdition(const EditionData &data, const QString &folder, const QString &edition);

} // namespace dictgen
