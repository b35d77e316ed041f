#pragma once

#include <QHash>
#include <QList>

#include <algorithm>
#include <vector>

namespace DIC {

// A run of word numbers or group keys inside one of the synonym tables. It
// shares the table's storage, so a search thread that holds one across a
// yield keeps reading valid numbers even when the tables are released.
class NumberRun
{
public:
    using value_type = qint32;
    using const_iterator = const qint32 *;
    using iterator = const_iterator;

    NumberRun() = default;
    NumberRun(const QList<qint32> &storage, qsizetype first, qsizetype count)
        : m_storage(storage), m_first(first), m_count(count)
    {
    }

    // An empty run may have no storage at all, hence no offset from it.
    const_iterator begin() const { return m_count ? m_storage.constData() + m_first : nullptr; }
    const_iterator end() const { return m_count ? begin() + m_count : nullptr; }
    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    qint32 at(qsizetype i) const { return begin()[i]; }

    friend bool operator==(const NumberRun &run, const QList<qint32> &list)
    {
        return std::equal(run.begin(), run.end(), list.cbegin(), list.cend());
    }
    friend bool operator==(const NumberRun &a, const NumberRun &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    QList<qint32> m_storage;
    qsizetype m_first = 0;
    qsizetype m_count = 0;
};

// Group key -> the group's member word numbers in file order. All members
// lie in one array; a key that comes again takes the later group's members.
// The edition data number their groups 0, 1, 2 and so on: such keys index a
// vector, which a look-up reaches in one step (a hash of a hundred thousand
// groups costs a cache miss or two per look-up); any other key goes into a
// hash.
class GroupTable
{
public:
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool contains(qint32 key) const
    {
        return isIndexed(key) ? m_groupByIndex[size_t(key)].count != Span::kNoGroup
                              : m_groupByKey.contains(key);
    }
    QList<qint32> keys() const;
    // The members of the group under the key; none for an unknown key.
    NumberRun value(qint32 key) const;

    // Filling, in file order: a group's members, then its key. Members of a
    // group that never gets its key belong to no group. The keys 0 to
    // groups - 1 are indexed directly.
    void reserveGroups(qsizetype groups);
    void appendMember(qint32 word) { m_members.append(word); }
    void endGroup(qint32 key);
    // Gives back the storage that the filling took but did not use.
    void squeeze();

private:
    struct Span
    {
        static constexpr quint32 kNoGroup = ~0u; // a count no group has
        quint32 first = 0;
        quint32 count = kNoGroup;
    };

    const Span *find(qint32 key) const;
    bool isIndexed(qint32 key) const { return key >= 0 && size_t(key) < m_groupByIndex.size(); }

    std::vector<Span> m_groupByIndex;
    QHash<qint32, Span> m_groupByKey; // the keys outside m_groupByIndex
    qsizetype m_size = 0;
    QList<qint32> m_members;
    quint32 m_groupStart = 0; // where the members of the group being read begin
};

// Indexed by word number: the word's group keys in file order, none for a
// word without groups. A word's keys are keys[offset[w] .. offset[w + 1]).
class WordGroupsTable
{
public:
    qsizetype size() const { return qsizetype(m_offsets.size()) - 1; }
    bool isEmpty() const { return size() == 0; }
    // The keys of word w, which must be below size().
    NumberRun at(qsizetype w) const
    {
        return NumberRun(m_keys, m_offsets[size_t(w)], m_offsets[size_t(w) + 1] - m_offsets[size_t(w)]);
    }
    // The same; none for a word outside the table.
    NumberRun value(qsizetype w) const { return w >= 0 && w < size() ? at(w) : NumberRun(); }
    // Drops the last word (the database then knows more words than the file).
    void removeLast();

    // Filling, in file order: each word's keys, then the end of the word.
    void reserve(qsizetype words, qsizetype keys);
    void appendKey(qint32 key) { m_keys.append(key); }
    void endWord() { m_offsets.push_back(quint32(m_keys.size())); }
    void squeeze();

private:
    QList<qint32> m_keys;
    std::vector<quint32> m_offsets{0};
};

} // namespace DIC
