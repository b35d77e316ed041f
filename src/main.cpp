#include "ui/Startup.h"

int main(int argc, char **argv)
{
    return RunVocabularista(argc, argv, QStringLiteral(VOCABULARISTA_LONG_VERSION));
}
