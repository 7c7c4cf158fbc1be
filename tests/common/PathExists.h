#pragma once

#include <QByteArray>

#include <sys/stat.h>

// Whether anything (a dangling link included) is at `path`.
inline bool exists(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}
