#include "GroupTables.h"

namespace DIC {

const GroupTable::Span *GroupTable::find(qint32 key) const
{
    if (isIndexed(key)) {
        const Span &span = m_groupByIndex[size_t(key)];
        return span.count == Span::kNoGroup ? nullptr : &span;
    }
    const auto found = m_groupByKey.constFind(key);
    return found == m_groupByKey.cend() ? nullptr : &*found;
}

QList<qint32> GroupTable::keys() const
{
    QList<qint32> keys;
    keys.reserve(m_size);
    for (size_t index = 0; index < m_groupByIndex.size(); ++index) {
        if (m_groupByIndex[index].count != Span::kNoGroup)
            keys.append(qint32(index));
    }
    keys.append(m_groupByKey.keys());
    return keys;
}

NumberRun GroupTable::value(qint32 key) const
{
    const Span *const span = find(key);
    return span ? NumberRun(m_members, span->first, span->count) : NumberRun();
}

void GroupTable::reserveGroups(qsizetype groups)
{
    m_groupByIndex.assign(size_t(groups), Span());
}

void GroupTable::endGroup(qint32 key)
{
    const quint32 end = quint32(m_members.size());
    const Span span{m_groupStart, end - m_groupStart};
    m_groupStart = end;
    if (isIndexed(key)) {
        Span &slot = m_groupByIndex[size_t(key)];
        if (slot.count == Span::kNoGroup)
            ++m_size;
        slot = span;
        return;
    }
    const qsizetype before = m_groupByKey.size();
    m_groupByKey.insert(key, span);
    m_size += m_groupByKey.size() - before;
}

void GroupTable::squeeze()
{
    m_members.squeeze();
    // Keys that were not numbered in order leave slots that no group took.
    while (!m_groupByIndex.empty() && m_groupByIndex.back().count == Span::kNoGroup)
        m_groupByIndex.pop_back();
    m_groupByIndex.shrink_to_fit();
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
