#pragma once

#include "EditionData.h"

#include <QString>

// Readers of the Debian word lists and thesauri. Each returns false when its
// file cannot be read.
namespace dictgen {

// One word per line (wngerman, wamerican).
bool ReadWordList(const QString &path, EditionData &data);
// OpenThesaurus' text format: "#" comment lines, otherwise one synonym group
// per line with its terms separated by ";".
bool ReadOpenThesaurus(const QString &path, EditionData &data);
// A WordNet 3.0 data file (data.noun, data.verb, data.adj, data.adv): one
// synonym group per synset.
bool ReadWordNetData(const QString &path, EditionData &data);

} // namespace dictgen
