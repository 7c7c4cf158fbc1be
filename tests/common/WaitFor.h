#pragma once

#include <QFuture>
#include <QTest>

// Lets the event loop run until `future` has finished; the test fails after 30 s.
template <typename T>
void waitFor(const QFuture<T>& future)
{
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 30000);
}
