// The rows a command transcript is shown as.

#include "TestSuite.h"
#include "TranscriptModel.h"

#include <QSignalSpy>
#include <QtTest>

class TranscriptModelTest : public QObject {
    Q_OBJECT

private:
    static QStringList rows(const TranscriptModel& model)
    {
        QStringList list;
        for (int i = 0; i < model.rowCount(); ++i)
            list.append(model.data(model.index(i), TranscriptModel::LineRole).toString());
        return list;
    }

private slots:
    void splitsIntoRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("command line only")
            << QStringLiteral("$ brew cleanup -n\n") << QStringList{"$ brew cleanup -n"};
        // The blank line between the command and its output is kept, as are blank lines inside.
        QTest::newRow("transcript") << QStringLiteral("$ docker system df\n\nTYPE\n\nImages\n")
                                    << QStringList{"$ docker system df", "", "TYPE", "", "Images"};
        QTest::newRow("no final line feed") << QStringLiteral("a\nb") << QStringList{"a", "b"};
        QTest::newRow("only line feeds") << QStringLiteral("\n\n") << QStringList{"", ""};
        QTest::newRow("carriage returns stay in the line")
            << QStringLiteral("50%\r100%\n") << QStringList{QStringLiteral("50%\r100%")};
    }
    void splitsIntoRows()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TranscriptModel model;
        model.setText(text);
        QCOMPARE(rows(model), expected);
        QCOMPARE(model.count(), expected.size());
    }

    // A line longer than a row holds is cut into rows that join back to it; a character made
    // of two UTF-16 units is never cut in half.
    void cutsLongLines_data()
    {
        QTest::addColumn<QString>("line");
        const qsizetype max = TranscriptModel::maxRowLength;
        QTest::newRow("exactly one row") << QString(max, QLatin1Char('x'));
        QTest::newRow("one more than a row") << QString(max + 1, QLatin1Char('x'));
        QTest::newRow("several rows") << QString(3 * max + 7, QLatin1Char('y'));
        // U+1F600 straddles the first cut.
        QTest::newRow("surrogate pair at the cut") << QString(max - 1, QLatin1Char('z')) +
                                                          QString::fromUtf8("\xF0\x9F\x98\x80") +
                                                          QStringLiteral("tail");
    }
    void cutsLongLines()
    {
        QFETCH(QString, line);
        TranscriptModel model;
        model.setText(QStringLiteral("$ cmd\n") + line + QStringLiteral("\nlast\n"));
        const QStringList all = rows(model);
        QCOMPARE(all.first(), QStringLiteral("$ cmd"));
        QCOMPARE(all.last(), QStringLiteral("last"));
        const QStringList pieces = all.mid(1, all.size() - 2);
        QCOMPARE(pieces.join(QString()), line);
        for (const QString& piece : pieces) {
            QVERIFY(piece.size() <= TranscriptModel::maxRowLength);
            QVERIFY(!piece.isEmpty());
            QVERIFY(!piece.front().isLowSurrogate());
            QVERIFY(!piece.back().isHighSurrogate());
        }
    }

    // A new transcript replaces the rows in one reset; the same text again changes nothing.
    void replacesRows()
    {
        TranscriptModel model;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &TranscriptModel::textChanged);
        model.setText(QStringLiteral("$ docker system df\n"));
        model.setText(QStringLiteral("$ docker system df\n\nTotal reclaimable space: 1GB\n"));
        QCOMPARE(rows(model).last(), QStringLiteral("Total reclaimable space: 1GB"));
        model.setText(model.text());
        QCOMPARE(resets.count(), 2);
        QCOMPARE(changed.count(), 2);
        model.setText(QString());
        QCOMPARE(model.rowCount(), 0);
    }
};

DUSTORIA_GUILESS_TEST(TranscriptModelTest)
#include "tst_transcriptmodel.moc"
