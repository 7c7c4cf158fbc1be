/*
 * Checks how the output of developer tools becomes estimates, lists of removable items and
 * transcripts, and which commands and prompts belong to each tool. The parsing is tested in
 * layers: single sizes and pin patterns, the whole Flatpak listing, and readReport, which combines
 * the parsed text with the exit status. The later slots hold the catalogue's properties together,
 * so that a tool's commands, notes, probing and confirmation agree with one another. The input is
 * text kept here or in ToolOutputs.h, which lets each edge case be written out as a row.
 */
#include "DeveloperTool.h"
#include "TestSuite.h"
#include "ToolOutputs.h"

#include <QtTest>

#include <algorithm>
#include <optional>

using namespace DeveloperTools;

// The optional types let a row state that there is no result, which differs from an empty string
// or a size of zero.
Q_DECLARE_METATYPE(DeveloperTool)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

using toolOutput::brewCleanup;
using toolOutput::brewDryRun;
using toolOutput::dockerDf;
using toolOutput::dockerDfSpaced;

// What the Flatpak check prints: the user installation's runtimes (ref, the runtime each names,
// empty for an extension, installed size), every installation's applications with their
// runtime, then the user installation's pins, as flatpak writes them to a pipe (tab-separated,
// no header).
const char flatpakListing[] =
    "org.freedesktop.Platform.GL.default/x86_64/22.08\t\t411.2 MB\n"
    "org.freedesktop.Platform.GL.default/x86_64/23.08\t\t450.9 MB\n"
    "org.freedesktop.Platform.Locale/x86_64/22.08\t\t17.1 kB\n"
    "org.freedesktop.Platform.Locale/x86_64/23.08\t\t17.1 kB\n"
    "org.freedesktop.Platform.openh264/x86_64/2.2.0\t\t971.4 kB\n"
    "org.freedesktop.Platform/x86_64/22.08\torg.freedesktop.Platform/x86_64/22.08\t203.7 MB\n"
    "org.freedesktop.Platform/x86_64/23.08\torg.freedesktop.Platform/x86_64/23.08\t210.5 MB\n"
    "org.freedesktop.Sdk/x86_64/23.08\torg.freedesktop.Sdk/x86_64/23.08\t694.3 MB\n"
    "org.gnome.Platform.Locale/x86_64/44\t\t17.1 kB\n"
    "org.gnome.Platform/x86_64/44\torg.gnome.Platform/x86_64/44\t372.9 MB\n"
    "org.gnome.Platform/x86_64/45\torg.gnome.Platform/x86_64/45\t386.2 MB\n"
    "org.gtk.Gtk3theme.Adwaita-dark/x86_64/3.22\t\t122.9 kB\n"
    "com.github.tchx84.Flatseal\torg.gnome.Platform/x86_64/45\n"
    "org.mozilla.firefox\torg.freedesktop.Platform/x86_64/23.08\n"
    "org.videolan.VLC\torg.kde.Platform/x86_64/5.15-23.08\n"
    "  runtime/org.freedesktop.Sdk/x86_64/23.08\n";

} // namespace

// A column's name and type must agree with the QFETCH in the partner slot, and the values of a row
// must follow the order of the addColumn calls; QtTest treats a mismatch as a fatal error.
class TestDeveloperTool : public QObject {
    Q_OBJECT

private slots:
    void parseReclaimable_data()
    {
        QTest::addColumn<DeveloperTool>("tool");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("line");
        const std::optional<QString> none;
        // The column holds std::optional<QString>, so a plain string literal would be stored as a
        // QString and not fit; this wraps it first.
        auto some = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };

        QTest::newRow("docker: system df table summed")
            << DeveloperTool::docker << QString(dockerDf)
            << some("Total reclaimable space: 13.44GB");
        QTest::newRow("docker: older table with spaced units")
            << DeveloperTool::docker << QString(dockerDfSpaced)
            << some("Total reclaimable space: 11.63MB");
        // The table alone would give 13.44GB, as in the first row; the tool's own total is
        // returned unchanged and nothing is summed.
        QTest::newRow("docker: a total line wins over the table")
            << DeveloperTool::docker << QString(dockerDf) + "Total reclaimable space: 1.5GB\n"
            << some("Total reclaimable space: 1.5GB");
        // Matching ignores case, but the line comes back in its own capitals with just the outer
        // whitespace removed.
        QTest::newRow("docker: any capitalisation, spaces and tabs trimmed")
            << DeveloperTool::docker << "Deleted images:\n \t TOTAL RECLAIMABLE space: 3GB\t \n"
            << some("TOTAL RECLAIMABLE space: 3GB");
        QTest::newRow("docker: first of several total lines")
            << DeveloperTool::docker << "total reclaimable: 1GB\ntotal reclaimable: 2GB\n"
            << some("total reclaimable: 1GB");
        QTest::newRow("docker: prune report has no estimate")
            << DeveloperTool::docker << "Deleted Containers:\n4f1c\n\nTotal freed space: 0B\n"
            << none;
        // The first row adds 2GB, its "(100%)" being ignored. The warning closes the table, so the
        // 5GB row after it is not added to make 7GB.
        QTest::newRow("docker: table rows end at the first foreign line")
            << DeveloperTool::docker
            << "TYPE  TOTAL  ACTIVE  SIZE  RECLAIMABLE\nImages  1  0  2GB  2GB (100%)\n"
               "WARNING: something\nImages  1  0  5GB  5GB\n"
            << some("Total reclaimable space: 2GB");
        // A table without rows gives no estimate at all, which is not the same as an estimate of
        // zero.
        QTest::newRow("docker: header without rows")
            << DeveloperTool::docker << "TYPE TOTAL ACTIVE SIZE RECLAIMABLE\n"
            << none;
        QTest::newRow("docker: unreadable size") << DeveloperTool::docker
                                                 << "TYPE TOTAL ACTIVE SIZE RECLAIMABLE\n"
                                                    "Images 1 0 2GB lots\n"
                                                 << none;
        QTest::newRow("docker: error output")
            << DeveloperTool::docker << "Cannot connect to the Docker daemon\n"
            << none;
        QTest::newRow("homebrew: dry-run closing line")
            << DeveloperTool::homebrew << QString(brewDryRun)
            << some("==> This operation would free approximately 52.2MB of disk space.");
        // Here the last matching line wins, unlike Docker's total lines, where the first one does.
        QTest::newRow("homebrew: last of several removed lines, trimmed")
            << DeveloperTool::homebrew << QString(brewCleanup)
            << some("Removed 2 old versions (31.5MB)");
        // The search passes over the unrelated closing line and stops at the "would free" line,
        // before it reaches the "Removed" one.
        QTest::newRow("homebrew: later would free beats earlier removed")
            << DeveloperTool::homebrew << "Removed 1 file\nWould free 3MB\nnothing else\n"
            << some("Would free 3MB");
        QTest::newRow("homebrew: nothing to clean") << DeveloperTool::homebrew << "" << none;
        QTest::newRow("homebrew: docker's total line is not brew's")
            << DeveloperTool::homebrew << "Total reclaimable space: 1GB\n"
            << none;
        // The four unused refs add up to 203.7 MB + 372.9 MB + 2 x 17.1 kB = 576.63 MB, written as
        // 577 MB in three significant digits.
        QTest::newRow("flatpak: the unused runtimes' total, an estimate")
            << DeveloperTool::flatpak << QString(flatpakListing)
            << some("Total reclaimable space: about 577 MB (4 unused)");
        // A listing that was read and holds nothing unused still gives a line; an empty result is
        // kept for text that cannot be read as a listing.
        QTest::newRow("flatpak: nothing unused")
            << DeveloperTool::flatpak
            << "org.gnome.Platform/x86_64/45\torg.gnome.Platform/x86_64/45\t386.2 MB\n"
               "org.gnome.Calculator\torg.gnome.Platform/x86_64/45\n"
            << some("Total reclaimable space: nothing unused");
        QTest::newRow("flatpak: docker's total line is not flatpak's")
            << DeveloperTool::flatpak << "Total reclaimable space: 1GB\n"
            << none;
        // The text would match for Homebrew, so it is the tool, not the wording, that decides this
        // result.
        QTest::newRow("npkill never parses") << DeveloperTool::npkill << "removed 3GB\n" << none;
        QTest::newRow("cargo-sweep never parses")
            << DeveloperTool::cargoSweep << "total reclaimable 1GB\n"
            << none;
    }
    void parseReclaimable()
    {
        QFETCH(DeveloperTool, tool);
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, line);
        QCOMPARE(DeveloperTools::parseReclaimable(tool, text), line);
    }

    // Which of the user installation's runtimes the check counts as unused, from listings as
    // flatpak prints them; none at all when a line cannot be read, since a misread application
    // could hide a runtime it uses.
    void unusedFlatpakRefs_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QStringList>("unused");
        // The column is a double, so rows write 0.0 rather than 0. In rows marked unreadable the
        // last two columns are placeholders that the test does not compare.
        QTest::addColumn<double>("bytes");
        // The three tab-separated fields are the ref, the runtime it names and the installed size.
        // A platform names itself in the second field.
        const QString platform44 = "org.gnome.Platform/x86_64/44\torg.gnome.Platform/x86_64/44\t"
                                   "372.9 MB\n";
        // The second field is empty, as for an extension. What ties this ref to its platform is
        // the id without ".Locale", together with the same architecture and branch.
        const QString locale44 = "org.gnome.Platform.Locale/x86_64/44\t\t17.1 kB\n";

        // The 23.08 platform is held by Firefox and the 45 platform by Flatseal, while the pin in
        // the last line holds the Sdk. VLC names a runtime that is not among the user's own, so it
        // holds nothing here.
        QTest::newRow("unused platforms with their locales; extensions and pinned kept")
            << QString(flatpakListing) << true
            << QStringList{"org.freedesktop.Platform.Locale/x86_64/22.08",
                           "org.freedesktop.Platform/x86_64/22.08",
                           "org.gnome.Platform.Locale/x86_64/44", "org.gnome.Platform/x86_64/44"}
            << 17.1e3 + 203.7e6 + 17.1e3 + 372.9e6;
        QTest::newRow("no user runtimes, no applications") << "" << true << QStringList() << 0.0;
        // The expected order is that of the listing; sorting would put the Locale first, because
        // '.' comes before '/'.
        QTest::newRow("no applications: every platform is unused")
            << platform44 + locale44 << true
            << QStringList{"org.gnome.Platform/x86_64/44", "org.gnome.Platform.Locale/x86_64/44"}
            << 372.9e6 + 17.1e3;
        QTest::newRow("an application of any installation keeps its runtime and locale")
            << platform44 + locale44 + "org.gnome.Maps\torg.gnome.Platform/x86_64/44\n"
            << true << QStringList() << 0.0;
        // An application holds a runtime by the whole ref. The id and architecture agree here, but
        // 45 is not 44, so the platform remains unused.
        QTest::newRow("another branch of the runtime does not keep it")
            << platform44 + "org.gnome.Maps\torg.gnome.Platform/x86_64/45\n"
            << true << QStringList{"org.gnome.Platform/x86_64/44"} << 372.9e6;
        QTest::newRow("another architecture does not keep it")
            << platform44 + "org.gnome.Maps\torg.gnome.Platform/aarch64/44\n"
            << true << QStringList{"org.gnome.Platform/x86_64/44"} << 372.9e6;
        // A single field without leading spaces is still a readable application line; it simply
        // holds no runtime.
        QTest::newRow("an application without a runtime keeps nothing")
            << platform44 + "org.example.Odd\n"
            << true << QStringList{"org.gnome.Platform/x86_64/44"} << 372.9e6;
        // The two leading spaces mark a pin. Without them the same text would be read as an
        // application that names no runtime, and the platform would count as unused.
        QTest::newRow("pinned by id keeps the runtime and its locale")
            << platform44 + locale44 + "  org.gnome.Platform\n"
            << true << QStringList() << 0.0;
        QTest::newRow("a pin of another branch keeps nothing")
            << platform44 + "  runtime/org.gnome.Platform/x86_64/45\n"
            << true << QStringList{"org.gnome.Platform/x86_64/44"} << 372.9e6;
        QTest::newRow("an extension is kept: what it serves is not listed")
            << "org.freedesktop.Platform.GL.default/x86_64/22.08\t\t411.2 MB\n"
               "org.gtk.Gtk3theme.Adwaita-dark/x86_64/3.22\t\t122.9 kB\n"
            << true << QStringList() << 0.0;
        // The locale follows its platform's fate, so when the platform is absent there is nothing
        // to decide by and it is kept.
        QTest::newRow("a locale whose runtime is not listed is kept")
            << locale44 << true << QStringList() << 0.0;
        // A repeated line must not double the total: the result is 372.9 MB, not 745.8 MB.
        QTest::newRow("each ref counted once")
            << platform44 + platform44 << true << QStringList{"org.gnome.Platform/x86_64/44"}
            << 372.9e6;
        // A no-break space, or a '?' in its place, separates number and unit like an ordinary
        // space. The sum is 1 + 999 + 1,500,000,000 + 2,000 = 1,500,003,000 bytes.
        QTest::newRow("sizes in bytes, with a no-break space or a stand-in")
            << "a.B/x86_64/1\ta.B/x86_64/1\t1 byte\n"
               "c.D/x86_64/1\tc.D/x86_64/1\t999 bytes\n"
               "e.F/x86_64/1\te.F/x86_64/1\t1.5\u00a0GB\n"
               "g.H/x86_64/1\tg.H/x86_64/1\t2?kB\n"
            << true << QStringList{"a.B/x86_64/1", "c.D/x86_64/1", "e.F/x86_64/1", "g.H/x86_64/1"}
            << 1.0 + 999.0 + 1.5e9 + 2e3;
        // chopped(1) takes off the final newline so that "\r\n" can replace it. The carriage
        // return then ends the size field and must be stripped before the unit is compared.
        QTest::newRow("blank lines and carriage returns")
            << "\n" + platform44.chopped(1) + "\r\n\n"
            << true << QStringList{"org.gnome.Platform/x86_64/44"} << 372.9e6;

        // From here on each row has at least one line that cannot be read, and that one line is
        // enough to reject the whole listing, even when a valid platform comes before it.
        const QStringList none;
        QTest::newRow("an error message") << "error: No such option --columns\n"
                                          << false << none << 0.0;
        // Columns padded with spaces hold no tabs, so neither the header nor the row splits into
        // fields.
        QTest::newRow("a table with a header, as on a terminal")
            << "Ref                           Runtime   Installed size\n"
               "org.gnome.Platform/x86_64/44            372.9 MB\n"
            << false << none << 0.0;
        QTest::newRow("an unreadable size") << "a.B/x86_64/1\ta.B/x86_64/1\tlots\n"
                                            << false << none << 0.0;
        QTest::newRow("binary units are not flatpak's") << "a.B/x86_64/1\ta.B/x86_64/1\t1.5 GiB\n"
                                                        << false << none << 0.0;
        // The tab makes this an application line, but "GNOME 44" lacks the id/arch/branch form, so
        // it cannot be known which runtime is in use.
        QTest::newRow("an application's runtime that is not a ref")
            << platform44 + "org.gnome.Maps\tGNOME 44\n"
            << false << none << 0.0;
        QTest::newRow("a pin that is two words") << platform44 + "  org.gnome Platform\n"
                                                 << false << none << 0.0;
        QTest::newRow("too many columns") << "a.B/x86_64/1\ta.B/x86_64/1\t1 kB\tflathub\n"
                                          << false << none << 0.0;
        // U+FFFD is what decoding puts in place of invalid UTF-8, so its presence shows that the
        // original name was lost.
        QTest::newRow("bytes that are not UTF-8 in an application line")
            << platform44 + "org.gnome.Ma\ufffd\ufffds\torg.gnome.Platform/x86_64/44\n"
            << false << none << 0.0;
    }
    void unusedFlatpakRefs()
    {
        QFETCH(QString, listing);
        QFETCH(bool, readable);
        QFETCH(QStringList, unused);
        QFETCH(double, bytes);
        const std::optional<FlatpakUnused> found = DeveloperTools::unusedFlatpakRefs(listing);
        QCOMPARE(found.has_value(), readable);
        // has_value() has just been compared, so an empty result is the expected one here; going
        // on would dereference an empty optional.
        if (!found)
            return;
        QStringList refs;
        for (const FlatpakRef& ref : found->refs)
            refs << ref.ref;
        QCOMPARE(refs, unused);
        // QCOMPARE allows doubles a small relative difference, so the order in which the sizes are
        // added does not matter.
        QCOMPARE(found->bytes, bytes);
    }

    void flatpakPins_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<bool>("matches");
        const QString sdk = "org.gnome.Sdk/x86_64/45";
        QTest::newRow("id") << "org.gnome.Sdk" << sdk << true;
        // The leading "runtime/" names the kind of ref and is taken off before the id,
        // architecture and branch are compared.
        QTest::newRow("full ref, as flatpak pins what was installed on purpose")
            << "runtime/org.gnome.Sdk/x86_64/45" << sdk << true;
        QTest::newRow("full ref of another branch")
            << "runtime/org.gnome.Sdk/x86_64/44" << sdk << false;
        QTest::newRow("star within the id") << "runtime/org.gnome.*" << sdk << true;
        // A star stands for any run of characters within the id. Without one the id must match
        // whole, so "org.gnome" a little further down does not match.
        QTest::newRow("star matches the rest of a part") << "org.gnome.S*" << sdk << true;
        QTest::newRow("star in the middle") << "org.*.Sdk" << sdk << true;
        QTest::newRow("no star: the id whole") << "org.gnome" << sdk << false;
        QTest::newRow("a longer id") << "org.gnome.Sdk.Docs" << sdk << false;
        QTest::newRow("the locale is another id") << "org.gnome.Sdk"
                                                  << "org.gnome.Sdk.Locale/x86_64/45" << false;
        // Splitting at the slashes leaves an empty middle part, which accepts any architecture,
        // while the branch is still compared. Parts missing at the end accept anything too, as in
        // the id-only row.
        QTest::newRow("empty arch, branch given") << "org.gnome.Sdk//45" << sdk << true;
        QTest::newRow("empty arch, other branch") << "org.gnome.Sdk//44" << sdk << false;
        QTest::newRow("other arch") << "org.gnome.Sdk/aarch64" << sdk << false;
        QTest::newRow("an application pattern never pins a runtime")
            << "app/org.gnome.Sdk" << sdk << false;
        // If the pattern is turned into a regular expression its dots have to be escaped, or this
        // foreign id would match and wrongly count as pinned.
        QTest::newRow("dots are not wildcards") << "org.gnome.Sdk"
                                                << "orgXgnomeXSdk/x86_64/45" << false;
        // Without a kind in front there can be at most three parts; a fourth makes the pattern
        // match nothing rather than being ignored.
        QTest::newRow("too many parts") << "org.gnome.Sdk/x86_64/45/extra" << sdk << false;
        QTest::newRow("empty") << "" << sdk << false;
    }
    void flatpakPins()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, ref);
        QFETCH(bool, matches);
        QCOMPARE(flatpakPatternMatches(pattern, ref), matches);
    }

    // Flatpak's estimate needs every listing read: a check that failed part-way gives none, and
    // what would be removed is listed with its size. Docker and Homebrew keep their estimate
    // from whatever the tool printed.
    void reports_data()
    {
        QTest::addColumn<DeveloperTool>("tool");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<QString>>("reclaimable");
        QTest::addColumn<QStringList>("removable");
        QTest::newRow("flatpak check")
            << DeveloperTool::flatpak << QString(flatpakListing) << 0
            << std::optional<QString>("Total reclaimable space: about 577 MB (4 unused)")
            << QStringList{"org.freedesktop.Platform.Locale/x86_64/22.08 (17.1 kB)",
                           "org.freedesktop.Platform/x86_64/22.08 (204 MB)",
                           "org.gnome.Platform.Locale/x86_64/44 (17.1 kB)",
                           "org.gnome.Platform/x86_64/44 (373 MB)"};
        // The text is readable and 44 looks unused, but the applications may not have been listed
        // yet. Status 1 therefore discards both the estimate and the list.
        QTest::newRow("flatpak check that failed after the runtimes were listed")
            << DeveloperTool::flatpak
            << "org.gnome.Platform/x86_64/44\torg.gnome.Platform/x86_64/44\t372.9 MB\n"
            << 1 << std::optional<QString>() << QStringList();
        // The opposite case: the status is 0, yet the text is not a listing, so a successful exit
        // alone does not produce an estimate.
        QTest::newRow("flatpak listing that cannot be read")
            << DeveloperTool::flatpak << "Segmentation fault\n"
            << 0 << std::optional<QString>() << QStringList();
        // The size comes to about 1e38 bytes, while a qint64 ends near 9.22e18, and converting
        // such a double to it would be undefined. The shown amount stops at 9 EB in the estimate
        // and in the list.
        QTest::newRow("a size past any disk is shown bounded")
            << DeveloperTool::flatpak << "a.B/x86_64/1\ta.B/x86_64/1\t99999999999999999999 EB\n"
            << 0 << std::optional<QString>("Total reclaimable space: about 9 EB (1 unused)")
            << QStringList{"a.B/x86_64/1 (9 EB)"};
        QTest::newRow("homebrew keeps its estimate from a failed check")
            << DeveloperTool::homebrew << "Would free 3MB\n"
            << 1 << std::optional<QString>("Would free 3MB") << QStringList();
    }
    void reports()
    {
        QFETCH(DeveloperTool, tool);
        QFETCH(QString, out);
        QFETCH(int, status);
        QFETCH(std::optional<QString>, reclaimable);
        QFETCH(QStringList, removable);
        // The initialiser gives standard output, standard error and the exit status in that order;
        // standard error is left empty in all these rows.
        const ToolReport report = readReport(tool, ShellResult{out, QString(), status});
        QCOMPARE(report.reclaimable, reclaimable);
        QCOMPARE(report.removable, removable);
        // The condition reads as "if the tool is Flatpak, the text starts with about". Rows
        // without an estimate are skipped, since there is no value to dereference.
        if (reclaimable)
            QVERIFY(estimateText(*reclaimable).startsWith(QStringLiteral("about ")) ||
                    tool != DeveloperTool::flatpak);
    }

    void flatpakSizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("bytes");
        QTest::newRow("one byte") << "1 byte" << std::optional<double>(1);
        QTest::newRow("bytes") << "512 bytes" << std::optional<double>(512);
        QTest::newRow("kilobytes are decimal") << "17.1 kB" << std::optional<double>(17100);
        QTest::newRow("gigabytes") << "1.2 GB" << std::optional<double>(1.2e9);
        QTest::newRow("terabytes") << "2.0 TB" << std::optional<double>(2e12);
        QTest::newRow("narrow no-break space") << "3.5\u202fMB" << std::optional<double>(3.5e6);
        // Case matters in this parser, whereas the Docker parser below accepts "KB" and reads it
        // as kB.
        QTest::newRow("upper-case KB is not GLib's") << "1.0 KB" << std::optional<double>();
        QTest::newRow("a comma decimal, from a locale the check does not use")
            << "1,2 GB" << std::optional<double>();
        QTest::newRow("no number") << "GB" << std::optional<double>();
        QTest::newRow("negative") << "-1.0 GB" << std::optional<double>();
        // Exactly one separator may stand between number and unit, the same rule as for Docker's
        // spaced form.
        QTest::newRow("two spaces") << "1.0  GB" << std::optional<double>();
    }
    void flatpakSizes()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, bytes);
        QCOMPARE(parseFlatpakSize(text), bytes);
    }

    void dockerSizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("bytes");
        // What dockerSize writes for the parsed value. It equals the input where that is already
        // in the usual form, and otherwise shows the normal one, as in "11.63 MB" becoming
        // "11.63MB".
        QTest::addColumn<QString>("written");
        QTest::newRow("zero") << "0B" << 0.0 << "0B";
        QTest::newRow("bytes") << "212B" << 212.0 << "212B";
        QTest::newRow("kilobytes are decimal, lower-case k") << "36.37kB" << 36370.0 << "36.37kB";
        QTest::newRow("four significant digits") << "9.127GB" << 9.127e9 << "9.127GB";
        QTest::newRow("trailing zeros dropped") << "1.5MB" << 1.5e6 << "1.5MB";
        QTest::newRow("terabytes") << "1.2TB" << 1.2e12 << "1.2TB";
        QTest::newRow("spaced, older releases") << "11.63 MB" << 11.63e6 << "11.63MB";
        QTest::newRow("upper-case KB read as kB") << "796KB" << 796e3 << "796kB";
    }
    void dockerSizes()
    {
        QFETCH(QString, text);
        QFETCH(double, bytes);
        QFETCH(QString, written);
        const std::optional<double> parsed = parseDockerSize(text);
        // Parsing has to succeed before the value is dereferenced; QVERIFY leaves the function
        // when it does not.
        QVERIFY(parsed);
        QCOMPARE(*parsed, bytes);
        QCOMPARE(dockerSize(bytes), written);
    }

    void dockerSizeWriting_data()
    {
        QTest::addColumn<double>("bytes");
        QTest::addColumn<QString>("written");
        QTest::newRow("just under a kilobyte") << 999.0 << "999B";
        QTest::newRow("exactly a kilobyte") << 1000.0 << "1kB";
        // 123456789 / 10^6 is 123.456789, which four significant digits make 123.5.
        QTest::newRow("rounds to four digits") << 123456789.0 << "123.5MB";
        // The unit is chosen before rounding: 999999 is below a megabyte, so it becomes 999.999 kB
        // and then 1000kB, not 1MB.
        QTest::newRow("rounding up to 1000 stays in the unit") << 999999.0 << "1000kB";
        // There is no unit to move up to after YB (10^24), so the number itself grows: 2.5e27 /
        // 10^24 = 2500.
        QTest::newRow("beyond the largest unit") << 2.5e27 << "2500YB";
    }
    void dockerSizeWriting()
    {
        QFETCH(double, bytes);
        QFETCH(QString, written);
        QCOMPARE(dockerSize(bytes), written);
    }

    // Each of these must give an empty optional rather than zero, because "0B" is a valid size of
    // its own.
    void unreadableDockerSizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("no unit") << "12";
        QTest::newRow("binary unit") << "1.5GiB";
        QTest::newRow("negative") << "-1GB";
        QTest::newRow("percentage") << "(55%)";
        QTest::newRow("two spaces") << "1  GB";
    }
    void unreadableDockerSizes()
    {
        QFETCH(QString, text);
        QCOMPARE(parseDockerSize(text), std::nullopt);
    }

    void transcripts_data()
    {
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("transcript");
        QTest::newRow("stdout only") << "a\nb\n"
                                     << ""
                                     << "$ brew cleanup -n\n\na\nb\n";
        // With no standard output the two newlines after the command meet the two before the
        // [stderr] heading, which makes four in a row.
        QTest::newRow("stderr only") << ""
                                     << "boom\n"
                                     << "$ brew cleanup -n\n\n\n[stderr]\nboom\n";
        QTest::newRow("both") << "a\n"
                              << "b\n"
                              << "$ brew cleanup -n\n\na\n\n[stderr]\nb\n";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "$ brew cleanup -n\n\n";
    }
    void transcripts()
    {
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, transcript);
        // The exit status of 1 leaves no trace in the expected text, so a failed command can be
        // told only by what it printed.
        QCOMPARE(DeveloperTools::transcript(QStringLiteral("brew cleanup -n"), {out, err, 1}),
                 transcript);
        // While the command runs the text ends after one newline; the blank line that follows it
        // belongs to the finished transcript.
        QCOMPARE(runningTranscript(QStringLiteral("brew cleanup -n")),
                 QStringLiteral("$ brew cleanup -n\n"));
    }

    // The commands are fixed; only the two automated tools have any, only the others a
    // command line to copy; the status texts end in one ellipsis character.
    void catalogue()
    {
        // isAutomated decides five properties together. A new automated tool needs a check
        // command, a clean command, a probe name and a caution, and any other tool needs a manual
        // command with those four left empty.
        for (DeveloperTool tool : allCases()) {
            // The raw value has to lead back to the same tool, so two tools cannot share one.
            QCOMPARE(fromRawValue(rawValue(tool)), tool);
            const bool automated = isAutomated(tool);
            QCOMPARE(!checkCommand(tool).isEmpty(), automated);
            QCOMPARE(!cleanCommand(tool).isEmpty(), automated);
            QCOMPARE(!probeName(tool).isEmpty(), automated);
            QCOMPARE(!caution(tool).isEmpty(), automated);
            QCOMPARE(manualCommand(tool).isEmpty(), automated);
        }
        // Raw values are compared with case, so the capitalised form finds no tool.
        QCOMPARE(fromRawValue(QStringLiteral("Docker")), std::nullopt);
        QCOMPARE(cleanCommand(DeveloperTool::docker),
                 QStringLiteral("docker system prune -a --volumes -f"));
        QCOMPARE(cleanCommand(DeveloperTool::homebrew), QStringLiteral("brew cleanup -s"));
        QCOMPARE(displayName(ToolStatus::checking), QString::fromUtf8("Checking\u2026"));
        QCOMPARE(displayName(ToolStatus::running), QString::fromUtf8("Running\u2026"));
        // A default-constructed state is unknown with every other field empty, so a tool not yet
        // probed shows no stale report.
        QCOMPARE(ToolState(), (ToolState{ToolStatus::unknown, {}, std::nullopt, std::nullopt, {}}));
    }

    // The system's own tools are offered only where their program is; Flatpak's check only
    // lists (its uninstall has no dry run) and its cleanup stays in the user installation.
    void systemTools_data()
    {
        QTest::addColumn<DeveloperTool>("tool");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("command");
        // An empty program means that the tool is offered without looking for one, and an empty
        // command means that the row leaves the manual command unchecked.
        QTest::newRow("docker everywhere") << DeveloperTool::docker << ""
                                           << "";
        QTest::newRow("homebrew everywhere") << DeveloperTool::homebrew << ""
                                             << "";
        QTest::newRow("npkill everywhere") << DeveloperTool::npkill << ""
                                           << "npx npkill";
        QTest::newRow("flatpak") << DeveloperTool::flatpak << "flatpak"
                                 << "";
        QTest::newRow("apt cache") << DeveloperTool::aptCache << "apt-get"
                                   << "sudo apt-get clean";
        QTest::newRow("journal") << DeveloperTool::journal << "journalctl"
                                 << "sudo journalctl --vacuum-size=500M";
    }
    void systemTools()
    {
        QFETCH(DeveloperTool, tool);
        QFETCH(QString, program);
        QFETCH(QString, command);
        QCOMPARE(requiredProgram(tool), program);
        if (!command.isEmpty())
            QCOMPARE(manualCommand(tool), command);
        QCOMPARE(manualNote(tool).isEmpty(), isAutomated(tool));
        // The iterators come from separate calls and are compared with one another, so probed()
        // has to return the same container each time, not a fresh copy.
        const bool probedTool = std::find(probed().begin(), probed().end(), tool) != probed().end();
        QCOMPARE(probedTool, !probedProgram(tool).isEmpty());
        // A tool is probed if it is automated or needs a program. npkill is neither and stays out,
        // while the apt cache is not automated but comes in through apt-get.
        QCOMPARE(probedTool, isAutomated(tool) || !program.isEmpty());
    }

    void flatpakCommands()
    {
        const QString check = checkCommand(DeveloperTool::flatpak);
        QVERIFY(!check.contains(QStringLiteral("uninstall")));
        QVERIFY(!check.contains(QStringLiteral("sudo")));
        // The check consists of three listing commands, matching the three kinds of line that the
        // parser reads: runtimes, applications and pins. Dropping one would make used or pinned
        // runtimes look unused.
        QCOMPARE(check.count(QStringLiteral("flatpak list ")) + check.count("flatpak pin --user"),
                 3);
        QCOMPARE(cleanCommand(DeveloperTool::flatpak),
                 QStringLiteral("flatpak uninstall --user --unused -y"));
        QCOMPARE(probeName(DeveloperTool::flatpak), QStringLiteral("flatpak"));
        // The order is that of the enum's values, so a tool added to probed() has to go in at its
        // enum position.
        QVERIFY(std::is_sorted(probed().begin(), probed().end()));
    }

    // Docker's cleanup deletes for good outside the Trash, so it asks first from the window as
    // from a terminal; a command line asks for every cleanup; a recommended tool is never run,
    // so there is nothing to ask about.
    void whoAsksFirst_data()
    {
        // The two answers are separate columns because they differ for Homebrew, which asks on the
        // command line but not in the window. In these rows no tool asks in the window alone.
        QTest::addColumn<DeveloperTool>("tool");
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("commandLine");
        QTest::newRow("docker") << DeveloperTool::docker << true << true;
        QTest::newRow("homebrew") << DeveloperTool::homebrew << false << true;
        QTest::newRow("npkill") << DeveloperTool::npkill << false << false;
        QTest::newRow("cargo sweep") << DeveloperTool::cargoSweep << false << false;
        QTest::newRow("flatpak uninstalls software") << DeveloperTool::flatpak << true << true;
        QTest::newRow("apt cache") << DeveloperTool::aptCache << false << false;
        QTest::newRow("journal") << DeveloperTool::journal << false << false;
    }
    void whoAsksFirst()
    {
        QFETCH(DeveloperTool, tool);
        QFETCH(bool, window);
        QFETCH(bool, commandLine);
        QCOMPARE(asksBeforeCleaning(tool, CleanupFront::window), window);
        QCOMPARE(asksBeforeCleaning(tool, CleanupFront::commandLine), commandLine);
    }
};

DUSTORIA_GUILESS_TEST(TestDeveloperTool)
#include "tst_developertool.moc"
