/*
 * Checks which address the support link offers and which link object a QML engine gets. Each test
 * writes an INI file in a temporary folder, opens it through QtSettings and builds a SupportLink
 * from that and an engine. The file must be written out before QtSettings opens it. An address
 * that is absent or unacceptable must give way to the default one.
 */
#include "QtSettings.h"
#include "SupportLink.h"
#include "TestSuite.h"

#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The support link reads its address from the settings it was made with, as a hand-edited
// file holds it, and belongs to the engine it was made for.
class TestSupportLink : public QObject {
    Q_OBJECT

private slots:
    void addressFromTheSettings_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: no such key
        QTest::addColumn<QString>("expected");
        // Taken from the class itself, so the rows still hold when the default address changes.
        const QString fallback = SupportLink::defaultUrl();
        QTest::newRow("not set") << QVariant() << fallback;
        QTest::newRow("https") << QVariant(QStringLiteral("https://example.org/give"))
                               << QStringLiteral("https://example.org/give");
        QTest::newRow("http") << QVariant(QStringLiteral("http://example.org/give"))
                              << QStringLiteral("http://example.org/give");
        QTest::newRow("another scheme")
            << QVariant(QStringLiteral("file:///etc/passwd")) << fallback;
        QTest::newRow("javascript") << QVariant(QStringLiteral("javascript:alert(1)")) << fallback;
        QTest::newRow("not a URL") << QVariant(QStringLiteral("https://exa mple.org")) << fallback;
        // Unlike the first row, this variant is valid, so the key is written with an empty value:
        // present but blank must also fall back.
        QTest::newRow("empty") << QVariant(QString()) << fallback;
    }
    void addressFromTheSettings()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Dustoria.conf"));
        // The inner scope matters: QSettings writes its changes out when destroyed, so the file is
        // complete before it is opened again below.
        if (stored.isValid()) {
            QSettings raw(path, QSettings::IniFormat);
            raw.setValue(QStringLiteral("support/url"), stored);
        }
        const host::QtSettings settings(path);
        QQmlEngine engine;
        // Not deleted here, because the engine passed in takes ownership.
        const SupportLink* link = new SupportLink(settings, engine);
        QCOMPARE(link->url(), expected);
        // Reads through the meta-object as well, the way a QML binding would, so the property must
        // be declared and agree with the getter.
        QCOMPARE(link->property("url").toString(), expected);
    }

    void eachEngineHasItsOwn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Dustoria.conf"));
        // The temporary is destroyed at the end of the statement, which puts the value on disk
        // before the next line reads it.
        QSettings(path, QSettings::IniFormat)
            .setValue(QStringLiteral("support/url"), QStringLiteral("https://example.org/give"));
        const host::QtSettings settings(path);

        QQmlEngine configured;
        SupportLink* made = new SupportLink(settings, configured);
        // create must hand back the link already made for this engine, not a second one that would
        // lack the configured address. The engine is passed twice because it serves as both the
        // QML and the JavaScript engine.
        QCOMPARE(SupportLink::create(&configured, &configured), made);
        QCOMPARE(SupportLink::create(&configured, &configured)->url(),
                 QStringLiteral("https://example.org/give"));

        QQmlEngine other;
        // An engine with no link gets a new one with the default address; nothing carries over
        // from the first engine.
        SupportLink* fallback = SupportLink::create(&other, &other);
        QVERIFY(fallback != made);
        QCOMPARE(fallback->url(), SupportLink::defaultUrl());
        // Being the parent, the engine deletes the link along with itself.
        QCOMPARE(fallback->parent(), &other);
    }
};

DUSTORIA_TEST(TestSupportLink)
#include "tst_supportlink.moc"
