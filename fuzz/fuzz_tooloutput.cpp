// What docker, Homebrew and Flatpak print, as the program reads it: the bytes a command writes
// are collected within the output bound (head and tail, lenient UTF-8), then the report readers
// look for the reclaimable-space line, docker's size table and Flatpak's listings.
#include "DeveloperTool.h"
#include "OutputCapture.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void read(const QString& text)
{
    for (DeveloperTool tool : DeveloperTools::allCases()) {
        const std::optional<QString> line = DeveloperTools::parseReclaimable(tool, text);
        if (!line)
            continue;
        check(!line->contains(QLatin1Char('\n')));
        (void)DeveloperTools::estimateText(*line);
    }
    // What Flatpak's listings leave unused is some of the user installation's runtimes, each
    // counted once, adding up to the total.
    if (const std::optional<DeveloperTools::FlatpakUnused> unused =
            DeveloperTools::unusedFlatpakRefs(text)) {
        double sum = 0;
        for (const DeveloperTools::FlatpakRef& ref : unused->refs) {
            check(text.contains(ref.ref + QLatin1Char('\t')) && ref.bytes >= 0);
            sum += ref.bytes;
        }
        check(sum == unused->bytes);
    }
    ShellResult result;
    result.stdout = text;
    result.stderr = text.left(64);
    for (DeveloperTool tool : DeveloperTools::automated()) {
        const DeveloperTools::ToolReport report = DeveloperTools::readReport(tool, result);
        check(report.removable.isEmpty() || report.reclaimable.has_value());
    }
    (void)DeveloperTools::transcript(DeveloperTools::checkCommand(DeveloperTool::docker), result);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first byte picks a small bound and a chunk size, so that inputs of a few kilobytes
    // reach the head-and-tail path and chunks split characters and lines anywhere.
    if (bytes.isEmpty())
        return 0;
    const qsizetype limit = 2 + uchar(bytes[0]) % 64;
    const qsizetype chunk = 1 + uchar(bytes[0]) / 16;
    const QByteArrayView output = bytes.sliced(1);

    OutputCapture whole(qsizetype(1) << 30);
    OutputCapture bounded(limit);
    for (qsizetype at = 0; at < output.size(); at += chunk) {
        const QByteArrayView piece = output.sliced(at, std::min(chunk, output.size() - at));
        whole.append(piece);
        bounded.append(piece);
    }
    check(whole.totalBytes() == output.size() && bounded.totalBytes() == output.size());
    const QString all = whole.text();
    const QString kept = bounded.text();
    // Within the bound nothing is left out; past it, the head and tail plus one line.
    if (output.size() <= limit)
        check(kept == all);
    else
        check(kept.size() <= limit + 64);
    read(all);
    read(kept);
    // Docker sizes as the table reader meets them.
    const QString word = all.left(32).trimmed();
    if (const std::optional<double> size = DeveloperTools::parseDockerSize(word))
        (void)DeveloperTools::dockerSize(*size);
    return 0;
}
