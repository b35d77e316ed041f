#include "UniqueTextList.h"

namespace fw {

UniqueTextList::UniqueTextList(QStringList &list)
    : m_list(list)
{
}

bool UniqueTextList::Append(const QString &text)
{
    CatchUp();
    QString folded = text.toCaseFolded();
    if (m_folded.contains(folded))
        return false;
    m_list.append(text);
    m_folded.insert(std::move(folded));
    m_knownSize = m_list.size();
    return true;
}

void UniqueTextList::Clear()
{
    m_list.clear();
    m_folded.clear();
    m_knownSize = 0;
}

// Others only append between two calls or empty the list, or sort it, which
// keeps its length and its set of texts; whatever they did, a different
// length is all it takes to notice.
void UniqueTextList::CatchUp()
{
    if (m_list.size() == m_knownSize)
        return;
    m_folded.clear();
    m_folded.reserve(m_list.size());
    for (const QString &entry : std::as_const(m_list))
        m_folded.insert(entry.toCaseFolded());
    m_knownSize = m_list.size();
}

} // namespace fw
