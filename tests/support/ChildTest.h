#pragma once

#include <QStringList>

#include <functional>

// A test body that runs only in child processes which another test starts,
// for instance as several instances of the program at once. It becomes a
// test of Google Test only in such a child, so that a test run neither lists
// nor runs it by itself.
namespace ChildTest {

// Makes the body known under the name; for a namespace-scope constant:
//   const bool kDeclared = ChildTest::Declare("Name", [] { ... });
bool Declare(const char *name, std::function<void()> body);

// The arguments that make this test program run the named body as its only
// test, or together with the tests that the Google Test filter names; the
// child's exit status tells whether all passed.
QStringList Arguments(const char *name, const QString &furtherTests = {});

// For the test program's main, after Google Test has taken its arguments:
// registers the body that the arguments ask for, if any. False when they ask
// for a body that is not known.
bool RegisterRequested(int argc, char **argv);

} // namespace ChildTest
