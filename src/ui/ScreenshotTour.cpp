/*
 * Runs a timed chain of steps on the live window. Each step saves the screen the previous one
 * arranged, sets up the next and schedules it through Tour::next, so the list order matters. The
 * scan step instead waits for the scan's future before continuing. The last step quits the
 * application.
 */
#include "ScreenshotTour.h"

#include "ScanStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <functional>
#include <memory>

namespace ScreenshotTour {

namespace {

struct Tour {
    QPointer<QQuickWindow> window;
    QPointer<ScanStore> store;
    QDir folder;
    QList<std::function<void()>> steps;

    void next(int delayMs)
    {
        // With the window as context, a pending timer is dropped when the window dies, which also
        // frees the tour behind `this`.
        QTimer::singleShot(delayMs, window, [this] {
            if (steps.isEmpty() || !window || !store) {
                QCoreApplication::quit();
                return;
            }
            // The step leaves the list before it runs, so its own call to next() continues with
            // the one after it.
            steps.takeFirst()();
        });
    }

    void grab(const QString& name)
    {
        const QImage image = window->grabWindow();
        if (!image.save(folder.filePath(name + QStringLiteral(".png"))))
            qWarning("screenshot %s could not be saved", qPrintable(name));
    }
};

} // namespace

bool startIfRequested(QQuickWindow* window, ScanStore* store)
{
    const QString dir = qEnvironmentVariable("DUSTORIA_SCREENSHOTS");
    if (dir.isEmpty() || !window || !store)
        return false;
    QDir().mkpath(dir);
    auto tour = std::make_shared<Tour>();
    tour->window = window;
    tour->store = store;
    tour->folder = QDir(dir);
    // Steps capture a plain pointer because the tour stores them: a shared pointer inside would be
    // a cycle that never frees it.
    Tour* t = tour.get();
    // The tour lives as long as the window.
    QObject::connect(window, &QObject::destroyed, [tour] {});
    const int settle = 1200;
    t->steps = {
        [t] {
            t->grab(QStringLiteral("empty"));
            auto* watcher = new QFutureWatcher<void>(t->window);
            // Connected before setFuture, so that even a scan that ends at once is noticed.
            QObject::connect(watcher, &QFutureWatcher<void>::finished, watcher, [t, watcher] {
                watcher->deleteLater();
                t->next(1800);
            });
            watcher->setFuture(t->store->scanAll());
        },
        [t, settle] {
            t->grab(QStringLiteral("dashboard"));
            t->store->setSelectionName(QStringLiteral("User Caches"));
            t->next(settle);
        },
        [t, settle] {
            t->grab(QStringLiteral("category"));
            t->store->setSelectionName(QStringLiteral("permissions"));
            t->next(settle);
        },
        [t, settle] {
            t->grab(QStringLiteral("permissions"));
            // Clean two categories to show the report (with the support prompt: > 5 GiB).
            t->store->selectAllEverywhere(false);
            t->store->selectAll(CleanupCategory::oldDownloads, true);
            t->store->selectAll(CleanupCategory::ollamaModels, true);
            t->store->setSelectionName(QStringLiteral("overview"));
            t->next(settle);
        },
        [t, settle] {
            t->grab(QStringLiteral("selection"));
            t->store->cleanSelected();
            t->next(settle);
        },
        [t] {
            t->grab(QStringLiteral("completion"));
            QCoreApplication::quit();
        },
    };
    t->next(1500);
    return true;
}

} // namespace ScreenshotTour
