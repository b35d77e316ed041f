#include "Logging.h"

Q_LOGGING_CATEGORY(lcSources, "vocabularista.sources")
