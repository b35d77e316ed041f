#include "ChildTest.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr char kOption[] = "--child-test=";
constexpr char kSuite[] = "ChildTest";

std::map<std::string, std::function<void()>> &Bodies()
{
    static std::map<std::string, std::function<void()>> bodies;
    return bodies;
}

class BodyTest : public ::testing::Test
{
public:
    explicit BodyTest(std::function<void()> body) : m_body(std::move(body)) {}
    void TestBody() override { m_body(); }

private:
    std::function<void()> m_body;
};

} // namespace

namespace ChildTest {

bool Declare(const char *name, std::function<void()> body)
{
    return Bodies().emplace(name, std::move(body)).second;
}

QStringList Arguments(const char *name, const QString &furtherTests)
{
    QString filter =
        QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(kSuite), QString::fromUtf8(name));
    if (!furtherTests.isEmpty())
        filter += QLatin1Char(':') + furtherTests;
    return {QString::fromLatin1(kOption) + QString::fromUtf8(name), filter};
}

bool RegisterRequested(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (!argument.startsWith(kOption))
            continue;
        const std::string name = argument.mid(int(sizeof kOption) - 1).toStdString();
        const auto found = Bodies().find(name);
        if (found == Bodies().end()) {
            std::fprintf(stderr, "No child test is named \"%s\".\n", name.c_str());
            return false;
        }
        ::testing::RegisterTest(kSuite, found->first.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                                [body = found->second]() -> ::testing::Test * { return new BodyTest(body); });
    }
    return true;
}

} // namespace ChildTest
