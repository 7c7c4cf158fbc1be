// Every symbol the interface names must map to a glyph the Material Icons font really has;
// a missing or misspelt name would draw a question mark or a blank square.

#include "CleanupCategory.h"
#include "Symbols.h"
#include "TestSuite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QtTest>

// Checks the chain in two halves: symbol name to ligature through the Symbols table, and ligature
// to font through the names in m_ligatures, which is filled once before the tests and only read
// afterwards.
class TestSymbols : public QObject {
    Q_OBJECT

    QSet<QString> m_ligatures;

    // The QML folder, relative to the tests' source folder. Without the variable the path starts
    // from the current directory.
    static QString sourceDir()
    {
        return qEnvironmentVariable("DUSTORIA_TEST_SOURCE_DIR", QStringLiteral(".")) +
               QStringLiteral("/../src/ui");
    }

private slots:
    // Qt Test calls this once before the other slots; if a check in it fails, they are not run, so
    // none of them works with a half-filled set.
    void initTestCase()
    {
        // The font package lists its ligature names with their code points.
        QFile variables(
            QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"));
        QVERIFY2(variables.open(QIODevice::ReadOnly),
                 "fonts-material-design-icons-iconfont is not installed");
        // Takes the name from a line such as "home": e88a, and requires the hexadecimal code after
        // it, so other lines of the stylesheet are passed over.
        const QRegularExpression entry(QStringLiteral("^\\s*\"([a-z0-9_]+)\":\\s*[0-9a-f]+"));
        for (const QByteArray& line : variables.readAll().split('\n')) {
            const auto m = entry.match(QString::fromUtf8(line));
            if (m.hasMatch())
                m_ligatures.insert(m.captured(1));
        }
        // A change in the package's format would leave the set nearly empty; this reports it here
        // instead of as a missing glyph for each symbol.
        QVERIFY(m_ligatures.size() > 1000);
    }

    void fontIsInstalled() { QVERIFY(QFontDatabase::families().contains(Symbols::fontFamily())); }

    void everyMappedGlyphExists()
    {
        // Walks with iterators because both the key and the value are needed: the value is looked
        // up, and the key tells which symbol is wrong.
        const auto& table = Symbols::table();
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            QVERIFY2(m_ligatures.contains(it.value()),
                     qPrintable(it.key() + " -> " + it.value() + " is not a ligature"));
    }

    // The symbols of every screen, panel, category and developer tool.
    void nameIsMapped_data()
    {
        QTest::addColumn<QString>("name");
        const char* const names[] = {
            // Categories.
            "internaldrive",
            "hammer.fill",
            "iphone",
            "shippingbox.fill",
            "doc.text.fill",
            "trash.fill",
            "arrow.down.circle.fill",
            "cube.box.fill",
            "snake.circle.fill",
            "brain.head.profile.fill",
            "cpu.fill",
            "chevron.left.forwardslash.chevron.right",
            "j.square.fill",
            // Developer tools.
            "mug.fill",
            "tray.full.fill",
            "wrench.and.screwdriver.fill",
            // Window, sidebar, dashboard, detail, action bar, overlays, permissions.
            "square.stack.3d.up",
            "square.stack.3d.up.fill",
            "square.grid.2x2.fill",
            "calendar.badge.clock",
            "lock.shield.fill",
            "cup.and.saucer.fill",
            "arrow.up.forward",
            "arrow.uturn.backward.circle",
            "magnifyingglass",
            "arrow.up.right",
            "arrow.up.forward.app",
            "checkmark.seal.fill",
            "sparkles",
            "checkmark.circle.fill",
            "exclamationmark.circle.fill",
            "questionmark.circle.fill",
            "arrow.clockwise",
            "externaldrive.fill.badge.checkmark",
            "gear",
            "info.circle.fill",
            "shield.lefthalf.filled",
            "checkmark",
            "exclamationmark.shield.fill",
            "chevron.right",
            // Schedule, tools screen, tray panel.
            "clock",
            "calendar",
            "checklist",
            "circle",
            "clock.arrow.circlepath",
            "hourglass",
            "play.fill",
            "play.circle.fill",
            "pause.fill",
            "doc.on.doc",
            "doc.fill",
            "info.circle",
            "chevron.down",
            "exclamationmark.triangle.fill",
            "tray.and.arrow.down.fill",
            "macwindow",
            "power",
        };
        // The symbol is its own row name, so a failure names it directly.
        for (const char* name : names)
            QTest::newRow(name) << QString::fromLatin1(name);
        // Icons are asked from the catalogue too, so a category added there is covered without
        // touching the list above. The number in the row name keeps these apart from the literal
        // names.
        for (CleanupCategory c : Catalogue::allCases())
            QTest::addRow("category %d", int(c)) << Catalogue::icon(c);
    }

    void nameIsMapped()
    {
        QFETCH(QString, name);
        // Asks only whether the name has an entry; that the entry's glyph exists is checked by
        // everyMappedGlyphExists.
        QVERIFY2(Symbols::contains(name), qPrintable(name));
    }

    // Names written literally in the module's QML files (including screens other branches
    // add) must be mapped too.
    void namesUsedInQmlAreMapped()
    {
        // Matches only a literal right after the colon: icon: "gear" gives gear, while icon: on ?
        // "a" : "b" gives nothing. Capitals, underscores and empty strings do not match either, so
        // most other values of a name property are left out.
        const QRegularExpression use(
            QStringLiteral("\\b(?:name|symbol|icon|systemImage)\\s*:\\s*\"([a-z0-9.]+)\""));
        QStringList files;
        for (QDirIterator it(sourceDir(), {QStringLiteral("*.qml")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            files.append(it.next());
        // An empty list means the folder was not found, and the loop below would then check
        // nothing.
        QVERIFY(!files.isEmpty());
        int checked = 0;
        for (const QString& name : files) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            // One file can hold several uses, so each match is checked, and the message gives the
            // file and the symbol.
            for (auto it = use.globalMatch(text); it.hasNext();) {
                const QString symbol = it.next().captured(1);
                QVERIFY2(Symbols::contains(symbol), qPrintable(name + ": " + symbol));
                ++checked;
            }
        }
        // Guards the pattern as the check above guards the folder: files without a single match
        // would otherwise count as success.
        QVERIFY(checked > 0);
    }

    void unknownNameDrawsAVisibleFallback()
    {
        // Has to come before the call that logs. It also makes the warning compulsory: Qt Test
        // fails the test if an expected message never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no glyph"));
        // The result is a ligature name, which the font draws as a question mark, so a bad symbol
        // stays visible on screen.
        QCOMPARE(Symbols::glyph(QStringLiteral("no.such.symbol")), QStringLiteral("help_outline"));
    }
};

DUSTORIA_TEST(TestSymbols)
#include "tst_symbols.moc"
