#pragma once

#include <QObject>
#include <QTest>

#include <memory>

// Test classes that share one executable per layer: a file ends with DUSTORIA_TEST(Class) (or
// DUSTORIA_GUILESS_TEST) where a lone test would end with QTEST_MAIN, and the suite runs the class
// named by its first argument in a process of its own, with the application object QTEST_MAIN
// or QTEST_GUILESS_MAIN would make. One link and one moc step serve the whole layer.
namespace testsuite {

struct Entry {
    const char* name;
    // A QGuiApplication (QApplication where widgets are linked) rather than a QCoreApplication.
    bool gui;
    void (*initMain)();
    std::unique_ptr<QObject> (*make)();
    const char* sourceFile;
};

bool add(const Entry& entry);

// The class this process runs: the argument that starts the same test again in a child.
const char* currentClass();

} // namespace testsuite

#define DUSTORIA_TEST_ENTRY(Class, gui)                                                            \
    namespace {                                                                                    \
    [[maybe_unused]] const bool registered##Class = testsuite::add(                                \
        {#Class, gui, &QTest::Internal::callInitMain<Class>,                                       \
         []() -> std::unique_ptr<QObject> { return std::make_unique<Class>(); }, __FILE__});       \
    }

#define DUSTORIA_TEST(Class) DUSTORIA_TEST_ENTRY(Class, true)
#define DUSTORIA_GUILESS_TEST(Class) DUSTORIA_TEST_ENTRY(Class, false)
