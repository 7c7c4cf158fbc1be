#pragma once

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <type_traits>
#include <utility>

// Futures handed back to an object's thread, and awaited on the command line.
//
// Not QFuture::then(context, ...): in Qt 6.4 it keeps the context in a QPointer that it reads
// on the thread that finishes the future, while the context may be being destroyed on its own
// thread (a data race, and an assertion in a debug Qt). A QFutureWatcher owned by the context
// lives on the context's thread and is destroyed with it, continuation and all.
namespace futures {

// Called on `context`'s thread: calls `onFinished` there once `future` has finished, never
// after `context` is destroyed, and always from the event loop (not from within this call, even for
// a finished future). A callable that takes the QFuture gets it whatever the outcome; otherwise, as
// with then(), nothing is called for a cancelled future, and the callable gets the result (nothing
// for QFuture<void>). The object returned is the pending continuation: deleting it drops the call.
template <typename T, typename F>
QObject* then(QObject* context, const QFuture<T>& future, F onFinished)
{
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, onFinished = std::move(onFinished)]() mutable {
                         watcher->deleteLater();
                         const QFuture<T> done = watcher->future();
                         if constexpr (std::is_invocable_v<F&, const QFuture<T>&>) {
                             onFinished(done);
                         } else if (!done.isCanceled()) {
                             if constexpr (std::is_void_v<T>)
                                 onFinished();
                             else
                                 onFinished(done.result());
                         }
                     });
    watcher->setFuture(future);
    return watcher;
}

// Runs an event loop until `future` has finished, so that what the work hands back to this
// thread meanwhile (continuations, progress) is delivered. For command-line runs, which wait
// for their work.
template <typename T> void await(const QFuture<T>& future)
{
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!watcher.isFinished())
        loop.exec();
}

} // namespace futures
