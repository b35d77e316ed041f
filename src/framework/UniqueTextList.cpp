#include "UniqueTextList.h"

#include "Text.h"

#include <QHashFunctions>

#include <iterator>

namespace fw {

bool operator==(const UniqueTextList::Caseless &a, const UniqueTextList::Caseless &b)
{
    return a.foldedHash == b.foldedHash && Text::Equals(a.text, b.text);
}

size_t qHash(const UniqueTextList::Caseless &key, size_t seed)
{
    return qHashMulti(seed, key.foldedHash);
}

namespace {

// The hash of the text's case-folded form, code point by code point as the
// comparison folds, without making the folded text: an answer of megabytes
// would otherwise cost one more string per value.
size_t FoldedHash(const QString &text)
{
    char16_t folded[128];
    qsizetype used = 0;
    size_t hash = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            folded[used++] = unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t point = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, text.at(++i).unicode()));
            folded[used++] = QChar::highSurrogate(point);
            folded[used++] = QChar::lowSurrogate(point);
        } else {
            folded[used++] = QChar::toCaseFolded(unit);
        }
        if (used >= qsizetype(std::size(folded)) - 1) {
            hash = qHashBits(folded, size_t(used) * sizeof(char16_t), hash);
            used = 0;
        }
    }
    return qHashBits(folded, size_t(used) * sizeof(char16_t), hash);
}

} // namespace

UniqueTextList::Caseless::Caseless(const QString &text)
    : text(text)
    , foldedHash(FoldedHash(text))
{
}

UniqueTextList::UniqueTextList(QStringList &list)
    : m_list(list)
{
}

bool UniqueTextList::Append(const QString &text)
{
    CatchUp();
    const qsizetype before = m_entries.size();
    m_entries.insert(Caseless{text});
    if (m_entries.size() == before)
        return false;
    m_list.append(text);
    m_knownSize = m_list.size();
    return true;
}

void UniqueTextList::Clear()
{
    m_list.clear();
    m_entries.clear();
    m_knownSize = 0;
}

// Others only append between two calls or empty the list, or sort it, which
// keeps its length and its set of texts; whatever they did, a different
// length is all it takes to notice.
void UniqueTextList::CatchUp()
{
    if (m_list.size() == m_knownSize)
        return;
    m_entries.clear();
    m_entries.reserve(m_list.size());
    for (const QString &entry : std::as_const(m_list))
        m_entries.insert(Caseless{entry});
    m_knownSize = m_list.size();
}

} // namespace fw
