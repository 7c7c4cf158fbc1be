/*
 * Prints the monotonic time of a window's first swapped frame, once, and on request ends the
 * program afterwards.
 */
#include "FirstFrameProbe.h"

#include <QCoreApplication>
#include <QQuickWindow>

#include <cstdio>
#include <ctime>
#include <memory>

void probeFirstFrame(QQuickWindow* window)
{
    if (!window || !qEnvironmentVariableIsSet("DUSTORIA_FIRST_FRAME"))
        return;
    const bool quit = qgetenv("DUSTORIA_FIRST_FRAME") == "quit";
    // The lambda needs the handle to disconnect itself, but connect returns it only after the
    // lambda is made, so both share it.
    auto connection = std::make_shared<QMetaObject::Connection>();
    // Emitted on the render thread when the render loop is threaded: read the clock right there.
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [connection, quit] {
            if (!*connection)
                return;
            QObject::disconnect(*connection);
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::fprintf(stderr, "first frame: %lld\n",
                         static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stderr);
            // This may run on the render thread; queuing makes quit run on the application
            // object's thread.
            if (quit)
                QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                          Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}
