#include "GroupTables.h"

namespace DIC {

NumberRun GroupTable::value(qint32 key) const
{
    const auto found = m_groupByKey.constFind(key);
    if (found == m_groupByKey.cend())
        return {};
    return NumberRun(m_members, found->first, found->count);
}

void GroupTable::reserveGroups(qsizetype groups)
{
    m_groupByKey.reserve(groups);
}

void GroupTable::endGroup(qint32 key)
{
    const quint32 end = quint32(m_members.size());
    m_groupByKey.insert(key, {m_groupStart, end - m_groupStart});
    m_groupStart = end;
}

void WordGroupsTable::removeLast()
{
    if (!isEmpty())
        m_offsets.pop_back();
}

void WordGroupsTable::reserve(qsizetype words, qsizetype keys)
{
    m_offsets.reserve(size_t(words) + 1);
    m_keys.reserve(keys);
}

void WordGroupsTable::squeeze()
{
    m_keys.squeeze();
    m_offsets.shrink_to_fit();
}

} // namespace DIC
