#pragma once

#include <QLoggingCategory>

// What the word sources tell on stderr (settings they cannot use, and the
// like); QT_LOGGING_RULES="vocabularista.sources.warning=false" silences it.
Q_DECLARE_LOGGING_CATEGORY(lcSources)
