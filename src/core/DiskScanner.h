#pragma once

#include "FileSystem.h"
#include "HostAccess.h"
#include "ScanItem.h"

#include <QFuture>
#include <QList>
#include <QThreadPool>

#include <cstdint>
#include <memory>

// Finds and measures the reclaimable items of one category. Scans run on the scanner's own
// workers, at most scansAtOnce at a time, in the order asked for; the caller continues when the
// future resolves. Nothing is kept between scans: every call reads the file system afresh.
// One category's scan: its items, and the folders it could not open (raw paths, in the order
// met), which make the items an incomplete picture.
struct ScanOutcome {
    QList<ScanItem> items;
    QList<QByteArray> unreadable;
};

class DiskScanner {
public:
    // Two: a category's walk ends on its largest trees, which leave cores idle that the next
    // category's listing and walk can use.
    static constexpr int scansAtOnce = 2;

    // `access` refers to services that must outlive the scanner and its scans.
    explicit DiskScanner(const HostAccess& access);
    ~DiskScanner();
    DiskScanner(const DiskScanner&) = delete;
    DiskScanner& operator=(const DiskScanner&) = delete;

    // Items of the category: the children that CategoryRoots::listed() takes, that the safety
    // guard allows, that the category's ScanFilter does not exclude (another category's root, a
    // trash can, a mount point, the program's own folders), that hold nothing the guard
    // protects and that measure at least one byte (any size in the Trash); an entry reached
    // twice (by identity) is listed once. Only what was last modified strictly before the
    // category's quiet period (Catalogue::quietPeriodMs, Old Downloads' `downloadAgeDays` whole
    // 86400-second days) is kept; a folder is judged by its own date. Largest first, stable for
    // equal sizes. Never fails: whatever cannot be read yields no items, and a listed folder
    // that exists but cannot be opened is named in `unreadable`.
    // With `progress`, the scan counts the entries it lists and walks there, and gives up
    // between folders once its `stop` is set (the outcome is then incomplete: not to be used).
    QFuture<ScanOutcome> scan(CleanupCategory category, int downloadAgeDays,
                              std::shared_ptr<host::WalkProgress> progress = {});

    // For a caller that takes the scans of `categories` one by one in order and has come to
    // `next`: starts the ones not started yet (scans holds one future per category started,
    // in order) up to scansAtOnce from `next`, so the cores stay busy while `next` ends.
    void scanAhead(QList<QFuture<ScanOutcome>>& scans, const QList<CleanupCategory>& categories,
                   qsizetype next, int downloadAgeDays,
                   const std::shared_ptr<host::WalkProgress>& progress);

    // The same scan, run on the calling thread; `unreadable`, when given, receives the folders
    // that could not be opened.
    static QList<ScanItem> scanNow(const HostAccess& access, CleanupCategory category,
                                   int downloadAgeDays, QList<QByteArray>* unreadable = nullptr,
                                   host::WalkProgress* progress = nullptr);

private:
    HostAccess m_access;
    QThreadPool m_worker;
};
