#include "DeveloperTool.h"
#include "ToolOutputs.h"

#include <QtTest>

#include <optional>

using namespace DeveloperTools;

Q_DECLARE_METATYPE(DeveloperTool)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using toolOutput::brewCleanup;
using toolOutput::brewDryRun;
using toolOutput::dockerDf;
using toolOutput::dockerDfSpaced;

} // namespace

class TestDeveloperTool : public QObject {
    Q_OBJECT

private slots:
    void parseReclaimable_data()
    {
        QTest::addColumn<DeveloperTool>("tool");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("line");
        const std::optional<QString> none;
        auto some = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };

        QTest::newRow("docker: system df table summed")
            << DeveloperTool::docker << QString(dockerDf)
            << some("Total reclaimable space: 13.44GB");
        QTest::newRow("docker: older table with spaced units")
            << DeveloperTool::docker << QString(dockerDfSpaced)
            << some("Total reclaimable space: 11.63MB");
        QTest::newRow("docker: a total line wins over the table")
            << DeveloperTool::docker << QString(dockerDf) + "Total reclaimable space: 1.5GB\n"
            << some("Total reclaimable space: 1.5GB");
        QTest::newRow("docker: any capitalisation, spaces and tabs trimmed")
            << DeveloperTool::docker << "Deleted images:\n \t TOTAL RECLAIMABLE space: 3GB\t \n"
            << some("TOTAL RECLAIMABLE space: 3GB");
        QTest::newRow("docker: first of several total lines")
            << DeveloperTool::docker << "total reclaimable: 1GB\ntotal reclaimable: 2GB\n"
            << some("total reclaimable: 1GB");
        QTest::newRow("docker: prune report has no estimate")
            << DeveloperTool::docker << "Deleted Containers:\n4f1c\n\nTotal freed space: 0B\n"
            << none;
        QTest::newRow("docker: table rows end at the first foreign line")
            << DeveloperTool::docker
            << "TYPE  TOTAL  ACTIVE  SIZE  RECLAIMABLE\nImages  1  0  2GB  2GB (100%)\n"
               "WARNING: something\nImages  1  0  5GB  5GB\n"
            << some("Total reclaimable space: 2GB");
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
        QTest::newRow("homebrew: last of several removed lines, trimmed")
            << DeveloperTool::homebrew << QString(brewCleanup)
            << some("Removed 2 old versions (31.5MB)");
        QTest::newRow("homebrew: later would free beats earlier removed")
            << DeveloperTool::homebrew << "Removed 1 file\nWould free 3MB\nnothing else\n"
            << some("Would free 3MB");
        QTest::newRow("homebrew: nothing to clean") << DeveloperTool::homebrew << "" << none;
        QTest::newRow("homebrew: docker's total line is not brew's")
            << DeveloperTool::homebrew << "Total reclaimable space: 1GB\n"
            << none;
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

    void dockerSizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("bytes");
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
        QTest::newRow("rounds to four digits") << 123456789.0 << "123.5MB";
        QTest::newRow("rounding up to 1000 stays in the unit") << 999999.0 << "1000kB";
        QTest::newRow("beyond the largest unit") << 2.5e27 << "2500YB";
    }
    void dockerSizeWriting()
    {
        QFETCH(double, bytes);
        QFETCH(QString, written);
        QCOMPARE(dockerSize(bytes), written);
    }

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
        QCOMPARE(DeveloperTools::transcript(QStringLiteral("brew cleanup -n"), {out, err, 1}),
                 transcript);
        QCOMPARE(runningTranscript(QStringLiteral("brew cleanup -n")),
                 QStringLiteral("$ brew cleanup -n\n"));
    }

    // The commands are fixed; only the two automated tools have any, only the others a
    // command line to copy; the status texts end in one ellipsis character.
    void catalogue()
    {
        for (DeveloperTool tool : allCases()) {
            QCOMPARE(fromRawValue(rawValue(tool)), tool);
            const bool automated = isAutomated(tool);
            QCOMPARE(!checkCommand(tool).isEmpty(), automated);
            QCOMPARE(!cleanCommand(tool).isEmpty(), automated);
            QCOMPARE(!probeName(tool).isEmpty(), automated);
            QCOMPARE(!caution(tool).isEmpty(), automated);
            QCOMPARE(manualCommand(tool).isEmpty(), automated);
        }
        QCOMPARE(fromRawValue(QStringLiteral("Docker")), std::nullopt);
        QCOMPARE(cleanCommand(DeveloperTool::docker),
                 QStringLiteral("docker system prune -a --volumes -f"));
        QCOMPARE(cleanCommand(DeveloperTool::homebrew), QStringLiteral("brew cleanup -s"));
        QCOMPARE(displayName(ToolStatus::checking), QString::fromUtf8("Checking\u2026"));
        QCOMPARE(displayName(ToolStatus::running), QString::fromUtf8("Running\u2026"));
        QCOMPARE(ToolState(), (ToolState{ToolStatus::unknown, {}, std::nullopt, std::nullopt}));
    }

    // Docker's cleanup deletes for good outside the Trash, so it asks first from the window as
    // from a terminal; a command line asks for every cleanup; a recommended tool is never run,
    // so there is nothing to ask about.
    void whoAsksFirst_data()
    {
        QTest::addColumn<DeveloperTool>("tool");
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("commandLine");
        QTest::newRow("docker") << DeveloperTool::docker << true << true;
        QTest::newRow("homebrew") << DeveloperTool::homebrew << false << true;
        QTest::newRow("npkill") << DeveloperTool::npkill << false << false;
        QTest::newRow("cargo sweep") << DeveloperTool::cargoSweep << false << false;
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

QTEST_GUILESS_MAIN(TestDeveloperTool)
#include "tst_developertool.moc"
