// libFuzzer target for the .trashinfo reader: any bytes, read as a home-trash file and as a
// per-device one. What it accepts must be a path that can be restored to.
#include "TrashInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& base : {QByteArray(), QByteArray("/media/usb")}) {
        const std::optional<host::TrashInfo> info = host::parseTrashInfo(bytes, base);
        if (!info)
            continue;
        const QByteArray& path = info->originalPath;
        if (!path.startsWith('/') || path.contains('\0') || !info->deletionDate.isValid())
            std::abort();
        for (const QByteArray& part : path.split('/')) {
            if (part == "." || part == "..")
                std::abort();
        }
    }
    return 0;
}
