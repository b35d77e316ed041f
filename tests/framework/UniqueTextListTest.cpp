#include "framework/Text.h"
#include "framework/UniqueTextList.h"

#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

#include <algorithm>

// The list must agree with the framework's equality, which ignores case by
// simple folding: what Equals calls equal is held, what it tells apart is not.
TEST(UniqueTextListTest, TakesATextOnceAsTextEqualsDecides)
{
    const struct
    {
        QString listed;
        QString offered;
    } pairs[] = {
        {QStringLiteral("Haus"), QStringLiteral("HAUS")},
        {QStringLiteral("Ärger"), QStringLiteral("äRGER")},
        {QStringLiteral("ß"), QStringLiteral("\u1E9E")}, // capital sharp s
        {QStringLiteral("straße"), QStringLiteral("STRASSE")},
        {QStringLiteral("Sport / Spiel"), QStringLiteral("sport/spiel")},
        {QStringLiteral("\U00010400x"), QStringLiteral("\U00010428X")}, // a letter beyond 16 bits
        {QString(300, QLatin1Char('A')) + QStringLiteral("\U00010400"), QString(300, QLatin1Char('a')) + QStringLiteral("\U00010428")},
        {QString(300, QLatin1Char('A')) + QLatin1Char('b'), QString(300, QLatin1Char('a')) + QLatin1Char('c')},
        {QString(), QStringLiteral("")},
    };
    for (const auto &pair : pairs) {
        SCOPED_TRACE(pair.listed.toStdString() + " / " + pair.offered.toStdString());
        QStringList list;
        fw::UniqueTextList unique(list);
        EXPECT_TRUE(unique.Append(pair.listed));
        const bool equal = fw::Text::Equals(pair.listed, pair.offered);
        EXPECT_EQ(unique.Append(pair.offered), !equal);
        EXPECT_EQ(list.size(), equal ? 1 : 2);
        EXPECT_EQ(list.front(), pair.listed);
    }
}

// Others append to the list, sort it or empty it between two calls, as the
// local synonym search does while an online answer is read; every such
// change is seen at the next call.
TEST(UniqueTextListTest, SeesWhatOthersDidToTheList)
{
    QStringList list = {QStringLiteral("Bau")};
    fw::UniqueTextList unique(list);
    EXPECT_FALSE(unique.Append(QStringLiteral("BAU")));
    EXPECT_TRUE(unique.Append(QStringLiteral("Villa")));

    list.append(QStringLiteral("Heim"));
    list.append(QStringLiteral("Anbau"));
    std::sort(list.begin(), list.end());
    EXPECT_FALSE(unique.Append(QStringLiteral("heim")));
    EXPECT_FALSE(unique.Append(QStringLiteral("ANBAU")));

    list.clear();
    list.append(QStringLiteral("Haus"));
    EXPECT_TRUE(unique.Append(QStringLiteral("Villa")));
    EXPECT_FALSE(unique.Append(QStringLiteral("haus")));
    EXPECT_EQ(list, QStringList({"Haus", "Villa"}));

    unique.Clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(unique.Append(QStringLiteral("haus")));
}
