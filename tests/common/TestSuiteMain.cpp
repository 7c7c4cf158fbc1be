/*
 * Gathers the test classes that register during static initialisation, then runs the one named by
 * the first argument and returns QTest's result. With no match it prints the registered names to
 * stderr and returns 2.
 */
#include "TestSuite.h"

#include <QtTest>

#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#endif

#include <cstdio>
#include <cstring>
#include <vector>

namespace testsuite {

namespace {

std::vector<Entry>& entries()
{
    // Built on the first add(), which static initialisers in other source files call before
    // main(); a namespace-scope vector might not be constructed by then.
    static std::vector<Entry> all;
    return all;
}

const char* running = "";

} // namespace

bool add(const Entry& entry)
{
    entries().push_back(entry);
    return true;
}

const char* currentClass()
{
    return running;
}

} // namespace testsuite

namespace {

// The application object the lone test's QTEST_MAIN or QTEST_GUILESS_MAIN would have made.
int runWithApplication(const testsuite::Entry& entry, int argc, char** argv)
{
    // Runs before the application object exists, so a class's static initMain() can still set what
    // that object reads at construction.
    entry.initMain();
    std::unique_ptr<QCoreApplication> app;
#if defined(QT_WIDGETS_LIB)
    if (entry.gui)
        app = std::make_unique<QApplication>(argc, argv);
#elif defined(QT_GUI_LIB)
    if (entry.gui)
        app = std::make_unique<QGuiApplication>(argc, argv);
#endif
    if (!app)
        app = std::make_unique<QCoreApplication>(argc, argv);
    app->setAttribute(Qt::AA_Use96Dpi, true);
    // Declared after the application, so it is destroyed first.
    const std::unique_ptr<QObject> test = entry.make();
#ifdef QT_TESTCASE_BUILDDIR
    QTest::setMainSourcePath(entry.sourceFile, QT_TESTCASE_BUILDDIR);
#else
    QTest::setMainSourcePath(entry.sourceFile);
#endif
    return QTest::qExec(test.get(), argc, argv);
}

} // namespace

// usage: <suite> <TestClass> [QTest options]
int main(int argc, char** argv)
{
    const char* wanted = argc > 1 ? argv[1] : nullptr;
    for (const testsuite::Entry& entry : testsuite::entries()) {
        if (wanted && std::strcmp(entry.name, wanted) == 0) {
            testsuite::running = entry.name;
            // The class name leaves the arguments; QTest sees the program and its options.
            argv[1] = argv[0];
            // For example, "suite Foo -v2" reaches QTest as "suite -v2" with a count of 2.
            return runWithApplication(entry, argc - 1, argv + 1);
        }
    }
    std::fprintf(stderr, "usage: %s TestClass [options]\ntest classes:\n", argv[0]);
    for (const testsuite::Entry& entry : testsuite::entries())
        std::fprintf(stderr, "  %s\n", entry.name);
    return 2;
}
