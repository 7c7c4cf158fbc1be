#pragma once

#include "FileSystem.h"

namespace host {

// POSIX implementation of the file services (Linux, and macOS later).
class LinuxFileSystem final : public FileSystem {
public:
    QByteArray homeDirectory() const override;
    QByteArray userDirectory(UserDirectory which) const override;
    QByteArray personalFolder(PersonalFolder which) const override;
    QList<QByteArray> mountPoints() const override;
    QByteArray realPath(const QByteArray& path) const override;
    std::optional<FileStatus> fileStatus(const QByteArray& path, bool followLinks) const override;
    QByteArray standardize(const QByteArray& path) const override;
    FileKind kind(const QByteArray& path, bool followLinks) const override;
    bool list(const QByteArray& dir, std::vector<QByteArray>& children) const override;
    std::int64_t treeSize(const QByteArray& path) const override;
    std::vector<std::int64_t> treeSizes(const std::vector<QByteArray>& paths) const override;
    std::vector<TreeMeasure> measureTrees(const std::vector<QByteArray>& paths,
                                          const WalkRules& rules) const override;
    std::optional<std::int64_t> modificationTimeMs(const QByteArray& path) const override;
    bool canOpenForReading(const QByteArray& path) const override;
    std::optional<DiskSpace> diskSpace(const QByteArray& path) const override;

    // The mount points listed in the text of a mountinfo file (/proc/self/mountinfo), with
    // their octal escapes (\040 for a space, ...) decoded.
    static QList<QByteArray> parseMountInfo(const QByteArray& text);
};

} // namespace host
