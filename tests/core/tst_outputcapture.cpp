/*
 * Feeds known bytes to OutputCapture in pieces and compares the text it returns, including the
 * line that says how much was left out. The table pairs small limits with piece sizes that split
 * lines and characters, because the result must not depend on how the output arrived. A separate
 * test streams far more than the limit and checks the bounds on what is kept.
 */
#include "OutputCapture.h"
#include "TestSuite.h"

#include <QtTest>

// A command's output within a bound: whole while it fits, else its head and tail cut at line
// breaks (or character boundaries), and never lost to a byte that is not UTF-8.
class TestOutputCapture : public QObject {
    Q_OBJECT

private slots:
    void keeps_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<QString>("text");
        const QString cut = "[\u2026 %1 of output left out \u2026]\n";

        QTest::newRow("fits exactly")
            << 12 << QByteArray("line1\nline2\n") << 5 << "line1\nline2\n";
        // Seven bytes split into halves of three and four. Rounding both down would lose a byte of
        // output that fits.
        QTest::newRow("odd limit, fits exactly") << 7 << QByteArray("abcdefg") << 1 << "abcdefg";
        // Of 36 bytes, the first ten are cut back to "aaa\n", and the last ten are "Total 9MB\n".
        // That keeps 14 and leaves out 22.
        QTest::newRow("head and tail at line breaks")
            << 20 << QByteArray("aaa\nbbbbbb\ncccc\ndddd\neeee\nTotal 9MB\n") << 3
            << "aaa\n" + cut.arg("22 bytes") + "Total 9MB\n";
        // The last three bytes are "ef\n", already a whole line. Recognising this takes the byte
        // before them; otherwise the search for a line break would throw the line away.
        QTest::newRow("a tail that starts a line keeps it")
            << 6 << QByteArray("ab\ncd\nef\n") << 4 << "ab\n" + cut.arg("3 bytes") + "ef\n";
        // The head has three bytes, one and a half characters, so it shrinks to two; the tail's
        // four hold two whole characters. Six of twelve bytes remain, and a newline is added so
        // the notice stands on its own line.
        QTest::newRow("no line break: the head ends on a whole character")
            << 7 << QByteArray("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9") << 1
            << QString::fromUtf8("\u00e9\n") + cut.arg("6 bytes") +
                   QString::fromUtf8("\u00e9\u00e9");
        // The tail's five bytes begin with the second half of a character, which is dropped.
        QTest::newRow("no line break: the tail starts on a whole character")
            << 9 << QByteArray("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9") << 5
            << QString::fromUtf8("\u00e9\u00e9\n") + cut.arg("4 bytes") +
                   QString::fromUtf8("\u00e9\u00e9");
        QTest::newRow("invalid bytes become U+FFFD")
            << 64 << QByteArray("ok \xff\xfe end\n") << 2 << "ok \ufffd\ufffd end\n";
        QTest::newRow("a cut-off character at the very end: each byte")
            << 64 << QByteArray("tail \xe2\x9c") << 64 << "tail \ufffd\ufffd";
        // The count is of raw output: 20 bytes less the 2 and 7 kept. Counting after the
        // replacement would be wrong, since U+FFFD takes three bytes in UTF-8.
        QTest::newRow("invalid bytes past the bound")
            << 16 << QByteArray("\xff\n0123456789\nlast \xfe\n") << 1
            << "\ufffd\n" + cut.arg("11 bytes") + "last \ufffd\n";
    }
    void keeps()
    {
        QFETCH(int, limit);
        QFETCH(QByteArray, output);
        QFETCH(int, chunk);
        QFETCH(QString, text);
        OutputCapture capture(limit);
        // The last piece may be shorter than the others, and pieces of one byte split each
        // multi-byte character across calls.
        for (qsizetype at = 0; at < output.size(); at += chunk)
            capture.append(
                QByteArrayView(output).sliced(at, qMin<qsizetype>(chunk, output.size() - at)));
        // The total includes the bytes that were dropped.
        QCOMPARE(capture.totalBytes(), output.size());
        QCOMPARE(capture.text(), text);
    }

    // Far past the bound the kept text stays within it, and the end is what the command
    // printed last.
    void longOutputKeepsItsEnd()
    {
        OutputCapture capture(1024);
        QByteArray all;
        for (int i = 0; i < 5000; ++i) {
            const QByteArray line = "line " + QByteArray::number(i) + '\n';
            capture.append(line);
            all += line;
        }
        const QString text = capture.text();
        QVERIFY(text.startsWith("line 0\nline 1\n"));
        QVERIFY(text.endsWith("line 4998\nline 4999\n"));
        // The limit applies to the command's own output; the extra 64 leaves room for the notice
        // between head and tail.
        QVERIFY(text.size() <= 1024 + 64);
        // Takes off the notice and its newline to estimate the output kept. The lines are about
        // ten bytes long, so cutting at line breaks costs little and well over 900 of the 1024
        // bytes should remain.
        const qsizetype kept =
            text.toUtf8().size() - (OutputCapture::leftOutLine(0).toUtf8().size() + 1);
        QVERIFY(kept > 900);
    }
};

DUSTORIA_GUILESS_TEST(TestOutputCapture)
#include "tst_outputcapture.moc"
