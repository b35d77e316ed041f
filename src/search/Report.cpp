#include "PMC.h"

namespace PMC {

// Not built yet: the result report.
void RefreshReport() {}
void HandleClickCommand(const QString &) {}
QString ArrayToString(const QStringList &list) { return list.join(QStringLiteral(", ")); }
QString ArrayToStringENContexts(const QString &, qint64) { return {}; }
void CleanSynonyms() {}

} // namespace PMC
